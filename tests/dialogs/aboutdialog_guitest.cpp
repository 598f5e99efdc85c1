// The About box: the built-in logo, the display name split into two lines, the version line.
#include "dialogs/aboutdialog.h"
#include "tests/support/modal_script.h"

#include <gtest/gtest.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

// Checks how the About box splits its title and what it shows and returns. SplitAboutTitle is
// called directly on a table of UTF-8 titles, with no window involved. The dialog test then builds
// a CAboutDialog, inspects its child windows before it is shown, and finally runs it modally with
// a scripted press of OK.
TEST(AboutTitle, SplitsAtTheLastBlank)
{
    struct Case
    {
        const char* title;
        const char* head;
        const char* tail;
    };
    // The tail comes out in upper case and the head with only its first letter capital, so "мой
    // ДОМАШНИЙ бюджет" gives "Мой домашний" and "БЮДЖЕТ". In " lead" the last blank is also the
    // first character, which leaves the head empty.
    const Case cases[] = {
        {"Кворавент", "", "КВОРАВЕНТ"},
        {"домашний бюджет", "Домашний", "БЮДЖЕТ"},
        {"мой ДОМАШНИЙ бюджет", "Мой домашний", "БЮДЖЕТ"},
        {" lead", "", "LEAD"},
        {"Home Money", "Home", "MONEY"},
    };
    for (const Case& c : cases)
    {
        wxString head;
        wxString tail;
        SplitAboutTitle(wxString::FromUTF8(c.title), head, tail);
        EXPECT_EQ(head, wxString::FromUTF8(c.head)) << c.title;
        EXPECT_EQ(tail, wxString::FromUTF8(c.tail)) << c.title;
    }
}

TEST(AboutDialog, ShowsTheLogoTheNameAndTheVersionAndClosesWithOk)
{
    auto* about = new CAboutDialog(nullptr, wxID_ANY);
    EXPECT_EQ(about->GetTitle(), wxString::FromUTF8("О программе"));
    auto* version = dynamic_cast<wxStaticText*>(about->FindWindow("version"));
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->GetLabel(), wxString::FromUTF8("версия " BELLWIG_PROJECT_VERSION " для Linux"));
    EXPECT_TRUE(version->GetFont().GetWeight() == wxFONTWEIGHT_BOLD);

    wxStaticBitmap* logo = nullptr;
    wxArrayString labels;
    for (wxWindow* child : about->GetChildren())
    {
        if (auto* bitmap = dynamic_cast<wxStaticBitmap*>(child))
            logo = bitmap;
        else if (auto* text = dynamic_cast<wxStaticText*>(child))
            labels.Add(text->GetLabel());
    }
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->GetBitmap().GetWidth(), 127);
    EXPECT_EQ(logo->GetBitmap().GetHeight(), 140);
    ASSERT_EQ(labels.size(), 2u); // one-word title: one name line, then the version
    EXPECT_EQ(labels[0], wxString::FromUTF8("КВОРАВЕНТ"));

    ModalScript script;
    script.Then(
        [](wxDialog* dialog)
        {
            // The press is queued, so it runs from the event loop after this callback has
            // returned, not inside it.
            dialog->CallAfter(
                [dialog]
                {
                    wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
                    ok.SetEventObject(dialog->FindWindow(wxID_OK));
                    dialog->FindWindow(wxID_OK)->GetEventHandler()->ProcessEvent(ok);
                });
            return static_cast<int>(wxID_NONE);
        });
    EXPECT_EQ(about->ShowModal(), wxID_OK);
    about->Destroy();
}
