#include "Common/Files/WebDownload.h"

#include "Common/Files/ServerConnection.h"
#include "Common/Files/WebBodyDecoder.h"
#include "Common/Files/UnsavedFiles.h"
#include "Common/Log/CLogWriter.h"
#include "Common/Text/CodePage.h"
#include "Common/Text/NumberText.h"
#include "platform/AtomicFile.h"
#include "platform/SystemPaths.h"

#include <wx/intl.h>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cstdint>
#include <cctype>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <curl/curl.h>

namespace
{
std::atomic<int> g_timeoutSeconds{60};
std::mutex g_settingsLock;
// The authorities trusted, when a test names its own; else the system's.
wxString g_authorities;
WebInsideRule g_insideRule;

constexpr long kMaxRedirects = 5;
// What of a server's own words goes into a message.
constexpr size_t kMostShown = 100;
// The most bytes one answer's head may take, its lines together.
constexpr size_t kMostHeadBytes = 256 * 1024;

/// A letter of a protocol's word in lower case: A-Z alone change, whatever
/// the user's language (a Turkish locale leaves "I" as it is).
char AsciiLowerChar(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

bool StartsWithNoCase(std::string_view text, std::string_view start)
{
    if (text.size() < start.size())
        return false;
    for (size_t i = 0; i < start.size(); ++i)
        if (AsciiLowerChar(text[i]) != start[i])
            return false;
    return true;
}

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
        text.remove_suffix(1);
    return text;
}

// A server's words for the user: UTF-8 where they are, else read byte by
// byte; control characters out, and no longer than a line of a box.
wxString Shown(const std::string& text)
{
    wxString shown = wxString::FromUTF8(text.data(), text.size());
    if (shown.empty() && !text.empty())
        shown = wxString(text.data(), wxConvISO8859_1, text.size());
    wxString out;
    for (wxUniChar c : shown)
        out += c.GetValue() < 0x20 || c.GetValue() == 0x7F ? wxUniChar('?') : c;
    return out.length() > kMostShown ? out.Left(kMostShown - 3) + "..." : out;
}

// An address a server named, for the user or the log: its password out,
// then as the server's other words.
wxString ShownAddress(const std::string& address)
{
    return Shown(std::string(WebAddressShown(wxString::FromUTF8(address.data(), address.size())).utf8_str()));
}

wxString TooLarge(uint64_t most)
{
    return wxString::Format(_("the file is larger than %llu MB, the most a file taken in may be"),
                            static_cast<unsigned long long>(most >> 20));
}

void StartLibrary()
{
    static std::once_flag started;
    std::call_once(started, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The user's wait, asked as the service's calls ask it (CServerConnection).
class CWebWait : public CServerConnection
{
public:
    CWebWait() : CServerConnection(std::chrono::seconds(g_timeoutSeconds.load()), nullptr) {}
    bool GoOn() { return AskWait(Clock::now()); }
};

wxString HeadTooLarge()
{
    return wxString::Format(_("the server's answer has a header larger than %zu KB, which no web server sends"),
                            kMostHeadBytes >> 10);
}

// The address `at` holds, as the system writes it; empty for another kind.
std::string AddressText(const sockaddr* at)
{
    char text[INET6_ADDRSTRLEN] = "";
    if (at->sa_family == AF_INET)
        ::inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(at)->sin_addr, text, sizeof text);
    else if (at->sa_family == AF_INET6)
        ::inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(at)->sin6_addr, text, sizeof text);
    return text;
}

bool InsideNow(const std::string& address)
{
    std::lock_guard<std::mutex> hold(g_settingsLock);
    return g_insideRule ? g_insideRule(address) : WebAddressIsInside(address);
}

// One download: what the callbacks saw, and the part the body goes into.
struct CTransfer
{
    CURL* easy = nullptr;
    CWebWait* wait = nullptr;
    wxString target;
    uint64_t most = 0;
    uint64_t received = 0;
    // The body's bytes as sent, coded or not.
    uint64_t sent = 0;
    CWebAnswerHead head;
    std::unique_ptr<CFilePart> part;
    // The body's codings undone, from its first byte.
    std::unique_ptr<CBodyDecoder> decoder;
    // Why the body or a connection was not taken, when a callback refused it.
    wxString refused;
    // The address of the server the last request went to.
    std::string lastServer;
    // The bytes of every head the download was sent.
    uint64_t headBytes = 0;

