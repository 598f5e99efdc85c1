// CFilter: which operations of the journal are shown. An operation passes when it lies in the period
// around the chosen date, touches the chosen account or account group, touches the chosen article or
// article group, and its comment holds the search text (case-insensitive).
//
// The account and article conditions look rows up in the two tables handed to SetGroupTables; the filter
// does not own them and they must outlive it (or be handed over again). Without them, an account or
// article condition other than 0 matches nothing.
#pragma once

#include <wx/datetime.h>
#include <wx/string.h>

#include <cstdint>
#include <string>

struct TOperation;
class TCommentText;
class CAccountTable;
class CBillTable;

// Period codes of CFilter::Set.
enum
{
    FILTER_ALL = 0,   // the date is not tested
    FILTER_YEAR = 1,  // the calendar year of the date
    FILTER_MONTH = 2, // the calendar month of the date
    FILTER_WEEK = 3,  // Monday to Sunday of the week of the date
};

class CFilter
{
public:
    // The current month, all accounts, all articles, no text.
    CFilter();
    virtual ~CFilter();

    // Stores the conditions and derives From and To: 00:00:00.000 of the period's first day to
    // 23:59:59.999 of its last, in local time. A period other than 0 to 3 gives the date's own day; an
    // invalid date gives an empty period. account and bill: a UID (positive), a group (negative) or 0 for
    // any. Always true.
    bool Set(const wxDateTime& date, int32_t period, int32_t account, int32_t bill, const wxString& text);
    // True when the operation meets every condition.
    bool Match(const TOperation& operation) const;
    // The tables the account and article conditions look rows up in; either may be null.
    void SetGroupTables(const CAccountTable* accounts, const CBillTable* bills);

    // The text in the form that Set stores and Match compares: every letter upper-cased with the full
    // Unicode case tables, whatever the process locale.
    static wxString Fold(const wxString& text);

    wxDateTime Date;
    int32_t Period = FILTER_MONTH;
    int32_t Account = 0;
    int32_t Bill = 0;
    wxString Text; // upper-cased by Fold; empty means any
    wxDateTime From;
    wxDateTime To;

private:
    bool AccountMatches(const TOperation& operation) const;
    bool BillMatches(const TOperation& operation) const;
    bool CommentHasText(const TCommentText& comment) const;

    const CAccountTable* m_Accounts = nullptr;
    const CBillTable* m_Bills = nullptr;
    mutable std::wstring m_Folded; // scratch of CommentHasText
};
