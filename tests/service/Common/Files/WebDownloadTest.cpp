// A file named by a web address, fetched from a server that answers, moves
// it, refuses it, stays silent, drips, never stops or announces too much:
// each ends within its bounds, leaves nothing behind but a whole file, and
// says what failed; a Cancel ends it at once and says nothing.
#include "Common/Files/WebDownload.h"
#include "platform/PathMap.h"
#include "tests/support/LocalPaths.h"
#include "Common/Log/CLogWriter.h"
#include "tests/support/CancellingWait.h"
#include "tests/support/DecimalCommaLocale.h"
#include "tests/support/HostileWebServer.h"
#include "platform/SystemPaths.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/dir.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <csignal>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{
using Clock = std::chrono::steady_clock;

std::vector<wxString> FilesIn(const wxString& folder)
{
    wxArrayString names;
    wxDir::GetAllFiles(folder, &names, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
    return std::vector<wxString>(names.begin(), names.end());
}

class WebDownloadTest : public ::testing::Test
{
protected:
    void SetUp() override { SetWebTimeoutSeconds(1); }
    void TearDown() override { SetWebTimeoutSeconds(m_timeout); }

    const int m_timeout = WebTimeoutSeconds();
    HostileWebServer server;
    TempDir folder;
};
}  // namespace