    long Status() const
    {
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        return status;
    }

    bool OpenPart()
    {
        if (part)
            return part->IsOpen();
        // Readable by the user alone, and marked with the run, whose next
        // start removes it if the run is killed while it comes.
        part = std::make_unique<CFilePart>(target, CSystemPaths::RunPrefix("CL"));
        if (!part->IsOpen())
            refused = NotWritten();
        return part->IsOpen();
    }

    // The decoder of the answer's codings, made at the body's first byte.
    bool StartDecoder()
    {
        if (decoder)
            return true;
        decoder = std::make_unique<CBodyDecoder>(most);
        if (decoder->Start(head.Codings()))
            return true;
        refused = _("the server sent it in an encoding that cannot be read");
        return false;
    }

    // Whether the body came whole, its codings undone. A body of no byte
    // still has its codings: a coded stream is never empty, so such a body
    // was cut before its first byte.
    bool BodyWhole() { return StartDecoder() && decoder->Whole(); }

    /// Why the file could not be written: a full disk as one, by its folder.
    wxString NotWritten() const
    {
        return part && part->Failure().IsSet() ? WriteFailurePhrase(part->Failure())
                                               : _("the file could not be written in the temporary folder");
    }

    wxString StatusText(long status) const
    {
        wxString text = wxString::Format(_("the server answered %ld %s"), status, Shown(head.reason));
        return text.Trim();
    }

    static size_t Header(char* bytes, size_t size, size_t count, void* self)
    {
        auto* t = static_cast<CTransfer*>(self);
        t->head.Read(std::string_view(bytes, size * count));
        if (!t->head.LengthWhole())
        {
            t->refused = _("the server's answer gives its length otherwise than as one number of bytes");
            return 0;
        }
        // A head without end is no answer: the library holds one line to
        // its own bound, the lines together are held here, those of every
        // answer of the download together (interim answers without end
        // begin a head each).
        t->headBytes += size * count;
        if (t->headBytes > kMostHeadBytes)
        {
            t->refused = HeadTooLarge();
            return 0;
        }
        return size * count;
    }

    static size_t Body(char* bytes, size_t size, size_t count, void* self)
    {
        auto* t = static_cast<CTransfer*>(self);
        const size_t n = size * count;
        // Only a whole answer is a file: any other's body is its server's page.
        if (const long status = t->Status(); status != 200)
        {
            t->refused = t->StatusText(status);
            return 0;
        }
        if (!t->StartDecoder())
            return 0;
        // Coded, the body is held to the bound as sent too: a stream that
        // decodes to nothing is no file coming.
        t->sent += n;
        if (t->sent > t->most)
        {
            t->refused = TooLarge(t->most);
            return 0;
        }
        const bool fed = t->decoder->Feed(bytes, n, [t](const char* piece, size_t length) {
            // Decoded, the file is held to the bound as it comes.
            t->received += length;
            if (t->received > t->most)
            {
                t->refused = TooLarge(t->most);
                return false;
            }
            if (!t->OpenPart())
                return false;
            if (!t->part->Write(piece, length))
            {
                t->refused = t->NotWritten();
                return false;
            }
            return true;
        });
        if (!fed && t->refused.empty())
            t->refused = t->decoder->TooLarge() ? TooLarge(t->most)
                                                : _("the server sent it in an encoding that cannot be read");
        return fed ? n : 0;
    }

    static int Progress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
    {
        // The user's wait is asked between the library's steps (Run); once
        // it was ended, the library ends the transfer at its next step.
        return static_cast<CTransfer*>(self)->wait->Cancelled() ? 1 : 0;
    }

