// The journal's column table.
#include "pages/jurnalcolumns.h"

#include "core/days.h"
#include "core/moneyutils.h"
#include "core/options.h"

#include <wx/intl.h>
#include <wx/listbase.h>

namespace
{
// As wide as any date the cells show.
wxString WidestDate()
{
    // Day 28 and month 12 both have two digits, so a numeric date format comes out at its full
    // length.
    return FormatDay(wxDateTime(28, wxDateTime::Dec, 2000));
}
} // namespace

// The row position is the column number: the amount must be the fourth row because
// JURNAL_COL_VALUE is 3. wxTRANSLATE only marks a heading for the catalogue; whoever shows it
// translates it.
const JurnalColumn kJurnalColumns[] = {
    {wxTRANSLATE(L"№ п/п"), wxLIST_FORMAT_RIGHT, false, OPT_PAGE_JURNAL_COLUMN_NUM, nullptr},
    {wxTRANSLATE(L"Дата"), wxLIST_FORMAT_RIGHT, false, OPT_PAGE_JURNAL_COLUMN_DATE, WidestDate},
    {wxTRANSLATE(L"Источник"), wxLIST_FORMAT_LEFT, false, OPT_PAGE_JURNAL_COLUMN_SOURCE, nullptr},
    {wxTRANSLATE(L"Сумма"), wxLIST_FORMAT_RIGHT, true, OPT_PAGE_JURNAL_COLUMN_VALUE, WidestMoneyText},
    {wxTRANSLATE(L"Назначение"), wxLIST_FORMAT_LEFT, false, OPT_PAGE_JURNAL_COLUMN_DEST, nullptr},
    {wxTRANSLATE(L"Примечания"), wxLIST_FORMAT_LEFT, false, OPT_PAGE_JURNAL_COLUMN_REMARK, nullptr},
};
// Stops the build when a row is missing or extra; two swapped rows would still pass.
static_assert(WXSIZEOF(kJurnalColumns) == JURNAL_COL_COUNT, "one row per journal column");
