// Name checks, usage checks, user roles, currency use and the first and last operation dates.
#include "dbengine/database.h"

namespace
{
// Case-insensitive equality with the full Unicode case tables, whatever the process locale.
bool SameNameIgnoringCase(const wxString& a, const wxString& b)
{
    return CFilter::Fold(a) == CFilter::Fold(b);
}

// True when no record of the table other than the one with UID `except` (when `skip` is set) has the
// name; `same` compares two names.
template <class Table, class Same>
bool IsNameFree(const Table* table, const wxString& name, bool skip, int32_t except, Same same)
{
    for (int i = 0; i < table->GetCount(); ++i)
    {
        const auto* record = table->GetItem(static_cast<unsigned int>(i));
        // The record being renamed must not clash with itself, or saving it under an unchanged
        // name would be refused. The separate `skip` flag is needed because callers pass 0 as
        // `except` when they have no record, and a record whose UID is 0 must still be compared
        // then.
        if (skip && record->UID == except)
            continue;
        if (same(record->NAME, name))
            return false;
    }
    return true;
}

// Only the user name checks pass this comparison: "Anna" and "anna" can both be users, while two
// currencies, articles, accounts or events with those names would clash.
bool SameNameExactly(const wxString& a, const wxString& b)
{
    return a == b;
}

// The account side of an operation or event: DEST for kinds >= 0, SOURCE for kinds <= 0.
bool NamesAccount(int32_t type, int32_t source, int32_t dest, int32_t uid)
{
    // Kind 0 satisfies both halves, so a transfer counts for the account on either side. With
    // source 3 and dest 5, kind 0 matches uid 3 and uid 5, kind 1 matches only 5, and kind -1
    // matches only 3.
    return (type >= 0 && dest == uid) || (type <= 0 && source == uid);
}

// The article side: SOURCE for kinds > 0, DEST for kinds < 0; a transfer names no article.
bool NamesBill(int32_t type, int32_t source, int32_t dest, int32_t uid)
{
    // The comparisons are strict, which is what keeps kind 0 out for every uid. Kind 1 with source
    // 7 and dest 2 names article 7; kind -1 needs source 2 and dest 7 to name the same article.
    return (type > 0 && source == uid) || (type < 0 && dest == uid);
}

template <class Table> bool IsGroupInUse(const Table* table, int32_t uid)
{
    // Only negative UIDs are looked up as groups. For 0 and above the answer is false without a
    // scan, even when records carry that value in GROUP.
    if (uid >= 0)
        return false;
    for (int i = 0; i < table->GetCount(); ++i)
    {
        if (table->GetItem(static_cast<unsigned int>(i))->GROUP == uid)
            return true;
    }
    return false;
}

// `names` decides whether one entry refers to `uid`, so accounts and articles share this scan
// through NamesAccount and NamesBill. Operations are searched first: a uid found in both tables is
// reported as USAGE_OPERATION, and the events are then never read.
template <class Names> int JournalUsage(int32_t uid, Names names)
{
    for (int i = 0; i < g_OperationTable->GetCount(); ++i)
    {
        const TOperation* op = g_OperationTable->GetItem(static_cast<unsigned int>(i));
        if (names(op->TYPE, op->SOURCE, op->DEST, uid))
            return USAGE_OPERATION;
    }
    for (int i = 0; i < g_EventTable->GetCount(); ++i)
    {
        const TEvent* event = g_EventTable->GetItem(static_cast<unsigned int>(i));
        if (names(event->TYPE, event->SOURCE, event->DEST, uid))
            return USAGE_EVENT;
    }
    return USAGE_NONE;
}

// The day (00:00 local time) of the first operation date that `better` prefers over every other.
template <class Better> wxDateTime PickOperationDay(Better better)
{
    // Starts out invalid, which stands for "nothing found yet"; no sentinel date is needed.
    wxDateTime held;
    for (int i = 0; i < g_OperationTable->GetCount(); ++i)
    {
        const wxDateTime& date = g_OperationTable->GetItem(static_cast<unsigned int>(i))->DATE;
        // The order of the tests matters: the first valid date is taken without calling `better`,
        // so the comparison never receives an invalid date. Entries without a valid date are
        // passed over.
        if (date.IsValid() && (!held.IsValid() || better(date, held)))
            held = date;
    }
    // The time is cut off only after the choice, so 5 March 14:30 comes back as 5 March 00:00.
    // With no valid operation date the result stays invalid, and the caller has to test IsValid
    // before using it.
    if (held.IsValid())
        held.ResetTime();
    return held;
}
} // namespace