    // The address the user typed is reached as typed; a server outside this
    // machine's own networks may not send the download on to an address
    // inside them, where it would reach a service that trusts its own
    // network. Asked before each connection is opened and again before each
    // request, which may go over a connection still open from an earlier one.
    bool SentInside(const std::string& to)
    {
        // The server of the request before: none yet for the address typed.
        if (lastServer.empty() || InsideNow(lastServer) || !InsideNow(to))
            return false;
        refused = wxString::Format(_("the server at %s sent it on to %s (%s), an address of this machine or "
                                     "its own network, which is not fetched from an outside server's word"),
                                   lastServer, ShownAddress(head.location), to);
        KVLOG("Refused a redirect into the workstation's own network", refused);
        return true;
    }

    static curl_socket_t OpenSocket(void* self, curlsocktype, curl_sockaddr* address)
    {
        auto* t = static_cast<CTransfer*>(self);
        if (t->SentInside(AddressText(&address->addr)))
            return CURL_SOCKET_BAD;
        return ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
    }

    static int BeforeRequest(void* self, char* server, char*, int, int)
    {
        auto* t = static_cast<CTransfer*>(self);
        const std::string to = server ? server : "";
        if (t->SentInside(to))
            return CURL_PREREQFUNC_ABORT;
        t->lastServer = to;
        return CURL_PREREQFUNC_OK;
    }
};

// Whether a redirect's address leads to a web address: one relative to the
// answer's, or one whose scheme is http or https.
bool LeadsToWeb(std::string_view location)
{
    const size_t colon = location.find(':');
    if (colon == std::string_view::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(location[0])))
        return true;
    for (size_t i = 1; i < colon; ++i)
        if (!std::isalnum(static_cast<unsigned char>(location[i])) && location[i] != '+' && location[i] != '-' &&
            location[i] != '.')
            return true;
    return StartsWithNoCase(location, "http:") || StartsWithNoCase(location, "https:");
}

// Why the library ended the transfer, in the user's words: each code the
// options set in FetchWebFile let it end with (http and https only, no
// upload, no proxy or client certificate of the program's own, the
// callbacks here) has its cause; any other is named with the library's words.
wxString Why(CURLcode code, const CTransfer& t, const char* detail)
{
    switch (code)
    {
    case CURLE_UNSUPPORTED_PROTOCOL:
        // The address given is a web address (RefusedAddress): the library
        // refused where a redirect led, or an answer with no status line
        // (HTTP/0.9), which no web server of this century sends.
        if (!LeadsToWeb(t.head.location))
            return wxString::Format(_("the server sent it on to %s, an address that is not fetched (only http:// "
                                      "and https:// addresses are)"),
                                    ShownAddress(t.head.location));
        return _("the server's answer is not one of a web server");
    case CURLE_URL_MALFORMAT:
        if (!t.head.location.empty())
            return wxString::Format(_("the server sent it on to %s, which is no address"),
                                    ShownAddress(t.head.location));
        return _("it is not a web address that can be fetched");
    case CURLE_TOO_MANY_REDIRECTS:
        return wxString::Format(_("the server sent it on more than %ld times"), kMaxRedirects);
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
        return _("the server was not found or did not take the connection");
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_PROXY:
        return _("the proxy server set for this account was not found or refused the connection");
    case CURLE_OPERATION_TIMEDOUT:
        return wxString::Format(_("the server sent nothing worth waiting for in %d seconds"),
                                static_cast<int>(t.wait->Timeout().count()));
    case CURLE_FILESIZE_EXCEEDED:
        return TooLarge(t.most);
    case CURLE_PARTIAL_FILE:
        return _("the server stopped sending before the whole file came");
    case CURLE_RECV_ERROR:
        // The library tells a body in chunks it could not read so ("... in
        // chunked-encoding"): the answer's form is the server's fault, and
        // what it could not hold is a line after the body, a head's line.
        if (detail && std::strstr(detail, "in chunked-encoding"))
            return std::strstr(detail, "Out of memory") ? HeadTooLarge()
                                                        : _("the server's answer is not one of a web server");
        return _("the server ended the connection before the whole answer came");
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
        return _("the server ended the connection before the whole answer came");
    case CURLE_BAD_CONTENT_ENCODING:
        return _("the server sent it in an encoding that cannot be read");
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
        return _("the server's certificate could not be verified");
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_SHUTDOWN_FAILED:
        return _("no secure connection could be made with the server");
    case CURLE_SSL_CLIENTCERT:
        return _("the server asks for a certificate of the user's own, which is not sent");
    case CURLE_LOGIN_DENIED:
    case CURLE_AUTH_ERROR:
        return _("the server did not take the name and password of the address");
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
        return _("the server's answer is not one of a web server");
#if LIBCURL_VERSION_NUM >= 0x080600
    case CURLE_TOO_LARGE:
#endif
    case CURLE_OUT_OF_MEMORY:
        // The library's bound on one header line ends the answer so: before
        // the body, the server's head is at fault, not the workstation.
        if (!t.decoder)
            return HeadTooLarge();
        return _("the workstation had not enough memory for the download");
    case CURLE_WRITE_ERROR:
        return _("the file could not be written in the temporary folder");
    default:
        return wxString::Format(_("the download failed (%s)"),
                                wxString::FromUTF8(detail && *detail ? detail : curl_easy_strerror(code)));
    }
}

