// The update check without a display: the server setting, the request and its escaping, the reading
// of replies, the two site addresses, and real requests to a local server started by each test.
#include "core/clock.h"
#include "core/httpget.h"
#include "core/options.h"
#include "core/updatecheck.h"
#include "tests/support/httpserver.h"

#include <gtest/gtest.h>

#include <chrono>

namespace
{
// Each test starts from the same process-wide state: default options, a clock fixed at 10:00:00 on
// 9 March 2024 and a two-second timeout. The fixed clock is what makes the expected identifier
// 240309100000 (year, month, day, hour, minute, second, two digits each). Tests then change the
// options through UseServer or Check, and TearDown puts the state back so that tests of other
// groups in the same program don't inherit it.
class UpdateCheckTest : public testing::Test
{
protected:
    void SetUp() override
    {
        COptions::ResetToDefaults();
        SetNowForTesting(wxDateTime(9, wxDateTime::Mar, 2024, 10, 0, 0));
        // Long enough for a local answer, short enough that a hanging request doesn't stall the
        // run; the timeout tests lower it to one second.
        SetUpdateTimeoutForTesting(2);
    }
    void TearDown() override
    {
        SetUpdateTimeoutForTesting(0);
        ResetNowForTesting();
        COptions::ResetToDefaults();
    }

    static void UseServer(const wxString& address)
    {
        // The setting is stored as given, without a check here, so tests can also store addresses
        // that are not servers and see how the check treats them.
        COptions::SetString(OPT_APPLICATION_UPDATE_SERVER, address);
    }

    // CheckForUpdate in Russian against `server`, with the seconds it took.
    static wxString Check(const TestHttpServer& server, double* seconds = nullptr)
    {
        // Besides the server setting, a check can leave a newly made identifier in the options, so
        // a second Check in the same test sends the stored one. The caller's server must outlive
        // the call.
        UseServer(server.Address());
        // The steady clock is separate from the fixed test clock and is not moved by changes of
        // the system time, so the measured seconds are real.
        const auto start = std::chrono::steady_clock::now();
        const wxString version = CheckForUpdate("ru_RU");
        if (seconds)
            *seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        return version;
    }
};
} // namespace

TEST_F(UpdateCheckTest, OnlyAPlainHttpHostAndPortIsAServer)
{
    struct Valid
    {
        const char* text;
        const char* host;
        unsigned port;
        const char* root;
    } valid[] = {
        {"http://127.0.0.1:8080", "127.0.0.1", 8080, "http://127.0.0.1:8080/"},
        {" HTTP://Updates.Example-1.org/ ", "updates.example-1.org", 80, "http://updates.example-1.org/"},
        {"http://localhost:80/", "localhost", 80, "http://localhost/"}};
    for (const Valid& v : valid)
    {
        SCOPED_TRACE(v.text);
        TUpdateServer server;
        ASSERT_TRUE(ParseUpdateServer(v.text, &server));
        EXPECT_EQ(server.host, v.host);
        EXPECT_EQ(server.port, v.port);
        EXPECT_EQ(server.GetRoot(), v.root);
    }
    // Refused are a missing or different scheme, an empty host, anything after the host and port
    // but a single slash, user names, and malformed host names. Ports 0 and 65536 lie just outside
    // the range 1 to 65535. A host in non-ASCII letters is refused too, not converted.
    const char* invalid[] = {"",
                             "127.0.0.1:8080",
                             "https://example.org",
                             "ftp://example.org",
                             "http://",
                             "http://example.org/update",
                             "http://user@example.org",
                             "http://example.org?x=1",
                             "http://example.org#top",
                             "http://exa mple.org",
                             "http://example.org:0",
                             "http://example.org:65536",
                             "http://example.org:80a",
                             "http://example.org:",
                             "http://-example.org",
                             "http://example..org",
                             "http://example.org.",
                             "http://пример.рф"};
    for (const char* text : invalid)
    {
        SCOPED_TRACE(text);
        TUpdateServer server;
        EXPECT_FALSE(ParseUpdateServer(wxString::FromUTF8(text), &server));
    }
    TUpdateServer none;
    EXPECT_FALSE(GetUpdateServer(&none)); // the default: no server
}

