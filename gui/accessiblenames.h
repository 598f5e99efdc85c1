// What a screen reader reads of a control: its name, role and description, set through ATK on the
// control's GTK widget (this toolkit build has no accessibility interface of its own). A composite
// control (a date picker) gets them on the part that takes the focus.
#pragma once

#include <wx/string.h>

class wxListCtrl;
class wxStaticText;
class wxWindow;

// Makes `caption` the caption of `field`: the field is named by the caption's text and labelled by it,
// and the caption's mnemonic moves the focus to the field.
void LabelField(wxStaticText* caption, wxWindow* field);

// The name a screen reader says for `control`.
void SetAccessibleName(wxWindow* control, const wxString& name);
// The longer text a screen reader says after the name and role.
void SetAccessibleDescription(wxWindow* control, const wxString& description);
// Exposes a combo control drawn by the toolkit itself (a tree picker) as a combo box.
void ExposeAsComboBox(wxWindow* control);

// Names a list drawn by the toolkit itself (it has no rows a screen reader can reach) and keeps the
// selected row's text, its cells joined by commas, as the list's description.
void NameList(wxListCtrl* list, const wxString& name);

// A button that shows only a picture: `caption` (the text under it, or what it does) is its name and
// its tooltip.
void NameIconButton(wxWindow* button, const wxString& caption);
// The tooltip `control` shows while it is enabled: its caption for an icon button, else none.
wxString RestingToolTip(wxWindow* control);

// The name ATK gives `control` (the part that takes the focus); empty when it has none.
wxString GetAccessibleName(wxWindow* control);
