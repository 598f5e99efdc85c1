// The commands of the pages that act on the selected row, given no row they can act on: no dialog
// opens, nothing changes, and the status bar says why.
#include "datamodels/budgetmodel.h"
#include "datamodels/treemodel.h"
#include "pages/accountspage.h"
#include "pages/billspage.h"
#include "pages/budgetpage.h"
#include "pages/debtpage.h"
#include "pages/eventpage.h"
#include "pages/moneypage.h"
#include "pages/page_jurnal.h"
#include "tests/support/jurnal_fixture.h"
#include "tests/support/modal_script.h"

#include <wx/dataview.h>

#include <functional>
#include <vector>

namespace
{
// SetUp leaves one account, one expense article and one operation in the journal, so a command
// that went ahead without a proper row would have something to change.
class PageCommandsTest : public JurnalDbTest
{
protected:
    void SetUp() override
    {
        JurnalDbTest::SetUp();
        m_account = AddAccount(L"Кошелёк");
        m_food = AddBill(L"Еда", BILL_EXPENSE);
        AddOperation(OPER_EXPENSE, Day(1), m_account, m_food, 100, 100);
    }

    template <class Page> CPage* Make()
    {
        // The frame is the page's parent and owns it, so a bare pointer is enough; the tests call
        // Destroy() once they are done with a page.
        CPage* page = new Page(m_frame, wxID_ANY);
        page->LoadLayout();
        page->RefreshData();
        return page;
    }

    // Presses `id` on the page and gives the status text it leaves; any dialog fails the test.
    wxString Press(CPage* page, wxWindowID id)
    {
        // Two commands in a row expect the same words, so the old text is cleared first: a silent
        // command would otherwise pass on what the previous one left.
        m_frame->SetStatusText(wxEmptyString);
        ModalScript script;
        wxWindow* button = page->FindWindow(id);
        EXPECT_NE(button, nullptr);
        if (!button)
            return wxString();
        // The event travels from the button up to its parents, so a handler on the page gets it
        // too. ProcessEvent returns after the handlers have run, and the status text can be read
        // at once.
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(event);
        EXPECT_TRUE(script.GetShown().empty());
        return StatusText();
    }

    int m_account = 0;
    int m_food = 0;
};
} // namespace

TEST_F(PageCommandsTest, EditAndDeleteWithoutASelectionSayWhy)
{
    const struct
    {
        const char* name;
        // A factory, not a ready page, so that each page is built when its turn comes and is gone
        // before the next one.
        std::function<CPage*()> make;
        std::vector<wxWindowID> commands;
    } pages[] = {
        {"journal", [this] { return Make<CPageJurnal>(); }, {wxID_EDIT, wxID_DELETE}},
        {"accounts", [this] { return Make<CAccountPage>(); }, {wxID_EDIT, wxID_DELETE}},
        {"articles", [this] { return Make<CBillPage>(); }, {wxID_EDIT, wxID_DELETE}},
        {"currencies", [this] { return Make<CPageMoney>(); }, {wxID_EDIT, wxID_DELETE}},
        {"debts", [this] { return Make<CPageDebt>(); }, {wxID_EDIT, wxID_DELETE}},
        {"events", [this] { return Make<CPageEvent>(); }, {wxID_EDIT, wxID_DELETE}},
        {"budget", [this] { return Make<CBudgetPage>(); }, {wxID_EDIT}},
    };
    for (const auto& p : pages)
    {
        SCOPED_TRACE(p.name);
        CPage* page = p.make();
        for (wxWindowID id : p.commands)
            EXPECT_EQ(Press(page, id), L"Сначала выберите строку") << id;
        page->Destroy();
    }
    // Thirteen presses, two on each of six pages and one on the budget, leave the operation and
    // the account from SetUp in place.
    EXPECT_EQ(GetOperationCount(), 1);
    EXPECT_NE(FindAccount(m_account), nullptr);
}

TEST_F(PageCommandsTest, TheRootRowAndGroupsOfTheBudgetSayWhy)
{
    auto* accounts = static_cast<CAccountPage*>(Make<CAccountPage>());
    // With the root selected there is a selection, so the expected answer is about the kind of row
    // and not a request to select one.
    accounts->GetView()->Select(accounts->GetModel()->GetRoot());
    EXPECT_EQ(Press(accounts, wxID_EDIT), L"Корневую строку нельзя изменить или удалить");
    EXPECT_EQ(Press(accounts, wxID_DELETE), L"Корневую строку нельзя изменить или удалить");
    accounts->Destroy();

    auto* budget = static_cast<CBudgetPage*>(Make<CBudgetPage>());
    budget->GetView()->Select(budget->GetModel()->GetRoot());
    EXPECT_EQ(Press(budget, wxID_EDIT), L"План задаётся для статьи, а не для группы");
    budget->Destroy();
}
