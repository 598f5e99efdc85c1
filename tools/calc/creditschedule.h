// The repayment schedule of a credit: the arithmetic and its HTML table. Pure functions in double
// precision; nothing is rounded before it is printed (two decimals), and the last payment is not corrected.
#pragma once

#include <wx/string.h>

#include <vector>

enum CreditFormula
{
    CREDIT_ANNUITY = 0,       // equal payments
    CREDIT_DIFFERENTIATED = 1 // equal principal parts
};

// The terms of a credit, amounts in currency units.
struct CreditTerms
{
    double sum = 0;        // amount borrowed
    int term = 1;          // number of monthly payments
    double rate = 0;       // percent per year
    double oneTimeFee = 0; // paid once when the credit is arranged
    double monthlyFee = 0; // paid with every payment
    int formula = CREDIT_ANNUITY;
};

struct CreditPayment
{
    int number = 0;
    double debt = 0;      // owed before this payment
    double principal = 0; // part of the payment that repays the debt
    double interest = 0;
    double total = 0; // principal + interest + the monthly fee (whatever its value)
};

struct CreditSchedule
{
    std::vector<CreditPayment> payments;
    bool feeColumn = false;     // the monthly fee is above 0.01
    bool oneTimeFeeRow = false; // the one-time fee is above 0
    double totalInterest = 0;
    double totalFees = 0;  // term × monthly fee when the fee column is shown, else 0
    double grandTotal = 0; // sum + interest + totalFees + the one-time fee (whatever its sign)
    bool tooLarge = false; // an amount outgrew what a money amount can hold; no payments then
};

// Fills *schedule. False, with *schedule left empty, when the terms allow no schedule: a sum not
// above 0.01, a term below 1, or an annuity at a rate not above 0.000001; also false, with only
// tooLarge set, when an amount is not finite or outgrows a money amount (FitsMoney). REQUIRES:
// schedule not null.
bool ComputeCreditSchedule(const CreditTerms& terms, CreditSchedule* schedule);

// The complete HTML document of the schedule (captions through the translation lookup); empty when
// the terms allow none; a document with a message instead of the table when the amounts are too large.
wxString BuildCreditScheduleHtml(const CreditTerms& terms);