TEST_F(WebDownloadTest, EachServerEndsWithinItsBoundsAndLeavesOnlyAWholeFile)
{
    const std::string art = "%PDF-1.4 artwork\n" + std::string(200000, 'a');
    server.Serve("/art.pdf", art);
    server.Serve("/art", art);
    struct Case
    {
        const char* path;
        uint64_t most;
        bool whole;
        const char* why;
    };
    const Case cases[] = {
        {"/art.pdf", 1 << 20, true, ""},
        {"/art", 1 << 20, true, ""},
        // Moved: the file it was moved to, never an empty one.
        {"/moved.pdf", 1 << 20, true, ""},
        {"/missing.pdf", 1 << 20, false, "the server answered 404 Not Found"},
        {"/broken.pdf", 1 << 20, false, "the server answered 500 Internal Server Error"},
        {"/silent.pdf", 1 << 20, false, "the server sent nothing worth waiting for in 1 seconds"},
        {"/drip.pdf", 1 << 20, false, "the server sent nothing worth waiting for in 1 seconds"},
        {"/endless.pdf", 1 << 20, false, "the file is larger than 1 MB, the most a file taken in may be"},
        {"/huge.pdf", 1 << 20, false, "the file is larger than 1 MB, the most a file taken in may be"},
        // What HTTP settled: a body the server compressed on the way is the
        // file once decoded, an interim answer precedes the real one, a
        // relative redirect is resolved as a browser resolves it.
        {"/gzip.pdf", 1 << 20, true, ""},
        {"/deflate.pdf", 1 << 20, true, ""},
        {"/raw-deflate.pdf", 1 << 20, true, ""},
        // A coded stream cut short is no whole file, whatever length was announced.
        {"/gzip-cut.pdf", 1 << 20, false, "the server stopped sending before the whole file came"},
        // A coded body of no byte at all is cut too: gzip's own stream is never empty.
        {"/gzip-empty.pdf", 1 << 20, false, "the server stopped sending before the whole file came"},
        {"/transfer-gzip.pdf", 1 << 20, true, ""},
        {"/brotli.pdf", 1 << 20, false, "the server sent it in an encoding that cannot be read"},
        // Decoded, the body is held to the bound as it comes, never inflated whole.
        {"/bomb.pdf", 1 << 20, false, "the file is larger than 1 MB, the most a file taken in may be"},
        // Bytes with no status line are no web server's answer (HTTP/0.9).
        {"/nine.pdf", 1 << 20, false, "the server's answer is not one of a web server"},
        {"/continue.pdf", 1 << 20, true, ""},
        // A field sent on two lines is one list (RFC 9110 5.3): coded twice is
        // decoded twice, however the codings were named.
        {"/gzip-two-lines.pdf", 1 << 20, true, ""},
        {"/gzip-listed-twice.pdf", 1 << 20, true, ""},
        // Decoding does not hang on how the network cut the body.
        {"/raw-deflate-in-pieces.pdf", 1 << 20, true, ""},
        // A head of megabytes, in one line or without end, is the server's fault.
        {"/long-head.pdf", 1 << 20, false, "the server's answer has a header larger than 256 KB, which no web server sends"},
        {"/endless-head.pdf", 1 << 20, false,
         "the server's answer has a header larger than 256 KB, which no web server sends"},
        // A length is one whole number: given twice, alike or in a list, it
        // stands; given otherwise, the answer cannot be framed.
        {"/length-twice-alike.pdf", 1 << 20, true, ""},
        {"/length-listed-alike.pdf", 1 << 20, true, ""},
        {"/length-twice.pdf", 1 << 20, false, "the server's answer gives its length otherwise than as one number of bytes"},
        {"/length-listed.pdf", 1 << 20, false, "the server's answer gives its length otherwise than as one number of bytes"},
        {"/length-exponent.pdf", 1 << 20, false,
         "the server's answer gives its length otherwise than as one number of bytes"},
        {"/length-two-numbers.pdf", 1 << 20, false,
         "the server's answer gives its length otherwise than as one number of bytes"},
        {"/length-letter.pdf", 1 << 20, false, "the server's answer gives its length otherwise than as one number of bytes"},
        {"/bad-chunk.pdf", 1 << 20, false, "the server's answer is not one of a web server"},
        // The head's bound holds for the lines after the body too.
        {"/long-trailer.pdf", 1 << 20, false,
         "the server's answer has a header larger than 256 KB, which no web server sends"},
        {"/endless-interim.pdf", 1 << 20, false,
         "the server's answer has a header larger than 256 KB, which no web server sends"},
        {"/dir/up.pdf", 1 << 20, true, ""},
        {"/loop.pdf", 1 << 20, false, "the server sent it on more than 5 times"},
        // A redirect may lead to web addresses only, and says where it led.
        {"/to-file.pdf", 1 << 20, false,
         "the server sent it on to file:///etc/passwd, an address that is not fetched (only http:// and https:// "
         "addresses are)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        // The second's time-out is for the servers that stall; the others end
        // by their own bound, which a loaded machine may take over a second
        // to reach (a long trailer counts as no progress of the body).
        const bool stalls = std::string(c.why).find("nothing worth waiting for") != std::string::npos;
        SetWebTimeoutSeconds(stalls ? 1 : 10);
        const wxString target = folder.File("CL1.pdf");
        const Clock::time_point began = Clock::now();
        const CWebFetch fetch = FetchWebFile(server.Url(c.path), target, c.most);
        EXPECT_LT(Clock::now() - began, std::chrono::seconds(15));
        EXPECT_EQ(fetch.end, c.whole ? WebFetchEnd::Whole : WebFetchEnd::Failed);
        EXPECT_EQ(fetch.why, c.why);
        if (c.whole)
        {
            EXPECT_EQ(ReadFileBytes(target), art);
            wxRemoveFile(target);
        }
        EXPECT_TRUE(FilesIn(folder.Path()).empty());
    }
    const std::string ftp = "ftp://127.0.0.1:" + std::to_string(server.Port()) + "/art.pdf";
    EXPECT_EQ(FetchWebFile(server.Url("/to-ftp.pdf"), folder.File("x"), 1 << 20).why,
              "the server sent it on to " + ftp +
                  ", an address that is not fetched (only http:// and https:// addresses are)");
    // Where the redirects led: "../art.pdf" from /dir/ is /art.pdf, never /dir/../art.pdf.
    const std::vector<std::string> asked = server.Requests();
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "/dir/../art.pdf"), 0);
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "/loop.pdf"), 6);

    // Addresses refused before any server is asked, each for its own reason.
    const std::pair<std::string, const char*> refused[] = {
        {ftp, "only http:// and https:// addresses are fetched"},
        // Not taken modulo 65536: 98831 is no port, and 33295 is never asked.
        {"http://127.0.0.1:98831/art.pdf", "its port is not a number from 1 to 65535"},
    };
    for (const auto& [url, why] : refused)
    {
        EXPECT_EQ(FetchWebFile(url, folder.File("x"), 1 << 20).why, why) << url;
        EXPECT_TRUE(FilesIn(folder.Path()).empty());
    }
}

