/*
 * Turns the answer of a save dialog into a path that is ready to write. ChooseSavePath runs the
 * dialog, completes the name through WithFilterExtension and only then looks for an existing file,
 * because the completed name is the one that would be overwritten. An empty string stands for both
 * a cancelled dialog and a declined replacement.
 */
#include "gui/savepath.h"

#include <wx/arrstr.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>

namespace
{
// The extension of the first pattern of a filter ("*.jpg;*.jpeg" gives "jpg"); empty when it names
// none.
wxString PatternExtension(const wxString& patterns)
{
    // Trim() cuts the right end and Trim(false) the left, so "*.jpg ; *.jpeg" still gives "jpg".
    const wxString first = patterns.BeforeFirst(';').Trim().Trim(false);
    if (!first.StartsWith("*."))
        return wxString();
    const wxString ext = first.Mid(2);
    return ext.find_first_of("*?[") == wxString::npos ? ext : wxString();
}
} // namespace

wxString WithFilterExtension(const wxString& path, const wxString& wildcard, int index)
{
    wxFileName name(path);
    if (!name.GetExt().empty() || name.GetName().empty())
        return path;
    wxArrayString descriptions, filters;
    const int count = wxParseCommonDialogsFilter(wildcard, descriptions, filters);
    if (index < 0 || index >= count)
        return path;
    const wxString ext = PatternExtension(filters[index]);
    if (ext.empty())
        return path;
    name.SetExt(ext);
    return name.GetFullPath();
}

wxString ChooseSavePath(wxWindow* parent, const wxString& title, const wxString& wildcard)
{
    wxFileDialog dialog(parent, title, wxEmptyString, wxEmptyString, wildcard, wxFD_SAVE, wxDefaultPosition,
                        wxDefaultSize, "filedlg");
    dialog.Centre(wxBOTH);
    if (dialog.ShowModal() != wxID_OK)
        return wxString();
    const wxString path = WithFilterExtension(dialog.GetPath(), wildcard, dialog.GetFilterIndex());
    // The dialog runs without wxFD_OVERWRITE_PROMPT, which would test the name as typed: "report"
    // could pass while "report.html" exists.
    if (wxFileName::Exists(path) &&
        wxMessageBox(wxString::Format(_(L"Файл «%s» уже существует. Заменить его?"), path), title,
                     wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, parent) != wxYES)
        return wxString();
    return path;
}
