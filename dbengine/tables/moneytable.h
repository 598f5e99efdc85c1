// CMoneyTable: the currencies of money.table, with their rates to the base currency (UID 0, which every
// load makes sure of) and the pattern their amounts are shown in. The table pattern and its failure rules
// are those of tablebase.h. The table does not refuse to delete the base currency or one in use: callers
// check first.
#pragma once

#include "dbengine/tables/tablebase.h"

// Widths in characters of NAME, CODE and FORMATSTR.
const int MONEY_NAME_WIDTH = 32;
const int MONEY_CODE_WIDTH = 3;
const int MONEY_FORMAT_WIDTH = 32;

struct TMoney
{
    int32_t UID = 0; // 0 the base currency
    wxString NAME;
    wxString CODE;
    // EXCHA / EXCHB: an amount of this currency times Rate is the amount in the base currency. Always a
    // finite number: when the quotient is not (EXCHB 0, damaged values) Rate is 1.
    double Rate = 1.0;
    double EXCHA = 0.0; // EXCHB units of this currency are worth EXCHA units of the base currency
    double EXCHB = 0.0;
    wxString FORMATSTR; // pattern for FormatMoney, such as "#.##"
};

using TMoneyArray = TRecordArray<TMoney>;

// EXCHA / EXCHB, or 1 when that is not a finite number.
double MoneyRate(double excha, double exchb);

class CMoneyTable : public CTableBase<CMoneyTable, TMoney>
{
    using Base = CTableBase<CMoneyTable, TMoney>;
    friend Base;

public:
    // The file money.table of the database folder; nothing is touched yet.
    CMoneyTable();
    ~CMoneyTable() override;

    // A new currency: UID the largest + 1, NAME the translated "Новая валюта" made unique, rate 1 / 1,
    // pattern "#.##"; written and added at the end. Null when a file step fails.
    TMoney* New();

private:
    bool UpgradeColumns();
    static std::vector<wxString> ObsoleteColumns();
    bool CarryOldRates();
    void LookupColumns();
    bool PrepareRows();
    void ReadRecord(TMoney& record) const;
    bool WriteRecord(TMoney& record);

    short m_ColName = -1;
    short m_ColCode = -1;
    short m_ColExchA = -1;
    short m_ColExchB = -1;
    short m_ColFormat = -1;
    // The base currency of a new file, for the system's language when the table is made (a load may
    // run on another thread).
    wxString m_BaseName;
    wxString m_BaseCode;
};
