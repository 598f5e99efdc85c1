#include "gui/dialogplace.h"

CDialogPlace::CDialogPlace(wxDialog* dialog, wxPoint& remembered) : m_dialog(dialog), m_remembered(remembered)
{
    m_dialog->Bind(wxEVT_SHOW, &CDialogPlace::OnShow, this);
}

CDialogPlace::~CDialogPlace()
{
    m_dialog->Unbind(wxEVT_SHOW, &CDialogPlace::OnShow, this);
    m_remembered = m_dialog->GetPosition();
}

void CDialogPlace::Apply()
{
    if (m_remembered == wxDefaultPosition)
        m_dialog->CentreOnParent();
    else
    {
        // The toolkit skips a move to the position it believes the window has, though GTK has
        // centred it meanwhile: step aside first so that the move reaches the window.
        m_dialog->Move(m_remembered + wxPoint(1, 1));
        m_dialog->Move(m_remembered);
    }
}

void CDialogPlace::OnShow(wxShowEvent& event)
{
    event.Skip();
    if (event.IsShown())
        Apply();
}
