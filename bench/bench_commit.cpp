// The cost of one durable change on a generated household: the first UpdateOperation after an open, and a
// due payment (NewEventOperation + CommitEventExecution: one operation appended, one event rewritten),
// each beside SQLite doing the same in a file of the same folder with journal_mode=DELETE and
// synchronous=FULL, and beside the disk's own floor, one 4 KiB pwrite + fdatasync there. The sides
// alternate within each round (odd rounds run the steps in reverse order); medians of the rounds.
//
// usage: bench_commit [operations] [rounds] [folder]
//   folder: where the temporary folder is made (the disk measured; /tmp by default). The household is
//   generated fresh each run (in /dev/shm when there is one, then copied), the folder removed at the end.
//
// Every timed step has syncfs() of the folder's file system just before and just after it (not timed):
// each starts with nothing dirty, and in a trace of fsync, fdatasync and syncfs the calls between the
// two are the step's own (bench/README.md).
// Built only when SQLite is found.
#include "bench/support/household.h"
#include "core/clock.h"
#include "core/folders.h"
#include "dbengine/database.h"
#include "dbengine/eventschedule.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>
#include <wx/init.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace
{
double Ms(const std::function<void()>& step)
{
    const auto start = std::chrono::steady_clock::now();
    step();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

std::string g_Root;    // the resources folder on the measured disk
std::string g_Staging; // the generator's folder in /dev/shm while it exists
std::string g_Sqlite;
std::string g_Floor;

void Fail(const char* what)
{
    std::fprintf(stderr, "failed: %s\n", what);
    std::error_code ignored;
    for (const std::string* folder : {&g_Root, &g_Staging})
        if (!folder->empty())
            std::filesystem::remove_all(*folder, ignored);
    std::exit(1);
}

void Progress(int done)
{
    std::fprintf(stderr, "  %d operations\n", done);
}

// Flushes the file system of the folder (not timed; the delimiter of a step in a trace).
void Settle()
{
    const int fd = open(g_Root.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0 || syncfs(fd) != 0)
        Fail("syncfs");
    close(fd);
}

// Opens the database, runs `step` timed between two settles, then `after` (not timed), and closes.
double TimedInDatabase(const std::function<void()>& before, const std::function<void()>& step,
                       const std::function<void()>& after)
{
    if (!OpenDatabase())
        Fail("OpenDatabase");
    before();
    Settle();
    const double ms = Ms(step);
    Settle();
    after();
    CloseDatabase();
    return ms;
}

// ---- The household and its due event ----

constexpr int kChanged = 10; // the UID the first change writes, as in bench_open

struct DueEvent
{
    int uid = 0;
    wxDateTime last, next;
};

// A monthly payment on the 15th, last made on 15 November of the journal's last year: due on the
// journal's last day, to which the clock is set.
DueEvent AddDueEvent(const Household& house)
{
    const int year = house.last.GetYear();
    TEvent* event = NewEvent();
    if (!event)
        Fail("NewEvent");
    event->NAME = L"Связь";
    event->TYPE = OPER_EXPENSE;
    event->SOURCE = house.accounts.front();
    event->DEST = house.expenses.front();
    event->SUMM = 50000;
    event->PERIOD = PERIOD_MONTH;
    event->MASK[0] = 1 << 14;
    event->CONDITION = COND_NONE;
    event->LAST = wxDateTime(15, wxDateTime::Nov, year);
    event->NEXT = wxDateTime(15, wxDateTime::Dec, year);
    if (!UpdateEvent(event))
        Fail("UpdateEvent");
    return {event->UID, event->LAST, event->NEXT};
}

void Generate(const HouseholdShape& shape, Household& house, DueEvent& due)
{
    // On a tmpfs the generator's own syncs cost nothing; the files are copied to the disk after.
    char pattern[] = "/dev/shm/bench-commit-XXXXXX";
    if (std::filesystem::is_directory("/dev/shm") && mkdtemp(pattern) != nullptr)
        g_Staging = pattern;
    const std::string where = g_Staging.empty() ? g_Root : g_Staging;
    SetResourcesDirForTesting(wxString::FromUTF8(where.c_str()));
    std::fprintf(stderr, "generating %d operations in %s\n", shape.operations, where.c_str());
    if (!OpenDatabase() || !GenerateHousehold(shape, house, Progress))
        Fail("generating the household");
    SetNowForTesting(house.last + wxTimeSpan::Hours(12));
    due = AddDueEvent(house);
    CloseDatabase();
    if (!g_Staging.empty())
    {
        std::filesystem::copy(g_Staging, g_Root, std::filesystem::copy_options::recursive);
        std::filesystem::remove_all(g_Staging);
        g_Staging.clear();
        SetResourcesDirForTesting(wxString::FromUTF8(g_Root.c_str()));
    }
}

// ---- SQLite ----

sqlite3* OpenSqlite(bool durable)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(g_Sqlite.c_str(), &db) != SQLITE_OK)
        Fail("sqlite open");
    const char* pragmas = durable ? "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;"
                                  : "PRAGMA journal_mode=DELETE; PRAGMA synchronous=OFF;";
    if (sqlite3_exec(db, pragmas, nullptr, nullptr, nullptr) != SQLITE_OK)
        Fail("sqlite pragmas");
    return db;
}

