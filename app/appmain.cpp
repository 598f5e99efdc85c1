#include "app/appmain.h"
#include "gui/dialogplace.h"
#include "gui/htmlprinting.h"
#include "gui/localfilesonly.h"
#include "gui/pagetools.h"

#include "app/appframe.h"
#include "app/appicon.h"
#include "app/autobackup.h"
#include "app/autobackuprunner.h"
#include "app/closerequest.h"
#include "app/cmdline.h"
#include "app/dbfiles.h"
#include "app/helpcontroller.h"
#include "app/instancelock.h"
#include "app/leftovers.h"
#include "app/restart.h"
#include "app/toolkitstart.h"
#include "core/apptexts.h"
#include "core/clock.h"
#include "core/folders.h"
#include "core/languages.h"
#include "core/options.h"
#include "dbengine/database.h"
#include "dbengine/dstable/dstable.h"
#include "dbengine/tablefiles.h"
#include "dialogs/logondialog.h"
#include "dialogs/updatedialog.h"
#include "gui/settingsmessage.h"
#include "library/md5.h"

#include <wx/choicdlg.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/fs_arc.h>
#include <wx/html/htmprint.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/weakref.h>

namespace
{
const char* const kAppName = "quoravent";
const char* const kCatalog = "bellwig";
// Everything the program creates is private to the user.
const mode_t kPrivateUmask = 077;

// A locale for `language` that counts as working: valid, and the program's catalog loaded.
bool InitLocale(wxLocale& locale, int language)
{
    locale.Init(language, wxLOCALE_LOAD_DEFAULT);
    return locale.IsOk() && locale.AddCatalog(kCatalog);
}

// The process-wide registrations of start-up, made once however often it runs.
void RegisterHandlersOnce()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    wxFileSystem::AddHandler(new wxArchiveFSHandler);
    RemoveNetworkFileHandlers();
    wxInitAllImageHandlers();
}

// The application's language as the dialogs reach it (core/languages.h).
const TLanguageProvider kLanguageProvider = {[] { return wxGetApp().GetLocaleName(); },
                                             [](int language) { return wxGetApp().SetLanguage(language); }};

void ShowStartError(const wxString& text)
{
    wxMessageBox(text, GetAppTitle(), wxOK | wxICON_ERROR, nullptr);
}

// Something other than a regular file stands in the settings file's place: the run goes on with the
// default settings, and its end writes nothing there.
void ShowSettingsNotAFile()
{
    // clang-format off
    wxMessageBox(wxString::Format(_(L"Файл настроек программы не является обычным файлом:\n%s\nПрограмма работает с настройками по умолчанию и не будет записывать в него настройки."), GetConfigFile()),
                 GetAppTitle(), wxOK | wxICON_WARNING, nullptr);
    // clang-format on
}

// The newest automatic archive that a restore would take; empty when there is none.
wxString FindNewestVerifiedArchive()
{
    const wxArrayString archives = ListAutoBackupArchives(GetBackupDir());
    for (size_t i = archives.size(); i-- > 0;)
        if (VerifyBackupArchive(archives[i]))
            return archives[i];
    return wxString();
}

// Tells which table files an upgrade or a column change has kept beside their tables.
void ReportKeptOriginals()
{
    const wxArrayString kept = TDSTable::TakeKeptOriginals();
    if (kept.empty())
        return;
    // clang-format off
    wxMessageBox(wxString::Format(_(L"Файлы базы данных преобразованы. Прежние файлы сохранены рядом с ними:\n%s"), wxJoin(kept, '\n', 0)),
                 GetAppTitle(), wxOK | wxICON_INFORMATION, nullptr);
    // clang-format on
}
} // namespace

appMain& wxGetApp()
{
    return *static_cast<appMain*>(wxApp::GetInstance());
}

appMain::appMain()
{
    COptions::Create();
    SetPrintingProvider([] { return wxGetApp().GetPrinting(); });
}

appMain::~appMain()
{
    ShutDown();
}

bool appMain::Initialize(int& argc, wxChar** argv)
{
    return StartToolkitWithoutGlProbe([&] { return wxApp::Initialize(argc, argv); });
}

