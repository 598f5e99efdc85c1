// libFuzzer target: an arbitrary file opened and read as a table file. Every input is written to a
// private temporary folder, checked with IsTableFile, opened (old versions are upgraded on the way),
// read field by field over every record with the typed getters, searched with Locate, and closed.
#include "dbengine/dstable/dstable.h"
#include "dbengine/dstable/dstable_keyindex.h"

#include <wx/init.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

const int kMaxRecords = 4096; // enough to cover every path, bounded time per input

std::string g_Path;

void ReadField(TDSTable& table, short index, std::vector<unsigned char>& bytes)
{
    volatile unsigned long long sink = 0; // unsigned: the sum may wrap
    switch (table.GetFieldType(index))
    {
        case FT_INT:
            sink += static_cast<unsigned long long>(table.GetInt(index));
            break;
        case FT_DOUBLE:
            sink += table.GetDouble(index) != 0.0;
            break;
        case FT_MONEY:
            sink += static_cast<unsigned long long>(table.GetMoney(index));
            break;
        case FT_BOOL:
            sink += table.GetBool(index);
            break;
        case FT_DATE:
            sink += table.GetDate(index).IsValid();
            break;
        default:
            break;
    }
    sink += table.GetAsString(index).length();
    const int size = table.GetFieldSize(index);
    const size_t byteSize = size_t(size) * (table.GetFieldType(index) == FT_TEXT ? 4 : 1);
    bytes.assign(byteSize, 0);
    sink += table.GetBytes(index, bytes.data(), bytes.size());
    (void)sink;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static wxInitializer init;
    // A memory file system when there is one: upgrades flush their files to disk, which costs on a disk.
    const char* base = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string folder = std::string(base) + "/fuzz-table-XXXXXX";
    if (!::mkdtemp(&folder[0]))
        std::abort();
    g_Path = folder + "/fuzz.table";
    static std::string s_Folder = folder;
    std::atexit(
        []
        {
            ::unlink(g_Path.c_str());
            ::rmdir(s_Folder.c_str());
        });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FILE* file = std::fopen(g_Path.c_str(), "wb");
    if (!file)
        std::abort();
    const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
    if (std::fclose(file) != 0 || !written)
        std::abort();
    dstable::TKeyIndex::ForgetAll(); // each input starts from nothing

    TDSTable table;
    const wxString path = wxString::FromUTF8(g_Path.c_str());
    if (!table.IsTableFile(path) || !table.Open())
        return 0;
    const int fields = table.GetFieldCount();
    std::vector<unsigned char> bytes;
    int records = 0;
    if (table.First())
        do
            for (short i = 0; i < fields; ++i)
                ReadField(table, i, bytes);
        while (++records < kMaxRecords && table.Next());
    if (fields > 0 && table.First())
    {
        table.Locate(0, 0);
        table.Locate(fields - 1, -1);
    }
    table.Close();
    return 0;
}
