// The credit and deposit calculators driven as a user would: typing into the fields, the term and the
// choices, the schedule shown at once, rejected numbers, remembered inputs and geometry, saving
// (through a scripted file dialog) and the print preview.
#include "tests/support/dialog_driver.h"
#include "tests/support/modal_script.h"
#include "tests/support/print_preview.h"
#include "tests/support/tempdir.h"
#include "tools/creditcalc.h"
#include "tools/depositcalc.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>
#include <wx/checkbox.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/html/htmlwin.h>
#include <wx/infobar.h>
#include <wx/print.h>
#include <wx/spinctrl.h>
#include <wx/splitter.h>
#include <wx/stattext.h>

namespace
{
// Drives the real calculator dialogs by setting controls and sending the events a user's action
// would cause, then compares the HTML view, the remembered terms and the saved files. The terms
// live outside the dialogs, behind GetTerms(), so they survive a dialog and are reset before each
// test. Modal dialogs block their caller, so a ModalScript with the answers must exist before the
// command that opens them is sent. Expected amounts are the ones worked out in the schedule tests.
wxString Utf8(const char* text)
{
    return wxString::FromUTF8(text);
}

// SetValue sends no event, so the dialog would not notice the new term; the event a user's click
// causes is built and sent by hand. A failed ASSERT leaves only this helper, and the calling test
// goes on.
void SetTerm(wxWindow* dialog, int term)
{
    auto* spin = Field<wxSpinCtrl>(dialog, "term");
    ASSERT_NE(spin, nullptr);
    spin->SetValue(term);
    wxSpinEvent event(wxEVT_SPINCTRL, spin->GetId());
    event.SetEventObject(spin);
    event.SetPosition(term);
    spin->GetEventHandler()->ProcessEvent(event);
}

// SetSelection is silent too, so the choice event is sent by hand with the selection in it.
void Choose(wxWindow* dialog, const char* name, int selection)
{
    auto* choice = Field<wxChoice>(dialog, name);
    ASSERT_NE(choice, nullptr);
    choice->SetSelection(selection);
    wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
    event.SetEventObject(choice);
    event.SetInt(selection);
    choice->GetEventHandler()->ProcessEvent(event);
}

// The text the HTML view shows.
wxString Shown(wxWindow* dialog)
{
    auto* html = Field<wxHtmlWindow>(dialog, "htmlWindow");
    // The placeholder tells a missing view from a view that shows an empty page.
    return html ? html->ToText() : wxString("<none>");
}

// A field that is not found counts as not red.
bool IsRed(wxWindow* dialog, const char* name)
{
    wxWindow* field = dialog->FindWindow(name);
    return field && field->GetForegroundColour() == wxColour(255, 0, 0);
}

// Answers the save dialog with `path` after checking what it asks.
ModalScript::Answer SaveAs(const wxString& path)
{
    // The path is captured by value because the answer runs later, when the dialog opens.
    return [path](wxDialog* dialog)
    {
        auto* file = dynamic_cast<wxFileDialog*>(dialog);
        // Another kind of dialog is cancelled, so that its modal loop ends and the test can go on
        // to its checks.
        if (!file)
            return static_cast<int>(wxID_CANCEL);
        EXPECT_EQ(file->GetMessage(), wxString::FromUTF8("Сохранение результатов"));
        EXPECT_EQ(file->GetWildcard(), wxString::FromUTF8("Веб-страница (*.html)|*.html"));
        EXPECT_TRUE(file->HasFlag(wxFD_SAVE));
        file->SetPath(path);
        // The dialog may take up the path only after some events have run, so this waits up to 200
        // * 5 ms, about a second, before checking it.
        for (int i = 0; i < 200 && file->GetPath() != path; ++i)
        {
            wxYield();
            wxMilliSleep(5);
        }
        EXPECT_EQ(file->GetPath(), path);
        return static_cast<int>(wxID_OK);
    };
}

// Decodes the file as UTF-8; a file that cannot be opened gives an empty string.
wxString ReadFile(const std::string& path)
{
    wxFFile file(path, "rb");
    wxString text;
    if (file.IsOpened())
        file.ReadAll(&text, wxConvUTF8);
    return text;
}

class CalculatorTest : public testing::Test
{
protected:
    // Gives each test the state of a first opening, whatever inputs the test before it left.
    void SetUp() override
    {
        CCreditCalc::GetTerms() = CreditTerms();
        CDepositCalc::GetTerms() = DepositTerms();
    }
};
} // namespace

