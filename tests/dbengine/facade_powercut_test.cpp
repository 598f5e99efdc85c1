// Every change of the database under a power cut: the file calls of each change are recorded, every
// state a power cut may leave at any point of them is laid out (any prefix of each file's writes since
// its last sync, files independently; a cut before the writes ahead of it; a folder entry lost until
// its folder is synced) and opened as the next start opens it. Each must hold every table as it was
// before the change or as it is after it, record by record, and after a change that returned success
// only as after it.
#include "tests/dbengine/due_actions.h"
#include "tests/support/crash_states.h"

#include "dbengine/dstable/dstable.h"

#include <functional>
#include <map>
#include <vector>

using namespace due_actions;

namespace
{
// The positive UIDs of a table's records in the order they were added (their order in the file).
template <class Record> std::vector<int> AddedUids(int count, Record* (*at)(int))
{
    std::vector<int> uids;
    for (int i = 0; i < count; ++i)
        if (at(i)->UID > 0)
            uids.push_back(at(i)->UID);
    return uids;
}

std::vector<int> UserUids()
{
    std::vector<int> uids;
    for (int i = 0; i < GetUserCount(); ++i)
        uids.push_back(GetUser(i)->UID);
    return uids;
}

struct TTableChanges
{
    const char* table;
    std::function<std::vector<int>()> uids; // the records to change, first to last in the file
    std::function<bool()> add;
    std::function<bool(int uid)> change;
    std::function<bool(int uid)> remove;
};

bool AddOneOperation()
{
    TOperation* op = NewOperation();
    if (!op)
        return false;
    op->TYPE = OPER_EXPENSE;
    op->DATE = Local(2026, 11, 3);
    op->SOURCE = 1;
    op->DEST = 1;
    op->SRCSUM = op->DSTSUM = 4200;
    op->COMMENTS = L"Кофе";
    return UpdateOperation(op);
}

bool AddOneEvent()
{
    TEvent* event = NewUnsavedEvent();
    event->NAME = L"Газ";
    event->NEXT = Local(2026, 12, 1);
    return UpdateEvent(event);
}

const int kBudgetYear = 2026;

bool SavePlan(int article, int64_t amount)
{
    TBudget plan = GetBudget(kBudgetYear, article);
    plan.YEAR = kBudgetYear;
    plan.ARTICLE = article;
    plan.DEPENSE[3] = amount;
    return SaveBudget(plan);
}

// The budget's records are named by their articles here: one plan per article of the year.
std::vector<int> PlannedArticles()
{
    std::vector<std::pair<int, int>> plans; // UID, article
    for (int article = 1; article < 64; ++article)
    {
        const TBudget plan = GetBudget(kBudgetYear, article);
        if (plan.UID != -1 && plan.ARTICLE == article)
            plans.push_back({plan.UID, article});
    }
    std::sort(plans.begin(), plans.end());
    std::vector<int> articles;
    for (const auto& plan : plans)
        articles.push_back(plan.second);
    return articles;
}

const TTableChanges kTables[] = {
    {"family", UserUids, [] { return NewUser() != nullptr; },
     [](int uid)
     {
         FindUser(uid)->NAME = L"Переименован";
         return UpdateUser(FindUser(uid));
     },
     [](int uid) { return DeleteUser(FindUser(uid)); }},
    {"money", [] { return AddedUids(GetMoneyCount(), GetMoney); }, [] { return NewMoney() != nullptr; },
     [](int uid)
     {
         FindMoney(uid)->EXCHA = 91.5;
         return UpdateMoney(FindMoney(uid));
     },
     [](int uid) { return DeleteMoney(FindMoney(uid)); }},
    {"bill", [] { return AddedUids(GetBillCount(), GetBill); }, [] { return NewBill(false) != nullptr; },
     [](int uid)
     {
         FindBill(uid)->NAME = L"Другое";
         return UpdateBill(FindBill(uid));
     },
     [](int uid) { return DeleteBill(FindBill(uid)); }},
    {"account", [] { return AddedUids(GetAccountCount(), GetAccount); },
     [] { return NewAccount(false) != nullptr; },
     [](int uid)
     {
         FindAccount(uid)->CREDIT = 777;
         return UpdateAccount(FindAccount(uid));
     },
     [](int uid) { return DeleteAccount(FindAccount(uid)); }},
    {"event", [] { return AddedUids(GetEventCount(), GetEvent); }, AddOneEvent,
     [](int uid)
     {
         FindEvent(uid)->SUMM = 123400;
         return UpdateEvent(FindEvent(uid));
     },
     [](int uid) { return DeleteEvent(FindEvent(uid)); }},
    {"operation", [] { return AddedUids(GetOperationCount(), GetOperation); }, AddOneOperation,
     [](int uid)
     {
         FindOperation(uid)->COMMENTS = L"Исправлено";
         return UpdateOperation(FindOperation(uid));
     },
     [](int uid) { return DeleteOperation(FindOperation(uid)); }},
    {"budget", PlannedArticles, [] { return SavePlan(4, 100); },
     [](int article) { return SavePlan(article, 999); },
     [](int article) { return DeleteBudgets(kBudgetYear, article); }},
};
} // namespace

