// The settings file at the program's end: only the copy that holds the folder's lock writes it, and
// a write that fails is told and leaves the file as it was.
#include "tests/app/app_fixture.h"

#include "app/instancelock.h"
#include "core/textfile.h"
#include "tests/support/non_file_entries.h"

#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
// Another copy of the program: a child process that holds the folder's lock until it is released.
class RunningCopy
{
public:
    explicit RunningCopy(const wxString& folder)
    {
        if (pipe(m_ready) != 0 || pipe(m_release) != 0)
            return;
        m_child = fork();
        if (m_child == 0)
        {
            CInstanceLock lock;
            const char ok = lock.Acquire(folder) == INSTANCE_LOCKED ? '1' : '0';
            (void)!write(m_ready[1], &ok, 1);
            char go = 0;
            (void)!read(m_release[0], &go, 1);
            _exit(0);
        }
        char ok = 0;
        m_locked = m_child > 0 && read(m_ready[0], &ok, 1) == 1 && ok == '1';
    }
    ~RunningCopy()
    {
        if (m_child > 0)
        {
            const char go = 'g';
            (void)!write(m_release[1], &go, 1);
            waitpid(m_child, nullptr, 0);
        }
        for (int fd : {m_ready[0], m_ready[1], m_release[0], m_release[1]})
            if (fd >= 0)
                close(fd);
    }
    bool IsLocked() const { return m_locked; }

private:
    int m_ready[2] = {-1, -1};
    int m_release[2] = {-1, -1};
    pid_t m_child = -1;
    bool m_locked = false;
};

// The names in `folder`, whatever they are (reading a pipe's bytes as SnapshotTree does would wait).
long CountEntries(const wxString& folder)
{
    const std::filesystem::directory_iterator names(folder.ToStdString(wxConvUTF8));
    return std::distance(begin(names), end(names));
}

// The application's fixture with an alarm over each test, its shut-down included: SIGALRM ends the
// test program where a write into a pipe would otherwise hold the run for ever.
class GuardedAppTest : public AppTest
{
protected:
    void SetUp() override
    {
        alarm(60);
        AppTest::SetUp();
    }
    void TearDown() override
    {
        AppTest::TearDown();
        alarm(0);
    }
};
} // namespace

// The running copy changes the language while a second copy is refused: the refused copy ends without
// putting back what it read, also when it asked for the language first.
TEST_F(AppTest, ARefusedSecondCopyWritesNoSettings)
{
    struct Case
    {
        const char* label;
        const char* stored; // the settings file the second copy starts on
        int boxes;          // the boxes it shows: the language question, the refusal
    } cases[] = {
        {"language stored", "[Application]\nLanguage=de_DE\nLastUpdate=2024-03-09\n", 1},
        {"first run", "[Application]\nLastUpdate=2024-03-09\n", 2},
    };
    RunningCopy running(m_res);
    ASSERT_TRUE(running.IsLocked());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        COptions::Discard(); // the fixture's instance would save over the file
        COptions::ResetToDefaults();
        COptions::Create();
        WriteConfig(c.stored);
        ModalScript script;
        for (int i = 0; i < c.boxes; ++i)
            script.Then(wxID_OK);
        EXPECT_FALSE(Start());
        ASSERT_EQ(script.GetShown().size(), static_cast<size_t>(c.boxes));
        EXPECT_TRUE(script.GetShown().back().text.Contains(m_res)); // the refusal, in German

        const std::string changed = "[Application]\nLanguage=fr_FR\nLastUpdate=2024-03-09\nUID=abc\n";
        WriteConfig(changed.c_str()); // by the running copy
        Stop();
        EXPECT_EQ(Config(), changed);
        EXPECT_EQ(SnapshotTree(Res("config/")).size(), 1u);
    }
}

// At the end the settings file cannot be replaced: the user is told, the file keeps the settings it
// held and no temporary is left.
TEST_F(AppTest, AnEndThatCannotWriteTheSettingsSaysSoAndKeepsTheFile)
{
    WriteQuietConfig("ru_RU");
    ASSERT_TRUE(Start());
    const std::string before = Config();
    COptions::SetString(OPT_APPLICATION_LANGUAGE, "fr_FR");
    SetTextFileStepHookForTesting([](TextFileStep step, const wxString& path)
                                  { return step != TEXT_FILE_RENAME || path != GetConfigFile(); });
    ModalScript script;
    script.Then(wxID_OK);
    Stop();
    SetTextFileStepHookForTesting(nullptr);
    ASSERT_EQ(script.GetShown().size(), 1u);
    EXPECT_TRUE(script.GetShown()[0].text.StartsWith(L"Не удалось записать файл настроек программы:"));
    EXPECT_TRUE(script.GetShown()[0].text.Contains(GetConfigFile()));
    EXPECT_TRUE(script.GetShown()[0].style & wxICON_ERROR);
    EXPECT_EQ(Config(), before);
    EXPECT_EQ(SnapshotTree(Res("config/")).size(), 1u);
}

// Something other than a regular file in the settings file's place: the start names it once and runs
// on the default settings (the first run's language question included), the end tells that the
// settings were not written, and the entry stays as it was.
TEST_F(GuardedAppTest, ASettingsEntryThatIsNotAFileIsNamedAtTheStartAndLeftAsItIs)
{
    const std::string path = Res("config/config").ToStdString(wxConvUTF8);
    for (const NonFileEntry& entry : kNonFileEntries)
    {
        SCOPED_TRACE(entry.label);
        COptions::Discard(); // the instance of the case before would save now
        COptions::ResetToDefaults();
        COptions::Create();
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        ASSERT_TRUE(entry.make(path)) << path;
        ModalScript script;
        script.Then(wxID_OK).Then(wxID_OK).Then(wxID_OK); // the language list (German), the start, the end
        ASSERT_TRUE(Start());
        ASSERT_EQ(script.GetShown().size(), 2u);
        EXPECT_EQ(script.GetShown()[0].kind, "choice");
        // clang-format off
        EXPECT_EQ(script.GetShown()[1].text, wxString::Format(L"Die Einstellungsdatei des Programms ist keine gewöhnliche Datei:\n%s\nDas Programm arbeitet mit den Standardeinstellungen und schreibt seine Einstellungen nicht hinein.", GetConfigFile()));
        // clang-format on
        EXPECT_TRUE(script.GetShown()[1].style & wxICON_WARNING);
        EXPECT_EQ(Frame()->GetSize(), wxSize(600, 400));

        Stop();
        ASSERT_EQ(script.GetShown().size(), 3u);
        EXPECT_TRUE(script.GetShown()[2].text.StartsWith("Die Einstellungsdatei des Programms konnte nicht"));
        EXPECT_TRUE(script.GetShown()[2].text.Contains(GetConfigFile()));
        EXPECT_TRUE(script.GetShown()[2].style & wxICON_ERROR);
        EXPECT_EQ(EntryType(path), entry.type);
        EXPECT_EQ(CountEntries(Res("config")), 1); // no temporary beside it
    }
}
