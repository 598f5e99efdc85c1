// The accounts page "Счета" and the articles page "Статьи" over the default database: status line,
// columns, add / edit / delete with their refusals, drag and drop, printing.
#include "core/options.h"
#include "datamodels/treemodel.h"
#include "dialogs/accountdialog.h"
#include "dialogs/billdialog.h"
#include "gui/columnwidths.h"
#include "pages/accountspage.h"
#include "pages/billspage.h"
#include "tests/support/print_preview.h"
#include "tests/support/tree_fixture.h"
#include "tests/support/tree_name_width.h"

#include <algorithm>

#include <wx/dataobj.h>
#include <wx/msgdlg.h>
#include <wx/print.h>
#include <wx/sizer.h>
#include <wx/testing.h>
#include <wx/textctrl.h>

namespace
{
// What a message box showed; filled by ExpectMessage.
struct Shown
{
    // Grows with every box recorded into the same object, while the other fields hold the last
    // box. A count of 0 therefore proves that none appeared.
    int count = 0;
    wxString message;
    wxString caption;
    long style = 0;
};

// Answers a message box with `answer` and records it.
class ExpectMessage : public wxExpectModalBase<wxMessageDialog, ExpectMessage>
{
public:
    // OnInvoked is const and Optional() returns a copy of the expectation, so the findings go out
    // through a pointer. The Shown it points to must outlive the call under test.
    ExpectMessage(int answer, Shown* shown) : m_answer(answer), m_shown(shown) {}

protected:
    int OnInvoked(wxMessageDialog* dialog) const override
    {
        ++m_shown->count;
        m_shown->message = dialog->GetMessage();
        m_shown->caption = dialog->GetCaption();
        m_shown->style = dialog->GetMessageDialogStyle();
        return m_answer;
    }

private:
    int m_answer;
    Shown* m_shown;
};

class TreePageTest : public TreeDbTest
{
protected:
    template <class Page> Page* MakePage()
    {
        auto* page = new Page(m_frame, wxID_ANY);
        // A test may put two pages side by side in one frame. SetSizer deletes the sizer it
        // replaces, so the second page joins the existing one.
        if (!m_frame->GetSizer())
            m_frame->SetSizer(new wxBoxSizer(wxHORIZONTAL));
        m_frame->GetSizer()->Add(page, 1, wxEXPAND);
        page->LoadLayout();
        page->RefreshData();
        ShowFrame();
        Settle();
        return page;
    }

    // Column widths are those of the realised view: lets it lay itself out.
    void Settle()
    {
        m_frame->Layout();
        // Thirty pauses of 5 ms, at least 150 ms in all, with the pending events handled after
        // each, since one pass may queue further layout work.
        for (int i = 0; i < 30; ++i)
        {
            wxMilliSleep(5);
            wxYield();
        }
    }

    // An item that is not OK stands for the invisible top of the model, whose child is the root
    // row the user sees; the root row in turn holds the records and groups.
    static wxDataViewItemArray Children(CTreePage* page, const wxDataViewItem& item)
    {
        wxDataViewItemArray children;
        page->GetModel()->GetChildren(item, children);
        return children;
    }

    static void Select(CTreePage* page, int uid)
    {
        // -999 means no selection. It cannot be 0, which is the root row, nor simply a negative
        // number, since groups have negative UIDs.
        if (uid == -999)
            page->GetView()->UnselectAll();
        else
            page->GetView()->Select(page->GetModel()->FindItem(uid));
    }

    // Adds a record through the page, naming it in the editor.
    template <class Dialog> static void AddThroughPage(CTreePage* page, bool isGroup, const wxString& name)
    {
        // The editor is modal and AddItem does not return until it closes, so the code that fills
        // it in has to be registered first. The name is captured by value because it is used
        // later, from inside the dialog.
        WhenModal<Dialog>(
            [name](Dialog* d)
            {
                static_cast<wxTextCtrl*>(d->FindWindow("name"))->SetValue(name);
                ClickButton(d, wxID_OK);
            });
        page->AddItem(isGroup);
    }

