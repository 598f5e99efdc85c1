// One HTTP/1.0 GET over the toolkit's socket client (wxSocketClient), bounded in time (one deadline for
// the connection, the request and the whole reply, however the server sends it or stays silent) and in
// size. Only a reply with the status 200 counts; redirects are not followed. The reply is read by the
// program itself (httpreply.h): a server that closes the connection, at any point, ends the request.
//
// It runs on the calling (GUI) thread. While an event loop runs there, the socket waits run it, so
// windows repaint and buttons answer, and AbortHttpGet from such a handler ends the request at once;
// elsewhere the waits block.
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
    int timeoutSeconds = 10; // for the whole request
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
