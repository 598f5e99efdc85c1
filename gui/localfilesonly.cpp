#include "gui/localfilesonly.h"

#include <wx/filesys.h>

#include <vector>

namespace
{
// The list of handlers is the file system's own; a subclass may reach it.
class HandlerList : public wxFileSystem
{
public:
    static wxList& Get() { return m_Handlers; }
};

bool OpensNetworkAddresses(wxFileSystemHandler* handler)
{
    for (const char* address : {"http://localhost/x", "https://localhost/x", "ftp://localhost/x"})
        if (handler->CanOpen(address))
            return true;
    return false;
}
} // namespace

void RemoveNetworkFileHandlers()
{
    std::vector<wxFileSystemHandler*> network;
    for (auto node = HandlerList::Get().GetFirst(); node; node = node->GetNext())
    {
        auto* handler = static_cast<wxFileSystemHandler*>(node->GetData());
        if (OpensNetworkAddresses(handler))
            network.push_back(handler);
    }
    // Deleted here: the network module deletes only what it still finds in the list at exit.
    for (wxFileSystemHandler* handler : network)
        delete wxFileSystem::RemoveHandler(handler);
}
