/*
 * Builds the program's paths as text and keeps them in one static cache, where an empty string
 * means not yet computed. The resources folder is the root: its subfolders derive from
 * GetResourcesDir, which derives from GetAppDir unless an override is set. The setters work by
 * writing into that cache, so they affect later calls but not strings already handed out.
 */
#include "core/folders.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/stdpaths.h>

namespace
{
const int kPrivateFolder = 0700;

// Every cached path, dropped at once by the test seam.
struct CachedPaths
{
    wxString resourcesOverride;
    wxString app, resources, backup, database, bitmaps, locale, config, help;
};

CachedPaths& Cache()
{
    static CachedPaths paths;
    return paths;
}

wxString Separator()
{
    return wxFileName::GetPathSeparators()[0];
}

wxString WithSeparator(const wxString& dir)
{
    return dir.EndsWith(Separator()) ? dir : dir + Separator();
}

// Creates `dir` with its missing parents, silently: a failure shows later, when a file in it is used.
void EnsureFolder(const wxString& dir)
{
    if (wxFileName::DirExists(dir))
        return;
    // Mutes wxWidgets' own error message for a failed Mkdir until the function returns.
    wxLogNull quiet;
    wxFileName::Mkdir(dir, kPrivateFolder, wxPATH_MKDIR_FULL);
}

// A subfolder of the resources folder, built once into `slot`.
const wxString& ResourcesSubdir(wxString& slot, const char* name)
{
    if (slot.empty())
        slot = GetResourcesDir() + name + Separator();
    return slot;
}
} // namespace

wxString GetAppDir()
{
    wxString& dir = Cache().app;
    if (dir.empty())
    {
        const wxFileName exe(wxStandardPaths::Get().GetExecutablePath());
        dir = exe.GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR);
    }
    return dir;
}

wxString GetResourcesDir()
{
    CachedPaths& paths = Cache();
    if (paths.resources.empty())
        paths.resources = paths.resourcesOverride.empty() ? GetAppDir() + "resources" + Separator()
                                                          : paths.resourcesOverride;
    return paths.resources;
}

wxString GetBackupDir()
{
    const wxString dir = ResourcesSubdir(Cache().backup, "backup");
    EnsureFolder(dir);
    return dir;
}

wxString GetDatabaseDir()
{
    // A path from SetDatabaseDirOverride already fills this slot, so the default is not built.
    const wxString dir = ResourcesSubdir(Cache().database, "database");
    EnsureFolder(dir);
    return dir;
}

wxString GetBitmapsDir()
{
    return ResourcesSubdir(Cache().bitmaps, "bitmaps");
}

wxString GetLocaleDir()
{
    return ResourcesSubdir(Cache().locale, "locale");
}

wxString GetConfigFile()
{
    wxString& file = Cache().config;
    if (file.empty())
    {
        const wxString dir = GetResourcesDir() + "config" + Separator();
        EnsureFolder(dir);
        file = dir + "config";
    }
    return file;
}

wxString GetViewConfigFile()
{
    const wxString dir = GetResourcesDir() + "config" + Separator();
    EnsureFolder(dir);
    return dir + "config";
}

wxString GetHelpFile()
{
    wxString& file = Cache().help;
    if (file.empty())
        file = GetResourcesDir() + "help" + Separator() + "help.zip";
    return file;
}

wxString GetHelpFileFor(const wxString& lang)
{
    // An empty `lang` would yield a doubled separator here, so the next line rules it out before
    // the disk is asked.
    const wxString file = GetResourcesDir() + "help" + Separator() + lang + Separator() + "help.zip";
    return !lang.empty() && wxFileExists(file) ? file : GetHelpFile();
}

void SetResourcesDirForTesting(const wxString& dir)
{
    // Replaces the whole cache first, which also discards a database override; one that is still
    // wanted must be set again afterwards.
    Cache() = CachedPaths();
    if (!dir.empty())
        Cache().resourcesOverride = WithSeparator(dir);
}

void SetDatabaseDirOverride(const wxString& dir)
{
    // An empty slot makes the next GetDatabaseDir rebuild the default from the resources folder.
    Cache().database = dir.empty() ? wxString() : WithSeparator(dir);
}
