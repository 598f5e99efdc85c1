// One HTTP GET through the toolkit's HTTP client (wxHTTP), bounded in time (the socket timeout for
// each wait) and in size. Only a reply with the status 200 counts; redirects are not followed.
//
// It runs on the calling (GUI) thread. While the main loop runs, the toolkit's socket waits run the
// active event loop, so windows repaint and buttons answer, and AbortHttpGet from such a handler ends
// the request at once; before the main loop runs the toolkit waits blocking.
#pragma once

#include <wx/string.h>

#include <string>

enum THttpResult
{
    HTTP_DONE,      // status 200 and a body of at most the allowed size
    HTTP_FAILED,    // no connection, refused, no answer in time, closed early, another status
    HTTP_TOO_LARGE, // the body is longer than allowed
    HTTP_ABORTED    // AbortHttpGet was called while waiting
};

struct THttpRequest
{
    wxString host;
    unsigned short port = 80;
    wxString path;           // from the leading "/", query included, already escaped
    int timeoutSeconds = 10; // for each wait of the socket
    size_t maxBytes = 1024;  // the longest body accepted
};

// Sends the request and waits for its end. `body` gets the reply's body on HTTP_DONE, otherwise it is
// emptied. REQUIRES: called on the main thread; not re-entered from a handler while it waits.
THttpResult HttpGet(const THttpRequest& request, std::string* body);

// Makes a HttpGet that is waiting return HTTP_ABORTED at once (for an event handler that runs
// during the wait); harmless when none waits.
void AbortHttpGet();

// True while a HttpGet waits.
bool IsHttpGetRunning();
