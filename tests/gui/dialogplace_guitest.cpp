#include "gui/dialogplace.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace
{
// A fixed-size dialog of a few lines and a button, built as the program's dialogs are.
wxDialog* MakeDialog(const wxString& title)
{
    auto* dialog = new wxDialog(nullptr, wxID_ANY, title, wxDefaultPosition, wxSize(400, 300));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    for (int i = 0; i < 6; ++i)
        sizer->Add(new wxStaticText(dialog, wxID_ANY, wxString::Format("A line of the dialog, number %d", i)),
                   0, wxALL, 5);
    sizer->Add(new wxButton(dialog, wxID_OK), 0, wxALL, 5);
    dialog->SetSizer(sizer);
    return dialog;
}
} // namespace

// However small the toolkit reports the dialog at the moment it is shown (GTK gives 1 x 1 for a moment
// before the first layout), it keeps room for its contents and its title: a size taken then is what a
// window that cannot be resized keeps.
TEST(WidenToTitle, KeepsRoomForTheContentsWhateverSizeIsReported)
{
    const wxString titles[] = {"Short",
                               L"Обновление программы — a title longer than the dialog is wide, surely"};
    const wxSize reported[] = {wxSize(1, 1), wxSize(250, 1), wxSize(20, 400), wxSize(400, 300)};
    for (const wxString& title : titles)
        for (const wxSize& size : reported)
        {
            wxDialog* dialog = MakeDialog(title);
            const wxSize best = dialog->GetBestSize();
            dialog->SetSize(size);
            WidenToTitle(dialog);
            const wxSize now = dialog->GetSize();
            EXPECT_GE(now.x, std::max(best.x, TitleBarWidth(dialog)))
                << title << " " << size.x << "x" << size.y;
            EXPECT_GE(now.y, best.y) << title << " " << size.x << "x" << size.y;
            // A size that held the contents stays as it was.
            if (size.x >= std::max(best.x, TitleBarWidth(dialog)) && size.y >= best.y)
            {
                EXPECT_EQ(now, size);
            }
            dialog->Destroy();
        }
}
