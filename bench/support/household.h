// A generated household for the benchmarks: currencies, grouped accounts, a three-level article tree,
// scheduled events, budget plans and a journal spread over many years, all written through the facade.
#pragma once

#include <wx/datetime.h>
#include <wx/string.h>

#include <vector>

struct HouseholdShape
{
    int operations = 100000;
    int firstYear = 2005;
    int years = 20;
    int currencies = 3;    // the base currency included
    int accounts = 60;     // spread over the currencies, in groups of ten
    int articleGroups = 5; // top-level groups, each with four subgroups of ten articles: 200 articles
    int events = 50;
    int budgetArticles = 50; // articles with a plan in every year
    unsigned seed = 20250510;
};

struct Household
{
    std::vector<int> accounts; // account UIDs
    std::vector<int> incomes;  // income article UIDs
    std::vector<int> expenses; // expense article UIDs
    std::vector<int> debts;    // debt article UIDs
    wxDateTime first, last;    // the journal's first and last day
};

// Fills the open, empty database through the facade (NewOperation + UpdateOperation for every
// operation). `progress`, when given, is called every 10,000 operations with the count so far. False at
// the first step that fails.
bool GenerateHousehold(const HouseholdShape& shape, Household& out, void (*progress)(int done) = nullptr);