namespace
{
// Runs `command` with the shell, its output out of sight; true when it ended well.
bool Run(const std::string& command)
{
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

// openssl's own test server on 127.0.0.1, showing the certificate `cert`.
class TlsServer
{
public:
    TlsServer(const std::string& cert, const std::string& key)
    {
        int out[2];
        if (::pipe(out) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0)
        {
            ::dup2(out[1], 1);
            ::close(out[0]);
            ::execlp("openssl", "openssl", "s_server", "-accept", "127.0.0.1:0", "-cert", cert.c_str(),
                     "-key", key.c_str(), "-www", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(out[1]);
        // It says "ACCEPT 127.0.0.1:PORT" once it listens.
        std::string said;
        char c;
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < limit)
        {
            pollfd ready{out[0], POLLIN, 0};
            if (::poll(&ready, 1, 100) <= 0)
                continue;
            if (::read(out[0], &c, 1) != 1)
                break;
            said += c;
            const size_t accept = said.find("ACCEPT ");
            if (accept != std::string::npos && c == '\n')
            {
                m_port = std::atoi(said.c_str() + said.rfind(':') + 1);
                break;
            }
        }
        ::close(out[0]);
    }
    ~TlsServer()
    {
        if (m_pid > 0)
        {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    int Port() const { return m_port; }

private:
    pid_t m_pid = -1;
    int m_port = 0;
};

const char kNewKey[] = "openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 ";

// A certificate of its own for 127.0.0.1 that no authority signed.
bool MakeSelfSigned(const TempDir& dir)
{
    return Run(std::string(kNewKey) + "-x509 -subj /CN=127.0.0.1 -keyout " + std::string(dir.File("key.pem").fn_str()) +
               " -out " + std::string(dir.File("cert.pem").fn_str()));
}

// An authority (ca.pem) and a certificate it signed for `name` (a
// subjectAltName such as "IP:127.0.0.1"), in NAME.pem and NAME.key.
bool MakeSigned(const TempDir& dir, const std::string& file, const std::string& name)
{
    const std::string at = std::string(dir.Path().fn_str()) + "/";
    if (!wxFileExists(dir.File("ca.pem")) &&
        !Run(std::string(kNewKey) + "-x509 -subj /CN=Kestrovan-Test-Authority -addext basicConstraints=critical,CA:TRUE "
             "-addext keyUsage=critical,keyCertSign -keyout " + at + "ca.key -out " + at + "ca.pem"))
        return false;
    std::FILE* ext = std::fopen((at + file + ".ext").c_str(), "w");
    if (!ext)
        return false;
    std::fprintf(ext, "subjectAltName=%s\n", name.c_str());
    std::fclose(ext);
    return Run(std::string(kNewKey) + "-subj /CN=" + file + " -keyout " + at + file + ".key -out " + at + file +
               ".csr") &&
           Run("openssl x509 -req -days 2 -in " + at + file + ".csr -CA " + at + "ca.pem -CAkey " + at +
               "ca.key -CAcreateserial -extfile " + at + file + ".ext -out " + at + file + ".pem");
}
}  // namespace

// Header names and content codings are case-insensitive (RFC 9110): a
// server that writes them in capitals is followed and decoded in a Turkish
// user's locale too, whose case rules leave "I" no "i".
TEST_F(WebDownloadTest, HeadersInCapitalsAreReadInATurkishLocale)
{
    const std::string art = "%PDF-1.4 artwork\n" + std::string(5000, 'a');
    server.Serve("/art.pdf", art);
    TempDir locales;
    ASSERT_TRUE(UseTurkishLocale(locales.Path())) << "no Turkish locale could be set up";
    const wxString target = folder.File("CL1.pdf");
    const CWebFetch fetch = FetchWebFile(server.Url("/shouted.pdf"), target, 1 << 20);
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(fetch.end, WebFetchEnd::Whole) << fetch.why;
    EXPECT_TRUE(ReadFileBytes(target) == art) << "the file is not the decoded artwork";
}

// A secure server is taken only with a certificate an authority the system
// trusts signed for it.
TEST_F(WebDownloadTest, AnHttpsServerMustShowACertificateThatIsTrusted)
{
    ASSERT_TRUE(MakeSelfSigned(folder));
    const TlsServer tls(std::string(folder.File("cert.pem").fn_str()), std::string(folder.File("key.pem").fn_str()));
    ASSERT_GT(tls.Port(), 0);
    // Nothing here waits on a silent server: the handshake of a busy machine
    // may take longer than the one second the other cases bound.
    SetWebTimeoutSeconds(30);
    const CWebFetch fetch =
        FetchWebFile("https://127.0.0.1:" + std::to_string(tls.Port()) + "/art.pdf", folder.File("x.pdf"), 1 << 20);
    EXPECT_EQ(fetch.end, WebFetchEnd::Failed);
    EXPECT_EQ(fetch.why, "the server's certificate could not be verified");
    std::vector<wxString> left = FilesIn(folder.Path());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<wxString>{folder.File("cert.pem"), folder.File("key.pem")}));
}

// A certificate a trusted authority signed is taken only from the host it
// was made out to: one made out to another host is refused as any other
// that cannot be verified.
TEST_F(WebDownloadTest, ATrustedCertificateForAnotherHostIsRefused)
{
    TempDir certs;
    ASSERT_TRUE(MakeSigned(certs, "here", "IP:127.0.0.1"));
    ASSERT_TRUE(MakeSigned(certs, "other", "DNS:other.example"));
    const wxString was = ReplaceWebAuthorities(certs.File("ca.pem"));
    SetWebTimeoutSeconds(30);
    const std::pair<const char*, const char*> cases[] = {
        {"here", ""},
        {"other", "the server's certificate could not be verified"},
    };
    for (const auto& [name, why] : cases)
    {
        SCOPED_TRACE(name);
        const TlsServer tls(std::string(certs.File(std::string(name) + ".pem").fn_str()),
                            std::string(certs.File(std::string(name) + ".key").fn_str()));
        ASSERT_GT(tls.Port(), 0);
        const CWebFetch fetch = FetchWebFile("https://127.0.0.1:" + std::to_string(tls.Port()) + "/art.pdf",
                                             folder.File("x.pdf"), 1 << 20);
        EXPECT_EQ(fetch.why, why);
        EXPECT_EQ(fetch.end, *why ? WebFetchEnd::Failed : WebFetchEnd::Whole);
        wxRemoveFile(folder.File("x.pdf"));
    }
    ReplaceWebAuthorities(was);
}

// A server outside the workstation's networks may not send the download on
// to an address inside them; one inside may, and an address the user typed
// is fetched as typed. Here 127.0.0.2 plays the outside server.
TEST_F(WebDownloadTest, AnOutsideServerCannotSendTheDownloadIntoTheWorkstationsOwnNetwork)
{
    const std::string art = "%PDF-1.4 artwork\n";
    server.Serve("/art.pdf", art);
    HostileWebServer outside("127.0.0.2");
    ASSERT_GT(outside.Port(), 0);
    outside.Serve("/art.pdf", art);
    const WebInsideRule was = ReplaceWebInsideRule([](const std::string& address) { return address != "127.0.0.2"; });
    const std::string inside = server.Url("/art.pdf");
    outside.Redirect("/to-inside.pdf", inside);
    outside.Redirect("/to-own-v6.pdf", "http://[::1]:" + std::to_string(server.Port()) + "/art.pdf");
    outside.Redirect("/to-itself.pdf", "/art.pdf");
    server.Redirect("/inside-to-outside.pdf", outside.Url("/art.pdf"));
    server.Redirect("/inside-to-inside.pdf", "/art.pdf");
    // Sent out and back in, where the connection to the inside server is
    // still open from the first request.
    server.Redirect("/out-and-back.pdf", outside.Url("/back-in.pdf"));
    outside.Redirect("/back-in.pdf", inside);
    const std::pair<std::string, std::string> cases[] = {
        {outside.Url("/to-inside.pdf"), "the server at 127.0.0.2 sent it on to " + inside +
                                            " (127.0.0.1), an address of this machine or its own network, which is "
                                            "not fetched from an outside server's word"},
        {outside.Url("/to-own-v6.pdf"), "the server at 127.0.0.2 sent it on to http://[::1]:" +
                                            std::to_string(server.Port()) +
                                            "/art.pdf (::1), an address of this machine or its own network, which "
                                            "is not fetched from an outside server's word"},
        {server.Url("/out-and-back.pdf"), "the server at 127.0.0.2 sent it on to " + inside +
                                              " (127.0.0.1), an address of this machine or its own network, which "
                                              "is not fetched from an outside server's word"},
        {outside.Url("/to-itself.pdf"), ""},
        {outside.Url("/art.pdf"), ""},
        {server.Url("/inside-to-outside.pdf"), ""},
        {server.Url("/inside-to-inside.pdf"), ""},
    };
    // A machine without IPv6 refuses such an address before any socket is asked for.
    const int v6 = ::socket(AF_INET6, SOCK_STREAM, 0);
    for (const auto& [url, why] : cases)
    {
        SCOPED_TRACE(url);
        if (v6 < 0 && url.find("v6") != std::string::npos)
            continue;
        const CWebFetch fetch = FetchWebFile(url, folder.File("CL4.pdf"), 1 << 20);
        EXPECT_EQ(fetch.why, why);
        EXPECT_EQ(fetch.end, why.empty() ? WebFetchEnd::Whole : WebFetchEnd::Failed);
        wxRemoveFile(folder.File("CL4.pdf"));
    }
    // However the inside address is spelt (a name, one number, hex or octal
    // parts, IPv4 within IPv6, "any"), and however many outside servers
    // sent it on before, it is the address reached that is judged.
    const std::string port = std::to_string(server.Port());
    const std::string spellings[] = {"localhost", "2130706433", "0x7f.1", "0177.0.0.1", "127.1", "0.0.0.0",
                                     "[::ffff:127.0.0.1]", "[::]"};
    for (size_t i = 0; i < std::size(spellings); ++i)
        outside.Redirect("/spelt-" + std::to_string(i) + ".pdf", "http://" + spellings[i] + ":" + port + "/art.pdf");
    outside.Redirect("/chain.pdf", "/spelt-1.pdf");
    for (size_t i = 0; i <= std::size(spellings); ++i)
    {
        const bool chain = i == std::size(spellings);
        SCOPED_TRACE(chain ? "chain" : spellings[i]);
        const CWebFetch fetch =
            FetchWebFile(outside.Url(chain ? "/chain.pdf" : "/spelt-" + std::to_string(i) + ".pdf"),
                         folder.File("CL5.pdf"), 1 << 20);
        EXPECT_EQ(fetch.end, WebFetchEnd::Failed);
        // A machine without IPv6 refuses an IPv6 address before any socket is asked for.
        if (v6 >= 0 || chain || spellings[i][0] != '[')
            EXPECT_NE(fetch.why.Find("an address of this machine or its own network"), wxNOT_FOUND) << fetch.why;
    }
    if (v6 >= 0)
        ::close(v6);
    ReplaceWebInsideRule(was);
    // The inside server was never asked by the outside one's word.
    const std::vector<std::string> asked = server.Requests();
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "/art.pdf"), 1);
}

