#include "Common/Files/WebDownload.h"

#include "Common/Files/ServerConnection.h"
#include "Common/Files/UnsavedFiles.h"
#include "Common/Log/CLogWriter.h"
#include "Common/Text/CodePage.h"
#include "platform/AtomicFile.h"
#include "platform/SystemPaths.h"

#include <wx/intl.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cctype>
#include <memory>
#include <mutex>
#include <string>

#include <curl/curl.h>
#include <zlib.h>

namespace
{
std::atomic<int> g_timeoutSeconds{60};

constexpr long kMaxRedirects = 5;
// What of a server's own words goes into a message.
constexpr size_t kMostShown = 100;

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

// A body's content coding undone as it comes. The library's own decoding
// cannot tell a coded stream cut short from a whole one (a gzip body cut in
// half under a Content-Length that says so was saved as the file), so the
// body is taken as sent and decoded here, where the stream's end is seen.
class CBodyDecoder
{
public:
    ~CBodyDecoder()
    {
        if (m_open)
            inflateEnd(&m_z);
    }
    /// For the coding an answer's Content-Encoding names; false for one that
    /// is not read here.
    bool Start(const std::string& coding)
    {
        std::string name;
        for (char c : coding)
            name += AsciiLowerChar(c);
        if (name.empty() || name == "identity")
            return true;
        m_kind = name == "gzip" || name == "x-gzip" ? Kind::Gzip : name == "deflate" ? Kind::Deflate : Kind::None;
        if (m_kind == Kind::None)
            return false;
        // gzip's own header, or deflate's zlib one (a raw stream is tried
        // when that is not there, as some servers send it).
        m_open = inflateInit2(&m_z, m_kind == Kind::Gzip ? 15 + 16 : 15) == Z_OK;
        return m_open;
    }
    /// Decodes `n` bytes, handing each piece of the file to `put`; false
    /// when the stream is not of its coding or `put` refused.
    template <class Put>
    bool Feed(const char* bytes, size_t n, Put&& put)
    {
        if (!m_open)
            return put(bytes, n);
        if (m_rest)
            return true;
        m_z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes));
        m_z.avail_in = uInt(n);
        for (;;)
        {
            if (m_ended)
            {
                // Another gzip member may follow; what follows a deflate
                // stream's end is no part of it.
                if (m_z.avail_in == 0)
                    return true;
                if (m_kind != Kind::Gzip || inflateReset(&m_z) != Z_OK)
                    return m_rest = true;
                m_ended = false;
                m_member = false;
            }
            m_z.next_out = m_out;
            m_z.avail_out = sizeof m_out;
            const int status = inflate(&m_z, Z_NO_FLUSH);
            if (status == Z_DATA_ERROR && !m_member && m_kind == Kind::Deflate && !m_raw)
            {
                // No zlib header: a raw deflate stream, from its first byte.
                m_raw = true;
                if (inflateEnd(&m_z) != Z_OK || inflateInit2(&m_z, -15) != Z_OK)
                {
                    m_open = false;
                    return false;
                }
                m_z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes));
                m_z.avail_in = uInt(n);
                continue;
            }
            // Bytes after a whole gzip member that begin no other are
            // passed over, as HTTP's readers do.
            if (status == Z_DATA_ERROR && !m_member && m_whole)
                return m_rest = true;
            if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR)
                return false;
            m_member = true;
            const size_t made = sizeof m_out - m_z.avail_out;
            if (made > 0 && !put(reinterpret_cast<const char*>(m_out), made))
                return false;
            m_ended = status == Z_STREAM_END;
            m_whole = m_whole || m_ended;
            if (m_ended)
                continue;
            // All taken and nothing more to give, or more input needed.
            if ((m_z.avail_in == 0 && m_z.avail_out > 0) || status == Z_BUF_ERROR)
                return true;
        }
    }
    /// Whether the coded stream came to its end (a body not coded always does).
    bool Whole() const { return !m_open || m_ended || m_rest; }

private:
    enum class Kind { None, Gzip, Deflate };
    Kind m_kind = Kind::None;
    z_stream m_z{};
    bool m_open = false;
    // A raw deflate stream; some of the current member was read; the current
    // member ended; one member ended; the rest of the body is passed over.
    bool m_raw = false, m_member = false, m_ended = false, m_whole = false, m_rest = false;
    Bytef m_out[64 * 1024];
};

// One download: what the callbacks saw, and the part the body goes into.
struct CTransfer
{
    CURL* easy = nullptr;
    CWebWait* wait = nullptr;
    wxString target;
    uint64_t most = 0;
    uint64_t received = 0;
    CWebAnswerHead head;
    std::unique_ptr<CFilePart> part;
    // The body's coding undone, from its first byte.
    std::unique_ptr<CBodyDecoder> decoder;
    // Why the body was not taken, when a callback refused it.
    wxString refused;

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
        static_cast<CTransfer*>(self)->head.Read(std::string_view(bytes, size * count));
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
        if (!t->decoder)
        {
            t->decoder = std::make_unique<CBodyDecoder>();
            if (!t->decoder->Start(t->head.encoding))
            {
                t->refused = _("the server sent it in an encoding that cannot be read");
                return 0;
            }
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
            t->refused = _("the server sent it in an encoding that cannot be read");
        return fed ? n : 0;
    }

    static int Progress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
    {
        // The user's wait is asked between the library's steps (Run); once
        // it was ended, the library ends the transfer at its next step.
        return static_cast<CTransfer*>(self)->wait->Cancelled() ? 1 : 0;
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

// Why the library ended the transfer, in the user's words.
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
    case CURLE_OPERATION_TIMEDOUT:
        return wxString::Format(_("the server sent nothing worth waiting for in %d seconds"),
                                static_cast<int>(t.wait->Timeout().count()));
    case CURLE_FILESIZE_EXCEEDED:
        return TooLarge(t.most);
    case CURLE_PARTIAL_FILE:
        return _("the server stopped sending before the whole file came");
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
        return _("the server ended the connection before the whole answer came");
    case CURLE_BAD_CONTENT_ENCODING:
        return _("the server sent it in an encoding that cannot be read");
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        return _("the server's certificate could not be verified");
    case CURLE_SSL_CONNECT_ERROR:
        return _("no secure connection could be made with the server");
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
        return _("the server's answer is not one of a web server");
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
    line = Trimmed(line);
    if (StartsWithNoCase(line, "http/"))
    {
        // "HTTP/1.1 404 Not Found": the reason follows the code.
        *this = CWebAnswerHead();
        const size_t code = line.find(' ');
        if (code == std::string_view::npos)
            return;
        const size_t reason = line.find(' ', line.find_first_not_of(' ', code));
        if (reason != std::string_view::npos)
            this->reason = std::string(Trimmed(line.substr(reason)));
        return;
    }
    if (StartsWithNoCase(line, "location:"))
        location = std::string(Trimmed(line.substr(9)));
    else if (StartsWithNoCase(line, "content-encoding:"))
        encoding = std::string(Trimmed(line.substr(17)));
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
        else if (code == CURLE_WRITE_ERROR && !t.refused.empty())
            fetch.why = t.refused;
        else if (code != CURLE_OK)
            fetch.why = Why(code, t, detail);
        else if (status != 200)
            fetch.why = t.StatusText(status);
        else if (t.decoder && !t.decoder->Whole())
            fetch.why = _("the server stopped sending before the whole file came");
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

void SetWebTimeoutSeconds(int seconds)
{
    g_timeoutSeconds = seconds;
}

int WebTimeoutSeconds()
{
    return g_timeoutSeconds;
}
