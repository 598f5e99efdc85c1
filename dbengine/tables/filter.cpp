#include "dbengine/tables/filter.h"

#include "core/clock.h"
#include "core/days.h"
#include "dbengine/dstable/dstable_text.h"
#include "dbengine/tables/accounttable.h"
#include "dbengine/tables/billtable.h"
#include "dbengine/tables/operationtable.h"

#include <locale.h>
#include <wctype.h>

namespace
{
// Case tables that do not depend on the process locale: under the "C" locale towupper leaves every
// letter outside ASCII as it is, and a search for a Cyrillic word would then depend on case.
locale_t CaseLocale()
{
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    return locale;
}

// Appends the upper-cased characters of valid UTF-8 bytes, as Fold does for the decoded text.
void FoldUtf8(const char* bytes, size_t length, locale_t locale, std::wstring& out)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes);
    for (size_t i = 0; i < length;)
    {
        const unsigned long c = dstable::NextValidUtf8(p, i);
        out.push_back(static_cast<wchar_t>(towupper_l(static_cast<wint_t>(c), locale)));
    }
}
} // namespace

CFilter::CFilter()
{
    Set(wxDateTime(GetNow()).ResetTime(), FILTER_MONTH, 0, 0, wxString());
}

CFilter::~CFilter() = default;

wxString CFilter::Fold(const wxString& text)
{
    const locale_t locale = CaseLocale();
    if (locale == static_cast<locale_t>(0))
        return text.Upper();
    wxString folded;
    folded.reserve(text.length());
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it)
        folded += static_cast<wchar_t>(towupper_l(static_cast<wint_t>((*it).GetValue()), locale));
    return folded;
}

bool CFilter::Set(const wxDateTime& date, int32_t period, int32_t account, int32_t bill, const wxString& text)
{
    Date = date;
    Period = period;
    Account = account;
    Bill = bill;
    Text = Fold(text);
    if (!date.IsValid())
    {
        From = To = wxInvalidDateTime;
        return true;
    }
    wxDateTime first = date;
    wxDateTime last = date;
    switch (period)
    {
        case FILTER_YEAR:
            first = wxDateTime(1, wxDateTime::Jan, date.GetYear());
            last = wxDateTime(31, wxDateTime::Dec, date.GetYear());
            break;
        case FILTER_MONTH:
            first = wxDateTime(1, date.GetMonth(), date.GetYear());
            last = wxDateTime(wxDateTime::GetNumberOfDays(date.GetMonth(), date.GetYear()), date.GetMonth(),
                              date.GetYear());
            break;
        case FILTER_WEEK:
            first.SetToWeekDayInSameWeek(wxDateTime::Mon, wxDateTime::Monday_First);
            last.SetToWeekDayInSameWeek(wxDateTime::Sun, wxDateTime::Monday_First);
            break;
        default:
            break;
    }
    From = DayStart(first);
    To = DayEnd(last);
    return true;
}

bool CFilter::Match(const TOperation& operation) const
{
    if (Period != FILTER_ALL)
    {
        // An operation without a date lies before every period; an invalid filter date has no period.
        if (!From.IsValid() || !operation.DATE.IsValid() || !operation.DATE.IsBetween(From, To))
            return false;
    }
    if (Account != 0 && !AccountMatches(operation))
        return false;
    if (Bill != 0 && !BillMatches(operation))
        return false;
    return Text.empty() || CommentHasText(operation.COMMENTS);
}

// The comment, upper-cased as Fold does, holds Text; a stored comment is searched without making a
// wxString of it.
bool CFilter::CommentHasText(const TCommentText& comment) const
{
    const char* bytes = nullptr;
    size_t length = 0;
    const locale_t locale = CaseLocale();
    if (!comment.GetStored(&bytes, &length) || locale == static_cast<locale_t>(0) || sizeof(wchar_t) != 4)
        return Fold(comment.Get()).Find(Text) != wxNOT_FOUND;
    m_Folded.clear();
    FoldUtf8(bytes, length, locale, m_Folded);
    return m_Folded.find(Text.wc_str(), 0, Text.length()) != std::wstring::npos;
}

void CFilter::SetGroupTables(const CAccountTable* accounts, const CBillTable* bills)
{
    m_Accounts = accounts;
    m_Bills = bills;
}

// An income or borrowing is tested on its destination, an expense or lending on its source, a transfer
// on either side.
bool CFilter::AccountMatches(const TOperation& operation) const
{
    if (m_Accounts == nullptr)
        return false;
    auto lies = [&](int32_t uid) { return m_Accounts->IsInGroup(m_Accounts->Find(uid), Account); };
    return (operation.TYPE >= 0 && lies(operation.DEST)) || (operation.TYPE <= 0 && lies(operation.SOURCE));
}

// A transfer has no article side and never passes.
bool CFilter::BillMatches(const TOperation& operation) const
{
    if (m_Bills == nullptr)
        return false;
    auto lies = [&](int32_t uid) { return m_Bills->IsInGroup(m_Bills->Find(uid), Bill); };
    return (operation.TYPE > 0 && lies(operation.SOURCE)) || (operation.TYPE < 0 && lies(operation.DEST));
}