TEST(WebAddressIsInside, LoopbackPrivateLinkLocalAndOwnAddressesAreInside)
{
    for (const char* inside : {"127.0.0.1", "127.8.9.10", "10.1.2.3", "172.16.0.1", "172.31.255.255", "192.168.1.1",
                               "169.254.169.254", "100.64.0.1", "0.0.0.0", "::1", "::", "fe80::1", "fd00::5",
                               "fc12::1", "::ffff:127.0.0.1", "::ffff:10.0.0.1", "64:ff9b::10.0.0.1", "64:ff9b::7f00:1",
                               "not an address"})
        EXPECT_TRUE(WebAddressIsInside(inside)) << inside;
    for (const char* outside : {"93.184.216.34", "172.32.0.1", "172.15.255.255", "192.169.0.1", "100.128.0.1",
                                "11.0.0.1", "2001:db8::1", "2a00:1450::1", "::ffff:93.184.216.34",
                                "64:ff9b::93.184.216.34"})
        EXPECT_FALSE(WebAddressIsInside(outside)) << outside;
}

TEST_F(WebDownloadTest, ACancelEndsTheWaitAtOnceAndSaysNothing)
{
    SetWebTimeoutSeconds(60);
    for (const char* path : {"/silent.pdf", "/drip.pdf"})
    {
        SCOPED_TRACE(path);
        CancellingWait wait(std::chrono::milliseconds(300));
        ScopedCallWait installed(&wait);
        const Clock::time_point began = Clock::now();
        const CWebFetch fetch = FetchWebFile(server.Url(path), folder.File("CL2.pdf"), uint64_t(1) << 40);
        // Half the time-out: ample on a loaded machine, and far from it.
        EXPECT_LT(Clock::now() - began, std::chrono::seconds(30));
        EXPECT_EQ(fetch.end, WebFetchEnd::Cancelled);
        EXPECT_TRUE(fetch.why.empty());
        EXPECT_GT(wait.asked, 0);
        EXPECT_EQ(wait.over, 1);
        EXPECT_TRUE(FilesIn(folder.Path()).empty());
    }
}

