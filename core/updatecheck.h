// The update check: the request to the update server, the reading of its reply, and the two pages of
// its web site (download page and product page).
//
// The server is the setting OPT_APPLICATION_UPDATE_SERVER, written by hand into the configuration
// file: "http://" host [":" port] ["/"], the host a name of letters, digits, dots and hyphens (or a
// dotted IPv4 address). Empty, or anything else, counts as no server: nothing is sent and no page of
// it is opened. The program never downloads or installs anything itself.
//
// The request is a GET of "/update/check.php" with the query prod, uid, os, ver and lang, every value
// percent-encoded; uid is the installation identifier (twelve digits) and lang two letters a to z or
// empty. Only a reply "version:" (after whatever text without a colon) followed by numbers joined by
// single dots counts; anything else is no answer.
#pragma once

#include <wx/datetime.h>
#include <wx/string.h>

#include <string>

struct TUpdateServer
{
    wxString host;
    unsigned short port = 80;

    // "http://host/" or "http://host:port/".
    wxString GetRoot() const;
};

// True when `text` is a server address of the form above; `server` then holds it.
bool ParseUpdateServer(const wxString& text, TUpdateServer* server);
// The configured server; false when there is none.
bool GetUpdateServer(TUpdateServer* server);

// The language of the web addresses and the request: the first two characters of a locale name
// ("ru_RU" gives "ru") when they are letters a to z; otherwise empty.
wxString GetUpdateLanguage(const wxString& localeName);

// The installation identifier: the stored OPT_APPLICATION_UID when it is twelve digits, otherwise
// one made from `now` ("%y%m%d%H%M%S") and stored in the settings table (memory only).
wxString GetInstallationUid(const wxDateTime& now);

// RFC 3986 percent-encoding of the UTF-8 bytes of `text` (letters, digits and "-._~" stay).
wxString PercentEncode(const wxString& text);

// The path and query of the request: "/update/check.php?prod=quoravent&uid=...&os=Linux&ver=...&lang=...".
wxString BuildUpdateRequest(const wxString& uid, const wxString& version, const wxString& language);

// The version a reply reports ("3.1.220"), or empty when the reply is not a version: the text before
// its first ":" must end in "version", and the rest, white space at its end aside, must be numbers of
// at most nine digits joined by single dots. The reply must be UTF-8.
wxString ParseUpdateReply(const std::string& reply);

// True when the last number of a version from ParseUpdateReply is above GetBuildNumber().
bool IsNewerVersion(const wxString& version);

// root + language + "/download/linux/quoravent.php" and root + language + "/products/quoravent/index.php".
wxString GetDownloadPageAddress(const TUpdateServer& server, const wxString& language);
wxString GetProductPageAddress(const TUpdateServer& server, const wxString& language);
// True when `url` is exactly one of the two pages on the configured server, with a two-letter
// language (a to z) or none.
bool IsUpdateSiteAddress(const wxString& url);

// Asks the configured server for the newest version (HttpGet: about 10 seconds at most, the reply
// read up to 1 KiB). The version, or empty when there is no server, no answer or no version in it.
// Makes the installation identifier on the first request.
wxString CheckForUpdate(const wxString& localeName);

// Test seam: the time CheckForUpdate waits for the whole request, in seconds; 0 restores the 10 seconds.
void SetUpdateTimeoutForTesting(int seconds);
