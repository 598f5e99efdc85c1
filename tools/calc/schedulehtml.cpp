#include "tools/calc/schedulehtml.h"

#include "core/htmltext.h"

wxString BeginScheduleDocument(const wxString& title, const wxString& heading)
{
    return "<!doctype html public '-//w3c//dtd html 4.01 transitional//en'><html><head>"
           "<meta http-equiv='content-type' content='text/html; charset=utf-8'><title>" +
           EscapeHtml(title) + "</title></head><body><div align='center'><h1>" + EscapeHtml(heading) +
           "</h1>";
}

wxString EndScheduleDocument()
{
    return "</table></div></body></html>";
}