TEST_F(CalculatorTest, CreditScheduleFollowsEveryInput)
{
    CCreditCalc calc(nullptr, wxID_ANY);
    EXPECT_EQ(calc.GetTitle(), Utf8("Кредитный калькулятор"));
    EXPECT_TRUE(calc.BuildSchedule().empty()); // first opening: nothing to show
    EXPECT_EQ(Shown(&calc).Trim(), wxString());
    EXPECT_EQ(TextOf(&calc, "sum"), "0.00");

    Type(&calc, "sum", "100000");
    EXPECT_TRUE(calc.BuildSchedule().empty()); // annuity at rate 0
    Type(&calc, "rate", "12");
    SetTerm(&calc, 12);
    // The dialog adds nothing to the page: it is what the builder makes from the remembered terms.
    EXPECT_EQ(calc.BuildSchedule(), BuildCreditScheduleHtml(CCreditCalc::GetTerms()));
    EXPECT_NE(Shown(&calc).Find("8884.88"), wxNOT_FOUND);
    EXPECT_NE(Shown(&calc).Find("106618.55"), wxNOT_FOUND);

    Choose(&calc, "formula", CREDIT_DIFFERENTIATED);
    Type(&calc, "sum", "120000,00"); // either decimal separator
    Type(&calc, "oneTimeFee", "1000");
    Type(&calc, "monthlyFee", "100");
    // A reference to the live terms, so the checks further down see later edits without asking
    // again.
    const CreditTerms& terms = CCreditCalc::GetTerms();
    EXPECT_EQ(terms.sum, 120000);
    EXPECT_EQ(terms.term, 12);
    EXPECT_EQ(terms.formula, CREDIT_DIFFERENTIATED);
    EXPECT_NE(Shown(&calc).Find("11300.00"), wxNOT_FOUND);
    EXPECT_NE(Shown(&calc).Find("130000.00"), wxNOT_FOUND);

    // Differentiated at rate 0 still gives a schedule; annuity at rate 0 none.
    Type(&calc, "rate", "");
    EXPECT_EQ(terms.rate, 0);
    // Payment 1 at rate 0 is 10000 of principal + 100 of fee. Clearing the rate field set it to 0.
    EXPECT_NE(Shown(&calc).Find("10100.00"), wxNOT_FOUND);
    // The same inputs give no schedule as an annuity, so the old one has to disappear from the
    // view.
    Choose(&calc, "formula", CREDIT_ANNUITY);
    EXPECT_EQ(Shown(&calc).Trim(), wxString());
}

TEST_F(CalculatorTest, RejectedNumberTurnsRedAndChangesNothing)
{
    CDepositCalc calc(nullptr, wxID_ANY);
    Type(&calc, "sum", "1000");
    Type(&calc, "rate", "6");
    const wxString before = calc.BuildSchedule();
    const wxString shown = Shown(&calc);
    // If there were no schedule to begin with, the comparisons with `before` would prove nothing.
    ASSERT_FALSE(before.empty());

    // The C library's number parsing would take "nan" and "0x10" and the leading part of "12abc",
    // so the field has to be stricter than that.
    const char* rejected[] = {"12abc", "1.2.3", "--5", "1e", "nan", "0x10"};
    for (const char* text : rejected)
    {
        Type(&calc, "rate", text);
        EXPECT_TRUE(IsRed(&calc, "rate")) << text;
        // The last good value stays in force while the field is red.
        EXPECT_EQ(CDepositCalc::GetTerms().rate, 6) << text;
        EXPECT_EQ(calc.BuildSchedule(), before) << text;
        EXPECT_EQ(Shown(&calc), shown) << text;
    }
    // Spaces around a number are allowed. The value is again 6, so the schedule is the same and
    // only the red colour goes.
    Type(&calc, "rate", " 6.0 ");
    EXPECT_FALSE(IsRed(&calc, "rate"));
    EXPECT_FALSE(IsRed(&calc, "sum"));
    EXPECT_EQ(calc.BuildSchedule(), before);

    Type(&calc, "sum", ""); // an empty field is 0: no schedule
    EXPECT_EQ(CDepositCalc::GetTerms().sum, 0);
    EXPECT_FALSE(IsRed(&calc, "sum"));
    EXPECT_TRUE(calc.BuildSchedule().empty());
}

