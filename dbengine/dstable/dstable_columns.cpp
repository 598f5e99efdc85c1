// TDSTable: adding and dropping columns by rewriting the whole file through a temporary file.
#include "dbengine/dstable/dstable.h"

#include "dbengine/dstable/dstable_format.h"
#include "dbengine/dstable/dstable_keep.h"
#include "dbengine/dstable/dstable_keyindex.h"
#include "dbengine/dstable/dstable_stream.h"

#include <wx/log.h>

#include <cstring>

using namespace dstable;

namespace
{

void CopyBytes(unsigned char* dest, const unsigned char* source, size_t count)
{
    if (count > 0)
        std::memcpy(dest, source, count);
}

} // namespace

void TDSTable::EncodeField(const TField& field, unsigned char* out)
{
    std::memset(out, 0, kDescriptorLength);
    PutI16(out, field.type);
    PutI16(out + 2, field.reserved);
    PutI32(out + 4, field.size);
    PutI32(out + 8, field.offset);
    std::memcpy(out + 12, field.name, kFieldNameLength);
}

bool TDSTable::AddField(const wxString& name, int type, int size)
{
    if (!m_Opened || HasField(name) || !IsKnownType(type))
        return false;
    int64_t bytes = FixedSize(type);
    if (type == FT_TEXT)
        bytes = int64_t(size) * 4;
    else if (type == FT_BYTES)
        bytes = size;
    const wxScopedCharBuffer utf8 = name.utf8_str();
    if (bytes <= 0 || m_RecordLength + bytes > kMaxRecordLength || m_FieldCount >= kMaxFields ||
        utf8.length() > size_t(kFieldNameLength))
        return false;

    TField field;
    field.type = int16_t(type);
    field.size = int32_t(bytes);
    std::memcpy(field.name, utf8.data(), utf8.length());
    std::vector<TField> fields(m_Fields);
    fields.push_back(field);
    return RewriteColumns(fields, -1);
}

bool TDSTable::DeleteField(short index)
{
    if (!m_Opened || index < 0 || index >= m_FieldCount)
        return false;
    std::vector<TField> fields(m_Fields);
    fields.erase(fields.begin() + index);
    return RewriteColumns(fields, index);
}

bool TDSTable::DeleteField(const wxString& name)
{
    const int index = FindField(name);
    return index >= 0 && DeleteField(short(index));
}

// Writes the table with the descriptors fields (those kept carry the offsets held since Open) into a
// temporary file: every record either gains zero bytes at its end (dropIndex < 0) or loses the bytes of
// column dropIndex. The temporary file then replaces the table file and the table is opened again.
// On failure the table file is untouched and the table closed.
bool TDSTable::RewriteColumns(const std::vector<TField>& fields, int dropIndex)
{
    wxLogNull noLog;
    if (Image() || !FlushCount())
        return Fail(); // a whole new file is no change of a transaction
    int64_t newLength = 0;
    for (const TField& f : fields)
        newLength += f.size;

    TTableWriter out(m_FileName);
    unsigned char header[kHeaderLength] = {};
    std::memcpy(header, kMagic, sizeof kMagic);
    header[kVersionOffset] = 'd';
    PutI32(header + kFieldCountOffset, int32_t(fields.size()));
    PutI32(header + kRecordCountOffset, m_RecordCount);
    bool ok = out.Open() && out.Write(header, sizeof header);
    for (size_t i = 0; ok && i < fields.size(); ++i)
    {
        unsigned char descriptor[kDescriptorLength];
        EncodeField(fields[i], descriptor);
        ok = out.Write(descriptor, sizeof descriptor);
    }

    const size_t oldLength = size_t(m_RecordLength);
    size_t cut = oldLength, cutSize = 0;
    if (dropIndex >= 0)
    {
        cut = size_t(m_Fields[dropIndex].offset);
        cutSize = size_t(m_Fields[dropIndex].size);
    }
    TTableReader in(m_File.fd(), m_DataStart, int64_t(m_RecordCount) * m_RecordLength);
    std::vector<unsigned char> oldRecord(oldLength), newRecord(size_t(newLength), 0);
    for (int32_t i = 0; ok && i < m_RecordCount; ++i)
    {
        ok = in.Read(oldRecord.data(), oldLength);
        if (!ok)
            break;
        CopyBytes(newRecord.data(), oldRecord.data(), cut);
        CopyBytes(newRecord.data() + cut, oldRecord.data() + cut + cutSize, oldLength - cut - cutSize);
        ok = out.Write(newRecord.data(), newRecord.size());
    }
    // Records about to be rewritten keep their original file beside the table.
    if (!ok || (m_RecordCount > 0 && !KeepOriginal(m_FileName, "before-columns")))
    {
        out.Discard();
        return Fail();
    }
    TKeyIndex::Forget(m_Device, m_Inode); // the file is replaced
    Close();
    return out.Commit() && Open();
}
