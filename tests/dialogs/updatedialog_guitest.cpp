// The update dialog: when the offer is due, the check against a local HTTP server started by each
// test, the panels it leads to, and the pages it opens in the (replaced) browser.
#include "core/clock.h"
#include "core/folders.h"
#include "core/httpget.h"
#include "core/options.h"
#include "core/updatecheck.h"
#include "dialogs/updatedialog.h"
#include "gui/browser.h"
#include "tests/support/httpserver.h"
#include "tests/support/settings_fixture.h"

#include <wx/hyperlink.h>
#include <wx/stattext.h>
#include <wx/timer.h>

#include <chrono>

namespace
{
// The addresses handed to the replaced browser, in call order. They live in a function because the
// recorder is a plain function with no fixture to write to; SetUp empties the list, so no test
// sees what an earlier one opened.
std::vector<wxString>& Opened()
{
    static std::vector<wxString> opened;
    return opened;
}
// What the replaced browser reports back: false plays a browser that fails to start. SetUp puts it
// back to true, so a test may leave it changed.
bool g_browserStarts = true;
// Records the address before it reports the outcome, so a failed start is in the list as well.
bool RecordBrowser(const wxString& url)
{
    Opened().push_back(url);
    return g_browserStarts;
}

class UpdateDialogTest : public SettingsTest
{
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        // The default limit for these tests, in seconds. A test that needs another one sets it
        // again in its own body, before the dialog runs.
        SetUpdateTimeoutForTesting(2);
        Opened().clear();
        g_browserStarts = true;
        SetBrowserLauncherForTesting(RecordBrowser);
    }
    void TearDown() override
    {
        // The replaced launcher and the timeout are process-wide, so they are taken back here,
        // before the base fixture goes down, and do not reach tests of other fixtures.
        SetBrowserLauncherForTesting(nullptr);
        SetUpdateTimeoutForTesting(0);
        SettingsTest::TearDown();
    }

    // Changes the option only, so call it before Run or Execute.
    static void UseServer(const wxString& address)
    {
        COptions::SetString(OPT_APPLICATION_UPDATE_SERVER, address);
    }

    // Shows the dialog (manual mode) with `drive` acting on it; the seconds until it ended.
    double Run(std::function<void(TUpdateDialog*)> drive, ModalScript& script)
    {
        // Registered before Execute, which returns only when the dialog has ended: nothing placed
        // after that call could act on the open dialog.
        WhenModal<TUpdateDialog>(drive);
        TUpdateDialog dialog(m_frame);
        // A steady clock, so that setting the system time cannot bend the measurement. The count
        // starts after the dialog is built and covers its modal life only.
        const auto start = std::chrono::steady_clock::now();
        EXPECT_TRUE(dialog.Execute(false));
        // Kept in the fixture because the dialog is a local and is gone when Run returns; the
        // tests read the code afterwards.
        m_result = dialog.GetReturnCode();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    double Run(std::function<void(TUpdateDialog*)> drive)
    {
        ModalScript script;
        // The dialog takes one entry of the script like any modal window. wxID_NONE leaves the
        // ending to `drive`, and the Pending check below proves that the dialog really appeared
        // and used the entry.
        script.Then(wxID_NONE);
        const double seconds = Run(drive, script);
        EXPECT_EQ(script.Pending(), 0u);
        return seconds;
    }

    static wxString Label(TUpdateDialog* d, const char* name)
    {
        auto* label = Field<wxStaticText>(d, name);
        return label ? label->GetLabelText() : wxString("<none>");
    }
    // Presses the check button and waits for the request's end; `shown` gets the panel then.
    static void Check(TUpdateDialog* d, TUpdateDialog::Panel* shown)
    {
        // A check starts from the start panel. The click returns when the request is over, which
        // is why the panel can be read right after it.
        EXPECT_EQ(d->GetShownPanel(), TUpdateDialog::PANEL_START);
        Click(d->FindWindow("check"));
        *shown = d->GetShownPanel();
    }

    int m_result = 0;
};
} // namespace

