// The growth of a savings deposit month by month: the arithmetic and its HTML table. Pure functions
// in double precision; nothing is rounded before it is printed (two decimals).
#pragma once

#include <wx/string.h>

#include <vector>

enum DepositAccrual
{
    DEPOSIT_MONTHLY = 0,    // interest of every month on that month's balance
    DEPOSIT_END_OF_TERM = 1 // interest summed up for the end of the term; rows show none
};

// The terms of a deposit, amounts in currency units.
struct DepositTerms
{
    double sum = 0;              // placed at the start
    int term = 1;                // number of months
    double rate = 0;             // percent per year
    double topUp = 0;            // added every month from the second on
    bool capitalisation = false; // monthly accrual: a month's interest joins the next month's balance
    int accrual = DEPOSIT_MONTHLY;
};

struct DepositMonth
{
    int number = 0;
    double balance = 0;
    double topUp = 0;    // 0 in month 1
    double interest = 0; // 0 in every row with accrual at the end of the term
};

struct DepositSchedule
{
    std::vector<DepositMonth> months;
    bool topUpColumn = false; // the top-up is above 0.01
    double totalTopUps = 0;   // (term - 1) × top-up, whatever its value
    double totalInterest = 0;
    double finalAmount = 0; // sum + totalTopUps + totalInterest
    bool tooLarge = false;  // an amount outgrew what a money amount can hold; no months then
};

// Fills *schedule. False, with *schedule left empty, when the sum is not above 0.01 or the term is
// below 1; any rate gives a schedule unless an amount is not finite or outgrows a money amount
// (FitsMoney): then false with only tooLarge set. REQUIRES: schedule not null.
bool ComputeDepositSchedule(const DepositTerms& terms, DepositSchedule* schedule);

// The complete HTML document of the schedule (captions through the translation lookup); empty when
// the terms allow none; a document with a message instead of the table when the amounts are too large.
wxString BuildDepositScheduleHtml(const DepositTerms& terms);
