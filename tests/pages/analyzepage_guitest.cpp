// The analysis page "Анализ": every control runs the analysis again, the kinds show and hide their
// rows, the intervals follow the period, saving writes a picture of the chart's size or says in the
// status bar why not, printing goes through the chart, the sash position goes to the settings.
#include "pages/analyzepage.h"

#include "analysis/analyze.h"
#include "core/options.h"
#include "gui/combotree.h"
#include "library/chart/chart.h"
#include "library/chart/chartprintout.h"
#include "tests/support/full_disk.h"
#include "tests/support/jurnal_fixture.h"
#include "tests/support/modal_script.h"
#include "tests/support/side_panel.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combo.h>
#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/filename.h>
#include <wx/sizer.h>
#include <wx/splitter.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <vector>

namespace
{
// Indexes for GetOption. The test of the kinds walks from 0 to 4, so the values must stay
// consecutive and in the page's own order.
enum
{
    OPTION_WITH_DEBTS,
    OPTION_HIGHLIGHT_PROFIT,
    OPTION_SHOW_PERCENT,
    OPTION_SHOW_AVERAGE,
    OPTION_SHOW_TREND
};

// Gives each test a small journal and a page that has already run its first analysis. The helpers
// act as the user would: they set a control, then send the event that the control would have sent.
class AnalyzePageTest : public JurnalDbTest
{
protected:
    void SetUp() override
    {
        // Comes first, since the accounts and the page below need the database and the frame.
        JurnalDbTest::SetUp();
        // Amounts are in hundredths: the account begins with 1000.00, gains 500.00 on the 1st and
        // pays 30.00 and 20.00 later, so it ends at 1450.00.
        m_cash = AddAccount("Cash", 0, 0, 100000);
        m_salary = AddBill("Salary", BILL_INCOME);
        m_food = AddBill("Food", BILL_EXPENSE);
        AddOperation(OPER_INCOME, Day(1), m_salary, m_cash, 50000, 50000);
        AddOperation(OPER_EXPENSE, Day(10), m_cash, m_food, 3000, 3000);
        AddOperation(OPER_EXPENSE, Day(12), m_cash, m_food, 2000, 2000);
        m_page = new CPageAnalyze(m_frame, wxID_ANY);
        m_frame->SetSizer(new wxBoxSizer(wxHORIZONTAL));
        m_frame->GetSizer()->Add(m_page, 1, wxEXPAND);
        m_page->LoadLayout();
        ShowFrame();
        m_frame->Layout();
        // Comes after the layout, so that the first analysis draws into a chart that has its size.
        m_page->RefreshData();
    }
    void TearDown() override
    {
        // The runner belongs to the class, not to one chart, so it would stay in force for later
        // tests.
        CChart::SetPrintRunnerForTesting(nullptr);
        JurnalDbTest::TearDown();
    }

    CChart* Chart() const { return m_page->GetChart(); }

    // Marks the chart as stale, so that the next analysis shows.
    void MarkStale()
    {
        // An analysis sets its own title, so a title that is still "stale" afterwards means that
        // none has run.
        Chart()->SetTitle("stale");
        Chart()->ClearItems();
    }
    bool Reran() const { return Chart()->GetTitle() != "stale"; }

