// The states a power cut may leave, as the recorder builds them from file calls made on real files:
// unsynced writes and cuts, folder entries without their folder's sync, the cap and the clean run.
#include "dbengine/dstable/dstable_filecalls.h"
#include "tests/support/crash_states.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{
using Files = std::map<std::string, std::string>;
using States = std::set<Files>;

// One call on a file of the root, by its name there.
struct TStep
{
    enum
    {
        CREATE,
        WRITE,
        CUT,
        SYNC,
        SYNC_FOLDER, // the folder of `name` ("" or "db/": that folder itself)
        RENAME,      // `name` to `text`
        REMOVE
    } op;
    std::string name;
    int64_t at = 0;
    std::string text;
};

TStep Create(const std::string& name)
{
    return {TStep::CREATE, name, 0, ""};
}
TStep Write(const std::string& name, int64_t at, const std::string& text)
{
    return {TStep::WRITE, name, at, text};
}
TStep Cut(const std::string& name, int64_t length)
{
    return {TStep::CUT, name, length, ""};
}
TStep Sync(const std::string& name)
{
    return {TStep::SYNC, name, 0, ""};
}
TStep SyncFolder(const std::string& name)
{
    return {TStep::SYNC_FOLDER, name, 0, ""};
}
TStep Rename(const std::string& from, const std::string& to)
{
    return {TStep::RENAME, from, 0, to};
}
TStep Remove(const std::string& name)
{
    return {TStep::REMOVE, name, 0, ""};
}

Files AsText(const std::map<std::string, std::vector<char>>& files)
{
    Files text;
    for (const auto& [name, bytes] : files)
        text[name] = std::string(bytes.begin(), bytes.end());
    return text;
}

// The states as text; a state twice fails.
States AsSet(const std::vector<TCrashState>& states)
{
    States set;
    for (const TCrashState& state : states)
        EXPECT_TRUE(set.insert(AsText(state.files)).second) << "twice: " << state.what;
    return set;
}

// The root holds the files the recorder watches and an empty folder db/; beside it lies a file it does
// not watch.
class CrashStatesTest : public testing::Test
{
protected:
    CrashStatesTest()
    {
        std::filesystem::create_directories(root + "db");
        std::filesystem::create_directories(dir.File("outside"));
    }
    ~CrashStatesTest() override { CloseAll(); }

    void CloseAll()
    {
        for (const auto& [name, fd] : fds)
            ::close(fd);
        fds.clear();
    }

    // An empty root again, for the next case of a table.
    void Reset()
    {
        CloseAll();
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root + "db");
    }

    void Put(const Files& files)
    {
        for (const auto& [name, text] : files)
        {
            const int fd = ::open((root + name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ASSERT_GE(fd, 0) << name;
            ASSERT_EQ(::write(fd, text.data(), text.size()), ssize_t(text.size()));
            ::close(fd);
        }
    }

    // An open descriptor of the file; a write to a file not there creates it without a note.
    int Fd(const std::string& name)
    {
        auto open = fds.find(name);
        if (open != fds.end())
            return open->second;
        const int fd = ::open(Path(name).c_str(), O_RDWR | O_CREAT, 0644);
        EXPECT_GE(fd, 0) << name;
        return fds[name] = fd;
    }

    std::string Path(const std::string& name) const { return name.rfind('/', 0) == 0 ? name : root + name; }

    void Run(const std::vector<TStep>& steps)
    {
        for (const TStep& step : steps)
        {
            SCOPED_TRACE(step.name);
            switch (step.op)
            {
                case TStep::CREATE:
                    fds[step.name] = ::open(Path(step.name).c_str(), O_RDWR | O_CREAT | O_EXCL, 0644);
                    ASSERT_GE(fds[step.name], 0);
                    dstable::NoteCreated(fds[step.name]);
                    break;
                case TStep::WRITE:
                    ASSERT_TRUE(
                        dstable::WriteFully(Fd(step.name), step.at, step.text.data(), step.text.size()));
                    break;
                case TStep::CUT:
                    ASSERT_TRUE(dstable::TruncateFile(Fd(step.name), step.at));
                    break;
                case TStep::SYNC:
                    ASSERT_TRUE(dstable::SyncFile(Fd(step.name)));
                    break;
                case TStep::SYNC_FOLDER:
                    ASSERT_TRUE(dstable::SyncFolderOf(wxString::FromUTF8(Path(step.name).c_str())));
                    break;
                case TStep::RENAME:
                    ASSERT_TRUE(dstable::RenameFile(Path(step.name).c_str(), Path(step.text).c_str()));
                    if (fds.count(step.name))
                    {
                        if (fds.count(step.text))
                            ::close(fds[step.text]);
                        fds[step.text] = fds[step.name];
                        fds.erase(step.name);
                    }
                    break;
                case TStep::REMOVE:
                    ASSERT_TRUE(dstable::RemoveFile(Path(step.name).c_str()));
                    if (fds.count(step.name))
                    {
                        // The descriptor stays open, under the name the system gives it now.
                        fds[step.name + " (deleted)"] = fds[step.name];
                        fds.erase(step.name);
                    }
                    break;
            }
        }
    }

    TempDir dir;
    const std::string root = dir.File("root") + "/";
    std::map<std::string, int> fds;
};

struct TCase
{
    const char* what;
    Files before;
    std::vector<TStep> steps;
    States states;
    size_t calls = SIZE_MAX;
};
} // namespace

