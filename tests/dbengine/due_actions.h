// The actions on a due payment and a small database to run them on: two operations, an ordinary due
// event, a postponed copy that is due and an event after them; the database closed and its files kept,
// to be put back before each run.
#pragma once

#include "dbengine/eventschedule.h"
#include "tests/support/facade_fixture.h"
#include "tests/support/table_dump.h"

#include <functional>

namespace due_actions
{
struct TAction
{
    const char* what;
    std::function<bool(int event, int copy)> run;
};

inline bool Execute(int uid)
{
    TOperation* op = NewEventOperation(*FindEvent(uid));
    return op && CommitEventExecution(uid, op);
}

inline const TAction kActions[] = {
    {"execute", [](int event, int) { return Execute(event); }},
    {"execute a copy", [](int, int copy) { return Execute(copy); }},
    {"cancelled execute",
     [](int event, int) { return AbandonEventExecution(event, NewEventOperation(*FindEvent(event))); }},
    {"postpone", [](int event, int) { return PostponeEvent(event, 2, TPostponeUnit::Days); }},
    {"postpone a copy", [](int, int copy) { return PostponeEvent(copy, 1, TPostponeUnit::Weeks); }},
    {"skip", [](int event, int) { return SkipEvent(event); }},
    {"skip a copy", [](int, int copy) { return SkipEvent(copy); }},
};
// The files whose records differ from both `before` and `after`, for the failure message.
inline std::string Differences(const TableDump& now, const TableDump& before, const TableDump& after)
{
    std::string names;
    for (const auto& [file, records] : now)
    {
        const auto b = before.find(file), a = after.find(file);
        if ((b == before.end() || b->second != records) && (a == after.end() || a->second != records))
            names += file + " (" + std::to_string(records.size()) + " records) ";
    }
    for (const auto& [file, records] : before)
        if (now.count(file) == 0)
            names += file + " missing ";
    return names;
}
} // namespace due_actions

class DueActionTest : public FacadeTest
{
protected:
    void SetUp() override
    {
        FacadeTest::SetUp();
        SetNowForTesting(Local(2026, 11, 15, 10));
        const int cash = AddAccount(L"Кошелёк")->UID;
        const int food = AddBill(L"Еда", BILL_EXPENSE)->UID;
        AddOperation(OPER_EXPENSE, Local(2026, 11, 1), cash, food, 25000, 25000, L"Такси");
        AddOperation(OPER_EXPENSE, Local(2026, 11, 2), cash, food, 9000, 9000, L"Обед");
        m_Event = AddDue(L"Связь", cash, food, COND_COUNT, 3);
        const int other = AddDue(L"Аренда", cash, food, COND_SUM, 0);
        ASSERT_TRUE(PostponeEvent(other, 1, TPostponeUnit::Days));
        m_Copy = GetEvent(GetEventCount() - 1)->UID;
        ASSERT_EQ(FindEvent(m_Copy)->STATUS, other);
        FindEvent(m_Copy)->NEXT = Local(2026, 11, 15); // the copy is due today too
        ASSERT_TRUE(UpdateEvent(FindEvent(m_Copy)));
        AddDue(L"Вода", cash, food, COND_NONE, 0); // after the others in the files
        CloseDatabase();
        m_Pristine = SnapshotFolder(GetDatabaseDir());
    }

    // A monthly event on the 15th, due today.
    static int AddDue(const wxString& name, int cash, int food, char condition, int32_t count)
    {
        TEvent* event = NewEvent();
        event->NAME = name;
        event->TYPE = OPER_EXPENSE;
        event->SOURCE = cash;
        event->DEST = food;
        event->SUMM = 50000;
        event->PERIOD = PERIOD_MONTH;
        event->MASK[0] = 1 << 14;
        event->CONDITION = condition;
        event->COND0 = count;
        event->COND3 = 120000;
        event->LAST = Local(2026, 10, 15);
        event->NEXT = Local(2026, 11, 15);
        EXPECT_TRUE(UpdateEvent(event));
        return event->UID;
    }

    void Restore() const
    {
        wxDir dir(GetDatabaseDir());
        wxString name;
        std::vector<wxString> present;
        for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN); more;
             more = dir.GetNext(&name))
            present.push_back(name);
        for (const wxString& file : present)
            wxRemoveFile(GetDatabaseDir() + file);
        for (const auto& [file, bytes] : m_Pristine)
            WriteBytes(GetDatabaseDir() + wxString::FromUTF8(file.c_str()), bytes);
    }

    // The tables as the next start finds them: opened (which completes what a kill cut short), closed
    // and read record by record.
    static TableDump AtNextStart()
    {
        const bool opened = OpenDatabase();
        CloseDatabase();
        TableDump dump = DumpTables(GetDatabaseDir());
        if (!opened)
            dump["open"].push_back("<the database does not open>");
        return dump;
    }

    int m_Event = 0;
    int m_Copy = 0;
    FolderBytes m_Pristine;
};