    void Choose(wxChoice* choice, int index)
    {
        // Setting the selection from code sends no event in wxWidgets, so the event is built by
        // hand. ProcessEvent returns only after the handlers have run, so the chart can be checked
        // straight away.
        choice->SetSelection(index);
        wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
        event.SetEventObject(choice);
        event.SetInt(index);
        choice->GetEventHandler()->ProcessEvent(event);
    }
    void Tick(int option, bool on)
    {
        // SetValue is silent too; the event carries the new state, as a real click would.
        wxCheckBox* box = m_page->GetOption(option);
        box->SetValue(on);
        wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
        event.SetEventObject(box);
        event.SetInt(on);
        box->GetEventHandler()->ProcessEvent(event);
    }
    void Pick(wxComboCtrl* combo, CComboTree* tree, int uid)
    {
        // The selection is made in the combo's tree, but the page is told through the combo's
        // event, so both steps are needed.
        tree->SelectById(uid);
        wxCommandEvent event(wxEVT_COMBOBOX, combo->GetId());
        event.SetEventObject(combo);
        combo->GetEventHandler()->ProcessEvent(event);
    }
    void SetDate(const wxDateTime& date)
    {
        // The picker also changes silently, so the date event has to follow.
        m_page->GetDatePicker()->SetValue(date);
        wxDateEvent event(m_page->GetDatePicker(), date, wxEVT_DATE_CHANGED);
        m_page->GetDatePicker()->GetEventHandler()->ProcessEvent(event);
    }
    void Press(wxWindowID id)
    {
        // Goes straight to the page with the button's id, so no button has to be found or clicked.
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(m_page);
        m_page->GetEventHandler()->ProcessEvent(event);
    }
    wxArrayString Intervals() const { return m_page->GetIntervalChoice()->GetStrings(); }

