#include "app/appframe.h"

#include "app/appicon.h"
#include "app/autobackup.h"
#include "app/helpcontroller.h"
#include "app/tabstrip.h"
#include "app/windowrect.h"
#include "core/apptexts.h"
#include "core/folders.h"
#include "core/options.h"
#include "dbengine/eventschedule.h"
#include "dialogs/aboutdialog.h"
#include "dialogs/doeventdialog.h"
#include "dialogs/settingsdialog.h"
#include "dialogs/updatedialog.h"
#include "gui/bitmaps.h"
#include "gui/fontscale.h"
#include "gui/screenfit.h"
#include "pages/accountspage.h"
#include "pages/analyzepage.h"
#include "pages/billspage.h"
#include "pages/budgetpage.h"
#include "pages/debtpage.h"
#include "pages/eventpage.h"
#include "pages/moneypage.h"
#include "pages/page.h"
#include "pages/page_jurnal.h"
#include "pages/reportpage.h"
#include "tools/creditcalc.h"
#include "tools/depositcalc.h"

#include <algorithm>

#include <wx/control.h>
#include <wx/filename.h>
#include <wx/icon.h>
#include <wx/imaglist.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statusbr.h>
#include <wx/wupdlock.h>

namespace
{
// Identifiers of the commands without a standard one, the status bar, the notebook and the pages.
const wxWindowID ID_MENU_PRINT = wxWindow::NewControlId();
const wxWindowID ID_MENU_DEPOSIT_CALC = wxWindow::NewControlId();
const wxWindowID ID_MENU_CREDIT_CALC = wxWindow::NewControlId();
const wxWindowID ID_MENU_DATABASE = wxWindow::NewControlId();
const wxWindowID ID_MENU_BACKUP = wxWindow::NewControlId();
const wxWindowID ID_MENU_RESTORE = wxWindow::NewControlId();
const wxWindowID ID_MENU_RESTORE_FILE = wxWindow::NewControlId();
const wxWindowID ID_MENU_CLEAR = wxWindow::NewControlId();
const wxWindowID ID_MENU_UPDATE = wxWindow::NewControlId();
const wxWindowID ID_STATUSBAR = wxWindow::NewControlId();
const wxWindowID ID_NOTEBOOK = wxWindow::NewControlId();
const wxWindowID ID_FIRST_PAGE = wxWindow::NewControlId(appFrame::PAGE_COUNT); // one per page, in tab order

const int kPageImageSize = 32;
// Both edges of the frame around its client area, as GTK draws them.
const int kFrameEdge = 4;

struct PageTab
{
    const wchar_t* text;
    const char* image;
};

const PageTab kTabs[appFrame::PAGE_COUNT] = {
    {wxTRANSLATE(L"Журнал"), "page_journal"}, {wxTRANSLATE(L"Счета"), "page_account"},
    {wxTRANSLATE(L"Статьи"), "page_bill"},    {wxTRANSLATE(L"Валюты"), "page_valuta"},
    {wxTRANSLATE(L"Долги"), "page_credit"},   {wxTRANSLATE(L"Отчёты"), "page_report"},
    {wxTRANSLATE(L"Анализ"), "page_analyze"}, {wxTRANSLATE(L"Планирование"), "page_plan"},
    {wxTRANSLATE(L"Бюджет"), "page_budget"},
};
} // namespace

