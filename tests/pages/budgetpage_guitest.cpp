// The budget page "Бюджет": its layout and settings, the status line for a year and a period, and
// editing a plan through the page as a user does: what reaches budget.table, and what does not.
#include "pages/budgetpage.h"

#include "core/options.h"
#include "datamodels/budgetmodel.h"
#include "dialogs/budgetdialog.h"
#include "gui/datelimits.h"
#include "tests/support/budget_fixture.h"
#include "tests/support/facade_fixture.h"
#include "tests/support/keyboard.h"
#include "tests/support/modal_script.h"
#include "tests/support/tree_name_width.h"
#include "tests/support/window_manager.h"

#include <wx/choice.h>
#include <wx/ffile.h>
#include <wx/image.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stopwatch.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

namespace
{
// The pixels of a rectangle of the screen, as the X server shows them.
wxImage GrabScreen(const wxRect& rect, const wxString& file)
{
    wxExecute(wxString::Format("import -window root -crop %dx%d+%d+%d +repage png:%s", rect.width,
                               rect.height, rect.x, rect.y, file),
              wxEXEC_SYNC | wxEXEC_NOEVENTS);
    wxImage image;
    image.LoadFile(file, wxBITMAP_TYPE_PNG);
    return image;
}

// Pixels dark in every channel: text, where the cell is all pale shades otherwise.
int DarkPixels(const wxImage& image)
{
    int dark = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            dark += image.GetRed(x, y) < 100 && image.GetGreen(x, y) < 100 && image.GetBlue(x, y) < 100;
    return dark;
}

class BudgetPageTest : public BudgetDbTest
{
protected:
    void MakePage()
    {
        m_page = new CBudgetPage(m_frame, wxID_ANY);
        m_frame->SetSizer(new wxBoxSizer(wxHORIZONTAL));
        m_frame->GetSizer()->Add(m_page, 1, wxEXPAND);
        m_page->LoadLayout();
        m_page->RefreshData();
        ShowFrame();
        m_frame->Layout();
    }

    wxDataViewItem Item(int uid) const
    {
        return uid == 0 ? m_page->GetModel()->GetRoot() : m_page->GetModel()->FindItem(uid);
    }
    wxString Cell(int uid, unsigned int column) const
    {
        wxVariant value;
        m_page->GetModel()->GetValue(value, Item(uid), column);
        return value.GetString();
    }

    // Selects the row of `uid` and clicks the Edit button.
    void EditRow(int uid)
    {
        const wxDataViewItem item = Item(uid);
        m_page->GetView()->Select(item);
        wxCommandEvent click(wxEVT_BUTTON, wxID_EDIT);
        click.SetEventObject(m_page->FindWindow(wxID_EDIT));
        m_page->GetEventHandler()->ProcessEvent(click);
    }

    void ChoosePeriod(int period)
    {
        m_page->GetPeriodChoice()->SetSelection(period);
        wxCommandEvent event(wxEVT_CHOICE, m_page->GetPeriodChoice()->GetId());
        event.SetInt(period);
        event.SetEventObject(m_page->GetPeriodChoice());
        m_page->GetPeriodChoice()->GetEventHandler()->ProcessEvent(event);
    }

    void ChooseYear(int year)
    {
        m_page->GetYearSpin()->SetValue(year);
        wxSpinEvent event(wxEVT_SPINCTRL, m_page->GetYearSpin()->GetId());
        event.SetPosition(year);
        event.SetEventObject(m_page->GetYearSpin());
        m_page->GetYearSpin()->GetEventHandler()->ProcessEvent(event);
    }

    // An answer for the cell editor: types into the fields that are given, then OK.
    static ModalScript::Answer Typing(const char* income, const char* expense)
    {
        return [income, expense](wxDialog* dialog)
        {
            EXPECT_NE(dynamic_cast<CBudgetDialog*>(dialog), nullptr);
            if (income)
                static_cast<wxTextCtrl*>(dialog->FindWindow("income"))->SetValue(income);
            if (expense)
                static_cast<wxTextCtrl*>(dialog->FindWindow("expense"))->SetValue(expense);
            return static_cast<int>(wxID_OK);
        };
    }

    // The months as stored: the page's rows dropped, the database reopened, the page built again.
    std::vector<int64_t> Stored(int article, bool income)
    {
        m_page->ReleaseData();
        const std::vector<int64_t> months = StoredMonths(2024, article, income);
        m_page->RefreshData();
        return months;
    }

