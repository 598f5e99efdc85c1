// Typing a day into a date picker as a user does: into the picker's own text field, in the form the
// picker shows, with the year written out.
#pragma once

#include <wx/combo.h>
#include <wx/datectrl.h>
#include <wx/textctrl.h>

// The text field of the toolkit's generic picker (a combo control inside it); null when there is none.
inline wxTextCtrl* DateText(wxDatePickerCtrl* picker)
{
    for (wxWindow* child : picker->GetChildren())
        if (auto* combo = dynamic_cast<wxComboCtrl*>(child))
            return combo->GetTextCtrl();
    return nullptr;
}

// The picker's text form of `day`: the form it shows 13 October 2003 in, with the day, month and year
// put in their places (the year always in four digits).
inline wxString DateTextOf(wxDatePickerCtrl* picker, const wxDateTime& day)
{
    const wxDateTime shown = picker->GetValue();
    picker->SetValue(wxDateTime(13, wxDateTime::Oct, 2003));
    wxString format = DateText(picker)->GetValue();
    picker->SetValue(shown);
    if (!format.Replace("2003", "%Y"))
        format.Replace("03", "%Y");
    format.Replace("10", "%m");
    format.Replace("13", "%d");
    return day.Format(format);
}

// Types `text` into the picker's field: the field changes as by keys, and the picker reads it.
inline void TypeDateText(wxDatePickerCtrl* picker, const wxString& text)
{
    wxTextCtrl* field = DateText(picker);
    field->SetFocus();
    field->SetValue(text);
}

inline void TypeDate(wxDatePickerCtrl* picker, const wxDateTime& day)
{
    TypeDateText(picker, DateTextOf(picker, day));
}
