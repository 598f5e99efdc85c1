// The path a save command writes to, as the user chooses it: the file dialog, the chosen filter's
// extension for a name typed without one, and the question before an existing file is replaced.
// The reports page, the analysis page and the calculators save through it.
#pragma once

#include <wx/string.h>

class wxWindow;

// `path` with the extension of filter `index` of `wildcard` ("Web page (*.html)|*.html") added when
// its name has none; as it stands when it has one or the filter names no single extension ("*").
wxString WithFilterExtension(const wxString& path, const wxString& wildcard, int index);

// Runs a modal save dialog over `parent` titled `title` with the filters `wildcard` (no default
// folder or name, centred, window name "filedlg"), adds the chosen filter's extension and, when that
// file exists, asks whether to replace it (Yes or No, No the default). The path to write, or empty
// when the dialog is cancelled or the replacement declined.
wxString ChooseSavePath(wxWindow* parent, const wxString& title, const wxString& wildcard);
