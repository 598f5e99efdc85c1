// The reports page "Отчёты": each parameter rebuilds the view, the period row follows the report type,
// the splitter width in the settings, saving (read back by the toolkit's own HTML parser), the question
// before replacing a file, a failed save, the print preview.
#include "pages/reportpage.h"

#include "core/textfile.h"
#include "reports/buildreport.h"
#include "reports/reportfile.h"
#include "tests/support/jurnal_fixture.h"
#include "tests/support/modal_script.h"
#include "tests/support/print_preview.h"
#include "tests/support/side_panel.h"

#include <wx/choice.h>
#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/html/htmlpars.h>
#include <wx/html/htmlwin.h>
#include <wx/print.h>
#include <wx/sizer.h>
#include <wx/splitter.h>

#include <unistd.h>
#include <vector>

namespace
{
// The texts of every <td> cell of a document, as the toolkit's HTML parser reads them (entities decoded).
class CellReader : public wxHtmlParser
{
public:
    // Parse() drives AddTag and AddText below, which gather the cells in document order. The list
    // is cleared first, so one reader can read several documents in turn, and the returned copy is
    // unaffected by a later Read.
    std::vector<wxString> Read(const wxString& html)
    {
        m_cells.clear();
        Parse(html);
        return m_cells;
    }
    // wxHtmlParser asks for a product when parsing ends; the result here is m_cells, so there is
    // none to give.
    wxObject* GetProduct() override { return nullptr; }

protected:
    // Text outside a cell, such as a heading, is dropped. Inside a cell it is appended, because
    // nested markup splits the text over several calls. A no-break space written as an entity
    // becomes character 0xA0.
    void AddText(const wxString& text) override
    {
        if (m_inCell)
            m_text += GetEntitiesParser()->Parse(text);
    }
    // The base parser leaves the content of a paired tag to AddTag, so the override has to descend
    // by itself: without DoParsing the walk would stop at the outermost tag and find no cells.
    // wxHtmlTag gives names in upper case, hence "TD" however the document spells it. An empty
    // cell still adds an empty string, which keeps the positions in the list steady.
    void AddTag(const wxHtmlTag& tag) override
    {
        const bool cell = tag.GetName() == "TD";
        if (cell)
        {
            m_inCell = true;
            m_text.clear();
        }
        if (tag.HasEnding())
            DoParsing(tag.GetBeginIter(), tag.GetEndIter1());
        if (cell)
        {
            m_cells.push_back(m_text);
            m_inCell = false;
        }
    }

private:
    std::vector<wxString> m_cells;
    wxString m_text;
    bool m_inCell = false;
};

// Returns the bytes undecoded, so that a byte-order mark would show in a comparison. The string is
// sized from the file's length and filled in place; an empty file skips the read.
std::string FileText(const wxString& path)
{
    wxFile file(path);
    std::string text(static_cast<size_t>(file.Length()), '\0');
    if (!text.empty())
        file.Read(&text[0], text.size());
    return text;
}

class ReportPageTest : public JurnalDbTest
{
protected:
    void SetUp() override
    {
        JurnalDbTest::SetUp();
        // The records are stored before the page is built, and RefreshData comes last, when the
        // page has its layout. The card opens with 10000, that is 100.00; June 2023 adds 70.00 and
        // March 2024 adds 2500.00, so a report on March has both an opening balance with history
        // and a turnover of its own.
        const int bank = AddAccountGroup(L"Банк");
        const int card = AddAccount(L"Карта", 0, bank, 10000);
        const int salary = AddBill(L"Зарплата", BILL_INCOME);
        AddOperation(OPER_INCOME, Day(5), salary, card, 250000, 250000);
        AddOperation(OPER_INCOME, wxDateTime(5, wxDateTime::Jun, 2023), salary, card, 7000, 7000);
        m_page = new CPageReport(m_frame, wxID_ANY);
        m_frame->SetSizer(new wxBoxSizer(wxHORIZONTAL));
        m_frame->GetSizer()->Add(m_page, 1, wxEXPAND);
        m_page->LoadLayout();
        ShowFrame();
        m_frame->Layout();
        m_page->RefreshData();
    }
    void TearDown() override
    {
        // A test that stops at an ASSERT while the simulated failure is on would otherwise hand it
        // on to the next test.
        SetTextFileWriteFailureForTesting(false);
        JurnalDbTest::TearDown();
    }

