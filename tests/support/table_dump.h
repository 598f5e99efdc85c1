// Every record of every table file of a folder, each as the hex of its bytes, for comparing a database
// record by record whatever the order of the records in the files.
#pragma once

#include "dbengine/dstable/dstable.h"

#include <wx/dir.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

// File name -> its records, sorted; a file that does not open gives the one entry "<does not open>".
using TableDump = std::map<std::string, std::vector<std::string>>;

inline std::string RecordHex(const TDSTable& table)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (short i = 0; i < table.GetFieldCount(); ++i)
    {
        const int size = table.GetFieldType(i) == FT_TEXT ? 4 * table.GetFieldSize(i) : table.GetFieldSize(i);
        std::vector<unsigned char> bytes(static_cast<size_t>(size));
        table.GetBytes(i, bytes.data(), bytes.size());
        for (unsigned char b : bytes)
            hex += {kDigits[b >> 4], kDigits[b & 15]};
        hex += '|';
    }
    return hex;
}

// `folder` ends with a separator.
inline TableDump DumpTables(const wxString& folder)
{
    TableDump dump;
    wxDir dir(folder);
    wxString name;
    for (bool more = dir.IsOpened() && dir.GetFirst(&name, L"*.table", wxDIR_FILES); more;
         more = dir.GetNext(&name))
    {
        std::vector<std::string>& records = dump[std::string(name.utf8_str())];
        TDSTable table;
        if (!table.Open(folder + name))
        {
            records.push_back("<does not open>");
            continue;
        }
        for (bool at = table.First() && table.GetRecordCount() > 0; at; at = table.Next())
            records.push_back(RecordHex(table));
        std::sort(records.begin(), records.end());
    }
    return dump;
}
