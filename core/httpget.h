// One HTTP GET through the toolkit's HTTP client (wxHTTP), bounded in time and in size.
//
// The exchange runs on a worker thread of its own with blocking sockets, so the calling thread keeps
// handling its events while it waits: on the GUI thread the active event loop is run (windows repaint,
// buttons answer), elsewhere the caller just waits. Nothing of the worker touches a window. Only a reply
// with the status 200 counts; redirects are not followed. The worker owns everything it uses: when the
// caller stops waiting (AbortHttpGet, or the deadline passed) the worker is left to end by itself
// within its socket timeout, and its result is dropped.
#pragma once

#include <wx/string.h>

#include <string>

enum THttpResult
{
    HTTP_DONE,      // status 200 and a body of at most the allowed size
    HTTP_FAILED,    // no connection, refused, closed early, another status, a broken reply
    HTTP_TOO_LARGE, // the body is longer than allowed
    HTTP_TIMEOUT,   // no answer within the time
    HTTP_ABORTED    // AbortHttpGet was called while waiting
};

struct THttpRequest
{
    wxString host;
    unsigned short port = 80;
    wxString path;           // from the leading "/", query included, already escaped
    int timeoutSeconds = 10; // for each wait of the socket; the whole exchange gets twice that
    size_t maxBytes = 1024;  // the longest body accepted
};

// Sends the request and waits for its end. `body` gets the reply's body on HTTP_DONE, otherwise it is
// emptied. REQUIRES: called on the main thread; not re-entered while it waits.
THttpResult HttpGet(const THttpRequest& request, std::string* body);

// Makes a HttpGet that is waiting return HTTP_ABORTED at once (for an event handler that runs
// during the wait); harmless when none waits.
void AbortHttpGet();

// True while a HttpGet waits.
bool IsHttpGetRunning();
