// The settings dialog and the update offer inside the running program: the menu command, the
// refresh of the journal after OK, the offer of a restart after a new language, and the start-up
// offer of the update check.
#include "gui/listhelpers.h"
#include "tests/app/app_fixture.h"

#include "core/httpget.h"
#include "core/updatecheck.h"
#include "dialogs/jurnalsettings.h"
#include "dialogs/settingsdialog.h"
#include "dialogs/updatedialog.h"
#include "pages/page_jurnal.h"
#include "pages/panel_jurnal.h"
#include "tests/support/facade_records.h"
#include "tests/support/httpserver.h"
#include "tests/support/settings_fixture.h"

#include <wx/evtloop.h>
#include <wx/listbook.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/timer.h>

#include <chrono>

namespace
{
// Drives the settings dialog and the update offer in the running program. OpenSettings calls the
// menu handler directly and returns when the modal dialog has closed, so a case first lays out its
// ModalScript answers and the WhenModal code that works the controls. The journal, the stored
// configuration and the recorded launches are then checked. The cases that loop over a table end
// the previous program and make fresh options before each start, because options and launches are
// shared by the whole process.
class SettingsCommandTest : public AppTest
{
protected:
    void OpenSettings()
    {
        wxCommandEvent event(wxEVT_MENU, wxID_PREFERENCES);
        Frame()->OnSettings(event);
    }
    static void ClickColour(wxWindow* page, int row)
    {
        wxWindow* button = page->FindWindow(wxString::Format("colour%d", row));
        ASSERT_NE(button, nullptr);
        // The event is built by hand and handled within ProcessEvent, so the colour has been
        // chosen when ClickColour returns. The button is set as event object for handlers that ask
        // who sent the event.
        wxCommandEvent click(wxEVT_BUTTON, button->GetId());
        click.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(click);
    }
};

// Returns the UID of the first account, or of the first bill with the BILL_INCOME flag. Records
// whose UID is not positive are passed over, and 0 means that none fitted.
int FirstRecord(bool accounts)
{
    const int count = accounts ? GetAccountCount() : GetBillCount();
    for (int i = 0; i < count; ++i)
    {
        if (accounts && GetAccount(i)->UID > 0)
            return GetAccount(i)->UID;
        if (!accounts && GetBill(i)->UID > 0 && (GetBill(i)->TYPE & BILL_INCOME))
            return GetBill(i)->UID;
    }
    return 0;
}
// Ends the main loop once it is the active loop again (ending it under a modal one hangs).
void ExitMainLoopAfterModal()
{
    // Static, because the timer must go on firing after this function has returned. Each call
    // binds one more handler to the same timer.
    static wxTimer timer;
    timer.Bind(wxEVT_TIMER,
               [](wxTimerEvent&)
               {
                   wxEventLoopBase* active = wxEventLoopBase::GetActive();
                   // While a modal dialog runs, its own loop is the active one and the tick does
                   // nothing; the next tick, 50 ms later, looks again.
                   if (active && active->IsMain())
                   {
                       timer.Stop();
                       wxTheApp->ExitMainLoop();
                   }
               });
    timer.Start(50);
}
} // namespace

