/*
 * Builds the About box top to bottom: logo, program title in one or two lines, version line and OK
 * button. The title passes through SplitAboutTitle, which cuts it at the last blank and recases
 * the pieces with ChangeCase, so that the last word can stand in larger type. ChangeCase depends
 * on a character-type locale created on first use and kept for the life of the process. All the
 * work happens in the constructor, and the window is sized and centred last.
 */
#include "dialogs/aboutdialog.h"

#include "core/apptexts.h"
#include "dialogs/aboutlogo_png.h"
#include "gui/pagetools.h"

#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/colour.h>
#include <wx/font.h>
#include <wx/intl.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include <locale.h>
#include <wctype.h>

namespace
{
const wxColour kTitleColour(9, 84, 153);
const wxColour kVersionColour(144, 144, 155);
const int kSideBorder = 16;

// `sizeStep` is added to the point size of the system GUI font, so the labels follow the user's
// font setting. The label is returned so that the caller can go on to name it.
wxStaticText* AddLabel(wxWindow* parent, wxSizer* sizer, const wxString& text, const wxColour& colour,
                       int sizeStep, bool bold)
{
    auto* label = new wxStaticText(parent, wxID_ANY, text);
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    font.SetPointSize(font.GetPointSize() + sizeStep);
    if (bold)
        font.MakeBold();
    label->SetFont(font);
    label->SetForegroundColour(colour);
    sizer->Add(label, 0, wxLEFT | wxRIGHT, kSideBorder);
    return label;
}
// Case mapping by Unicode rules whatever locale the process runs in (the toolkit's follows the C
// locale, which maps ASCII letters only).
locale_t UnicodeCType()
{
    // A function-local static is initialised once, on the first call, and the locale is never
    // freed. newlocale returns null when the system has no such locale; ChangeCase tests for that.
    static const locale_t ctype = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    return ctype;
}

wxString ChangeCase(const wxString& text, bool upper)
{
    const locale_t ctype = UnicodeCType();
    if (!ctype)
        return upper ? text.Upper() : text.Lower();
    wxString out;
    for (wxUniChar c : text)
    {
        const wint_t w = static_cast<wint_t>(c.GetValue());
        // Each character maps to exactly one character, so the text keeps its length.
        out += wxUniChar(static_cast<wxUint32>(upper ? towupper_l(w, ctype) : towlower_l(w, ctype)));
    }
    return out;
}
} // namespace

void SplitAboutTitle(const wxString& title, wxString& head, wxString& tail)
{
    // The second argument makes the search run from the end: "my home app" is cut before "app" and
    // gives head "My home" and tail "APP".
    const int blank = title.Find(' ', true);
    // `head` is emptied before `title` is read, so the two must not be the same string.
    head.clear();
    tail = title;
    if (blank != wxNOT_FOUND)
    {
        const wxString before = title.Left(blank);
        // The text before the blank is empty when the only blank is the first character; `head`
        // then stays empty.
        if (!before.empty())
            head = ChangeCase(before.Left(1), true) + ChangeCase(before.Mid(1), false);
        tail = title.Mid(blank + 1);
    }
    tail = ChangeCase(tail, true);
}

CAboutDialog::CAboutDialog(wxWindow* parent, wxWindowID id)
    : wxDialog(parent, id, _(L"О программе"), wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE)
{
    SetBackgroundColour(*wxWHITE);
    auto* sizer = new wxBoxSizer(wxVERTICAL);

    const wxBitmap logo = wxBitmap::NewFromPNGData(aboutlogo_png, aboutlogo_png_len);
    // A picture that can't be decoded is left out and the rest of the box is still built.
    if (logo.IsOk())
        sizer->Add(new wxStaticBitmap(this, wxID_ANY, logo), 0, wxALIGN_RIGHT | wxALL, 4);

    wxString head;
    wxString tail;
    SplitAboutTitle(GetAppTitle(), head, tail);
    if (!head.empty())
        AddLabel(this, sizer, head, kTitleColour, 5, false);
    AddLabel(this, sizer, tail, kTitleColour, 10, false);
    sizer->AddSpacer(8);
    const wxString version = wxString::Format(_(L"версия %s для %s"), GetVersionString(), GetOSName());
    AddLabel(this, sizer, version, kVersionColour, 0, true)->SetName("version");

    auto* buttons = new wxStdDialogButtonSizer;
    wxButton* ok = MakeDialogButton(this, wxID_OK, _(L"ОК"));
    buttons->AddButton(ok);
    buttons->Realize();
    sizer->AddSpacer(8);
    sizer->Add(buttons, 0, wxEXPAND | wxALL, 8);
    ok->SetDefault();
    ok->SetFocus();

    // Fitting comes before centring because Centre works from the window's current size.
    SetSizerAndFit(sizer);
    Centre();
}
