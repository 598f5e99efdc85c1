// TDSTable: typed access to the columns of the record buffer.
#include "dbengine/dstable/dstable.h"

#include "dbengine/dstable/dstable_format.h"
#include "dbengine/dstable/dstable_text.h"

#include <algorithm>
#include <cstring>

using namespace dstable;

namespace
{

// Stored in a date column to mean no date. It cannot collide with a real value, because
// CanHoldDate accepts nothing before 0.
const int32_t kNoDate = -1;

} // namespace

// --- The current record: the getters of TDSRecord over it ---

int32_t TDSTable::GetInt(short index) const
{
    return Row().GetInt(index);
}

double TDSTable::GetDouble(short index) const
{
    return Row().GetDouble(index);
}

int64_t TDSTable::GetMoney(short index) const
{
    return Row().GetMoney(index);
}

bool TDSTable::GetBool(short index) const
{
    return Row().GetBool(index);
}

wxDateTime TDSTable::GetDate(short index) const
{
    return Row().GetDate(index);
}

bool TDSTable::GetBytes(short index, void* dest, size_t capacity) const
{
    return Row().GetBytes(index, dest, capacity);
}

bool TDSTable::GetTextBytes(short index, const char** bytes, size_t* length) const
{
    return Row().GetTextBytes(index, bytes, length);
}

wxString TDSTable::GetAsString(short index) const
{
    return Row().GetAsString(index);
}

// --- Any record ---

int32_t TDSRecord::GetInt(short index) const
{
    const TDSTable::TField* field = m_Table->Field(index, FT_INT);
    // Without a matching column the result is 0, which a caller cannot tell from a stored 0.
    return field ? GetI32(m_Data + field->offset) : 0;
}

bool TDSTable::SetInt(short index, int32_t value)
{
    const TField* field = Field(index, FT_INT);
    if (!field)
        return false;
    PutI32(Writable() + field->offset, value);
    return true;
}

double TDSRecord::GetDouble(short index) const
{
    const TDSTable::TField* field = m_Table->Field(index, FT_DOUBLE);
    // The namespace must be spelled out: inside this class the plain name finds the member
    // GetDouble(short) and hides the free function that decodes bytes.
    return field ? dstable::GetDouble(m_Data + field->offset) : 0.0;
}

bool TDSTable::SetDouble(short index, double value)
{
    const TField* field = Field(index, FT_DOUBLE);
    if (!field)
        return false;
    PutDouble(Writable() + field->offset, value);
    return true;
}

int64_t TDSRecord::GetMoney(short index) const
{
    const TDSTable::TField* field = m_Table->Field(index, FT_MONEY);
    // The integer counts hundredths, as GetAsString shows by dividing by 100: 1250 stands for
    // 12.50.
    return field ? GetI64(m_Data + field->offset) : 0;
}

bool TDSTable::SetMoney(short index, int64_t value)
{
    const TField* field = Field(index, FT_MONEY);
    if (!field)
        return false;
    PutI64(Writable() + field->offset, value);
    return true;
}

bool TDSRecord::GetBool(short index) const
{
    const TDSTable::TField* field = m_Table->Field(index, FT_BOOL);
    // Whatever nonzero byte is stored reads as true, although SetBool itself writes only 1 or 0.
    return field && m_Data[field->offset] != 0;
}

bool TDSTable::SetBool(short index, bool value)
{
    const TField* field = Field(index, FT_BOOL);
    if (!field)
        return false;
    Writable()[field->offset] = value ? 1 : 0;
    return true;
}

wxDateTime TDSRecord::GetDate(short index) const
{
    const TDSTable::TField* field = m_Table->Field(index, FT_DATE);
    if (!field)
        return wxDateTime();
    const int32_t seconds = GetI32(m_Data + field->offset); // the low word carries the value
    if (seconds == kNoDate)
        return wxDateTime();
    // The value is widened before the multiplication because milliseconds outgrow 32 bits:
    // 1,700,000,000 seconds become 1,700,000,000,000.
    return wxDateTime(wxLongLong(int64_t(seconds) * 1000));
}

bool TDSTable::CanHoldDate(const wxDateTime& value)
{
    if (!value.IsValid())
        return false;
    const int64_t ms = value.GetValue().GetValue();
    // The lower bound is tested on milliseconds, since division rounds toward zero: -500 / 1000
    // gives 0 and would pass as a valid second.
    return ms >= 0 && ms / 1000 <= kLastDateSeconds;
}

