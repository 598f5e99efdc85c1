// The settings tests' fixture: a resources folder of its own whose "config" subfolder holds the settings
// file, every entry at its default before and after each test, the test seams cleared.
#pragma once

#include "core/folders.h"
#include "core/options.h"
#include "core/textfile.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>
#include <wx/datetime.h>
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filename.h>

#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

// Runs `save` in a child process killed (SIGKILL) when the settings file's write reaches `step`; true
// when the child ended so, false when the save passed no such step.
inline bool SaveKilledAtStep(TextFileStep step, const std::function<void()>& save)
{
    const pid_t child = fork();
    if (child == 0)
    {
        SetTextFileStepHookForTesting(
            [step](TextFileStep reached, const wxString&)
            {
                if (reached == step)
                    raise(SIGKILL);
                return true;
            });
        save();
        _exit(0);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFSIGNALED(status) &&
           WTERMSIG(status) == SIGKILL;
}

class OptionsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        SetResourcesDirForTesting(m_dir.Path());
        COptions::ResetToDefaults();
    }
    void TearDown() override
    {
        SetTextFileStepHookForTesting(nullptr);
        COptions::Destroy();
        COptions::ResetToDefaults();
        SetResourcesDirForTesting(wxString());
    }

    wxString ConfigPath() const { return wxString::FromUTF8(m_dir.File("config/config")); }

    void WriteConfig(const char* text) const
    {
        wxFileName::Mkdir(wxString::FromUTF8(m_dir.File("config")), 0700, wxPATH_MKDIR_FULL);
        wxFFile file(ConfigPath(), "w");
        ASSERT_TRUE(file.IsOpened());
        ASSERT_TRUE(file.Write(wxString::FromUTF8(text)));
    }

    wxString ReadConfig() const
    {
        wxString text;
        wxFFile file(ConfigPath(), "r");
        if (file.IsOpened())
            file.ReadAll(&text);
        return text;
    }

    wxString ConfigDir() const { return wxString::FromUTF8(m_dir.File("config")); }

    // The names in the settings folder, sorted.
    wxArrayString ConfigFolder() const
    {
        wxArrayString names;
        wxDir dir(ConfigDir());
        wxString name;
        for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_DEFAULT); more; more = dir.GetNext(&name))
            names.Add(name);
        names.Sort();
        return names;
    }

    void WriteFile(const char* name, const char* text, time_t modified) const
    {
        const wxString path = ConfigDir() + "/" + name;
        wxFFile file(path, "w");
        ASSERT_TRUE(file.IsOpened());
        ASSERT_TRUE(file.Write(wxString::FromUTF8(text)));
        file.Close();
        const wxDateTime when(modified);
        ASSERT_TRUE(wxFileName(path).SetTimes(&when, &when, nullptr));
    }

    TempDir m_dir;
};
