// Times the table engine on an operations-sized table (nine columns, 2604-byte records) and compares a
// full scan with reading the same file's bytes by plain read() calls.
//
// Usage: bench_dstable [records] [folder]   (defaults: 100000 records, a fresh folder under /tmp)
// Each figure is the median of several runs with the file in the page cache.
#include "dbengine/dstable/dstable.h"
#include "dbengine/dstable/dstable_keyindex.h"

#include <wx/init.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

// Column numbers as the typed getters and setters take them. They follow the order in which
// MakeTable adds the fields, UID being 0 and EVENT 8, so a change here needs the same change in
// its column list.
enum
{
    UID,
    TYPE,
    DATE,
    SOURCE,
    DEST,
    SRCSUM,
    DSTSUM,
    COMMENTS,
    EVENT
};

// Sorts the run times and returns the element at size / 2: index 3 of 7 runs, and for an even
// count the upper of the two middle ones. `repeats` must be at least 1, as the vector is indexed
// without a check. A run that returns false ends the process, so a failed step never yields a
// figure.
double Millis(const std::function<bool()>& run, int repeats)
{
    std::vector<double> times;
    for (int i = 0; i < repeats; ++i)
    {
        const auto start = std::chrono::steady_clock::now();
        if (!run())
        {
            std::fprintf(stderr, "run failed\n");
            std::exit(1);
        }
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Adds the fields first and then fills the records, giving up at the first call that fails. UIDs
// run from 1 to `records`, which lets main look up the last record by the record count itself.
bool MakeTable(const wxString& path, int records)
{
    TDSTable t;
    if (!t.Create(path) || !t.Open())
        return false;
    const struct
    {
        const char* name;
        int type, size;
    } columns[] = {{"UID", FT_INT, 0},      {"TYPE", FT_INT, 0},        {"DATE", FT_DATE, 0},
                   {"SOURCE", FT_INT, 0},   {"DEST", FT_INT, 0},        {"SRCSUM", FT_MONEY, 0},
                   {"DSTSUM", FT_MONEY, 0}, {"COMMENTS", FT_TEXT, 640}, {"EVENT", FT_INT, 0}};
    for (const auto& c : columns)
        if (!t.AddField(c.name, c.type, c.size))
            return false;
    const wxDateTime day(1, wxDateTime::Jan, 2020);
    for (int i = 0; i < records; ++i)
    {
        // The chain stops at the first failure, with Append opening the record and Update closing
        // it. For i = 4 it sets UID 5, TYPE 0 (4 % 3 - 1), DATE 5 January 2020 and both sums 400.
        // The LL suffix keeps the sums in 64 bits for large record counts.
        bool ok = t.Append() && t.SetInt(UID, i + 1) && t.SetInt(TYPE, i % 3 - 1) &&
                  t.SetDate(DATE, day + wxDateSpan::Days(i % 3000)) && t.SetInt(SOURCE, i % 17) &&
                  t.SetInt(DEST, i % 23) && t.SetMoney(SRCSUM, i * 100LL) && t.SetMoney(DSTSUM, i * 100LL) &&
                  t.SetString(COMMENTS, wxString::Format("operation %d", i)) && t.SetInt(EVENT, 0) &&
                  t.Update();
        if (!ok)
            return false;
    }
    return t.Close();
}

// What a table load does: every record, every field through the typed getters.
bool LoadAll(const wxString& path, bool fields, int expected)
{
    TDSTable t;
    if (!t.Open(path) || !t.First())
        return false;
    int count = 0;
    // Gathers the values read so that the getters' results are used. Without `fields` it stays 0
    // and the record count alone decides the result.
    long long sum = 0;
    // First has already moved to a record, so the body must run before Next is called; testing
    // Next first would skip that record.
    do
    {
        ++count;
        if (fields)
        {
            sum += t.GetInt(UID) + t.GetInt(TYPE) + t.GetInt(SOURCE) + t.GetInt(DEST) + t.GetInt(EVENT);
            sum += t.GetMoney(SRCSUM) + t.GetMoney(DSTSUM) + t.GetDate(DATE).GetValue().GetValue();
            sum += long(t.GetAsString(COMMENTS).length());
        }
    } while (t.Next());
    t.Close();
    return count == expected && sum != -1;
}

// The baseline for the scans: it only adds up the byte counts and looks at no data. False means
// that the file could not be opened or gave no bytes.
bool PlainRead(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0)
        return false;
    std::vector<char> block(64 * 1024);
    ssize_t got;
    long long total = 0;
    while ((got = ::read(fd, block.data(), block.size())) > 0)
        total += got;
    ::close(fd);
    return total > 0;
}

} // namespace

