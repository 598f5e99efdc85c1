// A small HTTP server for the tests, on 127.0.0.1 and a port the system picks, on a thread of its
// own. Every connection gets the same behaviour, one at a time; the first line of each request is
// recorded. It stops when destroyed, and by itself after a minute.
#pragma once

#include <wx/string.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class TestHttpServer
{
public:
    enum Behaviour
    {
        ANSWER, // after the request's head: the reply bytes, then the connection is closed
        SILENT, // reads the request and sends nothing until the server stops
        CLOSE,  // closes every connection at once
        TRICKLE // as ANSWER, but one byte of the reply every 100 ms
    };

    explicit TestHttpServer(Behaviour behaviour, std::string reply = std::string());
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    unsigned short Port() const { return m_port; }
    // "http://127.0.0.1:<port>".
    wxString Address() const;
    std::vector<std::string> Requests() const;

    // A whole reply: the status line, a text content type, the length unless `length` is false, the body.
    static std::string Reply(int status, const std::string& body, bool length = true);
    // A port on 127.0.0.1 where nothing listens (bound once and released).
    static unsigned short FreePort();

private:
    void Run();
    void Serve(int connection);
    bool WaitReadable(int fd, int milliseconds) const;

    const Behaviour m_behaviour;
    const std::string m_reply;
    int m_listen = -1;
    int m_stop[2] = {-1, -1};
    unsigned short m_port = 0;
    mutable std::mutex m_mutex;
    std::vector<std::string> m_requests;
    std::thread m_thread;
};
