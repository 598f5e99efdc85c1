// The database facade: free functions over the seven global tables and the logged-on user.
//
// Ownership: the facade owns the seven table objects. OpenDatabase creates and loads them; CloseDatabase
// destroys them and sets every table global back to null. Record pointers handed out here point into
// the tables' arrays: the table owns the record, and the pointer stays valid until that record is
// deleted or the database is closed (a restore closes and reopens it). Budget plans are handed out by
// value.
//
// Every write below is one transaction of the engine: when it returns success the change is on the
// disk, and a power cut at any point leaves its tables as before or as after it. A function that
// writes several records (DeleteEvent, DeleteBudgets, CreateDefaultData, the due-payment actions) is
// one change as a whole (dbengine/databasechange.h); a caller joins several calls into one the same way.
//
// REQUIRES for every function below except OpenDatabase, CloseDatabase, IsDatabaseOpen, the current-user
// pair, CalcEventNextDate and the one-time day conversions: the database is open. Nothing throws; a
// failed file step gives false, null or -1, and the tables leave file and memory as they were. The
// result of every write is [[nodiscard]]; a caller that undoes a step and can do nothing about a failed
// undo says so with a (void) cast and why.
//
// The tree fillers, the users' pictures and the list sort callbacks work on toolkit controls and images:
// they are declared in gui/trees_gui.h, gui/avatar.h and gui/sortcallbacks.h.
#pragma once

#include "dbengine/tables/accounttable.h"
#include "dbengine/tables/billtable.h"
#include "dbengine/tables/budgettable.h"
#include "dbengine/tables/eventtable.h"
#include "dbengine/tables/familytable.h"
#include "dbengine/tables/moneytable.h"
#include "dbengine/tables/operationtable.h"
#include "dbengine/tables/tablelist.h"

#include <wx/datetime.h>
#include <wx/defs.h>
#include <wx/string.h>

#include <cstdint>
#include <functional>
#include <vector>

// ---- Globals: null while the database is closed ----

// g_FamilyTable, g_MoneyTable, g_BillTable, g_AccountTable, g_EventTable, g_OperationTable and
// g_BudgetTable, one for each row of the table list (dbengine/tables/tablelist.h).
#define BELLWIG_TABLE_GLOBAL(id, type, global, file, place) extern type* global;
BELLWIG_TABLES(BELLWIG_TABLE_GLOBAL)
#undef BELLWIG_TABLE_GLOBAL
// UID of the logged-on user; 0 until the logon sets it.
extern int g_CurrentUserId;

// ---- Opening and closing ----

// Creates and loads the seven tables (users, currencies, bills, accounts, events, operations, budget).
// An open database is closed first. A change that a power cut or a kill left in the engine's journal
// is put on the tables before they load (dbengine/dstable/dstable_transaction.h); when it cannot be
// (the journal, a table it names or an older version's intent file is not a regular file, or a write
// fails) nothing loads, the result is false and GetDatabaseOpenProblem names the file. The loads run at once,
// on the calling thread and the engine's parked worker threads, the operations' records in slices, with the
// result of loading them one after another in that order (tableloads.h): true when all seven loaded; when one
// fails, every table is destroyed, all globals are null and the result is false (the files of the tables
// after the failed one are left as they were).
[[nodiscard]] bool OpenDatabase();
// OpenDatabase in two halves, for a caller with other work to do while the tables load. Begin closes
// the database, makes the seven tables on the calling thread (taking the translated texts their loads
// may write, so the interface language must be in force already) and starts their loads on a worker;
// the globals stay null meanwhile. Finish, on the same thread, waits for the loads and then does the
// rest of OpenDatabase, with its result. Between the two nothing of the facade but Finish,
// CloseDatabase and IsDatabaseOpening may be called, and the locale must not change. Finish without a
// Begin is false.
void BeginOpenDatabase();
[[nodiscard]] bool FinishOpenDatabase();
// True between BeginOpenDatabase and FinishOpenDatabase.
bool IsDatabaseOpening();
// The file that the last open could not use (see OpenDatabase), or else the first table in load order
// whose load failed (a read error, a damaged record) when its file is there; empty when it was none.
wxString GetDatabaseOpenProblem();
// Destroys the seven tables and sets their globals to null; an open begun and not finished is waited
// for and dropped. Harmless when closed.
void CloseDatabase();
// True between a successful OpenDatabase and CloseDatabase.
bool IsDatabaseOpen();

