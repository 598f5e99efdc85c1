#include "dbengine/eventschedule.h"

#include "core/clock.h"
#include "core/days.h"
#include "core/exchange.h"
#include "dbengine/pendingaction.h"
#include "dbengine/tablegate.h"

#include <wx/intl.h>

#include <algorithm>

namespace
{
// Days of each month in a leap year: the days a yearly mask can ever meet.
const int kMonthDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

uint32_t LowBits(int count)
{
    return count >= 32 ? 0xFFFFFFFFu : ((1u << count) - 1u);
}

// The currency of an account; the base currency for a missing account or currency.
const TMoney* MoneyOfAccount(int uid)
{
    const TAccount* account = uid > 0 ? FindAccount(uid) : nullptr;
    const TMoney* money = account ? FindMoney(account->MONEY) : nullptr;
    return money ? money : GetBaseMoney();
}

// `amount` from the currency `from` into `to`; unchanged when they are one currency or a rate is unusable.
int64_t Exchanged(int64_t amount, const TMoney* from, const TMoney* to)
{
    int64_t result = amount;
    if (from && to && from->UID != to->UID)
        ExchangeAmount(amount, from->Rate, to->Rate, result);
    return result;
}

// The operation's amount in the currency of the event's account side.
int64_t AccountSideAmount(const TOperation& operation)
{
    return operation.TYPE > 0 ? operation.DSTSUM : operation.SRCSUM;
}

bool IsPostponedCopy(const TEvent& event)
{
    return event.STATUS != 0;
}

// COND0 or COND3 lowered by one execution of `amount`.
void LowerCondition(TEvent& event, int64_t amount)
{
    if (event.CONDITION == COND_COUNT)
        event.COND0 -= 1;
    else if (event.CONDITION == COND_SUM)
        event.COND3 -= static_cast<double>(amount);
}

// Whether a count or a sum still leaves something to pay.
bool ConditionLeavesMore(const TEvent& event)
{
    if (event.CONDITION == COND_COUNT)
        return event.COND0 > 0;
    if (event.CONDITION == COND_SUM)
        return event.COND3 > 0;
    return true;
}

// The next date after the occurrence just handled; see the header.
void MoveOn(TEvent& event)
{
    CalcEventNextDate(&event);
    if (event.NEXT.IsValid() && (event.PERIOD == PERIOD_ONCE || !event.NEXT.IsLaterThan(event.LAST)))
        event.NEXT = wxDateTime();
}

// Writes the changed event; on failure its fields go back to `before`.
bool UpdateOrRestore(TEvent& event, const TEvent& before)
{
    if (UpdateEvent(&event))
        return true;
    event = before;
    return false;
}

// The event moved on by a skip, written; nothing changed when the write fails.
bool AdvanceOrdinary(TEvent& event)
{
    const TEvent before = event;
    event.LAST = event.NEXT;
    MoveOn(event);
    return UpdateOrRestore(event, before);
}

// The schedule fields of the event `uid` before and after `change`, as a step of a pending action.
template <class Change> TPendingAction::TSet PlannedSet(const TEvent& event, Change change)
{
    TEvent after = event;
    change(after);
    return {event.UID, TEventSchedule::Of(event), TEventSchedule::Of(after)};
}

// The payment `operation` of the event, written with the event's move (or, for a postponed copy, its
// parent's lowered condition and the copy's deletion) as one action.
bool RunExecution(const TEvent& event, TOperation* operation)
{
    TPendingAction action;
    action.witnessTable = TABLE_OPERATION;
    action.witnessUid = operation->UID;
    action.witnessLink = operation->EVENT;
    const int64_t amount = AccountSideAmount(*operation);
    if (!IsPostponedCopy(event))
    {
        action.sets.push_back(PlannedSet(event,
                                         [&](TEvent& e)
                                         {
                                             e.LAST = operation->DATE;
                                             LowerCondition(e, amount);
                                             MoveOn(e);
                                         }));
    }
    else
    {
        if (const TEvent* parent = FindEvent(event.STATUS))
            action.sets.push_back(PlannedSet(*parent,
                                             [&](TEvent& e)
                                             {
                                                 LowerCondition(e, amount);
                                                 if (!ConditionLeavesMore(e))
                                                     e.NEXT = wxDateTime();
                                             }));
        action.deletes.push_back(event.UID);
    }
    return RunPendingAction(
        action, [operation] { return UpdateOperation(operation); },
        [operation] { return DeleteOperation(operation); });
}
} // namespace

wxString GetPostponedSuffix()
{
    return _(L" ( отложено ) ");
}

wxDateTime GetDueLimit()
{
    return DayStart(GetNow()) + wxDateSpan::Day();
}

bool IsEventDue(const TEvent& event, const wxDateTime& limit)
{
    return event.NEXT.IsValid() && event.NEXT.IsEarlierThan(limit);
}

int FindDueEvent(int from, const wxDateTime& limit)
{
    const int count = GetEventCount();
    for (int i = std::max(from, 0); i < count; ++i)
    {
        const TEvent* event = GetEvent(i);
        if (event && IsEventDue(*event, limit))
            return i;
    }
    return -1;
}

