#include "core/textfile.h"

#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
bool g_FailWrites = false;
TextFileStepHook g_StepHook;

bool Step(TextFileStep step, const wxString& path)
{
    return !g_StepHook || g_StepHook(step, path);
}

bool WriteAll(wxFile& file, const wxString& path, const wxString& text)
{
    if (g_FailWrites || !Step(TEXT_FILE_WRITE, path))
        return false;
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return utf8.length() == 0 || file.Write(utf8.data(), utf8.length()) == utf8.length();
}

bool SyncAndClose(wxFile& file, const wxString& path)
{
    return Step(TEXT_FILE_SYNC, path) && file.Flush() && ::fsync(file.fd()) == 0 && file.Close();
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

// Makes a finished rename last through a power cut; the file is already in place when this fails.
void SyncFolder(const wxString& path)
{
    const int fd = ::open(wxFileName(path).GetPath().fn_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}
} // namespace

void SetTextFileWriteFailureForTesting(bool fail)
{
    g_FailWrites = fail;
}

void SetTextFileStepHookForTesting(TextFileStepHook hook)
{
    g_StepHook = std::move(hook);
}

bool ReplaceTextFile(const wxString& path, const wxString& text)
{
    wxLogNull quiet;
    if (!Step(TEXT_FILE_CREATE, path))
        return false;
    wxFile file;
    const wxString temp = wxFileName::CreateTempFileName(path + ".", &file);
    if (temp.empty())
        return false;
    const bool written = WriteAll(file, path, text) && SyncAndClose(file, path) &&
                         Step(TEXT_FILE_RIGHTS, path) && ::chmod(temp.fn_str(), TargetMode(path)) == 0 &&
                         Step(TEXT_FILE_RENAME, path) && ::rename(temp.fn_str(), path.fn_str()) == 0;
    if (!written)
    {
        file.Close();
        wxRemoveFile(temp);
        return false;
    }
    SyncFolder(path);
    return true;
}

bool WriteTextInPlace(const wxString& path, const wxString& text)
{
    wxLogNull quiet;
    wxFile file;
    return file.Open(path, wxFile::write) && WriteAll(file, path, text) && file.Close();
}
