/*
 * Saves a finished HTML schedule by handing it to ReplaceTextFile.
 */
#include "tools/calc/schedulefile.h"

#include "core/textfile.h"

bool SaveScheduleFile(const wxString& path, const wxString& html)
{
    return ReplaceTextFile(path, html);
}