class PowerCutTest : public DueActionTest
{
protected:
    void SetUp() override
    {
        DueActionTest::SetUp();
        Restore();
        ASSERT_TRUE(OpenDatabase());
        for (const wchar_t* name : {L"Мама", L"Папа", L"Сын"})
        {
            TUser* user = NewUser();
            ASSERT_NE(user, nullptr);
            user->NAME = name;
            ASSERT_TRUE(UpdateUser(user));
        }
        for (const wchar_t* name : {L"Доллар", L"Евро", L"Юань"})
        {
            TMoney* money = NewMoney();
            ASSERT_NE(money, nullptr);
            money->NAME = name;
            money->EXCHA = 90;
            money->EXCHB = 1;
            ASSERT_TRUE(UpdateMoney(money));
        }
        AddAccount(L"Карта");
        AddAccount(L"Копилка");
        const int food = FindBill(1) ? 1 : AddBill(L"Еда", BILL_EXPENSE)->UID;
        const int fun = AddBill(L"Кино", BILL_EXPENSE)->UID;
        const int home = AddBill(L"Дом", BILL_EXPENSE)->UID;
        AddOperation(OPER_EXPENSE, Local(2026, 11, 5), 1, fun, 60000, 60000, L"Билеты");
        AddOperation(OPER_EXPENSE, Local(2026, 11, 6), 1, home, 3000, 3000, L"Лампа");
        for (int article : {food, fun, home})
            ASSERT_TRUE(SavePlan(article, 5000));
        m_Bill = fun;
        m_Linked = GetEvent(GetEventCount() - 1)->UID; // two payments made from it
        for (int i : {0, 2})
        {
            GetOperation(i)->EVENT = m_Linked;
            ASSERT_TRUE(UpdateOperation(GetOperation(i)));
        }
        CloseDatabase();
        m_Pristine = SnapshotFolder(GetDatabaseDir());
    }

    // Runs `change` on the pristine database and checks every state a power cut may leave.
    void CheckEveryPowerCut(const std::function<bool()>& change)
    {
        Restore();
        const TableDump before = AtNextStart();
        Restore();
        ASSERT_TRUE(OpenDatabase());
        std::vector<std::vector<TCrashState>> statesAt;
        {
            CCrashRecorder recorder(GetDatabaseDir());
            ASSERT_TRUE(change());
            for (size_t calls = 0; calls <= recorder.CallCount(); ++calls)
                statesAt.push_back(recorder.States(calls, 512));
        }
        CloseDatabase();
        const TableDump after = AtNextStart(); // new rows get random colours: this run's own
        ASSERT_NE(before, after);
        std::map<std::map<std::string, std::vector<char>>, TableDump> seen;
        for (size_t calls = 0; calls < statesAt.size(); ++calls)
            for (const TCrashState& state : statesAt[calls])
            {
                auto known = seen.find(state.files);
                if (known == seen.end())
                {
                    LayOut(state, GetDatabaseDir());
                    known = seen.emplace(state.files, AtNextStart()).first;
                }
                const TableDump& now = known->second;
                const bool done = calls + 1 == statesAt.size(); // the change has returned success
                ++m_Tried;
                if (done ? now != after : (now != before && now != after))
                {
                    ++m_Broken;
                    ADD_FAILURE() << "after " << calls << " calls, " << state.what << ": "
                                  << Differences(now, before, after) << (done ? "(not as after)" : "");
                }
            }
    }

