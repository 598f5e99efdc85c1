// The program's one "now". Every "today" and "now" of the program reads GetNow(), so tests can fix
// the clock in one place.
#pragma once

#include <wx/datetime.h>

// The current moment: the fixed moment set for tests when there is one, otherwise wxDateTime::Now().
wxDateTime GetNow();

// Test seam: makes GetNow() answer `now` until reset. An invalid `now` restores the real clock.
void SetNowForTesting(const wxDateTime& now);

// Test seam: GetNow() reads the real clock again.
void ResetNowForTesting();
