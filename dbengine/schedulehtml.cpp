/*
 * Builds the opening and the closing of an HTML page, with the body to be added between them.
 */
#include "dbengine/schedulehtml.h"

wxString EscapeScheduleText(const wxString& text)
{
    wxString out;
    out.reserve(text.length());
    for (const wxUniChar c : text)
    {
        // One pass over the source text, so the ampersand an escape adds is not escaped again.
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

wxString BeginScheduleDocument(const wxString& title, const wxString& heading)
{
    return "<!doctype html public '-//w3c//dtd html 4.01 transitional//en'><html><head>"
           "<meta http-equiv='content-type' content='text/html; charset=utf-8'><title>" +
           EscapeScheduleText(title) + "</title></head><body><div align='center'><h1>" +
           EscapeScheduleText(heading) + "</h1>";
}

wxString EndScheduleDocument()
{
    // The table closed here must be opened by the body.
    return "</table></div></body></html>";
}