    CPageAnalyze* m_page = nullptr;
    int m_cash = 0, m_salary = 0, m_food = 0;
};

std::vector<unsigned char> FileBytes(const wxString& path)
{
    // A file that cannot be opened gives an empty vector, so callers check the size before they
    // read single bytes.
    std::ifstream in(path.utf8_str().data(), std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

uint32_t BigEndian(const std::vector<unsigned char>& b, size_t at)
{
    // The widening comes before the shift: a byte of 128 or more would otherwise be shifted as a
    // signed int and overflow. The caller must make sure that four bytes follow the position.
    return (uint32_t(b[at]) << 24) | (uint32_t(b[at + 1]) << 16) | (uint32_t(b[at + 2]) << 8) | b[at + 3];
}
} // namespace

TEST_F(AnalyzePageTest, FirstRefreshChartsTheLastYearMonthly)
{
    EXPECT_EQ(Chart()->GetTitle(), L"Анализ остатков на счетах\nза последний год");
    EXPECT_EQ(Chart()->GetType(), CHART_ONE_SERIES);
    ASSERT_FALSE(Chart()->GetItems().empty());
    // 100000 + 50000 - 3000 - 2000: the last column holds the balance after all operations.
    EXPECT_DOUBLE_EQ(Chart()->GetItems().back().Value1, 145000);
    EXPECT_EQ(m_page->GetInterval(), ANALYZE_INTERVAL_MONTH);
    EXPECT_TRUE(Chart()->GetBuffer().IsOk());
    EXPECT_EQ(StatusText(), wxString());
}

TEST_F(AnalyzePageTest, EveryControlRunsTheAnalysisAgain)
{
    // The cases run in this order on one page, and each builds on the state left by those before.
    // The interval case needs the month chosen before it, where index 1 means daily, and the later
    // titles still end with the month. Moving or removing a case can therefore break the ones
    // after it.
    struct Case
    {
        const char* name;
        std::function<void()> change;
        std::function<void()> check;
    } cases[] = {
        {"kind", [&] { Choose(m_page->GetTypeChoice(), ANALYZE_INCOME_EXPENSE); },
         [&] { EXPECT_EQ(Chart()->GetType(), CHART_TWO_SERIES); }},
        {"highlight profit", [&] { Tick(OPTION_HIGHLIGHT_PROFIT, true); },
         [&] { EXPECT_EQ(Chart()->GetType(), CHART_TWO_SERIES_DIFF); }},
        {"with debts", [&] { Tick(OPTION_WITH_DEBTS, true); }, [] {}},
        {"average", [&] { Tick(OPTION_SHOW_AVERAGE, true); },
         [&] { EXPECT_TRUE(Chart()->GetShowAverage()); }},
        {"trend", [&] { Tick(OPTION_SHOW_TREND, true); }, [&] { EXPECT_TRUE(Chart()->GetShowTrend()); }},
        {"period", [&] { Choose(m_page->GetPeriodChoice(), ANALYZE_PERIOD_MONTH); },
         [&] { EXPECT_TRUE(Chart()->GetTitle().EndsWith(L"за последний месяц")); }},
        {"interval", [&] { Choose(m_page->GetIntervalChoice(), 1); },
         // 30 days back from the 15th would begin before the journal: from the day before the first.
         [&] { EXPECT_EQ(Chart()->GetItems().size(), 16u); }},
        {"date", [&] { SetDate(Day(11)); },
         [&]
         {
             // Expenses until the 11th: the 12th's is outside.
             double expense = 0;
             // Value2 holds the expense here, since the page still charts income against expense.
             for (const CChartItem& item : Chart()->GetItems())
                 expense += item.Value2;
             EXPECT_DOUBLE_EQ(expense, 3000);
         }},
        {"article", [&] { Pick(m_page->GetBillCombo(), m_page->GetBillTree(), m_food); },
         [&] { EXPECT_EQ(Chart()->GetTitle(), L"Анализ оборотов по статье «Food»\nза последний месяц"); }},
        {"percent",
         [&]
         {
             // The percentage is enabled only for income or expense alone, so the kind changes
             // first.
             Choose(m_page->GetTypeChoice(), ANALYZE_EXPENSE);
             // The change of kind has already run the analysis. Marking the chart again makes the
             // check prove that the tick itself runs it.
             MarkStale();
             Tick(OPTION_SHOW_PERCENT, true);
         },
         [&] { EXPECT_TRUE(Chart()->GetShowPercent()); }},
        {"account",
         [&]
         {
             // Accounts are offered only for balances, and this change of kind also runs the
             // analysis, hence the second mark below.
             Choose(m_page->GetTypeChoice(), ANALYZE_BALANCE);
             MarkStale();
             Pick(m_page->GetAccountCombo(), m_page->GetAccountTree(), m_cash);
         },
         [&] { EXPECT_EQ(Chart()->GetTitle(), L"Анализ остатков на счёте «Cash»\nза последний месяц"); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Marked before each change, so that a result left by the previous case cannot pass for a
        // new one.
        MarkStale();
        c.change();
        EXPECT_TRUE(Reran());
        c.check();
        EXPECT_EQ(StatusText(), wxString());
    }
}

TEST_F(AnalyzePageTest, KindsShowTheirRowsAndEnableTheirOptions)
{
    struct Case
    {
        int kind;
        // Which rows are visible. They are checked by position in the sizer: 6 and 7 for the
        // intervals, 9 for the accounts, 10 for the articles. A row inserted above them shifts
        // these numbers.
        bool intervals, accounts, bills;
        // The options in use; each one not listed must be disabled. The kinds follow one another
        // on the same page, so boxes go both ways: debts are off for balances, on for income and
        // expense, and off again for debts.
        std::vector<int> enabled;
    } cases[] = {
        {ANALYZE_BALANCE, true, true, false, {OPTION_SHOW_AVERAGE, OPTION_SHOW_TREND}},
        {ANALYZE_INCOME_EXPENSE,
         true,
         false,
         true,
         {OPTION_SHOW_AVERAGE, OPTION_SHOW_TREND, OPTION_WITH_DEBTS, OPTION_HIGHLIGHT_PROFIT}},
        {ANALYZE_DEBTS, true, false, true, {OPTION_SHOW_AVERAGE, OPTION_SHOW_TREND}},
        {ANALYZE_INCOME, false, false, true, {OPTION_WITH_DEBTS, OPTION_SHOW_PERCENT}},
        {ANALYZE_EXPENSE, false, false, true, {OPTION_WITH_DEBTS, OPTION_SHOW_PERCENT}},
    };
    wxStaticBoxSizer* rows = m_page->GetParamSizer();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.kind);
        Choose(m_page->GetTypeChoice(), c.kind);
        EXPECT_EQ(rows->IsShown(6), c.intervals);
        EXPECT_EQ(rows->IsShown(7), c.intervals);
        EXPECT_EQ(rows->IsShown(9), c.accounts);
        EXPECT_EQ(rows->IsShown(10), c.bills);
        for (int option = 0; option < 5; ++option)
        {
            const bool expected = std::find(c.enabled.begin(), c.enabled.end(), option) != c.enabled.end();
            EXPECT_EQ(m_page->GetOption(option)->IsEnabled(), expected) << option;
            // A box that is off says why; one in use has no tooltip left over from another kind.
            EXPECT_EQ(m_page->GetOption(option)->GetToolTipText(),
                      expected ? L"" : L"Не используется для этого типа анализа")
                << option;
        }
    }
}

// In a page as low as the main window's default size gives it, too low for all its rows, the parameters
// panel scrolls: the last of the options and the combo of each kind can be brought into view.
TEST_F(AnalyzePageTest, ThePanelScrollsToEveryParameterInALowPage)
{
    // The height is the point here: at 250 pixels the rows do not fit, so the panel has to scroll.
    m_frame->SetClientSize(wxSize(598, 250));
    m_frame->Layout();
    wxWindow* panel = m_page->GetParamSizer()->GetContainingWindow();
    ASSERT_NE(panel, nullptr);
    // These two kinds differ in which combo they show, the account's or the article's, so the
    // scrolled height must be right for both.
    for (int kind : {ANALYZE_BALANCE, ANALYZE_INCOME_EXPENSE})
    {
        SCOPED_TRACE(kind);
        Choose(m_page->GetTypeChoice(), kind);
        EXPECT_TRUE(ScrollsIntoView(panel, m_page->GetOption(OPTION_SHOW_PERCENT)));
        EXPECT_TRUE(ScrollsIntoView(panel, kind == ANALYZE_BALANCE
                                               ? m_page->GetAccountCombo()
                                               : static_cast<wxWindow*>(m_page->GetBillCombo())));
        EXPECT_LT(panel->GetClientSize().y, m_page->GetParamSizer()->GetMinSize().y + 100) << "a low page";
    }
}

TEST_F(AnalyzePageTest, IntervalsFollowThePeriod)
{
    struct Case
    {
        // An interval longer than the period is left out at the front of the list, so the same
        // index means another interval: 0 is yearly for the whole journal but weekly for a month.
        // The code is therefore compared as well as the texts.
        int period;
        std::vector<const wchar_t*> items;
        int firstCode;
    } cases[] = {
        {ANALYZE_PERIOD_ALL,
         {L"ежегодно", L"ежемесячно", L"еженедельно", L"ежедневно"},
         ANALYZE_INTERVAL_YEAR},
        {ANALYZE_PERIOD_YEAR, {L"ежемесячно", L"еженедельно", L"ежедневно"}, ANALYZE_INTERVAL_MONTH},
        {ANALYZE_PERIOD_MONTH, {L"еженедельно", L"ежедневно"}, ANALYZE_INTERVAL_WEEK},
        {ANALYZE_PERIOD_WEEK, {L"ежедневно"}, ANALYZE_INTERVAL_DAY},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.period);
        Choose(m_page->GetPeriodChoice(), c.period);
        const wxArrayString items = Intervals();
        ASSERT_EQ(items.size(), c.items.size());
        for (size_t i = 0; i < items.size(); ++i)
            EXPECT_EQ(items[i], c.items[i]);
        // A new period puts the selection back to the first entry, since the old index may mean
        // something else or lie past the end.
        EXPECT_EQ(m_page->GetIntervalChoice()->GetSelection(), 0);
        EXPECT_EQ(m_page->GetInterval(), c.firstCode);
    }
    // "все", daily: a column per day from the day before the first operation to the last one's day.
    Choose(m_page->GetPeriodChoice(), ANALYZE_PERIOD_ALL);
    // Index 3 is daily only in the full list of four. The columns run from the day before the 1st
    // to the 12th: 1 + 12 = 13.
    Choose(m_page->GetIntervalChoice(), 3);
    EXPECT_EQ(Chart()->GetItems().size(), 13u);
}

TEST_F(AnalyzePageTest, TickedBoxCountsWhileDisabled)
{
    Choose(m_page->GetTypeChoice(), ANALYZE_INCOME);
    // The box is ticked while its kind allows it; the next change of kind disables it without
    // clearing it, and its flag stays in the set.
    Tick(OPTION_SHOW_PERCENT, true);
    Choose(m_page->GetTypeChoice(), ANALYZE_BALANCE);
    EXPECT_FALSE(m_page->GetOption(OPTION_SHOW_PERCENT)->IsEnabled());
    EXPECT_EQ(m_page->GetFlags() & ANALYZE_SHOW_PERCENT, ANALYZE_SHOW_PERCENT);
}

TEST_F(AnalyzePageTest, SavesAPictureOfTheChartOrSaysWhyNot)
{
    const wxString png = wxString::FromUTF8(m_dir.File("chart.png").c_str());
    {
        ModalScript script;
        script.ThenFile(png);
        Press(wxID_SAVE);
        // One dialog only, the one for the file name: success is told in the status bar, not in a
        // message box.
        EXPECT_EQ(script.GetShown().size(), 1u);
    }
    EXPECT_EQ(StatusText(), L"Анализ сохранён");
    const auto bytes = FileBytes(png);
    // A PNG begins with 8 bytes of signature, then the length and type of its first chunk, 4 bytes
    // each. The width follows at 16 and the height at 20, both big-endian, so 24 bytes are needed.
    ASSERT_GT(bytes.size(), 24u);
    const wxSize size = Chart()->GetClientSize();
    EXPECT_EQ(BigEndian(bytes, 16), static_cast<uint32_t>(size.x));
    EXPECT_EQ(BigEndian(bytes, 20), static_cast<uint32_t>(size.y));

    struct Case
    {
        const char* name;
        wxString path;
    } refused[] = {
        {"unknown extension", wxString::FromUTF8(m_dir.File("chart.xyz").c_str())},
    };
    for (const Case& c : refused)
    {
        SCOPED_TRACE(c.name);
        ModalScript script; // a message box here would fail the test as unexpected
        script.ThenFile(c.path);
        Press(wxID_SAVE);
        EXPECT_EQ(script.GetShown().size(), 1u);
        EXPECT_EQ(StatusText(), L"Не удалось сохранить" + c.path);
        // A refused save must not leave an empty file behind.
        EXPECT_FALSE(wxFileName::Exists(c.path));
    }
    {
        ModalScript script;
        script.Then(wxID_CANCEL);
        Press(wxID_SAVE);
    }
    // Cancelling is no failure, and it also clears the message left by the refused save.
    EXPECT_EQ(StatusText(), wxString());
}

TEST_F(AnalyzePageTest, ANameWithoutExtensionGetsTheChosenFormatAndAnOldFileIsAskedFor)
{
    const wxString typed = wxString::FromUTF8(m_dir.File("chart").c_str());
    const wxString jpeg = typed + ".jpg";
    // Saves under the typed name and returns the dialogs that were shown, copied because the
    // script ends with the call. wxID_NONE means that no question is expected, so none is
    // answered.
    const auto save = [&](int answer)
    {
        ModalScript script;
        script.ThenFile(typed, 1); // "Рисунок JPEG (*.jpg)"
        if (answer != wxID_NONE)
            script.Then(answer);
        Press(wxID_SAVE);
        return script.GetShown();
    };
    ASSERT_EQ(save(wxID_NONE).size(), 1u); // a new file: no question
    EXPECT_EQ(StatusText(), L"Анализ сохранён");
    // Nothing may appear under the name as typed; only the name with the extension is written.
    EXPECT_FALSE(wxFileName::Exists(typed));
    // The bytes with which a JPEG file begins; they show that the format chosen in the dialog was
    // used, not just its extension.
    const std::vector<unsigned char> magic = {0xFF, 0xD8, 0xFF};
    auto bytes = FileBytes(jpeg);
    ASSERT_GT(bytes.size(), magic.size());
    EXPECT_TRUE(std::equal(magic.begin(), magic.end(), bytes.begin()));

    // The temporary stream closes at the end of this statement, so the old content is on disk
    // before the next save looks for it.
    std::ofstream(jpeg.utf8_str().data(), std::ios::binary) << "old picture";
    const auto shown = save(wxID_NO);
    // The file dialog and then the question, which must name the file with its added extension,
    // since that is the one to be replaced.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].kind, "message");
    EXPECT_NE(shown[1].text.Find(jpeg), wxNOT_FOUND);
    EXPECT_TRUE(shown[1].style & wxICON_QUESTION);
    EXPECT_EQ(StatusText(), wxString());
    bytes = FileBytes(jpeg);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "old picture");

