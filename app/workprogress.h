// CWorkProgress: the progress box of a long database command (a manual backup or restore), run on the
// main thread. Its callback shows the share done and lets the box, and the windows behind it, repaint
// now and then; the box's "Cancel" makes the callback return false, which stops the work.
//
// The box is modal to the application while it lives (the other windows take no input) and goes when
// the object goes.
#pragma once

#include "dbengine/database.h"

#include <wx/stopwatch.h>

#include <memory>

class wxProgressDialog;
class wxWindow;

class CWorkProgress
{
public:
    // A box titled `title` over `parent` saying `message`.
    CWorkProgress(wxWindow* parent, const wxString& title, const wxString& message);
    ~CWorkProgress();
    CWorkProgress(const CWorkProgress&) = delete;
    CWorkProgress& operator=(const CWorkProgress&) = delete;

    // The callback for the work: shows `done` of `total` at most every few tens of milliseconds (and
    // whenever the share reaches the end); false once "Cancel" was pressed. Valid while this lives.
    TBackupProgress Callback();
    // From now on the work cannot be stopped: "Cancel" is disabled and `message` shown.
    void EnterFinalStep(const wxString& message);
    bool WasCancelled() const { return m_cancelled; }

private:
    bool Show(wxFileOffset done, wxFileOffset total);

    std::unique_ptr<wxProgressDialog> m_dialog;
    wxStopWatch m_sinceShown;
    bool m_cancelled = false;
};
