// Locate through the key index: it follows the engine's own writes, and a file changed behind the
// engine's back still gives the right answers.
#include "dbengine/dstable/dstable.h"
#include "dbengine/dstable/dstable_keyindex.h"
#include "tests/support/tempdir.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace
{

// Records of one text column and a UID column behind it; 2564 bytes each.
bool MakeTable(const std::string& path, int count, int firstUid)
{
    TDSTable t;
    if (!t.Create(path) || !t.Open() || !t.AddField("TEXT", FT_TEXT, 640) || !t.AddField("UID", FT_INT))
        return false;
    for (int i = 0; i < count; ++i)
        if (!t.Append() || !t.SetInt(1, firstUid + i) || !t.Update())
            return false;
    return t.Close();
}

// The indexed keys of the UID column (behind the 2560-byte text) of a table of count records, or null.
// The descriptor stays open for the test's lifetime.
std::vector<int32_t>* IndexedUids(const std::string& path, int count)
{
    const int fd = ::open(path.c_str(), O_RDONLY);
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0)
        return nullptr;
    dstable::TKeyIndex* index = dstable::TKeyIndex::Find(fd, uint64_t(st.st_dev), uint64_t(st.st_ino),
                                                         dstable::TRecordLayout{18 + 2 * 36, 2564, count});
    ::close(fd);
    return index ? index->Keys(2560, 4) : nullptr;
}

// What Locate must do, on a plain list of keys.
int ExpectedLocate(const std::vector<int>& keys, int from, int value)
{
    for (size_t j = size_t(from); j < keys.size(); ++j)
        if (keys[j] == value)
            return int(j);
    return -1;
}

TEST(DSTableKeyIndex, FollowsTheEnginesWrites)
{
    dstable::TKeyIndex::ForgetAll();
    TempDir dir;
    const std::string path = dir.File("k.table");
    ASSERT_TRUE(MakeTable(path, 0, 0));
    std::vector<int> model;
    std::mt19937 random(7);
    auto pick = [&](int n) { return int(random() % unsigned(n)); };
    TDSTable t;
    ASSERT_TRUE(t.Open(path));
    for (int step = 0; step < 3000; ++step)
    {
        SCOPED_TRACE(step);
        const int n = int(model.size());
        const int action = pick(20);
        if (action < 6 || n == 0)
        {
            const int uid = pick(30);
            ASSERT_TRUE(t.Append());
            ASSERT_TRUE(t.SetInt(1, uid));
            ASSERT_TRUE(t.Update());
            model.push_back(uid);
        }
        else if (action < 9)
        {
            const int i = pick(n), uid = pick(30);
            ASSERT_TRUE(t.Go(i));
            ASSERT_TRUE(t.SetInt(1, uid));
            ASSERT_TRUE(t.Update());
            model[size_t(i)] = uid;
        }
        else if (action < 12)
        {
            const int i = pick(n);
            ASSERT_TRUE(t.Go(i));
            ASSERT_TRUE(t.Delete());
            model[size_t(i)] = model.back();
            model.pop_back();
        }
        else if (action == 12)
        {
            ASSERT_TRUE(t.Zap());
            model.clear();
        }
        else if (action == 13)
        {
            t.Close(); // the index outlives the open table
            ASSERT_TRUE(t.Open(path));
        }
        else
        {
            const int from = pick(n), value = pick(32);
            ASSERT_TRUE(t.Go(from));
            const int expected = ExpectedLocate(model, from, value);
            EXPECT_EQ(t.Locate(1, value), expected >= 0);
            EXPECT_EQ(t.GetRecordIndex(), expected >= 0 ? expected : n - 1);
            EXPECT_EQ(t.GetInt(1), model[size_t(t.GetRecordIndex())]);
        }
        const std::vector<int32_t>* keys = IndexedUids(path, int(model.size()));
        if (keys) // the index kept since the last Locate agrees with the model
        {
            ASSERT_EQ(std::vector<int>(keys->begin(), keys->end()), model);
        }
    }
    t.Close();
    TDSTable fresh; // and the file agrees with the model
    ASSERT_TRUE(fresh.Open(path));
    ASSERT_EQ(fresh.GetRecordCount(), int(model.size()));
    for (int i = 0; i < int(model.size()); ++i)
    {
        ASSERT_TRUE(fresh.Go(i));
        EXPECT_EQ(fresh.GetInt(1), model[size_t(i)]);
    }
}

