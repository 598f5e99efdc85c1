/*
 * Reports a failed write of the settings in a modal error box that names the path from
 * GetConfigFile.
 */
#include "gui/settingsmessage.h"

#include "core/folders.h"

#include <wx/intl.h>
#include <wx/msgdlg.h>

void ShowSettingsNotWritten(wxWindow* parent, const wxString& caption)
{
    // clang-format off
    wxMessageBox(wxString::Format(_(L"Не удалось записать файл настроек программы:\n%s\nВ файле остались прежние настройки."), GetConfigFile()),
                 caption, wxOK | wxICON_ERROR, parent);
    // clang-format on
}