TEST_F(UpdateCheckTest, RequestCarriesEscapedValuesTwelveDigitIdentifierAndTwoLetterLanguage)
{
    // The order of the parameters is part of the expected text, so reordering them in the builder
    // fails here even though a server might read them alike.
    EXPECT_EQ(BuildUpdateRequest("240309100000", "3.1.4", "ru"),
              "/update/check.php?prod=quoravent&uid=240309100000&os=Linux&ver=3.1.4&lang=ru");
    // Escaping keeps a value from adding parameters of its own: "1&x=2" becomes "1%26x%3D2" and
    // stays inside uid.
    EXPECT_EQ(BuildUpdateRequest("1&x=2", "3 1", "a/b"),
              "/update/check.php?prod=quoravent&uid=1%26x%3D2&os=Linux&ver=3%201&lang=a%2Fb");
    // Letters, digits and the four marks "-._~" pass unchanged. The rest is escaped byte by byte
    // in UTF-8, so "é" gives two escapes, %C3%A9, and a space gives %20, not a plus sign.
    EXPECT_EQ(PercentEncode(wxString::FromUTF8("Az09-._~ +?#%é")), "Az09-._~%20%2B%3F%23%25%C3%A9");

    // A language is two lower-case ASCII letters, alone or before an underscore; otherwise it is
    // empty. The last case begins with Cyrillic letters that look like Latin ones.
    struct Language
    {
        const char* locale;
        const char* language;
    } languages[] = {{"ru_RU", "ru"}, {"de_DE", "de"}, {"en", "en"}, {"", ""},     {"C", ""},
                     {"RU_ru", ""},   {"r1_RU", ""},   {"r&=", ""},  {"ру_RU", ""}};
    for (const Language& l : languages)
        EXPECT_EQ(GetUpdateLanguage(wxString::FromUTF8(l.locale)), l.language) << l.locale;

    // The identifier is made once from the clock; a stored one that is not twelve digits is made anew.
    struct Uid
    {
        // A stored value of twelve digits is kept even when it differs from the clock, as
        // 231231235959 does. Eleven digits and a letter, or thirteen digits, are replaced.
        const char* stored;
        const char* sent;
    } uids[] = {{"", "240309100000"},
                {"231231235959", "231231235959"},
                {"1234", "240309100000"},
                {"24030910000x", "240309100000"},
                {"2403091000001", "240309100000"},
                {"1&lang=xx&a=", "240309100000"}};
    for (const Uid& u : uids)
    {
        SCOPED_TRACE(u.stored);
        COptions::SetString(OPT_APPLICATION_UID, u.stored);
        EXPECT_EQ(GetInstallationUid(GetNow()), u.sent);
        // The identifier is written back to the options as well as returned, which is what keeps
        // it the same for later requests.
        EXPECT_EQ(COptions::GetString(OPT_APPLICATION_UID), u.sent);
    }
}

TEST_F(UpdateCheckTest, OnlyVersionFollowedByNumbersAndDotsIsAVersion)
{
    struct Case
    {
        // A std::string rather than a C string, because one reply ends in a zero byte:
        // "version:3.1.220" is 15 bytes, and the given length of 16 keeps the zero in the reply,
        // which must then be refused.
        std::string reply;
        const char* version; // "" for none
        // The edge lies between 3.1.219 and 3.1.220. Numbers are compared, not text: as text
        // "3.1.4" would sort above "3.1.220" and count as newer.
        bool newer;
    } cases[] = {
        {"version:3.1.220", "3.1.220", true},
        {"version:3.1.219", "3.1.219", false},
        {"version:3.1.220\r\n", "3.1.220", true},
        {"version:300", "300", true},
        {"quoravent version:3.1.4", "3.1.4", false},
        {"version:", "", false},
        {"release:3.1.220", "", false},
        {"Version:3.1.220", "", false},
        {"version:3.1.x", "", false},
        {"version: 3.1.220", "", false},
        {"version:3..220", "", false},
        {"version:3.1.", "", false},
        {"version:.220", "", false},
        {"version:3.1.1234567890", "", false},
        {"version:-3", "", false},
        {"version:3.1.220:1", "", false},
        {"<html><body>version:3.1.220</body></html>", "", false},
        {"<html><head><title>404</title></head></html>", "", false},
        {std::string("version:3.1.220\0", 16), "", false},
        {"version:3.1.\xff", "", false},
        {"", "", false},
    };
    // Text before "version:" and a line end after the number are accepted. Other trailing
    // characters, empty parts between dots and a ten-digit part make the whole reply invalid; no
    // valid beginning is salvaged from it.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.reply);
        const wxString version = ParseUpdateReply(c.reply);
        EXPECT_EQ(version, c.version);
        if (!version.empty())
        {
            EXPECT_EQ(IsNewerVersion(version), c.newer);
        }
    }
}

