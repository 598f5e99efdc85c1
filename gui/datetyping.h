// What the user types into a date picker. The toolkit's generic picker (a combo control with a text
// field) puts its last date back, without a word, in place of a text that is no date when the field
// loses the focus; a dialog would then store a day the user never chose. CDateTyping keeps the
// typed text in the field instead, so that the dialog's check can refuse it.
#pragma once

#include <wx/string.h>

class wxDatePickerCtrl;
class wxTextCtrl;

// The text field of the generic picker `picker`; null for a picker without one.
wxTextCtrl* GetDateTextField(wxDatePickerCtrl* picker);

// Watches the text field of one picker. The watch may be destroyed before the picker.
class CDateTyping
{
public:
    // From now on keeps a typed text that is no date in the field of `picker`, which must be made and
    // show a date already. Called once.
    void Watch(wxDatePickerCtrl* picker);

    // Whether the field holds a real date in the picker's own form, its year in two digits or written
    // out (day 31 of February, a day number past the month's end or any other text is none); the day
    // typed is then the picker's value. True for a picker without a field or whose form could not be
    // told.
    bool TakeDate();

    // The refusal of a field that holds no date.
    static wxString GetMessage();

private:
    wxDatePickerCtrl* m_picker = nullptr;
    wxTextCtrl* m_field = nullptr;
    wxString m_format; // the picker's form of a date; empty when unknown
};