bool IsUserNameUnique(const wxString& name)
{
    return IsNameFree(g_FamilyTable, name, false, 0, SameNameExactly);
}

// A null `user` turns the exclusion off, which makes this the same check as IsUserNameUnique. The
// other ...Except functions treat null the same way.
bool IsUserNameUniqueExcept(const TUser* user, const wxString& name)
{
    return IsNameFree(g_FamilyTable, name, user != nullptr, user ? user->UID : 0, SameNameExactly);
}

bool IsMoneyNameUnique(const wxString& name)
{
    return IsNameFree(g_MoneyTable, name, false, 0, SameNameIgnoringCase);
}

bool IsMoneyNameUniqueExcept(const TMoney* money, const wxString& name)
{
    return IsNameFree(g_MoneyTable, name, money != nullptr, money ? money->UID : 0, SameNameIgnoringCase);
}

bool IsBillNameUnique(const wxString& name)
{
    return IsNameFree(g_BillTable, name, false, 0, SameNameIgnoringCase);
}

bool IsBillNameUniqueExcept(const TBill* bill, const wxString& name)
{
    return IsNameFree(g_BillTable, name, bill != nullptr, bill ? bill->UID : 0, SameNameIgnoringCase);
}

bool IsAccountNameUnique(const wxString& name)
{
    return IsNameFree(g_AccountTable, name, false, 0, SameNameIgnoringCase);
}

bool IsAccountNameUniqueExcept(const TAccount* account, const wxString& name)
{
    return IsNameFree(g_AccountTable, name, account != nullptr, account ? account->UID : 0,
                      SameNameIgnoringCase);
}

bool IsEventNameUnique(const wxString& name)
{
    return IsNameFree(g_EventTable, name, false, 0, SameNameIgnoringCase);
}

bool IsEventNameUniqueExcept(const TEvent* event, const wxString& name)
{
    return IsNameFree(g_EventTable, name, event != nullptr, event ? event->UID : 0, SameNameIgnoringCase);
}

// Keeps at least one ROLE_HEAD in the table: that role can be given to anyone, another role only
// while a different user holds it. The sole head therefore can't be demoted. A null `user` stands
// for one not yet in the table, so every record counts; with an empty table only ROLE_HEAD is
// accepted.
bool CanSetUserRole(const TUser* user, int role)
{
    if (role == ROLE_HEAD)
        return true;
    for (int i = 0; i < g_FamilyTable->GetCount(); ++i)
    {
        const TUser* other = g_FamilyTable->GetItem(static_cast<unsigned int>(i));
        if ((user == nullptr || other->UID != user->UID) && other->ROLE == ROLE_HEAD)
            return true;
    }
    return false;
}

bool IsMoneyUnused(const TMoney* money)
{
    // Null answers false, as if the currency were in use, whereas GetAccountUsage and GetBillUsage
    // answer USAGE_NONE for null.
    if (money == nullptr)
        return false;
    for (int i = 0; i < g_AccountTable->GetCount(); ++i)
    {
        if (g_AccountTable->GetItem(static_cast<unsigned int>(i))->MONEY == money->UID)
            return false;
    }
    return true;
}

int GetAccountUsage(const TAccount* account)
{
    if (account == nullptr)
        return USAGE_NONE;
    // Membership is tested before the journal, so a group with UID -4 that has a record with GROUP
    // -4 yields USAGE_GROUP even if operations name it too.
    if (IsGroupInUse(g_AccountTable, account->UID))
        return USAGE_GROUP;
    return JournalUsage(account->UID, NamesAccount);
}

int GetBillUsage(const TBill* bill)
{
    if (bill == nullptr)
        return USAGE_NONE;
    if (IsGroupInUse(g_BillTable, bill->UID))
        return USAGE_GROUP;
    return JournalUsage(bill->UID, NamesBill);
}

wxDateTime GetFirstOperationDate()
{
    return PickOperationDay([](const wxDateTime& a, const wxDateTime& b) { return a.IsEarlierThan(b); });
}

wxDateTime GetLastOperationDate()
{
    return PickOperationDay([](const wxDateTime& a, const wxDateTime& b) { return a.IsLaterThan(b); });
}
