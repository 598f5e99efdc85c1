/*
 * Turns the configured server, the installation identifier, the program version and the locale
 * into one HTTP request, and reduces the reply to a version text or an empty string.
 * CheckForUpdate drives that path, from GetUpdateServer through BuildUpdateRequest and HttpGet to
 * ParseUpdateReply. The web pages are built on the same parsed server, and IsUpdateSiteAddress
 * checks an address against it. Server and identifier are read from COptions at each use; the
 * timeout is held here.
 */
#include "core/updatecheck.h"

#include "core/apptexts.h"
#include "core/clock.h"
#include "core/httpget.h"
#include "core/options.h"

namespace
{
const int kDefaultTimeout = 10;
const size_t kMaxReply = 1024;
const size_t kMaxHost = 253;
const size_t kMaxNumberDigits = 9;
const wxString kDownloadPath = "/download/linux/quoravent.php";
const wxString kProductPath = "/products/quoravent/index.php";

int g_timeout = kDefaultTimeout;

bool IsAsciiLower(wxUniChar c)
{
    return c >= 'a' && c <= 'z';
}

bool IsAsciiDigit(wxUniChar c)
{
    return c >= '0' && c <= '9';
}

bool IsAllDigits(const wxString& text)
{
    for (wxUniChar c : text)
    {
        if (!IsAsciiDigit(c))
            return false;
    }
    return !text.empty();
}

// Letters, digits, dots and hyphens, starting and ending with a letter or digit, no empty label.
bool IsHostName(const wxString& host)
{
    if (host.empty() || host.length() > kMaxHost || host.Contains(".."))
        return false;
    for (wxUniChar c : host)
    {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!letter && !IsAsciiDigit(c) && c != '.' && c != '-')
            return false;
    }
    const wxUniChar first = host[0], last = host.Last();
    return first != '.' && first != '-' && last != '.' && last != '-';
}

// Numbers of 1 to 9 digits joined by single dots.
bool IsVersionText(const wxString& text)
{
    wxString rest = text;
    while (true)
    {
        // For "3.1.220" the rounds test 3, 1 and 220. A trailing dot leaves an empty rest, which
        // fails in the next round. Nine digits stay below 2^32, so a number fits even a 32-bit
        // unsigned long.
        const wxString number = rest.BeforeFirst('.');
        if (!IsAllDigits(number) || number.length() > kMaxNumberDigits)
            return false;
        if (!rest.Contains("."))
            return true;
        rest = rest.AfterFirst('.');
    }
}
} // namespace

wxString TUpdateServer::GetRoot() const
{
    return port == 80 ? wxString::Format("http://%s/", host) : wxString::Format("http://%s:%u/", host, port);
}

// `server` is written only after the whole text has passed, so a refused address leaves the
// caller's value as it was.
bool ParseUpdateServer(const wxString& text, TUpdateServer* server)
{
    wxString rest = text;
    rest.Trim(true).Trim(false);
    if (rest.Left(7).Lower() != "http://")
        return false;
    rest = rest.Mid(7);
    if (rest.EndsWith("/"))
        rest.RemoveLast();
    const wxString host = rest.BeforeFirst(':');
    unsigned long port = 80;
    if (rest.Contains(":"))
    {
        const wxString digits = rest.AfterFirst(':');
        // The digit test comes first because ToULong alone would also accept a sign or leading
        // blanks. Five digits still allow 99999, hence the range test.
        if (!IsAllDigits(digits) || digits.length() > 5 || !digits.ToULong(&port) || port == 0 ||
            port > 65535)
            return false;
    }
    if (!IsHostName(host))
        return false;
    server->host = host.Lower();
    server->port = static_cast<unsigned short>(port);
    return true;
}

bool GetUpdateServer(TUpdateServer* server)
{
    return ParseUpdateServer(COptions::GetString(OPT_APPLICATION_UPDATE_SERVER), server);
}

wxString GetUpdateLanguage(const wxString& localeName)
{
    if (localeName.length() < 2 || !IsAsciiLower(localeName[0]) || !IsAsciiLower(localeName[1]))
        return wxString();
    return localeName.Left(2);
}