    void TearDown() override
    {
        std::cout << "power-cut states: " << m_Tried << " tried, " << m_Broken << " broken\n";
        DueActionTest::TearDown();
    }

    int m_Bill = 0;
    int m_Linked = 0;
    int m_Tried = 0;
    int m_Broken = 0;
};

TEST_F(PowerCutTest, AddingChangingAndDeletingARecordOfEveryTable)
{
    for (const TTableChanges& table : kTables)
    {
        SCOPED_TRACE(table.table);
        {
            SCOPED_TRACE("add");
            CheckEveryPowerCut(table.add);
        }
        Restore();
        ASSERT_TRUE(OpenDatabase());
        const std::vector<int> uids = table.uids();
        CloseDatabase();
        ASSERT_GE(uids.size(), 3u);
        const std::pair<const char*, int> places[] = {
            {"first", uids.front()}, {"middle", uids[uids.size() / 2]}, {"last", uids.back()}};
        for (const auto& [place, uid] : places)
        {
            SCOPED_TRACE(place);
            CheckEveryPowerCut([&, uid = uid] { return table.change(uid); });
            CheckEveryPowerCut([&, uid = uid] { return table.remove(uid); });
        }
    }
}

TEST_F(PowerCutTest, TheActionsOnADuePayment)
{
    for (const TAction& action : kActions)
    {
        SCOPED_TRACE(action.what);
        CheckEveryPowerCut([&] { return action.run(m_Event, m_Copy); });
    }
}

TEST_F(PowerCutTest, ChangesOfSeveralRecords)
{
    {
        SCOPED_TRACE("an article with its plans");
        CheckEveryPowerCut([&] { return DeleteBillAndPlans(FindBill(m_Bill)); });
    }
    {
        SCOPED_TRACE("an event with the payments made from it");
        CheckEveryPowerCut([&] { return DeleteEvent(FindEvent(m_Linked)); });
    }
    {
        SCOPED_TRACE("the default content");
        CheckEveryPowerCut([] { return CreateDefaultData(); });
    }
}

// A column change writes a whole new file and renames it over the table: the table is as before or
// as after it, never lost.
TEST_F(PowerCutTest, AColumnChange)
{
    Restore();
    const wxString path = GetDatabaseDir() + L"bill.table";
    const TableDump before = DumpTables(GetDatabaseDir());
    std::vector<std::vector<TCrashState>> statesAt;
    {
        CCrashRecorder recorder(GetDatabaseDir());
        TDSTable table;
        ASSERT_TRUE(table.Open(path));
        ASSERT_TRUE(table.AddField(L"EXTRA", FT_INT));
        table.Close();
        for (size_t calls = 0; calls <= recorder.CallCount(); ++calls)
            statesAt.push_back(recorder.States(calls, 512));
    }
    const TableDump after = DumpTables(GetDatabaseDir());
    ASSERT_NE(before.at("bill.table"), after.at("bill.table"));
    for (size_t calls = 0; calls < statesAt.size(); ++calls)
        for (const TCrashState& state : statesAt[calls])
        {
            LayOut(state, GetDatabaseDir());
            const std::vector<std::string> now = DumpTables(GetDatabaseDir()).at("bill.table");
            const bool done = calls + 1 == statesAt.size();
            EXPECT_TRUE(now == after.at("bill.table") || (!done && now == before.at("bill.table")))
                << "after " << calls << " calls, " << state.what;
        }
}

// A restore replaces all seven tables: a power cut leaves all of them as they were or all of them as
// the archive holds them, never some of each.
TEST_F(PowerCutTest, ARestore)
{
    Restore();
    ASSERT_TRUE(OpenDatabase());
    AddAccount(L"Из архива");
    ASSERT_TRUE(DeleteOperation(GetOperation(0)));
    const wxString archive = TempPath("archive.zip");
    ASSERT_TRUE(BackupDatabase(archive));
    CloseDatabase();
    CheckEveryPowerCut([&] { return RestoreDatabase(archive); });
}
