// TDSTable: rewriting files of the old versions "a", "b" and "c" in the next version.
//
// Version "a": magic, "a" + NUL, 238 unread bytes, int32 F at 248, int32 N at 252, 32-byte descriptors
//   from 256 (int16 type, int16 reserved, int16 size, int16 offset (ignored), 24-byte name in code page
//   1251), then the records; column contents as in version "b".
// Version "b": the version "d" layout with "b", but FT_TEXT holds W bytes of code page 1251 (the size is
//   W), FT_DATE a double day serial (25569 is 1970-01-01) and FT_MONEY a double in currency units.
// Version "c": the version "d" layout with "c", but FT_MONEY holds a double in currency units; each
//   descriptor's offset is the column's true offset in the record.
// "a" and "b" become "c", "c" becomes "d"; Open chains them. Every old header, descriptor and offset is
// checked before anything is allocated from it, and a conversion that has no defined result (a money
// amount or a date that is not a plain number, an amount too large) fails the upgrade, leaving the file
// as it was. Before the upgraded file replaces the old one, the old one is kept beside it as
// "<name>.before-upgrade"; when that fails, nothing is replaced.
#include "dbengine/dstable/dstable.h"

#include "dbengine/dstable/dstable_format.h"
#include "dbengine/dstable/dstable_keep.h"
#include "dbengine/dstable/dstable_stream.h"
#include "dbengine/dstable/dstable_text.h"

#include <wx/log.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using namespace dstable;

