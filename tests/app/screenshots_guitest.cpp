// A screenshot tour for looking at the interface in each language: with BELLWIG_SHOTS naming a folder,
// the program starts in each of the five languages on a small household and saves, into
// <folder>/<language>/, a picture of every page and of the main dialogs at the default window size.
// Without the variable the tour is skipped.
#include "tests/app/app_fixture.h"

#include "app/helpcontroller.h"
#include "pages/page.h"
#include "tests/app/window_tour.h"

#include <wx/bookctrl.h>
#include <wx/html/helpctrl.h>
#include <wx/print.h>

namespace
{
using tour::Settle;

wxString ShotsFolder()
{
    wxString folder;
    return wxGetEnv("BELLWIG_SHOTS", &folder) ? folder : wxString();
}

// The whole virtual screen: without a window manager the main window sits at its corner.
void Shoot(const wxString& file)
{
    Settle();
    wxExecute("import -window root " + file, wxEXEC_SYNC | wxEXEC_NOEVENTS);
}

// Without a window manager no title shows: each picture's window title goes into titles.txt.
void NoteTitle(const wxString& folder, const wxString& name, const wxString& title)
{
    wxFFile file(folder + "titles.txt", "a");
    file.Write(name + "\t" + title + "\n", wxConvUTF8);
}

// Each page of a dialog's book control apart, or the dialog whole.
void ShootDialog(const wxString& folder, wxDialog* dialog, const wxString& name)
{
    NoteTitle(folder, name, dialog->GetTitle());
    wxBookCtrlBase* book = nullptr;
    for (wxWindow* child : dialog->GetChildren())
        if ((book = dynamic_cast<wxBookCtrlBase*>(child)) != nullptr)
            break;
    if (!book || book->GetPageCount() < 2)
        return Shoot(folder + name + ".png");
    for (size_t i = 0; i < book->GetPageCount(); ++i)
    {
        book->SetSelection(i);
        Shoot(folder + name + wxString::Format("-%zu.png", i + 1));
    }
}

class Screenshots : public AppTest, public testing::WithParamInterface<const char*>
{
protected:
    void ShootPages(const wxString& folder)
    {
        wxNotebook* book = Frame()->GetNotebook();
        for (size_t i = 0; i < book->GetPageCount(); ++i)
        {
            book->SetSelection(i);
            Shoot(folder + wxString::Format("page-%zu.png", i + 1));
        }
        book->SetSelection(0);
    }

    // The windows that stay open beside the main one: the print preview and the help book.
    void ShootFrames(const wxString& folder)
    {
        wxCommandEvent none;
        Frame()->OnPrint(none);
        Shoot(folder + "print-preview.png");
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* preview = dynamic_cast<wxPreviewFrame*>(window))
            {
                NoteTitle(folder, "print-preview", preview->GetTitle());
                preview->Close(true);
            }
        Settle(100);
        Frame()->OnHelp(none);
        Shoot(folder + "help.png");
        if (wxWindow* help = GetHelpController()->GetFrame())
            NoteTitle(folder, "help", help->GetLabel());
        GetHelpController()->Quit();
        Settle(100);
    }
};
} // namespace

TEST_P(Screenshots, EveryPageAndTheMainDialogs)
{
    const wxString root = ShotsFolder();
    if (root.empty())
        GTEST_SKIP() << "BELLWIG_SHOTS is not set";
    const wxString folder = root + "/" + GetParam() + "/";
    ASSERT_TRUE(wxFileName::Mkdir(folder, 0755, wxPATH_MKDIR_FULL));
    WriteQuietConfig(GetParam());
    tour::DialogVisitHook hook([&](wxDialog* dialog, const wxString& name)
                               { ShootDialog(folder, dialog, name); });
    hook.Expect("start");
    ASSERT_TRUE(Start());
    tour::AddHousehold(Now());
    for (int i = 0; i < appFrame::PAGE_COUNT; ++i)
        Frame()->GetPage(i)->RefreshData();
    Settle(600);
    NoteTitle(folder, "main", Frame()->GetTitle());
    ShootPages(folder);
    tour::OpenDialogs(Frame(), hook, Now());
    ShootFrames(folder);
}

INSTANTIATE_TEST_SUITE_P(FiveLanguages, Screenshots,
                         testing::Values("ru_RU", "de_DE", "fr_FR", "en_GB", "es_ES"),
                         [](const testing::TestParamInfo<const char*>& info)
                         { return std::string(info.param); });
