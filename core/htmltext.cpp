/*
 * Turns plain text into HTML by a single pass over its characters, and uses that for the captions
 * of a table's heading row.
 */
#include "core/htmltext.h"

wxString EscapeHtml(const wxString& text)
{
    wxString out;
    out.reserve(text.length());
    // Output is never rescanned, so the ampersand that begins an inserted entity is not itself
    // escaped.
    for (const wxUniChar c : text)
    {
        switch (c.GetValue())
        {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

wxString HtmlHeadingRow(std::initializer_list<THtmlCaption> captions)
{
    wxString html = "<tr>";
    for (const THtmlCaption& caption : captions)
        html += wxString("<th align='") + caption.align + "'>" + EscapeHtml(caption.text) + "</th>";
    // The span equals the number of captions: three give a colspan of 3.
    return html +
           wxString::Format("</tr><tr><td colspan='%d'><hr></td></tr>", static_cast<int>(captions.size()));
}