namespace
{

const int kOldHeaderA = 256;
const int kOldCountsA = 248;
const int kOldDescriptorA = 32;
const double kDaySerial1970 = 25569.0;
const int32_t kDateOutOfRange = INT32_MIN;

struct TOldField
{
    int16_t type = 0;
    int16_t reserved = 0;
    int32_t size = 0;      // old byte size
    int32_t offset = 0;    // offset field of the descriptor (trusted by version "c" only)
    int32_t oldOffset = 0; // running offset in the old record
    int32_t newSize = 0;
    unsigned char raw[TDSTable::kDescriptorLength] = {};
    unsigned char name[TDSTable::kFieldNameLength] = {};
};

struct TOldLayout
{
    char version = 0;
    int32_t fieldCount = 0;
    int32_t recordCount = 0;
    int64_t dataStart = 0;
    int64_t oldLength = 0;
    int64_t newLength = 0;
    std::vector<TOldField> fields;
};

// Reads and checks the counts and descriptors of an old file.
bool ReadOldLayout(int fd, int64_t fileLength, char version, TOldLayout* layout)
{
    const bool isA = version == 'a';
    const int64_t countsAt = isA ? kOldCountsA : 10;
    const int64_t descriptorsAt = isA ? kOldHeaderA : TDSTable::kHeaderLength;
    const int descriptorLength = isA ? kOldDescriptorA : TDSTable::kDescriptorLength;
    unsigned char counts[8];
    if (fileLength < descriptorsAt || !ReadFully(fd, countsAt, counts, sizeof counts))
        return false;
    layout->version = version;
    layout->fieldCount = GetI32(counts);
    layout->recordCount = GetI32(counts + 4);
    if (layout->fieldCount < 0 || layout->fieldCount > TDSTable::kMaxFields || layout->recordCount < 0)
        return false;
    layout->dataStart = descriptorsAt + int64_t(descriptorLength) * layout->fieldCount;
    if (layout->dataStart > fileLength)
        return false;

    std::vector<unsigned char> raw(size_t(descriptorLength) * layout->fieldCount);
    if (!ReadFully(fd, descriptorsAt, raw.data(), raw.size()))
        return false;
    layout->fields.resize(size_t(layout->fieldCount));
    for (int32_t i = 0; i < layout->fieldCount; ++i)
    {
        const unsigned char* d = raw.data() + size_t(descriptorLength) * i;
        TOldField& f = layout->fields[i];
        f.type = GetI16(d);
        f.reserved = GetI16(d + 2);
        f.size = isA ? GetI16(d + 4) : GetI32(d + 4);
        f.offset = isA ? 0 : GetI32(d + 8);
        std::memcpy(f.name, d + (isA ? 8 : 12), TDSTable::kFieldNameLength);
        if (!isA)
            std::memcpy(f.raw, d, TDSTable::kDescriptorLength);
        if (!IsValidFieldSize(f.type, f.size, version == 'c'))
            return false;
        f.newSize = (version != 'c' && f.type == FT_TEXT) ? f.size * 4 : f.size;
        f.oldOffset = int32_t(layout->oldLength);
        layout->oldLength += f.size;
        layout->newLength += f.newSize;
        if (layout->newLength > TDSTable::kMaxRecordLength)
            return false;
    }
    if (int64_t(layout->recordCount) * layout->oldLength > fileLength - layout->dataStart ||
        (layout->oldLength == 0 && layout->recordCount > 0))
        return false;
    if (version == 'c')
        for (const TOldField& f : layout->fields)
            if (f.type == FT_MONEY && (f.offset < 0 || int64_t(f.offset) + 8 > layout->oldLength))
                return false;
    return true;
}

// A column name from code page 1251 as UTF-8, cut behind the last whole character within 24 bytes.
void ConvertName(const unsigned char* old, unsigned char* name)
{
    std::memset(name, 0, TDSTable::kFieldNameLength);
    std::string text;
    if (!Cp1251ToUtf8(old, TDSTable::kFieldNameLength, &text))
        return;
    size_t cut = text.size();
    if (cut > size_t(TDSTable::kFieldNameLength))
    {
        cut = TDSTable::kFieldNameLength;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
            --cut;
    }
    std::memcpy(name, text.data(), cut);
}

// A day serial as seconds since 1970, truncated toward zero; outside the 32-bit range (or not a number)
// the count is INT32_MIN.
int32_t DaySerialToSeconds(double days)
{
    const double seconds = (days - kDaySerial1970) * 86400.0;
    if (!(seconds > -2147483649.0 && seconds < 2147483648.0))
        return kDateOutOfRange;
    return int32_t(seconds);
}

// True for a double that an old file can hold as an amount or a day serial: zero or a normal finite
// number. A subnormal one is what the bytes of an integer column look like read as a double (a file of
// a newer version under an older version letter), NaN or infinity no value at all.
bool IsPlainDouble(double value)
{
    return value == 0.0 || std::isnormal(value);
}

// A double amount in currency units as hundredths, the third decimal rounding half up; false for an
// amount that is not a plain number or too large for 64 bits.
bool UnitsToHundredths(double units, int64_t* hundredths)
{
    const double thousandths = std::fabs(units) * 1000.0;
    if (!IsPlainDouble(units) || !(thousandths < 9223372036854775808.0))
        return false;
    const int64_t h = (int64_t(thousandths) + 5) / 10;
    *hundredths = units < 0 ? -h : h;
    return true;
}

bool WriteHeader(TTableWriter& out, const TOldLayout& layout, char version)
{
    unsigned char header[TDSTable::kHeaderLength] = {};
    std::memcpy(header, kMagic, sizeof kMagic);
    header[kVersionOffset] = (unsigned char)version;
    PutI32(header + kFieldCountOffset, layout.fieldCount);
    PutI32(header + kRecordCountOffset, layout.recordCount);
    return out.Write(header, sizeof header);
}

bool WriteDescriptorsToC(TTableWriter& out, const TOldLayout& layout)
{
    int32_t offset = 0;
    for (const TOldField& f : layout.fields)
    {
        unsigned char d[TDSTable::kDescriptorLength] = {};
        PutI16(d, f.type);
        PutI16(d + 2, f.reserved);
        PutI32(d + 4, f.newSize);
        PutI32(d + 8, offset);
        ConvertName(f.name, d + 12);
        offset += f.newSize;
        if (!out.Write(d, sizeof d))
            return false;
    }
    return true;
}

// One record of version "a" or "b" in the layout of version "c"; out is zeroed by the caller. False for a
// date or an amount that is not a plain number (see IsPlainDouble): such a file is not what its version
// letter says.
bool ConvertRecordToC(const TOldLayout& layout, const unsigned char* in, unsigned char* out)
{
    for (const TOldField& f : layout.fields)
    {
        const unsigned char* from = in + f.oldOffset;
        if ((f.type == FT_DATE || f.type == FT_MONEY) && !IsPlainDouble(dstable::GetDouble(from)))
            return false;
        if (f.type == FT_TEXT)
        {
            std::string text;
            if (Cp1251ToUtf8(from, size_t(f.size), &text)) // at most 3 bytes a character: it fits
                std::memcpy(out, text.data(), text.size());
        }
        else if (f.type == FT_DATE)
            PutI64(out, DaySerialToSeconds(dstable::GetDouble(from)));
        else
            std::memcpy(out, from, size_t(f.size));
        out += f.newSize;
    }
    return true;
}

// One record of version "c" in the layout of version "d"; false for an amount without a defined value.
bool ConvertRecordToD(const TOldLayout& layout, unsigned char* record)
{
    for (const TOldField& f : layout.fields)
    {
        if (f.type != FT_MONEY)
            continue;
        int64_t hundredths;
        if (!UnitsToHundredths(dstable::GetDouble(record + f.offset), &hundredths))
            return false;
        PutI64(record + f.offset, hundredths);
    }
    return true;
}

// Writes the upgraded form of the open file fd (of version layout.version) into out.
bool WriteUpgraded(int fd, const TOldLayout& layout, TTableWriter& out)
{
    const bool toD = layout.version == 'c';
    if (!WriteHeader(out, layout, toD ? 'd' : 'c'))
        return false;
    for (size_t i = 0; toD && i < layout.fields.size(); ++i)
        if (!out.Write(layout.fields[i].raw, TDSTable::kDescriptorLength))
            return false;
    if (!toD && !WriteDescriptorsToC(out, layout))
        return false;

    TTableReader in(fd, layout.dataStart, int64_t(layout.recordCount) * layout.oldLength);
    std::vector<unsigned char> oldRecord(size_t(layout.oldLength)), newRecord(size_t(layout.newLength));
    for (int32_t i = 0; i < layout.recordCount; ++i)
    {
        if (!in.Read(oldRecord.data(), oldRecord.size()))
            return false;
        if (toD)
        {
            if (!ConvertRecordToD(layout, oldRecord.data()) || !out.Write(oldRecord.data(), oldRecord.size()))
                return false;
            continue;
        }
        std::fill(newRecord.begin(), newRecord.end(), 0);
        if (!ConvertRecordToC(layout, oldRecord.data(), newRecord.data()) ||
            !out.Write(newRecord.data(), newRecord.size()))
            return false;
    }
    return true;
}

} // namespace

bool TDSTable::UpgradeAtoC()
{
    return UpgradeFrom('a');
}

bool TDSTable::UpgradeBtoC()
{
    return UpgradeFrom('b');
}

bool TDSTable::UpgradeCtoD()
{
    return UpgradeFrom('c');
}

// The frame of the three upgrades: check the old layout, write the new form into a temporary file,
// close the old file and rename the new one over it. The file is closed afterwards either way.
bool TDSTable::UpgradeFrom(char version)
{
    if (m_Opened || !m_File.IsOpened())
        return false;
    wxLogNull noLog;
    TOldLayout layout;
    TTableWriter out(m_FileName);
    const bool written = ReadOldLayout(m_File.fd(), m_File.Length(), version, &layout) && out.Open() &&
                         WriteUpgraded(m_File.fd(), layout, out);
    m_File.Close();
    if (!written || !KeepOriginal(m_FileName, "before-upgrade"))
    {
        out.Discard();
        return false;
    }
    return out.Commit();
}