    // A full disk is told and leaves the old file; with room the answer Yes replaces it.
    {
        // Writing fails after 8192 bytes, so the save breaks off in the middle of the picture and
        // not at its start.
        FullDiskAfter full(8192);
        save(wxID_YES);
    }
    EXPECT_EQ(StatusText(), L"Не удалось сохранить" + jpeg);
    bytes = FileBytes(jpeg);
    // The old picture survives although Yes was answered, so it may be replaced only once the new
    // one is complete.
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "old picture");
    save(wxID_YES);
    EXPECT_EQ(StatusText(), L"Анализ сохранён");
    bytes = FileBytes(jpeg);
    // Confirms that the picture is larger than the limit above; a smaller one would have fitted,
    // and the full disk would have tested nothing.
    ASSERT_GT(bytes.size(), 8192u);
    EXPECT_TRUE(std::equal(magic.begin(), magic.end(), bytes.begin()));
}

TEST_F(AnalyzePageTest, PrintsThroughTheChart)
{
    // Static, so that the lambda can count without a capture. It is set to 0 separately because a
    // static is initialized once, even if the test is repeated in the same process.
    static int printed = 0;
    printed = 0;
    CChart::SetPrintRunnerForTesting(
        [](wxWindow*, wxPrintout* printout)
        {
            // Counts only a printout of the chart's own class; any other would leave the count at
            // 0.
            printed += dynamic_cast<CChartPrintout*>(printout) != nullptr;
            // Reports the printing as done, so the status bar has nothing to tell.
            return true;
        });
    Press(wxID_PRINT);
    EXPECT_EQ(printed, 1);
    EXPECT_EQ(StatusText(), wxString());
}

