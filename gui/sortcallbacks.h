// Sort callbacks for wxListCtrl::SortItems: item data are record UIDs.
#pragma once

#include <wx/defs.h>

// Bill NAMEs, case-sensitive, by character codes; a missing record sorts first.
int wxCALLBACK CompareBillNames(wxIntPtr item1, wxIntPtr item2, wxIntPtr sortData);
// Operation DATEs: -1 earlier, 1 later, 0 equal; a missing record or date sorts first.
int wxCALLBACK CompareOperationDates(wxIntPtr item1, wxIntPtr item2, wxIntPtr sortData);
// Currency NAMEs, case-sensitive, by character codes; a missing record sorts first.
int wxCALLBACK CompareMoneyNames(wxIntPtr item1, wxIntPtr item2, wxIntPtr sortData);
