// Waiting for the print preview that a print command opens.
#pragma once

#include <wx/app.h>
#include <wx/prntbase.h>

// The print preview window once one is open, after up to 50 turns of the event loop; null when none
// opens.
inline wxPreviewFrame* WaitForPreviewFrame()
{
    wxPreviewFrame* preview = nullptr;
    for (int i = 0; i < 50 && !preview; ++i)
    {
        wxYield();
        for (wxWindow* window : wxTopLevelWindows)
            preview = preview ? preview : dynamic_cast<wxPreviewFrame*>(window);
    }
    return preview;
}
