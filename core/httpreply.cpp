/*
 * Collects an HTTP reply piece by piece and decides when it is complete. Add gathers bytes in
 * m_head until the blank line, where ReadHead checks status and length and moves the surplus to
 * m_body; later bytes go straight to the body. End settles a reply still open when the connection
 * closes. Once the state leaves MORE it no longer changes.
 */
#include "core/httpreply.h"

#include <cctype>
#include <cstdlib>

namespace
{
const size_t kMaxHead = 8192;

// `prefix` must be in lower case, since only the line's characters are converted.
bool StartsWithNoCase(const std::string& line, const char* prefix)
{
    for (size_t i = 0; prefix[i] != 0; ++i)
    {
        if (i >= line.size() || std::tolower(static_cast<unsigned char>(line[i])) != prefix[i])
            return false;
    }
    return true;
}

// "HTTP/1.0 200 OK" gives 200; 0 for a line that is no status line.
int StatusOf(const std::string& line)
{
    if (line.size() < 12 || line.compare(0, 7, "HTTP/1.") != 0 || line[8] != ' ')
        return 0;
    for (size_t i = 9; i < 12; ++i)
    {
        if (!std::isdigit(static_cast<unsigned char>(line[i])))
            return 0;
    }
    if (line.size() > 12 && line[12] != ' ')
        return 0;
    return std::atoi(line.c_str() + 9);
}

// The value of a Content-Length line; -1 when it is not one, -2 when its value is no number.
long LengthOf(const std::string& line)
{
    if (!StartsWithNoCase(line, "content-length:"))
        return -1;
    const char* value = line.c_str() + 15;
    while (*value == ' ' || *value == '\t')
        ++value;
    char* end = nullptr;
    const long length = std::strtol(value, &end, 10);
    return end != value && length >= 0 ? length : -2;
}
} // namespace

THttpReply::State THttpReply::Add(const char* bytes, size_t count)
{
    if (m_state != MORE)
        return m_state;
    if (m_headDone)
        m_body.append(bytes, count);
    else
    {
        m_head.append(bytes, count);
        m_state = ReadHead();
    }
    // Also runs right after ReadHead, so a short reply arriving in one piece, or an announced
    // length of 0, finishes without another read.
    if (m_state == MORE && m_headDone)
    {
        if (m_body.size() > m_maxBody)
            m_state = TOO_LARGE;
        else if (m_announced >= 0 && m_body.size() >= static_cast<size_t>(m_announced))
            m_state = m_body.size() == static_cast<size_t>(m_announced) ? DONE : FAILED;
    }
    return m_state;
}

THttpReply::State THttpReply::End()
{
    // Without an announced length the close marks the end; with one, Add would already have
    // reported DONE, so bytes are missing.
    if (m_state == MORE)
        m_state = m_headDone && m_announced < 0 ? DONE : FAILED;
    return m_state;
}

// Once the head is complete: its checks, and the bytes behind it moved into the body.
THttpReply::State THttpReply::ReadHead()
{
    const size_t end = m_head.find("\r\n\r\n");
    if (end == std::string::npos)
        return m_head.size() > kMaxHead ? FAILED : MORE;
    m_headDone = true;
    m_body = m_head.substr(end + 4);
    // Drops the blank line too, so the last header has no line break and the loop takes its end
    // from the head's size.
    m_head.resize(end);
    size_t from = 0;
    for (bool first = true; from <= m_head.size(); first = false)
    {
        size_t to = m_head.find("\r\n", from);
        if (to == std::string::npos)
            to = m_head.size();
        const std::string line = m_head.substr(from, to - from);
        from = to + 2;
        if (first)
            m_status = StatusOf(line);
        else if (LengthOf(line) == -2)
            return FAILED;
        else if (LengthOf(line) >= 0)
            m_announced = LengthOf(line);
    }
    if (m_status != 200)
        return FAILED;
    if (m_announced > static_cast<long>(m_maxBody))
        return TOO_LARGE;
    return MORE;
}
