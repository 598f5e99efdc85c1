// Text put into the HTML of printouts, reports and schedules. Every text a printout shows, names,
// comments and amounts alike, goes through EscapeHtml (amounts carry a currency's own pattern).
#pragma once

#include <wx/string.h>

#include <initializer_list>

// `text` with the characters HTML gives a meaning to (& < > " ') written as entities, so that it shows
// as it stands.
wxString EscapeHtml(const wxString& text);

// One caption of a heading row: its alignment ("left", "right", "center") and text.
struct THtmlCaption
{
    const char* align;
    wxString text;
};

// The heading row of a printed table: the captions escaped in "<th>" cells, then a row holding a
// rule across all columns. (Underlined captions print as heavy bars over the first row.)
wxString HtmlHeadingRow(std::initializer_list<THtmlCaption> captions);
