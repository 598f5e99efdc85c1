// The program used as a user would and closed, with every GTK critical message failing the test:
// each page shown, each dialog the menus and the pages' add buttons open run and cancelled.
#include "tests/app/app_fixture.h"

#include "pages/page.h"
#include "tests/support/glib_log.h"

#include <functional>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

namespace
{
// Runs `open`; the modal dialog it shows is cancelled once it is on the screen.
void RunAndCancel(const std::function<void()>& open)
{
    bool shown = false;
    std::function<void()> cancel;
    cancel = [&]
    {
        for (wxWindow* window : wxTopLevelWindows)
        {
            auto* dialog = dynamic_cast<wxDialog*>(window);
            if (dialog && dialog->IsModal() && dialog->IsShownOnScreen())
            {
                shown = true;
                dialog->EndModal(wxID_CANCEL);
                return;
            }
        }
        wxTheApp->CallAfter(cancel);
    };
    wxTheApp->CallAfter(cancel);
    open();
    EXPECT_TRUE(shown);
    for (int i = 0; i < 5; ++i)
        wxTheApp->ProcessIdle();
}
} // namespace

TEST_F(AppTest, UsingEveryPageAndDialogAndClosingPrintsNoCritical)
{
    WriteQuietConfig();
    MakeDatabase();
    ASSERT_TRUE(Start());
    appFrame* frame = Frame();
    ASSERT_NE(frame, nullptr);
    for (int i = 0; i < 100 && !frame->IsShownOnScreen(); ++i)
        wxYield();

    GLibLog log;
    wxNotebook* notebook = frame->GetNotebook();
    for (size_t page = 0; page < notebook->GetPageCount(); ++page)
    {
        notebook->SetSelection(page);
        wxYield();
    }
    for (const wchar_t* item : {L"Кредитный калькулятор", L"Депозитный калькулятор", L"О программе",
                                L"Настройки", L"Проверить наличие обновлений..."})
    {
        const int id = MenuId(frame->GetMenuBar(), item);
        RunAndCancel(
            [frame, id]
            {
                wxCommandEvent command(wxEVT_MENU, id);
                frame->GetEventHandler()->ProcessEvent(command);
            });
    }
    // The add button of each page that has one opens its editor.
    for (size_t page = 0; page < notebook->GetPageCount(); ++page)
    {
        notebook->SetSelection(page);
        wxYield();
        wxWindow* add = notebook->GetPage(page)->FindWindow(wxID_NEW);
        if (!add)
            continue;
        RunAndCancel(
            [add]
            {
                wxCommandEvent click(wxEVT_BUTTON, wxID_NEW);
                click.SetEventObject(add);
                add->GetEventHandler()->ProcessEvent(click);
            });
    }
    // A print preview left open when the window closes, as a user may leave it.
    notebook->SetSelection(0);
    wxCommandEvent print(wxEVT_BUTTON, wxID_PRINT);
    notebook->GetPage(0)->FindWindow(wxID_PRINT)->GetEventHandler()->ProcessEvent(print);
    for (int i = 0; i < 10; ++i)
        wxYield();
    Stop();
    for (const std::string& message : log.Messages())
        ADD_FAILURE() << message;
}
