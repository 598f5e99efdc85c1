#include "core/clock.h"

namespace
{
// Invalid while the real clock is in use.
wxDateTime& FixedNow()
{
    static wxDateTime now;
    return now;
}
} // namespace

wxDateTime GetNow()
{
    const wxDateTime& fixed = FixedNow();
    return fixed.IsValid() ? fixed : wxDateTime::Now();
}

void SetNowForTesting(const wxDateTime& now)
{
    FixedNow() = now;
}

void ResetNowForTesting()
{
    FixedNow() = wxDateTime();
}
