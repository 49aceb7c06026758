#pragma once
/// Files named by a web address ("http://host[:port]/path"): fetched over
/// a CServerConnection, so every wait is bounded and, on the UI thread,
/// shown with Cancel. The file is taken up to a size, a server that sends
/// nothing worth waiting for (silence, a byte now and then) is given up after
/// the time-out, and a redirect is followed a few times; nothing is left
/// behind of a download that did not end whole.
#include <wx/string.h>

#include <cstdint>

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

/// The last part of the address's path (no query, no fragment); empty when
/// it names none.
wxString WebAddressFileName(const wxString& url);

/// How long, in seconds, a web server may keep the download without sending
/// anything worth waiting for. Process-wide; 60 unless set.
void SetWebTimeoutSeconds(int seconds);
int WebTimeoutSeconds();