TEST_F(AnalyzePageTest, SashPositionLivesInTheSettings)
{
    // Stored before LoadLayout, which reads it; SaveLayout below must then write the moved
    // position back under the same key.
    COptions::SetInt(OPT_PAGE_ANALYSE_PANEL_WIDTH, 300);
    m_page->LoadLayout();
    EXPECT_EQ(m_page->GetSplitter()->GetSashPosition(), 300);
    m_page->RefreshData(); // the panes may shrink to 100 pixels again
    m_page->GetSplitter()->SetSashPosition(260);
    m_page->SaveLayout();
    EXPECT_EQ(COptions::GetInt(OPT_PAGE_ANALYSE_PANEL_WIDTH), 260);
}

TEST_F(AnalyzePageTest, ReleasedPageShowsNothingAndRefreshBringsItBack)
{
    // Releasing drops the rows, the tree and the combo's text together, so no name remains without
    // the data behind it. RefreshData alone has to be enough to fill them again.
    m_page->ReleaseData();
    EXPECT_TRUE(Chart()->GetItems().empty());
    EXPECT_EQ(m_page->GetAccountTree()->GetCount(), 0u);
    EXPECT_EQ(m_page->GetAccountCombo()->GetValue(), wxString());
    m_page->RefreshData();
    EXPECT_FALSE(Chart()->GetItems().empty());
    EXPECT_GT(m_page->GetAccountTree()->GetCount(), 0u);
}