    // Sends a drag event of `type` from the view, as the toolkit does; true when it was allowed.
    static bool SendDrag(CTreePage* page, wxEventType type, const wxDataViewItem& item,
                         const wxString& text = "")
    {
        // The item is the row the event is about: the dragged one at the start of a drag, the
        // target for the later events.
        wxDataViewEvent event(type, page->GetView(), item);
        wxTextDataObject data(text);
        std::vector<char> buffer(data.GetDataSize(wxDF_UNICODETEXT) + 1);
        // A drop alone brings data. The event keeps a plain pointer, so the buffer lives in the
        // function's scope until ProcessEvent has returned.
        if (type == wxEVT_DATAVIEW_ITEM_DROP)
        {
            data.GetDataHere(wxDF_UNICODETEXT, buffer.data());
            event.SetDataFormat(wxDF_UNICODETEXT);
            event.SetDataSize(data.GetDataSize(wxDF_UNICODETEXT));
            event.SetDataBuffer(buffer.data());
        }
        page->GetView()->GetEventHandler()->ProcessEvent(event);
        if (type == wxEVT_DATAVIEW_ITEM_BEGIN_DRAG)
        {
            // A drag the page allowed must carry a text, which is what a drop hands back later; a
            // vetoed one need not carry anything.
            auto* carried = dynamic_cast<wxTextDataObject*>(event.GetDataObject());
            EXPECT_TRUE(!event.IsAllowed() || (carried && !carried->GetText().empty()));
            // In a real drag the control takes over the data object. No control does so here, so
            // the helper frees it; deleting null is harmless.
            delete event.GetDataObject();
        }
        // The event starts out allowed, so false means that a handler vetoed it.
        return event.IsAllowed();
    }
};
} // namespace

TEST_F(TreePageTest, AccountsPageShowsTheDefaultAccounts)
{
    auto* page = MakePage<CAccountPage>();
    EXPECT_EQ(StatusText(), wxString(L"Всего 2 счетов в 0 группах"));
    const wxDataViewItemArray top = Children(page, wxDataViewItem());
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(page->GetModel()->GetName(top[0]), wxString(L"Все счета"));
    // The records hang under the single root row, not at the top level, which is why the model is
    // asked twice.
    const wxDataViewItemArray accounts = Children(page, top[0]);
    ASSERT_EQ(accounts.size(), 2u);
    EXPECT_EQ(page->GetModel()->GetName(accounts[0]), wxString(L"Банковский счёт"));
    EXPECT_EQ(page->GetModel()->GetName(accounts[1]), wxString(L"Кошелёк"));
    EXPECT_TRUE(page->GetView()->IsExpanded(top[0]));

    const wxDataViewCtrl* view = page->GetView();
    ASSERT_EQ(view->GetColumnCount(), 5u);
    const wxString titles[] = {L"Наименование", L"Цвет", L"Валюта", L"Остаток", L""};
    for (unsigned int i = 0; i < 5; ++i)
        EXPECT_EQ(view->GetColumn(i)->GetTitle(), titles[i]) << i;
    EXPECT_EQ(view->GetColumn(0)->GetWidth(), 180);
    EXPECT_EQ(view->GetColumn(3)->GetWidth(), 90);
    EXPECT_EQ(view->GetColumn(3)->GetAlignment(), wxALIGN_RIGHT);

    // One column is changed and one left alone: saving must write 222 for the first and keep 90
    // for the other. Settle lets the view take the new width before SaveLayout reads it.
    view->GetColumn(0)->SetWidth(222);
    Settle();
    page->SaveLayout();
    EXPECT_EQ(COptions::GetInt(OPT_PAGE_ACCOUNT_COLUMN_NAME), 222);
    EXPECT_EQ(COptions::GetInt(OPT_PAGE_ACCOUNT_COLUMN_REMAIN), 90);
}

