/*
 * Offers eight picture buttons in two rows of four and returns the outcome as a bitmap. Seven of
 * them hand over their own label picture through OnPicture; the eighth opens a file dialog in
 * OnBrowse and loads the file with LoadAvatarFile. Both handlers leave the result in m_bitmap and
 * end the modal loop, after which GetBitmap reads it. An invalid bitmap is the one sign of
 * "nothing chosen".
 */
#include "dialogs/avatardialog.h"

#include "gui/accessiblenames.h"
#include "gui/avatar.h"
#include "gui/bitmaps.h"
#include "gui/closekey.h"

#include <wx/bmpbuttn.h>
#include <wx/filedlg.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/wfstream.h>

wxPoint CAvatarDialog::s_position = wxDefaultPosition;

namespace
{
const int AVATAR_SIDE = 48;
// The order is the order on screen, filled row by row. The last entry is the picture of the browse
// button, so BROWSE_INDEX has to follow it if the list changes.
const char* const PICTURES[] = {"user_0", "user_1", "user_2", "user_u",
                                "user_3", "user_4", "user_5", "user_b"};
const size_t BROWSE_INDEX = 7;
} // namespace

CAvatarDialog::CAvatarDialog(wxWindow* parent, wxWindowID, const wxPoint&, const wxSize&)
    : wxDialog(parent, wxID_ANY, _(L"Выберите аватар"), s_position)
{
    auto* grid = new wxFlexGridSizer(2, 4, 8, 8);
    wxBitmapButton* buttons[8] = {};
    for (size_t i = 0; i < 8; ++i)
    {
        buttons[i] = new wxBitmapButton(this, wxWindow::NewControlId(), LoadBitmap(PICTURES[i]));
        buttons[i]->SetName(PICTURES[i]);
        NameIconButton(buttons[i], i == BROWSE_INDEX ? _(L"Выберите изображение")
                                                     : wxString::Format(_(L"Аватар %d"), int(i + 1)));
        grid->Add(buttons[i], 0, wxALIGN_CENTER | wxALL, 8);
    }
    SetSizer(grid);
    grid->Fit(this);
    grid->SetSizeHints(this);
    m_place.Apply();

    // Created once with the chooser as its parent, so it is destroyed along with it.
    // wxFD_CHANGE_DIR makes a confirmed choice change the working directory of the whole process.
    m_fileDialog =
        new wxFileDialog(this, _(L"Выберите изображение"), wxEmptyString, wxEmptyString,
                         _(L"BMP файлы ( *.bmp )|*.bmp|GIF файлы ( *.gif )|*.gif|JPG файлы ( *.jpg )|*.jpg|"
                           L"PNG файлы ( *.png )|*.png|Все файлы |*.*"),
                         wxFD_OPEN | wxFD_FILE_MUST_EXIST | wxFD_CHANGE_DIR | wxFD_PREVIEW);

    for (size_t i = 0; i < 8; ++i)
        buttons[i]->Bind(wxEVT_BUTTON,
                         i == BROWSE_INDEX ? &CAvatarDialog::OnBrowse : &CAvatarDialog::OnPicture, this);
    // No Cancel button: Escape closes it as its close box does.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) { CloseOnEscape(this, event); });
}

CAvatarDialog::~CAvatarDialog() = default;

wxBitmap CAvatarDialog::GetBitmap()
{
    if (ShowModal() == wxID_OK)
        return m_bitmap;
    return wxNullBitmap;
}

wxBitmap CAvatarDialog::LoadAvatarFile(const wxString& path)
{
    wxLogNull quiet; // an unreadable file is an invalid picture, not a log box
    wxFFileInputStream in(path);
    if (!in.IsOk())
        return wxNullBitmap;
    wxImage image = DecodeAvatarPicture(in);
    if (!image.IsOk())
        return wxNullBitmap;
    // The sides are scaled independently, so proportions aren't kept: a 96x48 picture is squeezed
    // to half its width. One that is already 48x48 skips the resampling.
    if (image.GetWidth() != AVATAR_SIDE || image.GetHeight() != AVATAR_SIDE)
        image.Rescale(AVATAR_SIDE, AVATAR_SIDE, wxIMAGE_QUALITY_NORMAL);
    return wxBitmap(image);
}

void CAvatarDialog::OnPicture(wxCommandEvent& event)
{
    // The button's own label is the result, so no table from button to picture is needed.
    if (auto* button = dynamic_cast<wxBitmapButton*>(event.GetEventObject()))
        m_bitmap = button->GetBitmapLabel();
    EndModal(wxID_OK);
}

void CAvatarDialog::OnBrowse(wxCommandEvent&)
{
    if (m_fileDialog->ShowModal() == wxID_OK)
    {
        m_bitmap = LoadAvatarFile(m_fileDialog->GetPath());
        if (!m_bitmap.IsOk())
            wxMessageBox(_(L"Не удалось прочитать изображение из выбранного файла"), GetTitle(),
                         wxOK | wxICON_ERROR, this);
    }
    // Ends with OK even when the file dialog was cancelled or the file couldn't be read. m_bitmap
    // is invalid in those cases, and GetBitmap passes that on.
    EndModal(wxID_OK);
}
