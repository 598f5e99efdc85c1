// The users table: the default user of a new file, passwords of the older PASS column, and the
// power-of-two UIDs of new users up to and past the 32nd bit.
#include "dbengine/tables/familytable.h"
#include "library/md5.h"
#include "tests/dbengine/tables/tablefixture.h"

namespace
{

using FamilyTableTest = TableTest;

// These column names and their order are what the loaded files are expected to have below, so a
// file written with them tests the UIDs and no conversion of columns.
const std::vector<OldColumn> kUserColumns = {{L"UID", FT_INT, 0},
                                             {L"NAME", FT_TEXT, 48},
                                             {L"PASSWD", FT_TEXT, 32},
                                             {L"ROLE", FT_INT, 0},
                                             {L"AVATAR", FT_BYTES, USER_AVATAR_SIZE}};

// A users file holding these UIDs.
void WriteUsers(const wxString& path, const std::vector<uint32_t>& uids)
{
    // Just the UID is filled in. The cast keeps the bit pattern: 0x80000000 goes into the signed
    // column as the lowest negative number and is compared as unsigned again by the tests.
    WriteOldTable(path, kUserColumns, static_cast<int>(uids.size()),
                  [&](TDSTable& t, int row) { t.SetInt(Col(t, L"UID"), static_cast<int32_t>(uids[row])); });
}

// The inner block ends the first table before the second one loads, so the edited values can come
// from the file alone. A count of 1 afterwards shows that the default user is made for a new file
// and not added on each load.
TEST_F(FamilyTableTest, NewFolderGetsTheSingleUserWhoSurvivesLaterLoads)
{
    {
        CFamilyTable table;
        ASSERT_TRUE(table.Load());
        EXPECT_EQ(Bytes(L"family.table").size(), 10766u);
        ASSERT_EQ(table.GetCount(), 1);
        TUser* user = table.GetItem(0);
        EXPECT_EQ(user->UID, 1);
        EXPECT_EQ(user->NAME, L"Пользователь");
        // Having no password is stored as the digest of the empty string, not as an empty column.
        // Code that tests PASSWD for emptiness would take this user for a protected one.
        EXPECT_EQ(user->PASSWD, GetMD5Hash(wxString()));
        EXPECT_EQ(user->ROLE, ROLE_HEAD);
        EXPECT_TRUE(std::all_of(user->AVATAR, user->AVATAR + USER_AVATAR_SIZE,
                                [](unsigned char b) { return b == 0; }));
        user->NAME = L"Мама";
        user->PASSWD = GetMD5Hash(L"пароль");
        // The first and the last byte are set, so a picture cut short at either end is noticed.
        user->AVATAR[0] = 2;
        user->AVATAR[USER_AVATAR_SIZE - 1] = 0x5A;
        ASSERT_TRUE(table.Update(user));
    }
    CFamilyTable table;
    ASSERT_TRUE(table.Load());
    ASSERT_EQ(table.GetCount(), 1);
    const TUser* user = table.Find(1);
    EXPECT_EQ(user->NAME, L"Мама");
    EXPECT_EQ(user->PASSWD, GetMD5Hash(L"пароль"));
    EXPECT_EQ(user->AVATAR[0], 2);
    EXPECT_EQ(user->AVATAR[USER_AVATAR_SIZE - 1], 0x5A);
}

TEST_F(FamilyTableTest, OldPassColumnKeepsUsersProtected)
{
    // A digest in small letters must be recognised as a digest and come out in the spelling of
    // GetMD5Hash. Hashing it a second time would lock the user out.
    const wxString lowerDigest = GetMD5Hash(L"abc").Lower();
    struct Case
    {
        wxString pass;
        wxString passwd;
    } const cases[] = {
        {L"", GetMD5Hash(wxString())},            // no password stays none
        {L"секрет", GetMD5Hash(L"секрет")},       // a password in the clear becomes its digest
        {GetMD5Hash(L"abc"), GetMD5Hash(L"abc")}, // a digest stays as it is
        {lowerDigest, GetMD5Hash(L"abc")},
    };
    const int rows = static_cast<int>(sizeof cases / sizeof cases[0]);
    WriteOldTable(DbPath(L"family.table"),
                  {{L"UID", FT_INT, 0}, {L"NAME", FT_TEXT, 48}, {L"PASS", FT_TEXT, 64}}, rows,
                  [&](TDSTable& t, int row)
                  {
                      // The rows get the UIDs 1, 2, 4 and 8, a bit for each user, and the check
                      // below finds each case by the same shift.
                      t.SetInt(Col(t, L"UID"), 1 << row);
                      t.SetString(Col(t, L"PASS"), cases[row].pass);
                  });
    CFamilyTable table;
    ASSERT_TRUE(table.Load());
    EXPECT_EQ(ColumnsOf(DbPath(L"family.table")),
              (std::vector<wxString>{L"UID", L"NAME", L"PASSWD", L"ROLE", L"AVATAR"}));
    ASSERT_EQ(table.GetCount(), rows);
    for (int row = 0; row < rows; ++row)
        EXPECT_EQ(table.Find(1 << row)->PASSWD, cases[row].passwd) << "PASS " << cases[row].pass;
}

TEST_F(FamilyTableTest, OldPassColumnBesidePasswdIsDropped)
{
    // When both columns exist, PASSWD wins and the older PASS is not converted over it. PASS also
    // stands before NAME, so its removal moves the columns that follow.
    WriteOldTable(
        DbPath(L"family.table"),
        {{L"UID", FT_INT, 0}, {L"PASS", FT_TEXT, 64}, {L"NAME", FT_TEXT, 48}, {L"PASSWD", FT_TEXT, 32}}, 1,
        [&](TDSTable& t, int)
        {
            t.SetInt(Col(t, L"UID"), 1);
            t.SetString(Col(t, L"PASS"), L"old");
            t.SetString(Col(t, L"PASSWD"), GetMD5Hash(L"new"));
        });
    CFamilyTable table;
    ASSERT_TRUE(table.Load());
    EXPECT_EQ(ColumnsOf(DbPath(L"family.table")),
              (std::vector<wxString>{L"UID", L"NAME", L"PASSWD", L"ROLE", L"AVATAR"}));
    EXPECT_EQ(table.Find(1)->PASSWD, GetMD5Hash(L"new"));
}

// The file's order does not matter: {4, 1} has 4 as its largest UID and gives 8, although 2 is
// free. Doubling 0x80000000 would leave 32 bits, so the search starts from the lowest bit: {1, 2,
// 8, 0x80000000} gives 4.
TEST_F(FamilyTableTest, NewUsersDoubleTheLargestUid)
{
    struct Case
    {
        std::vector<uint32_t> uids;
        uint32_t next;
    } const cases[] = {
        {{1}, 2},
        {{4, 1}, 8},
        {{1, 0x80000000u}, 2}, // past the 32nd bit: the lowest free power of two
        {{1, 2, 8, 0x80000000u}, 4},
    };
    for (const Case& c : cases)
    {
        WriteUsers(DbPath(L"family.table"), c.uids);
        CFamilyTable table;
        ASSERT_TRUE(table.Load());
        const TUser* user = table.New();
        ASSERT_NE(user, nullptr);
        EXPECT_EQ(static_cast<uint32_t>(user->UID), c.next);
        EXPECT_EQ(user->ROLE, ROLE_MEMBER);
        EXPECT_EQ(user->NAME, L"");
        EXPECT_EQ(user->PASSWD, GetMD5Hash(wxString()));
    }
}

TEST_F(FamilyTableTest, ThirtyTwoUsersFillEveryBitAndNoMore)
{
    CFamilyTable table;
    ASSERT_TRUE(table.Load());
    // Bit 0 belongs to the default user made by Load, so the loop adds 31 users, from UID 2 to UID
    // 0x80000000.
    for (int bit = 1; bit < 32; ++bit)
    {
        const TUser* user = table.New();
        ASSERT_NE(user, nullptr);
        EXPECT_EQ(static_cast<uint32_t>(user->UID), 1u << bit);
    }
    EXPECT_EQ(table.New(), nullptr);
    ASSERT_EQ(table.GetCount(), 32);
    // Ordered and found as unsigned numbers: 0x80000000 comes last.
    EXPECT_EQ(static_cast<uint32_t>(table.GetItem(31)->UID), 0x80000000u);
    // As a signed number this UID is negative and would sort before 1. The lookup has to use the
    // same unsigned order as the array.
    EXPECT_EQ(table.Find(static_cast<int32_t>(0x80000000u)), table.GetItem(31));
    EXPECT_EQ(table.Find(1 << 20), table.GetItem(20));

    // The 4 is a UID and not a position. With the top bit still taken doubling is impossible, so
    // New has to hand out the freed 4 again, and after that the table is full once more.
    ASSERT_TRUE(table.Delete(static_cast<int32_t>(4)));
    const TUser* again = table.New();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->UID, 4);
    EXPECT_EQ(table.New(), nullptr);

    CFamilyTable reloaded;
    ASSERT_TRUE(reloaded.Load());
    EXPECT_EQ(reloaded.GetCount(), 32);
    EXPECT_EQ(RecordsIn(DbPath(L"family.table")), 32);
}

} // namespace
