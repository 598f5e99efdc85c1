// The day's automatic backup archive and the rule that keeps only the newest ones.
//
// Automatic archives are named after the local day ("2024-03-05.zip") in the backup folder. After
// each start only the last AUTO_BACKUP_KEPT "*.zip" files of the folder remain, in plain name order:
// every zip file directly in the folder counts (a manual "manual.zip" sorts after the dated names),
// hidden files and subfolders do not. The pruning goes by name, never by file date.
#pragma once

#include <wx/arrstr.h>
#include <wx/datetime.h>
#include <wx/string.h>

#include <cstddef>

enum
{
    AUTO_BACKUP_KEPT = 7
};

// "%Y-%m-%d.zip" of `day` in local time.
wxString GetAutoBackupFileName(const wxDateTime& day);

// The full paths of the "*.zip" files directly in `folder` (no hidden files), sorted ascending by
// character codes. Empty when the folder is missing or unreadable.
wxArrayString ListBackupArchives(const wxString& folder);

// Deletes the first archives of ListBackupArchives(folder) until at most `keep` remain. True when
// every deletion it tried succeeded (a file that cannot be deleted is dropped from the count all
// the same, so the newest `keep` are never touched).
bool PruneBackupArchives(const wxString& folder, size_t keep);

// The start-up backup: creates `folder` (0700, with parents) when missing, writes the archive of
// `now`'s day through BackupDatabase unless a file of that name already exists (at most one
// automatic archive a day), then prunes to AUTO_BACKUP_KEPT. Nothing happens when the folder cannot
// be created. False when the folder is missing, the backup failed or a deletion failed; the caller
// reports nothing (the next start tries again). REQUIRES: the database is open.
bool MakeAutoBackup(const wxString& folder, const wxDateTime& now);
