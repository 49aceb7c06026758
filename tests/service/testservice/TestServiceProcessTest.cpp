/*
 * Runs a test service as its own process and checks it both on the wire and through the controls
 * of TestServiceProcess. Post builds a SOAP call by hand and returns the raw HTTP answer, so the
 * tests can look for the status line and the XML as plain text. The first test takes one service
 * from start to stop, and its order matters: the log checks count the calls made before them. The
 * others cover two starts that must fail, and a second object that takes over the service of the
 * first without its changes.
 */
#include "tests/support/TestServiceProcess.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

namespace
{
// One raw SOAP POST, as a client on the wire sends it; returns the whole HTTP answer.
std::string Post(const TestServiceProcess& service, const std::string& operation, const std::string& body)
{
    const std::string url = service.Url();
    const size_t hostEnd = url.find('/', 7);
    const int port = std::atoi(url.c_str() + url.rfind(':', hostEnd) + 1);
    const std::string envelope =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SOAP-ENV:Envelope "
        "xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" xmlns:Kestrovan=\"KestrovanVelt\">"
        "<SOAP-ENV:Header><Kestrovan:KVUserAuthInfo SOAP-ENV:mustUnderstand=\"1\"><Kestrovan:m_strUser>Kestrovan"
        "</Kestrovan:m_strUser></Kestrovan:KVUserAuthInfo></SOAP-ENV:Header><SOAP-ENV:Body>" +
        body + "</SOAP-ENV:Body></SOAP-ENV:Envelope>";
    // "Connection: close" matters to the read loop below, which ends only when the peer closes or
    // the read fails. SOAPAction is the one place that names the operation when body is empty.
    const std::string request = "POST " + url.substr(hostEnd) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                "Content-Type: text/xml; charset=utf-8\r\nContent-Length: " +
                                std::to_string(envelope.size()) + "\r\nConnection: close\r\nSOAPAction: "
                                "\"KestrovanVelt/" + operation + "\"\r\n\r\n" + envelope;
    const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string answer;
    // A failed connect or a short send skips the reading, so the caller gets an empty string.
    // MSG_NOSIGNAL turns a write to a closed connection into an error; without it SIGPIPE would
    // end the whole test program.
    if (::connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::send(sock, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size()))
    {
        char buffer[8192];
        ssize_t n;
        while ((n = ::recv(sock, buffer, sizeof buffer, 0)) > 0)
            answer.append(buffer, static_cast<size_t>(n));
    }
    ::close(sock);
    return answer;
}
}  // namespace

TEST(TestServiceProcess, StartsAnswersLogsInjectsAndStops)
{
    TestServiceProcess service("sqlserver");
    ASSERT_TRUE(service.Start()) << service.Error();
    EXPECT_EQ(0u, service.Url().find("http://127.0.0.1:"));

    // Searching for the text with its closing bracket leaves the name and prefix of the result
    // element open.
    EXPECT_NE(std::string::npos, Post(service, "WS_IsOracleDSN", "").find(">false</"));
    const auto select = Post(service, "WS_ExecuteSelect",
                             "<Kestrovan:WS_ExecuteSelect><Kestrovan:strQuery>SELECT LOGINNAME AS COL FROM USRUSERS "
                             "WHERE USERID = 1</Kestrovan:strQuery></Kestrovan:WS_ExecuteSelect>");
    // The rows travel as XML text inside an XML element, so their own tags arrive escaped.
    EXPECT_NE(std::string::npos, select.find("&lt;COL&gt;admin&lt;/COL&gt;")) << select;

    auto log = service.RequestLog();
    // Exactly the two posts above. The user comes from the envelope's header, which Post fills in
    // the same way for each call.
    ASSERT_EQ(2u, log.size());
    EXPECT_EQ("WS_IsOracleDSN", log[0].operation);
    EXPECT_EQ("Kestrovan", log[1].user);
    EXPECT_EQ("SELECT LOGINNAME AS COL FROM USRUSERS WHERE USERID = 1", log[1].text);
    EXPECT_EQ("ok", log[1].outcome);

    // The last argument limits the fault to one call: the first post gets the 404 and the next is
    // answered normally. Comparing find with 0 ties the match to the status line.
    ASSERT_TRUE(service.InjectFault("WS_IsOracleDSN", TestServiceProcess::FaultMode::Http404, 1));
    EXPECT_EQ(0u, Post(service, "WS_IsOracleDSN", "").find("HTTP/1.1 404"));
    EXPECT_EQ(0u, Post(service, "WS_IsOracleDSN", "").find("HTTP/1.1 200"));
    EXPECT_FALSE(service.InjectFault("WS_NoSuchOperation", TestServiceProcess::FaultMode::Http500));

    // The registered text differs from the posted query in case and has two spaces, so this also
    // checks that neither hinders the match.
    ASSERT_TRUE(service.AddCannedAnswer("select  magic", {"COL"}, {{"42"}}));
    EXPECT_NE(std::string::npos, Post(service, "WS_ExecuteSelect",
                                      "<Kestrovan:WS_ExecuteSelect><Kestrovan:strQuery>SELECT MAGIC"
                                      "</Kestrovan:strQuery></Kestrovan:WS_ExecuteSelect>").find("42"));

    // The UPDATE comes back as one row with the single cell "1". The tab in the name must return
    // inside its cell and not split it in two.
    EXPECT_EQ((TestServiceProcess::Rows{{"1"}}), service.RunSql("UPDATE AOZONES SET NAME = 'a\tb' WHERE ID = 1"));
    EXPECT_EQ((TestServiceProcess::Rows{{"a\tb"}}), service.RunSql("SELECT NAME FROM AOZONES WHERE ID = 1"));
    ASSERT_TRUE(service.ClearLog());
    EXPECT_TRUE(service.RequestLog().empty());

    service.Stop();
    EXPECT_FALSE(service.IsRunning());
    // Post takes the port from Url(), so the address has to outlast Stop; on an empty one substr
    // would throw. Nobody listens there now, and the failed connect gives the empty answer.
    EXPECT_TRUE(Post(service, "WS_IsOracleDSN", "").empty());
}