// Why the address itself cannot be fetched, before any server is asked.
wxString RefusedAddress(const std::string& address)
{
    if (!StartsWithNoCase(address, "http://") && !StartsWithNoCase(address, "https://"))
        return _("only http:// and https:// addresses are fetched");
    CURLU* parts = curl_url();
    if (!parts)
        return _("it is not a web address that can be fetched");
    const CURLUcode read = curl_url_set(parts, CURLUPART_URL, address.c_str(), 0);
    curl_url_cleanup(parts);
    switch (read)
    {
    case CURLUE_OK: return wxString();
    case CURLUE_BAD_PORT_NUMBER: return _("its port is not a number from 1 to 65535");
    default: return _("it is not a web address that can be fetched");
    }
}

// Runs the transfer to its end on this thread, asking the user's wait
// between slices; CURLE_ABORTED_BY_CALLBACK when the user ended it.
CURLcode Run(CURL* easy, CWebWait& wait)
{
    CURLM* multi = curl_multi_init();
    if (!multi)
        return CURLE_OUT_OF_MEMORY;
    CURLcode code = CURLE_OK;
    if (curl_multi_add_handle(multi, easy) != CURLM_OK)
    {
        curl_multi_cleanup(multi);
        return CURLE_OUT_OF_MEMORY;
    }
    for (int running = 1;;)
    {
        if (curl_multi_perform(multi, &running) != CURLM_OK)
        {
            code = CURLE_OUT_OF_MEMORY;
            break;
        }
        if (running == 0)
        {
            int left = 0;
            code = CURLE_GOT_NOTHING;
            while (CURLMsg* message = curl_multi_info_read(multi, &left))
                if (message->msg == CURLMSG_DONE)
                    code = message->data.result;
            break;
        }
        if (!wait.GoOn())
        {
            code = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        curl_multi_poll(multi, nullptr, 0, static_cast<int>(CServerConnection::kSlice.count()), nullptr);
    }
    curl_multi_remove_handle(multi, easy);
    curl_multi_cleanup(multi);
    return code;
}
}  // namespace

void CWebAnswerHead::Read(std::string_view line)
{
    const size_t size = line.size();
    // A line that begins with a blank continues the field before it (an
    // old server's folded line).
    const bool folded = !line.empty() && (line.front() == ' ' || line.front() == '\t');
    line = Trimmed(line);
    if (StartsWithNoCase(line, "http/"))
    {
        // "HTTP/1.1 404 Not Found": the reason follows the code.
        *this = CWebAnswerHead();
        bytes = size;
        const size_t code = line.find(' ');
        if (code == std::string_view::npos)
            return;
        const size_t reason = line.find(' ', line.find_first_not_of(' ', code));
        if (reason != std::string_view::npos)
            this->reason = std::string(Trimmed(line.substr(reason)));
        return;
    }
    bytes += size;
    if (line.empty())
        return;
    // A field sent on several lines is one list of their values, in the
    // order sent (RFC 9110 5.3): two "Content-Encoding: gzip" lines are
    // "gzip, gzip". Location names one address: the first is kept, as the
    // library follows the first.
    std::string* list = nullptr;
    std::string_view value;
    if (folded)
    {
        list = m_continued == Field::Encoding   ? &encoding
               : m_continued == Field::Transfer ? &transfer
               : m_continued == Field::Length   ? &length
                                                : nullptr;
        value = line;
    }
    else if (StartsWithNoCase(line, "content-encoding:"))
    {
        list = &encoding;
        value = Trimmed(line.substr(17));
        m_continued = Field::Encoding;
    }
    else if (StartsWithNoCase(line, "transfer-encoding:"))
    {
        list = &transfer;
        value = Trimmed(line.substr(18));
        m_continued = Field::Transfer;
    }
    else if (StartsWithNoCase(line, "content-length:"))
    {
        list = &length;
        value = Trimmed(line.substr(15));
        m_continued = Field::Length;
    }
    else
    {
        m_continued = Field::None;
        if (StartsWithNoCase(line, "location:") && location.empty())
            location = std::string(Trimmed(line.substr(9)));
    }
    if (list && !value.empty())
        *list += (list->empty() ? "" : ", ") + std::string(value);
}

