/*
 * Holds the table of operation kinds and the lookups over it. A position is the shared key: it
 * picks the text shown, the operation type and what the two trees list, so all of them have to
 * keep the same order.
 */
#include "dialogs/operkinds.h"

#include "dbengine/database.h"
#include "gui/combotree.h"

#include <wx/intl.h>

// Row order has to match GetOperKindTexts and the KIND_POSITION constants: row 4, for instance, is
// KIND_POSITION_LEND and the fifth text. A mask of 0 goes with an account side.
const TOperKind kOperKinds[KIND_POSITION_COUNT] = {
    {true, OPER_INCOME, false, BILL_INCOME, true, 0},
    {true, OPER_EXPENSE, true, 0, false, BILL_EXPENSE},
    {true, OPER_TRANSFER, true, 0, true, 0},
    {false, 0, false, 0, false, 0},
    {true, OPER_LEND, true, 0, false, BILL_CREDIT | BILL_EXPENSE},
    {true, OPER_LEND_RETURN, false, BILL_CREDIT | BILL_INCOME, true, 0},
    {false, 0, false, 0, false, 0},
    {true, OPER_BORROW, false, BILL_CREDIT | BILL_INCOME, true, 0},
    {true, OPER_BORROW_REPAY, true, 0, false, BILL_CREDIT | BILL_EXPENSE},
};

wxArrayString GetOperKindTexts()
{
    const wxString separator = L"-----------------";
    wxArrayString texts;
    for (const wxString& text :
         {_(L"Приход"), _(L"Расход"), _(L"Перевод"), separator, _(L"Выдача кредита"), _(L"Возврат кредита"),
          separator, _(L"Получение кредита"), _(L"Погашение кредита")})
        texts.Add(text);
    return texts;
}

// Separators hold type 0, so isKind is tested before the type.
int FindOperKindPosition(int type)
{
    for (int position = 0; position < KIND_POSITION_COUNT; ++position)
    {
        if (kOperKinds[position].isKind && kOperKinds[position].type == type)
            return position;
    }
    return -1;
}

int CheckedOperKindPosition(int position)
{
    return position >= 0 && position < KIND_POSITION_COUNT && kOperKinds[position].isKind ? position : -1;
}

// The check comes before the indexing, so -1 never reaches the table.
void PopulateOperKindTrees(int position, CComboTree* source, CComboTree* dest)
{
    if (CheckedOperKindPosition(position) < 0)
        return;
    const TOperKind& kind = kOperKinds[position];
    source->Populate(kind.sourceIsAccount ? COMBOTREE_ACCOUNTS : COMBOTREE_BILLS, kind.sourceMask, false,
                     true);
    dest->Populate(kind.destIsAccount ? COMBOTREE_ACCOUNTS : COMBOTREE_BILLS, kind.destMask, false, true);
}
