#include "Common/Files/WebDownload.h"

#include "Common/Files/ServerConnection.h"
#include "Common/Log/CLogWriter.h"
#include "platform/AtomicFile.h"
#include "platform/SystemPaths.h"

#include <wx/intl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <netdb.h>
#include <string>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

std::atomic<int> g_timeoutSeconds{60};

// A status line or header longer than this comes from no server worth waiting for.
constexpr size_t kMaxHeaderLine = 8192;
constexpr size_t kMaxHeaderLines = 100;
constexpr int kMaxRedirects = 5;

struct WebAddress
{
    std::string host;
    std::string port = "80";
    std::string path = "/";
};

bool StartsWithNoCase(const std::string& text, const char* start)
{
    for (size_t i = 0; start[i]; ++i)
        if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) != start[i])
            return false;
    return true;
}

// Only plain http: the program speaks no TLS to web servers.
bool ParseAddress(const std::string& url, WebAddress& address)
{
    if (!StartsWithNoCase(url, "http://") || url.find_first_of(" \r\n\t") != std::string::npos)
        return false;
    const std::string rest = url.substr(7);
    const size_t pathAt = rest.find_first_of("/?#");
    std::string authority = rest.substr(0, pathAt);
    if (pathAt != std::string::npos)
        address.path = rest.substr(pathAt);
    if (address.path[0] != '/')
        address.path = "/" + address.path;
    // The fragment is the browser's, never the server's.
    if (const size_t hash = address.path.find('#'); hash != std::string::npos)
        address.path.erase(hash);
    if (authority.find('@') != std::string::npos)
        return false;
    if (!authority.empty() && authority[0] == '[')
    {
        const size_t close = authority.find(']');
        if (close == std::string::npos)
            return false;
        address.host = authority.substr(1, close - 1);
        authority.erase(0, close + 1);
        if (!authority.empty() && authority[0] != ':')
            return false;
    }
    else
    {
        address.host = authority.substr(0, authority.find(':'));
        authority.erase(0, address.host.size());
    }
    if (!authority.empty())
    {
        address.port = authority.substr(1);
        if (address.port.empty() || address.port.size() > 5 ||
            address.port.find_first_not_of("0123456789") != std::string::npos)
            return false;
    }
    return !address.host.empty();
}

class CWebConnection : public CServerConnection
{
public:
    CWebConnection() : CServerConnection(std::chrono::seconds(g_timeoutSeconds.load()), nullptr) {}

    struct Answer
    {
        int status = 0;
        std::string reason;
        std::string location;
        long long length = -1;
        bool encoded = false;
    };

    /// Sends the request and reads the answer's head; false with `why` set
    /// when there is none.
    bool Ask(const WebAddress& address, Answer& answer, wxString& why)
    {
        if (Refused())
            return false;
        if (!Open(address.host, address.port))
        {
            why = _("the server was not found or did not take the connection");
            return false;
        }
        const bool v6 = address.host.find(':') != std::string::npos;
        const std::string host = (v6 ? "[" + address.host + "]" : address.host) +
                                 (address.port == "80" ? std::string() : ":" + address.port);
        if (!SendAll("GET " + address.path + " HTTP/1.0\r\nHost: " + host +
                     "\r\nAccept: */*\r\nConnection: close\r\nUser-Agent: Kestrovan\r\n\r\n"))
        {
            why = _("the server did not take the request");
            return false;
        }
        // The whole head within the time-out.
        const Clock::time_point limit = Clock::now() + Timeout();
        std::string line;
        if (!ReadLine(line, limit, kMaxHeaderLine))
            return Lost(limit, why);
        char version[16] = "";
        int status = 0;
        int used = 0;
        if (std::sscanf(line.c_str(), "%15s %3d%n", version, &status, &used) < 2 ||
            !StartsWithNoCase(version, "http/") || status < 100 || status > 599)
        {
            why = _("the server's answer is not one of a web server");
            return false;
        }
        answer.status = status;
        answer.reason = line.substr(std::min(line.size(), size_t(used)));
        while (!answer.reason.empty() && answer.reason[0] == ' ')
            answer.reason.erase(0, 1);
        for (size_t n = 0;; ++n)
        {
            if (n > kMaxHeaderLines)
            {
                why = _("the server's answer is not one of a web server");
                return false;
            }
            if (!ReadLine(line, limit, kMaxHeaderLine))
                return Lost(limit, why);
            if (line.empty())
                break;
            const size_t colon = line.find(':');
            if (colon == std::string::npos)
                continue;
            std::string value = line.substr(colon + 1);
            while (!value.empty() && (value[0] == ' ' || value[0] == '\t'))
                value.erase(0, 1);
            const std::string name = line.substr(0, colon);
            if (StartsWithNoCase(name, "location") && name.size() == 8)
                answer.location = value;
            else if (StartsWithNoCase(name, "content-length") && name.size() == 14)
            {
                char* end = nullptr;
                const long long length = std::strtoll(value.c_str(), &end, 10);
                if (end == value.c_str() || length < 0)
                {
                    why = _("the server's answer is not one of a web server");
                    return false;
                }
                answer.length = length;
            }
            else if (StartsWithNoCase(name, "transfer-encoding") && name.size() == 17 &&
                     !StartsWithNoCase(value, "identity"))
                answer.encoded = true;
        }
        return true;
    }

