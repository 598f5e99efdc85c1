// Sizes and places of the program's windows as a window manager gives them: each opened as a user
// opens it, its rectangle read back from the screen.
#include "tests/app/app_fixture.h"

#include "app/dbfiles.h"
#include "app/helpcontroller.h"
#include "dialogs/settingsdialog.h"
#include "gui/screenfit.h"
#include "pages/page.h"
#include "tests/support/busy_processors.h"
#include "tests/support/glib_log.h"
#include "tests/support/keyboard.h"
#include "tests/support/modal_script.h"
#include "tests/support/print_preview.h"
#include "tests/support/window_manager.h"

#include <functional>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/choicdlg.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/html/helpctrl.h>
#include <wx/listbook.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/prntbase.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include <dlfcn.h>

#include <cstdlib>

namespace
{
// Time for the window manager and the toolkit to settle a new window's size.
const int kSettleMs = 800;
// How far a window may lie from the place it was given: the window manager's frame around it.
const int kPlaceSlack = 8;

wxRect WorkArea(const wxWindow* window)
{
    return WorkAreaAt(window->GetRect());
}

wxString Describe(const wxRect& rect)
{
    return wxString::Format("%d,%d %dx%d", rect.x, rect.y, rect.width, rect.height);
}

// Runs `open`; the modal dialog it shows is measured once the window manager has placed it, then
// `check`ed and cancelled.
void MeasureModal(const std::function<void()>& open, const std::function<void(wxDialog*)>& check)
{
    bool shown = false;
    std::function<void()> measure;
    measure = [&]
    {
        for (wxWindow* window : wxTopLevelWindows)
        {
            auto* dialog = dynamic_cast<wxDialog*>(window);
            if (dialog && dialog->IsModal() && dialog->IsShownOnScreen())
            {
                shown = true;
                Settle(kSettleMs);
                check(dialog);
                dialog->EndModal(wxID_CANCEL);
                return;
            }
        }
        wxTheApp->CallAfter(measure);
    };
    wxTheApp->CallAfter(measure);
    open();
    EXPECT_TRUE(shown);
}

// The width the title bar needs: the title in the bold interface font (the window manager's title font
// is no larger), the window icon and three buttons.
int NeededTitleWidth(const wxTopLevelWindow* window)
{
    const wxFont bold = window->GetFont().Bold();
    int width = 0, height = 0;
    window->GetTextExtent(window->GetTitle(), &width, &height, nullptr, nullptr, &bold);
    return width + 4 * 20;
}

wxWindow* FirstToolButton(wxWindow* page)
{
    for (wxWindow* child : page->GetChildren())
        if (dynamic_cast<wxButton*>(child))
            return child;
    return nullptr;
}
} // namespace

class WindowPlacesTest : public AppTest
{
protected:
    // Starts with the main window at `rect`, shown on the screen.
    appFrame* StartAt(const wxRect& rect, const char* language = "ru_RU")
    {
        WriteConfig((std::string("[Application]\nLanguage=") + language +
                     "\nLastUpdate=2024-03-09\nLeft=" + std::to_string(rect.x) +
                     "\nTop=" + std::to_string(rect.y) + "\nWidth=" + std::to_string(rect.width) +
                     "\nHeight=" + std::to_string(rect.height) + "\n")
                        .c_str());
        MakeDatabase();
        if (!Start())
            return nullptr;
        for (int i = 0; i < 200 && !Frame()->IsShownOnScreen(); ++i)
            wxYield();
        Settle(kSettleMs);
        return Frame();
    }
};