TEST_F(UpdateCheckTest, OnlyTheTwoPagesOfTheConfiguredServerAreSiteAddresses)
{
    TUpdateServer server;
    ASSERT_TRUE(ParseUpdateServer("http://127.0.0.1:8080", &server));
    EXPECT_EQ(GetDownloadPageAddress(server, "ru"), "http://127.0.0.1:8080/ru/download/linux/quoravent.php");
    EXPECT_EQ(GetProductPageAddress(server, "ru"), "http://127.0.0.1:8080/ru/products/quoravent/index.php");
    // An empty language leaves its place in the path empty, hence the double slash. The same
    // address must be recognised below, or the program would refuse a page address it built
    // itself.
    EXPECT_EQ(GetDownloadPageAddress(server, ""), "http://127.0.0.1:8080//download/linux/quoravent.php");

    const char* pages[] = {"http://127.0.0.1:8080/ru/download/linux/quoravent.php",
                           "http://127.0.0.1:8080/de/products/quoravent/index.php",
                           "http://127.0.0.1:8080//download/linux/quoravent.php"};
    // Near misses of a valid page: another port, no port, a three-letter or upper-case language, a
    // query, a path climbing with "..", and other schemes. The address has to match as a whole,
    // not just begin like the server's.
    const char* others[] = {"http://127.0.0.1:8081/ru/download/linux/quoravent.php",
                            "http://127.0.0.1/ru/download/linux/quoravent.php",
                            "http://127.0.0.1:8080/rus/download/linux/quoravent.php",
                            "http://127.0.0.1:8080/RU/download/linux/quoravent.php",
                            "http://127.0.0.1:8080/ru/download/linux/quoravent.php?x=1",
                            "http://127.0.0.1:8080/ru/download/linux/../../../etc/passwd",
                            "http://127.0.0.1:8080/",
                            "file:///etc/passwd",
                            "javascript:alert(1)",
                            ""};
    // This loop must run before UseServer: with the default options even the right pages are
    // refused.
    for (const char* url : pages)
        EXPECT_FALSE(IsUpdateSiteAddress(url)) << "no server configured: " << url;
    UseServer("http://127.0.0.1:8080");
    for (const char* url : pages)
        EXPECT_TRUE(IsUpdateSiteAddress(url)) << url;
    for (const char* url : others)
        EXPECT_FALSE(IsUpdateSiteAddress(url)) << url;
}

TEST_F(UpdateCheckTest, ARealRequestGivesTheVersionOnlyForAPlainAnswer)
{
    {
        TestHttpServer server(TestHttpServer::ANSWER, TestHttpServer::Reply(200, "version:3.1.220"));
        EXPECT_EQ(Check(server), "3.1.220");
        // An assertion that stops the test, since the next line indexes the first request.
        ASSERT_EQ(server.Requests().size(), 1u);
        EXPECT_EQ(
            server.Requests()[0],
            "GET /update/check.php?prod=quoravent&uid=240309100000&os=Linux&ver=3.1.4&lang=ru HTTP/1.0");
        EXPECT_EQ(COptions::GetString(OPT_APPLICATION_UID), "240309100000");
        // The next request sends the same identifier, made at another time.
        SetNowForTesting(wxDateTime(10, wxDateTime::Mar, 2024, 11, 0, 0));
        // An identifier made anew at this time would be 240310110000, so equal request lines show
        // that the stored one was sent.
        EXPECT_EQ(Check(server), "3.1.220");
        ASSERT_EQ(server.Requests().size(), 2u);
        EXPECT_EQ(server.Requests()[1], server.Requests()[0]);
    }

    // The body starts like a valid version, so a reader that looked only at its beginning would
    // wrongly report 3.1.220.
    const std::string huge = "version:3.1.220" + std::string(10 * 1024 * 1024, 'x');
    struct Case
    {
        const char* label;
        std::string reply;
        // An older version is still returned: CheckForUpdate reports what the server named, and
        // IsNewerVersion decides separately. Several failing replies carry a valid version in the
        // body, so the status, the redirect or the unmet length of 100 must be what rejects them.
        const char* version;
    } cases[] = {
        {"older build", TestHttpServer::Reply(200, "version:3.1.100"), "3.1.100"},
        {"no length", TestHttpServer::Reply(200, "version:3.1.220\n", false), "3.1.220"},
        {"empty version", TestHttpServer::Reply(200, "version:"), ""},
        {"not found", TestHttpServer::Reply(404, "version:3.1.220"), ""},
        {"server error", TestHttpServer::Reply(500, "version:3.1.220"), ""},
        {"redirect", "HTTP/1.0 302 Found\r\nLocation: http://127.0.0.1:1/\r\n\r\nversion:3.1.220", ""},
        {"html", TestHttpServer::Reply(200, "<!DOCTYPE html><html><body>Update</body></html>"), ""},
        {"10 MB with length", TestHttpServer::Reply(200, huge), ""},
        {"10 MB without length", TestHttpServer::Reply(200, huge, false), ""},
        {"cut short", "HTTP/1.0 200 OK\r\nContent-Length: 100\r\n\r\nversion:3.1.220", ""},
        {"no status line", "version:3.1.220", ""},
        {"closed at once", "", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        // An empty reply stands for a server that closes the connection without answering.
        TestHttpServer server(c.reply.empty() ? TestHttpServer::CLOSE : TestHttpServer::ANSWER, c.reply);
        double seconds = 0;
        EXPECT_EQ(Check(server, &seconds), c.version);
        // Two seconds is the timeout from SetUp, so a reply that ended only by running into it
        // would fail here.
        EXPECT_LT(seconds, 2.0);
    }
}

TEST_F(UpdateCheckTest, SilentServerTimesOutAndRefusedConnectionFailsAtOnce)
{
    SetUpdateTimeoutForTesting(1);
    {
        TestHttpServer server(TestHttpServer::SILENT);
        double seconds = 0;
        EXPECT_EQ(Check(server, &seconds), "");
        // The lower bound shows that the check really waited; a request failing at once would also
        // give an empty version.
        EXPECT_GE(seconds, 0.9);
        EXPECT_LT(seconds, 3.0);
        EXPECT_EQ(server.Requests().size(), 1u);
    }
    // Nothing listens on this port, so the connection is refused. Check can't be used, as it needs
    // a running server, and the time is taken by hand.
    UseServer(wxString::Format("http://127.0.0.1:%u", TestHttpServer::FreePort()));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(CheckForUpdate("ru_RU"), "");
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 1.0);
}

