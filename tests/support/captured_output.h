// What the program writes through wxMessageOutput (the usage text, command-line errors), caught for the
// object's life in place of the standard output.
#pragma once

#include <wx/msgout.h>
#include <wx/string.h>

class CapturedOutput : public wxMessageOutput
{
public:
    CapturedOutput() : m_previous(wxMessageOutput::Set(this)) {}
    ~CapturedOutput() override { wxMessageOutput::Set(m_previous); }
    void Output(const wxString& text) override { m_text += text; }
    const wxString& Text() const { return m_text; }

private:
    wxMessageOutput* m_previous;
    wxString m_text;
};