namespace
{
// The user's wait, which records what it says it waits on, and is ended
// after `after`.
class SubjectWait : public IWsCallWait
{
public:
    explicit SubjectWait(std::chrono::milliseconds after) : m_after(after) {}
    bool MayCall() override { return true; }
    bool Waiting(std::chrono::milliseconds waited) override
    {
        subjects.push_back(CWaitSubject::Current());
        return waited < m_after;
    }
    void WaitOver() override {}

    std::vector<std::string> subjects;

private:
    std::chrono::milliseconds m_after;
};
}  // namespace

// A password written in an address, the user's or one a server sent the
// download on to, is sent to that server alone: no box, wait or log line
// shows it.
TEST_F(WebDownloadTest, APasswordInAnAddressIsNeverShownNorLogged)
{
    server.Serve("/art.pdf", "%PDF-1.4 artwork\n");
    CPathMap::SetTable({{"C:\\dblogs", folder.Path()}});
    CLogWriter::Reset();
    CLogWriter::Instance("C:\\dblogs");
    const std::string at = "127.0.0.1:" + std::to_string(server.Port());
    const std::pair<std::string, const char*> cases[] = {
        {"http://ann:s3cret@" + at + "/missing.pdf", "the server answered 404 Not Found"},
        {"http://ann:s3cret@" + at + "/creds-to-ftp.pdf",
         "the server sent it on to ftp://ann:***@127.0.0.1:PORT/art.pdf, an address that is not fetched (only "
         "http:// and https:// addresses are)"},
        {"http://" + at + "/creds-to-art.pdf", ""},
    };
    for (const auto& [url, why] : cases)
    {
        SCOPED_TRACE(url);
        wxString expected = why;
        expected.Replace("PORT", std::to_string(server.Port()));
        const CWebFetch fetch = FetchWebFile(url, folder.File("CL3.pdf"), 1 << 20);
        EXPECT_EQ(fetch.why, expected);
        if (fetch.end == WebFetchEnd::Whole)
            wxRemoveFile(folder.File("CL3.pdf"));
    }
    {
        SubjectWait wait(std::chrono::milliseconds(300));
        ScopedCallWait installed(&wait);
        EXPECT_EQ(FetchWebFile("http://ann:s3cret@" + at + "/silent.pdf", folder.File("CL3.pdf"), 1 << 20).end,
                  WebFetchEnd::Cancelled);
        ASSERT_FALSE(wait.subjects.empty());
        EXPECT_EQ(wait.subjects[0], "Downloading http://ann:***@" + at + "/silent.pdf...");
    }
    const std::string log = ReadFileBytes(LocalPathOf(CLogWriter::Get()->GetPath()));
    CLogWriter::Reset();
    CPathMap::SetTable({});
    EXPECT_NE(log.find("ann:***@"), std::string::npos) << log;
    EXPECT_EQ(log.find("s3cret"), std::string::npos) << log;
}

