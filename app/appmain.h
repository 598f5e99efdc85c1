// appMain: the application object. It brings the process from nothing to a logged-on main window
// (StartUp, run by OnInit) and frees what it owns when it goes (ShutDown, run by the destructor).
//
// Ownership: appMain owns the one COptions instance (created by the constructor), the current locale,
// the shared HTML printing object, the single-instance lock (CInstanceLock on the resources folder)
// and, for its release at exit, the help controller of GetHelpController. The main window it
// creates is owned by the toolkit.
//
// Files and folders that start-up and the commands create are private to the user: StartUp sets the
// process umask to 077 and keeps it for the rest of the run.
//
// A restart (after a restore or a clearing of the database) is asked for with RequestRestart before
// the main window closes; ShutDown then starts the program's own executable once everything has been
// saved and the single-instance lock has been released, so the new process starts on saved settings.
#pragma once

#include <wx/app.h>
#include <wx/arrstr.h>
#include <wx/string.h>

class appFrame;
class wxHtmlEasyPrinting;
class wxLocale;
class CAutoBackupRunner;
class CInstanceLock;

class appMain : public wxApp
{
public:
    // Creates the settings object; no locale, no printing object yet.
    appMain();
    // ShutDown().
    ~appMain() override;

    // The toolkit's start, without GTK's OpenGL probe (app/toolkitstart.h).
    bool Initialize(int& argc, wxChar** argv) override;
    // StartUp with the process's own arguments.
    bool OnInit() override;
    // ShutDown() once the main loop has ended (the destructor covers a start-up that failed).
    int OnExit() override;

    // The whole start-up; `args` as argv (args[0] the program). True keeps the program running with
    // the main window shown; false ends it (after any message it owed the user). The day's backup (on
    // a worker thread), the update offer and the due payments follow once the main loop runs. REQUIRES: the
    // settings object exists (the constructor made it).
    bool StartUp(const wxArrayString& args);

    // Shut-down, in this order: stops a running automatic backup (its worker joined, no archive left
    // half made), destroys the settings object (saving the application set when this copy holds the
    // folder's lock, a failure told in a message box; a copy without the lock writes nothing), deletes
    // the locale, the help controller and the printing object, releases the single-instance lock,
    // then starts the program again when a restart was asked for. Harmless when run again.
    void ShutDown();

    // Makes `language` (a wxLanguage; wxLANGUAGE_DEFAULT for the system's) the interface language with
    // the catalog "bellwig". True when the new locale is in force; on false the current one stays.
    bool SetLanguage(int language);
    // The wxLanguage of the current locale; wxLANGUAGE_RUSSIAN when there is none.
    int GetLanguage() const;
    // The current locale's canonical name ("ru_RU"); empty when there is none.
    wxString GetLocaleName() const;

    // The one HTML printing object, made on the first call (named "Печать" in the interface language,
    // no parent window).
    // Callers set its header and preview or print; they never delete it.
    wxHtmlEasyPrinting* GetPrinting();

    // Starts the day's automatic backup and the pruning to seven archives on a worker thread; its
    // progress and a failure show in `frame`'s status bar while the program goes on (CAutoBackupRunner).
    // Once it has ended, `frame`'s restore menu is rebuilt (it was built before the backup ran).
    void AutoBackup(appFrame* frame);
    // Lets a running automatic backup finish (busy cursor, message in the status bar); harmless when
    // none runs. Every command that copies, replaces or clears the database calls it first.
    void WaitForAutoBackup();
    bool IsAutoBackupRunning() const;
    // The restore of the "r" switch: asks for an archive, restores it and says how it went. True when
    // the database was restored; false when the dialog was cancelled or the restore failed.
    bool RestoreFromBackup();

    // Makes ShutDown start the program again.
    void RequestRestart() { m_restart = true; }
    bool IsRestartRequested() const { return m_restart; }

    // The main window made by StartUp, once shown; null before and after it lives.
    appFrame* GetFrame() const;

private:
    // The start-up steps after the main window: the update offer and the due payments; StartUp queues
    // them for the main loop.
    static void OfferUpdateAndDueEvents(appFrame* frame);
    bool ChooseLanguage();
    bool LockResourcesFolder();
    bool BeginEarlyOpen(const wxArrayString& args);
    bool LogOn();
    void SaveSettings();
    bool OpenOrCreateDatabase();
    bool RestoreMissingTables(const wxArrayString& missing);

    wxLocale* m_locale = nullptr;
    wxHtmlEasyPrinting* m_printing = nullptr;
    CInstanceLock* m_instance = nullptr;
    CAutoBackupRunner* m_autoBackup = nullptr;
    bool m_restart = false;
};

wxDECLARE_APP(appMain);
