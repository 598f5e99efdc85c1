// The reading of an HTTP/1.x reply as it arrives: status line, header lines and body, bounded in size.
// Internal to the HTTP request (httpget.cpp).
#pragma once

#include <cstddef>
#include <string>

class THttpReply
{
public:
    enum State
    {
        MORE,     // not complete yet: more bytes may follow
        DONE,     // status 200 and the whole body
        FAILED,   // no status line, another status, a head too long, a body shorter than announced
        TOO_LARGE // the body is longer than allowed
    };

    explicit THttpReply(size_t maxBody) : m_maxBody(maxBody) {}

    // Takes the next bytes of the connection; the state after them.
    State Add(const char* bytes, size_t count);
    // The connection ended (closed by the server): the final state.
    State End();
    // The body on DONE.
    const std::string& Body() const { return m_body; }

private:
    State ReadHead();

    const size_t m_maxBody;
    std::string m_head;
    std::string m_body;
    bool m_headDone = false;
    long m_announced = -1; // Content-Length, -1 when none
    int m_status = 0;
    State m_state = MORE;
};
