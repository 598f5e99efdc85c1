// Fixture of the application tests: a fresh resources folder per test holding the catalogs, bitmaps
// and help book as the build installs them, a fixed "now", the restart
// launcher replaced by a recorder, and helpers that start the program through appMain::StartUp,
// close its window and shut it down as the toolkit would.
#pragma once

#include "app/appframe.h"
#include "app/appmain.h"
#include "app/restart.h"
#include "core/clock.h"
#include "core/folders.h"
#include "core/options.h"
#include "dbengine/database.h"
#include "tests/support/click_button.h"
#include "tests/support/modal_script.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/weakref.h>

#include <map>
#include <string>

// Restarts asked for by the program under test: the argument vectors and, for each, the
// configuration file as it stood at that moment.
struct LaunchRecord
{
    wxArrayString argv;
    wxString config;
};
inline std::vector<LaunchRecord>& Launches()
{
    static std::vector<LaunchRecord> launches;
    return launches;
}

inline std::string ReadFileBytes(const wxString& path)
{
    wxFFile file(path, "rb");
    std::string bytes;
    if (!file.IsOpened())
        return bytes;
    bytes.resize(static_cast<size_t>(file.Length()));
    if (!bytes.empty() && file.Read(&bytes[0], bytes.size()) != bytes.size())
        bytes.clear();
    return bytes;
}

inline bool WriteFileBytes(const wxString& path, const std::string& bytes)
{
    wxFileName::Mkdir(wxFileName(path).GetPath(), 0700, wxPATH_MKDIR_FULL);
    wxFFile file(path, "wb");
    return file.IsOpened() && file.Write(bytes.data(), bytes.size()) == bytes.size() && file.Close();
}

// The first account of the database, and its first article with every flag of `type`; 0 for none.
inline int FirstAccount()
{
    for (int i = 0; i < GetAccountCount(); ++i)
    {
        if (GetAccount(i)->UID > 0)
            return GetAccount(i)->UID;
    }
    return 0;
}
inline int FirstBill(int type)
{
    for (int i = 0; i < GetBillCount(); ++i)
    {
        if (GetBill(i)->UID > 0 && (GetBill(i)->TYPE & type) == type)
            return GetBill(i)->UID;
    }
    return 0;
}
inline int FirstExpenseBill()
{
    return FirstBill(BILL_EXPENSE);
}

// A daily expense of 25.00 from the first account to the first expense article, due on `next`.
inline void AddDueEvent(const wxString& name, const wxDateTime& next)
{
    TEvent* event = NewEvent();
    ASSERT_NE(event, nullptr);
    event->NAME = name;
    event->TYPE = OPER_EXPENSE;
    event->SOURCE = FirstAccount();
    event->DEST = FirstExpenseBill();
    event->SUMM = 2500;
    event->PERIOD = PERIOD_WEEK;
    event->MASK[0] = 127;
    event->CONDITION = COND_NONE;
    event->LAST = next - wxDateSpan::Day();
    event->NEXT = next;
    ASSERT_TRUE(UpdateEvent(event));
}

// A command of the menu bar, as a click on its item sends it.
inline void RunMenu(wxFrame* frame, int id)
{
    wxCommandEvent command(wxEVT_MENU, id);
    frame->GetEventHandler()->ProcessEvent(command);
}

// The identifier of the menu bar's item `label`; a failure when there is none.
inline int MenuId(wxMenuBar* bar, const wchar_t* label)
{
    for (size_t i = 0; i < bar->GetMenuCount(); ++i)
    {
        const int id = bar->GetMenu(i)->FindItem(label);
        if (id != wxNOT_FOUND)
            return id;
    }
    ADD_FAILURE() << "no menu item " << wxString(label).utf8_str().data();
    return wxID_NONE;
}

