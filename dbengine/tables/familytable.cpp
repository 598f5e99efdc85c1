#include "dbengine/tables/familytable.h"

#include "dbengine/tables/tablelist.h"
#include "library/md5.h"

#include <wx/intl.h>

namespace
{
const int kMaxUsers = 32;

bool IsHexDigest(const wxString& text)
{
    return text.length() == USER_PASSWD_WIDTH &&
           text.find_first_not_of(L"0123456789abcdefABCDEF") == wxString::npos;
}

// An older PASS value as a PASSWD digest: a digest as it stands (in the upper case GetMD5Hash gives),
// any other text as the digest of that text.
wxString DigestOfOldPassword(const wxString& pass)
{
    return IsHexDigest(pass) ? pass.Upper() : GetMD5Hash(pass);
}
} // namespace

CFamilyTable::CFamilyTable() : Base(kTableFileNames[TABLE_FAMILY]), m_FirstUserName(_(L"Пользователь")) {}

CFamilyTable::~CFamilyTable() = default;

int32_t CFamilyTable::NextUid() const
{
    uint32_t candidate = 1;
    for (const auto& user : m_Items)
    {
        const uint32_t uid = static_cast<uint32_t>(user->UID);
        if (uid >= candidate)
            candidate = uid <= 0x7FFFFFFFu ? uid * 2 : 0;
        if (candidate == 0)
            break;
    }
    // Past the 32nd bit: the lowest power of two left free by a deleted user.
    for (uint32_t bit = 1; candidate == 0 && bit != 0; bit <<= 1)
    {
        if (Find(static_cast<int32_t>(bit)) == nullptr)
            candidate = bit;
    }
    return static_cast<int32_t>(candidate);
}

TUser* CFamilyTable::New()
{
    if (GetCount() >= kMaxUsers)
        return nullptr;
    const int32_t uid = NextUid();
    if (uid == 0 || Find(uid) != nullptr)
        return nullptr;
    auto record = std::make_unique<TUser>();
    record->UID = uid;
    record->PASSWD = GetMD5Hash(wxString());
    record->ROLE = ROLE_MEMBER;
    return Insert(std::move(record));
}

std::vector<wxString> CFamilyTable::ObsoleteColumns()
{
    return {L"PASS"};
}

bool CFamilyTable::UpgradeColumns()
{
    if (!EnsureField(L"UID", FT_INT) || !EnsureField(L"NAME", FT_TEXT, USER_NAME_WIDTH) ||
        !CarryOldPasswords())
        return false;
    bool added = false;
    if (!EnsureField(L"PASSWD", FT_TEXT, USER_PASSWD_WIDTH, &added))
        return false;
    if (added)
    {
        const short passwd = FieldIndex(L"PASSWD");
        const wxString none = GetMD5Hash(wxString());
        if (!RewriteEach([&] { return m_Table.SetString(passwd, none); }))
            return false;
    }
    return EnsureField(L"ROLE", FT_INT) && EnsureField(L"AVATAR", FT_BYTES, USER_AVATAR_SIZE);
}

// Older files keep the password in PASS. Its value moves into PASSWD (unless that column is already
// there) before PASS is dropped, so that users keep their protection.
bool CFamilyTable::CarryOldPasswords()
{
    if (!m_Table.HasField(L"PASS"))
        return true;
    bool added = false;
    if (!EnsureField(L"PASSWD", FT_TEXT, USER_PASSWD_WIDTH, &added))
        return false;
    if (added)
    {
        const short pass = FieldIndex(L"PASS");
        const short passwd = FieldIndex(L"PASSWD");
        if (!RewriteEach(
                [&] { return m_Table.SetString(passwd, DigestOfOldPassword(m_Table.GetAsString(pass))); }))
            return false;
    }
    return m_Table.DeleteField(L"PASS");
}

void CFamilyTable::LookupColumns()
{
    m_ColUid = FieldIndex(L"UID");
    m_ColName = FieldIndex(L"NAME");
    m_ColPasswd = FieldIndex(L"PASSWD");
    m_ColRole = FieldIndex(L"ROLE");
    m_ColAvatar = FieldIndex(L"AVATAR");
}

// A table without users gets the single user, UID 1, head of the family, without password or picture.
// Any users a file holds are kept as they are.
bool CFamilyTable::PrepareRows()
{
    const int count = m_Table.GetRecordCount();
    if (count != 0)
        return count > 0;
    return AppendRecord(
        [&]
        {
            auto user = std::make_unique<TUser>();
            user->UID = 1;
            user->NAME = m_FirstUserName;
            user->PASSWD = GetMD5Hash(wxString());
            user->ROLE = ROLE_HEAD;
            return WriteRecord(*user);
        });
}

void CFamilyTable::ReadRecord(TUser& record) const
{
    record.UID = m_Table.GetInt(m_ColUid);
    record.NAME = m_Table.GetAsString(m_ColName);
    record.PASSWD = m_Table.GetAsString(m_ColPasswd);
    record.ROLE = m_Table.GetInt(m_ColRole);
    m_Table.GetBytes(m_ColAvatar, record.AVATAR, sizeof record.AVATAR);
}

bool CFamilyTable::WriteRecord(const TUser& record)
{
    return m_Table.SetInt(m_ColUid, record.UID) && m_Table.SetString(m_ColName, record.NAME) &&
           m_Table.SetString(m_ColPasswd, record.PASSWD) && m_Table.SetInt(m_ColRole, record.ROLE) &&
           m_Table.SetBytes(m_ColAvatar, record.AVATAR, sizeof record.AVATAR);
}
