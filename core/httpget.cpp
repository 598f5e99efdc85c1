#include "core/httpget.h"

#include <wx/evtloop.h>
#include <wx/log.h>
#include <wx/protocol/http.h>
#include <wx/socket.h>
#include <wx/thread.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace
{
// What the caller and the worker share; the worker keeps it alive as long as it runs.
struct Exchange
{
    explicit Exchange(const THttpRequest& r) : request(r) {}

    const THttpRequest request;
    std::atomic<bool> abandoned{false};
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false; // under mutex, like the two below
    THttpResult result = HTTP_FAILED;
    std::string body;
};

std::atomic<bool> g_abort{false};
bool g_running = false;

// The body after a 200 answer, at most maxBytes of it; a body cut short by a timeout, or shorter than
// its announced length, is a failure.
THttpResult ReadBody(wxHTTP& http, wxInputStream& stream, const Exchange& exchange, std::string* body)
{
    const size_t limit = exchange.request.maxBytes;
    long announced = -1;
    if (!http.GetHeader("Content-Length").ToLong(&announced))
        announced = -1;
    if (announced > static_cast<long>(limit))
        return HTTP_TOO_LARGE;
    char buffer[512];
    while (!exchange.abandoned)
    {
        stream.Read(buffer, sizeof buffer);
        const size_t got = stream.LastRead();
        body->append(buffer, got);
        if (body->size() > limit)
            return HTTP_TOO_LARGE;
        if (got == 0 || stream.Eof())
            break;
    }
    if (exchange.abandoned || (http.Error() && http.LastError() == wxSOCKET_TIMEDOUT))
        return HTTP_FAILED;
    if (announced >= 0 && body->size() != static_cast<size_t>(announced))
        return HTTP_FAILED;
    return HTTP_DONE;
}

THttpResult Fetch(const Exchange& exchange, std::string* body)
{
    wxLogNull quiet;
    wxHTTP http;
    http.SetFlags(wxSOCKET_BLOCK); // a worker thread: no event loop dispatches for it
    http.SetTimeout(exchange.request.timeoutSeconds);
    if (!http.Connect(exchange.request.host, exchange.request.port))
        return HTTP_FAILED;
    std::unique_ptr<wxInputStream> stream(http.GetInputStream(exchange.request.path));
    if (!stream || http.GetResponse() != 200)
        return HTTP_FAILED;
    return ReadBody(http, *stream, exchange, body);
}

void Work(std::shared_ptr<Exchange> exchange)
{
    std::string body;
    const THttpResult result = Fetch(*exchange, &body);
    std::lock_guard<std::mutex> lock(exchange->mutex);
    exchange->result = result;
    exchange->body.swap(body);
    exchange->done = true;
    exchange->finished.notify_all();
}

// Waits for the worker, running the GUI thread's event loop meanwhile.
THttpResult Wait(Exchange& exchange, std::string* body)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::seconds(2 * exchange.request.timeoutSeconds);
    std::unique_lock<std::mutex> lock(exchange.mutex);
    while (!exchange.done)
    {
        if (g_abort || Clock::now() > deadline)
        {
            exchange.abandoned = true;
            return g_abort ? HTTP_ABORTED : HTTP_FAILED;
        }
        wxEventLoopBase* loop = wxEventLoopBase::GetActive();
        if (loop && wxIsMainThread())
        {
            lock.unlock();
            loop->DispatchTimeout(20);
            lock.lock();
        }
        else
            exchange.finished.wait_for(lock, std::chrono::milliseconds(20));
    }
    if (exchange.result == HTTP_DONE)
        body->swap(exchange.body);
    return exchange.result;
}
} // namespace

THttpResult HttpGet(const THttpRequest& request, std::string* body)
{
    body->clear();
    wxCHECK_MSG(!g_running, HTTP_FAILED, "HttpGet re-entered");
    if (!wxSocketBase::IsInitialized() && !wxSocketBase::Initialize())
        return HTTP_FAILED;
    auto exchange = std::make_shared<Exchange>(request);
    try
    {
        std::thread(Work, exchange).detach();
    }
    catch (const std::system_error&)
    {
        return HTTP_FAILED; // no thread to be had
    }
    g_abort = false;
    g_running = true;
    const THttpResult result = Wait(*exchange, body);
    g_running = false;
    g_abort = false;
    return result;
}

void AbortHttpGet()
{
    if (g_running)
        g_abort = true;
}

bool IsHttpGetRunning()
{
    return g_running;
}