bool appMain::OnInit()
{
    return StartUp(argv.GetArguments());
}

int appMain::OnExit()
{
    ShutDown();
    return wxApp::OnExit();
}

bool appMain::StartUp(const wxArrayString& args)
{
    SetLanguageProvider(&kLanguageProvider);
    SetAppName(kAppName);
    umask(kPrivateUmask);
    COptions::LoadAppSettings();
    wxLocale::AddCatalogLookupPathPrefix(GetLocaleDir());
    ChooseLanguage();
    if (!LockResourcesFolder())
        return false;
    if (COptions::IsFileRefused())
        ShowSettingsNotAFile();
    // The tables of a plain start load while the rest of the start runs and the main window is built;
    // not before the language is in force, for the locale must not change under the loads.
    const bool early = BeginEarlyOpen(args);

    RegisterHandlersOnce();
    SetHelpBook(GetHelpFileFor(GetLocaleName())); // read when help is first wanted

    const StartCommand command = ParseStartCommandLine(args);
    if (command == START_USAGE || command == START_ERROR)
        return false;
    if (!early)
        RemoveLeftoverFiles(GetResourcesDir(), GetDatabaseDir(), GetBackupDir()); // under the lock
    COptions::RecoverLeftovers();
    if (command == START_RESTORE && !RestoreFromBackup())
        return false;

    // Built while the tables load, shown only once they have and the user has logged on.
    appFrame* frame = early ? new appFrame(nullptr, wxID_ANY) : nullptr;
    if (!OpenOrCreateDatabase() || !LogOn())
    {
        if (frame)
            frame->Discard();
        return false;
    }
    if (!frame)
        frame = new appFrame(nullptr, wxID_ANY);
    SetTopWindow(frame);
    frame->Show();
    frame->Raise();
    WatchCloseRequests(frame);
    // Once the main loop runs: the window is on the screen before the backup competes with it, and only
    // then does the update check's request wait without freezing the window.
    frame->CallAfter(
        [frame]
        {
            frame->FillJournal(); // before any box of the steps below
            wxGetApp().AutoBackup(frame);
            OfferUpdateAndDueEvents(frame);
        });
    return true;
}

// A start without switches on a folder holding all seven tables begins their loads now (the leftovers
// of a kill removed first, under the lock). Anything else (a switch, a new or incomplete database)
// opens the database later, in the order of the steps. True when the loads have begun.
bool appMain::BeginEarlyOpen(const wxArrayString& args)
{
    if (args.size() != 1)
        return false;
    wxArrayString present, missing;
    SortTableFiles(present, missing);
    if (!missing.empty())
        return false;
    RemoveLeftoverFiles(GetResourcesDir(), GetDatabaseDir(), GetBackupDir());
    BeginOpenDatabase();
    return true;
}

// The dialog is built only when someone must choose a user or type a password.
bool appMain::LogOn()
{
    if (CDialogLogon::LogOnAlone())
        return true;
    CDialogLogon logon(nullptr, wxID_ANY, wxDefaultPosition, wxDefaultSize);
    logon.SetIcon(GetAppIcon());
    return logon.Execute();
}

void appMain::OfferUpdateAndDueEvents(appFrame* frame)
{
    {
        TUpdateDialog offer(frame);
        offer.Execute(true);
    }
    frame->CheckDueEvents();
    if (wxGetApp().m_autoBackup) // a failure already told is told again over the journal's totals
        wxGetApp().m_autoBackup->ShowFailure();
}

