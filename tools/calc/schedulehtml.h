// The frame shared by the calculators' HTML schedules: an HTML 4.01 transitional document, UTF-8,
// with a centred table. Pure text building; nothing here touches a window.
#pragma once

#include "core/htmltext.h"

#include <wx/string.h>

// The head of the document up to and including the "<h1>" heading. `title` and `heading` are
// written escaped.
wxString BeginScheduleDocument(const wxString& title, const wxString& heading);
// "</table></div></body></html>": closes what BeginScheduleDocument and the schedule's table opened.
wxString EndScheduleDocument();