sqlite3_stmt* Prepare(sqlite3* db, const char* sql)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK)
        Fail(sql);
    return statement;
}

void Step(sqlite3_stmt* statement)
{
    if (sqlite3_step(statement) != SQLITE_DONE)
        Fail(sqlite3_sql(statement));
    sqlite3_reset(statement);
}

void Exec(sqlite3* db, const char* sql)
{
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        Fail(sql);
}

long long Moment(const wxDateTime& date)
{
    return date.IsValid() ? date.GetValue().GetValue() : 0;
}

void BindOperation(sqlite3_stmt* insert, const TOperation& op)
{
    const wxScopedCharBuffer text = op.COMMENTS.Get().utf8_str();
    sqlite3_bind_int(insert, 1, op.UID);
    sqlite3_bind_int(insert, 2, op.TYPE);
    sqlite3_bind_int64(insert, 3, Moment(op.DATE));
    sqlite3_bind_int(insert, 4, op.SOURCE);
    sqlite3_bind_int(insert, 5, op.DEST);
    sqlite3_bind_int64(insert, 6, op.SRCSUM);
    sqlite3_bind_int64(insert, 7, op.DSTSUM);
    sqlite3_bind_text(insert, 8, text.data(), int(text.length()), SQLITE_TRANSIENT);
    sqlite3_bind_int(insert, 9, op.EVENT);
}