TEST_F(TreePageTest, BillsPageShowsGroupsAndArticles)
{
    auto* page = MakePage<CBillPage>();
    EXPECT_EQ(StatusText(), wxString(L"Всего 32 статей в 10 группах"));
    const wxDataViewItem root = page->GetModel()->GetRoot();
    const wxDataViewItemArray groups = Children(page, root);
    ASSERT_EQ(groups.size(), 10u);
    EXPECT_EQ(page->GetModel()->GetName(groups[0]), wxString(L"Гигиена и здоровье"));
    EXPECT_EQ(Children(page, groups[0]).size(), 4u);
    EXPECT_FALSE(page->GetView()->IsExpanded(groups[0]));

    const wxDataViewCtrl* view = page->GetView();
    ASSERT_EQ(view->GetColumnCount(), 8u);
    EXPECT_EQ(view->GetColumn(2)->GetTitle(), wxString(L"Кр"));
    EXPECT_EQ(view->GetColumn(6)->GetTitle(), wxString(L"Нам должны"));
    // Default widths, widened where the heading needs more; saving keeps the stored defaults.
    EXPECT_GE(view->GetColumn(1)->GetWidth(), 50);
    // The flags' fixed 40 px, or what their heading needs.
    const auto flagWidth = [view](unsigned int column)
    { return std::max(40, HeadingWidth(view, view->GetColumn(column)->GetTitle())); };
    EXPECT_EQ(view->GetColumn(4)->GetWidth(), flagWidth(4));
    EXPECT_GE(view->GetColumn(6)->GetWidth(), 120);
    page->SaveLayout();
    EXPECT_EQ(COptions::GetInt(OPT_PAGE_BILL_COLUMN_DEBET), 120);

    // A debt article shows its three flags and both amounts through the page's model.
    const wxDataViewItem debtor = page->GetModel()->FindItem(BillNamed(L"Должник")->UID);
    EXPECT_EQ(page->GetModel()->GetText(debtor, 5), "0.00");
    EXPECT_EQ(page->GetModel()->GetText(debtor, 6), "0.00");
    for (unsigned int column = 2; column <= 4; ++column)
    {
        wxVariant value;
        page->GetModel()->GetValue(value, debtor, column);
        wxBitmap flag;
        // The variant's stream operator takes the bitmap out; without an image in the cell the
        // bitmap would not be OK.
        flag << value;
        EXPECT_TRUE(flag.IsOk()) << column;
    }

    // Two kinds of column are set against each other. The amount's width is a setting, so 77 is
    // stored and comes back, even if the heading would need more. The flag's width is fixed, so 99
    // gives way to the computed one on LoadLayout.
    view->GetColumn(6)->SetWidth(77);
    view->GetColumn(2)->SetWidth(99);
    Settle();
    page->SaveLayout();
    EXPECT_EQ(COptions::GetInt(OPT_PAGE_BILL_COLUMN_DEBET), 77);
    page->LoadLayout();
    Settle();
    EXPECT_EQ(view->GetColumn(6)->GetWidth(), 77);
    EXPECT_EQ(view->GetColumn(2)->GetWidth(), flagWidth(2));
}

TEST_F(TreePageTest, AddPutsTheNewRowUnderTheSelectedGroup)
{
    const int group = AddAccountGroup(L"Вклады");
    const int member = AddAccount(L"Депозит", 0, group);
    auto* page = MakePage<CAccountPage>();
    struct Case
    {
        int selected; // -999: nothing selected
        bool isGroup;
        int expectedGroup;
    };
    // With nothing selected the record goes to the top, group 0. A selected account passes on its
    // own group, a selected group is itself the parent, and the wallet lies at the top, so a group
    // added from it does too.
    const Case cases[] = {{-999, false, 0},
                          {-999, true, 0},
                          {member, false, group},
                          {group, false, group},
                          {AccountNamed(L"Кошелёк")->UID, true, 0}};
    int n = 0;
    for (const Case& c : cases)
    {
        // Each addition leaves the new row selected, so the starting selection has to be set anew
        // for every case.
        Select(page, c.selected);
        const wxString name = wxString::Format("added %d", n++);
        AddThroughPage<CAccountDialog>(page, c.isGroup, name);
        const wxDataViewItem added = page->GetView()->GetSelection();
        ASSERT_TRUE(added.IsOk()) << name;
        const TAccount* record = FindAccount(page->GetModel()->GetUid(added));
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->NAME, name);
        EXPECT_EQ(record->GROUP, c.expectedGroup) << name;
        // The sign of the UID tells the two kinds apart: below zero for a group, otherwise an
        // account.
        EXPECT_EQ(record->UID < 0, c.isGroup);
        // The new row is the last child of its parent until the next refresh.
        const wxDataViewItem parent = page->GetModel()->GetParent(added);
        EXPECT_EQ(page->GetModel()->GetUid(parent), c.expectedGroup);
        EXPECT_EQ(Children(page, parent).back(), added);
    }
    // Two default accounts, the deposit and the three added make 6; the group made at the start
    // and the two added make 3.
    EXPECT_EQ(StatusText(), wxString(L"Всего 6 счетов в 3 группах"));

    // Edit renames the selected row; the root row opens no editor.
    Select(page, member);
    WhenModal<CAccountDialog>(
        [](CAccountDialog* d)
        {
            static_cast<wxTextCtrl*>(d->FindWindow("name"))->SetValue(L"Срочный вклад");
            ClickButton(d, wxID_OK);
        });
    page->EditItem();
    EXPECT_EQ(page->GetModel()->GetName(page->GetModel()->FindItem(member)), wxString(L"Срочный вклад"));
    Shown shown;
    Select(page, 0);
    // No box is expected for the root row. Optional() keeps wxTEST_DIALOG from failing when none
    // opens, and the count of 0 below is the actual check.
    wxTEST_DIALOG(page->EditItem(), ExpectMessage(wxID_OK, &shown).Optional());
    wxTEST_DIALOG(page->DeleteItem(), ExpectMessage(wxID_OK, &shown).Optional());
    EXPECT_EQ(shown.count, 0);
}