appFrame::appFrame(wxWindow* parent, wxWindowID id)
    : wxFrame(parent, id, GetAppTitle(), wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE)
{
    m_menuBar = new wxMenuBar;
    m_menuBar->Append(CreateFileMenu(), _(L"Файл"));
    m_menuBar->Append(CreateServiceMenu(), _(L"Сервис"));
    m_menuBar->Append(CreateHelpMenu(), _(L"Помощь"));
    SetMenuBar(m_menuBar);

    CreateStatusLine();
    CreatePages();

    Bind(wxEVT_MENU, &appFrame::OnBackup, this, ID_MENU_BACKUP);
    Bind(wxEVT_MENU, &appFrame::OnRestoreFromFile, this, ID_MENU_RESTORE_FILE);
    Bind(wxEVT_MENU, &appFrame::OnClearDatabase, this, ID_MENU_CLEAR);
    Bind(wxEVT_MENU, &appFrame::OnSettings, this, wxID_PREFERENCES);
    Bind(wxEVT_MENU, &appFrame::OnCheckUpdate, this, ID_MENU_UPDATE);
    Bind(wxEVT_MENU, &appFrame::OnHelp, this, wxID_HELP);
    Bind(wxEVT_MENU, &appFrame::OnCreditCalc, this, ID_MENU_CREDIT_CALC);
    Bind(wxEVT_MENU, &appFrame::OnDepositCalc, this, ID_MENU_DEPOSIT_CALC);
    Bind(wxEVT_MENU, &appFrame::OnPrint, this, ID_MENU_PRINT);
    Bind(wxEVT_UPDATE_UI, &appFrame::OnUpdatePrint, this, ID_MENU_PRINT);
    Bind(wxEVT_CLOSE_WINDOW, &appFrame::OnClose, this);
    Bind(wxEVT_MENU, &appFrame::OnExit, this, wxID_EXIT);
    Bind(wxEVT_MENU, &appFrame::OnAbout, this, wxID_ABOUT);
    m_notebook->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, &appFrame::OnPageChanged, this, ID_NOTEBOOK);

    SetIcon(GetAppIcon());
    COptions::LoadViewSettings();
    RestoreLayout();
    m_notebook->ChangeSelection(PAGE_JOURNAL);
    GetPage(PAGE_JOURNAL);
    FitDefaultSize();
}

appFrame::~appFrame()
{
    if (!m_discarded)
        SaveLayout();
    // The help window has no parent: left open, it would keep the program running without its window.
    wxHtmlHelpController* controller = FindHelpController();
    if (wxWindow* help = controller ? controller->GetFrame() : nullptr)
        help->Close(true);
}

void appFrame::Discard()
{
    m_discarded = true;
    delete this; // never shown: nothing of the toolkit's still refers to it
}

wxMenu* appFrame::CreateFileMenu()
{
    m_fileMenu = new wxMenu;
    m_printItem = new wxMenuItem(m_fileMenu, ID_MENU_PRINT,
                                 wxGETTEXT_IN_CONTEXT("menu", L"Печать") + "\tCtrl+P", _(L"Печать"));
    const wxBitmap print = LoadBitmap("menu_print");
    if (print.IsOk())
        m_printItem->SetBitmap(print);
    m_fileMenu->Append(m_printItem);
    m_fileMenu->AppendSeparator();
    m_fileMenu->Append(wxID_EXIT, _(L"Выход"), _(L"Выйти из программы"));
    return m_fileMenu;
}

wxMenu* appFrame::CreateServiceMenu()
{
    m_serviceMenu = new wxMenu;
    m_toolsMenu = new wxMenu;
    m_toolsMenu->Append(ID_MENU_DEPOSIT_CALC, wxGETTEXT_IN_CONTEXT("menu", L"Депозитный калькулятор"),
                        _(L"Расчет прибыльности банковских вкладов"));
    m_toolsMenu->Append(ID_MENU_CREDIT_CALC, wxGETTEXT_IN_CONTEXT("menu", L"Кредитный калькулятор"),
                        _(L"Расчет выплат по кредитам"));
    m_serviceMenu->Append(wxID_ANY, _(L"Инструменты"), m_toolsMenu);
    m_serviceMenu->AppendSeparator();
    m_serviceMenu->Append(ID_MENU_DATABASE, wxGETTEXT_IN_CONTEXT("menu", L"База данных"),
                          CreateDatabaseMenu());
    m_serviceMenu->AppendSeparator();
    m_serviceMenu->Append(wxID_PREFERENCES, _(L"Настройки") + "\tCtrl+,",
                          _(L"Установка параметров программы"));
    return m_serviceMenu;
}

