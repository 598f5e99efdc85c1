// appFrame: the program's one top-level window: the menus "Файл", "Сервис" and "Помощь", a one-field
// status bar and a notebook of nine pages (journal, accounts, articles, currencies, debts, reports,
// analysis, scheduled events, budget).
//
// It owns its menus, status bar, notebook and pages through the toolkit's parent-child ownership.
// A page is built when it is first wanted (its tab shown, or GetPage), the journal page at once.
// The constructor loads the view set of the settings and restores the window rectangle; a page's
// layout is restored when it is built. The destructor saves them back (the pages built, then the
// view set), while every page and control still exists. The pages are driven only through the CPage
// protocol (pages/page.h).
//
// The database commands of "Сервис" / "База данных" (backup, restore, clearing, restart) live in
// dbcommands.cpp. Before the database is closed or replaced every page drops its data
// (CPage::ReleaseData); after a successful restore or clearing the program restarts itself.
#pragma once

#include <wx/frame.h>

#include <map>

class CPage;
class wxBookCtrlEvent;
class wxCloseEvent;
class wxMenu;
class wxMenuItem;
class wxNotebook;
class wxPanel;

class appFrame : public wxFrame
{
public:
    enum
    {
        PAGE_JOURNAL,
        PAGE_ACCOUNTS,
        PAGE_BILLS,
        PAGE_MONEY,
        PAGE_DEBTS,
        PAGE_REPORTS,
        PAGE_ANALYSIS,
        PAGE_EVENTS,
        PAGE_BUDGET,
        PAGE_COUNT
    };

    // Title GetAppTitle(), default position and size, wxDEFAULT_FRAME_STYLE. Reads no table, so it may
    // be built while the database is still opening (BeginOpenDatabase). REQUIRES: the settings object
    // exists.
    appFrame(wxWindow* parent, wxWindowID id);
    // SaveLayout() (not for a discarded frame), then closes the help window if it is open.
    ~appFrame() override;
    // Deletes a frame that was never shown, at once and storing nothing: a start that ends before its
    // window.
    void Discard();

    // Window rectangle from the settings, then the layout of every page built. Always true.
    bool RestoreLayout();
    // Window rectangle into the settings (app/windowrect.h; once the window was hidden to be destroyed,
    // the one it had when it was closed), the layout of every page built, then the view set to the
    // file. True when the file was written.
    bool SaveLayout();
    // Fills the journal page (its list, filter boxes and balance panel) and paints the window: the
    // first start-up step after the window is shown, so that no box of the later steps stands over an
    // empty window.
    void FillJournal();
    // Shows the due-payment dialog (CDoEventDialog), modal, once for each event due before tomorrow in
    // table order (events its actions add are reached in turn), then refreshes the journal page; a
    // start-up step after the main window is shown.
    void CheckDueEvents();

    wxNotebook* GetNotebook() const { return m_notebook; }
    // The page at a notebook index (PAGE_*), built now if it was not yet; null out of range.
    CPage* GetPage(int index);
    // The items of the "Восстановление" submenu that stand for the backup archives found by the last
    // RefreshRestoreMenu: menu identifier -> the archive's full path.
    const std::map<int, wxString>& GetArchiveItems() const { return m_archives; }
    // Rebuilds those items from the backup folder as it is now: when the window is built, and when the
    // day's backup (which runs after the window is shown) has added today's archive and pruned old ones.
    void RefreshRestoreMenu();

    // Menu handlers.
    void OnPrint(wxCommandEvent& event);
    void OnUpdatePrint(wxUpdateUIEvent& event);
    void OnExit(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnDepositCalc(wxCommandEvent& event);
    void OnCreditCalc(wxCommandEvent& event);
    void OnSettings(wxCommandEvent& event);
    void OnHelp(wxCommandEvent& event);
    void OnCheckUpdate(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);
    void OnPageChanged(wxBookCtrlEvent& event);

    // Database commands (dbcommands.cpp).
    void OnBackup(wxCommandEvent& event);
    void OnRestoreFromFile(wxCommandEvent& event);
    void OnRestoreAutoBackup(wxCommandEvent& event);
    void OnClearDatabase(wxCommandEvent& event);

private:
    wxMenu* CreateFileMenu();
    wxMenu* CreateServiceMenu();
    wxMenu* CreateDatabaseMenu();
    wxMenu* CreateRestoreMenu();
    wxMenu* CreateHelpMenu();
    void CreateStatusLine();
    void CreatePages();
    // While the stored width or height is the default, widens the window to what its tab strip and
    // journal page need in the current font (a larger system font, a longer language); the stored size
    // stays the default until the user resizes the window.
    void FitDefaultSize();
    // A new page of kind `index` inside its tab's panel.
    CPage* CreatePage(int index);
    // The enabled print button of the visible page; null where the page prints nothing.
    wxWindow* GetPrintButton();

    // Database command steps (dbcommands.cpp).
    // Restores from `path`; restarts on success, otherwise goes on with an open database or ends.
    void RestoreFromArchive(const wxString& path);
    // RestoreDatabase with its progress box; `cancelled` tells whether its "Cancel" stopped it.
    bool RestoreWithProgress(const wxString& path, bool& cancelled);
    void ReleasePages();
    void RefreshCurrentPage();
    // Closes the window and has the program started again once everything is saved.
    void Restart();
    // After a failed command that left no database open: says so and closes the window.
    void EndWithoutDatabase();

    wxMenuBar* m_menuBar = nullptr;
    wxMenu* m_fileMenu = nullptr;
    wxMenu* m_serviceMenu = nullptr;
    wxMenu* m_toolsMenu = nullptr;
    wxMenu* m_databaseMenu = nullptr;
    wxMenu* m_restoreMenu = nullptr;
    wxMenu* m_helpMenu = nullptr;
    wxMenuItem* m_printItem = nullptr;
    wxStatusBar* m_statusBar = nullptr;
    wxNotebook* m_notebook = nullptr;
    bool m_discarded = false;
    wxPanel* m_holders[PAGE_COUNT] = {}; // the notebook's pages; each holds its page once built
    CPage* m_pages[PAGE_COUNT] = {};     // null until first wanted
    std::map<int, wxString> m_archives;
    wxRect m_closedRect; // the outer rectangle when the window was closed; empty before
    wxSize m_fittedSize; // the size FitDefaultSize gave the window; empty when none
};
