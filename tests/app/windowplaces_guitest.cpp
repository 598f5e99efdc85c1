// Sizes and places of the program's windows as a window manager gives them: each opened as a user
// opens it, its rectangle read back from the screen.
#include "tests/app/app_fixture.h"

#include "gui/screenfit.h"
#include "pages/page.h"
#include "tests/support/glib_log.h"
#include "tests/support/print_preview.h"
#include "tests/support/window_manager.h"

#include <wx/app.h>
#include <wx/display.h>
#include <wx/prntbase.h>
#include <wx/utils.h>

namespace
{
// Lets the window manager and the toolkit settle a new window's size.
void Settle(int milliseconds = 800)
{
    for (int waited = 0; waited < milliseconds; waited += 20)
    {
        wxYield();
        wxMilliSleep(20);
    }
    wxYield();
}

void Press(wxWindow* page, int id)
{
    wxWindow* button = page->FindWindow(id);
    ASSERT_NE(button, nullptr);
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}

wxRect WorkArea(const wxWindow* window)
{
    return WorkAreaAt(window->GetRect());
}
} // namespace

class WindowPlacesTest : public AppTest
{
protected:
    // Starts with the main window at `rect`, shown on the screen.
    appFrame* StartAt(const wxRect& rect, const char* language = "ru_RU")
    {
        WriteConfig((std::string("[Application]\nLanguage=") + language +
                     "\nLastUpdate=2024-03-09\nLeft=" + std::to_string(rect.x) + "\nTop=" + std::to_string(rect.y) +
                     "\nWidth=" + std::to_string(rect.width) + "\nHeight=" + std::to_string(rect.height) + "\n")
                        .c_str());
        MakeDatabase();
        if (!Start())
            return nullptr;
        for (int i = 0; i < 200 && !Frame()->IsShownOnScreen(); ++i)
            wxYield();
        Settle();
        return Frame();
    }
};

TEST_F(WindowPlacesTest, PrintPreviewShowsAWholePageOverTheMainWindowUnderWindowManager)
{
    SKIP_UNLESS_WINDOW_MANAGER();
    for (const wxRect& mainRect : {wxRect(40, 40, 1200, 900), wxRect(100, 100, 600, 400)})
    {
        appFrame* frame = StartAt(mainRect);
        ASSERT_NE(frame, nullptr);
        for (int index : {int(appFrame::PAGE_REPORTS), int(appFrame::PAGE_JOURNAL)})
        {
            frame->GetNotebook()->SetSelection(index);
            Settle(200);
            GLibLog log(kLogLevelWarning | kLogLevelCritical);
            Press(frame->GetPage(index), wxID_PRINT);
            wxPreviewFrame* preview = WaitForPreviewFrame();
            ASSERT_NE(preview, nullptr);
            Settle();
            const wxRect rect = preview->GetRect();
            const wxRect area = WorkArea(frame);
            // A whole page and its buttons: at least 700 x 600, or the whole work area where it is less.
            EXPECT_GE(rect.width, std::min(700, area.width)) << index;
            EXPECT_GE(rect.height, std::min(600, area.height)) << index;
            EXPECT_GE(rect.width, mainRect.width * 8 / 10) << index;
            EXPECT_TRUE(area.Contains(rect)) << index << ": " << rect.x << "," << rect.y << " " << rect.width
                                             << "x" << rect.height;
            EXPECT_GE(preview->GetControlBar()->GetSize().y, preview->GetControlBar()->GetBestSize().y);
            preview->Close(true);
            Settle(200);
            for (const std::string& message : log.Messages())
                EXPECT_EQ(message.find("Negative content"), std::string::npos) << message;
        }
        Stop();
        COptions::ResetToDefaults();
        COptions::Create();
    }
}
