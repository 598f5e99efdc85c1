// Where the program's files live: everything is under the folder "resources" beside the executable.
// Every folder path ends with a separator. The paths are computed on first use and cached for the
// process; GetBackupDir, GetDatabaseDir and GetViewConfigFile create their folder whenever it is
// missing, GetConfigFile once when its path is first built. Folders are created with all missing
// parents and are private to the user (0700). A folder that cannot be created is not reported: the
// later file operations in it fail instead.
#pragma once

#include <wx/string.h>

// The folder of the running executable.
wxString GetAppDir();
// GetAppDir() + "resources/", or the folder set by SetResourcesDirForTesting.
wxString GetResourcesDir();
// GetResourcesDir() + "backup/", created when missing (checked on every call).
wxString GetBackupDir();
// GetResourcesDir() + "database/": the folder of the seven table files, created when missing
// (checked on every call).
wxString GetDatabaseDir();
// GetResourcesDir() + "bitmaps/"; never created.
wxString GetBitmapsDir();
// GetResourcesDir() + "locale/": the message catalogs; never created.
wxString GetLocaleDir();
// GetResourcesDir() + "config/config": the application part of the settings. The folder "config"
// is created when the cached path is first built.
wxString GetConfigFile();
// The same file for the view part of the settings; not cached, the folder is checked and created
// on every call.
wxString GetViewConfigFile();
// GetResourcesDir() + "help/help.zip"; never created.
wxString GetHelpFile();
// The book of the interface language `lang` (a catalog code such as "de_DE"):
// GetResourcesDir() + "help/<lang>/help.zip" when that file exists, else GetHelpFile().
wxString GetHelpFileFor(const wxString& lang);

// Makes GetDatabaseDir() answer `dir` (a separator is appended when missing) until it is called with
// the empty text, which puts back the folder under the resources folder. A new database is built in a
// temporary folder this way before it is moved into place.
void SetDatabaseDirOverride(const wxString& dir);

// Test seam: makes GetResourcesDir() answer `dir` (a separator is appended when missing) and drops
// every cached path, so all folders above follow it. An empty `dir` restores the folder beside the
// executable.
void SetResourcesDirForTesting(const wxString& dir);
