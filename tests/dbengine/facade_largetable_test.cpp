// A table file past 4 GiB, the end of the plain zip sizes, goes through a backup (with its check) and a
// restore byte for byte. Slow: its suite's name gives it the CTest label long (tests/CMakeLists.txt).
#include "tests/dbengine/facade_archive.h"

#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace
{
// 1,700,000 operations of 2604 bytes: 4.1 GiB.
const int32_t kOperations = 1700000;
const size_t kRecordsPerBlock = 1024;

// The operations table of `count` copies of the one operation of `file`, the copy at i with UID i.
// The records repeat but for their UIDs, so that the archive deflates them fast.
class GrownTable
{
public:
    GrownTable(const FileBytes& file, int32_t count) : m_Count(count)
    {
        // One record behind the header and the descriptors; UID is the first column.
        const int32_t fields = GetI32(file.data() + 10);
        const size_t dataStart = 18 + 36 * static_cast<size_t>(fields);
        m_Prefix.assign(file.begin(), file.begin() + static_cast<long>(dataStart));
        PutI32(m_Prefix.data() + 14, count);
        m_Record.assign(file.begin() + static_cast<long>(dataStart), file.end());
    }

    wxFileOffset Length() const
    {
        return static_cast<wxFileOffset>(m_Prefix.size()) + wxFileOffset(m_Count) * Record();
    }

    bool Write(const wxString& path) const
    {
        std::unique_ptr<FILE, int (*)(FILE*)> out(std::fopen(path.fn_str(), "wb"), std::fclose);
        if (!out || std::fwrite(m_Prefix.data(), 1, m_Prefix.size(), out.get()) != m_Prefix.size())
            return false;
        FileBytes block;
        for (int32_t first = 0; first < m_Count; first += static_cast<int32_t>(kRecordsPerBlock))
        {
            const size_t bytes = Records(first, &block);
            if (std::fwrite(block.data(), 1, bytes, out.get()) != bytes)
                return false;
        }
        return std::fflush(out.get()) == 0;
    }

    // True when the file at `path` holds exactly these bytes; read block by block.
    bool Matches(const wxString& path) const
    {
        std::unique_ptr<FILE, int (*)(FILE*)> in(std::fopen(path.fn_str(), "rb"), std::fclose);
        FileBytes expected, got(std::max(m_Prefix.size(), kRecordsPerBlock * Record()));
        if (!in || std::fread(got.data(), 1, m_Prefix.size(), in.get()) != m_Prefix.size() ||
            std::memcmp(got.data(), m_Prefix.data(), m_Prefix.size()) != 0)
            return false;
        for (int32_t first = 0; first < m_Count; first += static_cast<int32_t>(kRecordsPerBlock))
        {
            const size_t bytes = Records(first, &expected);
            if (std::fread(got.data(), 1, bytes, in.get()) != bytes ||
                std::memcmp(got.data(), expected.data(), bytes) != 0)
                return false;
        }
        return std::fgetc(in.get()) == EOF;
    }

private:
    static int32_t GetI32(const char* p)
    {
        uint32_t v = 0;
        for (int i = 3; i >= 0; --i)
            v = v << 8 | static_cast<unsigned char>(p[i]);
        return static_cast<int32_t>(v);
    }
    static void PutI32(char* p, int32_t value)
    {
        for (int i = 0; i < 4; ++i)
            p[i] = static_cast<char>(static_cast<uint32_t>(value) >> (8 * i));
    }
    size_t Record() const { return m_Record.size(); }

    // The records from `first` on, at most kRecordsPerBlock of them, into `block`; their byte count.
    size_t Records(int32_t first, FileBytes* block) const
    {
        const size_t count = std::min<size_t>(kRecordsPerBlock, static_cast<size_t>(m_Count - first));
        block->resize(count * Record());
        for (size_t i = 0; i < count; ++i)
        {
            char* record = block->data() + i * Record();
            std::memcpy(record, m_Record.data(), Record());
            PutI32(record, first + static_cast<int32_t>(i));
        }
        return count * Record();
    }

    int32_t m_Count;
    FileBytes m_Prefix;
    FileBytes m_Record;
};

// Prints the size of every entry the archive lists.
const char kListSizes[] =
    "import sys, zipfile\n"
    "for i in zipfile.ZipFile(sys.argv[1]).infolist(): print(i.filename, i.file_size)\n";
} // namespace

class LongTableArchiveTest : public FacadeTest
{
};

TEST_F(LongTableArchiveTest, ATablePastFourGiBIsBackedUpCheckedAndRestoredUnchanged)
{
    AddOperation(OPER_EXPENSE, Local(2025, 5, 1), 1, 2, 700, 700, L"Хлеб");
    CloseDatabase();
    const wxString live = DbPath("operation.table");
    const FileBytes small = ReadBytes(live);
    const GrownTable grown(small, kOperations);
    ASSERT_GT(grown.Length(), wxFileOffset(1) << 32);
    struct statvfs disk;
    ASSERT_EQ(statvfs(GetDatabaseDir().fn_str(), &disk), 0);
    if (wxFileOffset(disk.f_bavail) * wxFileOffset(disk.f_frsize) < 3 * grown.Length()) // table, copy, margin
        GTEST_SKIP() << "too little free disk for a table of " << grown.Length() << " bytes";
    ASSERT_TRUE(grown.Write(live));

    const wxString archive = TempPath("large.zip");
    ASSERT_TRUE(BackupDatabase(archive));
    if (access(kPython, X_OK) == 0) // the Zip64 entry as another reader sees it
    {
        const auto [ok, output] = RunPython(kListSizes, std::string(archive.utf8_str()));
        ASSERT_TRUE(ok) << output;
        EXPECT_NE(output.find("operation.table " + std::to_string(grown.Length()) + "\n"), std::string::npos)
            << output;
    }

    ASSERT_TRUE(WriteBytes(live, small)); // the one operation again: the restore brings the copies back
    ASSERT_TRUE(RestoreDatabase(archive));
    EXPECT_EQ(GetOperationCount(), kOperations);
    ASSERT_NE(FindOperation(kOperations - 1), nullptr);
    EXPECT_EQ(FindOperation(kOperations - 1)->COMMENTS, L"Хлеб");
    CloseDatabase();
    EXPECT_TRUE(grown.Matches(live));
}
