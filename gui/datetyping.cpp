#include "gui/datetyping.h"

#include <wx/combo.h>
#include <wx/datectrl.h>
#include <wx/intl.h>
#include <wx/textctrl.h>
#include <wx/uilocale.h>

namespace
{
// Whether `text` as a whole is a real date in `format`.
bool IsDateText(const wxString& text, const wxString& format)
{
    const wxString trimmed = wxString(text).Trim(true).Trim(false);
    wxDateTime day;
    wxString::const_iterator end;
    return day.ParseFormat(trimmed, format, &end) && end == trimmed.end() && day.IsValid();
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
                  [field, format](wxFocusEvent& event)
                  {
                      if (IsDateText(field->GetValue(), format))
                          event.Skip();
                  });
}

bool CDateTyping::HoldsDate() const
{
    return !m_field || m_format.empty() || IsDateText(m_field->GetValue(), m_format);
}

wxString CDateTyping::GetMessage()
{
    return _(L"Введите правильную дату");
}
