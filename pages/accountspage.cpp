/*
 * Adapts the generic record tree page to accounts. AccountPageSetup supplies the control ids,
 * texts and columns that the constructor passes to the base class together with a new
 * AccountTreeModel. AccountPageTraits maps the record operations to the account functions, and the
 * event table leads the button and menu commands to the handlers. The same ids appear in the setup
 * and in the event table, so a command added to one needs its counterpart in the other.
 */
#include "pages/accountspage.h"

#include "core/options.h"
#include "datamodels/accountmodel.h"
#include "dbengine/database.h"

namespace
{
// These ids are obtained during static initialization, which follows the order of definition
// within a source file. They must therefore stay above the event table, which reads them.
const wxWindowID ID_ACCOUNT_VIEW = wxWindow::NewControlId();
const wxWindowID ID_ACCOUNT_ADD_GROUP = wxWindow::NewControlId();
const wxWindowID ID_ACCOUNT_MENU_ADD_GROUP = wxWindow::NewControlId();
const wxWindowID ID_ACCOUNT_MENU_ADD = wxWindow::NewControlId();
const wxWindowID ID_ACCOUNT_MENU_EDIT = wxWindow::NewControlId();
const wxWindowID ID_ACCOUNT_MENU_DELETE = wxWindow::NewControlId();

// Built anew on each call, so that the _() lookups run when a page is constructed and use the
// translations loaded by then. Static texts would be looked up before main().
TreePageSetup AccountPageSetup()
{
    TreePageSetup setup;
    setup.viewId = ID_ACCOUNT_VIEW;
    setup.addGroupId = ID_ACCOUNT_ADD_GROUP;
    setup.menuAddGroupId = ID_ACCOUNT_MENU_ADD_GROUP;
    setup.menuAddId = ID_ACCOUNT_MENU_ADD;
    setup.menuEditId = ID_ACCOUNT_MENU_EDIT;
    setup.menuDeleteId = ID_ACCOUNT_MENU_DELETE;
    setup.addCaption = _(L"Новый счёт");
    setup.menuAddText = _(L"счёт");
    setup.menuAddHelp = _(L"Добавить новый счёт");
    setup.menuEditHelp = _(L"Редактировать параметры счёта");
    setup.menuDeleteHelp = _(L"Удалить выбранный счёт");
    // Unlike the texts around it, this one is not translated, so it is the same in every language.
    setup.dragText = "ACCOUNT";
    setup.dragHint = _(L"Перетащите счет в выбранную группу");
    setup.usageGroup = _(L"Невозможно удалить выбранную группу.\nГруппа не пуста.");
    setup.usageOperation = _(L"Невозможно удалить выбранный счёт.\nВ журнале есть операции по этому счёту.");
    // The second line begins with a Latin "E": the text is the message id as it stands.
    setup.usageEvent = _(L"Невозможно удалить выбранный счёт.\nEсть запланированные задания по этому счёту.");
    // A translation must keep the single %s here and in the next question.
    setup.askDeleteGroup = _(L"Вы действительно хотите удалить группу '%s'?");
    setup.askDeleteItem = _(L"Вы действительно хотите удалить счёт '%s'?");
    setup.deleteCaption = _(L"Удаление счета/группы");
    // The two %i stand for accounts first and groups second; a translation must keep that order.
    setup.statusFormat = _(L"Всего %i счетов в %i группах");
    setup.printTitle = _(L"Дерево счетов");
    setup.printHeader = _(L"Печать дерева счетов");
    // The context "opening amount" lets this caption be translated apart from the same word used
    // elsewhere. The last column has no caption, and -1 where the others name an option.
    setup.columns = {
        {_(L"Наименование"), TreePageColumn::ICON_TEXT, AccountTreeModel::COL_NAME,
         OPT_PAGE_ACCOUNT_COLUMN_NAME, 0, wxALIGN_NOT},
        {_(L"Цвет"), TreePageColumn::BITMAP, AccountTreeModel::COL_COLOR, OPT_PAGE_ACCOUNT_COLUMN_COLOR, 0,
         wxALIGN_CENTER},
        {_(L"Валюта"), TreePageColumn::TEXT, AccountTreeModel::COL_MONEY, OPT_PAGE_ACCOUNT_COLUMN_MONEY, 0,
         wxALIGN_NOT},
        {wxGETTEXT_IN_CONTEXT("opening amount", L"Остаток"), TreePageColumn::TEXT,
         AccountTreeModel::COL_REMAIN, OPT_PAGE_ACCOUNT_COLUMN_REMAIN, 0, wxALIGN_RIGHT},
        {wxEmptyString, TreePageColumn::TEXT, AccountTreeModel::COL_BLANK, -1, 0, wxALIGN_CENTER},
    };
    setup.printColumns = {
        {_(L"Валюта"), AccountTreeModel::COL_MONEY, false},
        {wxGETTEXT_IN_CONTEXT("opening amount", L"Остаток"), AccountTreeModel::COL_REMAIN, true},
    };
    return setup;
}
} // namespace

// This and the following traits methods only forward, adding no checks of their own; results and
// failures are those of the account functions.
TAccount* AccountPageTraits::Find(int uid)
{
    return FindAccount(uid);
}

int AccountPageTraits::Count()
{
    return GetAccountCount();
}

TAccount* AccountPageTraits::At(int index)
{
    return GetAccount(index);
}

int AccountPageTraits::Usage(const TAccount* account)
{
    return GetAccountUsage(account);
}

bool AccountPageTraits::Remove(TAccount* account)
{
    return DeleteAccount(account);
}

bool AccountPageTraits::Update(TAccount* account)
{
    return UpdateAccount(account);
}

// The button and both add commands share OnAdd, and the event's id tells them apart. Naming the
// base class chains its table, so events not listed here are looked up there.
wxBEGIN_EVENT_TABLE(CAccountPage, CRecordTreePage<AccountPageTraits>)
    EVT_BUTTON(ID_ACCOUNT_ADD_GROUP, CAccountPage::OnAdd)
    EVT_MENU(ID_ACCOUNT_MENU_ADD_GROUP, CAccountPage::OnAdd)
    EVT_MENU(ID_ACCOUNT_MENU_ADD, CAccountPage::OnAdd)
    EVT_MENU(ID_ACCOUNT_MENU_EDIT, CAccountPage::OnEdit)
    EVT_MENU(ID_ACCOUNT_MENU_DELETE, CAccountPage::OnDelete)
wxEND_EVENT_TABLE()

CAccountPage::CAccountPage(wxWindow* parent, wxWindowID id)
    : CRecordTreePage<AccountPageTraits>(parent, id, AccountPageSetup(), new AccountTreeModel)
{
}
