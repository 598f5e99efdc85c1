/*
 * Makes the day's archive and thins out the older ones. MakeAutoBackup prepares the folder, keeps
 * or writes the archive and prunes last. The pruning filters the folder's sorted zip files by name
 * and relies on the fixed width of the dates, which makes string order equal date order.
 */
#include "app/autobackup.h"

#include "core/folders.h"

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

namespace
{
const int kPrivateFolder = 0700;

wxString WithSeparator(const wxString& folder)
{
    const wxString separator = wxFileName::GetPathSeparators()[0];
    return folder.EndsWith(separator) ? folder : folder + separator;
}
} // namespace

wxString GetAutoBackupFileName(const wxDateTime& day)
{
    return day.Format("%Y-%m-%d") + ".zip";
}

bool IsAutoBackupFileName(const wxString& name)
{
    // Each d stands for one digit; the other characters must match as they are. Only the form
    // counts: "2024-99-99.zip" passes, while "2024-3-05.zip" fails on its length, 13 against 14.
    const wxString pattern = "dddd-dd-dd.zip";
    if (name.length() != pattern.length())
        return false;
    for (size_t i = 0; i < pattern.length(); ++i)
    {
        const wxUniChar c = name[i];
        const bool fits = pattern[i] == 'd' ? (c >= '0' && c <= '9') : c == pattern[i];
        if (!fits)
            return false;
    }
    return true;
}

wxArrayString ListBackupArchives(const wxString& folder)
{
    wxArrayString files;
    wxLogNull quiet;
    if (wxDir::Exists(folder))
        wxDir::GetAllFiles(folder, &files, "*.zip", wxDIR_FILES);
    files.Sort();
    return files;
}

wxArrayString ListAutoBackupArchives(const wxString& folder)
{
    wxArrayString files;
    for (const wxString& path : ListBackupArchives(folder))
        if (IsAutoBackupFileName(wxFileName(path).GetFullName()))
            files.Add(path);
    return files;
}

bool PruneBackupArchives(const wxString& folder, size_t keep)
{
    wxArrayString files = ListAutoBackupArchives(folder);
    bool ok = true;
    wxLogNull quiet;
    while (files.size() > keep)
    {
        // The removal stands before "&& ok" so that one failure does not keep later files from
        // being tried. With 9 archives and `keep` at 7, the first two go.
        ok = wxRemoveFile(files[0]) && ok;
        files.RemoveAt(0);
    }
    return ok;
}

bool MakeAutoBackup(const wxString& folder, const wxDateTime& now)
{
    return MakeAutoBackup(folder, now, GetDatabaseDir(), TBackupProgress());
}

bool MakeAutoBackup(const wxString& folder, const wxDateTime& now, const wxString& databaseFolder,
                    const TBackupProgress& progress)
{
    {
        wxLogNull quiet;
        if (!wxDir::Exists(folder) && !wxFileName::Mkdir(folder, kPrivateFolder, wxPATH_MKDIR_FULL))
            return false;
    }
    const wxString path = WithSeparator(folder) + GetAutoBackupFileName(now);
    bool ok = true;
    if (!wxFileName::FileExists(path) || !VerifyBackupArchive(path, progress))
        ok = BackupDatabaseFiles(databaseFolder, path, progress);
    // Asked once more because a false `ok` does not tell a stop from a failure. An empty callback
    // counts as not stopped.
    if (progress && !progress(1, 1))
        return false; // stopped: the pruning waits for the next start
    PruneBackupArchives(folder, AUTO_BACKUP_KEPT);
    return ok;
}
