#include "core/httpget.h"

#include <wx/log.h>
#include <wx/protocol/http.h>
#include <wx/socket.h>

#include <memory>

namespace
{
wxHTTP* g_current = nullptr; // the request waiting now
bool g_aborted = false;

// The body after a 200 answer, at most maxBytes of it; a body cut short by a timeout, or shorter than
// its announced length, is a failure.
THttpResult ReadBody(wxHTTP& http, wxInputStream& stream, size_t limit, std::string* body)
{
    long announced = -1;
    if (!http.GetHeader("Content-Length").ToLong(&announced))
        announced = -1;
    if (announced > static_cast<long>(limit))
        return HTTP_TOO_LARGE;
    char buffer[512];
    while (!g_aborted)
    {
        stream.Read(buffer, sizeof buffer);
        const size_t got = stream.LastRead();
        body->append(buffer, got);
        if (body->size() > limit)
            return HTTP_TOO_LARGE;
        if (got == 0 || stream.Eof())
            break;
    }
    if (g_aborted || (http.Error() && http.LastError() == wxSOCKET_TIMEDOUT))
        return HTTP_FAILED;
    if (announced >= 0 && body->size() != static_cast<size_t>(announced))
        return HTTP_FAILED;
    return HTTP_DONE;
}

THttpResult Fetch(wxHTTP& http, const THttpRequest& request, std::string* body)
{
    http.SetTimeout(request.timeoutSeconds);
    if (!http.Connect(request.host, request.port))
        return HTTP_FAILED;
    std::unique_ptr<wxInputStream> stream(http.GetInputStream(request.path));
    if (!stream || http.GetResponse() != 200)
        return HTTP_FAILED;
    return ReadBody(http, *stream, request.maxBytes, body);
}
} // namespace

THttpResult HttpGet(const THttpRequest& request, std::string* body)
{
    body->clear();
    wxCHECK_MSG(!g_current, HTTP_FAILED, "HttpGet re-entered");
    wxLogNull quiet;
    wxHTTP http;
    g_current = &http;
    g_aborted = false;
    THttpResult result = Fetch(http, request, body);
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