// The operations and the events of the open database, the same rows, into a new SQLite file.
void BuildSqlite()
{
    std::remove(g_Sqlite.c_str());
    sqlite3* db = OpenSqlite(false);
    Exec(db,
         "CREATE TABLE operation(uid INTEGER PRIMARY KEY, type INT, date INT, source INT, dest INT,"
         " srcsum INT, dstsum INT, comments TEXT, event INT);"
         "CREATE TABLE event(uid INTEGER PRIMARY KEY, name TEXT, type INT, source INT, dest INT, summ INT,"
         " period INT, mask BLOB, condition INT, cond0 INT, cond1 INT, cond2 INT, cond3 REAL, last INT,"
         " next INT, status INT); BEGIN;");
    sqlite3_stmt* insert = Prepare(db, "INSERT INTO operation VALUES(?,?,?,?,?,?,?,?,?)");
    for (int i = 0; i < GetOperationCount(); ++i)
    {
        BindOperation(insert, *GetOperation(i));
        Step(insert);
    }
    sqlite3_finalize(insert);
    insert = Prepare(db, "INSERT INTO event VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    for (int i = 0; i < GetEventCount(); ++i)
    {
        const TEvent& e = *GetEvent(i);
        const wxScopedCharBuffer name = e.NAME.utf8_str();
        sqlite3_bind_int(insert, 1, e.UID);
        sqlite3_bind_text(insert, 2, name.data(), int(name.length()), SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 3, e.TYPE);
        sqlite3_bind_int(insert, 4, e.SOURCE);
        sqlite3_bind_int(insert, 5, e.DEST);
        sqlite3_bind_int64(insert, 6, e.SUMM);
        sqlite3_bind_int(insert, 7, e.PERIOD);
        sqlite3_bind_blob(insert, 8, e.MASK, sizeof e.MASK, SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 9, e.CONDITION);
        sqlite3_bind_int(insert, 10, e.COND0);
        sqlite3_bind_int64(insert, 11, Moment(e.COND1));
        sqlite3_bind_int64(insert, 12, Moment(e.COND2));
        sqlite3_bind_double(insert, 13, e.COND3);
        sqlite3_bind_int64(insert, 14, Moment(e.LAST));
        sqlite3_bind_int64(insert, 15, Moment(e.NEXT));
        sqlite3_bind_int(insert, 16, e.STATUS);
        Step(insert);
    }
    sqlite3_finalize(insert);
    Exec(db, "COMMIT;");
    sqlite3_close(db);
}

// ---- The steps of a round ----

struct Fixture
{
    DueEvent due;
    // What SQLite writes: the operation and the event's dates of the engine's payment, which runs first
    // in the first round.
    TOperation payment;
    wxDateTime paidLast, paidNext;
    int64_t changedSum = 0; // SRCSUM of kChanged as generated
    int operations = 0;
};

double FirstUpdate(const Fixture& f, int round)
{
    TOperation* op = nullptr;
    return TimedInDatabase(
        [&]
        {
            op = FindOperation(kChanged);
            if (!op)
                Fail("FindOperation");
            op->SRCSUM = f.changedSum + (round % 2 == 0 ? 1 : 0);
        },
        [&]
        {
            if (!UpdateOperation(op))
                Fail("UpdateOperation");
        },
        [] {});
}

double SqliteUpdate(const Fixture& f, int round)
{
    sqlite3* db = OpenSqlite(true);
    sqlite3_stmt* update = Prepare(db, "UPDATE operation SET srcsum = ? WHERE uid = ?");
    sqlite3_bind_int64(update, 1, f.changedSum + (round % 2 == 0 ? 1 : 0));
    sqlite3_bind_int(update, 2, kChanged);
    Settle();
    const double ms = Ms([&] { Step(update); });
    Settle();
    if (sqlite3_changes(db) != 1)
        Fail("sqlite update: no row");
    sqlite3_finalize(update);
    sqlite3_close(db);
    return ms;
}

// The payment, then (not timed) the operation deleted and the event put back, so that every round finds
// the same tables.
double DuePayment(Fixture& f)
{
    const TEvent* event = nullptr;
    int paid = 0;
    return TimedInDatabase(
        [&]
        {
            event = FindEvent(f.due.uid);
            if (!event || !IsEventDue(*event, GetDueLimit()) || GetOperationCount() != f.operations)
                Fail("the due event");
        },
        [&]
        {
            TOperation* op = NewEventOperation(*event);
            if (!op)
                Fail("NewEventOperation");
            paid = op->UID;
            if (!CommitEventExecution(f.due.uid, op))
                Fail("CommitEventExecution");
        },
        [&]
        {
            const TOperation* op = FindOperation(paid);
            TEvent* moved = FindEvent(f.due.uid);
            if (!op || !moved)
                Fail("the payment");
            f.payment = *op;
            f.paidLast = moved->LAST;
            f.paidNext = moved->NEXT;
            moved->LAST = f.due.last;
            moved->NEXT = f.due.next;
            if (!DeleteOperation(FindOperation(paid)) || !UpdateEvent(moved))
                Fail("putting the payment back");
        });
}

double SqlitePayment(const Fixture& f)
{
    if (f.payment.UID == 0)
        Fail("SQLite's payment before the engine's");
    sqlite3* db = OpenSqlite(true);
    sqlite3_stmt* begin = Prepare(db, "BEGIN");
    sqlite3_stmt* insert = Prepare(db, "INSERT INTO operation VALUES(?,?,?,?,?,?,?,?,?)");
    sqlite3_stmt* update = Prepare(db, "UPDATE event SET last = ?, next = ? WHERE uid = ?");
    sqlite3_stmt* commit = Prepare(db, "COMMIT");
    BindOperation(insert, f.payment);
    sqlite3_bind_int64(update, 1, Moment(f.paidLast));
    sqlite3_bind_int64(update, 2, Moment(f.paidNext));
    sqlite3_bind_int(update, 3, f.due.uid);
    Settle();
    const double ms = Ms(
        [&]
        {
            Step(begin);
            Step(insert);
            Step(update);
            Step(commit);
        });
    Settle();
    const std::string undo = "BEGIN; DELETE FROM operation WHERE uid = " + std::to_string(f.payment.UID) +
                             "; UPDATE event SET last = " + std::to_string(Moment(f.due.last)) +
                             ", next = " + std::to_string(Moment(f.due.next)) +
                             " WHERE uid = " + std::to_string(f.due.uid) + "; COMMIT;";
    Exec(db, undo.c_str());
    for (sqlite3_stmt* statement : {begin, insert, update, commit})
        sqlite3_finalize(statement);
    sqlite3_close(db);
    return ms;
}

// One 4 KiB block rewritten in place and synced: the least a durable change costs on this disk.
double SyncFloor()
{
    static std::vector<char> block(4096, 'b');
    const int fd = open(g_Floor.c_str(), O_RDWR);
    if (fd < 0)
        Fail("the floor's file");
    ++block[0];
    Settle();
    const double ms = Ms(
        [&]
        {
            if (pwrite(fd, block.data(), block.size(), 0) != ssize_t(block.size()) || fdatasync(fd) != 0)
                Fail("pwrite + fdatasync");
        });
    Settle();
    close(fd);
    return ms;
}

struct Times
{
    std::vector<double> ms;
    void Add(double value) { ms.push_back(value); }
    double Median()
    {
        std::sort(ms.begin(), ms.end());
        return ms[ms.size() / 2];
    }
    double Low() const { return *std::min_element(ms.begin(), ms.end()); }
    double High() const { return *std::max_element(ms.begin(), ms.end()); }
};
} // namespace

