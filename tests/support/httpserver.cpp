/*
 * Serves canned HTTP replies over loopback so that client code can be tested against a real
 * socket. The constructor opens the listening socket and a stop pipe, then starts a thread that
 * accepts connections and serves them one after another. The waits in the accept loop, in reading
 * the head, in silence and between trickled bytes also watch the pipe, so the one byte the
 * destructor writes ends them early. That byte is not read back, so it stays visible to each later
 * poll. The recorded request lines are shared with the test's thread under a mutex.
 */
#include "tests/support/httpserver.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace
{
const auto kLifetime = std::chrono::seconds(60);
const size_t kMaxHead = 8192;

int ListenOnLoopback(unsigned short* port)
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return -1;
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    // Port 0 from the zeroed address lets the system choose; getsockname then overwrites the
    // address with the port it chose.
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), size) != 0 || listen(fd, 8) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0)
    {
        close(fd);
        return -1;
    }
    *port = ntohs(address.sin_port);
    return fd;
}
} // namespace

TestHttpServer::TestHttpServer(Behaviour behaviour, std::string reply)
    : m_behaviour(behaviour), m_reply(std::move(reply))
{
    m_listen = ListenOnLoopback(&m_port);
    if (m_listen >= 0 && pipe(m_stop) == 0)
        m_thread = std::thread(&TestHttpServer::Run, this);
}

TestHttpServer::~TestHttpServer()
{
    if (m_stop[1] >= 0 && write(m_stop[1], "x", 1) != 1)
    {
        // the thread ends by its lifetime instead
    }
    // Joined before the descriptors are closed, because the thread still polls them until it
    // returns.
    if (m_thread.joinable())
        m_thread.join();
    for (int fd : {m_listen, m_stop[0], m_stop[1]})
    {
        if (fd >= 0)
            close(fd);
    }
}

wxString TestHttpServer::Address() const
{
    return wxString::Format("http://127.0.0.1:%u", m_port);
}

std::vector<std::string> TestHttpServer::Requests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

std::string TestHttpServer::Reply(int status, const std::string& body, bool length)
{
    std::string reply = "HTTP/1.0 " + std::to_string(status) + " Status\r\nContent-Type: text/plain\r\n";
    if (length)
        reply += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    return reply + "\r\n" + body;
}

// Returns 0 when no socket could be opened.
unsigned short TestHttpServer::FreePort()
{
    unsigned short port = 0;
    const int fd = ListenOnLoopback(&port);
    if (fd >= 0)
        close(fd);
    return port;
}

// True when `fd` has input; false after `milliseconds` or when the server is asked to stop.
bool TestHttpServer::WaitReadable(int fd, int milliseconds) const
{
    pollfd fds[2] = {{fd, POLLIN, 0}, {m_stop[0], POLLIN, 0}};
    if (poll(fds, 2, milliseconds) <= 0)
        return false;
    // A stop request wins even when the connection has input too.
    return !(fds[1].revents & POLLIN) && (fds[0].revents & (POLLIN | POLLHUP | POLLERR));
}

void TestHttpServer::Run()
{
    const auto end = std::chrono::steady_clock::now() + kLifetime;
    while (std::chrono::steady_clock::now() < end)
    {
        pollfd fds[2] = {{m_listen, POLLIN, 0}, {m_stop[0], POLLIN, 0}};
        if (poll(fds, 2, 100) < 0 || (fds[1].revents & POLLIN))
            return;
        if (!(fds[0].revents & POLLIN))
            continue;
        const int connection = accept(m_listen, nullptr, nullptr);
        if (connection < 0)
            continue;
        Serve(connection);
        close(connection);
    }
}

void TestHttpServer::Serve(int connection)
{
    if (m_behaviour == CLOSE)
        return;
    std::string head;
    char buffer[1024];
    // Only the head is awaited, in pieces of up to 1024 bytes with up to 5 seconds for each. A
    // head that reaches 8192 bytes without its blank line is recorded and answered as it stands.
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < kMaxHead)
    {
        if (!WaitReadable(connection, 5000))
            return;
        const ssize_t got = recv(connection, buffer, sizeof buffer, 0);
        if (got <= 0)
            return;
        head.append(buffer, static_cast<size_t>(got));
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_requests.push_back(head.substr(0, head.find("\r\n")));
    }
    while (m_behaviour == SILENT)
    {
        pollfd fds[2] = {{connection, POLLIN, 0}, {m_stop[0], POLLIN, 0}};
        if (poll(fds, 2, 100) < 0 || (fds[1].revents & POLLIN))
            return;
        if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR)) &&
            recv(connection, buffer, sizeof buffer, 0) <= 0)
            return; // the client gave up
    }
    size_t sent = 0;
    while (sent < m_reply.size())
    {
        pollfd stop = {m_stop[0], POLLIN, 0};
        // The poll is also the pace: a timeout returns 0 after 100 ms and lets one byte go, so a
        // 50-byte reply takes about 5 seconds.
        if (m_behaviour == TRICKLE && poll(&stop, 1, 100) != 0)
            return; // the server stops
        const size_t part = m_behaviour == TRICKLE ? 1 : m_reply.size() - sent;
        // MSG_NOSIGNAL makes a write to a closed connection return an error instead of raising
        // SIGPIPE, which would by default end the test process.
        const ssize_t n = send(connection, m_reply.data() + sent, part, MSG_NOSIGNAL);
        if (n <= 0)
            return; // the client closed
        sent += static_cast<size_t>(n);
    }
    // Marks the end of the reply, which a client needs when there is no Content-Length.
    shutdown(connection, SHUT_WR);
}
