// A new database: built whole in a temporary folder, then moved into place.
#include "dbengine/database.h"
#include "dbengine/tablegate.h"

#include "core/folders.h"

#include <wx/log.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
void (*g_Hook)() = nullptr;

std::string Bytes(const wxString& text)
{
    const wxScopedCharBuffer bytes = text.fn_str();
    return bytes.data() ? std::string(bytes.data()) : std::string();
}

std::string WithoutSeparator(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

void SyncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0)
    {
        ::fsync(fd);
        ::close(fd);
    }
}

// Removes the plain entries of `folder`, then the folder.
void RemoveFolder(const std::string& folder)
{
    if (DIR* dir = ::opendir(folder.c_str()))
    {
        std::vector<std::string> names;
        while (const dirent* entry = ::readdir(dir))
        {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        ::closedir(dir);
        for (const std::string& name : names)
            ::unlink((folder + "/" + name).c_str());
    }
    ::rmdir(folder.c_str());
}

// The finished tables of `from` into the database folder `to`: the folder as a whole when `to` is
// empty, otherwise file by file, never over a file that exists.
bool MoveIntoPlace(const std::string& from, const std::string& to)
{
    const std::string parent = to.substr(0, to.find_last_of('/'));
    if ((::rmdir(to.c_str()) == 0 || errno == ENOENT) && ::rename(from.c_str(), to.c_str()) == 0)
    {
        SyncFolder(parent);
        return true;
    }
    for (const char* name : kTableFileNames)
    {
        const std::string source = from + "/" + name;
        if (::link(source.c_str(), (to + "/" + name).c_str()) != 0)
            return false;
        ::unlink(source.c_str());
    }
    SyncFolder(to);
    return true;
}
} // namespace

void SetNewDatabaseHookForTesting(void (*hook)())
{
    g_Hook = hook;
}

bool CreateNewDatabase()
{
    wxLogNull quiet;
    CloseDatabase();
    const std::string target = WithoutSeparator(Bytes(GetDatabaseDir()));
    std::string pattern = Bytes(GetResourcesDir()) + "database.new-XXXXXX";
    if (target.empty() || !::mkdtemp(&pattern[0])) // 0700
        return false;
    const std::string folder = pattern;

    SetDatabaseDirOverride(wxString(folder.c_str(), *wxConvFileName));
    bool ok = OpenDatabase() && CreateDefaultData();
    CloseDatabase();
    SetDatabaseDirOverride(wxString());
    for (const char* name : kTableFileNames)
    {
        const int fd = ::open((folder + "/" + name).c_str(), O_RDONLY | O_CLOEXEC);
        ok = ok && fd >= 0 && ::fsync(fd) == 0;
        if (fd >= 0)
            ::close(fd);
    }
    if (ok && g_Hook)
        g_Hook();
    ok = ok && MoveIntoPlace(folder, target);
    if (!ok)
    {
        for (const char* name : kTableFileNames) // a move stopped part-way takes back what it placed
            if (::access((folder + "/" + name).c_str(), F_OK) != 0)
                ::unlink((target + "/" + name).c_str());
    }
    RemoveFolder(folder); // gone after the whole-folder move; harmless then
    return ok;
}