// The engine's writes keep the index instead of dropping it, so the next Locate reads no file.
TEST(DSTableKeyIndex, SurvivesTheEnginesWrites)
{
    struct Case
    {
        const char* name;
        std::function<bool(TDSTable&)> write;
        std::vector<int> keys;
    } cases[] = {
        {"append", [](TDSTable& t) { return t.Append() && t.SetInt(1, 9) && t.Update(); }, {0, 1, 2, 9}},
        {"update", [](TDSTable& t) { return t.Go(1) && t.SetInt(1, 7) && t.Update(); }, {0, 7, 2}},
        {"delete", [](TDSTable& t) { return t.Go(0) && t.Delete(); }, {2, 1}},
        {"delete last", [](TDSTable& t) { return t.Last() && t.Delete(); }, {0, 1}},
        {"zap", [](TDSTable& t) { return t.Zap(); }, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        dstable::TKeyIndex::ForgetAll();
        TempDir dir;
        const std::string path = dir.File("k.table");
        ASSERT_TRUE(MakeTable(path, 3, 0));
        TDSTable t;
        ASSERT_TRUE(t.Open(path));
        ASSERT_TRUE(t.Locate(1, 2));
        ASSERT_TRUE(c.write(t));
        t.Close();
        const std::vector<int32_t>* keys = IndexedUids(path, int(c.keys.size()));
        ASSERT_NE(keys, nullptr);
        EXPECT_EQ(std::vector<int>(keys->begin(), keys->end()), c.keys);
    }
}

// Another writer changes a key in place, at the same size and possibly within the same clock tick.
TEST(DSTableKeyIndex, FileChangedBehindTheEngine)
{
    dstable::TKeyIndex::ForgetAll();
    TempDir dir;
    const std::string path = dir.File("k.table");
    const int count = 1200; // about 3 MB: the scans read several blocks
    ASSERT_TRUE(MakeTable(path, count, 1000));
    TDSTable t;
    ASSERT_TRUE(t.Open(path));
    ASSERT_TRUE(t.Locate(1, 1000 + 1100)); // builds the index
    t.Close();
    {
        std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(18 + 2 * 36 + 1100 * 2564 + 2560);
        const char uid[4] = {0x15, 0x0D, 0, 0}; // 3349
        file.write(uid, sizeof uid);
    }
    ASSERT_TRUE(t.Open(path));
    EXPECT_TRUE(t.Locate(1, 3349));
    EXPECT_EQ(t.GetRecordIndex(), 1100);
    ASSERT_TRUE(t.First());
    EXPECT_FALSE(t.Locate(1, 1000 + 1100)); // the key is gone
    EXPECT_EQ(t.GetRecordIndex(), count - 1);
    ASSERT_TRUE(t.First());
    EXPECT_TRUE(t.Locate(1, 1000 + 1199));
    EXPECT_EQ(t.GetRecordIndex(), 1199);
}

// An index that is wrong although the file's stamp still matches (another writer within the same clock
// tick) must not change an answer: a hit is checked against the record, a miss against the file.
TEST(DSTableKeyIndex, StaleEntryCostsTimeNotAnswers)
{
    dstable::TKeyIndex::ForgetAll();
    TempDir dir;
    const std::string path = dir.File("k.table");
    ASSERT_TRUE(MakeTable(path, 50, 0));
    struct Case
    {
        int record, wrongKey, locate;
        bool found;
        int index;
    } cases[] = {
        {10, 999, 999, false, 49}, // a false hit
        {5, 20, 20, true, 20},     // a false hit before the true one
        {30, 555, 30, true, 30},   // a false miss
    };
    TDSTable t;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.record);
        ASSERT_TRUE(t.Open(path));
        ASSERT_TRUE(t.Locate(1, 49)); // builds or keeps the index
        t.Close();
        std::vector<int32_t>* keys = IndexedUids(path, 50);
        ASSERT_NE(keys, nullptr);
        (*keys)[size_t(c.record)] = c.wrongKey;
        ASSERT_TRUE(t.Open(path));
        EXPECT_EQ(t.Locate(1, c.locate), c.found);
        EXPECT_EQ(t.GetRecordIndex(), c.index);
        t.Close();
    }
}

// Column changes replace the file: the index must not survive them.
TEST(DSTableKeyIndex, ColumnChangesStartAFreshIndex)
{
    dstable::TKeyIndex::ForgetAll();
    TempDir dir;
    const std::string path = dir.File("k.table");
    ASSERT_TRUE(MakeTable(path, 50, 0));
    TDSTable t;
    ASSERT_TRUE(t.Open(path));
    ASSERT_TRUE(t.Locate(1, 40));
    ASSERT_TRUE(t.DeleteField("TEXT")); // UID moves to offset 0
    ASSERT_TRUE(t.Locate(0, 40));
    EXPECT_EQ(t.GetRecordIndex(), 40);
    ASSERT_TRUE(t.AddField("MORE", FT_INT));
    ASSERT_TRUE(t.Locate(0, 49));
    EXPECT_EQ(t.GetRecordIndex(), 49);
    ASSERT_TRUE(t.First());
    EXPECT_TRUE(t.Locate(1, 0)); // the new column, zero everywhere
    EXPECT_EQ(t.GetRecordIndex(), 0);
}

// A scan of every record fills the index on the way, unless it stops early or writes.
TEST(DSTableKeyIndex, AFullScanFillsTheIndex)
{
    struct Case
    {
        const char* what;
        int stopAt;  // the scan reads records 0 .. stopAt - 1
        int writeAt; // -1 none, else Update of that record during the scan
        bool indexed;
    } const cases[] = {
        {"every record read", 40, -1, true},
        {"the scan stops early", 39, -1, false},
        {"a write during the scan", 40, 7, false},
    };
    for (const Case& c : cases)
    {
        dstable::TKeyIndex::ForgetAll();
        TempDir dir;
        const std::string path = dir.File("k.table");
        ASSERT_TRUE(MakeTable(path, 40, 500));
        TDSTable t;
        ASSERT_TRUE(t.Open(path));
        ASSERT_TRUE(t.CollectKeys(1));
        ASSERT_TRUE(t.First());
        for (int i = 0; i < c.stopAt; ++i)
        {
            if (i > 0)
            {
                ASSERT_TRUE(t.Next());
            }
            if (i == c.writeAt)
            {
                ASSERT_TRUE(t.Update());
            }
        }
        t.Close();
        const std::vector<int32_t>* keys = IndexedUids(path, 40);
        ASSERT_EQ(keys != nullptr, c.indexed) << c.what;
        for (int i = 0; keys && i < 40; ++i)
            EXPECT_EQ((*keys)[size_t(i)], 500 + i) << c.what;
        // Either way Locate finds every key.
        ASSERT_TRUE(t.Open(path));
        EXPECT_TRUE(t.Locate(1, 539)) << c.what;
        EXPECT_EQ(t.GetRecordIndex(), 39);
        t.Close();
    }
}

} // namespace
