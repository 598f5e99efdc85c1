// Test seam of the table engine's writes: a fault at the Nth write to one named file.
//
// A write is each record or count the engine writes in place, each appended record, and each cut of a
// file's length; the facade's side files count their writes here too (PassWrite). A fault either
// fails the write as a full disk does (the caller sees a failed write), or ends the process at once
// before the write touches the file, as a kill does (exit code kTableKillExitCode; no destructor and
// no further write runs). Single-threaded, like the writers; off unless a test sets it.
#pragma once

#include <wx/string.h>

#include <functional>

enum TTableFaultKind
{
    TABLE_FAULT_FAIL, // the write fails, nothing of it reaches the file
    TABLE_FAULT_KILL, // the process ends before the write
    TABLE_FAULT_HOOK  // the hook runs before the write, which then goes on
};

const int kTableKillExitCode = 77;

// From now on the `nth` write (1: the next one) to a file whose bare name is `fileName` is a fault of
// `kind`; the counts of all files start again at 0. `nth` 0 counts without a fault.
void SetTableWriteFaultForTesting(const wxString& fileName, int nth, TTableFaultKind kind);
// The function a TABLE_FAULT_HOOK runs; empty for none.
void SetTableWriteHookForTesting(std::function<void()> hook);
// Called by the writers before each write to the file at `path`: counts it, ends the process when a
// kill is due, and gives false when the write is to fail.
bool PassTableWrite(const wxString& path);
// The writes to `fileName` counted since the last SetTableWriteFaultForTesting.
int GetTableWriteCountForTesting(const wxString& fileName);
