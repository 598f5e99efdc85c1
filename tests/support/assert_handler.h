// Makes a failed wx assertion fail the running test instead of opening a message box.
#pragma once

#include <gtest/gtest.h>
#include <wx/debug.h>
#include <wx/string.h>

inline void TestAssertHandler(const wxString& file, int line, const wxString& func, const wxString& cond,
                              const wxString& msg)
{
    ADD_FAILURE_AT(file.utf8_str().data(), line)
        << "wx assertion failed in " << func.utf8_str().data() << ": " << cond.utf8_str().data() << " "
        << msg.utf8_str().data();
}