TEST(WebAddressShown, LeavesOutThePasswordAlone)
{
    const std::pair<const char*, const char*> cases[] = {
        {"http://ann:s3cret@host/a.pdf", "http://ann:***@host/a.pdf"},
        {"https://ann:p@ss@host:8080/x?to=a@b#c", "https://ann:***@host:8080/x?to=a@b#c"},
        {"HTTP://:s3cret@[::1]/", "HTTP://:***@[::1]/"},
        {"http://ann@host/a.pdf", "http://ann@host/a.pdf"},
        {"http://host/mail:a@b.pdf", "http://host/mail:a@b.pdf"},
        {"http://host?q=a:b@c", "http://host?q=a:b@c"},
        {"not an address", "not an address"},
    };
    for (const auto& [url, shown] : cases)
        EXPECT_EQ(WebAddressShown(url), shown) << url;
}

TEST(WebAddressFileName, IsTheLastPartOfThePath)
{
    const std::pair<const char*, const char*> cases[] = {
        {"http://127.0.0.1:8000/a/b/art.pdf", "art.pdf"},
        {"http://127.0.0.1:8000/file", "file"},
        {"http://www.example.com", ""},
        {"http://host/x/art.eps?size=1.5#p.2", "art.eps"},
        // Percent escapes are bytes of UTF-8 text; their hex digits in either case.
        {"http://host/x/art%20file.pdf", "art file.pdf"},
        {"http://host/M%C3%BCller%20%e2%82%ac.jpg", "M\u00fcller \u20ac.jpg"},
        {"http://host/100%25%2Ejpg", "100%.jpg"},
        {"http://host/a%2Fb.jpg?x=%41", "a/b.jpg"},
        {"http://host/line%0Abreak.jpg", "line\nbreak.jpg"},
        // Not an escape, or not UTF-8 once decoded: kept as given.
        {"http://host/odd%2.jpg", "odd%2.jpg"},
        {"http://host/pct%zz.jpg", "pct%zz.jpg"},
        {"http://host/latin%FC.jpg", "latin%FC.jpg"},
    };
    for (const auto& [url, name] : cases)
        EXPECT_EQ(WebAddressFileName(url), wxString::FromUTF8(name)) << url;
}

// A download in the temporary folder is the user's alone while it comes, and
// what a run killed mid-download left there goes at the next start.
TEST_F(WebDownloadTest, AKilledDownloadLeavesNothingReadableByOthersAndItsPartGoesAtTheNextStart)
{
    SetWebTimeoutSeconds(60);
    CSystemPaths::ReplaceTempFolder(folder.Path());
    const wxString target = folder.File(CSystemPaths::RunPrefix("CL") + "abcdef.pdf");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        FetchWebFile(server.Url("/drip.pdf"), target, 1 << 20);
        ::_exit(0);
    }
    // The drip sends a byte every 100 ms: the part is there well within 3 s.
    std::vector<wxString> during;
    for (int i = 0; i < 60 && during.empty(); ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        during = FilesIn(folder.Path());
    }
    ASSERT_EQ(during.size(), 1u);
    struct stat info;
    ASSERT_EQ(::lstat(during[0].fn_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u) << during[0];
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    CSystemPaths::RemoveEndedRunsFiles({"CL"});
    EXPECT_TRUE(FilesIn(folder.Path()).empty()) << ::testing::PrintToString(FilesIn(folder.Path()));
    CSystemPaths::ReplaceTempFolder("");
}