    // Looks a control up by its window name. A missing window, or one of another class, fails the
    // test with that name, and the result is null.
    template <class T> T* Find(const char* name) const
    {
        auto* window = dynamic_cast<T*>(m_page->FindWindow(name));
        EXPECT_NE(window, nullptr) << name;
        return window;
    }
    void Choose(const char* name, int selection)
    {
        // SetSelection sends no event, so the one a user's choice would cause is built by hand. As
        // a command event it climbs from the control to its parents until something handles it.
        auto* choice = Find<wxChoice>(name);
        choice->SetSelection(selection);
        wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
        event.SetInt(selection);
        event.SetEventObject(choice);
        choice->GetEventHandler()->ProcessEvent(event);
    }
    void ChooseDate(const wxDateTime& date)
    {
        // Value and event carry the same date, so it makes no difference which of the two a
        // handler reads.
        auto* picker = Find<wxDatePickerCtrl>("date");
        picker->SetValue(date);
        wxDateEvent event(picker, date, wxEVT_DATE_CHANGED);
        picker->GetEventHandler()->ProcessEvent(event);
    }
    // The text as rendered, without markup, so the searches below match what a reader of the
    // report sees.
    wxString Shown() const { return Find<wxHtmlWindow>("html")->ToText(); }
    void Press(wxWindowID id)
    {
        // The event goes straight to the page with just the button's id; no button has to be found
        // or be visible. ProcessEvent returns when the handler is done, dialogs included.
        wxCommandEvent event(wxEVT_BUTTON, id);
        m_page->GetEventHandler()->ProcessEvent(event);
    }
    wxString Temp(const char* name) const { return wxString::FromUTF8(m_dir.File(name).c_str()); }

    CPageReport* m_page = nullptr;
};
} // namespace

// In a page as low as the main window's default size gives it, the parameters panel scrolls to its last
// row for every kind of report, the period's row shown or not.
TEST_F(ReportPageTest, ThePanelScrollsToEveryParameterInALowPage)
{
    m_frame->SetClientSize(wxSize(598, 250));
    m_frame->Layout();
    wxWindow* expand = Find<wxChoice>("expand");
    wxWindow* panel = expand->GetGrandParent(); // the choices lie in the panel's box
    Choose("type", 0);
    EXPECT_TRUE(ScrollsIntoView(panel, expand)) << "the current state";
    Choose("type", 1);
    EXPECT_TRUE(ScrollsIntoView(panel, Find<wxChoice>("period"))) << "by accounts";
    EXPECT_TRUE(ScrollsIntoView(panel, expand)) << "by accounts";
}

TEST_F(ReportPageTest, EveryParameterRebuildsTheView)
{
    EXPECT_NE(Shown().Find(L"Tекущее положение дел"), wxNOT_FOUND);
    EXPECT_EQ(StatusText(), L"Просмотр отчета");
    EXPECT_FALSE(Find<wxChoice>("period")->IsShown());

    // One change of a control, with a text the view must then contain and one it must have lost.
    // For "date" the selection is a year.
    struct Step
    {
        const char* control; // a choice, or "date"
        int selection;
        wxString shows;
        wxString hides;
    };
    const wxString march = Day(15).Format("%B"); // in the language the tests run in
    // The steps build on each other, so their order matters: each control keeps its value for the
    // later rows. Expansion 4 shows the account and 0 leaves just its group. With the year period
    // "за 2024 год" cannot match the earlier monthly heading, where the month's name stands
    // between "за" and the year.
    const Step steps[] = {
        {"type", REPORT_ACCOUNT_TURNOVER, L"за " + march + L" 2024 года", L"Tекущее положение дел"},
        {"expand", 4, L"Карта", wxString()},
        {"expand", 0, L"Банк", L"Карта"},
        {"period", REPORT_PERIOD_YEAR, L"за 2024 год", march},
        {"date", 2023, L"за 2023 год", L"за 2024 год"},
        {"type", REPORT_BILL_TURNOVER, L"Обороты по статьям", L"Обороты по счетам"},
    };
    for (const Step& step : steps)
    {
        if (std::string(step.control) == "date")
            ChooseDate(wxDateTime(10, wxDateTime::Jun, step.selection));
        else
            Choose(step.control, step.selection);
        const wxString shown = Shown();
        EXPECT_NE(shown.Find(step.shows), wxNOT_FOUND) << step.control << step.selection;
        // An empty string is found at position 0 of any text, so a step with nothing to hide has
        // to skip this check.
        if (!step.hides.empty())
        {
            EXPECT_EQ(shown.Find(step.hides), wxNOT_FOUND) << step.control << step.selection;
        }
        // The same report built directly from the values now in the controls: a parameter the page
        // mixed up or left out shows as a difference even where the searched texts agree.
        EXPECT_EQ(m_page->BuildCurrentReport(), BuildReport(Find<wxChoice>("type")->GetSelection(),
                                                            Find<wxDatePickerCtrl>("date")->GetValue(),
                                                            Find<wxChoice>("period")->GetSelection(),
                                                            Find<wxChoice>("expand")->GetSelection(), -1));
    }
    // The period chosen three steps ago has survived the change of date and of report type.
    EXPECT_TRUE(Find<wxChoice>("period")->IsShown());
    EXPECT_EQ(Find<wxChoice>("period")->GetSelection(), REPORT_PERIOD_YEAR);
    Choose("type", REPORT_CURRENT_STATE);
    EXPECT_FALSE(Find<wxChoice>("period")->IsShown());
}

