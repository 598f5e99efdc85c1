#include "gui/datetyping.h"

#include <wx/combo.h>
#include <wx/datectrl.h>
#include <wx/intl.h>
#include <wx/textctrl.h>
#include <wx/uilocale.h>

namespace
{
// The day `text` as a whole is in `format`; invalid when it is none (day 31 of February, other text).
wxDateTime ParseWhole(const wxString& text, const wxString& format)
{
    const wxString trimmed = wxString(text).Trim(true).Trim(false);
    wxDateTime day;
    wxString::const_iterator end;
    if (format.empty() || !day.ParseFormat(trimmed, format, &end) || end != trimmed.end())
        return wxDateTime();
    return day;
}

// The day typed in the picker's form, or with the year written out where that form has two digits.
wxDateTime ParseTyped(const wxString& text, const wxString& format)
{
    const wxDateTime day = ParseWhole(text, format);
    if (day.IsValid() || !format.Contains("%y"))
        return day;
    wxString longYear = format;
    longYear.Replace("%y", "%Y");
    return ParseWhole(text, longYear);
}

// Puts a typed day into the picker when the picker read it otherwise (a year written out in a field of
// two-digit years), keeping the text as typed; false when the text is no day.
bool TakeTyped(wxDatePickerCtrl* picker, wxTextCtrl* field, const wxString& format)
{
    const wxString text = field->GetValue();
    const wxDateTime day = ParseTyped(text, format);
    if (!day.IsValid())
        return false;
    if (!picker->GetValue().IsValid() || picker->GetValue().GetDateOnly() != day.GetDateOnly())
    {
        picker->SetValue(day.GetDateOnly());
        field->ChangeValue(text); // the picker shows it in two digits, which read back as another year
    }
    return true;
}

// The form the picker shows its date in: the locale's short date form, with the year in four digits
// or in two, whichever gives the text it shows now.
wxString FormatOf(wxDatePickerCtrl* picker, wxTextCtrl* field)
{
    const wxDateTime shown = picker->GetValue();
    if (!shown.IsValid())
        return wxString();
    for (wxString format : {wxUILocale::GetCurrent().GetInfo(wxLOCALE_SHORT_DATE_FMT),
                            wxLocale::GetInfo(wxLOCALE_SHORT_DATE_FMT), wxString("%x")})
    {
        for (int century = 0; century < 2; ++century)
        {
            if (century)
                format.Replace("%y", "%Y");
            if (!format.empty() && shown.Format(format) == field->GetValue())
                return format;
        }
    }
    return wxString();
}
} // namespace

wxTextCtrl* GetDateTextField(wxDatePickerCtrl* picker)
{
    for (wxWindow* child : picker->GetChildren())
        if (auto* combo = dynamic_cast<wxComboCtrl*>(child))
            return combo->GetTextCtrl();
    return nullptr;
}

void CDateTyping::Watch(wxDatePickerCtrl* picker)
{
    m_picker = picker;
    m_field = GetDateTextField(picker);
    if (!m_field)
        return;
    m_format = FormatOf(picker, m_field);
    if (m_format.empty())
        return;
    // Bound after the picker's own handler, so called before it: a text that is no date stays, and
    // the picker's handler (which would put the last date back) does not run.
    wxTextCtrl* field = m_field;
    const wxString format = m_format;
    m_field->Bind(wxEVT_KILL_FOCUS,
                  [picker, field, format](wxFocusEvent& event)
                  {
                      // The picker's handler reads the text in its own form only: a year written out
                      // is kept from it.
                      if (TakeTyped(picker, field, format) && ParseWhole(field->GetValue(), format).IsValid())
                          event.Skip();
                  });
}

bool CDateTyping::TakeDate()
{
    return !m_field || m_format.empty() || TakeTyped(m_picker, m_field, m_format);
}

wxString CDateTyping::GetMessage()
{
    return _(L"Введите правильную дату");
}