wxDateTime PostponeDate(const wxDateTime& date, int count, TPostponeUnit unit)
{
    if (!date.IsValid() || count < 0)
        return wxDateTime();
    switch (unit)
    {
        case TPostponeUnit::Days:
            return date + wxDateSpan::Days(count);
        case TPostponeUnit::Weeks:
            return date + wxDateSpan::Days(7 * count);
        case TPostponeUnit::Months:
        case TPostponeUnit::Years:
        {
            const wxDateTime::Tm tm = date.GetTm();
            const long months = tm.mon + (unit == TPostponeUnit::Months ? static_cast<long>(count) : 0L);
            const int year =
                tm.year + static_cast<int>(months / 12) + (unit == TPostponeUnit::Years ? count : 0);
            const auto month = static_cast<wxDateTime::Month>(months % 12);
            const auto day =
                std::min<wxDateTime::wxDateTime_t>(tm.mday, wxDateTime::GetNumberOfDays(month, year));
            return wxDateTime(day, month, year, tm.hour, tm.min, tm.sec, tm.msec);
        }
        default:
            return wxDateTime();
    }
}

bool EventMaskNamesADay(char period, const int32_t* mask)
{
    switch (period)
    {
        case PERIOD_WEEK:
            return (static_cast<uint32_t>(mask[0]) & 0x7Fu) != 0;
        case PERIOD_MONTH:
            return (static_cast<uint32_t>(mask[0]) & LowBits(31)) != 0;
        case PERIOD_YEAR:
            for (int month = 0; month < 12; ++month)
            {
                if ((static_cast<uint32_t>(mask[month]) & LowBits(kMonthDays[month])) != 0)
                    return true;
            }
            return false;
        default:
            return true;
    }
}

int GetAccountSideUid(int type, int source, int dest)
{
    return type > 0 ? dest : source;
}

const TAccount* GetEventAccount(const TEvent& event)
{
    const int uid = GetAccountSideUid(event.TYPE, event.SOURCE, event.DEST);
    return uid > 0 ? FindAccount(uid) : nullptr;
}

wxString GetEventMoneyFormat(const TEvent& event)
{
    const TAccount* account = GetEventAccount(event);
    const TMoney* money = account ? FindMoney(account->MONEY) : nullptr;
    return money ? money->FORMATSTR : wxString();
}

TOperation* NewEventOperation(const TEvent& event)
{
    TOperation* operation = NewOperation();
    if (!operation)
        return nullptr;
    operation->DATE = DayStart(GetNow());
    operation->TYPE = event.TYPE;
    operation->SOURCE = event.SOURCE;
    operation->DEST = event.DEST;
    operation->COMMENTS = event.NAME;
    operation->EVENT = IsPostponedCopy(event) ? event.STATUS : event.UID;
    // The other side is an account only in a transfer; an article counts in the base currency.
    const TMoney* accountSide = MoneyOfAccount(GetAccountSideUid(event.TYPE, event.SOURCE, event.DEST));
    const TMoney* otherSide = event.TYPE == OPER_TRANSFER ? MoneyOfAccount(event.DEST) : GetBaseMoney();
    const int64_t other = Exchanged(event.SUMM, accountSide, otherSide);
    operation->SRCSUM = event.TYPE > 0 ? other : event.SUMM;
    operation->DSTSUM = event.TYPE > 0 ? event.SUMM : other;
    return operation;
}

bool CommitEventExecution(int uid, TOperation* operation)
{
    const TEvent* event = FindEvent(uid);
    if (!operation)
        return false;
    if (!event)
        return UpdateOperation(operation); // nothing left to move on
    return RunExecution(*event, operation);
}

bool AbandonEventExecution(int uid, TOperation* operation)
{
    if (operation && !DeleteOperation(operation))
        return false;
    return SkipEvent(uid);
}

bool SkipEvent(int uid)
{
    TEvent* event = FindEvent(uid);
    if (!event)
        return false;
    if (IsPostponedCopy(*event))
        return DeleteEvent(event);
    return AdvanceOrdinary(*event);
}

bool PostponeEvent(int uid, int count, TPostponeUnit unit)
{
    TEvent* event = FindEvent(uid);
    if (!event)
        return false;
    const wxDateTime moved = PostponeDate(event->NEXT, count, unit);
    if (!moved.IsValid())
        return false;
    if (IsPostponedCopy(*event))
    {
        const TEvent before = *event;
        event->NEXT = moved;
        return UpdateOrRestore(*event, before);
    }
    TEvent* copy = NewUnsavedEvent();
    if (!copy)
        return false;
    if ((event = FindEvent(uid)) == nullptr)
    {
        (void)DeleteEvent(copy); // in memory only: nothing to write, the postponement fails either way
        return false;
    }
    copy->NAME = event->NAME + GetPostponedSuffix();
    copy->TYPE = event->TYPE;
    copy->SOURCE = event->SOURCE;
    copy->DEST = event->DEST;
    copy->SUMM = event->SUMM;
    copy->LAST = event->LAST;
    copy->NEXT = moved;
    copy->STATUS = uid;
    TPendingAction action;
    action.witnessTable = TABLE_EVENT;
    action.witnessUid = copy->UID;
    action.witnessLink = uid;
    action.sets.push_back(PlannedSet(*event,
                                     [](TEvent& e)
                                     {
                                         e.LAST = e.NEXT;
                                         MoveOn(e);
                                     }));
    return RunPendingAction(
        action, [copy] { return UpdateEvent(copy); }, [copy] { return DeleteEvent(copy); });
}
