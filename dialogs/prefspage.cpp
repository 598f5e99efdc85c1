/*
 * Lets a settings page override only the steps it needs: the others succeed here without touching
 * anything.
 */
#include "dialogs/prefspage.h"

CPrefsPage::CPrefsPage(wxWindow* parent, wxWindowID id)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER)
{
}

bool CPrefsPage::LoadPage()
{
    return true;
}

bool CPrefsPage::ValidatePage()
{
    return true;
}

bool CPrefsPage::SavePage()
{
    return true;
}

void CPrefsPage::UndoSave() {}