wxMenu* appFrame::CreateDatabaseMenu()
{
    m_databaseMenu = new wxMenu;
    m_databaseMenu->Append(ID_MENU_BACKUP, wxGETTEXT_IN_CONTEXT("menu", L"Резервное копирование"),
                           _(L"Создание резервной копии базы данных"));
    m_databaseMenu->Append(ID_MENU_RESTORE, wxGETTEXT_IN_CONTEXT("menu", L"Восстановление"),
                           CreateRestoreMenu());
    m_databaseMenu->AppendSeparator();
    m_databaseMenu->Append(ID_MENU_CLEAR, _(L"Очистить"), _(L"Очистка базы данных"));
    return m_databaseMenu;
}

// "Из файла..." and one item per archive of the backup folder, as found now.
wxMenu* appFrame::CreateRestoreMenu()
{
    m_restoreMenu = new wxMenu;
    m_restoreMenu->Append(ID_MENU_RESTORE_FILE, _(L"Из файла..."),
                          _(L"Восстановление базы из ранее созданной резервной копии"));
    m_restoreMenu->AppendSeparator();
    RefreshRestoreMenu();
    return m_restoreMenu;
}

// The items are mapped to their archives by identifier, so a name holding "&" or "_" cannot lead
// elsewhere; each rebuild gives them new identifiers.
void appFrame::RefreshRestoreMenu()
{
    for (const auto& archive : m_archives)
    {
        Unbind(wxEVT_MENU, &appFrame::OnRestoreAutoBackup, this, archive.first);
        m_restoreMenu->Destroy(archive.first);
        wxWindow::UnreserveControlId(archive.first);
    }
    m_archives.clear();
    for (const wxString& path : ListBackupArchives(GetBackupDir()))
    {
        const int id = wxWindow::NewControlId();
        const wxString label = wxControl::EscapeMnemonics(wxFileName(path).GetName());
        m_restoreMenu->Append(id, label, _(L"Восстановление базы из автоматической копии"));
        Bind(wxEVT_MENU, &appFrame::OnRestoreAutoBackup, this, id);
        m_archives[id] = path;
    }
}

wxMenu* appFrame::CreateHelpMenu()
{
    m_helpMenu = new wxMenu;
    m_helpMenu->Append(wxID_HELP, _(L"Справка"), _(L"Справка о работе с программой"));
    m_helpMenu->AppendSeparator();
    m_helpMenu->Append(ID_MENU_UPDATE, _(L"Проверить наличие обновлений..."),
                       _(L"Проверка и установка новой версии программы"));
    m_helpMenu->AppendSeparator();
    m_helpMenu->Append(wxID_ABOUT, wxGETTEXT_IN_CONTEXT("menu", L"О программе"),
                       _(L"Показать информацию о программе"));
    return m_helpMenu;
}

void appFrame::CreateStatusLine()
{
    m_statusBar = new wxStatusBar(this, ID_STATUSBAR, 0);
    const int widths[1] = {-1};
    const int styles[1] = {wxSB_NORMAL};
    m_statusBar->SetFieldsCount(1, widths);
    m_statusBar->SetStatusStyles(1, styles);
    SetStatusBar(m_statusBar);
}

// Every tab holds a plain panel; a page is built inside its panel when it is first wanted (shown,
// printed or asked for), so the window comes up with the journal page alone.
void appFrame::CreatePages()
{
    m_notebook = new wxNotebook(this, ID_NOTEBOOK, wxDefaultPosition, wxDefaultSize, 0);
    auto* images = new wxImageList(kPageImageSize, kPageImageSize, true);
    for (const PageTab& tab : kTabs)
        images->Add(LoadBitmapAtSize(tab.image, kPageImageSize));
    m_notebook->AssignImageList(images);
    for (int i = 0; i < PAGE_COUNT; ++i)
    {
        m_holders[i] = new wxPanel(m_notebook, wxID_ANY);
        m_holders[i]->SetSizer(new wxBoxSizer(wxVERTICAL));
        m_notebook->AddPage(m_holders[i], wxGetTranslation(kTabs[i].text), i == 0, i);
    }
}

