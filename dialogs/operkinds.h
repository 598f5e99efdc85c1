// The operation kinds as the kind choices of the operation editor and the scheduled-event editor offer
// them: nine positions, two of them separators, each with what its source and destination pickers list.
#pragma once

#include <wx/arrstr.h>

class CComboTree;

// One position of the kind choice: its TYPE and what each side lists (accounts, or the articles that hold
// every bit of the mask).
struct TOperKind
{
    bool isKind; // false for a separator
    int type;
    bool sourceIsAccount;
    int sourceMask;
    bool destIsAccount;
    int destMask;
};

enum
{
    KIND_POSITION_LEND = 4,
    KIND_POSITION_LEND_RETURN = 5,
    KIND_POSITION_BORROW = 7,
    KIND_POSITION_BORROW_REPAY = 8,
    KIND_POSITION_COUNT = 9
};

extern const TOperKind kOperKinds[KIND_POSITION_COUNT];

// The texts of the nine positions, translated (the separators as they stand).
wxArrayString GetOperKindTexts();
// The position of kind `type`; -1 when no position has it.
int FindOperKindPosition(int type);
// The position `position` when it names a kind; -1 for a separator or out of range.
int CheckedOperKindPosition(int position);
// Refills both pickers for the kind at `position` (enabled records only). A separator or an invalid
// position leaves them as they are. REQUIRES: the database is open.
void PopulateOperKindTrees(int position, CComboTree* source, CComboTree* dest);