TEST_F(CalculatorTest, DepositScheduleFollowsEveryInput)
{
    CDepositCalc calc(nullptr, wxID_ANY);
    EXPECT_EQ(calc.GetTitle(), Utf8("Депозитный калькулятор"));
    EXPECT_TRUE(calc.BuildSchedule().empty());

    Type(&calc, "sum", "100000");
    Type(&calc, "rate", "12");
    // Balances of 100000, 101000 and 102000 earn 1000 + 1010 + 1020.
    SetTerm(&calc, 3);
    Type(&calc, "topUp", "1000");
    EXPECT_NE(Shown(&calc).Find("105030.00"), wxNOT_FOUND); // no capitalisation: 3000 + 30 of interest
    Tick(&calc, "capitalisation", true);
    EXPECT_TRUE(CDepositCalc::GetTerms().capitalisation);
    EXPECT_NE(Shown(&calc).Find("105060.20"), wxNOT_FOUND);
    EXPECT_NE(Shown(&calc).Find("1040.20"), wxNOT_FOUND);

    // Back to 105030.00 although capitalisation is still ticked: it does not count when interest
    // is paid at the end of the term.
    Choose(&calc, "accrual", DEPOSIT_END_OF_TERM);
    EXPECT_EQ(CDepositCalc::GetTerms().accrual, DEPOSIT_END_OF_TERM);
    EXPECT_NE(Shown(&calc).Find("105030.00"), wxNOT_FOUND);
    EXPECT_TRUE(IsShownField(&calc, "capitalisation"));
    // The box stays usable in this mode, so the user's choice is not lost.
    EXPECT_TRUE(calc.FindWindow("capitalisation")->IsEnabled());
    EXPECT_EQ(calc.BuildSchedule(), BuildDepositScheduleHtml(CDepositCalc::GetTerms()));
}

TEST_F(CalculatorTest, ReopeningShowsTheSameInputsAndGeometry)
{
    wxSize size;
    wxPoint position;
    int sash = 0;
    {
        CCreditCalc calc(nullptr, wxID_ANY);
        Type(&calc, "sum", "100000");
        Type(&calc, "rate", "12.5");
        SetTerm(&calc, 240);
        Choose(&calc, "formula", CREDIT_DIFFERENTIATED);
        calc.SetSize(700, 500);
        calc.Move(30, 40);
        auto* splitter = Field<wxSplitterWindow>(&calc, "splitter");
        ASSERT_NE(splitter, nullptr);
        splitter->SetSashPosition(220);
        // Read back instead of assuming 700 by 500, because the toolkit may adjust what was asked
        // for.
        size = calc.GetSize();
        position = calc.GetPosition();
        sash = splitter->GetSashPosition();
    }
    // The first dialog has been destroyed at the end of its block, so these values can only come
    // from what was remembered.
    CCreditCalc calc(nullptr, wxID_ANY);
    EXPECT_EQ(TextOf(&calc, "sum"), "100000.00");
    // Amounts come back with two decimals, whatever was typed.
    EXPECT_EQ(TextOf(&calc, "rate"), "12.50");
    EXPECT_EQ(Field<wxSpinCtrl>(&calc, "term")->GetValue(), 240);
    EXPECT_EQ(Field<wxChoice>(&calc, "formula")->GetSelection(), CREDIT_DIFFERENTIATED);
    EXPECT_EQ(calc.GetSize(), size);
    EXPECT_EQ(calc.GetPosition(), position);
    EXPECT_EQ(Field<wxSplitterWindow>(&calc, "splitter")->GetSashPosition(), sash);
    EXPECT_NE(Shown(&calc).Find("240"), wxNOT_FOUND); // the schedule of the remembered inputs at once

    // The deposit calculator keeps its own values.
    CDepositCalc deposit(nullptr, wxID_ANY);
    // 0.00 and not 100000.00: the two dialogs do not share their terms.
    EXPECT_EQ(TextOf(&deposit, "sum"), "0.00");
}

