// The settings file at the program's end: only the copy that holds the folder's lock writes it, and
// a write that fails is told and leaves the file as it was.
#include "tests/app/app_fixture.h"

#include "app/instancelock.h"
#include "core/textfile.h"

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