CPage* appFrame::CreatePage(int index)
{
    wxWindow* parent = m_holders[index];
    const wxWindowID id = ID_FIRST_PAGE + index;
    switch (index)
    {
        case PAGE_JOURNAL:
            return new CPageJurnal(parent, id);
        case PAGE_ACCOUNTS:
            return new CAccountPage(parent, id);
        case PAGE_BILLS:
            return new CBillPage(parent, id);
        case PAGE_MONEY:
            return new CPageMoney(parent, id);
        case PAGE_DEBTS:
            return new CPageDebt(parent, id);
        case PAGE_EVENTS:
            return new CPageEvent(parent, id);
        case PAGE_REPORTS:
            return new CPageReport(parent, id);
        case PAGE_ANALYSIS:
            return new CPageAnalyze(parent, id);
        case PAGE_BUDGET:
            return new CBudgetPage(parent, id);
        default:
            return new CPage(parent, id);
    }
}

CPage* appFrame::GetPage(int index)
{
    if (index < 0 || index >= PAGE_COUNT)
        return nullptr;
    if (!m_pages[index])
    {
        wxWindowUpdateLocker noFlicker(m_holders[index]);
        m_pages[index] = CreatePage(index);
        m_pages[index]->LoadLayout();
        m_holders[index]->GetSizer()->Add(m_pages[index], 1, wxEXPAND);
        m_holders[index]->Layout();
    }
    return m_pages[index];
}

bool appFrame::RestoreLayout()
{
    const wxRect rect = FitToWorkArea(
        wxRect(COptions::GetInt(OPT_APPLICATION_LEFT), COptions::GetInt(OPT_APPLICATION_TOP),
               COptions::GetInt(OPT_APPLICATION_WIDTH), COptions::GetInt(OPT_APPLICATION_HEIGHT)));
    COptions::SetInt(OPT_APPLICATION_LEFT, rect.x);
    COptions::SetInt(OPT_APPLICATION_TOP, rect.y);
    COptions::SetInt(OPT_APPLICATION_WIDTH, rect.width);
    COptions::SetInt(OPT_APPLICATION_HEIGHT, rect.height);
    SetSize(rect.x, rect.y, rect.width, rect.height, wxSIZE_AUTO);
    for (CPage* page : m_pages)
        if (page)
            page->LoadLayout();
    return true;
}

void appFrame::FitDefaultSize()
{
    const bool width = COptions::HoldsDefault(OPT_APPLICATION_WIDTH);
    const bool height = COptions::HoldsDefault(OPT_APPLICATION_HEIGHT);
    // The default size was made for the toolkit's standard font; only a larger one needs more room.
    if ((!width && !height) || FontScale(this) <= 1)
        return;
    // Menu and status bars, and the frame's edge, which a window not shown yet does not count.
    const wxSize frame = GetSize() - GetClientSize() + wxSize(kFrameEdge, kFrameEdge);
    const int room = WorkAreaAt(GetRect()).width - frame.x;
    if (TabStripWidth(m_notebook) > room) // a large font: the tabs keep their labels alone
        for (int i = 0; i < PAGE_COUNT; ++i)
            m_notebook->SetPageImage(i, wxWithImages::NO_IMAGE);
    wxSize needed = m_notebook->GetBestSize();
    needed.x = std::max(needed.x, TabStripWidth(m_notebook));
    needed += frame;
    wxRect rect = GetRect();
    rect.width = width ? std::max(rect.width, needed.x) : rect.width;
    rect.height = height ? std::max(rect.height, needed.y) : rect.height;
    rect = FitToWorkArea(rect);
    if (rect.GetSize() == GetSize())
        return;
    SetSize(rect);
    m_fittedSize = GetSize();
}

bool appFrame::SaveLayout()
{
    const wxRect rect = IsShownOnScreen() || m_closedRect.IsEmpty() ? GetOuterRect(this) : m_closedRect;
    COptions::SetInt(OPT_APPLICATION_LEFT, rect.x);
    COptions::SetInt(OPT_APPLICATION_TOP, rect.y);
    if (rect.GetSize() != m_fittedSize) // else the default it was fitted from stays stored
    {
        COptions::SetInt(OPT_APPLICATION_WIDTH, rect.width);
        COptions::SetInt(OPT_APPLICATION_HEIGHT, rect.height);
    }
    for (CPage* page : m_pages)
        if (page)
            page->SaveLayout();
    return COptions::SaveViewSettings();
}

