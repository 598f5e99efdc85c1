/*
 * Supplies what the shared tree page needs to work on articles. BillPageSetup gathers the ids,
 * texts and columns, BillPageTraits forwards record operations to the database functions, and the
 * constructor hands the setup and a new BillTreeModel to the base class. The event table then ties
 * this page's own ids to handlers of the base.
 */
#include "pages/billspage.h"

#include "core/options.h"
#include "datamodels/billmodel.h"
#include "dbengine/database.h"

namespace
{
// The setup and the event table must use the same ids: the setup gives them to the controls, the
// table routes their events.
const wxWindowID ID_BILL_VIEW = wxWindow::NewControlId();
const wxWindowID ID_BILL_ADD_GROUP = wxWindow::NewControlId();
const wxWindowID ID_BILL_MENU_ADD_GROUP = wxWindow::NewControlId();
const wxWindowID ID_BILL_MENU_ADD = wxWindow::NewControlId();
const wxWindowID ID_BILL_MENU_EDIT = wxWindow::NewControlId();
const wxWindowID ID_BILL_MENU_DELETE = wxWindow::NewControlId();

// Called while a page is constructed, so the texts are translated in the language in force at that
// moment.
TreePageSetup BillPageSetup()
{
    TreePageSetup setup;
    setup.viewId = ID_BILL_VIEW;
    setup.addGroupId = ID_BILL_ADD_GROUP;
    setup.menuAddGroupId = ID_BILL_MENU_ADD_GROUP;
    setup.menuAddId = ID_BILL_MENU_ADD;
    setup.menuEditId = ID_BILL_MENU_EDIT;
    setup.menuDeleteId = ID_BILL_MENU_DELETE;
    setup.addCaption = _(L"Новая статья");
    setup.menuAddText = _(L"статью");
    setup.menuAddHelp = _(L"Добавить новую статью");
    setup.menuEditHelp = _(L"Редактировать параметры статьи");
    setup.menuDeleteHelp = _(L"Удалить выбранную статью");
    setup.dragText = "BILL";
    setup.dragHint = _(L"Перетащите статью в выбранную группу");
    setup.usageGroup = _(L"Невозможно удалить выбранную группу.\nГруппа не пуста.");
    setup.usageOperation =
        _(L"Невозможно удалить выбранную статью.\nВ журнале есть операции по этой статье.");
    setup.usageEvent =
        _(L"Невозможно удалить выбранную статью.\nЕсть запланированные задания по этой статье.");
    // The %s takes the name of the record, so a translation must keep it.
    setup.askDeleteGroup = _(L"Вы действительно хотите удалить группу '%s'?");
    setup.askDeleteItem = _(L"Вы действительно хотите удалить статью '%s'?");
    setup.deleteCaption = _(L"Удаление статьи/группы");
    // The two numbers are filled in by position, articles before groups; a translation must keep
    // both %i in that order.
    setup.statusFormat = _(L"Всего %i статей в %i группах");
    setup.printTitle = _(L"Дерево статей");
    setup.printHeader = _(L"Печать дерева статей");
    // The columns stand in the order given here. A column with an OPT_ id has a stored width and
    // gives 0 as its fixed one; the three flag columns have -1 for the option and a fixed width of
    // 40. The last, untitled column has neither.
    setup.columns = {
        {_(L"Наименование"), TreePageColumn::ICON_TEXT, BillTreeModel::COL_NAME, OPT_PAGE_BILL_COLUMN_NAME, 0,
         wxALIGN_NOT},
        {_(L"Цвет"), TreePageColumn::BITMAP, BillTreeModel::COL_COLOR, OPT_PAGE_BILL_COLUMN_COLOR, 0,
         wxALIGN_CENTER},
        {_(L"Кр"), TreePageColumn::BITMAP, BillTreeModel::COL_CREDIT_FLAG, -1, 40, wxALIGN_CENTER},
        {_(L"Пр"), TreePageColumn::BITMAP, BillTreeModel::COL_INCOME_FLAG, -1, 40, wxALIGN_CENTER},
        {_(L"Рс"), TreePageColumn::BITMAP, BillTreeModel::COL_EXPENSE_FLAG, -1, 40, wxALIGN_CENTER},
        {_(L"Мы должны"), TreePageColumn::TEXT, BillTreeModel::COL_CREDIT, OPT_PAGE_BILL_COLUMN_CREDIT, 0,
         wxALIGN_RIGHT},
        {_(L"Нам должны"), TreePageColumn::TEXT, BillTreeModel::COL_DEBET, OPT_PAGE_BILL_COLUMN_DEBET, 0,
         wxALIGN_RIGHT},
        {wxEmptyString, TreePageColumn::TEXT, BillTreeModel::COL_COUNT, -1, 0, wxALIGN_CENTER},
    };
    return setup;
}
} // namespace

TBill* BillPageTraits::Find(int uid)
{
    return FindBill(uid);
}

int BillPageTraits::Count()
{
    return GetBillCount();
}

TBill* BillPageTraits::At(int index)
{
    return GetBill(index);
}

int BillPageTraits::Usage(const TBill* bill)
{
    return GetBillUsage(bill);
}

bool BillPageTraits::Remove(TBill* bill)
{
    // Calls the function that deletes the plans too; deleting the article alone would leave plans
    // that refer to it.
    return DeleteBillAndPlans(bill);
}

bool BillPageTraits::Update(TBill* bill)
{
    return UpdateBill(bill);
}

// The button and both "add" menu items share OnAdd, so that handler has to tell a group from an
// article by the id of the event.
wxBEGIN_EVENT_TABLE(CBillPage, CRecordTreePage<BillPageTraits>)
    EVT_BUTTON(ID_BILL_ADD_GROUP, CBillPage::OnAdd)
    EVT_MENU(ID_BILL_MENU_ADD_GROUP, CBillPage::OnAdd)
    EVT_MENU(ID_BILL_MENU_ADD, CBillPage::OnAdd)
    EVT_MENU(ID_BILL_MENU_EDIT, CBillPage::OnEdit)
    EVT_MENU(ID_BILL_MENU_DELETE, CBillPage::OnDelete)
wxEND_EVENT_TABLE()

CBillPage::CBillPage(wxWindow* parent, wxWindowID id)
    : CRecordTreePage<BillPageTraits>(parent, id, BillPageSetup(), new BillTreeModel)
{
}