bool CWebAnswerHead::LengthWhole() const
{
    // "5, 5" is 5; "5, 7", "1e6" or "12 34" is no length: the library would
    // read a number from its start ("1e6" as 1) and take the file as whole
    // there.
    std::string_view first;
    size_t at = 0;
    while (at < length.size())
    {
        size_t end = length.find(',', at);
        if (end == std::string::npos)
            end = length.size();
        const std::string_view given = Trimmed(std::string_view(length).substr(at, end - at));
        uint64_t value = 0;
        if (!ReadWholeNumber(given, value) || (!first.empty() && given != first))
            return false;
        first = given;
        at = end + 1;
    }
    return length.empty() || length.back() != ',';
}

std::string CWebAnswerHead::Codings() const
{
    // A coding of the way that is not asked for ("gzip, chunked") reaches
    // the body as sent, with only its chunks taken apart.
    std::string all = encoding;
    size_t at = 0;
    while (at <= transfer.size())
    {
        size_t end = transfer.find(',', at);
        if (end == std::string::npos)
            end = transfer.size();
        const std::string_view name = Trimmed(std::string_view(transfer).substr(at, end - at));
        if (!name.empty() && !(name.size() == 7 && StartsWithNoCase(name, "chunked")))
            all += (all.empty() ? "" : ", ") + std::string(name);
        at = end + 1;
    }
    return all;
}

wxString WebAddressShown(const wxString& url)
{
    // The authority is what follows "//" up to the path, query or fragment;
    // its user's part ends at its last "@".
    const int slashes = url.Find("//");
    if (slashes == wxNOT_FOUND || url.Left(slashes).Find('/') != wxNOT_FOUND)
        return url;
    const size_t from = size_t(slashes) + 2;
    size_t end = from;
    while (end < url.length() && url[end] != '/' && url[end] != '?' && url[end] != '#')
        ++end;
    const wxString authority = url.Mid(from, end - from);
    const int at = authority.Find('@', true);
    if (at == wxNOT_FOUND)
        return url;
    const int colon = authority.Left(at).Find(':');
    if (colon == wxNOT_FOUND)
        return url;
    return url.Left(from + colon + 1) + "***" + url.Mid(from + at);
}

wxString WebAddressFileName(const wxString& url)
{
    wxString rest = url.AfterFirst(':');
    if (rest.StartsWith("//"))
        rest = rest.Mid(2).AfterFirst('/');
    rest = rest.BeforeFirst('#').BeforeFirst('?');
    const wxString segment = rest.AfterLast('/');
    // A "%" and two hex digits stand for one byte; the bytes are UTF-8. A
    // segment that does not decode to UTF-8 text keeps its escapes.
    const wxScopedCharBuffer given = segment.utf8_str();
    const std::string bytes(given.data(), given.length());
    const auto hex = [](char c) {
        return c >= '0' && c <= '9'   ? c - '0'
               : c >= 'a' && c <= 'f' ? c - 'a' + 10
               : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                      : -1;
    };
    std::string decoded;
    decoded.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i)
    {
        if (bytes[i] == '%' && i + 2 < bytes.size() && hex(bytes[i + 1]) >= 0 && hex(bytes[i + 2]) >= 0)
        {
            decoded += static_cast<char>(hex(bytes[i + 1]) * 16 + hex(bytes[i + 2]));
            i += 2;
        }
        else
            decoded += bytes[i];
    }
    if (!IsUtf8(decoded))
        return segment;
    return wxString::FromUTF8(decoded.data(), decoded.size());
}