// The limit includes its own day: from 1 March to 15 March is 14 days and the offer is due, from 2
// March it is 13 and it is not. A day that cannot be read counts as due. A missing or https server
// stops the automatic offer even after 15 days (29 February, a leap year), while the manual call
// asks neither for the server nor for the day.
TEST_F(UpdateDialogTest, TheOfferIsDueAfterFourteenDaysWithAServerAndEveryShowingStoresToday)
{
    // Today is 15 March 2024 (the fixture's clock, 12:00).
    struct Case
    {
        const char* label;
        const char* server;
        // Put into the option as it stands, so it can also hold a text that is no date.
        const char* last;
        bool automatic;
        bool shown;
    } cases[] = {
        {"never offered", "http://127.0.0.1:1", "1970-01-01", true, true},
        {"fourteen days", "http://127.0.0.1:1", "2024-03-01", true, true},
        {"thirteen days", "http://127.0.0.1:1", "2024-03-02", true, false},
        {"fifteen days, no server", "", "2024-02-29", true, false},
        {"fifteen days, no valid server", "https://127.0.0.1:1", "2024-02-29", true, false},
        {"damaged day", "http://127.0.0.1:1", "2024-3-x", true, true},
        {"manual, yesterday", "http://127.0.0.1:1", "2024-03-14", false, true},
        {"manual, no server", "", "2024-03-14", false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        UseServer(c.server);
        COptions::SetString(OPT_APPLICATION_LAST_UPDATE, c.last);
        // Each case starts without a settings file. Otherwise the line written by "fourteen days"
        // would still be there when "thirteen days" expects none.
        if (wxFileExists(GetConfigFile()))
            wxRemoveFile(GetConfigFile());
        ModalScript script;
        // The answer is Cancel, so the stored day comes from the showing itself, not from a check.
        // A case that expects no window queues nothing.
        if (c.shown)
            script.Then(wxID_CANCEL);
        TUpdateDialog dialog(m_frame);
        EXPECT_EQ(dialog.Execute(c.automatic), c.shown);
        EXPECT_EQ(script.GetShown().size(), c.shown ? 1u : 0u);
        // The day is looked for both in the option and in the file: a showing has to reach the
        // disk at once, and a case without one must leave the old value untouched.
        EXPECT_EQ(COptions::GetString(OPT_APPLICATION_LAST_UPDATE), c.shown ? "2024-03-15" : c.last);
        EXPECT_EQ(ConfigText().Contains("LastUpdate=2024-03-15\n"), c.shown);
    }
}

TEST_F(UpdateDialogTest, WithoutAServerTheDialogSaysSoAndSendsNothing)
{
    // This server runs and would offer a newer version. An empty request list at the end therefore
    // means that nothing was sent, not that nobody was listening.
    TestHttpServer server(TestHttpServer::ANSWER, TestHttpServer::Reply(200, "version:3.1.220"));
    UseServer(server.Address() + "/path"); // not a server address
    Run(
        [](TUpdateDialog* d)
        {
            EXPECT_EQ(d->GetTitle(), wxString(L"Обновление программы"));
            // It says where the server is set: the settings file (the settings dialog has no field for it).
            const wxString text = Label(d, "no_server");
            EXPECT_TRUE(text.StartsWith(L"Сервер обновлений не задан.")) << text;
            EXPECT_TRUE(text.Contains("\n" + GetConfigFile() + "\n")) << text;
            EXPECT_TRUE(text.Contains(L"ключом UpdateServer в группе [Application]")) << text;
            EXPECT_FALSE(d->FindWindow("check")->IsEnabled());
            EXPECT_EQ(d->FindWindow("check")->GetToolTipText(), text);
            // The click is tried on the disabled button as well: the dialog has to stay on its
            // start panel.
            Click(d->FindWindow("check"));
            EXPECT_EQ(d->GetShownPanel(), TUpdateDialog::PANEL_START);
            ClickButton(d, wxID_CANCEL);
        });
    EXPECT_EQ(m_result, wxID_CANCEL);
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(UpdateDialogTest, TheReplyLeadsToItsPanel)
{
    // A body of 10 MB without any version in it: it has to end in the error panel within the same
    // 3 seconds as the other replies.
    const std::string huge(10 * 1024 * 1024, 'v');
    struct Case
    {
        const char* label;
        TestHttpServer::Behaviour behaviour;
        std::string reply;
        TUpdateDialog::Panel panel;
        const wchar_t* label_text; // the panel's label
    } cases[] = {
        {"newer", TestHttpServer::ANSWER, TestHttpServer::Reply(200, "version:3.1.220"),
         TUpdateDialog::PANEL_NEW_VERSION, L"Кворавент 3.1.220"},
        {"older", TestHttpServer::ANSWER, TestHttpServer::Reply(200, "version:3.1.100"),
         TUpdateDialog::PANEL_UP_TO_DATE, L"Кворавент " BELLWIG_PROJECT_VERSION},
        {"same", TestHttpServer::ANSWER, TestHttpServer::Reply(200, "version:3.1.219"),
         TUpdateDialog::PANEL_UP_TO_DATE, L"Кворавент " BELLWIG_PROJECT_VERSION},
        {"empty version", TestHttpServer::ANSWER, TestHttpServer::Reply(200, "version:"),
         TUpdateDialog::PANEL_ERROR, L"Не удалось соединиться с сервером обновлений"},
        {"404", TestHttpServer::ANSWER, TestHttpServer::Reply(404, "version:3.1.220"),
         TUpdateDialog::PANEL_ERROR, L"Не удалось соединиться с сервером обновлений"},
        {"html", TestHttpServer::ANSWER, TestHttpServer::Reply(200, "<html><body>version</body></html>"),
         TUpdateDialog::PANEL_ERROR, L"Не удалось соединиться с сервером обновлений"},
        {"10 MB", TestHttpServer::ANSWER, TestHttpServer::Reply(200, huge, false), TUpdateDialog::PANEL_ERROR,
         L"Не удалось соединиться с сервером обновлений"},
        {"never answers", TestHttpServer::SILENT, "", TUpdateDialog::PANEL_ERROR,
         L"Не удалось соединиться с сервером обновлений"},
    };
    // One second instead of the fixture's two, so the server that never answers also stays well
    // under the 3 seconds allowed below.
    SetUpdateTimeoutForTesting(1);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        // A new server for each case, so the request count below belongs to this case alone. It
        // has to outlive Run because the count is read after the dialog is gone.
        TestHttpServer server(c.behaviour, c.reply);
        UseServer(server.Address());
        const double seconds = Run(
            [&c](TUpdateDialog* d)
            {
                TUpdateDialog::Panel shown;
                Check(d, &shown);
                EXPECT_EQ(shown, c.panel);
                // Each result panel names its text differently. The up-to-date panel shows the
                // installed version, not the one received: for the reply 3.1.100 the label still
                // holds the program's own number.
                const char* label = c.panel == TUpdateDialog::PANEL_ERROR         ? "reason"
                                    : c.panel == TUpdateDialog::PANEL_NEW_VERSION ? "version"
                                                                                  : "installed";
                EXPECT_EQ(Label(d, label), c.label_text);
                // The label's visibility is required only when the dialog itself is on the screen;
                // otherwise the label could not be visible either.
                EXPECT_TRUE(d->FindWindow(label)->IsShownOnScreen() || !d->IsShownOnScreen());
                d->Close(); // the close box
            });
        EXPECT_LT(seconds, 3.0);
        // Exactly one request, also after a 404 or a timeout: the dialog does not retry by itself.
        EXPECT_EQ(server.Requests().size(), 1u);
        EXPECT_EQ(m_result, wxID_CANCEL);
    }

    // A refused connection.
    UseServer(wxString::Format("http://127.0.0.1:%u", TestHttpServer::FreePort()));
    Run(
        [](TUpdateDialog* d)
        {
            TUpdateDialog::Panel shown;
            Check(d, &shown);
            EXPECT_EQ(shown, TUpdateDialog::PANEL_ERROR);
            auto* link = dynamic_cast<wxHyperlinkCtrl*>(d->FindWindow("download_link"));
            // The error panel still offers the download page. Only the end of the address is
            // compared.
            EXPECT_TRUE(link && link->GetURL().EndsWith("/ru/download/linux/quoravent.php"));
            ClickButton(d, wxID_CANCEL);
        });
}

TEST_F(UpdateDialogTest, TheWindowAnswersWhileItWaitsAndClosingItDropsTheRequest)
{
    // Far above the 2 seconds checked at the end, so a quick finish can only come from the abort
    // and not from the timeout.
    SetUpdateTimeoutForTesting(5);
    TestHttpServer server(TestHttpServer::SILENT);
    UseServer(server.Address());
    bool sawProgress = false;
    double seconds = 0;
    // As from the menu: the dialog runs inside the main loop.
    wxTheApp->CallAfter(
        [&]
        {
            seconds = Run(
                [&sawProgress](TUpdateDialog* d)
                {
                    // Runs while the request waits: the progress panel is up, and its button ends the dialog.
                    wxTheApp->CallAfter(
                        [d, &sawProgress]
                        {
                            // Read before the click on the abort button, since that click ends the
                            // request.
                            sawProgress =
                                IsHttpGetRunning() && d->GetShownPanel() == TUpdateDialog::PANEL_PROGRESS;
                            Click(d->FindWindow("abort"));
                        });
                    // The abort is queued before this click because the click does not return
                    // while the request waits; the queued call runs from the event handling inside
                    // that wait.
                    Click(d->FindWindow("check"));
                    EXPECT_EQ(d->GetShownPanel(), TUpdateDialog::PANEL_PROGRESS); // no panel after an abort
                });
            // Without this the main loop below would go on after the dialog has closed and the
            // test would hang.
            wxTheApp->CallAfter([] { wxTheApp->ExitMainLoop(); });
        });
    wxTheApp->MainLoop();
    EXPECT_TRUE(sawProgress);
    EXPECT_LT(seconds, 2.0);
    EXPECT_EQ(m_result, wxID_CANCEL);
}

// However the request ends without a reply, the error panel comes within the timeout; until then the
// window repaints and answers, and "Прервать проверку" ends the check at once.
TEST_F(UpdateDialogTest, EveryUnansweredRequestEndsInTheErrorPanelWhileTheWindowRepaints)
{
    SetUpdateTimeoutForTesting(2);
    struct Case
    {
        const char* label;
        TestHttpServer::Behaviour behaviour;
        std::string reply;
        bool waits; // the server keeps the request open until the timeout
    } const cases[] = {
        {"refused", TestHttpServer::CLOSE, "", false}, // a port where nothing listens
        {"closed at once", TestHttpServer::CLOSE, "", false},
        {"closed after the request", TestHttpServer::ANSWER, "", false},
        {"part of the status line", TestHttpServer::ANSWER, "HTTP/1.0 2", false},
        {"silence", TestHttpServer::SILENT, "", true},
        {"a trickle", TestHttpServer::TRICKLE, TestHttpServer::Reply(200, "version:3.1.220"), true},
    };
    for (const Case& c : cases)
    {
        for (const bool abort : {false, true})
        {
            // A request that fails at once leaves no time to press the button, so only the waiting
            // cases run a second time with an abort.
            if (abort && !c.waits)
                continue;
            SCOPED_TRACE(std::string(c.label) + (abort ? ", aborted" : ""));
            // Started for the "refused" case too, but there the address below points to a free
            // port instead.
            TestHttpServer server(c.behaviour, c.reply);
            UseServer(std::string(c.label) == "refused"
                          ? wxString::Format("http://127.0.0.1:%u", TestHttpServer::FreePort())
                          : server.Address());
            int ticks = 0, paints = 0;
            TUpdateDialog::Panel shown = TUpdateDialog::PANEL_START;
            double seconds = 0;
            wxTimer timer;
            wxTheApp->CallAfter(
                [&]
                {
                    seconds = Run(
                        [&](TUpdateDialog* d)
                        {
                            wxWindow* progress = d->FindWindow("progress");
                            ASSERT_NE(progress, nullptr);
                            progress->Bind(wxEVT_PAINT,
                                           [&paints](wxPaintEvent& e)
                                           {
                                               ++paints;
                                               // Only counted here: Skip lets the panel's own
                                               // painting go on.
                                               e.Skip();
                                           });
                            timer.Bind(wxEVT_TIMER,
                                       [&, d, progress](wxTimerEvent&)
                                       {
                                           ++ticks;
                                           // Marks the panel for repainting. The paint event
                                           // arrives only if the window still handles events
                                           // during the request, and that is what the paint count
                                           // proves.
                                           progress->Refresh();
                                           // The fifth tick comes after about half a second, well
                                           // before the 2-second timeout, so an end within 1.2
                                           // seconds is owed to the button.
                                           if (abort && ticks == 5)
                                               Click(d->FindWindow("abort"));
                                       });
                            timer.Start(100);
                            Click(d->FindWindow("check"));
                            // Stopped as soon as the check is over, so no later tick touches the
                            // dialog or its panel, which are destroyed when Run returns.
                            timer.Stop();
                            shown = d->GetShownPanel();
                            // After an abort the dialog has already been ended by the button; in
                            // the other cases the error panel waits for someone to close it.
                            if (!abort)
                                d->Close();
                        });
                    wxTheApp->CallAfter([] { wxTheApp->ExitMainLoop(); });
                });
            wxTheApp->MainLoop();
            if (abort)
            {
                EXPECT_EQ(shown, TUpdateDialog::PANEL_PROGRESS);
                EXPECT_LT(seconds, 1.2);
            }
            else
            {
                EXPECT_EQ(shown, TUpdateDialog::PANEL_ERROR);
                // The timeout of 2 seconds plus a margin. The trickle has the same bound: bytes
                // that keep arriving do not extend the limit, which covers the whole request.
                EXPECT_LT(seconds, c.waits ? 2.8 : 1.0);
            }
            if (c.waits)
            {
                // An unhindered timer would give about 20 ticks in 2 seconds, and 5 before an
                // abort. The low bounds leave room for a slow machine.
                EXPECT_GE(ticks, 4) << "the timer ran while the request waited";
                EXPECT_GE(paints, 2) << "the progress panel repainted while the request waited";
            }
            EXPECT_EQ(m_result, wxID_CANCEL);
        }
    }
}

TEST_F(UpdateDialogTest, OnlyTheSitePagesOpenInTheBrowser)
{
    TestHttpServer server(TestHttpServer::ANSWER, TestHttpServer::Reply(200, "version:3.1.220"));
    UseServer(server.Address());
    const wxString root = server.Address() + "/ru";
    ModalScript script;
    script.Then(wxID_NONE).Then(wxID_OK).Then(wxID_OK); // the dialog and two refusals
    Run(
        [&root](TUpdateDialog* d)
        {
            TUpdateDialog::Panel shown;
            Check(d, &shown);
            ASSERT_EQ(shown, TUpdateDialog::PANEL_NEW_VERSION);
            auto* link = dynamic_cast<wxHyperlinkCtrl*>(d->FindWindow("product_link"));
            ASSERT_NE(link, nullptr);
            EXPECT_EQ(link->GetURL(), root + "/products/quoravent/index.php");
            // The same link is clicked twice, first with its own address and then with one on a
            // foreign host. The second must bring a message and must not reach the browser.
            for (const wxString& url :
                 {link->GetURL(), wxString("http://example.org/ru/products/quoravent/index.php")})
            {
                wxHyperlinkEvent click(link, link->GetId(), url);
                link->GetEventHandler()->ProcessEvent(click);
            }
            g_browserStarts = false;
            Click(d->FindWindow("download")); // no browser: said so, the dialog stays
            EXPECT_TRUE(d->IsModal());
            g_browserStarts = true;
            // This time the browser starts, and the click itself ends the dialog with wxID_OK:
            // nothing else here closes it.
            Click(d->FindWindow("download"));
        },
        script);
    EXPECT_EQ(m_result, wxID_OK);
    // The download page stands twice, for the failed start and for the successful one. The foreign
    // address is absent because it was refused before the launcher was called.
    const std::vector<wxString> expected = {root + "/products/quoravent/index.php",
                                            root + "/download/linux/quoravent.php",
                                            root + "/download/linux/quoravent.php"};
    EXPECT_EQ(Opened(), expected);
    // Entry 0 is the dialog itself, 1 the refusal of the foreign address, 2 the message about the
    // browser that did not start. The count is asserted first because the next lines index into
    // the list.
    ASSERT_EQ(script.GetShown().size(), 3u);
    EXPECT_TRUE(script.GetShown()[1].text.Contains("http://example.org/"));
    EXPECT_TRUE(script.GetShown()[2].text.Contains("/download/linux/quoravent.php"));
    EXPECT_EQ(script.GetShown()[2].style & wxICON_ERROR, wxICON_ERROR);
}