int main(int argc, char** argv)
{
    wxInitializer init;
    // atoi gives 0 for text that is not a number, and the check before MakeTable rejects that
    // together with negative counts.
    const int records = argc > 1 ? std::atoi(argv[1]) : 100000;
    std::string folder = argc > 2 ? argv[2] : "";
    if (folder.empty())
    {
        // mkdtemp writes the chosen name over the X characters, so this has to be a writable
        // array.
        char pattern[] = "/tmp/bench-dstable-XXXXXX";
        if (!::mkdtemp(pattern))
            return 1;
        folder = pattern;
    }
    const std::string file = folder + "/operation.table";
    const wxString path = wxString::FromUTF8(file.c_str());

    const auto start = std::chrono::steady_clock::now();
    if (records <= 0 || !MakeTable(path, records))
    {
        std::fprintf(stderr, "cannot create %s\n", file.c_str());
        return 1;
    }
    const double made = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    PlainRead(file); // into the page cache

    // Stays at the last UID during the update runs. The append step raises it before each use, so
    // its first record gets records + 1 and no UID repeats.
    int uid = records;
    const double plain = Millis([&] { return PlainRead(file); }, 7);
    // Both LoadAll timings must come before the append runs, because LoadAll fails unless it finds
    // exactly `records` records.
    const double scan = Millis([&] { return LoadAll(path, false, records); }, 7);
    const double load = Millis([&] { return LoadAll(path, true, records); }, 7);
    TDSTable located;
    // The first Locate of a file in a process reads its key column from the whole file.
    const double locateCold = Millis(
        [&]
        {
            // Inside the timed step, so that each of the seven runs has to build the key index
            // again and the median is not taken from warm runs.
            dstable::TKeyIndex::ForgetAll();
            return located.Open(path) && located.Locate(UID, records) && located.Close();
        },
        7);
    const double updateCold = Millis(
        [&]
        {
            dstable::TKeyIndex::ForgetAll();
            TDSTable t;
            return t.Open(path) && t.Locate(UID, uid) && t.SetMoney(SRCSUM, 41) && t.Update() && t.Close();
        },
        7);
    // From here on nothing calls ForgetAll, so these runs can use the key index left by the
    // earlier ones.
    const double locate =
        Millis([&] { return located.Open(path) && located.Locate(UID, records) && located.Close(); }, 15);
    const double update = Millis(
        [&]
        {
            TDSTable t;
            return t.Open(path) && t.Locate(UID, uid) && t.SetMoney(SRCSUM, 42) && t.Update() && t.Close();
        },
        15);
    const double append = Millis(
        [&]
        {
            TDSTable t;
            return t.Open(path) && t.Append() && t.SetInt(UID, ++uid) && t.Update() && t.Close();
        },
        15);

    // The size is worked out from `records`, not measured, so the 15 appended records are not in
    // it. 100000 records give (342 + 260400000) / 1e6, printed as 260.4 MB.
    std::printf("table: %d records of 2604 bytes, %.1f MB (built in %.1f s) in %s\n", records,
                (342.0 + 2604.0 * records) / 1e6, made, folder.c_str());
    std::printf("plain read() of the file, 64 KiB blocks  %8.2f ms\n", plain);
    std::printf("open + First/Next over every record      %8.2f ms  (%.2fx plain read)\n", scan,
                scan / plain);
    std::printf("  the same, reading every field           %8.2f ms  (%.2fx plain read)\n", load,
                load / plain);
    std::printf("open + Locate of the last UID + close    %8.2f ms  (first in the process: %.2f ms)\n",
                locate, locateCold);
    std::printf(
        "update by UID (open, locate, set, update, close) %8.2f ms  (first in the process: %.2f ms)\n",
        update, updateCold);
    std::printf("append one record (open, append, set, update, close) %8.2f ms\n", append);
    // A folder named on the command line is kept with its table. The file goes first, because
    // rmdir removes only an empty folder.
    if (argc <= 2)
    {
        ::unlink(file.c_str());
        ::rmdir(folder.c_str());
    }
    return 0;
}