TEST_F(ReportPageTest, TheSplitterWidthComesFromAndGoesToTheSettings)
{
    // Both widths used here, 320 and 260, lie above the minimum pane size of 100, so that limit
    // does not alter them.
    COptions::SetInt(OPT_PAGE_REPORT_PANEL_WIDTH, 320);
    m_page->LoadLayout();
    auto* splitter = Find<wxSplitterWindow>("splitter");
    EXPECT_EQ(splitter->GetSashPosition(), 320);
    splitter->SetSashPosition(260);
    // A refresh must not put the sash back to the stored 320; the 260 saved below would otherwise
    // be lost.
    m_page->RefreshData();
    EXPECT_EQ(splitter->GetMinimumPaneSize(), 100);
    ASSERT_TRUE(m_page->SaveLayout());
    EXPECT_EQ(COptions::GetInt(OPT_PAGE_REPORT_PANEL_WIDTH), 260);
}

TEST_F(ReportPageTest, SavedFileReadsBackWithTheSameCells)
{
    Choose("type", REPORT_ACCOUNT_TURNOVER);
    // At expansion 4 the table lists accounts as well as groups, so more rows take part in the
    // comparison.
    Choose("expand", 4);
    const wxString path = Temp("report.html");
    ModalScript script;
    script.ThenFile(path);
    Press(wxID_SAVE);
    EXPECT_EQ(StatusText(), L"Отчёт успешно сохранён");

    const std::string bytes = FileText(path);
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes.compare(0, 9, "<!doctype"), 0); // no byte-order mark
    CellReader reader;
    const std::vector<wxString> cells = reader.Read(wxString::FromUTF8(bytes.c_str()));
    EXPECT_EQ(cells, reader.Read(m_page->BuildCurrentReport()));
    const wxString nbsp(wxUniChar(0xA0));
    // After the six header cells: the root row of March, then the group's name.
    const std::vector<wxString> expected = {L"Все счета", L"170.00",  L"2500.00",
                                            L"0.00",      L"2670.00", nbsp + nbsp + L"Банк"};
    // Six header cells and six expected ones: with fewer than 12 the range below would run past
    // the end.
    ASSERT_GE(cells.size(), 6 + expected.size());
    EXPECT_EQ(std::vector<wxString>(cells.begin() + 6, cells.begin() + 6 + expected.size()), expected);
}