TEST_F(CrashStatesTest, EachRunLeavesTheStatesAPowerCutMayLeave)
{
    const std::string outside = dir.File("outside/x");
    const std::vector<TCase> cases = {
        {"an unsynced write", {{"a", "old"}}, {Write("a", 0, "new")}, {{{"a", "old"}}, {{"a", "new"}}}},
        {"a synced write", {{"a", "old"}}, {Write("a", 0, "new"), Sync("a")}, {{{"a", "new"}}}},
        {"two unsynced writes",
         {{"a", "abc"}},
         {Write("a", 0, "X"), Write("a", 1, "Y")},
         {{{"a", "abc"}}, {{"a", "Xbc"}}, {{"a", "XYc"}}}},
        {"the first of two writes",
         {{"a", "abc"}},
         {Write("a", 0, "X"), Write("a", 1, "Y")},
         {{{"a", "abc"}}, {{"a", "Xbc"}}},
         1},
        {"a write, a sync, a write",
         {{"a", "abc"}},
         {Write("a", 0, "X"), Sync("a"), Write("a", 1, "Y")},
         {{{"a", "Xbc"}}, {{"a", "XYc"}}}},
        {"a cut after an unsynced write",
         {{"a", "abcdef"}},
         {Write("a", 0, "XY"), Cut("a", 3)},
         {{{"a", "abcdef"}}, {{"a", "XYcdef"}}, {{"a", "XYc"}}, {{"a", "abc"}}}},
        {"a growing cut and a write past the old end",
         {{"a", "ab"}},
         {Cut("a", 4), Write("a", 5, "Z")},
         {{{"a", "ab"}}, {{"a", std::string("ab\0\0", 4)}}, {{"a", std::string("ab\0\0\0Z", 6)}}}},
        {"a write of the bytes there", {{"a", "abc"}}, {Write("a", 1, "b")}, {{{"a", "abc"}}}},
        {"a new file synced, its folder not",
         {},
         {Create("b"), Write("b", 0, "new"), Sync("b")},
         {{}, {{"b", "new"}}}},
        {"a new file and its folder synced, its writes not",
         {},
         {Create("b"), Write("b", 0, "new"), SyncFolder("")},
         {{{"b", ""}}, {{"b", "new"}}}},
        {"a write that creates the file", {}, {Write("b", 0, "new"), Sync("b")}, {{}, {{"b", "new"}}}},
        {"the sync of another folder",
         {},
         {Create("db/b"), Sync("db/b"), SyncFolder("")},
         {{}, {{"db/b", ""}}}},
        {"the sync of the file's folder", {}, {Create("db/b"), SyncFolder("db/b")}, {{{"db/b", ""}}}},
        {"a rename over a file, its folder not synced",
         {{"a", "old"}},
         {Create("t"), Write("t", 0, "new"), Sync("t"), Rename("t", "a")},
         {{{"a", "old"}}, {{"a", "old"}, {"t", "new"}}, {{"a", "new"}}}},
        {"a rename over a file and its folder synced",
         {{"a", "old"}},
         {Create("t"), Write("t", 0, "new"), Sync("t"), Rename("t", "a"), SyncFolder("a")},
         {{{"a", "new"}}}},
        {"a rename over a file of the same bytes",
         {{"a", "same"}},
         {Create("t"), Write("t", 0, "same"), Sync("t"), Rename("t", "a")},
         {{{"a", "same"}}, {{"a", "same"}, {"t", "same"}}}},
        {"writes to a file renamed later",
         {{"a", "old"}},
         {Write("a", 0, "new"), Rename("a", "b"), SyncFolder("")},
         {{{"b", "old"}}, {{"b", "new"}}}},
        {"a removal", {{"a", "x"}}, {Remove("a")}, {{{"a", "x"}}, {}}},
        {"a removal after a write",
         {{"a", "x"}},
         {Write("a", 0, "y"), Remove("a")},
         {{{"a", "x"}}, {{"a", "y"}}, {}}},
        {"a write to a removed file's descriptor",
         {{"a", "x"}},
         {Write("a", 0, "y"), Remove("a"), Write("a (deleted)", 0, "z")},
         {{{"a", "x"}}, {{"a", "y"}}, {{"a", "z"}}, {}}},
        {"calls outside the root",
         {{"a", "x"}},
         {Write(outside, 0, "y"), Sync(outside), SyncFolder(outside)},
         {{{"a", "x"}}}},
    };
    for (const TCase& test : cases)
    {
        SCOPED_TRACE(test.what);
        Reset();
        Put(test.before);
        CCrashRecorder recorder(wxString::FromUTF8(root.c_str()));
        Run(test.steps);
        EXPECT_EQ(AsSet(recorder.States(test.calls)), test.states);
    }
}