// Every plain file below `folder` (relative path -> bytes).
inline std::map<std::string, std::string> SnapshotTree(const wxString& folder)
{
    std::map<std::string, std::string> files;
    wxArrayString paths;
    if (wxDir::Exists(folder))
        wxDir::GetAllFiles(folder, &paths, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
    for (const wxString& path : paths)
        files[path.Mid(folder.length()).ToStdString()] = ReadFileBytes(path);
    return files;
}

class AppTest : public testing::Test
{
protected:
    static long RecordLaunch(const wxArrayString& argv)
    {
        Launches().push_back({argv, wxString::FromUTF8(ReadFileBytes(GetConfigFile()).c_str())});
        return 1;
    }

    void SetUp() override
    {
        m_res = wxString::FromUTF8(m_dir.Path().c_str()) + "/";
        SetResourcesDirForTesting(m_res);
        SetNowForTesting(Now());
        SetProcessLauncherForTesting(RecordLaunch);
        Launches().clear();
        COptions::ResetToDefaults();
        COptions::Create();
        InstallResources();
    }

    void TearDown() override
    {
        CloseFrame();
        wxGetApp().ShutDown();
        CloseDatabase();
        SetProcessLauncherForTesting(nullptr);
        ResetNowForTesting();
    }

    // 2024-03-09 10:00 local: the day of every test.
    static wxDateTime Now() { return wxDateTime(9, wxDateTime::Mar, 2024, 10, 0); }

    wxString Res(const char* relative) const { return m_res + wxString::FromUTF8(relative); }

    void WriteConfig(const char* text) const { ASSERT_TRUE(WriteFileBytes(Res("config/config"), text)); }
    std::string Config() const { return ReadFileBytes(Res("config/config")); }
    // A configuration with the language and today's update date, so that start-up asks nothing.
    void WriteQuietConfig(const char* language = "ru_RU") const
    {
        WriteConfig(
            (std::string("[Application]\nLanguage=") + language + "\nLastUpdate=2024-03-09\n").c_str());
    }

    // The catalogs, bitmaps and help book as the build installs them (nothing else of that folder:
    // a run of the program there leaves its own database and settings beside them).
    void InstallResources() const
    {
        for (const char* part : {"locale", "bitmaps", "help"})
        {
            const wxString built = wxString(BELLWIG_RESOURCES_BUILD_DIR "/") + part + "/";
            wxArrayString files;
            wxDir::GetAllFiles(built, &files);
            ASSERT_FALSE(files.empty()) << part;
            for (const wxString& path : files)
                ASSERT_TRUE(
                    WriteFileBytes(m_res + part + "/" + path.Mid(built.length()), ReadFileBytes(path)));
        }
    }

    bool Start(std::initializer_list<const char*> switches = {})
    {
        wxArrayString args;
        args.Add("bellwig");
        for (const char* s : switches)
            args.Add(s);
        const bool started = wxGetApp().StartUp(args);
        wxTheApp->ProcessPendingEvents(); // the steps queued for the main loop
        wxGetApp().WaitForAutoBackup();
        return started;
    }

    // The program as it stops: the window closed and destroyed (also when a command has already
    // closed it), as the event loop would do before the application's shut-down.
    void CloseFrame()
    {
        if (appFrame* frame = wxGetApp().GetFrame())
            frame->Close(true);
        for (int i = 0; i < 20 && !wxPendingDelete.empty(); ++i)
            wxTheApp->ProcessIdle();
        EXPECT_TRUE(wxPendingDelete.empty());
    }
    void Stop()
    {
        CloseFrame();
        wxGetApp().ShutDown();
        CloseDatabase();
    }
    // A second start in the same test, as a new process would make it.
    bool Restart(std::initializer_list<const char*> switches = {})
    {
        Stop();
        COptions::ResetToDefaults();
        COptions::Create();
        return Start(switches);
    }

    appFrame* Frame() const { return wxGetApp().GetFrame(); }

    // A database with the default content made before the program starts.
    void MakeDatabase() const
    {
        ASSERT_TRUE(OpenDatabase());
        ASSERT_TRUE(CreateDefaultData());
        CloseDatabase();
    }

    TempDir m_dir;
    wxString m_res;
};
