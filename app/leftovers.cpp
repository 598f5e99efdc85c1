/*
 * Builds name patterns for the kinds of leftovers and runs them over the listings of the folders,
 * collecting the deleted paths in one shared array. A listing is read in full before anything in
 * it is deleted, so removals do not disturb the directory scan.
 */
#include "app/leftovers.h"

#include "dbengine/dstable/dstable_transaction.h"
#include "dbengine/tablefiles.h"

#include <dirent.h>
#include <regex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
const char kRandom[] = "[A-Za-z0-9]{6}";

// A pattern that matches the bare file name of any table.
std::string TableNamePattern()
{
    std::string pattern;
    for (const wxString& name : GetTableFileNames())
    {
        // The dots are escaped to match only a dot: names a.x and b.x give (a\.x|b\.x).
        wxString escaped = name;
        escaped.Replace(".", "\\.");
        pattern += (pattern.empty() ? "(" : "|") + escaped.ToStdString();
    }
    return pattern + ")";
}

// A folder that cannot be opened gives an empty list. The entries "." and ".." are included; the
// callers' name or file-type tests drop them.
std::vector<std::string> Entries(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str()))
    {
        while (const dirent* entry = ::readdir(dir))
            names.emplace_back(entry->d_name);
        ::closedir(dir);
    }
    return names;
}

bool IsKind(const std::string& path, mode_t kind)
{
    // lstat describes a link itself, so a link counts neither as a plain file nor as a folder.
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && (st.st_mode & S_IFMT) == kind;
}

// Text that cannot be converted gives an empty string, which the removers treat as no folder.
std::string Bytes(const wxString& text)
{
    const wxScopedCharBuffer bytes = text.fn_str();
    return bytes.data() ? std::string(bytes.data()) : std::string();
}

// Removes the plain files of `folder` whose whole name matches `pattern`.
void RemoveMatching(const std::string& folder, const std::regex& pattern, wxArrayString& removed)
{
    if (folder.empty())
        return;
    for (const std::string& name : Entries(folder))
    {
        const std::string path = folder + name;
        if (std::regex_match(name, pattern) && IsKind(path, S_IFREG) && ::unlink(path.c_str()) == 0)
            removed.Add(wxString(path.c_str(), *wxConvFileName));
    }
}

// Removes the new-database folders of `folder` with their plain files.
void RemoveNewDatabaseFolders(const std::string& folder, wxArrayString& removed)
{
    if (folder.empty())
        return;
    const std::regex pattern(std::string("database\\.new-") + kRandom);
    for (const std::string& name : Entries(folder))
    {
        const std::string path = folder + name;
        if (!std::regex_match(name, pattern) || !IsKind(path, S_IFDIR))
            continue;
        for (const std::string& inner : Entries(path))
            if (IsKind(path + "/" + inner, S_IFREG))
                ::unlink((path + "/" + inner).c_str());
        // rmdir succeeds only on an empty folder: one that still holds a subfolder or a link stays
        // and is not reported, though its plain files are gone.
        if (::rmdir(path.c_str()) == 0)
            removed.Add(wxString(path.c_str(), *wxConvFileName));
    }
}
} // namespace

wxArrayString RemoveLeftoverFiles(const wxString& resourcesDir, const wxString& databaseDir,
                                  const wxString& backupDir)
{
    wxArrayString removed;
    const std::string tables = TableNamePattern(), random(kRandom);
    const std::string rewrite = "\\.rewrite-" + random;
    // For a table t.x this accepts t.x.rewrite-Ab12Cd, .t.x.restore-Ab12Cd and
    // .t.x.restore-Ab12Cd.rewrite-Ef34Gh.
    const std::regex database("(" + tables + rewrite + ")|(\\." + tables + "\\.restore-" + random + "(" +
                              rewrite + ")?)");
    // A journal left by a power cut may still name the copies of a restore: the open completes it first.
    if (!databaseDir.empty() && !TDSTransaction::HasChangeToRecover(databaseDir))
        RemoveMatching(Bytes(databaseDir), database, removed);
    const std::regex backup("\\.[0-9]{4}-[0-9]{2}-[0-9]{2}\\.zip\\.part-" + random);
    RemoveMatching(Bytes(backupDir), backup, removed);
    RemoveNewDatabaseFolders(Bytes(resourcesDir), removed);
    return removed;
}
