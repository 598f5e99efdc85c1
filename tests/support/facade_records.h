// Record helpers for tests that fill an open database through the facade. Each creates one record,
// fills the given fields (ENABLE set), and writes it. A refused creation or write fails the test; a
// refused creation returns null, a refused write still returns the record as the table holds it.
#pragma once

#include "core/folders.h"
#include "dbengine/database.h"
#include "dbengine/dstable/dstable.h"

#include <gtest/gtest.h>

#include <cstdint>

// An account (isGroup false) or an account group; a group gets no MONEY and CREDIT.
inline TAccount* AddTestAccount(bool isGroup, const wxString& name, int group, int money = 0,
                                int64_t credit = 0)
{
    TAccount* account = NewAccount(isGroup);
    EXPECT_NE(account, nullptr);
    if (account == nullptr)
        return nullptr;
    account->NAME = name;
    account->GROUP = group;
    if (!isGroup)
    {
        account->MONEY = money;
        account->CREDIT = credit;
    }
    account->ENABLE = true;
    EXPECT_TRUE(UpdateAccount(account));
    return account;
}

// An article or an article group; a group gets TYPE 0.
inline TBill* AddTestBill(bool isGroup, const wxString& name, int type, int group)
{
    TBill* bill = NewBill(isGroup);
    EXPECT_NE(bill, nullptr);
    if (bill == nullptr)
        return nullptr;
    bill->NAME = name;
    bill->TYPE = isGroup ? 0 : type;
    bill->GROUP = group;
    bill->ENABLE = true;
    EXPECT_TRUE(UpdateBill(bill));
    return bill;
}

inline TOperation* AddTestOperation(int type, const wxDateTime& date, int source, int dest, int64_t srcSum,
                                    int64_t dstSum, const wxString& comments)
{
    TOperation* op = NewOperation();
    EXPECT_NE(op, nullptr);
    if (op == nullptr)
        return nullptr;
    op->TYPE = type;
    op->DATE = date;
    op->SOURCE = source;
    op->DEST = dest;
    op->SRCSUM = srcSum;
    op->DSTSUM = dstSum;
    op->COMMENTS = comments;
    EXPECT_TRUE(UpdateOperation(op));
    return op;
}

// A monthly event (on the 1st) due on `next` (invalid: finished), stored through the facade.
inline TEvent* AddTestEvent(const wxString& name, int type, int source, int dest, int64_t summ,
                            const wxDateTime& next)
{
    TEvent* event = NewEvent();
    EXPECT_NE(event, nullptr);
    if (event == nullptr)
        return nullptr;
    event->NAME = name;
    event->TYPE = type;
    event->SOURCE = source;
    event->DEST = dest;
    event->SUMM = summ;
    event->PERIOD = PERIOD_MONTH;
    event->MASK[0] = 1;
    event->NEXT = next;
    EXPECT_TRUE(UpdateEvent(event));
    return event;
}

// Renumbers the row of `uid` in the database's table file `file` behind the table's back, so that the
// next write or delete of that record finds no row and fails while every other record still writes.
inline void HideRowFromFile(const wxString& file, int uid)
{
    TDSTable table;
    ASSERT_TRUE(table.Open(GetDatabaseDir() + file));
    const short column = static_cast<short>(table.FindField("UID"));
    ASSERT_TRUE(table.Locate(column, uid));
    ASSERT_TRUE(table.SetInt(column, 100000 + uid));
    ASSERT_TRUE(table.Update());
    ASSERT_TRUE(table.Close());
}