wxString GetInstallationUid(const wxDateTime& now)
{
    const wxString stored = COptions::GetString(OPT_APPLICATION_UID);
    if (stored.length() == 12 && IsAllDigits(stored))
        return stored;
    // Six two-digit fields make twelve digits, so the stored value passes the test above on the
    // next call and the identifier stays the same.
    const wxString made = now.Format("%y%m%d%H%M%S");
    COptions::SetString(OPT_APPLICATION_UID, made);
    return made;
}

wxString PercentEncode(const wxString& text)
{
    wxString out;
    const wxScopedCharBuffer bytes = text.utf8_str();
    for (size_t i = 0; i < bytes.length(); ++i)
    {
        // Where char is signed, a byte above 127 would be negative and %02X would print more than
        // two digits. "é" is the bytes C3 A9 and becomes "%C3%A9".
        const unsigned char c = static_cast<unsigned char>(bytes.data()[i]);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '.' || c == '_' || c == '~')
            out += wxUniChar(c);
        else
            out += wxString::Format("%%%02X", c);
    }
    return out;
}

wxString BuildUpdateRequest(const wxString& uid, const wxString& version, const wxString& language)
{
    return "/update/check.php?prod=quoravent&uid=" + PercentEncode(uid) +
           "&os=" + PercentEncode(GetOSName()) + "&ver=" + PercentEncode(version) +
           "&lang=" + PercentEncode(language);
}

wxString ParseUpdateReply(const std::string& reply)
{
    const wxString text = wxString::FromUTF8(reply.data(), reply.size());
    if (text.empty() || !text.Contains(":") || !text.BeforeFirst(':').EndsWith("version"))
        return wxString();
    wxString version = text.AfterFirst(':');
    // Only the end is trimmed, which drops a final line break; a blank straight after the colon
    // makes the version test fail.
    version.Trim(true);
    return IsVersionText(version) ? version : wxString();
}

bool IsNewerVersion(const wxString& version)
{
    // Only the last number counts: for build 220, "3.1.221" is newer and "4.0.5" is not. An empty
    // version fails ToULong and gives false.
    unsigned long build = 0;
    return version.AfterLast('.').ToULong(&build) && build > static_cast<unsigned long>(GetBuildNumber());
}

wxString GetDownloadPageAddress(const TUpdateServer& server, const wxString& language)
{
    return server.GetRoot() + language + kDownloadPath;
}

wxString GetProductPageAddress(const TUpdateServer& server, const wxString& language)
{
    return server.GetRoot() + language + kProductPath;
}

bool IsUpdateSiteAddress(const wxString& url)
{
    TUpdateServer server;
    wxString rest;
    // The root ends in a slash, so a longer host name or another port does not match it. The
    // comparison is case-sensitive and the root's host is in lower case.
    if (!GetUpdateServer(&server) || !url.StartsWith(server.GetRoot(), &rest))
        return false;
    if (rest.length() >= 2 && IsAsciiLower(rest[0]) && IsAsciiLower(rest[1]))
        rest = rest.Mid(2);
    return rest == kDownloadPath || rest == kProductPath;
}

wxString CheckForUpdate(const wxString& localeName)
{
    TUpdateServer server;
    // Tested before the request is built, so that without a server no identifier is made or
    // stored.
    if (!GetUpdateServer(&server))
        return wxString();
    THttpRequest request;
    request.host = server.host;
    request.port = server.port;
    request.path =
        BuildUpdateRequest(GetInstallationUid(GetNow()), GetVersionString(), GetUpdateLanguage(localeName));
    request.timeoutSeconds = g_timeout;
    request.maxBytes = kMaxReply;
    std::string reply;
    if (HttpGet(request, &reply) != HTTP_DONE)
        return wxString();
    return ParseUpdateReply(reply);
}

void SetUpdateTimeoutForTesting(int seconds)
{
    g_timeout = seconds > 0 ? seconds : kDefaultTimeout;
}