TEST_F(CalculatorTest, SaveWritesTheScheduleAsUtf8AndReportsFailures)
{
    TempDir dir;
    CCreditCalc calc(nullptr, wxID_ANY);
    Type(&calc, "sum", "100000");
    Type(&calc, "rate", "12");
    SetTerm(&calc, 12);

    const std::string path = dir.File("schedule.html");
    {
        ModalScript script;
        script.Then(SaveAs(wxString::FromUTF8(path)));
        // The command is handled before ProcessEvent returns, including the file dialog, so the
        // record can be read straight afterwards.
        wxCommandEvent save(wxEVT_BUTTON, wxID_SAVE);
        calc.GetEventHandler()->ProcessEvent(save);
        // One dialog only: a new file raises no question and a successful save no message.
        ASSERT_EQ(script.GetShown().size(), 1u);
        EXPECT_EQ(script.GetShown()[0].kind, "file");
    }
    // Looks at the raw bytes; a byte-order mark would put EF BB BF before the first tag.
    wxFFile raw(path, "rb");
    ASSERT_TRUE(raw.IsOpened());
    unsigned char head[3] = {0, 0, 0};
    ASSERT_EQ(raw.Read(head, 3), 3u);
    EXPECT_EQ(head[0], '<'); // no byte-order mark
    raw.Close();
    EXPECT_EQ(ReadFile(path), calc.BuildSchedule());
    EXPECT_NE(ReadFile(path).Find(Utf8("Расчет стоимости кредита")), wxNOT_FOUND);

    // Cancel writes nothing.
    const wxString saved = ReadFile(path);
    {
        ModalScript script;
        script.Then(wxID_CANCEL);
        wxCommandEvent save(wxEVT_BUTTON, wxID_SAVE);
        calc.GetEventHandler()->ProcessEvent(save);
    }
    EXPECT_EQ(ReadFile(path), saved);

    // A file that cannot be opened, and one whose write fails after it was opened: false, and the
    // save command shows the error message instead of passing the failure off as saved.
    EXPECT_FALSE(calc.SaveSchedule(wxString::FromUTF8(dir.File("missing/schedule.html"))));
    Type(&calc, "sum", "100000");
    // The rest needs a device whose writes fail for lack of space; systems without it stop here.
    if (!wxFileExists("/dev/full"))
        return;
    EXPECT_FALSE(calc.SaveSchedule("/dev/full"));
    ModalScript script;
    // Three dialogs come in turn: the file dialog, one answered Yes, and the error message closed
    // with OK. The message is therefore entry 2 of the record.
    script.Then(SaveAs("/dev/full")).Then(wxID_YES).Then(wxID_OK);
    wxCommandEvent save(wxEVT_BUTTON, wxID_SAVE);
    calc.GetEventHandler()->ProcessEvent(save);
    ASSERT_EQ(script.GetShown().size(), 3u);
    EXPECT_EQ(script.GetShown()[2].kind, "message");
    EXPECT_EQ(script.GetShown()[2].text, Utf8("Не удалось сохранить результаты"));
    EXPECT_EQ(script.GetShown()[2].caption, Utf8("Сохранение результатов"));
    EXPECT_TRUE(script.GetShown()[2].style & wxICON_ERROR);
}

TEST_F(CalculatorTest, WithoutAScheduleSaveIsOffAndTouchesNoFile)
{
    TempDir dir;
    const std::string path = dir.File("schedule.html");
    {
        // The block closes the file, so its text is on disk before a dialog could touch it.
        wxFFile old(path, "wb");
        old.Write(wxString("old schedule"));
    }
    for (bool credit : {true, false})
    {
        SCOPED_TRACE(credit ? "credit" : "deposit");
        std::unique_ptr<CCalcDialog> calc;
        if (credit)
            calc = std::make_unique<CCreditCalc>(nullptr, wxID_ANY);
        else
            calc = std::make_unique<CDepositCalc>(nullptr, wxID_ANY);
        // Typing the 0 sends the change through the dialog's own handling, which also updates the
        // save button.
        Type(calc.get(), "sum", "0");
        ASSERT_TRUE(calc->BuildSchedule().empty());
        wxWindow* button = calc->FindWindow(wxID_SAVE);
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(button->IsEnabled());
        EXPECT_EQ(button->GetToolTipText(), Utf8("Нет расчёта для сохранения"));
        {
            // The event goes straight to the dialog, past the disabled button, so the command
            // itself has to refuse.
            ModalScript script; // no file dialog, no message
            wxCommandEvent save(wxEVT_BUTTON, wxID_SAVE);
            calc->GetEventHandler()->ProcessEvent(save);
            EXPECT_TRUE(script.GetShown().empty());
        }
        // A direct call is refused as well, before the existing file is opened for writing.
        EXPECT_FALSE(calc->SaveSchedule(wxString::FromUTF8(path)));
        EXPECT_EQ(ReadFile(path), "old schedule");

        Type(calc.get(), "sum", "100000");
        // Needed for the credit calculator, whose annuity has no schedule at rate 0.
        Type(calc.get(), "rate", "12");
        EXPECT_TRUE(button->IsEnabled());
        EXPECT_EQ(button->GetToolTipText(), Utf8("Сохранить")); // the tool's own caption again
    }
}

