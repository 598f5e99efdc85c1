// The facade's globals, opening and closing, and the per-table function families.
#include "dbengine/database.h"

#include "core/folders.h"
#include "core/moneyutils.h"
#include "dbengine/balanceledger.h"
#include "dbengine/databasechange.h"
#include "dbengine/dstable/dstable_parallel.h"
#include "dbengine/pendingaction.h"
#include "dbengine/tablegate.h"
#include "dbengine/tableloads.h"

#include <wx/filename.h>

#include <memory>
#include <system_error>
#include <thread>
#include <vector>

#define BELLWIG_TABLE_GLOBAL(id, type, global, file, place) type* global = nullptr;
BELLWIG_TABLES(BELLWIG_TABLE_GLOBAL)
#undef BELLWIG_TABLE_GLOBAL
int g_CurrentUserId = 0;

namespace
{
// The seven tables of one open: made on the thread that begins it (their constructors take translated
// texts), loaded together (on a thread of their own for BeginOpenDatabase, else on the calling thread,
// with the engine's worker threads either way; behind the window being built they leave its thread a
// core, dstable::CFreeCore), and given to the globals only once every load has
// ended, so that nothing reads a table while it loads.
class COpening
{
public:
    enum TWhere
    {
        ON_WORKER,
        HERE
    };
    explicit COpening(TWhere where)
    {
        if (where == ON_WORKER)
        {
            try
            {
                m_Worker = std::thread(
                    [this]
                    {
                        const dstable::CFreeCore windowsCore; // the window is built meanwhile
                        m_Loaded = LoadAll();
                    });
                return;
            }
            catch (const std::system_error&) // no thread to be had: the loads run here
            {
            }
        }
        m_Loaded = LoadAll();
    }
    ~COpening()
    {
        if (m_Worker.joinable())
            m_Worker.join();
    }
    COpening(const COpening&) = delete;
    COpening& operator=(const COpening&) = delete;

    // Waits for the loads; when all succeeded the globals get the tables, else the tables go with this
    // and `problem` names the first table in load order whose load failed, when its file is there.
    bool Finish(wxString& problem)
    {
        if (m_Worker.joinable())
            m_Worker.join();
        if (!m_Loaded)
        {
            for (const wxString& path : m_Failed)
                if (!path.empty() && wxFileName::Exists(path, wxFILE_EXISTS_ANY | wxFILE_EXISTS_NO_FOLLOW))
                {
                    problem = path;
                    break;
                }
            return false;
        }
#define BELLWIG_TABLE_RELEASE(id, type, global, file, place) global = m_##id.release();
        BELLWIG_TABLES(BELLWIG_TABLE_RELEASE)
#undef BELLWIG_TABLE_RELEASE
        return true;
    }

private:
    // The load at `place` in the list; a failure keeps the table's path there (each load its own).
    template <class Table> std::function<bool()> LoadOf(Table& table, size_t place)
    {
        return [this, &table, place]
        {
            const bool loaded = table.Load();
            if (!loaded)
                m_Failed[place] = table.GetPath();
            return loaded;
        };
    }
    bool LoadAll()
    {
        std::vector<std::function<bool()>> loads(TABLE_COUNT);
#define BELLWIG_TABLE_LOAD(id, type, global, file, place) loads[place] = LoadOf(*m_##id, place);
        BELLWIG_TABLES(BELLWIG_TABLE_LOAD)
#undef BELLWIG_TABLE_LOAD
        return RunTableLoads(loads, kTableLoadPlaces[kLongestTableLoad]);
    }

#define BELLWIG_TABLE_MEMBER(id, type, global, file, place)                                                  \
    std::unique_ptr<type> m_##id = std::make_unique<type>();
    BELLWIG_TABLES(BELLWIG_TABLE_MEMBER)
#undef BELLWIG_TABLE_MEMBER
    wxString m_Failed[TABLE_COUNT]; // by place in the load; each written by its own load, read after the join
    bool m_Loaded = false;          // written by the worker, read after the join
    std::thread m_Worker;
};

// The open begun and not yet finished.
std::unique_ptr<COpening>& PendingOpen()
{
    static std::unique_ptr<COpening> opening;
    return opening;
}

// The file the last open refused (not a regular file, or one it could not complete); empty for none.
wxString& OpenProblem()
{
    static wxString problem;
    return problem;
}

// A payment or postponement that an older version left cut short is completed or dropped
// (pendingaction.h) before anything reads the tables; when that cannot be written, the database does
// not open half-done.
bool FinishActionLeftByAKill()
{
    if (FinishPendingAction(&OpenProblem()))
        return true;
    CloseDatabase();
    return false;
}

template <class Table> void Destroy(Table*& global)
{
    delete global;
    global = nullptr;
}

wxString BaseMoneyFormat()
{
    const TMoney* base = IsDatabaseOpen() ? GetBaseMoney() : nullptr;
    return base != nullptr ? base->FORMATSTR : wxString();
}

// The record at `index` of a table, null out of range (negative included).
template <class Table> auto ItemAt(const Table* table, int index) -> decltype(table->GetItem(0u))
{
    return index < 0 ? nullptr : table->GetItem(static_cast<unsigned int>(index));
}

// Closes the database and begins the loads of a new open, on the thread `where` names, once a change
// that a power cut or a kill left in the journal is on the tables (dstable_transaction.h). When it
// cannot be, nothing loads and the open fails.
void BeginOpening(COpening::TWhere where)
{
    CloseDatabase();
    OpenProblem().clear();
    if (TDSTransaction::Recover(GetDatabaseDir(), &OpenProblem()))
        PendingOpen() = std::make_unique<COpening>(where);
}
} // namespace