// The stored interface language, asked for on the first run, then put in force; a code that cannot
// be applied is reported as it stands (untranslated) and the system's language stays. The system's
// language is loaded only where it is seen: for the first run's question, or when the code fails.
bool appMain::ChooseLanguage()
{
    wxString code = COptions::GetString(OPT_APPLICATION_LANGUAGE);
    if (code.empty())
    {
        SetLanguage(wxLANGUAGE_DEFAULT);
        wxSingleChoiceDialog dialog(nullptr, _(L"Выберите язык из списка известных языков"),
                                    _(L"Выбор языка"), GetLanguageCount(), GetLanguageNames(), nullptr,
                                    wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxOK |
                                        wxCENTRE);
        dialog.SetIcon(GetAppIcon());
        // Centred on the screen once shown: without a parent the window manager would place it.
        wxPoint place = wxDefaultPosition;
        CDialogPlace placing(&dialog, place);
        // Room for every language without scrolling.
        for (wxWindow* child : dialog.GetChildren())
        {
            if (dynamic_cast<wxListBox*>(child))
            {
                child->SetMinSize(wxSize(-1, int(GetLanguageCount() + 2) * child->GetCharHeight() * 3 / 2));
                dialog.Fit();
            }
        }
        dialog.ShowModal();
        code = GetLanguageCode(static_cast<unsigned>(dialog.GetSelection()));
        COptions::SetString(OPT_APPLICATION_LANGUAGE, code);
    }
    const wxLanguageInfo* info = wxLocale::FindLanguageInfo(code);
    if (info && SetLanguage(info->Language))
        return true;
    if (!m_locale)
        SetLanguage(wxLANGUAGE_DEFAULT);
    wxMessageBox(wxString::Format("Failed to set language to %s, using default system language", code),
                 "Failed to change language", wxOK | wxICON_EXCLAMATION, nullptr);
    return false;
}

// Two copies on one resources folder would hand out the same UIDs and overwrite each other's records:
// a second copy, or one that cannot take the lock, does not start.
bool appMain::LockResourcesFolder()
{
    if (!m_instance)
        m_instance = new CInstanceLock;
    switch (m_instance->Acquire(GetResourcesDir()))
    {
        case INSTANCE_LOCKED:
            return true;
        case INSTANCE_HELD:
            // clang-format off
            ShowStartError(wxString::Format(_(L"Программа уже запущена с папкой данных\n%s\nВторая копия не будет запущена."), GetResourcesDir()));
            // clang-format on
            return false;
        case INSTANCE_UNAVAILABLE:
            break;
    }
    // clang-format off
    ShowStartError(wxString::Format(_(L"Не удаётся заблокировать папку данных\n%s\nПрограмма не будет запущена."), GetResourcesDir()));
    // clang-format on
    return false;
}

// A new database when none of the seven tables exists; when only some do, the missing ones are named
// and the newest automatic archive that verifies is offered (No ends the start, nothing touched);
// then the database opened for the run. A table that does not open ends the start with its name;
// nothing is created, backed up or changed.
bool appMain::OpenOrCreateDatabase()
{
    const wxString folder = GetDatabaseDir();
    wxArrayString present, missing;
    SortTableFiles(present, missing);
    if (present.empty() && !CreateNewDatabase())
    {
        ShowStartError(wxString::Format(_(L"Не удалось создать новую базу данных в папке\n%s"), folder));
        return false;
    }
    if (!present.empty() && !missing.empty() && !RestoreMissingTables(missing))
        return false;
    if (IsDatabaseOpening() ? FinishOpenDatabase() : OpenDatabase())
    {
        ReportKeptOriginals();
        return true;
    }
    ReportKeptOriginals();
    const wxString refused = GetDatabaseOpenProblem();
    const wxString damaged = refused.empty() ? FindDamagedTableFile() : refused;
    if (damaged.empty())
    {
        ShowStartError(wxString::Format(_(L"Не удалось открыть базу данных в папке\n%s"), folder));
        return false;
    }
    // clang-format off
    ShowStartError(wxString::Format(_(L"Не удалось открыть базу данных: файл повреждён или не читается:\n%s\nФайлы базы данных не изменены."), damaged));
    // clang-format on
    return false;
}

