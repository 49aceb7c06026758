// https service addresses: the peer's certificate is checked against the
// trusted store, and a call to a peer that fails the check sends nothing.
#include "tests/support/TempDir.h"

#include "webservice/CWsCallContext.h"
#include "webservice/WsOperations.h"

#include <stdsoap2.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

// POSIX leaves the declaration of this to the program; it hands the test's environment on to the
// spawned peer.
extern char** environ;

namespace
{
// A one-answer TLS peer on a free loopback port: it answers every POST with
// a select result and notes each POST it got.
const char* kPeerScript = R"(import http.server, socketserver, ssl, sys
ANSWER = (b'<?xml version="1.0" encoding="utf-8"?><s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/envelope/">'
          b'<s:Body><WS_ExecuteSelectResponse xmlns="KestrovanVelt"><WS_ExecuteSelectResult>'
          b'<m_strXML>over tls</m_strXML></WS_ExecuteSelectResult></WS_ExecuteSelectResponse></s:Body></s:Envelope>')
class Handler(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        self.rfile.read(int(self.headers.get('Content-Length', 0)))
        with open(sys.argv[3], 'a') as log:
            log.write('POST\n')
        self.send_response(200)
        self.send_header('Content-Type', 'text/xml; charset=utf-8')
        self.send_header('Content-Length', str(len(ANSWER)))
        self.end_headers()
        self.wfile.write(ANSWER)
    def log_message(self, *args):
        pass
class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    def handle_error(self, request, address):
        pass
server = Server(('127.0.0.1', 0), Handler)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(sys.argv[1], sys.argv[2])
server.socket = context.wrap_socket(server.socket, server_side=True)
print(server.server_address[1], flush=True)
server.serve_forever()
)";

// Holds the certificate, the files and the child process of one peer. A failure in the constructor
// is not thrown but leaves the port at 0, so a test has to assert Ready() before it uses Url().
class TlsPeer
{
public:
    /// A certificate for `names` (subjectAltName entries), then the peer.
    explicit TlsPeer(const std::string& names)
    {
        const std::string dir = m_dir.Path().ToStdString();
        m_cert = dir + "/cert.pem";
        // The certificate is self-signed, so the same file can later serve as the trusted root.
        // -nodes leaves the key without a passphrase, which the script could not supply. The
        // single quotes carry names and paths through the shell, so neither may contain one.
        const std::string command = "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=kestrovan-test"
                                    " -addext 'subjectAltName=" + names + "' -keyout '" + dir + "/key.pem' -out '" +
                                    m_cert + "' >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0)
            return;
        WriteFileBytes(m_dir.File("peer.py"), kPeerScript);
        const std::string script = dir + "/peer.py", key = dir + "/key.pem", log = dir + "/posts.log",
                          out = dir + "/port.txt";
        m_log = log;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child's standard output goes to port.txt, since the script binds port 0 and prints
        // the number the system picked.
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // The script is sys.argv[0] in Python, so certificate, key and log must follow in this
        // order as 1, 2 and 3. KV_PYTHON has to be a path, as posix_spawn does not search PATH.
        const char* argv[] = {KV_PYTHON, script.c_str(), m_cert.c_str(), key.c_str(), log.c_str(), nullptr};
        // The pid is unspecified after a failed spawn. Resetting it to -1 skips the wait below and
        // keeps the destructor from signalling some other process.
        if (posix_spawn(&m_pid, KV_PYTHON, &actions, nullptr, const_cast<char**>(argv), environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        // A loaded machine can take a long while to start python; only a failure waits it out.
        for (int i = 0; i < 1200 && m_pid > 0 && m_port == 0; ++i)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            // While the file is still empty atoi gives 0 and the loop goes on, for up to 1200
            // rounds of 50 ms, or about a minute.
            m_port = std::atoi(ReadFileBytes(out).c_str());
        }
    }
    ~TlsPeer()
    {
        // The destructor body runs before the members are destroyed, so the child has ended and
        // been reaped by the time m_dir goes.
        if (m_pid > 0)
        {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    bool Ready() const { return m_port > 0; }
    std::string Url(const std::string& host) const
    {
        return "https://" + host + ":" + std::to_string(m_port) + "/WebService%202.0/KVWebservice.asmx";
    }
    const std::string& Certificate() const { return m_cert; }
    int Posts() const
    {
        // The script writes its line before it sends the answer, so a caller that has the answer
        // finds its POST counted.
        std::string log = ReadFileBytes(m_log);
        return static_cast<int>(std::count(log.begin(), log.end(), '\n'));
    }

private:
    TempDir m_dir;
    std::string m_cert;
    std::string m_log;
    pid_t m_pid = -1;
    int m_port = 0;
};

// Makes a certificate trusted the way a system-wide store would, for one test.
class TrustedFile
{
public:
    // OpenSSL takes its default CA file from this variable, so the object must exist before the
    // call that is to trust the certificate, and stay alive during it.
    explicit TrustedFile(const std::string& cert) { ::setenv("SSL_CERT_FILE", cert.c_str(), 1); }
    ~TrustedFile() { ::unsetenv("SSL_CERT_FILE"); }
};
}  // namespace

// The certificate does cover localhost, so only the missing trust can cause the refusal.
TEST(Https, UntrustedPeerIsRefusedBeforeAnythingIsSent)
{
    TlsPeer peer("DNS:localhost,IP:127.0.0.1");
    ASSERT_TRUE(peer.Ready());
    // A marker value, to show that a refused call leaves the caller's string alone.
    std::string xml = "unchanged";
    EXPECT_EQ(WsExecuteSelect(peer.Url("localhost").c_str(), "SELECT 1", xml), SOAP_SSL_ERROR);
    EXPECT_EQ(xml, "unchanged");
    EXPECT_EQ(peer.Posts(), 0);
    EXPECT_FALSE(WsLastRequestLeft());
}

TEST(Https, TrustedPeerAnswers)
{
    TlsPeer peer("DNS:localhost,IP:127.0.0.1");
    ASSERT_TRUE(peer.Ready());
    // The one difference from the test before, which ties the success to the trusted store.
    TrustedFile trusted(peer.Certificate());
    std::string xml;
    EXPECT_EQ(WsExecuteSelect(peer.Url("localhost").c_str(), "SELECT 1", xml), 0);
    EXPECT_EQ(xml, "over tls");
    EXPECT_EQ(peer.Posts(), 1);
    EXPECT_TRUE(WsLastRequestLeft());
}

TEST(Https, CertificateForAnotherHostIsRefused)
{
    TlsPeer peer("DNS:service.example.test");
    ASSERT_TRUE(peer.Ready());
    TrustedFile trusted(peer.Certificate());
    std::string xml;
    EXPECT_EQ(WsExecuteSelect(peer.Url("127.0.0.1").c_str(), "SELECT 1", xml), SOAP_SSL_ERROR);
    EXPECT_EQ(peer.Posts(), 0);
    EXPECT_FALSE(WsLastRequestLeft());
}