TEST_F(TreePageTest, DeleteIsRefusedForRecordsInUse)
{
    auto* accounts = MakePage<CAccountPage>();
    const int wallet = AccountNamed(L"Кошелёк")->UID;
    const int bank = AccountNamed(L"Банковский счёт")->UID;
    const int food = BillNamed(L"Продукты")->UID;
    // One operation ties up two records, the wallet as its account and the food article, so both
    // refusals about the journal rest on it.
    AddOperation(OPER_EXPENSE, Day(10), wallet, food, 500, 500);
    TEvent* event = NewEvent();
    ASSERT_NE(event, nullptr);
    event->TYPE = OPER_TRANSFER;
    // The bank account is named by DEST alone and has no operation of its own, so the refusal has
    // to come from the planned event.
    event->SOURCE = 0;
    event->DEST = bank;
    ASSERT_TRUE(UpdateEvent(event));
    auto* bills = MakePage<CBillPage>();

    struct Case
    {
        CTreePage* page;
        int uid;
        const wchar_t* message;
    };
    // Each row has a different reason for the refusal, and the text must name that reason. Both
    // pages are open in the same frame.
    const Case cases[] = {
        {accounts, wallet, L"Невозможно удалить выбранный счёт.\nВ журнале есть операции по этому счёту."},
        {accounts, bank, L"Невозможно удалить выбранный счёт.\nEсть запланированные задания по этому счёту."},
        {bills, BillNamed(L"Питание")->UID, L"Невозможно удалить выбранную группу.\nГруппа не пуста."},
        {bills, food, L"Невозможно удалить выбранную статью.\nВ журнале есть операции по этой статье."},
    };
    for (const Case& c : cases)
    {
        Shown shown;
        Select(c.page, c.uid);
        wxTEST_DIALOG(c.page->DeleteItem(), ExpectMessage(wxID_OK, &shown));
        EXPECT_EQ(shown.message, wxString(c.message));
        EXPECT_EQ(shown.caption, wxString(L"Невозможно удалить..."));
        // The row must still be in the page's tree; the records themselves are checked after the
        // loop.
        EXPECT_TRUE(c.page->GetModel()->FindItem(c.uid).IsOk());
    }
    EXPECT_NE(FindAccount(wallet), nullptr);
    EXPECT_NE(FindAccount(bank), nullptr);
    EXPECT_NE(FindBill(food), nullptr);
}

TEST_F(TreePageTest, DeleteAsksAndRemovesTheRecord)
{
    auto* page = MakePage<CAccountPage>();
    const int wallet = AccountNamed(L"Кошелёк")->UID;
    Select(page, wallet);
    Shown shown;
    wxTEST_DIALOG(page->DeleteItem(), ExpectMessage(wxID_NO, &shown));
    EXPECT_EQ(shown.message, wxString(L"Вы действительно хотите удалить счёт 'Кошелёк'?"));
    EXPECT_EQ(shown.caption, wxString(L"Удаление счета/группы"));
    // No is the default button, so pressing Enter by habit does not delete anything.
    EXPECT_TRUE(shown.style & wxNO_DEFAULT);
    EXPECT_NE(FindAccount(wallet), nullptr);

    // The row is not selected again: answering No must leave the selection as it was for this
    // second call to reach the wallet.
    wxTEST_DIALOG(page->DeleteItem(), ExpectMessage(wxID_YES, &shown));
    EXPECT_EQ(FindAccount(wallet), nullptr);
    EXPECT_FALSE(page->GetModel()->FindItem(wallet).IsOk());
    EXPECT_EQ(StatusText(), wxString(L"Всего 1 счетов в 0 группах"));
}

