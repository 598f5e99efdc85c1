/*
 * Hands the report to ReplaceTextFile, whose result it returns unchanged.
 */
#include "reports/reportfile.h"

#include "core/textfile.h"

bool SaveReportFile(const wxString& path, const wxString& html)
{
    return ReplaceTextFile(path, html);
}