TEST_F(ReportPageTest, SavingOverAFileAsksFirstAndAFailureKeepsTheOldOne)
{
    const wxString path = Temp("old.html");
    {
        wxFile old(path, wxFile::write);
        old.Write("old");
    }
    struct Case
    {
        // An empty content stands for the current report. The dialogs are counted with the file
        // dialog: 2 with the question, 3 when the error box follows.
        bool failWrite;
        int answer;
        std::string content;
        const wchar_t* status;
        size_t dialogs;
    };
    // The successful replacement has to come last, since the first two cases expect "old" to be
    // still in the file.
    const Case cases[] = {
        {false, wxID_NO, "old", L"Сохранение отчёта", 2},
        {true, wxID_YES, "old", L"Не удалось сохранить отчёт", 3},
        {false, wxID_YES, "", L"Отчёт успешно сохранён", 2},
    };
    for (const Case& c : cases)
    {
        // Set on every round, so the failure of the second case is off again for the third.
        SetTextFileWriteFailureForTesting(c.failWrite);
        ModalScript script;
        // The answers are queued in the order the dialogs open: the file name first, then the
        // reply to the question.
        script.ThenFile(path).Then(c.answer);
        if (c.failWrite)
            script.Then(wxID_OK); // the error box
        Press(wxID_SAVE);
        const auto& shown = script.GetShown();
        // Has to stop the test on a mismatch, because the entries are read by index below.
        ASSERT_EQ(shown.size(), c.dialogs);
        EXPECT_EQ(shown[1].kind, "message");
        EXPECT_NE(shown[1].text.Find(path), wxNOT_FOUND);
        EXPECT_TRUE(shown[1].style & wxICON_QUESTION);
        if (c.dialogs == 3)
        {
            EXPECT_EQ(shown[2].text, L"Не удалось сохранить отчёт");
            EXPECT_EQ(shown[2].caption, L"Сохранение отчёта");
            EXPECT_TRUE(shown[2].style & wxICON_ERROR);
        }
        if (!c.content.empty())
            EXPECT_EQ(FileText(path), c.content);
        else
            EXPECT_EQ(wxString::FromUTF8(FileText(path).c_str()), m_page->BuildCurrentReport());
        EXPECT_EQ(StatusText(), c.status);
    }
}

TEST_F(ReportPageTest, ANameWithoutExtensionGetsHtmlAndALinkStays)
{
    const wxString typed = Temp("report-category");
    const wxString saved = Temp("report-category.html");
    {
        ModalScript script; // a new file: no question
        script.ThenFile(typed);
        Press(wxID_SAVE);
        EXPECT_EQ(script.GetShown().size(), 1u);
    }
    EXPECT_EQ(StatusText(), L"Отчёт успешно сохранён");
    // The extension is added to the name, so no file may appear under the name as typed.
    EXPECT_FALSE(wxFileName::Exists(typed));
    EXPECT_EQ(wxString::FromUTF8(FileText(saved).c_str()), m_page->BuildCurrentReport());
    {
        ModalScript script; // the same name again: the file with the extension is there
        script.ThenFile(typed).Then(wxID_NO);
        Press(wxID_SAVE);
        ASSERT_EQ(script.GetShown().size(), 2u);
        // The path searched for includes ".html": the question must name the file that would be
        // replaced, not the name as typed.
        EXPECT_NE(script.GetShown()[1].text.Find(saved), wxNOT_FOUND);
    }

    // Onto a link, typed without its extension: asked, then the target replaced and the link kept.
    const wxString target = Temp("target.html");
    {
        wxFile old(target, wxFile::write);
        old.Write("old");
    }
    // The link's target is relative, so it resolves in the link's own directory, where target.html
    // was just written.
    ASSERT_EQ(::symlink("target.html", m_dir.File("link.html").c_str()), 0);
    {
        ModalScript script;
        script.ThenFile(Temp("link")).Then(wxID_YES);
        Press(wxID_SAVE);
        EXPECT_EQ(script.GetShown().size(), 2u);
    }
    EXPECT_EQ(StatusText(), L"Отчёт успешно сохранён");
    // NO_FOLLOW looks at the link itself. Had the save put a regular file in its place, this check
    // would fail although the content could be read all the same.
    EXPECT_TRUE(wxFileName::Exists(Temp("link.html"), wxFILE_EXISTS_SYMLINK | wxFILE_EXISTS_NO_FOLLOW));
    EXPECT_EQ(wxString::FromUTF8(FileText(target).c_str()), m_page->BuildCurrentReport());
}

TEST_F(ReportPageTest, CancellingTheFileDialogWritesNothing)
{
    ModalScript script;
    script.Then(wxID_CANCEL);
    Press(wxID_SAVE);
    // Neither the success nor the failure text replaces the one that belongs to saving.
    EXPECT_EQ(StatusText(), L"Сохранение отчёта");
}

TEST_F(ReportPageTest, PrintOpensThePreview)
{
    Press(wxID_PRINT);
    wxPreviewFrame* preview = WaitForPreviewFrame();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(StatusText(), L"Просмотр отчета");
    // Close(true) does not let the frame refuse; the yield then handles pending events before the
    // fixture is torn down.
    preview->Close(true);
    wxYield();
}