TEST_F(WindowPlacesTest, PrintPreviewShowsAWholePageOverTheMainWindowUnderWindowManager)
{
    SKIP_UNLESS_WINDOW_MANAGER();
    for (const wxRect& mainRect :
         {wxRect(40, 40, 1200, 900), wxRect(100, 100, 600, 400), wxRect(340, 300, 600, 400)})
    {
        appFrame* frame = StartAt(mainRect);
        ASSERT_NE(frame, nullptr);
        for (int index : {int(appFrame::PAGE_REPORTS), int(appFrame::PAGE_JOURNAL)})
        {
            frame->GetNotebook()->SetSelection(index);
            Settle(200);
            GLibLog log(kLogLevelWarning | kLogLevelCritical);
            ClickButton(frame->GetPage(index), wxID_PRINT);
            wxPreviewFrame* preview = WaitForPreviewFrame();
            ASSERT_NE(preview, nullptr);
            Settle(kSettleMs);
            const wxRect rect = preview->GetRect();
            const wxRect area = WorkArea(frame);
            // A whole page and its buttons: at least 700 x 600, or the whole work area where it is less.
            EXPECT_GE(rect.width, std::min(700, area.width)) << index;
            EXPECT_GE(rect.height, std::min(600, area.height)) << index;
            EXPECT_GE(rect.width, mainRect.width * 8 / 10) << index;
            EXPECT_TRUE(area.Contains(rect))
                << index << ": " << rect.x << "," << rect.y << " " << rect.width << "x" << rect.height;
            // Over the main window: centred on it, as far as the work area lets it be.
            const wxRect main = frame->GetRect();
            const wxPoint centred(main.x + (main.width - rect.width) / 2,
                                  main.y + (main.height - rect.height) / 2);
            const wxPoint expected(std::max(area.x, std::min(centred.x, area.GetRight() + 1 - rect.width)),
                                   std::max(area.y, std::min(centred.y, area.GetBottom() + 1 - rect.height)));
            EXPECT_NEAR(rect.x, expected.x, kPlaceSlack)
                << index << ": " << Describe(rect) << " over " << Describe(main);
            EXPECT_NEAR(rect.y, expected.y, kPlaceSlack)
                << index << ": " << Describe(rect) << " over " << Describe(main);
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

// The dialogs of the menus, opened time after time beside busy processors, come up with room for their
// contents: never a bare title bar (a window that cannot be resized keeps the size it was first given).
TEST_F(WindowPlacesTest, MenuDialogsOpenWholeTimeAfterTimeUnderWindowManager)
{
    SKIP_UNLESS_WINDOW_MANAGER();
    appFrame* frame = StartAt(wxRect(100, 100, 600, 400));
    ASSERT_NE(frame, nullptr);
    BusyProcessors busy(2);
    for (const wchar_t* item : {L"Проверить наличие обновлений...", L"Кредитный калькулятор",
                                L"Депозитный калькулятор", L"Настройки"})
        for (int round = 0; round < 4; ++round)
        {
            const int id = MenuId(frame->GetMenuBar(), item);
            ASSERT_NE(id, wxNOT_FOUND);
            MeasureModal([frame, id] { RunMenu(frame, id); },
                         [item, round](wxDialog* dialog)
                         {
                             const wxSize best = dialog->GetBestSize();
                             const wxRect rect = dialog->GetScreenRect();
                             EXPECT_GE(rect.width, best.x) << wxString(item) << " " << round;
                             EXPECT_GE(rect.height, best.y) << wxString(item) << " " << round;
                             EXPECT_GE(dialog->GetClientSize().y, dialog->GetSizer()->GetMinSize().y)
                                 << wxString(item) << " " << round;
                         });
        }
}

TEST_F(WindowPlacesTest, CalculatorsShowEveryInputInsideTheDisplayUnderWindowManager)
{
    SKIP_UNLESS_WINDOW_MANAGER();
    appFrame* frame = StartAt(wxRect(100, 100, 600, 400), "es_ES");
    ASSERT_NE(frame, nullptr);
    for (const wchar_t* item : {L"Кредитный калькулятор", L"Депозитный калькулятор"})
    {
        const int id = frame->GetMenuBar()->FindMenuItem(wxGetTranslation(L"Сервис"), wxGetTranslation(item));
        ASSERT_NE(id, wxNOT_FOUND);
        MeasureModal(
            [frame, id]
            {
                wxCommandEvent command(wxEVT_MENU, id);
                frame->GetEventHandler()->ProcessEvent(command);
            },
            [frame](wxDialog* calc)
            {
                const wxRect rect = calc->GetScreenRect();
                EXPECT_TRUE(WorkArea(frame).Contains(rect)) << Describe(rect);
                // The last input and the captions of the tool row are whole on the screen.
                wxWindow* box = calc->FindWindow("panel")->GetChildren().GetLast()->GetData();
                const wxRect client = calc->GetClientRect();
                const wxRect lastRect = box->GetScreenRect();
                EXPECT_LE(lastRect.GetBottom(), calc->ClientToScreen(client.GetBottomRight()).y)
                    << Describe(lastRect) << " in " << Describe(rect);
                wxRect previous;
                for (wxWindow* child : calc->GetChildren())
                    if (auto* caption = dynamic_cast<wxStaticText*>(child))
                    {
                        const wxRect at = caption->GetRect();
                        EXPECT_FALSE(previous.Intersects(at.Inflate(2, 0))) << caption->GetLabel();
                        previous = at;
                    }
            });
    }
}

TEST_F(WindowPlacesTest, HelpOpensInsideTheWorkAreaUnderWindowManager)
{
    SKIP_UNLESS_WINDOW_MANAGER();
    const wxRect area = wxDisplay(0u).GetClientArea();
    appFrame* frame = StartAt(wxRect(area.GetRight() - 620, area.GetBottom() - 440, 600, 400));
    ASSERT_NE(frame, nullptr);
    wxCommandEvent help(wxEVT_MENU, wxID_HELP);
    frame->GetEventHandler()->ProcessEvent(help);
    wxWindow* window = GetHelpController()->GetFrame();
    ASSERT_NE(window, nullptr);
    Settle(kSettleMs);
    const wxRect rect = window->GetScreenRect();
    EXPECT_TRUE(WorkArea(frame).Contains(rect)) << Describe(rect);
    window->Close(true);
    Settle(200);
}

TEST_F(WindowPlacesTest, DialogsAreAsWideAsTheirTitlesUnderWindowManager)
{
    SKIP_UNLESS_WINDOW_MANAGER();
    for (const char* language : {"ru_RU", "en_GB"})
    {
        appFrame* frame = StartAt(wxRect(100, 100, 600, 400), language);
        ASSERT_NE(frame, nullptr);
        for (int index : {int(appFrame::PAGE_ACCOUNTS), int(appFrame::PAGE_BILLS)})
        {
            frame->GetNotebook()->SetSelection(index);
            Settle(200);
            wxWindow* addGroup = FirstToolButton(frame->GetPage(index));
            ASSERT_NE(addGroup, nullptr);
            MeasureModal(
                [addGroup]
                {
                    wxCommandEvent click(wxEVT_BUTTON, addGroup->GetId());
                    click.SetEventObject(addGroup);
                    addGroup->GetEventHandler()->ProcessEvent(click);
                },
                [language](wxDialog* dialog)
                {
                    EXPECT_GE(dialog->GetSize().x, NeededTitleWidth(dialog))
                        << language << ": " << dialog->GetTitle().utf8_str().data();
                });
        }
        Stop();
        COptions::ResetToDefaults();
        COptions::Create();
    }
}

namespace
{
const int kGtkResponseNo = -9;

void ClickAt(const wxPoint& point)
{
    wxUIActionSimulator mouse;
    mouse.MouseMove(point);
    Settle(150);
    mouse.MouseClick();
    Settle(300);
}

void ClickOn(const wxWindow* window)
{
    ClickAt(window->GetScreenRect().GetPosition() + window->GetSize() / 2);
}

// A message box the test lets really run (GTK's own loop, over the main window): Return is pressed once it
// is up; should that not end it, GTK is told "No" a while later and the test fails.
class RealMessageBox
{
public:
    int Answer(wxDialog* box)
    {
        m_press.Bind(wxEVT_TIMER, [](wxTimerEvent&) { PressKey(WXK_RETURN); });
        m_press.StartOnce(kSettleMs);
        m_fallback.Bind(wxEVT_TIMER,
                        [box](wxTimerEvent&)
                        {
                            using Respond = void (*)(void*, int);
                            const auto respond =
                                reinterpret_cast<Respond>(dlsym(RTLD_DEFAULT, "gtk_dialog_response"));
                            if (box->GetHandle() && respond)
                            {
                                ADD_FAILURE() << "Return did not answer the message box";
                                respond(box->GetHandle(), kGtkResponseNo);
                            }
                        });
        m_fallback.StartOnce(10000);
        return wxID_NONE;
    }

private:
    wxTimer m_press;
    wxTimer m_fallback;
};

// Сервис / Настройки / Язык, Español with the keys, OK, then Return to the restart question.
void ChangeLanguageAndRestart(appFrame* frame)
{
    RealMessageBox question;
    ModalScript script;
    script
        .Then(
            [](wxDialog* dialog)
            {
                auto* settings = static_cast<CSettingsDialog*>(dialog);
                settings->CallAfter(
                    [settings]
                    {
                        if (WaitForKeyboard(settings))
                        {
                            wxListView* pages = settings->GetListbook()->GetListView();
                            wxRect entry;
                            pages->GetItemRect(CSettingsDialog::PAGE_LANGUAGE, entry);
                            ClickAt(pages->ClientToScreen(entry.GetPosition() + entry.GetSize() / 2));
                            auto* languages = dynamic_cast<wxListBox*>(settings->FindWindow("languages"));
                            ClickOn(languages);
                            PressKey(WXK_END);
                            PressKey(WXK_UP);
                            EXPECT_EQ(languages->GetStringSelection(), wxString::FromUTF8("Español"));
                            ClickOn(settings->FindWindow(wxID_OK));
                        }
                        else
                            ADD_FAILURE() << "the settings dialog never got the keyboard";
                        if (!WaitUntil([settings] { return !settings->IsModal(); }))
                        {
                            ADD_FAILURE() << "the settings dialog stayed open";
                            settings->EndModal(wxID_CANCEL);
                        }
                    });
                return static_cast<int>(wxID_NONE);
            })
        .Then([&question](wxDialog* box) { return question.Answer(box); });
    RunMenu(frame, wxID_PREFERENCES);
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_TRUE(wxGetApp().IsRestartRequested());
}

// Сервис / База данных / Восстановление / Из файла..., then Return to the box that says it is done.
void RestoreAndRestart(appFrame* frame, const wxString& archive)
{
    ASSERT_TRUE(BackupDatabase(archive));
    const int id =
        frame->GetMenuBar()->FindMenuItem(wxGetTranslation(L"Сервис"), wxGetTranslation(L"Из файла..."));
    ASSERT_NE(id, wxNOT_FOUND);
    RealMessageBox done;
    ModalScript script;
    script.ThenFile(archive).Then([&done](wxDialog* box) { return done.Answer(box); });
    RunMenu(frame, id);
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_TRUE(wxGetApp().IsRestartRequested());
}

// F1, then Файл / Выход with the help window left open.
void QuitWithHelpOpen(appFrame* frame)
{
    RunMenu(frame, wxID_HELP);
    Settle(kSettleMs);
    wxWindow* help = GetHelpController()->GetFrame();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->IsShownOnScreen());
    frame->Raise();
    Settle(200);
    RunMenu(frame, wxID_EXIT);
    Settle(kSettleMs); // the window manager's answer to the window being closed
}
} // namespace

// The window reopens where it was after each restart the program makes itself and after a quit with
// the help window open: its client area at the same place on the screen, its size no smaller (a new
// language may make the toolkit grow it to the pages' texts).
TEST_F(WindowPlacesTest, TheWindowReopensWhereItWasUnderWindowManager)
{
    SKIP_UNLESS_WINDOW_MANAGER();
    const wxRect rect(150, 120, 600, 400);
    struct Case
    {
        const char* label;
        std::function<void(appFrame*)> steps;
    } cases[] = {
        {"language changed", ChangeLanguageAndRestart},
        {"database restored", [this](appFrame* frame) { RestoreAndRestart(frame, Res("restore.zip")); }},
        {"help left open", QuitWithHelpOpen},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        appFrame* frame = StartAt(rect);
        ASSERT_NE(frame, nullptr);
        const wxPoint client = frame->ClientToScreen(wxPoint(0, 0));
        c.steps(frame);
        Stop();
        EXPECT_NE(Config().find("Left=150\nTop=120\n"), std::string::npos) << Config();
        COptions::ResetToDefaults();
        COptions::Create();
        ASSERT_TRUE(Start());
        ASSERT_TRUE(WaitUntil([this] { return Frame()->IsShownOnScreen(); }));
        Settle(kSettleMs);
        EXPECT_EQ(Frame()->ClientToScreen(wxPoint(0, 0)), client);
        EXPECT_GE(Frame()->GetSize().x, rect.width);
        EXPECT_GE(Frame()->GetSize().y, rect.height);
        Stop();
        COptions::ResetToDefaults();
        COptions::Create();
    }
}

// The first run's language question stands in the middle of the screen, the first language chosen.
TEST_F(WindowPlacesTest, TheFirstRunsLanguageQuestionIsCentredOnTheScreenUnderWindowManager)
{
    SKIP_UNLESS_WINDOW_MANAGER();
    MeasureModal([this] { ASSERT_TRUE(Start()); },
                 [](wxDialog* dialog)
                 {
                     ASSERT_NE(dynamic_cast<wxSingleChoiceDialog*>(dialog), nullptr);
                     EXPECT_EQ(static_cast<wxSingleChoiceDialog*>(dialog)->GetSelection(), 0);
                     const wxRect rect = dialog->GetScreenRect();
                     const wxRect screen = wxDisplay(dialog).GetGeometry();
                     const wxPoint offset = rect.GetPosition() + rect.GetSize() / 2 -
                                            (screen.GetPosition() + screen.GetSize() / 2);
                     EXPECT_LE(std::abs(offset.x), 4) << Describe(rect) << " on " << Describe(screen);
                     EXPECT_LE(std::abs(offset.y), 4) << Describe(rect) << " on " << Describe(screen);
                 });
    EXPECT_EQ(COptions::GetString(OPT_APPLICATION_LANGUAGE), "de_DE");
}
