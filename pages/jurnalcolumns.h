// The columns of the journal, the one table of them: the list, its print and its width settings all
// read it. A new column is one enum value and one row here, plus its text in CPanelJurnal::GetCellText.
#pragma once

#include <wx/string.h>

// The columns in their order on the screen and in the print.
enum TJurnalColumn
{
    JURNAL_COL_NUMBER, // the row's number, from 1
    JURNAL_COL_DATE,
    JURNAL_COL_SOURCE, // the account or the income article the money comes from
    JURNAL_COL_VALUE,  // the amount on the account side
    JURNAL_COL_DEST,   // the account or the expense article it goes to
    JURNAL_COL_REMARK,
    JURNAL_COL_COUNT
};

struct JurnalColumn
{
    const wchar_t* heading; // untranslated
    int align;              // in the list: a wxListColumnFormat
    bool rightInPrint;      // the print aligns its cells right (its heading is left as every heading)
    int option;             // the settings row of its width
    // The widest text its cells hold, which the width at the default shows; null: the heading alone.
    wxString (*widest)();
};

// One row per column, in TJurnalColumn order.
extern const JurnalColumn kJurnalColumns[];
