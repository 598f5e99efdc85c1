// The restart: the program's own executable, started with an argument vector, no shell between.
#include "app/restart.h"
#include "core/startumask.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

#include <sys/stat.h>
#include <sys/wait.h>

namespace
{
// Checks that a restart reuses the executable's own path and that StartProcess passes arguments
// and umask to the new program unchanged. The real launches run small shell scripts that write
// down what they received, and WaitFor reaps the child before that file is read. The last case
// launches nothing: RecordLaunch keeps the vector in g_Launched.
wxArrayString g_Launched;
long RecordLaunch(const wxArrayString& argv)
{
    g_Launched = argv;
    return 4242;
}

bool WaitFor(long pid)
{
    int status = 0;
    // Works only for a direct child of this process. An end by a signal counts as failure, like a
    // non-zero exit code.
    return waitpid(static_cast<pid_t>(pid), &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}
} // namespace

TEST(Restart, StartsTheOwnExecutableWithoutArguments)
{
    const wxArrayString argv = GetRestartArguments();
    ASSERT_EQ(argv.size(), 1u);
    EXPECT_EQ(argv[0], wxStandardPaths::Get().GetExecutablePath());
    EXPECT_TRUE(wxFileName::IsFileExecutable(argv[0]));
}

TEST(Restart, APathWithBlanksAndShellCharactersReachesTheProgramUnchanged)
{
    TempDir dir;
    // A shell in between would split this name at the blanks and act on the special characters, so
    // the script would not be found.
    const std::string folder = dir.File("my programs; $(rm -rf x) & co");
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    const std::string script = folder + "/start me";
    const std::string marker = folder + "/argv.txt";
    {
        // The block closes the file before the launch: the text is flushed, and Linux can refuse
        // to execute a file still open for writing.
        wxFFile file(wxString::FromUTF8(script), "w");
        ASSERT_TRUE(file.IsOpened());
        file.Write(wxString::FromUTF8(
            "#!/bin/sh\nfor a in \"$0\" \"$@\"; do echo \"$a\"; done > \"$(dirname \"$0\")/argv.txt\"\n"));
    }
    ASSERT_EQ(chmod(script.c_str(), 0700), 0);

    wxArrayString argv;
    argv.Add(wxString::FromUTF8(script));
    argv.Add(wxString::FromUTF8("two words"));
    const long pid = StartProcess(argv);
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(WaitFor(pid));
    wxString text;
    wxFFile(wxString::FromUTF8(marker), "r").ReadAll(&text);
    // One line per argument, the script's own path first. Had the blank split the second argument,
    // there would be three lines.
    EXPECT_EQ(text, wxString::FromUTF8(script + "\ntwo words\n"));
}

// The start-up narrows the umask for the program's own files; the restarted program gets the one the
// first start was given, and this run keeps its own.
TEST(Restart, TheNewProgramGetsTheUmaskTheFirstStartWasGiven)
{
    const mode_t user = GetStartUmask();
    ASSERT_NE(user, 077u) << "the test needs a start umask other than the private one";
    TempDir dir;
    const std::string script = dir.File("report umask");
    {
        wxFFile file(wxString::FromUTF8(script), "w");
        ASSERT_TRUE(file.IsOpened());
        file.Write("#!/bin/sh\numask > \"$0.txt\"\n");
    }
    ASSERT_EQ(chmod(script.c_str(), 0700), 0);
    const mode_t before = umask(077);
    wxArrayString argv;
    argv.Add(wxString::FromUTF8(script));
    const long pid = StartProcess(argv);
    // One call both puts the old mask back and returns the one in force, which shows that
    // StartProcess left 077 in this process. It comes before the assertions, so a failed launch
    // cannot leave 077 to later cases.
    EXPECT_EQ(umask(before), 077u);
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(WaitFor(pid));
    wxString text;
    wxFFile(wxString::FromUTF8(script + ".txt"), "r").ReadAll(&text);
    long reported = -1;
    // The shell prints octal digits, so the base is 8: "0022" becomes 18, which is 022.
    ASSERT_TRUE(text.Trim().ToLong(&reported, 8)) << text;
    EXPECT_EQ(static_cast<mode_t>(reported), user);
}

TEST(Restart, NothingToStartGivesMinusOne)
{
    EXPECT_EQ(StartProcess(wxArrayString()), -1);
    wxArrayString missing;
    missing.Add("/nonexistent/bellwig");
    // A program that cannot be executed must show in the return value, not only in a child's exit
    // code.
    EXPECT_EQ(StartProcess(missing), -1);
}

TEST(Restart, TheTestSeamReceivesTheVector)
{
    SetProcessLauncherForTesting(RecordLaunch);
    EXPECT_EQ(StartProcess(GetRestartArguments()), 4242);
    SetProcessLauncherForTesting(nullptr);
    EXPECT_EQ(g_Launched, GetRestartArguments());
}