bool OpenDatabase()
{
    BeginOpening(COpening::HERE);
    return FinishOpenDatabase();
}

void BeginOpenDatabase()
{
    BeginOpening(COpening::ON_WORKER);
}

bool FinishOpenDatabase()
{
    const std::unique_ptr<COpening> opening = std::move(PendingOpen());
    if (!opening || !opening->Finish(OpenProblem()))
        return false;
    OpenProblem().clear();
    g_OperationTable->SetGroupTables(g_AccountTable, g_BillTable);
    GetBalanceLedger().Drop();
    g_OperationTable->SetListener(&GetBalanceLedger());
    SetBaseMoneyFormatSource(BaseMoneyFormat);
    return FinishActionLeftByAKill();
}

wxString GetDatabaseOpenProblem()
{
    return OpenProblem();
}

void CloseDatabase()
{
    if (IsDatabaseOpen())
        (void)TDSTransaction::Discard(GetDatabaseDir()); // its last change is on the tables already
    PendingOpen().reset();                               // its worker joined, its tables destroyed
    SetBaseMoneyFormatSource(nullptr);
    GetBalanceLedger().Drop();
#define BELLWIG_TABLE_DESTROY(id, type, global, file, place) Destroy(global);
    BELLWIG_TABLES(BELLWIG_TABLE_DESTROY)
#undef BELLWIG_TABLE_DESTROY
}

bool IsDatabaseOpening()
{
    return PendingOpen() != nullptr;
}

bool IsDatabaseOpen()
{
#define BELLWIG_TABLE_OPEN(id, type, global, file, place) global != nullptr&&
    return BELLWIG_TABLES(BELLWIG_TABLE_OPEN) true;
#undef BELLWIG_TABLE_OPEN
}

// ---- Users ----

int GetUserCount()
{
    return g_FamilyTable->GetCount();
}

TUser* GetUser(int index)
{
    return ItemAt(g_FamilyTable, index);
}

TUser* FindUser(int uid)
{
    return g_FamilyTable->Find(uid);
}

TUser* NewUser()
{
    const CTableWriteLock gate(TABLE_FAMILY);
    return g_FamilyTable->New();
}

bool UpdateUser(TUser* user)
{
    const CTableWriteLock gate(TABLE_FAMILY);
    return user != nullptr && g_FamilyTable->Update(user);
}

bool DeleteUser(TUser* user)
{
    const CTableWriteLock gate(TABLE_FAMILY);
    return user != nullptr && g_FamilyTable->Delete(static_cast<int32_t>(user->UID));
}

bool CanDeleteUser(TUser*)
{
    return true;
}

int GetCurrentUserId()
{
    return g_CurrentUserId;
}

void SetCurrentUserId(int uid)
{
    g_CurrentUserId = uid;
}

TUser* GetCurrentUser()
{
    return FindUser(g_CurrentUserId);
}

// ---- Currencies ----

int GetMoneyCount()
{
    return g_MoneyTable->GetCount();
}

TMoney* GetMoney(int index)
{
    return ItemAt(g_MoneyTable, index);
}

TMoney* FindMoney(int uid)
{
    return g_MoneyTable->Find(uid);
}

TMoney* NewMoney()
{
    const CTableWriteLock gate(TABLE_MONEY);
    return g_MoneyTable->New();
}

bool UpdateMoney(TMoney* money)
{
    const CTableWriteLock gate(TABLE_MONEY);
    return money != nullptr && g_MoneyTable->Update(money);
}

bool DeleteMoney(TMoney* money)
{
    const CTableWriteLock gate(TABLE_MONEY);
    return money != nullptr && g_MoneyTable->Delete(money);
}

TMoney* GetBaseMoney()
{
    return FindMoney(0);
}

// ---- Articles ----

int GetBillCount()
{
    return g_BillTable->GetCount();
}

TBill* GetBill(int index)
{
    return ItemAt(g_BillTable, index);
}

TBill* FindBill(int uid)
{
    return g_BillTable->Find(uid);
}

TBill* NewBill(bool isGroup)
{
    const CTableWriteLock gate(TABLE_BILL);
    return g_BillTable->New(isGroup);
}

bool UpdateBill(TBill* bill)
{
    const CTableWriteLock gate(TABLE_BILL);
    return bill != nullptr && g_BillTable->Update(bill);
}

bool DeleteBill(TBill* bill)
{
    const CTableWriteLock gate(TABLE_BILL);
    return bill != nullptr && g_BillTable->Delete(bill);
}

