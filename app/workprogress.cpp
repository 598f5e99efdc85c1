#include "app/workprogress.h"

#include <wx/progdlg.h>

#include <algorithm>

namespace
{
const int kRange = 1000;
const long kShowEveryMs = 40;
} // namespace

CWorkProgress::CWorkProgress(wxWindow* parent, const wxString& title, const wxString& message)
    : m_dialog(std::make_unique<wxProgressDialog>(title, message, kRange, parent,
                                                  wxPD_APP_MODAL | wxPD_CAN_ABORT | wxPD_AUTO_HIDE |
                                                      wxPD_ELAPSED_TIME))
{
}

CWorkProgress::~CWorkProgress() = default;

TBackupProgress CWorkProgress::Callback()
{
    return [this](wxFileOffset done, wxFileOffset total) { return Show(done, total); };
}

bool CWorkProgress::Show(wxFileOffset done, wxFileOffset total)
{
    const int value =
        total > 0
            ? static_cast<int>(static_cast<long double>(done) * kRange / static_cast<long double>(total))
            : 0;
    if (m_cancelled || (value < kRange && m_sinceShown.Time() < kShowEveryMs))
        return !m_cancelled;
    m_sinceShown.Start();
    // The full range is left for the end: reaching it would hide the box.
    m_cancelled = !m_dialog->Update(std::min(value, kRange - 1));
    return !m_cancelled;
}

void CWorkProgress::EnterFinalStep(const wxString& message)
{
    // Not asked again after this: a press of the window's close box changes nothing either.
    if (wxWindow* cancel = m_dialog->FindWindow(wxID_CANCEL))
        cancel->Disable();
    m_dialog->Update(m_dialog->GetValue(), message);
}
