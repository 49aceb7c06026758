#pragma once
/// Files named by a web address ("http://…" or "https://…"): fetched by
/// libcurl, certificates verified, every wait bounded and, on the UI thread,
/// shown with Cancel (IWsCallWait, as the service's calls are). The file is
/// taken up to a size, a server that sends nothing worth waiting for
/// (silence, a byte now and then) is given up after the time-out, a redirect
/// is followed a few times and only to another web address, never from a
/// server outside this machine's own networks to an address inside them
/// (WebAddressIsInside); nothing is left behind of a download that did not
/// end whole. A body the server encoded
/// (Content-Encoding gzip or deflate, the codings asked for) is saved
/// decoded: the file the address names is the representation, whatever the
/// server compressed it with on the way (CBodyDecoder); one whose coded
/// stream is cut short is no whole file, whatever length the server
/// announced. Whatever ends a download is told as its cause: the server's
/// (a head too large, a certificate for another host) or the workstation's.
#include <wx/string.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

enum class WebFetchEnd
{
    Whole,
    /// The user ended the wait: nobody needs telling.
    Cancelled,
    Failed
};

struct CWebFetch
{
    WebFetchEnd end = WebFetchEnd::Failed;
    /// What failed, in words for the user, when it failed.
    wxString why;
};

/// Fetches `url` into the local file `target`, which the whole file
/// replaces only once it came: at most `most` bytes.
CWebFetch FetchWebFile(const wxString& url, const wxString& target, uint64_t most);

/// The address as it may be shown or logged: a password written in it
/// ("http://user:secret@host/…") stands as "***", the rest as given.
wxString WebAddressShown(const wxString& url);

/// The last part of the address's path (no query, no fragment), its
/// percent escapes decoded as UTF-8 ("art%20file.pdf" is "art file.pdf"; one
/// that does not decode to UTF-8 text keeps its escapes); empty when it names
/// none. It comes from outside: a name the share may not hold is the
/// caller's to refuse (ShareNameRefusal).
wxString WebAddressFileName(const wxString& url);

/// How long, in seconds, a web server may keep the download without sending
/// anything worth waiting for. Process-wide; 60 unless set.
void SetWebTimeoutSeconds(int seconds);
int WebTimeoutSeconds();

/// Whether `address` (an IPv4 or IPv6 address as the system writes it) is
/// one of this machine or of its own networks: loopback, the private and
/// shared ranges, link-local and unique-local ones, none ("0.0.0.0", "::"),
/// or one an interface of this machine has. A server outside them may not
/// send a download on to one inside them.
bool WebAddressIsInside(const std::string& address);

/// Tests' seams: the rule that tells an address inside (none: the real
/// one), and the file of the certificate authorities trusted (empty: the
/// system's). Each returns what it replaced.
using WebInsideRule = std::function<bool(const std::string& address)>;
WebInsideRule ReplaceWebInsideRule(WebInsideRule rule);
wxString ReplaceWebAuthorities(const wxString& caFile);

/// What the download keeps of an answer's head: the reason phrase of its
/// last status line, the address its first Location header names, the
/// codings its Content-Encoding lines list, those its Transfer-Encoding
/// lines list and the lengths its Content-Length lines give (each one list,
/// in the order sent, blanks trimmed), and how many bytes the head took. Fed each line of the head as the server sent it
/// (its line end included or not); a status line begins a new answer (an
/// interim one, a redirect's).
struct CWebAnswerHead
{
    std::string reason;
    std::string location;
    std::string encoding;
    std::string transfer;
    std::string length;
    size_t bytes = 0;
    void Read(std::string_view line);
    /// Every coding the body as it comes holds, in the order applied: the
    /// file's own, then those of the way (the library takes "chunked" off).
    std::string Codings() const;
    /// Whether the lengths given are none, or one whole number of bytes
    /// however often it is given (RFC 9112 6.3: any other frames no answer).
    bool LengthWhole() const;

private:
    enum class Field
    {
        None,
        Encoding,
        Transfer,
        Length
    };
    /// The field a folded line continues.
    Field m_continued = Field::None;
};
