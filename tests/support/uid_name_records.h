// The records of a small test table of two columns, UID (int) and NAME (text), as "uid:name", sorted:
// what a crash test compares before and after, whatever the order of the records in the file.
#pragma once

#include "dbengine/dstable/dstable.h"

#include <algorithm>
#include <string>
#include <vector>

using UidNameRecords = std::vector<std::string>;

// "<does not open>" alone for a file that does not open.
inline UidNameRecords ReadUidNames(const std::string& path)
{
    TDSTable table;
    UidNameRecords read;
    if (!table.Open(path))
        return {"<does not open>"};
    for (bool more = table.First() && table.GetRecordCount() > 0; more; more = table.Next())
        read.push_back(std::to_string(table.GetInt(0)) + ":" + std::string(table.GetAsString(1).utf8_str()));
    std::sort(read.begin(), read.end());
    return read;
}
