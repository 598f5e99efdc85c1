// An operation's comment: the stored bytes of a loaded record, decoded on first use, and a text set or
// copied, which owns itself.
#include "dbengine/tables/commenttext.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{

const char kUtf8[] = "\xd0\x97\xd0\xb0\xd0\xbc\xd0\xb5\xd1\x80 1"; // "Замер 1"

TEST(CommentTextTest, StoredBytesAreDecodedOnFirstUseAndCopiesOwnTheirText)
{
    std::string bytes(kUtf8);
    TCommentText stored;
    stored.SetStored(bytes.data(), bytes.size());
    EXPECT_FALSE(stored.empty());
    const char* utf8 = nullptr;
    size_t length = 0;
    ASSERT_TRUE(stored.GetStored(&utf8, &length));
    EXPECT_EQ(std::string(utf8, length), bytes);

    TCommentText copy = stored; // decodes the original
    EXPECT_FALSE(stored.GetStored(&utf8, &length));
    EXPECT_TRUE(stored == L"Замер 1");
    bytes.assign(bytes.size(), 'x'); // the table's bytes go; the copy and the decoded text stay
    EXPECT_TRUE(copy == L"Замер 1");
    EXPECT_TRUE(stored == L"Замер 1");

    TCommentText assigned;
    assigned = copy;
    copy = L"другой";
    EXPECT_TRUE(assigned == L"Замер 1");
    EXPECT_TRUE(copy == L"другой");
    assigned = assigned; // assigned to itself
    assigned = assigned.Get();
    EXPECT_TRUE(assigned == L"Замер 1");
}

// Every way to an empty comment reads as empty, stored or set, before and after its first use.
TEST(CommentTextTest, EmptyInEveryForm)
{
    TCommentText fresh;
    TCommentText storedEmpty;
    storedEmpty.SetStored(nullptr, 0);
    TCommentText setEmpty(wxString{});
    TCommentText clearedText(L"текст");
    clearedText = wxString();
    TCommentText storedThenSet;
    storedThenSet.SetStored(kUtf8, std::strlen(kUtf8));
    storedThenSet = L"";
    for (TCommentText* comment : {&fresh, &storedEmpty, &setEmpty, &clearedText, &storedThenSet})
    {
        EXPECT_TRUE(comment->empty());
        EXPECT_TRUE(comment->Get().empty());
        EXPECT_TRUE(comment->IsEmpty());
        EXPECT_TRUE(*comment == wxString());
    }
    TCommentText setAgain(L"");
    setAgain = L"снова";
    EXPECT_FALSE(setAgain.empty());
    EXPECT_EQ(setAgain.Get(), L"снова");
}

} // namespace