// Twelve files with a write each: 4096 states; a cap below keeps the states with one file varied from
// none and from all, fills up from the same sample every time, and never gives a state twice.
TEST_F(CrashStatesTest, ACapKeepsTheOneFileVariationsAndASample)
{
    const int count = 12;
    Files before, none, all;
    std::vector<TStep> steps;
    for (int i = 0; i < count; ++i)
    {
        const std::string name = "f" + std::to_string(i);
        before[name] = none[name] = "0";
        all[name] = "1";
        steps.push_back(Write(name, 0, "1"));
    }
    Put(before);
    CCrashRecorder recorder(wxString::FromUTF8(root.c_str()));
    Run(steps);
    EXPECT_EQ(recorder.CallCount(), size_t(count));

    EXPECT_EQ(AsSet(recorder.States(SIZE_MAX, 4096)).size(), size_t(4096));
    const States capped = AsSet(recorder.States(SIZE_MAX, 64));
    EXPECT_EQ(capped.size(), size_t(64));
    EXPECT_EQ(capped, AsSet(recorder.States(SIZE_MAX, 64)));
    EXPECT_TRUE(capped.count(none) && capped.count(all));
    for (const auto& [name, text] : before)
    {
        SCOPED_TRACE(name);
        Files one = none, allButOne = all;
        one[name] = "1";
        allButOne[name] = "0";
        EXPECT_TRUE(capped.count(one));
        EXPECT_TRUE(capped.count(allButOne));
    }
    const std::vector<TCrashState> few = recorder.States(SIZE_MAX, 2);
    ASSERT_EQ(few.size(), size_t(2));
    EXPECT_EQ(AsText(few[0].files), none);
    EXPECT_EQ(AsText(few[1].files), all);
}

// A run of every kind of call, in a subfolder too: the state with everything is what lies on the disk
// after it, and a state laid out is exactly the files under the root, its folders kept.
TEST_F(CrashStatesTest, EverythingIsTheCleanRunAndLayOutWritesAState)
{
    Put({{"a", "alpha"}, {"db/old", "gone"}, {"db/t", "stale"}});
    CCrashRecorder recorder(wxString::FromUTF8(root.c_str()));
    Run({Write("a", 5, "beta"), Cut("a", 3), Sync("a"), Create("db/n"), Write("db/n", 0, "new"),
         Rename("db/n", "db/t"), Remove("db/old"), Write("db/j", 0, "journal"), Rename("a", "b"),
         Write(dir.File("outside/x"), 0, "x"), SyncFolder("db/")});
    EXPECT_EQ(recorder.CallCount(), size_t(10));

    const TCrashState everything = recorder.Everything();
    EXPECT_EQ(AsText(everything.files), AsText(crashstates::ReadTree(root)));
    EXPECT_EQ(AsText(everything.files), (Files{{"b", "alp"}, {"db/j", "journal"}, {"db/t", "new"}}));

    const std::vector<TCrashState> states = recorder.States();
    ASSERT_FALSE(states.empty());
    // The least that survives: a's synced cut, db/'s synced entries with none of their writes, the rename
    // of a lost with the root's folder unsynced.
    EXPECT_EQ(AsText(states.front().files), (Files{{"a", "alp"}, {"db/j", ""}, {"db/t", ""}}));
    for (const TCrashState& state : {states.front(), states.back(), TCrashState{"nothing", {}}})
    {
        SCOPED_TRACE(state.what);
        LayOut(state, wxString::FromUTF8(root.c_str()));
        EXPECT_EQ(AsText(crashstates::ReadTree(root)), AsText(state.files));
        EXPECT_TRUE(std::filesystem::is_directory(root + "db"));
    }
}
