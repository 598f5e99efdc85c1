// Driving the account and article editors as a user would: fields by their window names.
#pragma once

#include "tests/support/tree_fixture.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combo.h>
#include <wx/textctrl.h>

template <class T> T* Field(wxWindow* dialog, const char* name)
{
    T* field = dynamic_cast<T*>(dialog->FindWindow(name));
    EXPECT_NE(field, nullptr) << name;
    return field;
}

inline void Type(wxWindow* dialog, const char* name, const wxString& text)
{
    if (auto* field = Field<wxTextCtrl>(dialog, name))
        field->SetValue(text);
}

inline wxString TextOf(wxWindow* dialog, const char* name)
{
    auto* field = Field<wxTextCtrl>(dialog, name);
    return field ? field->GetValue() : wxString("<none>");
}

inline bool IsShownField(wxWindow* dialog, const char* name)
{
    wxWindow* field = dialog->FindWindow(name);
    return field && field->IsShown();
}

// Clicks a check box: its value changes and its wxEVT_CHECKBOX reaches the dialog.
inline void Tick(wxWindow* dialog, const char* name, bool value)
{
    auto* box = Field<wxCheckBox>(dialog, name);
    if (!box)
        return;
    box->SetValue(value);
    wxCommandEvent click(wxEVT_CHECKBOX, box->GetId());
    click.SetInt(value ? 1 : 0);
    click.SetEventObject(box);
    box->GetEventHandler()->ProcessEvent(click);
}
