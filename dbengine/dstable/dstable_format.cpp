/*
 * Sets the widths of the column types and checks a declared size against them; a type without a
 * fixed width falls through to the general range limit and the text rule.
 */
#include "dbengine/dstable/dstable_format.h"

#include "dbengine/dstable/dstable.h"

namespace dstable
{

int FixedSize(int type)
{
    switch (type)
    {
        case FT_INT:
            return 4;
        case FT_DOUBLE:
        case FT_DATE:
        case FT_MONEY:
            return 8;
        case FT_BOOL:
            return 1;
        default:
            return 0;
    }
}

bool IsKnownType(int type)
{
    return type >= FT_TEXT && type <= FT_BOOL;
}

bool IsValidFieldSize(int type, int64_t size, bool textInBytes)
{
    if (!IsKnownType(type) || size <= 0 || size > TDSTable::kMaxRecordLength)
        return false;
    const int fixed = FixedSize(type);
    if (fixed != 0)
        return size == fixed;
    // A size of 30 is refused here, 32 passes.
    if (type == FT_TEXT && textInBytes)
        return size % 4 == 0;
    return true;
}

} // namespace dstable