// Every way a request can end without a reply gives no version within the timeout, after the request
// was sent where the server took it.
TEST_F(UpdateCheckTest, EveryUnansweredRequestEndsWithinTheTimeout)
{
    SetUpdateTimeoutForTesting(1);
    const std::string reply = TestHttpServer::Reply(200, "version:3.1.220");
    struct Case
    {
        const char* label;
        TestHttpServer::Behaviour behaviour;
        std::string reply;
        // How many requests the server has recorded: none where it closes before reading, one
        // where it read the request first.
        size_t requests;
    } const cases[] = {
        {"closed at once", TestHttpServer::CLOSE, "", 0},
        {"closed after the request", TestHttpServer::ANSWER, "", 1},
        {"part of the status line", TestHttpServer::ANSWER, "HTTP/1.0 2", 1},
        {"the head without its end", TestHttpServer::ANSWER, "HTTP/1.0 200 OK\r\nContent-Length: 15\r\n", 1},
        {"silence", TestHttpServer::SILENT, "", 1},
        {"a trickle of a whole answer", TestHttpServer::TRICKLE, reply, 1},
    };
    // The trickle sends a valid answer too slowly. The limit must therefore cover the request as a
    // whole; a limit restarted by each received byte would let it run on past 1.6 seconds.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        TestHttpServer server(c.behaviour, c.reply);
        double seconds = 0;
        EXPECT_EQ(Check(server, &seconds), "");
        EXPECT_LT(seconds, 1.6);
        EXPECT_EQ(server.Requests().size(), c.requests);
    }
    UseServer(wxString::Format("http://127.0.0.1:%u", TestHttpServer::FreePort()));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(CheckForUpdate("ru_RU"), "") << "refused";
    // Half the timeout, so a refusal that waited for the timeout is caught.
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 0.5);
}

TEST_F(UpdateCheckTest, WithoutAServerNothingIsSent)
{
    // The server is running and would answer with a version, so a request sent by mistake shows up
    // both in the result and in the recorded requests.
    TestHttpServer server(TestHttpServer::ANSWER, TestHttpServer::Reply(200, "version:3.1.220"));
    // The second address has a path added and the third uses https on the port of the running
    // server; both are refused as settings, though something listens there.
    const wxString notServers[] = {"", server.Address() + "/update",
                                   "https://127.0.0.1:" + server.Address().AfterLast(':')};
    for (const wxString& setting : notServers)
    {
        UseServer(setting);
        EXPECT_EQ(CheckForUpdate("ru_RU"), "") << setting;
    }
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_EQ(COptions::GetString(OPT_APPLICATION_UID), ""); // not even the identifier is made
}