// ---- Usage codes of GetAccountUsage and GetBillUsage ----

enum
{
    USAGE_NONE = 0,      // nothing refers to the record
    USAGE_GROUP = 1,     // a group that some record names as its GROUP
    USAGE_OPERATION = 2, // an operation names the record on its account or article side
    USAGE_EVENT = 3      // a scheduled event names it
};

// ---- Users ----

int GetUserCount();
// Null out of range.
TUser* GetUser(int index);
TUser* FindUser(int uid);
// Null when a file step fails or 32 users exist.
[[nodiscard]] TUser* NewUser();
[[nodiscard]] bool UpdateUser(TUser* user);
[[nodiscard]] bool DeleteUser(TUser* user);
// Names compared exactly (case-sensitive).
bool IsUserNameUnique(const wxString& name);
bool IsUserNameUniqueExcept(const TUser* user, const wxString& name);
// Always true.
bool CanDeleteUser(TUser* user);
// True for ROLE_HEAD; otherwise true only when another user is head of the family.
bool CanSetUserRole(const TUser* user, int role);
int GetCurrentUserId();
void SetCurrentUserId(int uid);
// FindUser(g_CurrentUserId).
TUser* GetCurrentUser();

// ---- Currencies ----

int GetMoneyCount();
TMoney* GetMoney(int index);
TMoney* FindMoney(int uid);
[[nodiscard]] TMoney* NewMoney();
[[nodiscard]] bool UpdateMoney(TMoney* money);
[[nodiscard]] bool DeleteMoney(TMoney* money);
// Names compared ignoring case.
bool IsMoneyNameUnique(const wxString& name);
bool IsMoneyNameUniqueExcept(const TMoney* money, const wxString& name);
// The base currency (UID 0).
TMoney* GetBaseMoney();
// True when no account is held in the currency.
bool IsMoneyUnused(const TMoney* money);

// ---- Articles (bills) ----

int GetBillCount();
TBill* GetBill(int index);
TBill* FindBill(int uid);
[[nodiscard]] TBill* NewBill(bool isGroup);
[[nodiscard]] bool UpdateBill(TBill* bill);
[[nodiscard]] bool DeleteBill(TBill* bill);
// Deletes the article's budget plans, then the article, as one change. False when a write fails: the
// article and its plans are kept.
[[nodiscard]] bool DeleteBillAndPlans(TBill* bill);
bool IsBillNameUnique(const wxString& name);
bool IsBillNameUniqueExcept(const TBill* bill, const wxString& name);
// The root row "Все статьи" (UID 0).
TBill* GetRootBill();
// Makes the children of one group the table's single current child list (groups first, then by NAME).
void BuildBillGroup(int groupUid);
int GetBillGroupCount();
// Null out of range.
TBill* GetBillGroupItem(int index);
int CompareBills(const TBill* a, const TBill* b);
// uid 0: always; a positive uid: the article itself; a negative uid: a group above the article.
bool IsBillInGroup(const TBill* bill, int uid);
// A USAGE_* code, checked in the order group, operation, event.
int GetBillUsage(const TBill* bill);

// ---- Accounts ----