bool TDSTable::SetDate(short index, const wxDateTime& value)
{
    const TField* field = Field(index, FT_DATE);
    if (!field)
        return false;
    // A date that is invalid or out of range is stored as no date, and the call still returns
    // true; use CanHoldDate beforehand to tell the cases apart. Fractions of a second are dropped,
    // so 1999 ms is stored as 1.
    const int32_t seconds = CanHoldDate(value) ? int32_t(value.GetValue().GetValue() / 1000) : kNoDate;
    PutI64(Writable() + field->offset, seconds); // widened with its sign
    return true;
}

bool TDSTable::SetString(short index, const wxString& value)
{
    const TField* field = Field(index, FT_TEXT);
    if (!field)
        return false;
    unsigned char* column = Writable() + field->offset;
    // Clearing the full column first keeps the tail of a longer earlier text from outlasting a
    // shorter new one.
    std::memset(column, 0, size_t(field->size));
    EncodeColumnText(value, column, size_t(field->size));
    return true;
}

bool TDSRecord::GetBytes(short index, void* dest, size_t capacity) const
{
    const TDSTable::TField* field = m_Table->AnyField(index);
    // A null dest is accepted with capacity 0, which merely asks whether the column exists.
    if (!field || (!dest && capacity > 0))
        return false;
    if (capacity > 0)
    {
        std::memset(dest, 0, capacity);
        // The shorter of the two sizes is copied. A 4-byte column read into 10 bytes leaves six
        // zeros behind it; read into 2 bytes it is cut, and the call still returns true.
        std::memcpy(dest, m_Data + field->offset, std::min(size_t(field->size), capacity));
    }
    return true;
}

bool TDSTable::SetBytes(short index, const void* source, size_t length)
{
    // Accepts a column of whatever type and stores the bytes unconverted, so the caller must
    // supply them in that type's stored layout.
    const TField* field = AnyField(index);
    if (!field || (!source && length > 0))
        return false;
    unsigned char* column = Writable() + field->offset;
    std::memset(column, 0, size_t(field->size));
    // A source longer than the column is cut to its size without an error; a shorter one leaves
    // the zeros written above.
    if (length > 0)
        std::memcpy(column, source, std::min(size_t(field->size), length));
    return true;
}

// Hands out a pointer into the record's own bytes instead of a copy, so it is good only while
// those bytes stay in place and unchanged. Both outputs are written on success alone.
bool TDSRecord::GetTextBytes(short index, const char** bytes, size_t* length) const
{
    const TDSTable::TField* field = m_Table->AnyField(index);
    if (!field || (field->type != FT_TEXT && field->type != FT_BYTES))
        return false;
    const unsigned char* column = m_Data + field->offset;
    size_t used = 0;
    if (!FindColumnText(column, size_t(field->size), &used))
        return false;
    *bytes = reinterpret_cast<const char*>(column);
    *length = used;
    return true;
}

wxString TDSRecord::GetAsString(short index) const
{
    const TDSTable::TField* field = m_Table->AnyField(index);
    if (!field)
        return wxString();
    const unsigned char* column = m_Data + field->offset;
    // The stored type picks the format here, so unlike the typed getters the caller need not know
    // it. A type without a case gives an empty string.
    switch (field->type)
    {
        case FT_TEXT:
        case FT_BYTES:
            return DecodeColumnText(column, size_t(field->size));
        case FT_INT:
            return wxString::Format("%i", GetI32(column));
        case FT_DOUBLE:
            return wxString::Format("%e", dstable::GetDouble(column));
        case FT_DATE:
        {
            const wxDateTime date = GetDate(index);
            return date.IsValid() ? date.Format("%x") : wxString();
        }
        case FT_MONEY:
            // Hundredths become a decimal amount: -5 prints as -0.05.
            return wxString::Format("%.2f", double(GetI64(column)) / 100.0);
        case FT_BOOL:
            return *column != 0 ? wxS("true") : wxS("false");
        default:
            return wxString();
    }
}

int32_t TDSRecord::GetKey(short index) const
{
    const TDSTable::TField* field = m_Table->AnyField(index);
    // The key is made from the column's raw bytes and size, whatever its type; a missing column
    // gives 0.
    return field ? ColumnKey(m_Data + field->offset, field->size) : 0;
}
