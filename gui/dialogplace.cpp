#include "gui/dialogplace.h"

#include "gui/screenfit.h"

#include <wx/settings.h>

#include <algorithm>

namespace
{
// A title bar's window icon and its three buttons, with the gaps around the title.
const int kTitleBarExtras = 4 * 24 + 2 * 16;
} // namespace

int TitleBarWidth(const wxTopLevelWindow* window)
{
    const wxFont bold = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).Bold();
    int width = 0, height = 0;
    window->GetTextExtent(window->GetTitle(), &width, &height, nullptr, nullptr, &bold);
    return width + kTitleBarExtras;
}

void WidenToTitle(wxTopLevelWindow* window)
{
    const int needed = TitleBarWidth(window);
    // Never smaller than the contents: a size read while GTK has not laid the window out yet (1 x 1 for a
    // moment) would otherwise be kept, and a window that cannot be resized keeps it for good.
    wxSize size = window->GetSize();
    size.IncTo(window->GetBestSize());
    size.IncTo(wxSize(needed, 0));
    if (size != window->GetSize())
        window->SetSize(size);
    window->SetMinSize(wxSize(std::max(window->GetMinSize().x, needed), window->GetMinSize().y));
}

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
    WidenToTitle(m_dialog);
    if (m_remembered == wxDefaultPosition)
        m_dialog->CentreOnParent();
    else
    {
        // The toolkit skips a move to the position it believes the window has, though GTK has
        // centred it meanwhile: step aside first so that the move reaches the window.
        m_dialog->Move(m_remembered + wxPoint(1, 1));
        m_dialog->Move(m_remembered);
    }
    KeepInWorkArea(m_dialog);
}

void CDialogPlace::OnShow(wxShowEvent& event)
{
    event.Skip();
    if (event.IsShown())
        Apply();
}
