// The day's automatic backup archive and the rule that keeps only the newest ones.
//
// Automatic archives are named after the local day ("2024-03-05.zip") in the backup folder. After
// each start only the last AUTO_BACKUP_KEPT of them remain, in plain name order. Only names of exactly
// that form ("YYYY-MM-DD.zip", digits where the letters are) count and are ever deleted: any other file
// of the folder (a "2019-tax-return.zip" or a manual "manual.zip" included) is never touched. The
// pruning goes by name, never by file date.
#pragma once

#include "dbengine/database.h"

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

// True when `name` (a bare file name) has the form of an automatic archive's name, "YYYY-MM-DD.zip".
bool IsAutoBackupFileName(const wxString& name);

// The full paths of the "*.zip" files directly in `folder` (no hidden files), sorted ascending by
// character codes: what the restore menu offers. Empty when the folder is missing or unreadable.
wxArrayString ListBackupArchives(const wxString& folder);
// Those of them that are automatic archives (IsAutoBackupFileName), in the same order.
wxArrayString ListAutoBackupArchives(const wxString& folder);

// Deletes the first archives of ListAutoBackupArchives(folder) until at most `keep` remain. True when
// every deletion it tried succeeded (a file that cannot be deleted is dropped from the count all
// the same, so the newest `keep` are never touched).
bool PruneBackupArchives(const wxString& folder, size_t keep);

// The start-up backup: creates `folder` (0700, with parents) when missing, writes the archive of
// `now`'s day through BackupDatabase unless one of that name already exists and verifies
// (VerifyBackupArchive; a damaged one is replaced by a new one), then prunes to AUTO_BACKUP_KEPT.
// Nothing happens when the folder cannot be created. False when the folder is missing or the backup
// failed; the caller tells the user without stopping the start. A failed deletion is not a failure
// (the next start tries again). REQUIRES: the database is open.
bool MakeAutoBackup(const wxString& folder, const wxDateTime& now);
// The same for the table files of `databaseFolder`, with the progress of the check of an existing
// archive and of the backup (see BackupDatabaseFiles); false as well when `progress` stopped it. Safe
// on a worker thread while the database is open.
bool MakeAutoBackup(const wxString& folder, const wxDateTime& now, const wxString& databaseFolder,
                    const TBackupProgress& progress);