TEST_F(SettingsCommandTest, NewJournalColoursShowInTheJournalAtOnce)
{
    WriteQuietConfig();
    ASSERT_TRUE(Start());
    // For an income the article is the source and the account the destination, hence the bill's
    // UID before the account's.
    ASSERT_NE(AddTestOperation(OPER_INCOME, Now(), FirstRecord(false), FirstRecord(true), 100, 100, "pay"),
              nullptr);
    auto* journal = dynamic_cast<CPageJurnal*>(Frame()->GetPage(appFrame::PAGE_JOURNAL));
    ASSERT_NE(journal, nullptr);
    // The operation was added past the page, so the list has to be read again before its row can
    // be checked.
    journal->RefreshData();
    ASSERT_EQ(journal->GetJurnal()->GetList()->GetItemCount(), 1);
    // The setting's colour, made readable on the list.
    EXPECT_EQ(journal->GetJurnal()->GetRowAttr(0)->GetTextColour(),
              ReadableRowColour(journal->GetJurnal()->GetList(), wxColour(255, 0, 0)));

    FakeColourDialog::Install();
    FakeColourDialog::Answers() = {wxColour(0, 128, 0)};
    ModalScript script;
    // wxID_NONE leaves the dialog open, so that the code given to WhenModal can work it and close
    // it with OK.
    script.Then(wxID_NONE);
    WhenModal<CSettingsDialog>(
        [](CSettingsDialog* d)
        {
            d->GetListbook()->SetSelection(CSettingsDialog::PAGE_JURNAL);
            ClickColour(d->GetPage(CSettingsDialog::PAGE_JURNAL), CJurnalSettings::ROW_PROFIT);
            ClickButton(d, wxID_OK);
        });
    OpenSettings();
    EXPECT_EQ(script.Pending(), 0u);
    CJurnalSettings::SetColourChooserForTesting(nullptr);
    EXPECT_TRUE(FakeColourDialog::Answers().empty());
    // Unlike the red above, this green is expected exactly as chosen, without ReadableRowColour.
    // The page was not refreshed here: OK alone must have done it.
    EXPECT_EQ(journal->GetJurnal()->GetRowAttr(0)->GetTextColour(), wxColour(0, 128, 0));
    // The colour is stored as hexadecimal digits: 128 is 80, so (0, 128, 0) gives #008000.
    EXPECT_NE(Config().find("Profit_Font_Color=#008000\n"), std::string::npos);
    EXPECT_TRUE(Launches().empty()); // the language stayed: no restart offered
}

TEST_F(SettingsCommandTest, ANewLanguageOffersTheRestart)
{
    struct Case
    {
        int answer;
        size_t launches;
    } cases[] = {{wxID_NO, 0}, {wxID_YES, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.answer);
        if (Frame())
            Stop();
        COptions::ResetToDefaults();
        COptions::Create();
        // The list outlives a round, and the count below is meant for this round alone.
        Launches().clear();
        WriteQuietConfig();
        ASSERT_TRUE(Start());
        EXPECT_EQ(wxGetApp().GetLocaleName(), "ru_RU");
        ModalScript script;
        // Two dialogs in this order: the settings, left open for the code below, then the question
        // about the restart.
        script.Then(wxID_NONE).Then(c.answer);
        WhenModal<CSettingsDialog>(
            [](CSettingsDialog* d)
            {
                d->GetListbook()->SetSelection(CSettingsDialog::PAGE_LANGUAGE);
                auto* list = dynamic_cast<wxListBox*>(
                    d->GetPage(CSettingsDialog::PAGE_LANGUAGE)->FindWindow("languages"));
                ASSERT_NE(list, nullptr);
                list->SetSelection(2); // English
                ClickButton(d, wxID_OK);
            });
        OpenSettings();
        ASSERT_EQ(script.GetShown().size(), 2u);
        EXPECT_EQ(script.GetShown()[1].style & wxICON_QUESTION, wxICON_QUESTION);
        // Asked in the new language, caption and text alike.
        EXPECT_EQ(script.GetShown()[1].caption, "Program settings");
        EXPECT_EQ(script.GetShown()[1].text,
                  "The program's language has been changed. Restart the program now?");
        // The running program changes its language with OK, whatever the answer about the restart
        // is.
        EXPECT_EQ(wxGetApp().GetLocaleName(), "en_GB");
        // The program is ended step by step, and the launches are counted only after the
        // shut-down, where a restart agreed to earlier must have taken place.
        CloseFrame();
        wxGetApp().ShutDown();
        CloseDatabase();
        ASSERT_EQ(Launches().size(), c.launches);
        if (c.launches)
        {
            // The configuration recorded at the launch already names the new language. Were it
            // saved later, the new program would read the old one.
            EXPECT_TRUE(Launches()[0].config.Contains("Language=en_GB\n")) << Launches()[0].config;
        }
    }
}

