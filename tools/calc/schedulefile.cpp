#include "tools/calc/schedulefile.h"

#include "core/textfile.h"

#include <sys/stat.h>

bool SaveScheduleFile(const wxString& path, const wxString& html)
{
    struct stat info;
    if (::stat(path.fn_str(), &info) == 0 && !S_ISREG(info.st_mode))
        return WriteTextInPlace(path, html);
    return ReplaceTextFile(path, html);
}