TEST_F(CalculatorTest, SaveAddsHtmlAsksBeforeReplacingAndKeepsALink)
{
    TempDir dir;
    CDepositCalc calc(nullptr, wxID_ANY);
    Type(&calc, "sum", "100000");
    Type(&calc, "rate", "12");
    // Runs one save and returns a copy of the dialogs shown, since the script ends with the call.
    // With `wxID_NONE` no second answer is queued, meaning that no question is expected.
    const auto save = [&](const std::string& typed, int answer)
    {
        ModalScript script;
        script.Then(SaveAs(wxString::FromUTF8(typed)));
        if (answer != wxID_NONE)
            script.Then(answer);
        wxCommandEvent event(wxEVT_BUTTON, wxID_SAVE);
        calc.GetEventHandler()->ProcessEvent(event);
        return script.GetShown();
    };
    const std::string saved = dir.File("schedule.html");
    ASSERT_EQ(save(dir.File("schedule"), wxID_NONE).size(), 1u); // a new file: no question
    // The typed name had no extension, so the file is schedule.html and nothing is left under the
    // bare name.
    EXPECT_FALSE(wxFileExists(dir.File("schedule")));
    EXPECT_EQ(ReadFile(saved), calc.BuildSchedule());

    {
        wxFFile old(saved, "wb");
        old.Write(wxString("old schedule"));
    }
    // The bare name is typed again, yet the question must be about schedule.html: the extension is
    // added before looking for an existing file.
    const auto shown = save(dir.File("schedule"), wxID_NO);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].kind, "message");
    EXPECT_EQ(shown[1].text,
              wxString::Format(Utf8("Файл «%s» уже существует. Заменить его?"), Utf8(saved.c_str())));
    EXPECT_EQ(shown[1].caption, Utf8("Сохранение результатов"));
    EXPECT_TRUE(shown[1].style & wxICON_QUESTION);
    // "No" is the default button, so a hasty Enter keeps the old file.
    EXPECT_TRUE(shown[1].style & wxNO_DEFAULT);
    EXPECT_EQ(ReadFile(saved), "old schedule");

    // The target is relative to the link's own directory, so it points to the file saved above.
    ASSERT_EQ(::symlink("schedule.html", dir.File("link.html").c_str()), 0);
    EXPECT_EQ(save(dir.File("link.html"), wxID_YES).size(), 2u);
    // Without NO_FOLLOW the check would look at the target. The link must survive and the new text
    // must reach the file behind it; replacing the path itself would lose the link and leave the
    // old text in the target.
    EXPECT_TRUE(wxFileName::Exists(dir.File("link.html"), wxFILE_EXISTS_SYMLINK | wxFILE_EXISTS_NO_FOLLOW));
    EXPECT_EQ(ReadFile(saved), calc.BuildSchedule());
}

TEST_F(CalculatorTest, PrintOpensThePreview)
{
    CDepositCalc calc(nullptr, wxID_ANY);
    // The rate is still 0, which is enough for a deposit schedule.
    Type(&calc, "sum", "1000");
    wxCommandEvent print(wxEVT_BUTTON, wxID_PRINT);
    calc.GetEventHandler()->ProcessEvent(print);
    wxPreviewFrame* preview = WaitForPreviewFrame();
    ASSERT_NE(preview, nullptr);
    // Forced, so the frame cannot refuse to close; the yield then lets its delayed deletion run.
    preview->Close(true);
    wxYield();
}