TEST_F(TreePageTest, DeletingAnArticleRemovesItsBudgetsOfEveryYear)
{
    const int hobby = BillNamed(L"Хобби")->UID;
    const int books = BillNamed(L"Кино и театр")->UID;
    // Two years for two articles make four budgets. Those of the second article are there to show
    // that the deletion does not reach further than its own article.
    for (int year : {2023, 2024})
    {
        for (int article : {hobby, books})
        {
            TBudget plan = GetBudget(year, article);
            // The pair has no stored budget yet, so year and article are filled in before saving.
            plan.YEAR = year;
            plan.ARTICLE = article;
            plan.DEPENSE[2] = 1000;
            ASSERT_TRUE(SaveBudget(plan));
        }
    }
    auto* page = MakePage<CBillPage>();
    Select(page, hobby);
    Shown shown;
    wxTEST_DIALOG(page->DeleteItem(), ExpectMessage(wxID_YES, &shown));
    EXPECT_EQ(shown.message, wxString(L"Вы действительно хотите удалить статью 'Хобби'?"));
    EXPECT_EQ(FindBill(hobby), nullptr);
    // A UID of -1 marks a budget that is not stored.
    EXPECT_EQ(GetBudget(0, hobby).UID, -1);
    EXPECT_NE(GetBudget(2023, books).UID, -1);
    // One article fewer than the default 32, and the 10 groups unchanged.
    EXPECT_EQ(StatusText(), wxString(L"Всего 31 статей в 10 группах"));
}

TEST_F(TreePageTest, DragAndDropMovesARowIntoAnotherGroup)
{
    const int outer = AddAccountGroup(L"Внешняя");
    const int inner = AddAccountGroup(L"Внутренняя", outer);
    const int wallet = AccountNamed(L"Кошелёк")->UID;
    auto* page = MakePage<CAccountPage>();
    CTreeModel* model = page->GetModel();
    // Looks the row up by UID at each use instead of holding an item across moves and rebuilds of
    // the tree.
    const auto item = [model](int uid) { return model->FindItem(uid); };

    EXPECT_FALSE(SendDrag(page, wxEVT_DATAVIEW_ITEM_DROP, item(inner), "ACCOUNT")); // no drag began
    ASSERT_TRUE(SendDrag(page, wxEVT_DATAVIEW_ITEM_BEGIN_DRAG, item(wallet)));
    EXPECT_EQ(StatusText(), wxString(L"Перетащите счет в выбранную группу"));
    // Targets refused for the wallet: itself, another account, which cannot hold rows, and the
    // empty area below the rows. A group is accepted.
    EXPECT_FALSE(SendDrag(page, wxEVT_DATAVIEW_ITEM_DROP_POSSIBLE, item(wallet)));
    EXPECT_FALSE(
        SendDrag(page, wxEVT_DATAVIEW_ITEM_DROP_POSSIBLE, item(AccountNamed(L"Банковский счёт")->UID)));
    EXPECT_FALSE(SendDrag(page, wxEVT_DATAVIEW_ITEM_DROP_POSSIBLE, wxDataViewItem()));
    EXPECT_TRUE(SendDrag(page, wxEVT_DATAVIEW_ITEM_DROP_POSSIBLE, item(inner)));
    // The text names the kind of record dragged, and the accounts page takes just "ACCOUNT". A
    // drop refused for its text or its target does not end the drag: the good drop below succeeds
    // without a new start.
    EXPECT_FALSE(SendDrag(page, wxEVT_DATAVIEW_ITEM_DROP, item(inner), "BILL"));
    EXPECT_FALSE(SendDrag(page, wxEVT_DATAVIEW_ITEM_DROP, item(wallet), "ACCOUNT"));
    EXPECT_EQ(FindAccount(wallet)->GROUP, 0);

    EXPECT_TRUE(SendDrag(page, wxEVT_DATAVIEW_ITEM_DROP, item(inner), "ACCOUNT"));
    EXPECT_EQ(FindAccount(wallet)->GROUP, inner);
    EXPECT_EQ(model->GetParent(item(wallet)), item(inner));
    // After the move the row is selected and its new group is open, so the user sees where it
    // went.
    EXPECT_EQ(page->GetView()->GetSelection(), item(wallet));
    EXPECT_TRUE(page->GetView()->IsExpanded(item(inner)));
    EXPECT_EQ(StatusText(), "");
    // The drag is over: a second drop does nothing.
    EXPECT_FALSE(SendDrag(page, wxEVT_DATAVIEW_ITEM_DROP, model->GetRoot(), "ACCOUNT"));

    // A group cannot go into its own descendant; a rebuild during a drag leaves nothing to drop.
    ASSERT_TRUE(SendDrag(page, wxEVT_DATAVIEW_ITEM_BEGIN_DRAG, item(outer)));
    // Inner lies in outer, so this move would cut both off from the root in a loop. The hover and
    // the drop are tested apart, since each must refuse by itself.
    EXPECT_FALSE(SendDrag(page, wxEVT_DATAVIEW_ITEM_DROP_POSSIBLE, item(inner)));
    EXPECT_FALSE(SendDrag(page, wxEVT_DATAVIEW_ITEM_DROP, item(inner), "ACCOUNT"));
    page->RefreshData();
    EXPECT_FALSE(SendDrag(page, wxEVT_DATAVIEW_ITEM_DROP, model->GetRoot(), "ACCOUNT"));
    EXPECT_EQ(FindAccount(outer)->GROUP, 0);
    EXPECT_EQ(FindAccount(inner)->GROUP, outer);

    // The move is in the file.
    CloseDatabase();
    // The records are read afresh from here on, which is why the test keeps UIDs and looks the
    // accounts up again.
    ASSERT_TRUE(OpenDatabase());
    ASSERT_NE(FindAccount(wallet), nullptr);
    EXPECT_EQ(FindAccount(wallet)->GROUP, inner);
    page->RefreshData();
    EXPECT_EQ(model->GetParent(item(wallet)), item(inner));
}

