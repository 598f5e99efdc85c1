#include "gui/inputrefusal.h"

#include "gui/datetyping.h"
#include "gui/statustext.h"

#include <wx/datectrl.h>
#include <wx/dialog.h>
#include <wx/eventfilter.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

const char kInputNoteName[] = "inputnote";

namespace
{
const int kGap = 2;    // between the control and the note
const int kMargin = 4; // between the note and the dialog's edges

// The note shown now, if any.
wxWeakRef<wxWindow> g_shown;

// Sees every event while the program lives; hides the shown note on a change inside its dialog and
// when the dialog is hidden.
class CInputNoteWatch : public wxEventFilter
{
public:
    int FilterEvent(wxEvent& event) override
    {
        if (!g_shown || !g_shown->IsShown())
            return Event_Skip;
        auto* window = dynamic_cast<wxWindow*>(event.GetEventObject());
        if (!window)
            return Event_Skip;
        wxWindow* dialog = g_shown->GetParent();
        const wxEventType type = event.GetEventType();
        const bool hidden =
            window == dialog && type == wxEVT_SHOW && !static_cast<wxShowEvent&>(event).IsShown();
        if (hidden || (IsInputChange(type) && wxGetTopLevelParent(window) == dialog))
            g_shown->Hide();
        return Event_Skip;
    }
};

void WatchNotes()
{
    static bool watching = false;
    if (watching)
        return;
    // Installed once and kept for the program's life, as the toolkit keeps its own filters.
    wxEvtHandler::AddFilter(new CInputNoteWatch);
    watching = true;
}

// The dialog's note, made at its first refusal: a plain window (it takes no focus) with a border
// and one text, in the colours the theme gives tooltips.
wxWindow* NoteOf(wxDialog* dialog)
{
    if (wxWindow* note = dialog->FindWindow(kInputNoteName))
        return note;
    auto* note =
        new wxWindow(dialog, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_SIMPLE, kInputNoteName);
    note->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_INFOBK));
    auto* text = new wxStaticText(note, wxID_ANY, wxEmptyString);
    text->SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_INFOTEXT));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(text, 0, wxALL, kMargin);
    note->SetSizer(sizer);
    note->Hide();
    // A click on the note puts it away from what it covers.
    for (wxWindow* part : {note, static_cast<wxWindow*>(text)})
        part->Bind(wxEVT_LEFT_DOWN, [note](wxMouseEvent&) { note->Hide(); });
    return note;
}

void SetNoteText(wxWindow* note, const wxString& message, int widest)
{
    auto* text = static_cast<wxStaticText*>(note->GetChildren().front());
    text->SetLabelText(message);
    text->Wrap(std::max(widest - 4 * kMargin, 50));
    note->SetSize(note->GetSizer()->GetMinSize() + note->GetWindowBorderSize());
    note->Layout();
}

// Below `control` when the dialog has room there, else above it, else at the dialog's bottom;
// left-aligned with the control as far as the dialog's width lets.
void PlaceNote(wxWindow* note, wxDialog* dialog, wxWindow* control)
{
    const wxSize client = dialog->GetClientSize();
    const wxSize size = note->GetSize();
    const wxRect at(dialog->ScreenToClient(control->GetScreenPosition()), control->GetSize());
    int y = at.GetBottom() + 1 + kGap;
    if (y + size.y > client.y)
        y = at.GetTop() - kGap - size.y;
    if (y < 0)
        y = std::max(client.y - size.y, 0);
    const int x = std::max(std::min(at.GetLeft(), client.x - size.x - kMargin), 0);
    note->Move(x, y);
}

void ShowNote(wxDialog* dialog, wxWindow* control, const wxString& message)
{
    WatchNotes();
    wxWindow* note = NoteOf(dialog);
    if (g_shown && g_shown != note)
        g_shown->Hide();
    SetNoteText(note, message, dialog->GetClientSize().x);
    PlaceNote(note, dialog, control);
    note->Show();
    note->Raise();
    g_shown = note;
}
} // namespace

bool RefuseInput(wxWindow* control, const wxString& message)
{
    if (!control)
    {
        ShowStatusText(control, message);
        return false;
    }
    // The focus first: a control may change its text as it takes the focus, which would take the
    // message down again.
    wxTextCtrl* field = nullptr;
    if (auto* picker = dynamic_cast<wxDatePickerCtrl*>(control))
        field = GetDateTextField(picker);
    if (field)
        field->SetFocus();
    else
        control->SetFocus();
    ShowStatusText(control, message);
    if (auto* dialog = dynamic_cast<wxDialog*>(wxGetTopLevelParent(control)))
        ShowNote(dialog, control, message);
    return false;
}
