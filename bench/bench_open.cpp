// The open of the database, the first change and the day's figures on a generated household, each beside
// a plain read() of the seven table files and SQLite loading the same operation rows into structs.
//
// usage: bench_open FOLDER [operations]        generates the household in FOLDER when it holds none,
//                                              builds FOLDER/operations.sqlite, then times in this process
//        bench_open FOLDER --first [threads]   one fresh-process pass: the first OpenDatabase (on that many
//                                              threads; the hardware's by default), the first balances and
//                                              journal filter over all dates, the first change, SQLite's
//                                              first load and the plain read, and the memory held after
//                                              the open (run it several times)
// Built only when SQLite is found; SQLite is used by this benchmark alone.
#include "bench/support/household.h"
#include "bench/support/tablebytes.h"
#include "core/folders.h"
#include "dbengine/database.h"
#include "dbengine/dstable/dstable_parallel.h"

#include <sqlite3.h>
#include <wx/init.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace
{
// Wall time of a single call, on a clock that is never set back. The step returns nothing, so
// steps that can fail call Fail themselves.
double Ms(const std::function<void()>& step)
{
    const auto start = std::chrono::steady_clock::now();
    step();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Takes the middle of the sorted times, index 3 for 7 runs and 10 for 21. `runs` must be at least
// 1. The step really runs that many times, which matters for steps that change data, such as
// ChangeEarly.
double Median(int runs, const std::function<void()>& step)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i)
        times.push_back(Ms(step));
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Usable inside a timed lambda, which has no result to return. std::exit does not unwind the
// stack, so the locals of the callers, main's wxInitializer included, are not destroyed.
void Fail(const char* what)
{
    std::fprintf(stderr, "failed: %s\n", what);
    std::exit(1);
}

// What SQLite loads per operation: the same fields, the comment as its UTF-8 bytes.
struct Row
{
    int uid, type, source, dest, event;
    long long date, srcsum, dstsum;
    std::string comments;
};

// Set by main before either mode starts; the SQLite functions below all open this path.
std::string g_Sqlite;

// Copies the operations from the open database, so it must run between OpenDatabase and
// CloseDatabase. The old file is removed first, since CREATE TABLE fails where the table already
// exists.
void BuildSqlite()
{
    std::remove(g_Sqlite.c_str());
    sqlite3* db = nullptr;
    if (sqlite3_open(g_Sqlite.c_str(), &db) != SQLITE_OK)
        Fail("sqlite open");
    // BEGIN holds all the inserts in one transaction until the COMMIT below. Without it SQLite
    // would commit every row on its own, which is far slower.
    sqlite3_exec(db,
                 "CREATE TABLE operation(uid INTEGER PRIMARY KEY, type INT, date INT, source INT, dest INT,"
                 " srcsum INT, dstsum INT, comments TEXT, event INT); BEGIN;",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO operation VALUES(?,?,?,?,?,?,?,?,?)", -1, &insert, nullptr);
    for (int i = 0; i < GetOperationCount(); ++i)
    {
        const TOperation* op = GetOperation(i);
        // Keeps the UTF-8 bytes alive while they are bound. length() counts bytes, not characters,
        // as sqlite3_bind_text expects.
        const wxScopedCharBuffer text = op->COMMENTS.Get().utf8_str();
        sqlite3_bind_int(insert, 1, op->UID);
        sqlite3_bind_int(insert, 2, op->TYPE);
        sqlite3_bind_int64(insert, 3, op->DATE.GetTicks());
        sqlite3_bind_int(insert, 4, op->SOURCE);
        sqlite3_bind_int(insert, 5, op->DEST);
        sqlite3_bind_int64(insert, 6, op->SRCSUM);
        sqlite3_bind_int64(insert, 7, op->DSTSUM);
        sqlite3_bind_text(insert, 8, text.data(), int(text.length()), SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 9, op->EVENT);
        if (sqlite3_step(insert) != SQLITE_DONE)
            Fail("sqlite insert");
        // A statement that has been stepped must be reset before it takes new bindings for the
        // next row.
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// Opens the SQLite file and loads every operation row into structs.
size_t SqliteLoad(std::vector<Row>& rows)
{
    // clear() keeps the vector's capacity, so repeated loads into the same vector spare the growth
    // that the first one pays for.
    rows.clear();
    sqlite3* db = nullptr;
    // Without SQLITE_OPEN_CREATE a missing file is an error here and is not silently replaced by
    // an empty database.
    if (sqlite3_open_v2(g_Sqlite.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        Fail("sqlite open");
    sqlite3_stmt* select = nullptr;
    // The columns come in the order of the CREATE TABLE statement, numbered from 0, whereas the
    // bind parameters count from 1. uid is the integer primary key, so the rows are already stored
    // in this order and need no sort.
    sqlite3_prepare_v2(db, "SELECT * FROM operation ORDER BY uid", -1, &select, nullptr);
    while (sqlite3_step(select) == SQLITE_ROW)
    {
        Row row;
        row.uid = sqlite3_column_int(select, 0);
        row.type = sqlite3_column_int(select, 1);
        row.date = sqlite3_column_int64(select, 2);
        row.source = sqlite3_column_int(select, 3);
        row.dest = sqlite3_column_int(select, 4);
        row.srcsum = sqlite3_column_int64(select, 5);
        row.dstsum = sqlite3_column_int64(select, 6);
        // The text is asked for before its byte count, so that the count is that of the UTF-8
        // form. The pointer is good only until the next step, hence the copy into the row.
        const unsigned char* text = sqlite3_column_text(select, 7);
        row.comments.assign(reinterpret_cast<const char*>(text), size_t(sqlite3_column_bytes(select, 7)));
        row.event = sqlite3_column_int(select, 8);
        rows.push_back(std::move(row));
    }
    sqlite3_finalize(select);
    sqlite3_close(db);
    return rows.size();
}

double SqliteUpdateByKey(int uid)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(g_Sqlite.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_exec(db, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
    const std::string sql = "UPDATE operation SET srcsum = srcsum + 1 WHERE uid = " + std::to_string(uid);
    const double ms = Ms([&] { sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr); });
    const std::string back = "UPDATE operation SET srcsum = srcsum - 1 WHERE uid = " + std::to_string(uid);
    sqlite3_exec(db, back.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return ms;
}

// A real change that a second call takes back, so that reruns leave the household as generated.
void ChangeEarly()
{
    TOperation* early = FindOperation(10);
    if (!early)
        Fail("FindOperation");
    // The parity tells which way to go: 100 becomes 101 and then 100 again, 41 becomes 40 and then
    // 41. Negative sums return too, -3 going to -4 and back. An even number of calls therefore
    // leaves the sum unchanged.
    early->SRCSUM += early->SRCSUM % 2 == 0 ? 1 : -1;
    if (!UpdateOperation(early))
        Fail("UpdateOperation");
}

// The process's resident memory in MB (VmRSS of /proc/self/status).
double ResidentMb()
{
    // Scans for the VmRSS line and turns its kB into MB, 51200 kB giving 50.0. The result is 0
    // when the file cannot be opened or has no such line.
    FILE* status = std::fopen("/proc/self/status", "r");
    if (!status)
        return 0;
    char line[256];
    long kb = 0;
    while (std::fgets(line, sizeof line, status))
        if (std::sscanf(line, "VmRSS: %ld kB", &kb) == 1)
            break;
    std::fclose(status);
    return kb / 1024.0;
}

// Needs a process in which the database has not been opened yet. Each step is timed once, since a
// repeat would no longer be the first, and a median would hide the very cost that is wanted.
void FirstPass()
{
    const double open = Ms(
        []
        {
            if (!OpenDatabase())
                Fail("OpenDatabase");
        });
    // Read before the steps below, whose results and SQLite rows would add to the figure.
    const double resident = ResidentMb();
    // What the journal's first fill asks of the engine: today's balances and the journal over all dates.
    const double balances = Ms([] { RecalcBalances(wxDateTime()); });
    const double filter = Ms([] { SetJournalFilter(wxDateTime::Today(), FILTER_ALL, 0, 0, wxString()); });
    const size_t shown = GetShownOperations().size();
    const double change = Ms(ChangeEarly);
    ChangeEarly(); // back as it was
    std::vector<Row> rows;
    const double sqlite = Ms([&] { SqliteLoad(rows); });
    const double plain = Ms([] { ReadTableBytes(); });
    std::printf("first in a process (%d threads): OpenDatabase %.1f ms (%.2f x SQLite's first load %.1f ms, "
                "%.2f x plain read %.1f ms), first change %.3f ms, resident after the open %.1f MB\n",
                dstable::WorkerCount(), open, open / sqlite, sqlite, open / plain, plain, change, resident);
    std::printf(
        "first after the open: RecalcBalances %.1f ms, journal filter over all dates %.1f ms (%zu rows)\n",
        balances, filter, shown);
}

// Expects the database to be open already. The plain read and SQLite are timed first because the
// later lines print their figures as ratios to these. It reopens the database wherever a figure
// must be the first after an open.
void Steady(int operations)
{
    long long bytes = 0;
    const double plain = Median(7, [&] { bytes = ReadTableBytes(); });
    std::printf("%d operations, %.1f MB of table files\n", operations, bytes / 1e6);
    std::printf("%-40s %9.2f ms\n", "plain read() of the seven files", plain);
    std::vector<Row> rows;
    const double sqlite = Median(7, [&] { SqliteLoad(rows); });
    std::printf("%-40s %9.2f ms  (%zu rows)\n", "SQLite: open + load into structs", sqlite, rows.size());
    // clear() alone would keep the memory, so the capacity is given up as well before the opens
    // are timed.
    rows.clear();
    rows.shrink_to_fit();
    const double open = Median(7,
                               []
                               {
                                   if (!OpenDatabase())
                                       Fail("OpenDatabase");
                               });
    std::printf("%-40s %9.2f ms  %.2f x read, %.2f x SQLite (%d threads)\n", "OpenDatabase, later opens",
                open, open / plain, open / sqlite, dstable::WorkerCount());
    // Holds for the next seven opens only. It has to be undone before the later figures, which are
    // not meant for one thread.
    dstable::SetWorkerCountForTesting(1);
    const double serial = Median(7,
                                 []
                                 {
                                     if (!OpenDatabase())
                                         Fail("OpenDatabase");
                                 });
    dstable::SetWorkerCountForTesting(0);
    std::printf("%-40s %9.2f ms  %.2f x read (the parallel open: %.2f x this)\n",
                "OpenDatabase on one thread", serial, serial / plain, open / serial);
    const double plainAfter = Median(7, [] { ReadTableBytes(); });
    std::printf("%-40s %9.2f ms  (the parallel open: %.2f x this)\n", "plain read() again, after the opens",
                plainAfter, open / plainAfter);
    // A new open, so that the change timed next is the first one after it.
    if (!OpenDatabase())
        Fail("OpenDatabase");
    const double first = Ms(ChangeEarly);
    const double later = Median(21, ChangeEarly); // with the first, an even count: back as it was
    const double keyed = SqliteUpdateByKey(10);
    std::printf("%-40s %9.3f ms  (later %.3f ms; SQLite by key %.3f ms)\n", "first change after the open",
                first, later, keyed);
    const double firstBalances = Ms([] { RecalcBalances(wxDateTime()); });
    const double balances = Median(21, [] { RecalcBalances(wxDateTime()); });
    // The first RecalcBalances after an open is wanted again, this time on one thread, so the
    // database is reopened under that setting. The reopening after it gives the journal filter
    // below a fresh start with the setting undone.
    dstable::SetWorkerCountForTesting(1);
    if (!OpenDatabase())
        Fail("OpenDatabase");
    const double firstSerial = Ms([] { RecalcBalances(wxDateTime()); });
    dstable::SetWorkerCountForTesting(0);
    if (!OpenDatabase())
        Fail("OpenDatabase");
    std::printf("%-40s %9.3f ms  (first after the open %.2f ms; on one thread %.2f ms)\n", "RecalcBalances",
                balances, firstBalances, firstSerial);
    const wxDateTime last = GetLastOperationDate();
    // Day 15 exists in every month, so going back six months never has to adjust the day. A last
    // operation on 31 August gives 15 August and then 15 February.
    const wxDateTime month = wxDateTime(15, last.GetMonth(), last.GetYear()) - wxDateSpan::Months(6);
    size_t shown = 0;
    auto refill = [&]
    {
        // The walk over the result belongs to the timed step, as it reads each shown operation.
        // The counter restarts in every run, so the number printed is that of one refill and not
        // the sum of all 22.
        SetJournalFilter(month, FILTER_MONTH, 0, 0, wxString());
        shown = 0;
        for (const TOperation* op : GetShownOperations())
            shown += op->UID >= 0 ? 1 : 0;
    };
    // Must stay ahead of the median below, whose runs repeat the same filter and so are no longer
    // the first.
    const double firstRefill = Ms(refill);
    const double monthRefill = Median(21, refill);
    std::printf("%-40s %9.3f ms  (%zu rows; first after the open %.2f ms)\n", "journal filter, one month",
                monthRefill, shown, firstRefill);
    // The filter's result stays in place after the last run, which is where the printed row count
    // comes from.
    const double search =
        Median(5, [] { SetJournalFilter(wxDateTime::Today(), FILTER_ALL, 0, 0, L"молоко"); });
    std::printf("%-40s %9.3f ms  (%zu rows)\n", "journal filter, all, text search", search,
                GetShownOperations().size());
}
} // namespace

int main(int argc, char** argv)
{
    wxInitializer init;
    if (!init.IsOk() || argc < 2)
        return 2;
    const std::string root = argv[1];
    // Has to precede every database call, including GetDatabaseDir below, so that they work in the
    // given folder.
    SetResourcesDirForTesting(wxString::FromUTF8(root.c_str()));
    g_Sqlite = root + "/operations.sqlite";
    // The second argument is either this flag or a number of operations, so the flag is tested
    // before anything is parsed as a number.
    if (argc > 2 && std::strcmp(argv[2], "--first") == 0)
    {
        if (argc > 3)
            dstable::SetWorkerCountForTesting(std::atoi(argv[3]));
        // Generates nothing: the folder must already hold a household and its operations.sqlite
        // from a run without the flag. If the SQLite file is missing, SqliteLoad ends the process.
        FirstPass();
        return 0;
    }
    HouseholdShape shape;
    if (argc > 2)
        shape.operations = std::atoi(argv[2]);
    // Only the operation table's file is looked for. When it exists the household is used as it
    // stands, and a number of operations on the command line has no effect; Steady is given the
    // count actually loaded.
    if (access((GetDatabaseDir() + kTableFileNames[TABLE_OPERATION]).fn_str(), F_OK) != 0)
    {
        Household house;
        std::fprintf(stderr, "generating %d operations in %s\n", shape.operations, root.c_str());
        // The database is opened in the still empty folder and then filled. BuildSqlite must
        // follow before the close, as it reads the operations through the open database.
        if (!OpenDatabase() || !GenerateHousehold(shape, house))
            Fail("generating the household");
        BuildSqlite();
        CloseDatabase();
    }
    if (!OpenDatabase())
        Fail("OpenDatabase");
    Steady(GetOperationCount());
    CloseDatabase();
    return 0;
}