TEST_F(SettingsCommandTest, StartUpOffersTheUpdateCheckAfterFourteenDaysWithAServer)
{
    // Today is 9 March 2024.
    struct Case
    {
        const char* label;
        const char* last;
        const char* server;
        bool offered;
    } cases[] = {
        {"fifteen days", "2024-02-23", "http://127.0.0.1:1", true},
        {"thirteen days", "2024-02-25", "http://127.0.0.1:1", false},
        {"fifteen days, no server", "2024-02-23", "", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        if (Frame())
            Stop();
        COptions::ResetToDefaults();
        COptions::Create();
        WriteConfig((std::string("[Application]\nLanguage=ru_RU\nLastUpdate=") + c.last +
                     "\nUpdateServer=" + c.server + "\n")
                        .c_str());
        bool afterWindow = false;
        ModalScript script;
        if (c.offered)
            script.Then(
                [&afterWindow](wxDialog* dialog)
                {
                    appFrame* frame = wxGetApp().GetFrame();
                    // The offer must be the update dialog, with the main window as its parent and
                    // already visible at that moment.
                    afterWindow = dynamic_cast<TUpdateDialog*>(dialog) && frame && frame->IsShown() &&
                                  dialog->GetParent() == frame;
                    return static_cast<int>(wxID_CANCEL);
                });
        ASSERT_TRUE(Start());
        EXPECT_EQ(script.GetShown().size(), c.offered ? 1u : 0u);
        EXPECT_EQ(afterWindow, c.offered);
        // An offer moves the stored date to today even though it was cancelled; without one the
        // old date stays.
        const std::string expected = std::string("LastUpdate=") + (c.offered ? "2024-03-09" : c.last) + "\n";
        // "LastUpdate=" has 11 characters and the date 10, so substr(11, 10) leaves the date
        // without the line's end.
        EXPECT_EQ(COptions::GetString(OPT_APPLICATION_LAST_UPDATE), expected.substr(11, 10));
        EXPECT_NE(Config().find(expected), std::string::npos) << Config();
    }
}

TEST_F(SettingsCommandTest, TheStartUpOfferAnswersWhileTheRequestWaits)
{
    SetUpdateTimeoutForTesting(30);
    TestHttpServer server(TestHttpServer::SILENT);
    WriteConfig(("[Application]\nLanguage=ru_RU\nLastUpdate=2024-02-23\nUpdateServer=" +
                 server.Address().ToStdString() + "\n")
                    .c_str());
    bool sawProgress = false;
    ModalScript script;
    script.Then(
        [&sawProgress](wxDialog* dialog)
        {
            auto* d = dynamic_cast<TUpdateDialog*>(dialog);
            EXPECT_NE(d, nullptr);
            if (!d)
                return static_cast<int>(wxID_CANCEL);
            // Put off until the dialog's own loop runs: the answer has to return wxID_NONE first,
            // or the buttons would be clicked before the dialog is up.
            d->CallAfter(
                [d, &sawProgress]
                {
                    // Runs only when the wait dispatches events: the abort button ends the request.
                    wxTheApp->CallAfter(
                        [d, &sawProgress]
                        {
                            sawProgress =
                                IsHttpGetRunning() && d->GetShownPanel() == TUpdateDialog::PANEL_PROGRESS;
                            Click(d->FindWindow("abort"));
                        });
                    // This click comes back only when the request has ended, which is why the
                    // abort was queued before it. The timer that ends the main loop is started
                    // afterwards.
                    Click(d->FindWindow("check"));
                    ExitMainLoopAfterModal();
                });
            return static_cast<int>(wxID_NONE);
        });
    const auto start = std::chrono::steady_clock::now();
    // As OnInit and the main loop after it run it.
    wxArrayString args;
    args.Add("bellwig");
    ASSERT_TRUE(wxGetApp().StartUp(args));
    wxTheApp->MainLoop();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Put back before the checks, so that the 30 seconds do not reach later cases.
    SetUpdateTimeoutForTesting(0);
    EXPECT_EQ(script.GetShown().size(), 1u);
    EXPECT_TRUE(sawProgress);
    EXPECT_LT(seconds, 15.0); // well below the request's 30 s: the abort ended it
}