bool DeleteBillAndPlans(TBill* bill)
{
    if (bill == nullptr)
        return false;
    CDatabaseChange change(TABLE_BILL, TABLE_BUDGET);
    return DeleteBudgets(0, bill->UID) && DeleteBill(bill) && change.Commit();
}

TBill* GetRootBill()
{
    return FindBill(0);
}

void BuildBillGroup(int groupUid)
{
    g_BillTable->BuildGroup(groupUid);
}

int GetBillGroupCount()
{
    return g_BillTable->GetGroupCount();
}

TBill* GetBillGroupItem(int index)
{
    return index < 0 ? nullptr : g_BillTable->GetGroupItem(static_cast<unsigned int>(index));
}

int CompareBills(const TBill* a, const TBill* b)
{
    return CBillTable::Compare(a, b);
}

bool IsBillInGroup(const TBill* bill, int uid)
{
    return g_BillTable->IsInGroup(bill, uid);
}

// ---- Accounts ----

int GetAccountCount()
{
    return g_AccountTable->GetCount();
}

TAccount* GetAccount(int index)
{
    return ItemAt(g_AccountTable, index);
}

TAccount* FindAccount(int uid)
{
    return g_AccountTable->Find(uid);
}

TAccount* NewAccount(bool isGroup)
{
    const CTableWriteLock gate(TABLE_ACCOUNT);
    return g_AccountTable->New(isGroup);
}

bool UpdateAccount(TAccount* account)
{
    const CTableWriteLock gate(TABLE_ACCOUNT);
    return account != nullptr && g_AccountTable->Update(account);
}

bool DeleteAccount(TAccount* account)
{
    const CTableWriteLock gate(TABLE_ACCOUNT);
    return account != nullptr && g_AccountTable->Delete(account);
}

TAccount* GetRootAccount()
{
    return FindAccount(0);
}

void BuildAccountGroup(int groupUid)
{
    g_AccountTable->BuildGroup(groupUid);
}

int GetAccountGroupCount()
{
    return g_AccountTable->GetGroupCount();
}

TAccount* GetAccountGroupItem(int index)
{
    return index < 0 ? nullptr : g_AccountTable->GetGroupItem(static_cast<unsigned int>(index));
}

int CompareAccounts(const TAccount* a, const TAccount* b)
{
    return CAccountTable::Compare(a, b);
}

bool IsAccountInGroup(const TAccount* account, int uid)
{
    return g_AccountTable->IsInGroup(account, uid);
}

// ---- Operations ----

int GetOperationCount()
{
    return g_OperationTable->GetCount();
}

TOperation* GetOperation(int index)
{
    return ItemAt(g_OperationTable, index);
}

TOperation* FindOperation(int uid)
{
    return g_OperationTable->Find(uid);
}

TOperation* NewOperation()
{
    const CTableWriteLock gate(TABLE_OPERATION);
    return g_OperationTable->New();
}

bool UpdateOperation(TOperation* operation)
{
    const CTableWriteLock gate(TABLE_OPERATION);
    return operation != nullptr && g_OperationTable->Update(operation);
}

bool DeleteOperation(TOperation* operation)
{
    const CTableWriteLock gate(TABLE_OPERATION);
    return operation != nullptr && g_OperationTable->Delete(operation);
}

void SetJournalFilter(const wxDateTime& date, int period, int account, int bill, const wxString& text)
{
    g_OperationTable->GetFilter().Set(date, period, account, bill, text);
    g_OperationTable->ApplyFilter();
}

const std::vector<TOperation*>& GetShownOperations()
{
    return g_OperationTable->GetShown();
}

// ---- Events ----

int GetEventCount()
{
    return g_EventTable->GetCount();
}

TEvent* GetEvent(int index)
{
    return ItemAt(g_EventTable, index);
}

TEvent* FindEvent(int uid)
{
    return g_EventTable->Find(uid);
}

TEvent* NewEvent()
{
    const CTableWriteLock gate(TABLE_EVENT);
    return g_EventTable->New();
}

TEvent* NewUnsavedEvent()
{
    return g_EventTable->NewUnsaved();
}

bool UpdateEvent(TEvent* event)
{
    const CTableWriteLock gate(TABLE_EVENT);
    return event != nullptr && g_EventTable->Update(event);
}

TEvent* GetRootEvent()
{
    return FindEvent(0);
}

bool CanDeleteEvent()
{
    return true;
}

// ---- Budget plans ----

TBudget GetBudget(int year, int article)
{
    return g_BudgetTable->Find(year, article);
}

bool SaveBudget(const TBudget& budget)
{
    const CTableWriteLock gate(TABLE_BUDGET);
    return g_BudgetTable->Save(budget) != -1;
}

bool DeleteBudgets(int year, int article)
{
    CDatabaseChange change(TABLE_BUDGET);
    for (;;)
    {
        const TBudget plan = g_BudgetTable->Find(year, article);
        if (plan.UID == -1)
            return change.Commit();
        if (!g_BudgetTable->Delete(plan.UID))
            return false;
    }
}