TEST(TestServiceProcess, MissingScriptIsAClearError)
{
    const char* previous = std::getenv("KV_TESTSERVICE_SCRIPT");
    // Copied because setenv may invalidate the pointer from getenv. The pointer itself is later
    // tested only for null, which tells an unset variable from an empty one.
    const std::string saved = previous ? previous : "";
    ::setenv("KV_TESTSERVICE_SCRIPT", "/nonexistent/kvservice.py", 1);
    TestServiceProcess service;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(service.Start());
    // Fails at once rather than waiting out the start time-out, even on a loaded machine.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
    EXPECT_NE(std::string::npos, service.Error().find("/nonexistent/kvservice.py")) << service.Error();
    if (previous)
        ::setenv("KV_TESTSERVICE_SCRIPT", saved.c_str(), 1);
    else
        ::unsetenv("KV_TESTSERVICE_SCRIPT");
}

TEST(TestServiceProcess, ServiceThatCannotStartReportsItsOwnMessage)
{
    TestServiceProcess service("db2");  // refused by the script's argument check
    EXPECT_FALSE(service.Start());
    // The word is looked for in the script's own complaint, so its output has to reach Error().
    EXPECT_NE(std::string::npos, service.Error().find("dialect")) << service.Error();
    EXPECT_FALSE(service.IsRunning());
}

TEST(TestServiceProcess, AKeptServiceComesBackAsSeeded)
{
    // Declared outside the block so that it survives the first object, whose destructor must run
    // before the second one starts.
    std::string url;
    {
        TestServiceProcess first("oracle");
        ASSERT_TRUE(first.Start()) << first.Error();
        url = first.Url();
        EXPECT_EQ((TestServiceProcess::Rows{{"1"}}), first.RunSql("UPDATE AOZONES SET NAME = 'changed' WHERE ID = 1"));
        ASSERT_TRUE(first.AddCannedAnswer("SELECT MAGIC", {"COL"}, {{"42"}}));
        // Given for "*" and without a count, so it would still hit the posts below if the handover
        // did not clear it.
        ASSERT_TRUE(first.InjectFault("*", TestServiceProcess::FaultMode::Http500));
    }
    TestServiceProcess second("oracle");
    ASSERT_TRUE(second.Start()) << second.Error();
    // An equal address includes an equal port, which is the sign that the same service was taken
    // over.
    EXPECT_EQ(url, second.Url()) << "the service of the test before was not kept";
    EXPECT_TRUE(second.RequestLog().empty());
    EXPECT_NE((TestServiceProcess::Rows{{"changed"}}), second.RunSql("SELECT NAME FROM AOZONES WHERE ID = 1"));
    EXPECT_NE(std::string::npos, Post(second, "WS_IsOracleDSN", "").find("HTTP/1.1 200")) << "a fault outlived its test";
    // Only the body: the headers (the date, the length) may hold "42" too.
    const std::string answer = Post(second, "WS_ExecuteSelect",
                                    "<Kestrovan:WS_ExecuteSelect><Kestrovan:strQuery>SELECT MAGIC"
                                    "</Kestrovan:strQuery></Kestrovan:WS_ExecuteSelect>");
    const size_t bodyStart = answer.find("\r\n\r\n");
    // Needed for the next check to mean anything: find from npos finds nothing, so an answer
    // without a header end would pass as free of "42".
    ASSERT_NE(std::string::npos, bodyStart);
    EXPECT_EQ(std::string::npos, answer.find("42", bodyStart)) << "a canned answer outlived its test:\n" << answer;
}
