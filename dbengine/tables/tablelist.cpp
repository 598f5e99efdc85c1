// Lookups in the list of the tables.
#include "dbengine/tables/tablelist.h"

int FindTableId(const wxString& fileName)
{
    for (int id = 0; id < TABLE_COUNT; ++id)
    {
        if (fileName == kTableFileNames[id])
            return id;
    }
    return -1;
}
