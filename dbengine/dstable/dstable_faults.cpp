/*
 * Keeps one process-wide fault record that a test arms and each announced write consults. A write
 * is counted under its bare file name, and when name and count both match the armed pair it fails,
 * ends the process or runs the hook. Until a fault has been armed, writes pass without being
 * counted.
 */
#include "dbengine/dstable/dstable_faults.h"

#include <wx/filename.h>

#include <unistd.h>

#include <map>

namespace
{
struct TFault
{
    wxString file;
    int nth = 0;
    TTableFaultKind kind = TABLE_FAULT_FAIL;
    bool armed = false;
    std::map<wxString, int> counts;
    std::function<void()> hook;
};

TFault& Fault()
{
    static TFault fault;
    return fault;
}
} // namespace

void SetTableWriteFaultForTesting(const wxString& fileName, int nth, TTableFaultKind kind)
{
    TFault& fault = Fault();
    fault.file = fileName;
    fault.nth = nth;
    fault.kind = kind;
    fault.armed = true;
    fault.counts.clear();
}

bool PassTableWrite(const wxString& path)
{
    TFault& fault = Fault();
    if (!fault.armed)
        return true;
    const wxString name = wxFileName(path).GetFullName();
    // Counting goes on past nth, so a fault fires once: with nth 2 the second write is hit and the
    // third passes.
    const int count = ++fault.counts[name];
    if (name != fault.file || count != fault.nth)
        return true;
    if (fault.kind == TABLE_FAULT_KILL)
        ::_exit(kTableKillExitCode);
    if (fault.kind == TABLE_FAULT_HOOK)
    {
        if (fault.hook)
            fault.hook();
        return true;
    }
    return false;
}

void SetTableWriteHookForTesting(std::function<void()> hook)
{
    Fault().hook = std::move(hook);
}

int GetTableWriteCountForTesting(const wxString& fileName)
{
    const auto it = Fault().counts.find(fileName);
    return it == Fault().counts.end() ? 0 : it->second;
}