    /// The body to the server's end, into `part`: at most `most` bytes, at
    /// least kProgressBytes (or the end) within each time-out.
    bool Body(const Answer& answer, CFilePart& part, uint64_t most, wxString& why)
    {
        std::vector<char> buffer(65536);
        uint64_t received = 0, sinceProgress = 0;
        Clock::time_point limit = Clock::now() + Timeout();
        for (;;)
        {
            const long n = ReadSome(buffer.data(), buffer.size(), limit);
            if (n < 0)
                return Lost(limit, why);
            if (n == 0)
                break;
            received += uint64_t(n);
            if (received > most)
            {
                why = TooLarge(most);
                return false;
            }
            if (answer.length >= 0 && received > uint64_t(answer.length))
            {
                why = _("the server sent more than it said the file has");
                return false;
            }
            if (!part.Write(buffer.data(), size_t(n)))
            {
                why = _("the file could not be written in the temporary folder");
                return false;
            }
            sinceProgress += uint64_t(n);
            if (sinceProgress >= kProgressBytes)
            {
                sinceProgress = 0;
                limit = Clock::now() + Timeout();
            }
            if (answer.length >= 0 && received == uint64_t(answer.length))
                break;
        }
        if (answer.length >= 0 && received < uint64_t(answer.length))
        {
            why = _("the server stopped sending before the whole file came");
            return false;
        }
        return true;
    }

    static wxString TooLarge(uint64_t most)
    {
        return wxString::Format(_("the file is larger than %llu MB, the most a file taken in may be"),
                                static_cast<unsigned long long>(most >> 20));
    }

private:
    bool Lost(Clock::time_point limit, wxString& why)
    {
        if (Cancelled())
            return false;
        if (Clock::now() >= limit)
            why = wxString::Format(_("the server sent nothing worth waiting for in %lld seconds"),
                                   static_cast<long long>(Timeout().count()));
        else
            why = _("the server ended the connection before the whole answer came");
        return false;
    }
};

// The address a redirect names, from the one it was made from.
std::string Redirected(const WebAddress& from, const std::string& location)
{
    if (StartsWithNoCase(location, "http://") || StartsWithNoCase(location, "https://"))
        return location;
    const bool v6 = from.host.find(':') != std::string::npos;
    const std::string origin = "http://" + (v6 ? "[" + from.host + "]" : from.host) + ":" + from.port;
    if (!location.empty() && location[0] == '/')
        return location.size() > 1 && location[1] == '/' ? "http:" + location : origin + location;
    const std::string path = from.path.substr(0, from.path.find('?'));
    return origin + path.substr(0, path.rfind('/') + 1) + location;
}
}  // namespace

wxString WebAddressFileName(const wxString& url)
{
    wxString rest = url.AfterFirst(':');
    if (rest.StartsWith("//"))
        rest = rest.Mid(2).AfterFirst('/');
    rest = rest.BeforeFirst('#').BeforeFirst('?');
    return rest.AfterLast('/');
}

CWebFetch FetchWebFile(const wxString& url, const wxString& target, uint64_t most)
{
    CWebFetch fetch;
    const wxScopedCharBuffer utf8 = url.utf8_str();
    std::string address(utf8.data(), utf8.length());
    CWebConnection web;
    // An address of any length must not widen the wait beyond the screen.
    const wxString shown = url.length() > 100 ? url.Left(97) + "..." : url;
    const wxString says = wxString::Format(_("Downloading %s..."), shown);
    const wxScopedCharBuffer saysUtf8 = says.utf8_str();
    web.SetWaitSubject(std::string(saysUtf8.data(), saysUtf8.length()));
    for (int redirects = 0;; ++redirects)
    {
        WebAddress parts;
        if (!ParseAddress(address, parts))
        {
            fetch.why = redirects ? _("the server sent it on to an address that is not fetched (only http:// "
                                      "addresses are)")
                                  : _("only http:// addresses are fetched");
            break;
        }
        CWebConnection::Answer answer;
        if (!web.Ask(parts, answer, fetch.why))
            break;
        if (answer.status == 301 || answer.status == 302 || answer.status == 303 || answer.status == 307 ||
            answer.status == 308)
        {
            web.Close();
            if (answer.location.empty())
            {
                fetch.why = _("the server sent it on without saying where");
                break;
            }
            if (redirects >= kMaxRedirects)
            {
                fetch.why = wxString::Format(_("the server sent it on more than %d times"), kMaxRedirects);
                break;
            }
            address = Redirected(parts, answer.location);
            KVLOG("The web server sent the download on", wxString::FromUTF8(address.c_str()));
            continue;
        }
        if (answer.status != 200)
        {
            fetch.why = wxString::Format(_("the server answered %d %s"), answer.status,
                                         wxString::FromUTF8(answer.reason.c_str()));
            fetch.why.Trim();
            break;
        }
        if (answer.encoded)
        {
            fetch.why = _("the server's answer is not one of a web server");
            break;
        }
        if (answer.length >= 0 && uint64_t(answer.length) > most)
        {
            fetch.why = CWebConnection::TooLarge(most);
            break;
        }
        // Readable by the user alone, and marked with the run, whose next
        // start removes it if the run is killed while it comes.
        CFilePart part(target, CSystemPaths::RunPrefix("CL"));
        if (!part.IsOpen())
        {
            fetch.why = _("the file could not be written in the temporary folder");
            break;
        }
        if (web.Body(answer, part, most, fetch.why) && part.Commit())
            fetch.end = WebFetchEnd::Whole;
        else if (fetch.why.empty() && !web.Cancelled())
            fetch.why = _("the file could not be written in the temporary folder");
        break;
    }
    web.Close();
    web.EndWait();
    if (web.Cancelled())
    {
        fetch.end = WebFetchEnd::Cancelled;
        fetch.why.clear();
    }
    if (fetch.end == WebFetchEnd::Failed)
        KVLOG("The file could not be downloaded from " + url, fetch.why);
    return fetch;
}

void SetWebTimeoutSeconds(int seconds)
{
    g_timeoutSeconds = seconds;
}

int WebTimeoutSeconds()
{
    return g_timeoutSeconds;
}
