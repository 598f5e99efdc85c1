// The program's HTML windows load nothing from the network: a page that points to an http:// picture
// sends no request, while the local and archive files the help and the reports use still open.
#include "tests/app/app_fixture.h"

#include <wx/filesys.h>
#include <wx/html/htmlwin.h>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

namespace
{
// A local port that counts the connections made to it, closing each at once (a waiting request
// would hold the page).
class CountingServer
{
public:
    CountingServer()
    {
        m_fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 && listen(m_fd, 8) == 0 &&
            getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { Serve(); });
    }
    ~CountingServer()
    {
        m_stop = true;
        m_thread.join();
        close(m_fd);
    }
    int Port() const { return m_port; }
    int Connections() const { return m_connections; }

private:
    void Serve()
    {
        while (!m_stop)
        {
            pollfd wait = {m_fd, POLLIN, 0};
            if (poll(&wait, 1, 20) != 1)
                continue;
            const int client = accept(m_fd, nullptr, nullptr);
            if (client >= 0)
            {
                ++m_connections;
                close(client);
            }
        }
    }

    int m_fd = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_connections{0};
    std::thread m_thread;
};
} // namespace

TEST_F(AppTest, HtmlWindowsLoadNothingFromTheNetwork)
{
    WriteQuietConfig();
    ASSERT_TRUE(Start());
    ASSERT_NE(wxGetApp().GetFrame(), nullptr);
    CountingServer server;
    ASSERT_GT(server.Port(), 0);
    const wxString base = wxString::Format("127.0.0.1:%d/x.png", server.Port());

    for (const char* scheme : {"http://", "https://", "ftp://"})
        EXPECT_FALSE(wxFileSystem::HasHandlerForPath(scheme + base)) << scheme;
    auto* page = new wxHtmlWindow(wxGetApp().GetFrame());
    page->SetPage("<p>picture</p><img src=\"http://" + base + "\">");
    wxTheApp->ProcessPendingEvents();
    wxMilliSleep(100);
    EXPECT_EQ(server.Connections(), 0);
    page->Destroy();

    // The files of the program's own pages still open: a plain file and one inside an archive.
    const wxString file = Res("help/");
    EXPECT_TRUE(wxFileSystem::HasHandlerForPath(wxFileSystem::FileNameToURL(wxFileName(file))));
    EXPECT_TRUE(wxFileSystem::HasHandlerForPath("file:///tmp/book.zip#zip:index.html"));
}