TEST_F(TreePageTest, BillsPageDropsOnlyArticleDrags)
{
    auto* page = MakePage<CBillPage>();
    CTreeModel* model = page->GetModel();
    const int salary = BillNamed(L"Зарплата")->UID;
    const int food = BillNamed(L"Питание")->UID;
    ASSERT_TRUE(SendDrag(page, wxEVT_DATAVIEW_ITEM_BEGIN_DRAG, model->FindItem(salary)));
    // The text of the other page is refused, yet the drag goes on: the next drop, with "BILL", is
    // accepted.
    EXPECT_FALSE(SendDrag(page, wxEVT_DATAVIEW_ITEM_DROP, model->FindItem(food), "ACCOUNT"));
    EXPECT_TRUE(SendDrag(page, wxEVT_DATAVIEW_ITEM_DROP, model->GetRoot(), "BILL"));
    // Dropping on the root row means group 0, the top level.
    EXPECT_EQ(FindBill(salary)->GROUP, 0);
    EXPECT_EQ(model->GetParent(model->FindItem(salary)), model->GetRoot());
}

TEST_F(TreePageTest, PrintoutListsEveryRowWithNamesEscaped)
{
    const int group = AddAccountGroup(L"R&D <lab>");
    AddAccount(L"A<B>", 0, group, 1234);
    auto* page = MakePage<CAccountPage>();
    const wxString html = page->BuildPrintHtml();
    EXPECT_TRUE(html.Contains(L"<h2 align='center'>Дерево счетов</h2>"));
    EXPECT_TRUE(html.Contains(L"<tr><th>Наименование</th><th>Валюта</th><th>Остаток</th></tr>"));
    // The group's row has empty cells for currency and balance. It is not indented, because the
    // root row is left out and the groups under it become the first level.
    EXPECT_TRUE(html.Contains("<tr><td>R&amp;D &lt;lab&gt;</td><td></td><td align='right'></td></tr>"));
    EXPECT_TRUE(html.Contains("<tr><td>&nbsp;&nbsp;A&lt;B&gt;</td><td>"));
    // The 1234 stored for the account is printed with two decimals, as 12.34.
    EXPECT_TRUE(html.Contains("<td align='right'>12.34</td></tr>"));
    EXPECT_FALSE(html.Contains("A<B>"));
    // The root row belongs to the view on screen and is not printed.
    EXPECT_FALSE(html.Contains(L"Все счета"));

    auto* bills = MakePage<CBillPage>();
    const wxString billHtml = bills->BuildPrintHtml();
    EXPECT_TRUE(billHtml.Contains(L"<tr><th>Наименование</th></tr>"));
    EXPECT_TRUE(
        billHtml.Contains(L"<tr><td>Питание</td></tr><tr><td>&nbsp;&nbsp;Алкогольные напитки</td></tr>"));

    // The print button opens the preview.
    ShowFrame();
    // Sent to the page itself, so no print button has to be found.
    wxCommandEvent print(wxEVT_BUTTON, wxID_PRINT);
    page->GetEventHandler()->ProcessEvent(print);
    wxPreviewFrame* preview = WaitForPreviewFrame();
    ASSERT_NE(preview, nullptr);
    preview->Close(true);
    wxYield();
}

