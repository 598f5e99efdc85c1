// The avatar chooser: a small modal dialog that hands back a 48x48 user picture, one of seven
// built-in pictures or a picture file of the user's own (scaled to 48x48).
//
// One chooser serves one choice: the caller creates it on the heap, calls GetBitmap once and calls
// Destroy. It only hands back a picture; storing it is the caller's business. All choosers share one
// position: each opens where the previous one was closed (the first one is centred over its parent).
#pragma once

#include "gui/dialogplace.h"

#include <wx/bitmap.h>
#include <wx/dialog.h>

class wxFileDialog;

class CAvatarDialog : public wxDialog
{
public:
    // Only `parent` is used.
    CAvatarDialog(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                  const wxSize& size = wxDefaultSize);
    ~CAvatarDialog() override;

    // Runs the chooser. The chosen picture when it ended with OK; the null bitmap when it was closed,
    // the file dialog was cancelled or the file is not a readable picture.
    wxBitmap GetBitmap();

    // The picture of `path` at 48x48 (scaled when either side differs); invalid when unreadable.
    static wxBitmap LoadAvatarFile(const wxString& path);

private:
    void OnPicture(wxCommandEvent& event);
    void OnBrowse(wxCommandEvent& event);

    wxFileDialog* m_fileDialog = nullptr; // a child of the chooser
    wxBitmap m_bitmap;

    static wxPoint s_position;
    CDialogPlace m_place{this, s_position};
};
