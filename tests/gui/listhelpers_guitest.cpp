/*
 * Checks that GetListItemText reads first and later columns of a report list alike, and gives an
 * empty text for a null list or a cell outside it.
 */
#include "gui/listhelpers.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

TEST(ListItemText, ReadsCellsOfAReportList)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "list");
    wxListCtrl* list = new wxListCtrl(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_REPORT);
    list->AppendColumn("date");
    list->AppendColumn("sum");
    list->InsertItem(0, "01.01.2025");
    list->SetItem(0, 1, L"12,50 руб.");
    list->InsertItem(1, "02.01.2025");

    EXPECT_EQ(GetListItemText(list, 0, 0), "01.01.2025");
    EXPECT_EQ(GetListItemText(list, 0, 1), wxString(L"12,50 руб."));
    // This cell exists but was never set.
    EXPECT_EQ(GetListItemText(list, 1, 1), "");
    // Cells that do not exist give an empty text, not an assertion.
    EXPECT_EQ(GetListItemText(list, 2, 0), "");
    // With two columns, index 2 is the first past the end.
    EXPECT_EQ(GetListItemText(list, 0, 2), "");
    EXPECT_EQ(GetListItemText(list, -1, 0), "");
    EXPECT_EQ(GetListItemText(nullptr, 0, 0), "");
    frame->Destroy();
}
