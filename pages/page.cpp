/*
 * Gives each page operation an empty default, so a derived page overrides just those it has work
 * for.
 */
#include "pages/page.h"

CPage::CPage(wxWindow* parent, wxWindowID id)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER, wxPanelNameStr)
{
}

void CPage::RefreshData() {}

void CPage::RefreshView() {}

bool CPage::LoadLayout()
{
    return true;
}

bool CPage::SaveLayout()
{
    return true;
}

void CPage::ReleaseData() {}
