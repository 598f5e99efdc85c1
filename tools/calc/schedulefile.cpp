#include "tools/calc/schedulefile.h"

#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <cstdio>
#include <sys/stat.h>

namespace
{
bool g_FailWrites = false;

bool WriteAll(wxFile& file, const wxString& html)
{
    if (g_FailWrites)
        return false;
    const wxScopedCharBuffer utf8 = html.utf8_str();
    return utf8.length() == 0 || file.Write(utf8.data(), utf8.length()) == utf8.length();
}

// The rights of the file being replaced, or those a new file gets under the process umask.
mode_t TargetMode(const struct stat* existing)
{
    if (existing)
        return existing->st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

bool WriteInPlace(const wxString& path, const wxString& html)
{
    wxFile file;
    return file.Open(path, wxFile::write) && WriteAll(file, html) && file.Close();
}

bool WriteAndReplace(const wxString& path, const wxString& html, const struct stat* existing)
{
    wxFile file;
    const wxString temp = wxFileName::CreateTempFileName(path + ".", &file);
    if (temp.empty())
        return false;
    const bool written = WriteAll(file, html) && file.Flush() && file.Close() &&
                         ::chmod(temp.fn_str(), TargetMode(existing)) == 0 &&
                         ::rename(temp.fn_str(), path.fn_str()) == 0;
    if (!written)
    {
        file.Close();
        wxRemoveFile(temp);
    }
    return written;
}
} // namespace

void SetScheduleWriteFailureForTesting(bool fail)
{
    g_FailWrites = fail;
}

bool SaveScheduleFile(const wxString& path, const wxString& html)
{
    wxLogNull quiet; // the caller reports a failure in its own words
    struct stat info;
    if (::stat(path.fn_str(), &info) != 0)
        return WriteAndReplace(path, html, nullptr);
    if (S_ISREG(info.st_mode))
        return WriteAndReplace(path, html, &info);
    return WriteInPlace(path, html);
}