int main(int argc, char** argv)
{
    wxInitializer init;
    if (!init.IsOk())
        return 2;
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    HouseholdShape shape;
    if (argc > 1)
        shape.operations = std::atoi(argv[1]);
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 15;
    std::string pattern = std::string(argc > 3 ? argv[3] : "/tmp") + "/bench-commit-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr)
        Fail("mkdtemp");
    g_Root = pattern;

    Household house;
    Fixture f;
    const double generated = Ms([&] { Generate(shape, house, f.due); });
    g_Sqlite = std::string(GetDatabaseDir().utf8_str()) + "commit.sqlite";
    g_Floor = std::string(GetDatabaseDir().utf8_str()) + "sync-floor.bin";
    if (!OpenDatabase())
        Fail("OpenDatabase");
    f.operations = GetOperationCount();
    f.changedSum = FindOperation(kChanged)->SRCSUM;
    BuildSqlite();
    const std::vector<char> zeros(4096, 0);
    const int fd = open(g_Floor.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    if (fd < 0 || pwrite(fd, zeros.data(), zeros.size(), 0) != ssize_t(zeros.size()) || fsync(fd) != 0)
        Fail("the floor's file");
    close(fd);
    int due = 0;
    for (int i = 0; i < GetEventCount(); ++i)
        due += IsEventDue(*GetEvent(i), GetDueLimit()) ? 1 : 0;
    std::printf("household: %d operations, %d events (%d due), generated in %.1f s; %d rounds in %s\n",
                f.operations, GetEventCount(), due, generated / 1000, rounds, g_Root.c_str());
    CloseDatabase();

    Times update, sqliteUpdate, payment, sqlitePayment, floor;
    for (int round = 0; round < rounds; ++round)
    {
        std::vector<std::function<void()>> steps = {
            [&] { update.Add(FirstUpdate(f, round)); },
            [&] { sqliteUpdate.Add(SqliteUpdate(f, round)); },
            [&] { floor.Add(SyncFloor()); },
            [&] { payment.Add(DuePayment(f)); },
            [&] { sqlitePayment.Add(SqlitePayment(f)); },
        };
        if (round % 2 == 1)
            std::reverse(steps.begin(), steps.end());
        for (const auto& step : steps)
            step();
    }

    const double u = update.Median(), su = sqliteUpdate.Median();
    const double p = payment.Median(), sp = sqlitePayment.Median();
    std::printf("first UpdateOperation: %.3f ms   SQLite UPDATE (synchronous=FULL): %.3f ms   ratio %.3g\n",
                u, su, u / su);
    std::printf(
        "due payment (NewEventOperation + CommitEventExecution): %.3f ms   SQLite BEGIN; INSERT; UPDATE; "
        "COMMIT (synchronous=FULL): %.3f ms   ratio %.3g\n",
        p, sp, p / sp);
    std::printf("floor: one 4 KiB pwrite + fdatasync in the same folder: %.3f ms\n", floor.Median());
    std::printf(
        "ranges of the rounds: %.3f-%.3f / %.3f-%.3f ms, %.3f-%.3f / %.3f-%.3f ms, floor %.3f-%.3f ms\n",
        update.Low(), update.High(), sqliteUpdate.Low(), sqliteUpdate.High(), payment.Low(), payment.High(),
        sqlitePayment.Low(), sqlitePayment.High(), floor.Low(), floor.High());
    ResetNowForTesting();
    std::filesystem::remove_all(g_Root);
    return 0;
}