    static wxString BudgetFile() { return GetDatabaseDir() + "budget.table"; }

    CBudgetPage* m_page = nullptr;
};

TEST_F(BudgetPageTest, LayoutAndSettings)
{
    COptions::SetInt(OPT_PAGE_BUDGET_COLUMN_NAME, 210);
    COptions::SetInt(OPT_PAGE_BUDGET_COLUMN_PLAN, 81);
    COptions::SetInt(OPT_PAGE_BUDGET_COLUMN_FACT, 82);
    COptions::SetInt(OPT_PAGE_BUDGET_COLUMN_EXEC, 120);
    MakePage();
    wxDataViewCtrl* view = m_page->GetView();
    const auto title = [](const wchar_t* side, const wchar_t* what)
    { return wxGetTranslation(side) + ": " + wxGetTranslation(what); };
    const struct
    {
        wxString title;
        int width;
    } columns[] = {
        {_(L"Статьи"), 210},
        {title(L"Приход", L"План"), 81},
        {title(L"Приход", L"Факт"), 82},
        {title(L"Приход", L"Выполнение"), 120},
        {title(L"Расход", L"План"), 81},
        {title(L"Расход", L"Факт"), 82},
        {title(L"Расход", L"Выполнение"), 120},
        {wxString(), 0},
    };
    ASSERT_EQ(view->GetColumnCount(), std::size(columns));
    for (unsigned int i = 0; i < std::size(columns); ++i)
    {
        EXPECT_EQ(view->GetColumn(i)->GetTitle(), columns[i].title) << i;
        if (columns[i].width > 0)
        {
            EXPECT_EQ(view->GetColumn(i)->GetWidth(), columns[i].width) << i;
        }
        EXPECT_EQ(view->GetColumn(i)->GetModelColumn(), i) << i;
    }
    EXPECT_TRUE(m_page->FindWindow(wxID_EDIT)->IsEnabled());
    EXPECT_FALSE(m_page->FindWindow(wxID_SAVE)->IsEnabled());
    EXPECT_FALSE(m_page->FindWindow(wxID_PRINT)->IsEnabled());
    // Switched off with the reason in their tooltips.
    EXPECT_EQ(m_page->FindWindow(wxID_SAVE)->GetToolTipText(),
              L"Бюджет не сохраняется в файл: он хранится в базе данных");
    EXPECT_EQ(m_page->FindWindow(wxID_PRINT)->GetToolTipText(), L"Печать бюджета не предусмотрена");
    EXPECT_EQ(m_page->GetPeriodChoice()->GetCount(), 20u);
    EXPECT_EQ(m_page->GetPeriodChoice()->GetSelection(), 2);
    EXPECT_EQ(m_page->GetYearSpin()->GetValue(), 2024);
    EXPECT_EQ(m_page->GetYearSpin()->GetMin(), 2000);
    EXPECT_EQ(m_page->GetYearSpin()->GetMax(), 3000);

    view->GetColumn(0)->SetWidth(230);
    view->GetColumn(3)->SetWidth(140);
    view->GetColumn(6)->SetWidth(40); // the expense columns take the income ones' widths
    for (int i = 0; i < 20 && view->GetColumn(0)->GetWidth() != 230; ++i)
    {
        wxYield();
        wxMilliSleep(5);
    }
    EXPECT_TRUE(m_page->SaveLayout());
    EXPECT_EQ(COptions::GetInt(OPT_PAGE_BUDGET_COLUMN_NAME), 230);
    EXPECT_EQ(COptions::GetInt(OPT_PAGE_BUDGET_COLUMN_PLAN), 81);
    EXPECT_EQ(COptions::GetInt(OPT_PAGE_BUDGET_COLUMN_EXEC), 140);
}

TEST_F(BudgetPageTest, StatusLineFollowsYearAndPeriod)
{
    MakePage();
    EXPECT_EQ(StatusText(), Pct(L"Период: Март 2024   Приход: 80.0%   Расход: 120.0%"));
    ChoosePeriod(0);
    EXPECT_EQ(StatusText(), Pct(L"Период: Январь 2024   Приход:    Расход: 0.0%"));
    EXPECT_EQ(Cell(m_food, CBudgetModel::COL_EXPENSE_FACT), "");
    ChooseYear(2023);
    EXPECT_EQ(StatusText(), Pct(L"Период: Январь 2023   Приход:    Расход: "));
    EXPECT_EQ(Cell(m_food, CBudgetModel::COL_EXPENSE_PLAN), "");
    EXPECT_TRUE(m_page->GetModel()->FindItem(m_food).IsOk());
}

// A year whose days the journal's files cannot hold is refused at the spin, which goes back to the year
// shown; the last year they reach is taken.
TEST_F(BudgetPageTest, AYearTheFilesCannotHoldIsRefused)
{
    MakePage();
    for (int year : {2039, 2999})
    {
        SCOPED_TRACE(year);
        ChooseYear(year);
        EXPECT_EQ(m_page->GetYearSpin()->GetValue(), 2024);
        EXPECT_EQ(m_page->GetModel()->GetYear(), 2024);
        EXPECT_EQ(StatusText(), GetStorableDaysMessage());
    }
    ChooseYear(2038);
    EXPECT_EQ(m_page->GetModel()->GetYear(), 2038);
    EXPECT_EQ(StatusText(), Pct(L"Период: Март 2038   Приход:    Расход: "));
}

TEST_F(BudgetPageTest, EditedPlansReachTheTable)
{
    MakePage();
    {
        ModalScript script;
        script.Then(Typing(nullptr, "1500"));
        EditRow(m_food);
        EXPECT_EQ(script.GetShown().size(), 1u);
    }
    EXPECT_EQ(Cell(m_food, CBudgetModel::COL_EXPENSE_PLAN), "1500.00");
    EXPECT_EQ(StatusText(), Pct(L"Период: Март 2024   Приход: 80.0%   Расход: 80.0%"));
    EXPECT_EQ(Stored(m_food, false), Months({100000, 100000, 150000}));

    // Over the quarter, by the months' shares; the income of an income article beside it.
    ChoosePeriod(3);
    {
        ModalScript script;
        script.Then(Typing(nullptr, "1000")).Then(Typing("90000", nullptr));
        EditRow(m_food);
        EditRow(m_salary);
    }
    EXPECT_EQ(Stored(m_food, false), Months({28571, 28571, 42858}));
    EXPECT_EQ(Stored(m_salary, true), Months({0, 0, 9000000}));
}

TEST_F(BudgetPageTest, AnUnchangedEditWritesNothing)
{
    // A format without decimals shows 1000.40 as "1000"; confirming must not store 1000.00.
    TMoney* base = GetBaseMoney();
    base->FORMATSTR = "#";
    ASSERT_TRUE(UpdateMoney(base));
    SavePlan(2024, m_gifts, {0, 0, 50050}, {0, 0, 100040});
    MakePage();
    EXPECT_EQ(Cell(m_gifts, CBudgetModel::COL_EXPENSE_PLAN), "1000");
    const FileBytes before = ReadBytes(BudgetFile());
    {
        ModalScript script;
        script.Then(Typing(nullptr, nullptr)).Then(wxID_CANCEL).Then(Typing("500", "1000"));
        EditRow(m_gifts); // confirmed as shown
        EditRow(m_gifts); // cancelled
        EditRow(m_gifts); // the texts as shown, typed again
        EXPECT_EQ(script.GetShown().size(), 3u);
    }
    EXPECT_EQ(ReadBytes(BudgetFile()), before);

    // Only the changed income is stored; the expense keeps its hundredths.
    {
        ModalScript script;
        script.Then(Typing("600", nullptr));
        EditRow(m_gifts);
    }
    EXPECT_EQ(Stored(m_gifts, true), Months({0, 0, 60000}));
    EXPECT_EQ(Stored(m_gifts, false), Months({0, 0, 100040}));
}

TEST_F(BudgetPageTest, GroupsAndTheRootAreNotEdited)
{
    MakePage();
    const FileBytes before = ReadBytes(BudgetFile());
    ModalScript script; // any dialog fails the test
    for (int uid : {0, m_family})
    {
        wxDataViewEvent activate(wxEVT_DATAVIEW_ITEM_ACTIVATED, m_page->GetView(), Item(uid));
        m_page->GetView()->GetEventHandler()->ProcessEvent(activate);
        EditRow(uid);
    }
    m_page->GetView()->UnselectAll();
    m_page->EditBudget();
    EXPECT_TRUE(script.GetShown().empty());
    EXPECT_EQ(ReadBytes(BudgetFile()), before);
}

// The message about a group stands only while the group is the row: the arrow key to another row
// brings the execution line back.
TEST_F(BudgetPageTest, TheGroupMessageGivesWayToTheNextRowUnderWindowManager)
{
    SKIP_UNLESS_WINDOW_MANAGER();
    MakePage();
    const wxString execution = StatusText();
    EditRow(m_family);
    EXPECT_EQ(StatusText(), L"План задаётся для статьи, а не для группы");
    ASSERT_TRUE(WaitForKeyboard(m_page->GetView()));
    m_page->GetView()->SetFocus();
    Settle();
    PressKey(WXK_DOWN);
    EXPECT_NE(m_page->GetView()->GetSelection(), Item(m_family));
    EXPECT_EQ(StatusText(), execution);
}

TEST_F(BudgetPageTest, RefusedPlansAreReported)
{
    MakePage();
    const struct
    {
        const char* typed;
        const wchar_t* message;
        bool breakFile;
    } cases[] = {
        // Fits a number, but not beside January's and February's plans.
        {"92233720368547750", L"Сумма не помещается в бюджет", false},
        {"2000", L"Не удалось сохранить бюджет", true},
    };
    for (const auto& c : cases)
    {
        if (c.breakFile)
        {
            wxFFile file(BudgetFile(), "wb");
            ASSERT_TRUE(file.IsOpened());
            file.Write("not a table", 11);
        }
        ModalScript script;
        script.Then(Typing(nullptr, c.typed)).Then(wxID_OK);
        EditRow(m_food);
        ASSERT_EQ(script.GetShown().size(), 2u) << c.typed;
        EXPECT_EQ(script.GetShown()[1].kind, "message");
        EXPECT_EQ(script.GetShown()[1].text, wxGetTranslation(c.message));
        // The row shows what the table holds.
        EXPECT_EQ(Cell(m_food, CBudgetModel::COL_EXPENSE_PLAN), "1000.00") << c.typed;
        EXPECT_EQ(GetBudget(2024, m_food).DEPENSE[2], 100000);
    }
}
} // namespace

