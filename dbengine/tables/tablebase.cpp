/*
 * Runs the steps on a table file that do not depend on the record type; the header's templates
 * combine them into loads, rewrites and appends. A load keeps the table open from OpenForLoad
 * through the column steps, while RemoveByUid opens and closes it itself. After a failed step,
 * whether the table is still open tells a plain "no" from an engine failure.
 */
#include "dbengine/tables/tablebase.h"

#include "core/folders.h"

#include <wx/filename.h>

#include <algorithm>
#include <atomic>

namespace
{
std::atomic<int> g_AppendWriteFailures{0};

bool TakeAppendWriteFailure()
{
    int left = g_AppendWriteFailures.load();
    // A failed exchange reloads left, so concurrent callers each take a different failure and the
    // count stops at 0.
    while (left > 0)
        if (g_AppendWriteFailures.compare_exchange_weak(left, left - 1))
            return true;
    return false;
}
} // namespace

void SetAppendWriteFailuresForTesting(int count)
{
    g_AppendWriteFailures = count > 0 ? count : 0;
}

CTableFile::CTableFile(const wxString& fileName) : m_Path(GetDatabaseDir() + fileName) {}

CTableFile::~CTableFile() = default;

bool CTableFile::OpenForLoad()
{
    // Only an absent file is created: a damaged one must stay as it is for the user to recover.
    if (!wxFileName::FileExists(m_Path) && !m_Table.Create(m_Path))
        return false;
    return m_Table.Open(m_Path);
}

bool CTableFile::EnsureField(const wxString& name, int type, int size, bool* added)
{
    const bool missing = !m_Table.HasField(name);
    // Set before the add is tried, so it is true even when AddField then fails.
    if (added != nullptr)
        *added = missing;
    if (!missing)
        return true;
    if (type == FT_TEXT || type == FT_BYTES)
        return m_Table.AddField(name, type, size);
    return m_Table.AddField(name, type);
}

bool CTableFile::DropObsoleteField(const wxString& name)
{
    if (m_Table.HasField(name) && !m_Table.DeleteField(name) && !m_Table.IsOpened())
        return m_Table.Open(m_Path);
    return m_Table.IsOpened();
}

bool CTableFile::ColumnsFit(const std::vector<wxString>& needed, const std::vector<wxString>& obsolete) const
{
    auto listed = [](const std::vector<wxString>& names, const wxString& name)
    { return std::find(names.begin(), names.end(), name) != names.end(); };
    std::vector<wxString> seen;
    bool unknown = false;
    for (int i = 0; i < m_Table.GetFieldCount(); ++i)
    {
        const wxString name = m_Table.GetFieldName(static_cast<short>(i));
        // The name joins seen only after this test, so its second occurrence counts as unknown.
        unknown = unknown || listed(seen, name) || (!listed(needed, name) && !listed(obsolete, name));
        seen.push_back(name);
    }
    const bool missing = std::any_of(needed.begin(), needed.end(),
                                     [&](const wxString& name) { return !m_Table.HasField(name); });
    // With UID and NAME needed, a file holding UID and NAMX has one unknown and one missing
    // column: refused.
    return !(unknown && missing);
}

int CTableFile::LocateUid(int32_t uid)
{
    const int count = m_Table.GetRecordCount();
    if (count < 0)
        return -1;
    // Answered before First(), whose failure would otherwise turn an empty table into a read
    // error.
    if (count == 0)
        return 0;
    if (!m_Table.First())
        return -1;
    if (m_Table.Locate(m_ColUid, uid))
        return 1;
    return m_Table.IsOpened() ? 0 : -1;
}

wxString CTableFile::GetFolder() const
{
    return wxFileName(m_Path).GetPathWithSep();
}

bool CTableFile::RemoveByUid(int32_t uid)
{
    // Returning without Commit() drops the change.
    TDSTransaction change(GetFolder());
    if (!m_Table.Open(m_Path))
        return false;
    const bool ok = LocateUid(uid) == 1 && m_Table.Delete();
    m_Table.Close();
    return ok && change.Commit();
}

bool CTableFile::Abort()
{
    m_Table.Close();
    return false;
}

bool CTableFile::WriteAfterAppend(bool written)
{
    // Testing written first keeps a real failure from using up a simulated one.
    if (written && TakeAppendWriteFailure())
    {
        m_Table.Close(); // as the engine does after a failed write
        return false;
    }
    return written;
}

void CTableFile::RollBackAppend(int countBefore)
{
    // The engine closes the table on a failed write; reopen it to take the appended record out again.
    if (countBefore < 0 || (!m_Table.IsOpened() && !m_Table.Open(m_Path)))
        return;
    // With 5 records before, only a count of 6 proves the last one is the appended record;
    // otherwise an older record would be deleted.
    if (m_Table.GetRecordCount() == countBefore + 1 && m_Table.Last())
        m_Table.Delete();
    m_Table.Close();
}