TEST_F(TreePageTest, ReleasedPageShowsNothingUntilRefreshed)
{
    auto* page = MakePage<CAccountPage>();
    // A released page holds no rows, so the database can be closed and reopened beneath it;
    // RefreshData then builds the tree from the records just loaded.
    page->ReleaseData();
    EXPECT_TRUE(Children(page, page->GetModel()->GetRoot()).empty());
    CloseDatabase();
    ASSERT_TRUE(OpenDatabase());
    page->RefreshData();
    EXPECT_EQ(Children(page, page->GetModel()->GetRoot()).size(), 2u);
    EXPECT_EQ(page->GetModel()->GetName(page->GetModel()->GetRoot()), wxString(L"Все счета"));
}

// While its width is the default, the names column widens to the names the tree holds (each indented by
// its depth), up to twice its default; the default stays stored, and a width the user set stays as set.
TEST_F(TreePageTest, TheNamesColumnWidensToItsNamesUntilTheUserSetsAWidth)
{
    const TBill* group = AddTestBill(true, L"Свободное время, отдых и путешествия", 0, 0);
    const TBill* article = AddTestBill(false, L"Летний отдых на море всей семьёй", BILL_EXPENSE, group->UID);
    auto* page = MakePage<CBillPage>();
    wxDataViewCtrl* view = page->GetView();
    const wxDataViewItem groupRow = page->GetModel()->FindItem(group->UID);
    // The article's row has no rectangle while its group is collapsed, so the group is opened
    // before the cells are measured.
    view->Expand(groupRow);
    Settle();
    for (const wxDataViewItem& row : {groupRow, page->GetModel()->FindItem(article->UID)})
    {
        const wxString name = page->GetModel()->GetName(row);
        const wxRect cell = view->GetItemRect(row, view->GetColumn(0)); // after the indentation
        ASSERT_FALSE(cell.IsEmpty()) << name;
        EXPECT_LE(IconAndNameWidth(view, name), cell.width) << name;
    }
    page->SaveLayout();
    // The column on screen is wider than its default, yet saving must not take that for a width
    // the user chose; otherwise it would stop following the names.
    EXPECT_TRUE(COptions::HoldsDefault(OPT_PAGE_BILL_COLUMN_NAME));

    // The width the default gives on screen, taken as the base for the limit: the 64 wide letters
    // need more than twice that, so the column has to stop at exactly 2 * shown.
    const int shown = ShownColumnWidth(view, view->GetColumn(0)->GetTitle(), OPT_PAGE_BILL_COLUMN_NAME);
    AddTestBill(false, wxString('W', 64), BILL_EXPENSE, group->UID); // the longest name an article may have
    page->RefreshData();
    Settle();
    EXPECT_EQ(view->GetColumn(0)->GetWidth(), 2 * shown);

    // The long name is still in the tree, so a refresh that went on fitting the column would widen
    // it again. The 222 must hold through the refresh and then be stored.
    view->GetColumn(0)->SetWidth(222);
    Settle();
    page->RefreshData();
    Settle();
    EXPECT_EQ(view->GetColumn(0)->GetWidth(), 222);
    page->SaveLayout();
    EXPECT_EQ(COptions::GetInt(OPT_PAGE_BILL_COLUMN_NAME), 222);
}