// A row clicked by the user is selected; its percentage keeps a dark text on the cell's pale bar, not
// the selection's white.
TEST_F(BudgetPageTest, TheSelectedRowsPercentageStaysReadableUnderWindowManager)
{
    SKIP_UNLESS_WINDOW_MANAGER();
    MakePage();
    wxDataViewCtrl* view = m_page->GetView();
    view->Expand(Item(m_family));
    m_frame->Raise();
    Settle(500);
    const wxDataViewItem salary = Item(m_salary);
    const wxRect name = view->GetItemRect(salary, view->GetColumn(0));
    const wxRect exec = view->GetItemRect(salary, view->GetColumn(CBudgetModel::COL_INCOME_EXEC));
    ASSERT_GT(exec.width, 20);
    ASSERT_EQ(Cell(m_salary, CBudgetModel::COL_INCOME_EXEC), Pct("-80.0%")); // a red bar under "80.0%"
    // Inside the cell's one-pixel margin, where the renderer draws.
    const wxRect onScreen = wxRect(view->ClientToScreen(exec.GetTopLeft()), exec.GetSize()).Deflate(2);
    const wxString file = m_dir.File("cell.png");
    const int unselected = DarkPixels(GrabScreen(onScreen, file));

    wxUIActionSimulator user;
    user.MouseMove(view->ClientToScreen(wxPoint(name.x + name.width / 2, name.y + name.height / 2)));
    user.MouseClick();
    for (int i = 0; i < 100 && view->GetSelection() != salary; ++i)
        Settle(20);
    ASSERT_EQ(view->GetSelection(), salary);
    Settle(300);
    const wxImage selected = GrabScreen(onScreen, file);
    ASSERT_TRUE(selected.IsOk());
    EXPECT_GT(unselected, 10);
    EXPECT_GT(DarkPixels(selected), 10);
}

// The articles column at its default width shows a long name whole, and saving keeps the default.
TEST_F(BudgetPageTest, TheArticlesColumnWidensToALongNameAndKeepsItsDefault)
{
    const TBill* group = AddTestBill(true, L"Свободное время, отдых и путешествия", 0, 0);
    MakePage();
    Settle();
    wxDataViewCtrl* view = m_page->GetView();
    const wxRect cell = view->GetItemRect(Item(group->UID), view->GetColumn(0)); // after the indentation
    ASSERT_FALSE(cell.IsEmpty());
    EXPECT_LE(IconAndNameWidth(view, group->NAME), cell.width);
    m_page->SaveLayout();
    EXPECT_TRUE(COptions::HoldsDefault(OPT_PAGE_BUDGET_COLUMN_NAME));
}