int GetAccountCount();
TAccount* GetAccount(int index);
TAccount* FindAccount(int uid);
[[nodiscard]] TAccount* NewAccount(bool isGroup);
[[nodiscard]] bool UpdateAccount(TAccount* account);
[[nodiscard]] bool DeleteAccount(TAccount* account);
bool IsAccountNameUnique(const wxString& name);
bool IsAccountNameUniqueExcept(const TAccount* account, const wxString& name);
// The root row "Все счета" (UID 0).
TAccount* GetRootAccount();
void BuildAccountGroup(int groupUid);
int GetAccountGroupCount();
TAccount* GetAccountGroupItem(int index);
int CompareAccounts(const TAccount* a, const TAccount* b);
bool IsAccountInGroup(const TAccount* account, int uid);
int GetAccountUsage(const TAccount* account);

// ---- Operations ----

int GetOperationCount();
TOperation* GetOperation(int index);
TOperation* FindOperation(int uid);
[[nodiscard]] TOperation* NewOperation();
[[nodiscard]] bool UpdateOperation(TOperation* operation);
[[nodiscard]] bool DeleteOperation(TOperation* operation);
// 00:00 local time of the earliest (latest) operation day; the invalid date for an empty journal.
// Operations without a date are passed over.
wxDateTime GetFirstOperationDate();
wxDateTime GetLastOperationDate();
// Sets the journal filter and marks every operation's Visible flag by it.
void SetJournalFilter(const wxDateTime& date, int period, int account, int bill, const wxString& text);
// The operations that the last SetJournalFilter marked Visible, in date order (without a date first,
// equal moments by UID). A deleted operation leaves the list at once; New and Update leave it alone.
const std::vector<TOperation*>& GetShownOperations();

// ---- Scheduled events ----

int GetEventCount();
TEvent* GetEvent(int index);
TEvent* FindEvent(int uid);
[[nodiscard]] TEvent* NewEvent();
// A new event in memory only (UID and defaults as NewEvent); its first UpdateEvent writes it whole.
TEvent* NewUnsavedEvent();
[[nodiscard]] bool UpdateEvent(TEvent* event);
// Clears EVENT in every operation made from the event, then deletes the event, as one change. False
// when a write fails: the event and every link are kept, in memory and in the files.
[[nodiscard]] bool DeleteEvent(TEvent* event);
bool IsEventNameUnique(const wxString& name);
bool IsEventNameUniqueExcept(const TEvent* event, const wxString& name);
// FindEvent(0): null in a database made by this program.
TEvent* GetRootEvent();
// Always true.
bool CanDeleteEvent();

// Computes NEXT from LAST by the event's PERIOD, MASK and CONDITION (COND_DATES may move LAST first);
// changes the record in memory only. A finished event (invalid NEXT) is left as it is. The event is
// finished (NEXT invalid) when its rule names no day that can come (an empty or impossible mask, a
// daily step below 1 or beyond a century), when a one-time day lies before LAST, or when the condition
// fails, or when its next day is one the table files cannot hold (TDSTable::CanHoldDate). An invalid
// LAST starts from today. False only for a null event.
bool CalcEventNextDate(TEvent* event);
// The next day that ended a finished event because the table files cannot hold it, worked out again
// from LAST as CalcEventNextDate did (call it right after); invalid for an active event and for one
// that ended otherwise.
wxDateTime GetEventDateBeyondLimit(const TEvent& event);
// The day serial that a one-time schedule stores for the local calendar day `day` (its time of day is
// ignored). The schedule editor writes MASK[0] with this.
int32_t EventDateToDay(const wxDateTime& day);
// 00:00 local time of the calendar day that EventDateToDay stored as `serial`, in the local time zone.
// The schedule editor shows MASK[0] with this, and CalcEventNextDate makes it NEXT.
wxDateTime EventDayToDate(int32_t serial);

// ---- Budget plans ----

// A copy of the first plan for that year and article (0 matches any), or a new plan with UID -1.
TBudget GetBudget(int year, int article);
// True unless the table refused the plan.
[[nodiscard]] bool SaveBudget(const TBudget& budget);
// Deletes every matching plan (0 matches any), as one change; true when none is left. False when a
// delete fails: every plan is kept.
[[nodiscard]] bool DeleteBudgets(int year, int article);

