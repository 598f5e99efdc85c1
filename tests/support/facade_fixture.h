// Fixture of the facade tests: a fresh resources folder with an open database per test, helpers that add
// records through the facade, a snapshot of the database folder's bytes and a time-zone guard.
#pragma once

#include "core/clock.h"
#include "core/folders.h"
#include "dbengine/database.h"
#include "dbengine/dstable/dstable_transaction.h"
#include "tests/support/database_fixture.h"
#include "tests/support/facade_records.h"
#include "tests/support/tempdir.h"
#include "tests/support/time_zone.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/file.h>

#include <cstdlib>
#include <ctime>
#include <map>
#include <string>
#include <vector>

using FileBytes = std::vector<char>;
using FolderBytes = std::map<std::string, FileBytes>;

inline FileBytes ReadBytes(const wxString& path)
{
    FileBytes bytes;
    wxFile file;
    if (!file.Open(path, wxFile::read))
        return bytes;
    bytes.resize(static_cast<size_t>(file.Length()));
    if (!bytes.empty() && file.Read(bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        bytes.clear();
    return bytes;
}

inline bool WriteBytes(const wxString& path, const FileBytes& bytes)
{
    wxFile file;
    return file.Create(path, true) && file.Write(bytes.data(), bytes.size()) == bytes.size() && file.Close();
}

// Every plain file of a folder with its bytes; the engine's journal, which stays invalid between the
// changes of an open database, is left out.
inline FolderBytes SnapshotFolder(const wxString& folder)
{
    FolderBytes files;
    wxDir dir(folder);
    wxString name;
    for (bool more = dir.IsOpened() && dir.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN); more;
         more = dir.GetNext(&name))
        if (name != TDSTransaction::kJournalName)
            files[std::string(name.utf8_str())] = ReadBytes(folder + name);
    return files;
}

// A local date-time.
inline wxDateTime Local(int year, int month, int day, int hour = 0, int minute = 0)
{
    return wxDateTime(static_cast<wxDateTime::wxDateTime_t>(day), static_cast<wxDateTime::Month>(month - 1),
                      year, static_cast<wxDateTime::wxDateTime_t>(hour),
                      static_cast<wxDateTime::wxDateTime_t>(minute));
}

class FacadeTest : public DatabaseTest
{
protected:
    static wxString DbPath(const char* name) { return GetDatabaseDir() + name; }
    wxString TempPath(const char* name) const { return wxString::FromUTF8(m_dir.File(name).c_str()); }

    static TAccount* AddAccount(const wxString& name, int group = 0, int money = 0, int64_t credit = 0)
    {
        return AddTestAccount(false, name, group, money, credit);
    }
    static TAccount* AddAccountGroup(const wxString& name, int group = 0)
    {
        return AddTestAccount(true, name, group);
    }
    static TBill* AddBill(const wxString& name, int type, int group = 0, bool isGroup = false)
    {
        return AddTestBill(isGroup, name, type, group);
    }
    static TOperation* AddOperation(int type, const wxDateTime& date, int source, int dest, int64_t srcSum,
                                    int64_t dstSum, const wxString& comment = wxString())
    {
        return AddTestOperation(type, date, source, dest, srcSum, dstSum, comment);
    }
};
