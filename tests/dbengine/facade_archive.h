// Zip archives for the backup and restore tests: written with the toolkit's zip stream, and read back with
// an independent reader (Python's zipfile).
#pragma once

#include "tests/support/facade_fixture.h"

#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <cstdio>
#include <utility>

struct ArchiveEntry
{
    std::string name;
    FileBytes bytes;
};

// Writes the entries (stored, so their bytes stand in the file as they are) and the comment.
inline bool WriteZip(const wxString& path, const std::vector<ArchiveEntry>& entries, const wxString& comment)
{
    wxFileOutputStream out(path);
    wxZipOutputStream zip(out, -1, wxConvUTF8);
    for (const ArchiveEntry& entry : entries)
    {
        auto* header = new wxZipEntry(wxString::FromUTF8(entry.name.c_str()));
        header->SetMethod(wxZIP_METHOD_STORE);
        if (!zip.PutNextEntry(header))
            return false;
        zip.Write(entry.bytes.data(), entry.bytes.size());
    }
    zip.SetComment(comment);
    return zip.Close() && out.Close();
}

// The seven table files of the database folder as archive entries.
inline std::vector<ArchiveEntry> LiveTables()
{
    std::vector<ArchiveEntry> entries;
    for (const char* name : {"account.table", "bill.table", "budget.table", "event.table", "family.table",
                             "money.table", "operation.table"})
        entries.push_back({name, ReadBytes(GetDatabaseDir() + name)});
    return entries;
}

const char kPython[] = "/usr/bin/python3";

// Runs a Python script with one argument; its standard output, and whether it ended with status 0.
inline std::pair<bool, std::string> RunPython(const std::string& script, const std::string& argument)
{
    const std::string command = std::string(kPython) + " -c '" + script + "' '" + argument + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return {false, std::string()};
    std::string output;
    char block[4096];
    for (size_t got; (got = fread(block, 1, sizeof(block), pipe)) > 0;)
        output.append(block, got);
    return {pclose(pipe) == 0, output};
}