// Some table files are missing: the user may restore the newest automatic archive that verifies.
// True when it was restored.
bool appMain::RestoreMissingTables(const wxArrayString& missing)
{
    const wxString names = wxJoin(missing, '\n', 0);
    const wxString archive = FindNewestVerifiedArchive();
    if (archive.empty())
    {
        // clang-format off
        ShowStartError(wxString::Format(_(L"В папке базы данных нет файлов:\n%s\nРезервной копии для восстановления нет. Файлы базы данных не изменены."), names));
        // clang-format on
        return false;
    }
    // clang-format off
    const wxString question = wxString::Format(_(L"В папке базы данных нет файлов:\n%s\nВосстановить базу данных из резервной копии\n%s?\nПри отказе программа будет закрыта, файлы базы данных не изменятся."), names, archive);
    // clang-format on
    if (wxMessageBox(question, GetAppTitle(), wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, nullptr) != wxYES)
        return false;
    if (RestoreDatabase(archive))
    {
        CloseDatabase();
        wxMessageBox(_(L"База данных успешно восстановлена из резервной копии."), _(L"Восстановление"),
                     wxOK | wxICON_INFORMATION, nullptr);
        return true;
    }
    wxMessageBox(_(L"Не удалось восстановить базу данных из резервной копии"), _(L"Восстановление"),
                 wxOK | wxICON_ERROR, nullptr);
    return false;
}

void appMain::ShutDown()
{
    delete m_autoBackup;
    m_autoBackup = nullptr;
    SaveSettings();
    delete m_locale;
    m_locale = nullptr;
    DeleteHelpController();
    SetPrintingProvider(nullptr);
    SetLanguageProvider(nullptr);
    delete m_printing;
    m_printing = nullptr;
    delete m_instance;
    m_instance = nullptr;
    if (m_restart)
    {
        m_restart = false;
        StartProcess(GetRestartArguments());
    }
}

// Only the copy that holds the folder's lock writes the settings file: a refused copy would put back
// what it read over what the running one has stored since.
void appMain::SaveSettings()
{
    if (!m_instance || !m_instance->IsLocked())
        COptions::Discard();
    else if (!COptions::Destroy())
        ShowSettingsNotWritten(nullptr, GetAppTitle());
}

bool appMain::SetLanguage(int language)
{
    wxLogNull quiet;
    if (m_locale) // a trial first, so that a language that cannot load keeps the one in force
    {
        wxLocale trial;
        if (!InitLocale(trial, language))
            return false;
    }
    delete m_locale;
    m_locale = new wxLocale;
    if (InitLocale(*m_locale, language))
        return true;
    delete m_locale;
    m_locale = nullptr;
    return false;
}

int appMain::GetLanguage() const
{
    return m_locale ? m_locale->GetLanguage() : static_cast<int>(wxLANGUAGE_RUSSIAN);
}

wxString appMain::GetLocaleName() const
{
    return m_locale ? m_locale->GetCanonicalName() : wxString();
}

wxHtmlEasyPrinting* appMain::GetPrinting()
{
    if (!m_printing)
        m_printing = new CHtmlPrinting(_(L"Печать")); // the preview window's title begins with it
    return m_printing;
}

void appMain::AutoBackup(appFrame* frame)
{
    if (!m_autoBackup)
        m_autoBackup = new CAutoBackupRunner;
    const wxWeakRef<appFrame> window(frame);
    m_autoBackup->Start(frame, GetBackupDir(), GetDatabaseDir(), GetNow(),
                        [window]
                        {
                            if (window)
                                window->RefreshRestoreMenu();
                        });
}

void appMain::WaitForAutoBackup()
{
    if (m_autoBackup)
        m_autoBackup->Wait();
}

bool appMain::IsAutoBackupRunning() const
{
    return m_autoBackup && m_autoBackup->IsRunning();
}

bool appMain::RestoreFromBackup()
{
    wxFileDialog dialog(nullptr, _(L"Восстановление из резервной копии"), GetBackupDir(), wxEmptyString,
                        _(L"Файлы резервных копий ( *.zip )|*.zip|Все файлы ( *.* )|*.*"),
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    if (RestoreDatabase(dialog.GetPath()))
    {
        wxMessageBox(_(L"База данных успешно восстановлена из резервной копии."), _(L"Восстановление"),
                     wxOK | wxICON_INFORMATION, nullptr);
        return true;
    }
    wxMessageBox(_(L"Не удалось восстановить базу данных из резервной копии"), _(L"Восстановление"),
                 wxOK | wxICON_ERROR, nullptr);
    return false;
}

appFrame* appMain::GetFrame() const
{
    return dynamic_cast<appFrame*>(m_topWindow); // not a frame still built behind the start's steps
}