void appFrame::FillJournal()
{
    GetPage(PAGE_JOURNAL)->RefreshData();
    Update();
}

// One reminder per due event in table order; the index moves on past each one offered, so an event is
// offered at most once, and events its action adds are reached in turn.
void appFrame::CheckDueEvents()
{
    for (int i = FindDueEvent(0, GetDueLimit()); i >= 0; i = FindDueEvent(i + 1, GetDueLimit()))
    {
        CDoEventDialog dialog(this, wxID_ANY, wxDefaultPosition, wxDefaultSize);
        dialog.Execute(GetEvent(i));
    }
    GetPage(PAGE_JOURNAL)->RefreshData();
}

void appFrame::OnPageChanged(wxBookCtrlEvent& event)
{
    event.Skip();
    if (CPage* page = GetPage(event.GetSelection()))
        page->RefreshData();
}

// The pages print through their own print buttons (wxID_PRINT); the menu asks the visible one.
wxWindow* appFrame::GetPrintButton()
{
    CPage* page = GetPage(m_notebook->GetSelection());
    wxWindow* button = page ? page->FindWindow(wxID_PRINT) : nullptr;
    return button && button->IsEnabled() ? button : nullptr;
}

void appFrame::OnPrint(wxCommandEvent&)
{
    wxWindow* button = GetPrintButton();
    if (!button)
        return;
    wxCommandEvent print(wxEVT_BUTTON, wxID_PRINT);
    print.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(print);
}

// A page without a print command of its own leaves the item off, its help saying why.
void appFrame::OnUpdatePrint(wxUpdateUIEvent& event)
{
    const bool printable = GetPrintButton() != nullptr;
    event.Enable(printable);
    m_printItem->SetHelp(printable ? _(L"Печать") : _(L"На этой странице печатать нечего"));
}

void appFrame::OnExit(wxCommandEvent&)
{
    Close();
}

// The rectangle is read before the window can be hidden to be destroyed.
void appFrame::OnClose(wxCloseEvent& event)
{
    if (IsShownOnScreen())
        m_closedRect = GetOuterRect(this);
    event.Skip();
}

void appFrame::OnDepositCalc(wxCommandEvent&)
{
    CDepositCalc calc(this, wxID_ANY);
    calc.ShowModal();
}

void appFrame::OnCreditCalc(wxCommandEvent&)
{
    CCreditCalc calc(this, wxID_ANY);
    calc.ShowModal();
}

// The visible page shows the new settings at once; a new language needs a restart for the windows
// already built. The question asks it in the new language, caption and text alike.
void appFrame::OnSettings(wxCommandEvent&)
{
    CSettingsDialog dialog(this);
    if (!dialog.Execute())
        return;
    RefreshCurrentPage();
    if (dialog.IsLanguageChanged() &&
        wxMessageBox(_(L"Язык программы изменён. Перезапустить программу сейчас?"),
                     CSettingsDialog::GetCaption(), wxYES_NO | wxICON_QUESTION, this) == wxYES)
        Restart();
}

void appFrame::OnCheckUpdate(wxCommandEvent&)
{
    TUpdateDialog dialog(this);
    dialog.Execute(false);
}

void appFrame::OnHelp(wxCommandEvent&)
{
    wxHtmlHelpController* controller = GetHelpController();
    const bool opened = controller->GetFrame() != nullptr;
    controller->Display("index.html");
    // A new help window opens over the main window and inside the work area.
    if (wxWindow* help = opened ? nullptr : controller->GetFrame())
    {
        const wxSize size = help->GetSize();
        const wxRect main = GetRect();
        help->SetSize(FitToWorkArea(
            wxRect(wxPoint(main.x + (main.width - size.x) / 2, main.y + (main.height - size.y) / 2), size)));
    }
}

void appFrame::OnAbout(wxCommandEvent&)
{
    auto* about = new CAboutDialog(this, wxID_ANY);
    about->ShowModal();
    about->Destroy();
}
