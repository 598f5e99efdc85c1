#include "core/httpget.h"

#include "core/httpreply.h"

#include <wx/evtloop.h>
#include <wx/log.h>
#include <wx/socket.h>
#include <wx/thread.h>

#include <chrono>

namespace
{
using Clock = std::chrono::steady_clock;

wxSocketClient* g_current = nullptr; // the request waiting now
bool g_aborted = false;

// The milliseconds left until `deadline`; false when none are.
bool TimeLeft(Clock::time_point deadline, long* milliseconds)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    *milliseconds = static_cast<long>(left);
    return left > 0 && !g_aborted;
}

bool ConnectBy(wxSocketClient& socket, const THttpRequest& request, Clock::time_point deadline)
{
    wxIPV4address address;
    if (!address.Hostname(request.host) || !address.Service(request.port))
        return false;
    if (socket.Connect(address, false))
        return true;
    long left = 0;
    if (socket.LastError() != wxSOCKET_WOULDBLOCK || !TimeLeft(deadline, &left))
        return false; // refused at once
    return socket.WaitOnConnect(left / 1000, left % 1000) && socket.IsConnected();
}

bool SendAll(wxSocketClient& socket, const std::string& text, Clock::time_point deadline)
{
    size_t sent = 0;
    long left = 0;
    while (sent < text.size() && TimeLeft(deadline, &left))
    {
        if (!socket.WaitForWrite(left / 1000, left % 1000))
            return false; // the deadline, or an abort
        socket.Write(text.data() + sent, static_cast<wxUint32>(text.size() - sent));
        if (socket.LastCount() == 0)
            return false; // closed or failed
        sent += socket.LastCount();
    }
    return sent == text.size();
}

// Reads until the reply is complete, the server closes, or the deadline passes. A socket that is
// readable but gives no bytes has been closed by the server.
THttpReply::State Receive(wxSocketClient& socket, THttpReply& reply, Clock::time_point deadline)
{
    char buffer[4096];
    long left = 0;
    THttpReply::State state = THttpReply::MORE;
    while (state == THttpReply::MORE && TimeLeft(deadline, &left))
    {
        if (!socket.WaitForRead(left / 1000, left % 1000))
            break; // the deadline, or an abort
        socket.Read(buffer, sizeof buffer);
        const wxUint32 got = socket.LastCount();
        state = got == 0 ? reply.End() : reply.Add(buffer, got);
    }
    return state == THttpReply::MORE ? THttpReply::FAILED : state;
}

std::string RequestText(const THttpRequest& request)
{
    const std::string host(request.host.utf8_str());
    return "GET " + std::string(request.path.utf8_str()) + " HTTP/1.0\r\nHost: " + host + ":" +
           std::to_string(request.port) + "\r\nConnection: close\r\n\r\n";
}

THttpResult Fetch(wxSocketClient& socket, const THttpRequest& request, std::string* body)
{
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(request.timeoutSeconds);
    if (!ConnectBy(socket, request, deadline) || !SendAll(socket, RequestText(request), deadline))
        return HTTP_FAILED;
    THttpReply reply(request.maxBytes);
    switch (Receive(socket, reply, deadline))
    {
        case THttpReply::DONE:
            *body = reply.Body();
            return HTTP_DONE;
        case THttpReply::TOO_LARGE:
            return HTTP_TOO_LARGE;
        default:
            return HTTP_FAILED;
    }
}

// The waits run the event loop where one runs on this thread, and block elsewhere.
wxSocketFlags WaitFlags()
{
    const wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    const bool dispatch = wxThread::IsMain() && loop != nullptr && loop->IsRunning();
    return dispatch ? wxSOCKET_NONE : wxSOCKET_BLOCK;
}
} // namespace

THttpResult HttpGet(const THttpRequest& request, std::string* body)
{
    body->clear();
    wxCHECK_MSG(!g_current, HTTP_FAILED, "HttpGet re-entered");
    wxLogNull quiet;
    wxSocketClient socket(WaitFlags());
    socket.SetTimeout(request.timeoutSeconds); // bounds a read that finds nothing after all
    g_current = &socket;
    g_aborted = false;
    THttpResult result = Fetch(socket, request, body);
    g_current = nullptr;
    if (g_aborted)
        result = HTTP_ABORTED;
    g_aborted = false;
    if (result != HTTP_DONE)
        body->clear();
    return result;
}

void AbortHttpGet()
{
    if (!g_current)
        return;
    g_aborted = true;
    g_current->InterruptWait();
}

bool IsHttpGetRunning()
{
    return g_current != nullptr;
}