// ---- Balances and debt totals (working fields, in memory only) ----

// Balance of every account, DebetTotal and CreditTotal of every article, from the opening amounts and
// the operations dated up to `date` (time included); an invalid date means up to the end of today.
// Operations naming a missing record move nothing on that side. Always true.
bool RecalcBalances(const wxDateTime& date);
// DebetTotal and CreditTotal of every article from all operations, whatever their date. Always true.
bool RecalcDebtTotals();

// ---- Backup, restore and default content (see backup.cpp for the order of writes) ----

// Writes a zip archive of the database folder's table files to `path`, replacing it only when the
// archive is complete and reads back as one (VerifyBackupArchive). False (path untouched, no file left
// behind) when a table of the seven is missing or any read, write, flush, the close or the rename fails.
[[nodiscard]] bool BackupDatabase(const wxString& path);
// Progress of a backup or a check, called on the thread doing it after every block with the work done
// so far and its whole (in bytes); returning false stops the work, which then fails.
using TBackupProgress = std::function<bool(wxFileOffset done, wxFileOffset total)>;
// BackupDatabase of the table files in `databaseFolder` (with its separator). It touches no table
// object and no shared state of the facade, so it may run on a worker thread while the database is
// open: each table file is copied under its gate (dbengine/tablegate.h), so a facade write never lands
// inside its copy.
[[nodiscard]] bool BackupDatabaseFiles(const wxString& databaseFolder, const wxString& path,
                                       const TBackupProgress& progress);
// True when the file at `path` is a backup archive that a restore would take: its comment holds
// "bellwig", each of the seven table files is in it exactly once under its own name, and every entry
// reads to its end without a checksum or length error, each table starting with the table magic.
// Safe on any thread; `progress` as above.
bool VerifyBackupArchive(const wxString& path);
bool VerifyBackupArchive(const wxString& path, const TBackupProgress& progress);
// Test seam for the backup's write path: the archive file takes `bytes` bytes and fails every write
// after them (-1: no limit), and the flush to disk or the rename fails when asked. `eachBlock` (when
// set) is called on the working thread after every block a backup, a check or a restore copies, to
// slow the work down.
struct TBackupFaults
{
    long long writeLimit = -1;
    bool failSync = false;
    bool failRename = false;
    void (*eachBlock)() = nullptr;
};
void SetBackupFaultsForTesting(const TBackupFaults& faults);
// Replaces the seven table files with those of the archive at `path` and opens the database. Verifies
// everything before touching a live file; on any failure the live files are byte-identical, the result
// is false and the database is open again when it was open before.
[[nodiscard]] bool RestoreDatabase(const wxString& path);
// The same, `progress` called while the archive is read (the archive's bytes read so far and its
// length) and once more with both 1 when the copies are verified, just before the live files are
// touched: returning false there or before stops the restore, which then fails with the live files
// untouched. Nothing is asked after that call.
[[nodiscard]] bool RestoreDatabase(const wxString& path, const TBackupProgress& progress);
// Makes a new database with the default content: all seven tables are written completely in a
// temporary folder "database.new-XXXXXX" of the resources folder and moved into the database folder
// last (the folder itself renamed into place when it is empty), so that a crash leaves either no
// table or the whole new database. REQUIRES: the database is closed and the database folder holds
// none of the seven table files. False (the temporary folder removed, nothing in place) on failure;
// the database is closed afterwards.
[[nodiscard]] bool CreateNewDatabase();
// Test seam: called once the new database is complete in its temporary folder, before it is moved.
void SetNewDatabaseHookForTesting(void (*hook)());
// Adds the default accounts, article groups and articles to the open database, as one change. False
// when an add fails: nothing of them is added.
[[nodiscard]] bool CreateDefaultData();
