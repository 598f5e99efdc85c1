// CFamilyTable: the users of family.table, each with a name, a password digest, a role and a picture.
// The database is built for one user, UID 1, whom every load of a table without users creates. UIDs are
// powers of two up to 0x80000000 and are ordered and searched as unsigned numbers. The table pattern and
// its failure rules are those of tablebase.h.
#pragma once

#include "dbengine/tables/tablebase.h"

// Roles of TUser::ROLE.
enum
{
    ROLE_MEMBER = 1, // "Член семьи"
    ROLE_HEAD = 2,   // "Глава семьи"
};

// Widths in characters of NAME and PASSWD (the password's MD5 digest in hexadecimal).
const int USER_NAME_WIDTH = 48;
const int USER_PASSWD_WIDTH = 32;

// Size of the picture area: one flag byte (not 0 when a PNG image follows) and the image.
const int USER_AVATAR_SIZE = 10240;

struct TUser
{
    int32_t UID = 0;
    wxString NAME;
    wxString PASSWD; // GetMD5Hash of the password; the digest of the empty text means no password
    int32_t ROLE = 0;
    unsigned char AVATAR[USER_AVATAR_SIZE] = {};
};

using UserArray = TRecordArray<TUser>;

class CFamilyTable : public CTableBase<CFamilyTable, TUser, UnsignedUidOrder>
{
    using Base = CTableBase<CFamilyTable, TUser, UnsignedUidOrder>;
    friend Base;

public:
    // The file family.table of the database folder; nothing is touched yet.
    CFamilyTable();
    ~CFamilyTable() override;

    using Base::Delete;
    // Users are deleted by index or UID only.
    bool Delete(TUser* record) = delete;

    // A new family member without name, password or picture. Its UID is twice the largest; when that
    // would pass the 32nd bit, the lowest power of two not in use. Null with 32 users, when no UID is
    // free, or when a file step fails.
    TUser* New();
    // The UID New would give, or 0 when none is free.
    int32_t NextUid() const;

private:
    bool UpgradeColumns();
    static std::vector<wxString> ObsoleteColumns();
    bool CarryOldPasswords();
    void LookupColumns();
    bool PrepareRows();
    void ReadRecord(TUser& record) const;
    bool WriteRecord(const TUser& record);

    short m_ColName = -1;
    short m_ColPasswd = -1;
    short m_ColRole = -1;
    short m_ColAvatar = -1;
    // The first user's name, translated when the table is made (a load may run on another thread).
    const wxString m_FirstUserName;
};