CWebFetch FetchWebFile(const wxString& url, const wxString& target, uint64_t most)
{
    CWebFetch fetch;
    const wxScopedCharBuffer utf8 = url.utf8_str();
    const std::string address(utf8.data(), utf8.length());
    CWebWait wait;
    // An address of any length must not widen the wait beyond the screen;
    // a password in it is never shown nor logged.
    const wxString given = WebAddressShown(url);
    const wxString shown = given.length() > 100 ? given.Left(97) + "..." : given;
    const wxString says = wxString::Format(_("Downloading %s..."), shown);
    const wxScopedCharBuffer saysUtf8 = says.utf8_str();
    wait.SetWaitSubject(std::string(saysUtf8.data(), saysUtf8.length()));

    CTransfer t;
    t.wait = &wait;
    t.target = target;
    t.most = most;
    fetch.why = RefusedAddress(address);
    StartLibrary();
    if (fetch.why.empty() && !wait.Refused() && !(t.easy = curl_easy_init()))
        fetch.why = _("the download could not be started");
    if (t.easy)
    {
        char detail[CURL_ERROR_SIZE] = "";
        CURL* const easy = t.easy;
        const long seconds = std::max(1L, static_cast<long>(wait.Timeout().count()));
        curl_easy_setopt(easy, CURLOPT_URL, address.c_str());
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, detail);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        // Web addresses only, on the way too: a redirect to file:// or
        // ftp:// is refused, never read.
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        const std::string authorities = [] {
            std::lock_guard<std::mutex> hold(g_settingsLock);
            return std::string(g_authorities.fn_str());
        }();
        if (!authorities.empty())
        {
            curl_easy_setopt(easy, CURLOPT_CAINFO, authorities.c_str());
            curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr);
        }
        curl_easy_setopt(easy, CURLOPT_OPENSOCKETFUNCTION, &CTransfer::OpenSocket);
        curl_easy_setopt(easy, CURLOPT_OPENSOCKETDATA, &t);
        curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, &CTransfer::BeforeRequest);
        curl_easy_setopt(easy, CURLOPT_PREREQDATA, &t);
        // The codings decoded here (CBodyDecoder) are offered; the library
        // hands the body over as it came.
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "gzip, deflate");
        curl_easy_setopt(easy, CURLOPT_HTTP_CONTENT_DECODING, 0L);
        curl_easy_setopt(easy, CURLOPT_USERAGENT, "Kestrovan");
        // A length announced past the bound is refused before the body; one
        // not announced is counted as it comes (Body).
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(std::min<uint64_t>(
                                                              most, uint64_t(INT64_MAX))));
        // The connection within the time-out, then at least kProgressBytes
        // within each time-out: a server that drips a byte now and then is
        // given up as one that sends nothing.
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, seconds);
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, seconds);
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT,
                         std::max(1L, static_cast<long>(CServerConnection::kProgressBytes) / seconds));
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &CTransfer::Header);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, &t);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &CTransfer::Body);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);
        curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &CTransfer::Progress);
        curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &t);

        const CURLcode code = Run(easy, wait);
        const long status = t.Status();
        if (code == CURLE_ABORTED_BY_CALLBACK && wait.Cancelled())
            ;
        // A callback's refusal is the cause, whatever the library then made of it.
        else if (code != CURLE_OK && !t.refused.empty())
            fetch.why = t.refused;
        else if (code != CURLE_OK)
            fetch.why = Why(code, t, detail);
        else if (status != 200)
            fetch.why = t.StatusText(status);
        else if (!t.BodyWhole())
            fetch.why = t.refused.empty() ? _("the server stopped sending before the whole file came") : t.refused;
        // A whole answer without a body is an empty file.
        else if (t.OpenPart() && t.part->Commit())
            fetch.end = WebFetchEnd::Whole;
        else if (fetch.why.empty())
            fetch.why = t.refused.empty() ? t.NotWritten() : t.refused;
        long redirects = 0;
        curl_easy_getinfo(easy, CURLINFO_REDIRECT_COUNT, &redirects);
        if (redirects > 0)
        {
            const char* last = nullptr;
            curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &last);
            KVLOG("The web server sent the download on", WebAddressShown(wxString::FromUTF8(last ? last : "")));
        }
        curl_easy_cleanup(easy);
    }
    // Nothing of a download that did not end whole stays.
    t.part.reset();
    wait.EndWait();
    if (wait.Cancelled())
    {
        fetch.end = WebFetchEnd::Cancelled;
        fetch.why.clear();
    }
    if (fetch.end == WebFetchEnd::Failed)
        KVLOG("The file could not be downloaded from " + given, fetch.why);
    return fetch;
}