TEST_F(CalculatorTest, EachOpensWhereTheLastOneClosedWhileShown)
{
    // Runs a calculator modally: records where it is shown, moves it and closes it.
    auto run = [](CCalcDialog& calc, const wxPoint& moveTo)
    {
        wxPoint shownAt;
        // ShowModal returns only when the dialog ends, so the work is queued first and runs inside
        // its loop. Capturing by reference is sound because `shownAt` outlives that loop.
        calc.CallAfter(
            [&]
            {
                shownAt = calc.GetPosition();
                calc.Move(moveTo);
                calc.EndModal(wxID_CANCEL);
            });
        calc.ShowModal();
        return shownAt;
    };
    // A parent on the screen, as the main window is: GTK centres a modal dialog over it.
    auto* frame = new wxFrame(nullptr, wxID_ANY, "parent", wxPoint(0, 0), wxSize(900, 700));
    frame->Show();
    // Waits for the parent to be really on the screen, with a limit so that a failure cannot hang
    // the test.
    for (int i = 0; i < 100 && !frame->IsShownOnScreen(); ++i)
        wxYield();
    const std::function<std::unique_ptr<CCalcDialog>()> makers[] = {
        [frame] { return std::make_unique<CCreditCalc>(frame, wxID_ANY); },
        [frame] { return std::make_unique<CDepositCalc>(frame, wxID_ANY); }};
    for (const auto& make : makers)
    {
        // The first run only leaves a position behind. The second must open there and leaves
        // another, and the third must open at that one. Two different points rule out a fixed or
        // centred position. Each temporary dialog is destroyed at the end of its statement, before
        // the next is made.
        run(*make(), wxPoint(143, 87));
        EXPECT_EQ(run(*make(), wxPoint(201, 167)), wxPoint(143, 87));
        EXPECT_EQ(run(*make(), wxPoint(143, 87)), wxPoint(201, 167));
    }
    // Deleted later by the event loop, hence the yield.
    frame->Destroy();
    wxYield();
}

TEST_F(CalculatorTest, DefaultSashShowsEveryCaptionWhole)
{
    std::unique_ptr<CCalcDialog> calcs[] = {std::make_unique<CCreditCalc>(nullptr, wxID_ANY),
                                            std::make_unique<CDepositCalc>(nullptr, wxID_ANY)};
    for (const auto& calc : calcs)
    {
        const int sash = Field<wxSplitterWindow>(calc.get(), "splitter")->GetSashPosition();
        wxWindow* panel = calc->FindWindow("panel");
        ASSERT_NE(panel, nullptr);
        int captions = 0;
        // The captions are grandchildren of the panel: it holds the boxes, and the boxes hold the
        // controls.
        for (wxWindow* box : panel->GetChildren())
        {
            for (wxWindow* child : box->GetChildren())
            {
                if (!dynamic_cast<wxStaticText*>(child) && !dynamic_cast<wxCheckBox*>(child))
                    continue;
                ++captions;
                // Screen coordinates bridge the two levels of parents. The best size is the width
                // the whole text needs, while the actual size may already be cut to fit.
                const int right =
                    child->GetScreenPosition().x - panel->GetScreenPosition().x + child->GetBestSize().x;
                EXPECT_LE(right, sash) << calc->GetTitle() << ": " << child->GetLabel();
            }
        }
        // Keeps the test from passing because no captions were found.
        EXPECT_GE(captions, 6) << calc->GetTitle();
    }
}

TEST_F(CalculatorTest, WideScheduleFitsThePrintedPage)
{
    // Six columns: a monthly fee with every other input.
    CCreditCalc calc(nullptr, wxID_ANY);
    Type(&calc, "sum", "1000000");
    Type(&calc, "rate", "12");
    Type(&calc, "oneTimeFee", "1000");
    Type(&calc, "monthlyFee", "100");
    SetTerm(&calc, 12);
    wxCommandEvent print(wxEVT_BUTTON, wxID_PRINT);
    calc.GetEventHandler()->ProcessEvent(print);
    wxPreviewFrame* preview = WaitForPreviewFrame();
    ASSERT_NE(preview, nullptr);
    // Gives the preview time to lay out the page and raise its warning before looking for it.
    for (int i = 0; i < 10; ++i)
        wxYield();
    // The preview warns in an info bar when the document is wider than the page.
    for (wxWindow* child : preview->GetChildren())
        EXPECT_FALSE(dynamic_cast<wxInfoBar*>(child) && child->IsShown()) << "the schedule is cut off";
    preview->Close(true);
    wxYield();
}

TEST_F(CalculatorTest, RunsModallyAndClosesWithItsCloseBox)
{
    CCreditCalc calc(nullptr, wxID_ANY);
    EXPECT_EQ(calc.FindWindow(wxID_OK), nullptr);
    EXPECT_EQ(calc.FindWindow(wxID_CANCEL), nullptr);
    EXPECT_TRUE(calc.HasFlag(wxRESIZE_BORDER));
    bool shown = false;
    // Queued before ShowModal, which blocks; the call then runs while the dialog is modal and
    // closes it as its close box would.
    calc.CallAfter(
        [&calc, &shown]
        {
            shown = calc.IsModal();
            calc.Close();
        });
    // Closing reports wxID_CANCEL although the dialog has no Cancel button.
    EXPECT_EQ(calc.ShowModal(), wxID_CANCEL);
    EXPECT_TRUE(shown);
}
