#include "core/textfile.h"

#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <cstdio>
#include <sys/stat.h>

namespace
{
bool g_FailWrites = false;

bool WriteAll(wxFile& file, const wxString& text)
{
    if (g_FailWrites)
        return false;
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return utf8.length() == 0 || file.Write(utf8.data(), utf8.length()) == utf8.length();
}

// The rights of the file being replaced, or those a new file gets under the process umask.
mode_t TargetMode(const wxString& path)
{
    struct stat info;
    if (::stat(path.fn_str(), &info) == 0)
        return info.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}
} // namespace

void SetTextFileWriteFailureForTesting(bool fail)
{
    g_FailWrites = fail;
}

bool ReplaceTextFile(const wxString& path, const wxString& text)
{
    wxLogNull quiet;
    wxFile file;
    const wxString temp = wxFileName::CreateTempFileName(path + ".", &file);
    if (temp.empty())
        return false;
    const bool written = WriteAll(file, text) && file.Flush() && file.Close() &&
                         ::chmod(temp.fn_str(), TargetMode(path)) == 0 &&
                         ::rename(temp.fn_str(), path.fn_str()) == 0;
    if (!written)
    {
        file.Close();
        wxRemoveFile(temp);
    }
    return written;
}

bool WriteTextInPlace(const wxString& path, const wxString& text)
{
    wxLogNull quiet;
    wxFile file;
    return file.Open(path, wxFile::write) && WriteAll(file, text) && file.Close();
}