namespace
{
bool InsideV4(uint32_t a)
{
    const auto in = [a](uint32_t net, int bits) { return (a >> (32 - bits)) == (net >> (32 - bits)); };
    return in(0x00000000, 8) || in(0x0A000000, 8) || in(0x64400000, 10) || in(0x7F000000, 8) ||
           in(0xA9FE0000, 16) || in(0xAC100000, 12) || in(0xC0A80000, 16);
}

bool InsideV6(const in6_addr& a)
{
    const uint8_t* b = a.s6_addr;
    // An IPv4 address within IPv6: mapped, or behind the well-known prefix
    // of a translating gateway (64:ff9b::/96), which reaches it for the asker.
    static const uint8_t kTranslated[12] = {0x00, 0x64, 0xff, 0x9b};
    if (IN6_IS_ADDR_V4MAPPED(&a) || std::memcmp(b, kTranslated, sizeof kTranslated) == 0)
        return InsideV4(uint32_t(b[12]) << 24 | uint32_t(b[13]) << 16 | uint32_t(b[14]) << 8 | b[15]);
    return IN6_IS_ADDR_UNSPECIFIED(&a) || IN6_IS_ADDR_LOOPBACK(&a) || (b[0] == 0xfe && (b[1] & 0xc0) == 0x80) ||
           (b[0] == 0xfe && (b[1] & 0xc0) == 0xc0) || (b[0] & 0xfe) == 0xfc;
}

// Whether an interface of this machine has the address.
bool OwnAddress(int family, const void* address)
{
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0)
        return false;
    bool own = false;
    for (const ifaddrs* i = list; i && !own; i = i->ifa_next)
    {
        if (!i->ifa_addr || i->ifa_addr->sa_family != family)
            continue;
        if (family == AF_INET)
            own = std::memcmp(&reinterpret_cast<const sockaddr_in*>(i->ifa_addr)->sin_addr, address,
                              sizeof(in_addr)) == 0;
        else
            own = std::memcmp(&reinterpret_cast<const sockaddr_in6*>(i->ifa_addr)->sin6_addr, address,
                              sizeof(in6_addr)) == 0;
    }
    ::freeifaddrs(list);
    return own;
}
}  // namespace

bool WebAddressIsInside(const std::string& address)
{
    in_addr v4;
    in6_addr v6;
    if (::inet_pton(AF_INET, address.c_str(), &v4) == 1)
        return InsideV4(ntohl(v4.s_addr)) || OwnAddress(AF_INET, &v4);
    if (::inet_pton(AF_INET6, address.c_str(), &v6) == 1)
        return InsideV6(v6) || OwnAddress(AF_INET6, &v6);
    // No address at all: never taken for an outside one.
    return true;
}

WebInsideRule ReplaceWebInsideRule(WebInsideRule rule)
{
    std::lock_guard<std::mutex> hold(g_settingsLock);
    std::swap(rule, g_insideRule);
    return rule;
}

wxString ReplaceWebAuthorities(const wxString& caFile)
{
    std::lock_guard<std::mutex> hold(g_settingsLock);
    wxString was = g_authorities;
    g_authorities = caFile;
    return was;
}

void SetWebTimeoutSeconds(int seconds)
{
    g_timeoutSeconds = seconds;
}

int WebTimeoutSeconds()
{
    return g_timeoutSeconds;
}
