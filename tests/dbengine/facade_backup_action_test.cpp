// A backup made while an action on a due payment is under way, started at each write of the action in
// turn: the archive holds every table as it was before the action or as it is after it, compared
// record by record; never a payment on one side only.
#include "dbengine/dstable/dstable_faults.h"
#include "dbengine/tablegate.h"
#include "tests/dbengine/due_actions.h"

#include <wx/filename.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <chrono>
#include <memory>
#include <thread>

using namespace due_actions;

namespace
{
const char* const kTableFiles[] = {"event.table", "operation.table"};

// The archive's entries written into `folder` (with its separator).
bool Extract(const wxString& archive, const wxString& folder)
{
    wxFileInputStream in(archive);
    wxZipInputStream zip(in, wxConvUTF8);
    for (std::unique_ptr<wxZipEntry> entry(zip.GetNextEntry()); entry; entry.reset(zip.GetNextEntry()))
    {
        wxFileOutputStream out(folder + entry->GetName());
        if (!out.IsOk() || zip.Read(out).GetLastError() != wxSTREAM_EOF || !out.Close())
            return false;
    }
    return true;
}
} // namespace

using BackupActionTest = DueActionTest;

TEST_F(BackupActionTest, ABackupDuringAnActionHoldsItWholeOrNotAtAll)
{
    const wxString archive = TempPath("day.zip");
    const wxString extracted = TempPath("extracted") + "/";
    ASSERT_TRUE(wxFileName::Mkdir(extracted));
    for (const TAction& action : kActions)
    {
        SCOPED_TRACE(action.what);
        Restore();
        const TableDump before = AtNextStart();
        ASSERT_TRUE(OpenDatabase());
        ASSERT_TRUE(action.run(m_Event, m_Copy));
        CloseDatabase();
        const TableDump after = DumpTables(GetDatabaseDir());
        for (const char* file : kTableFiles)
        {
            for (int nth = 1;; ++nth)
            {
                SCOPED_TRACE(testing::Message() << file << " write " << nth);
                Restore();
                ASSERT_TRUE(OpenDatabase());
                // At the write, a backup starts on a worker and is given time to copy what it may.
                std::unique_ptr<std::thread> worker;
                bool backedUp = false;
                SetTableWriteHookForTesting(
                    [&]
                    {
                        worker = std::make_unique<std::thread>(
                            [&] { backedUp = BackupDatabaseFiles(GetDatabaseDir(), archive, nullptr); });
                        std::this_thread::sleep_for(std::chrono::milliseconds(150));
                    });
                SetTableWriteFaultForTesting(file, nth, TABLE_FAULT_HOOK);
                EXPECT_TRUE(action.run(m_Event, m_Copy));
                SetTableWriteFaultForTesting(wxString(), 0, TABLE_FAULT_HOOK);
                SetTableWriteHookForTesting(nullptr);
                CloseDatabase();
                if (!worker)
                    break; // fewer writes to this file
                worker->join();
                ASSERT_TRUE(backedUp);
                for (const auto& [name, records] : before)
                    ::unlink((extracted + name).fn_str());
                ASSERT_TRUE(Extract(archive, extracted));
                const TableDump archived = DumpTables(extracted);
                EXPECT_TRUE(archived == before || archived == after) << Differences(archived, before, after);
            }
        }
    }
}
