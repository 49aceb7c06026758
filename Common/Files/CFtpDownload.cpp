#include "Common/Files/CFtpDownload.h"

#include "Common/Base/Prompt.h"
#include "Common/Files/FtpReplies.h"
#include "Common/Files/ServerConnection.h"
#include "Common/Files/ShareFiles.h"
#include "Common/Files/UnsavedFiles.h"
#include "Common/Log/CLogWriter.h"
#include "Common/Text/CUtils.h"
#include "Common/Text/CodePage.h"
#include "platform/AsciiCase.h"
#include "platform/AtomicFile.h"
#include "webservice/CWsCallContext.h"
#include "webservice/WsSettlingCalls.h"

#include <wx/filefn.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <set>
#include <string>
#include <sys/socket.h>
#include <system_error>
#include <utility>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

std::atomic<int> g_timeoutSeconds{60};
std::atomic<FtpNameLookup> g_lookup{&::getaddrinfo};

// A reply line is a status and a short text: a longer one comes from no
// FTP server worth waiting for, and would grow without end.
constexpr size_t kMaxReplyLine = 4096;
// All lines of one reply together.
constexpr size_t kMaxReply = 64 * 1024;
// A listing of job jackets is small; a server that never stops talking is cut off.
constexpr uint64_t kMaxListing = 16 * 1024 * 1024;
// The largest archive taken, whether the server tells its size or not: a
// job jacket is far smaller, and a server announcing more would fill the share.
constexpr uint64_t kMaxArchive = 2ull * 1024 * 1024 * 1024;

// The prefix an archive's name takes on the server while one import has it:
// the rename is the server's own, so of two workstations only one gets it,
// and the claimed name no longer matches an import's pattern.
const char kClaimPrefix[] = "claimed_";

// Names come as the server lists them: UTF-8 where they are, else in the
// Windows code page. Commands name a file by the bytes listed, never by a
// new encoding of them.
struct ListedName
{
    std::string bytes;
    wxString name;
};

wxString NameText(const std::string& bytes)
{
    return IsUtf8(bytes) ? wxString::FromUTF8(bytes.data(), bytes.size()) : FromSystemCodePage(bytes);
}

std::string Utf8(const wxString& text)
{
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return std::string(utf8.data(), utf8.length());
}

// One FTP conversation. Every wait on the server is bounded (a reply within
// the time-out, a data connection by its progress within each time-out, a
// transfer by its size) and shown to the user as the connection's waits are.
class CFtpSession : public CServerConnection
{
public:
    CFtpSession() : CServerConnection(std::chrono::seconds(g_timeoutSeconds.load()), g_lookup.load()) {}
    ~CFtpSession() override { Close(); }

    /// What the client refused of the server (a size), for the user; empty
    /// when it refused nothing.
    const wxString& Refusal() const { return m_refusal; }
    void Refuse(const wxString& why)
    {
        KVLOG("Refused by the FTP download", why);
        m_refusal = why;
    }

    bool Connect(const wxString& host, const wxString& port, const wxString& user, const wxString& password)
    {
        const std::string service = port.empty() ? std::string("21") : Utf8(port);
        SetWaitSubject(Utf8(wxString::Format("Waiting for the FTP server %s...", host)));
        if (!Open(Utf8(host), service) || !Expect('2'))
            return false;
        std::string reply;
        const int code = Command("USER", Utf8(user), &reply);
        if (code / 100 == 3)
        {
            if (Command("PASS", Utf8(password)) / 100 != 2)
                return false;
        }
        else if (code / 100 != 2)
            return false;
        return Command("TYPE", "I") / 100 == 2;
    }

    // Working in the login folder instead would fetch and rename the wrong files.
    bool EnterFolder(const wxString& folder)
    {
        if (Command("CWD", Utf8(folder)) / 100 == 2)
            return true;
        KVLOG("Unable to change to sub-directory on FTP Server", folder);
        return false;
    }

    bool ListNames(std::vector<ListedName>& names, const wxString& wildcard)
    {
        names.clear();
        std::string data;
        const Outcome got = Retrieve("NLST", Utf8(wildcard), kMaxListing, [&](const char* bytes, size_t n) {
            data.append(bytes, n);
            return true;
        });
        if (got == Outcome::TooLong)
            Refuse(wxString::Format("The FTP server's listing of the folder is larger than a listing may be "
                                    "(%llu MB): nothing was downloaded.",
                                    (unsigned long long)(kMaxListing >> 20)));
        if (got != Outcome::Whole)
            return false;
        for (std::string& line : FtpListingLines(data))
        {
            wxString name = NameText(line);
            names.push_back({std::move(line), std::move(name)});
        }
        return true;
    }

    /// The size the server gives for a file in binary mode, -1 when unknown.
    long long RemoteSize(const std::string& name)
    {
        std::string reply;
        if (Command("SIZE", name, &reply) / 100 != 2)
            return -1;
        return FtpReplySize(reply);
    }

    enum class Outcome
    {
        Whole,
        Failed,
        TooLong,
    };

    /// Sends `command` over a new passive data connection and hands what
    /// arrives to `sink`, at most `limit` bytes; Whole when the server closed
    /// the connection after them and confirmed the transfer.
    Outcome Retrieve(const char* command, const std::string& argument, uint64_t limit,
                     const std::function<bool(const char*, size_t)>& sink)
    {
        const int data = OpenDataConnection(command, argument);
        if (data < 0)
            return Outcome::Failed;
        const Outcome got = Receive(data, limit, sink);
        ::close(data);
        if (got != Outcome::Whole)
        {
            // The conversation is out of step with the server: no further command.
            Close();
            return got;
        }
        // The server's verdict on the transfer follows the closed connection.
        return Expect('2') ? Outcome::Whole : Outcome::Failed;
    }

    /// How a rename ended: done; not done (refused, or RNTO never sent); or
    /// not known, when RNTO went out and its answer did not come (lost, held
    /// past the time-out, or its wait ended by the user): the server may
    /// have done it.
    enum class Renamed
    {
        Done,
        NotDone,
        NotKnown,
    };
    Renamed RenameOutcome(const std::string& from, const std::string& to)
    {
        if (Command("RNFR", from) / 100 != 3)
            return Renamed::NotDone;
        const int code = Command("RNTO", to);
        return code / 100 == 2 ? Renamed::Done : code < 0 ? Renamed::NotKnown : Renamed::NotDone;
    }
    bool Rename(const std::string& from, const std::string& to) { return RenameOutcome(from, to) == Renamed::Done; }

    bool Connected() const { return m_fd >= 0; }

    void Close() override
    {
        if (m_fd < 0)
            return;
        // A goodbye the server may take; its answer is not waited for.
        static const char quit[] = "QUIT\r\n";
        (void)::send(m_fd, quit, sizeof quit - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
        CServerConnection::Close();
    }

private:
    // The server's next reply, whole within the time-out; its code, -1 when
    // none came. Preliminary replies (1xx) are not skipped: they are the
    // answer to a transfer command.
    int ReadReply(std::string* text = nullptr, Clock::time_point limit = Clock::time_point())
    {
        if (limit == Clock::time_point())
            limit = Clock::now() + Timeout();
        std::string line;
        if (!ReadLine(line, limit, kMaxReplyLine))
            return Lost();
        const int number = FtpReplyCode(line);
        if (number < 0)
            return Lost();
        const std::string code = line.substr(0, 3);
        std::string all = line;
        // A reply of several lines ends with the line that starts with its code and a space.
        if (line.size() > 3 && line[3] == '-')
        {
            do
            {
                if (!ReadLine(line, limit, kMaxReplyLine) || all.size() + line.size() > kMaxReply)
                    return Lost();
                all += "\n" + line;
            } while (!(line.size() >= 3 && line.compare(0, 3, code) == 0 && (line.size() == 3 || line[3] == ' ')));
        }
        if (text)
            *text = all;
        return number;
    }

    // A reply that did not come whole leaves the conversation out of step.
    int Lost()
    {
        Close();
        return -1;
    }

    bool Expect(char kind)
    {
        int code;
        // A greeting may be preceded by "wait a moment", within the one
        // time-out: a server that says so without end is waited out once.
        const Clock::time_point limit = Clock::now() + Timeout();
        while ((code = ReadReply(nullptr, limit)) / 100 == 1 && kind == '2')
        {
        }
        return code >= 0 && '0' + code / 100 == kind;
    }

    // Sends a command and reads its reply; the reply's code, -1 when none came.
    int Command(const char* verb, const std::string& argument, std::string* reply = nullptr)
    {
        // A line break in a name would end the command early and send the
        // rest as another one.
        if (m_fd < 0 || argument.find_first_of("\r\n") != std::string::npos)
            return -1;
        if (CWsSettlingCalls::ThreadSettles())
            RestartWait();
        std::string line = verb;
        if (!argument.empty())
            line += " " + argument;
        if (!SendAll(line + "\r\n"))
            return Lost();
        return ReadReply(reply);
    }

    // Only the port of the passive-mode reply is used: the connection goes to
    // the host of the control connection, so a server cannot point the
    // client at another machine.
    int OpenDataConnection(const char* command, const std::string& argument)
    {
        std::string reply;
        if (Command("PASV", "", &reply) / 100 != 2)
            return -1;
        uint16_t passive = 0;
        if (!FtpPassivePort(reply, passive))
            return -1;
        sockaddr_storage peer{};
        socklen_t length = sizeof peer;
        if (::getpeername(m_fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0)
            return -1;
        const uint16_t port = htons(passive);
        if (peer.ss_family == AF_INET)
            reinterpret_cast<sockaddr_in*>(&peer)->sin_port = port;
        else if (peer.ss_family == AF_INET6)
            reinterpret_cast<sockaddr_in6*>(&peer)->sin6_port = port;
        else
            return -1;
        const int data = ConnectTo(reinterpret_cast<sockaddr*>(&peer), length);
        if (data < 0)
            return -1;
        if (Command(command, argument) / 100 != 1)
        {
            ::close(data);
            return -1;
        }
        return data;
    }

    // Reads the data connection to its end: no more than `limit` bytes, and
    // at least kProgressBytes (or the end) within each time-out. The bound
    // is time without progress, not a deadline from the size: a server that
    // drips a byte now and then would be waited on for as long as a listing
    // or an announced size allows, days for a large archive.
    Outcome Receive(int data, uint64_t limit, const std::function<bool(const char*, size_t)>& sink)
    {
        Clock::time_point progressBy = Clock::now() + Timeout();
        uint64_t received = 0, sinceProgress = 0;
        std::vector<char> buffer(65536);
        for (;;)
        {
            if (!WaitFor(data, POLLIN, progressBy))
                return Outcome::Failed;
            const ssize_t n = ::recv(data, buffer.data(), buffer.size(), 0);
            if (n == 0)
                return Outcome::Whole;
            if (n < 0)
            {
                if (errno == EAGAIN || errno == EINTR)
                    continue;
                return Outcome::Failed;
            }
            if (received + uint64_t(n) > limit)
            {
                KVLOG("FTP server sent more than it announced or than is taken", "");
                return Outcome::TooLong;
            }
            received += uint64_t(n);
            if (!sink(buffer.data(), size_t(n)))
                return Outcome::Failed;
            sinceProgress += uint64_t(n);
            if (sinceProgress >= kProgressBytes)
            {
                sinceProgress = 0;
                progressBy = Clock::now() + Timeout();
            }
        }
    }

    wxString m_refusal;
};

bool Connect(CFtpSession& ftp, const wxString& host, const wxString& user, const wxString& password,
             const wxString& port)
{
    return !ftp.Refused() && ftp.Connect(host, port, user, password);
}

// Settles a rename whose answer did not come by reading the folder on a
// conversation of its own (the first is out of step), never by renaming
// again: true when `to` stands there and `from` no longer does.
bool RenameLanded(const wxString& host, const wxString& user, const wxString& password, const wxString& port,
                  const wxString& serverFolder, const std::string& from, const std::string& to)
{
    const CWsSettlingCalls settling;
    CFtpSession again;
    std::vector<ListedName> now;
    const bool listed = Connect(again, host, user, password, port) && again.EnterFolder(serverFolder) &&
                        again.ListNames(now, wxString());
    again.Close();
    again.EndWait();
    const auto there = [&](const std::string& bytes) {
        return std::any_of(now.begin(), now.end(), [&](const ListedName& entry) { return entry.bytes == bytes; });
    };
    return listed && there(to) && !there(from);
}

// Whether a listed name matches the pattern, its extension in any case, as a
// Windows server matches it: "SHOP_12-03-2014.ZIP" is a job jacket too, and
// one left out here would let an older one be taken as the newest.
bool MatchesPattern(const wxString& pattern, const wxString& name)
{
    if (wxMatchWild(pattern, name, false))
        return true;
    const int dot = name.Find('.', true);
    const int patternDot = pattern.Find('.', true);
    if (dot == wxNOT_FOUND || patternDot == wxNOT_FOUND)
        return false;
    return wxMatchWild(pattern.Left(size_t(patternDot)) + AsciiLower(pattern.Mid(size_t(patternDot))),
                       name.Left(size_t(dot)) + AsciiLower(name.Mid(size_t(dot))), false);
}

// The names in the server folder that match the pattern; false when the
// server gave no listing. Servers that do not take wildcards get the whole
// listing matched here. A name the archive could not be kept under here is
// taken by the share's one rule for names from outside; however many the
// listing holds, a few are logged and the rest counted.
/// The archives a listing held that were passed over for their names: the
/// first few with the reason, and how many in all.
struct PassedOverArchives
{
    static constexpr size_t kNamed = 5;
    std::vector<std::pair<wxString, wxString>> named;  ///< readable name, why
    size_t count = 0;
};

bool ListArchives(CFtpSession& ftp, const wxString& pattern, std::vector<ListedName>& names,
                  PassedOverArchives* passedOver = nullptr)
{
    std::vector<ListedName> listed;
    if (!ftp.ListNames(listed, pattern) && (ftp.Cancelled() || !ftp.Refusal().empty() || !ftp.ListNames(listed, wxString())))
        return false;
    constexpr size_t kLogged = 5;
    size_t refused = 0;
    for (const ListedName& entry : listed)
    {
        if (!MatchesPattern(pattern, entry.name))
            continue;
        if (const wxString why = ShareNameRefusal(entry.name); !why.empty())
        {
            if (refused++ < kLogged)
                KVLOG("Refused FTP listing entry: " + why, ReadableName(entry.name));
            if (passedOver && passedOver->named.size() < PassedOverArchives::kNamed)
                passedOver->named.emplace_back(ReadableName(entry.name), why);
            if (passedOver)
                ++passedOver->count;
            continue;
        }
        names.push_back(entry);
    }
    if (refused > kLogged)
        KVLOG("Refused FTP listing entries", wxString::Format("%zu more", refused - kLogged));
    return true;
}

// Reads a number of one to `most` digits at `at`; false when there is none.
bool Number(const wxString& text, size_t& at, size_t most, int& value)
{
    value = 0;
    const size_t from = at;
    while (at < text.length() && at - from < most && text[at] >= '0' && text[at] <= '9')
        value = value * 10 + int(text[at++].GetValue() - '0');
    return at > from;
}

}  // namespace

long long ArchiveNameDate(const wxString& name)
{
    // Month, day and year, as the outsourcers write them: "SHOP_12-03-2014.zip"
    // (or with slashes); with dots, day first as dotted dates are written:
    // "SHOP_28.11.2026.zip". One reading for each form, so that no name is
    // read two ways.
    const int pos = name.Find('_', true);
    if (pos == wxNOT_FOUND)
        return -1;
    const wxString text = name.Mid(size_t(pos) + 1);
    size_t at = 0;
    int month = 0, day = 0, year = 0;
    if (!Number(text, at, 2, month) || at >= text.length())
        return -1;
    const wxUniChar separator = text[at++];
    if ((separator != '-' && separator != '/' && separator != '.') || !Number(text, at, 2, day) ||
        at >= text.length() || text[at++] != separator)
        return -1;
    if (separator == '.')
        std::swap(month, day);
    const size_t yearAt = at;
    if (!Number(text, at, 4, year) || at - yearAt != 4 || (at < text.length() && text[at] != '.'))
        return -1;
    static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (month < 1 || month > 12 || day < 1 || day > kDays[month - 1] || (month == 2 && day == 29 && !leap))
        return -1;
    return (long long)year * 10000 + month * 100 + day;
}

size_t NewestArchive(const std::vector<wxString>& names)
{
    size_t chosen = wxString::npos;
    long long newestDate = 0;
    for (size_t i = 0; i < names.size(); ++i)
    {
        const long long date = ArchiveNameDate(names[i]);
        if (chosen == wxString::npos || date >= newestDate)
        {
            newestDate = date;
            chosen = i;
        }
    }
    return chosen;
}

namespace
{
// Copies the server file into the file of the same name in `folder`; true
// only when every byte the server announced arrived and was written, and no
// more. The bytes go to a fresh part file in that folder (never an existing
// file or a link someone left there), which replaces it only when complete,
// so a failed or cancelled transfer leaves an earlier copy as it was.
bool Transfer(CFtpSession& ftp, const ListedName& name, const CShareFolder& folder)
{
    // What a transfer the program could not end left behind (it was killed).
    folder.RemoveLeftParts(kLeftPartFileAge);
    const long long expected = ftp.RemoteSize(name.bytes);
    if (ftp.Cancelled())
        return false;
    if (expected >= 0 && uint64_t(expected) > kMaxArchive)
    {
        ftp.Refuse(wxString::Format("The FTP server gives %lld bytes for %s, more than a job jacket may have "
                                    "(%llu MB): it was not downloaded.",
                                    expected, name.name, (unsigned long long)(kMaxArchive >> 20)));
        return false;
    }
    const std::unique_ptr<CFilePart> part = folder.NewFile(name.name);
    if (!part->IsOpen())
        return false;
    uint64_t received = 0;
    const auto got = ftp.Retrieve("RETR", name.bytes, expected >= 0 ? uint64_t(expected) : kMaxArchive,
                                  [&](const char* bytes, size_t n) {
                                      received += n;
                                      return part->Write(bytes, n);
                                  });
    if (got == CFtpSession::Outcome::TooLong)
        ftp.Refuse(expected >= 0 ? wxString::Format("The FTP server sent more of %s than the %lld bytes it gives for "
                                                    "it: nothing was written.",
                                                    name.name, expected)
                                 : wxString::Format("The FTP server sent more of %s than a job jacket may have "
                                                    "(%llu MB): nothing was written.",
                                                    name.name, (unsigned long long)(kMaxArchive >> 20)));
    return got == CFtpSession::Outcome::Whole && (expected < 0 || received == uint64_t(expected)) && part->Commit();
}

// The bytes the server lists for `name`: a name handed back by a download
// may have been listed in the Windows code page.
std::string ListedBytes(const std::vector<ListedName>& listed, const wxString& name)
{
    for (const ListedName& entry : listed)
        if (entry.name == name)
            return entry.bytes;
    return Utf8(name);
}
}  // namespace

bool DownloadZipFromFtp(const wxString& localFolder, const wxString& pattern, const wxString& host,
                        const wxString& user, const wxString& password, const wxString& port,
                        const wxString& serverFolder, const wxString& /*unused*/, wxString& newest,
                        bool* failureTold, const ClaimedArchiveLookup& whyClaimed)
{
    // Every failure the download tells goes through `tell`, so the caller
    // knows it was told and adds no second box for it.
    bool toldHere = false;
    bool& told = failureTold ? *failureTold : toldHere;
    told = false;
    const auto tell = [&told](const wxString& text, const wxString& caption, long style) {
        told = true;
        ShowMessage(text, caption, style);
    };
    if (host.empty())
        return false;
    KVLOG("FTP Location for downloading file", host);
    CFtpSession ftp;
    if (!Connect(ftp, host, user, password, port))
    {
        ftp.EndWait();
        // The user who ended the wait knows why it failed.
        if (!ftp.Cancelled())
            tell("Unable to Connect ftp.Problem with ftp name", "ftp error!", wxOK | wxCENTRE);
        return false;
    }
    KVLOG("sub-directory on FTP Server", serverFolder);
    if (!ftp.EnterFolder(serverFolder))
        return false;
    KVLOG("zip File spec on FTP Server", pattern);
    std::vector<ListedName> names, claimed;
    PassedOverArchives passedOver;
    const bool listed =
        ListArchives(ftp, pattern, names, &passedOver) && ListArchives(ftp, kClaimPrefix + pattern, claimed);
    if (ftp.Cancelled())
        return false;
    // A listing that did not come is no empty folder.
    if (!listed)
    {
        KVLOG("The FTP server gave no listing of the folder", serverFolder);
        ftp.Close();
        ftp.EndWait();
        if (!ftp.Refusal().empty())
            tell(ftp.Refusal(), "Download File From FTP Server", wxOK | wxICON_ERROR);
        return false;
    }
    // A pattern that takes in claimed names would take another import's
    // archive, or rename it old_ from under that import.
    names.erase(std::remove_if(names.begin(), names.end(),
                               [](const ListedName& entry) { return entry.name.StartsWith(kClaimPrefix); }),
                names.end());
    wxString count;
    KVLOG("total zip File on FTP Server", LongToString(count, int32_t(names.size())));
    // The newest archive another import has claimed: one as new as any
    // left is that import's to finish, never taken a second time here.
    // Which is newer is told by the one rule that picks the archive to take.
    std::vector<wxString> claimedNames;
    for (const ListedName& entry : claimed)
        claimedNames.push_back(entry.name.Mid(strlen(kClaimPrefix)));
    const wxString claimedName = claimedNames.empty() ? wxString() : claimedNames[NewestArchive(claimedNames)];
    const auto tellClaimed = [&](const wxString& name) {
        KVLOG("The job jacket is claimed by another import", name);
        ftp.Close();
        ftp.EndWait();
        // Sent again under its name meanwhile, the archive there is the newer
        // one: the claimed copy renamed back would replace it.
        const bool sentAgain = std::any_of(names.begin(), names.end(),
                                           [&](const ListedName& entry) { return entry.name == name; });
        const wxString claimedAs = kClaimPrefix + name;
        const wxString renameBack =
            sentAgain ? "rename " + claimedAs + " to old_" + name + " there, as it was sent again since,"
                      : "rename it back to " + name + " there";
        const wxString processed = "rename " + claimedAs + " to processed_" + name + " there";
        const wxString sentSince =
            sentAgain ? " The job jacket sent again since under its name is then taken by the next import." : "";
        // Only what the records say decides which: an archive left claimed
        // on purpose, renamed back, would be imported and refused again.
        const ClaimedArchive why = whyClaimed ? whyClaimed(name) : ClaimedArchive::NotLeft;
        wxString text;
        if (why == ClaimedArchive::LeftWithFilesNotTaken)
            text = "The job jacket " + name + " was imported, but not all of its files were taken (the ad's " +
                   "history names them): it stands on the FTP server as " + claimedAs + ", which no import " +
                   "takes, and nothing was imported here. Once those files are dealt with, " + processed + "." +
                   sentSince;
        else if (why == ClaimedArchive::NotKnown)
            text = "The job jacket " + name + " stands on the FTP server as " + claimedAs + ": another " +
                   "workstation imports it, or an import left it so, and the ad's history could not be read to " +
                   "tell which. Nothing was imported here. If the ad's history says that files of " + name +
                   " were not taken, " + processed + " once they are dealt with; if it does not, and no other " +
                   "import of it is running, " + renameBack + " and import again.";
        else
            text = "The job jacket " + name + " is being imported by another workstation (on the FTP server it " +
                   "stands as " + claimedAs + "): nothing was imported here. If no other import of it is " +
                   "running, one that ended before it finished left it so: " + renameBack + " and import again.";
        tell(text, "Download File From FTP Server", wxOK | wxICON_WARNING);
        return false;
    };
    if (names.empty() && !claimed.empty())
        return tellClaimed(claimedName);
    if (names.empty())
    {
        ftp.Close();
        ftp.EndWait();
        if (passedOver.count == 0)
        {
            tell("No zip file found.", "Download from FTP", wxOK | wxCENTRE);
            return false;
        }
        // Archives are there, and none could be taken: the user learns which and why.
        wxString text = passedOver.count == 1
                            ? wxString("The FTP server holds a job jacket for this ad, but its name is one no file "
                                       "may have here, so it was not downloaded:")
                            : wxString::Format("The FTP server holds %zu job jackets for this ad, but their names are "
                                               "ones no file may have here, so none was downloaded:",
                                               passedOver.count);
        for (const auto& [name, why] : passedOver.named)
            text << "\n" << name << ": " << why << ".";
        if (passedOver.count > passedOver.named.size())
            text << "\n" << wxString::Format("... and %zu more, named in the log.", passedOver.count - passedOver.named.size());
        text << (passedOver.count == 1 ? "\nAsk the outsourcer to send it again under a plain name."
                                       : "\nAsk the outsourcer to send them again under plain names.");
        tell(text, "Download from FTP", wxOK | wxICON_WARNING);
        return false;
    }

    std::vector<wxString> listedNames;
    for (const ListedName& entry : names)
        listedNames.push_back(entry.name);
    const size_t chosen = NewestArchive(listedNames);
    newest = names[chosen].name;
    KVLOG("latest zip File on FTP Server", newest);
    // A claimed archive as new as the newest listed (listed after it, it wins a tie).
    if (!claimed.empty() && NewestArchive({newest, claimedName}) == 1)
        return tellClaimed(claimedName);

    // Claimed before a byte is fetched: of two workstations importing the
    // ad at once only one renames it; the other leaves it and says so.
    const ListedName claim{Utf8(kClaimPrefix) + names[chosen].bytes, newest};
    const CFtpSession::Renamed claimOutcome = ftp.RenameOutcome(names[chosen].bytes, claim.bytes);
    if (claimOutcome != CFtpSession::Renamed::Done)
    {
        const bool cancelled = ftp.Cancelled();
        // The server had said yes to RNFR, and RNTO went out: a claimed name
        // found now is this claim's far more likely than another's, which
        // would have had to come between the two.
        const bool maybeOurs = claimOutcome == CFtpSession::Renamed::NotKnown;
        KVLOG("The job jacket could not be claimed on the FTP server", newest);
        ftp.EndWait();
        // A refusal leaves the conversation in step; a lost or held answer,
        // or the user's Cancel, leaves the claim not known: the folder is
        // read again on a conversation of its own, even after a Cancel.
        std::vector<ListedName> now;
        bool relisted = false;
        {
            const CWsSettlingCalls settling;
            if (ftp.Connected() && !cancelled)
                relisted = ftp.ListNames(now, wxString());
            else
            {
                CFtpSession again;
                relisted = Connect(again, host, user, password, port) && again.EnterFolder(serverFolder) &&
                           again.ListNames(now, wxString());
                again.EndWait();
            }
        }
        ftp.Close();
        ftp.EndWait();
        const auto listedNow = [&](const std::string& bytes) {
            return std::any_of(now.begin(), now.end(), [&](const ListedName& entry) { return entry.bytes == bytes; });
        };
        const bool stillThere = listedNow(names[chosen].bytes);
        if (relisted && !stillThere && listedNow(claim.bytes) && !maybeOurs)
            return tellClaimed(newest);
        if (relisted && !stillThere && !listedNow(claim.bytes))
        {
            // Another import took it to its end meanwhile (processed_ or old_).
            KVLOG("The job jacket was taken from the FTP server by another import", newest);
            tell("The job jacket " + newest + " was taken from the FTP server by another workstation " +
                            "meanwhile: nothing was imported here.",
                        "Download File From FTP Server", wxOK | wxICON_WARNING);
            return false;
        }
        // Still there after the user's Cancel: nothing happened to tell.
        if (relisted && stillThere && cancelled)
            return false;
        tell(relisted && stillThere
                        ? "The job jacket " + newest + " could not be renamed to " + kClaimPrefix + newest +
                              " on the FTP server, which keeps two workstations from importing it at once: " +
                              "nothing was imported."
                        : "The FTP server did not confirm that the job jacket " + newest + " was renamed to " +
                              kClaimPrefix + newest + ", which keeps two workstations from importing it at " +
                              "once: nothing was imported here. If it stands there as " + kClaimPrefix + newest +
                              " and no other workstation imports it, rename it back to " + newest + " there.",
                    "Download File From FTP Server", wxOK | wxICON_ERROR);
        return false;
    }
    KVLOG("The job jacket is claimed on the FTP server", claim.name);
    // An archive not fetched whole is given back under its name for the next
    // import, on a conversation of its own (this one may be out of step),
    // even after the user's Cancel.
    // Not given back, it is told in the work's one box, after `before`.
    const auto release = [&](const wxString& before) {
        if (GiveBackZipOnFtp(host, user, password, port, serverFolder, newest))
            return true;
        tell(before + "The job jacket " + newest + " could not be given back its name on the FTP server: " +
                        "it may stand there as " + kClaimPrefix + newest + ", which no import takes. Rename it " +
                        "back to " + newest + " there to import it again.",
                    "Download File From FTP Server", wxOK | wxICON_WARNING);
        return false;
    };

    const CWriteWatch writes;
    const bool downloaded = Transfer(ftp, claim, CShareFolder::Open(localFolder));
    // The ad folder took no more of it (a full disk most often): the FTP
    // server is not at fault, and the user reads what is full.
    if (!downloaded && writes.Failed() && !ftp.Cancelled())
    {
        const wxString why = WriteFailureText(writes.First());
        KVLOG("The job jacket could not be written in the ad folder", why);
        ftp.Close();
        ftp.EndWait();
        const wxString text = why + "\nThe job jacket " + newest + " was not downloaded.\n";
        if (release(text))
            tell(text + "It is left on the FTP server under its name.", "Download File From FTP Server",
                 wxOK | wxICON_ERROR);
        return false;
    }
    if (!downloaded)
    {
        KVLOG("reading zip File From FTP Server", "Unable to read latest zip file");
        ftp.Close();
        ftp.EndWait();
        const wxString why = !ftp.Refusal().empty() ? ftp.Refusal() + "\n"
                             : ftp.Cancelled()      ? wxString()
                                                    : "The job jacket " + newest + " could not be downloaded.\n";
        if (release(why) && !ftp.Refusal().empty())
            tell(ftp.Refusal(), "Download File From FTP Server", wxOK | wxICON_ERROR);
        return false;
    }
    ftp.EndWait();
    ShowMessage("File has been downloaded!", "Download File From FTP Server", wxOK);

    // A listing may name a file twice; the downloaded one keeps its claim.
    std::set<std::string> done{names[chosen].bytes};
    std::vector<ListedName> notRenamed;
    for (const ListedName& entry : names)
    {
        if (!done.insert(entry.bytes).second)
            continue;
        if (ftp.Cancelled() || !ftp.Rename(entry.bytes, "old_" + entry.bytes))
        {
            KVLOG("The job jacket could not be renamed to old_ on the FTP server", entry.name);
            notRenamed.push_back(entry);
        }
    }
    // Another workstation importing the same ad renames the same names: one
    // gone from the folder since is no longer there for a later import.
    std::vector<wxString> kept;
    std::vector<ListedName> now;
    const bool relisted = !notRenamed.empty() && !ftp.Cancelled() && ftp.ListNames(now, wxString());
    std::set<std::string> still;
    for (const ListedName& entry : now)
        still.insert(entry.bytes);
    for (const ListedName& entry : notRenamed)
        if (!relisted || still.count(entry.bytes))
            kept.push_back(entry.name);
    ftp.Close();
    ftp.EndWait();
    // The user who ended the renames ended the import with them: the archive
    // fetched for it goes, and gets back its name on the server, so the next
    // import takes it and renames the older ones then.
    if (ftp.Cancelled())
    {
        KVLOG("The download was cancelled while older job jackets were renamed", newest);
        CShareFolder::Open(localFolder).Remove(newest);
        release(wxString());
        return false;
    }
    if (!kept.empty())
    {
        wxString list;
        for (size_t i = 0; i < kept.size() && i < 20; ++i)
            list << "\n" << kept[i];
        if (kept.size() > 20)
            list << "\n" << wxString::Format("... (%zu in all)", kept.size());
        ShowMessage(newest + " was downloaded, but the FTP server did not confirm that these older job jackets "
                             "were renamed to old_:" + list + "\nA later import may take one of them: rename them "
                             "there.",
                    "Download File From FTP Server", wxOK | wxICON_WARNING);
    }
    return true;
}

bool RenameZipOnFtp(const wxString& prefix, const wxString& host, const wxString& user,
                    const wxString& password, const wxString& port, const wxString& serverFolder,
                    const wxString& name, bool* cancelled)
{
    if (cancelled)
        *cancelled = false;
    KVLOG("zip renaming after manual processing...", name);
    if (host.empty())
        return false;
    CFtpSession ftp;
    if (!Connect(ftp, host, user, password, port))
        return false;
    bool renamed = false;
    if (IsPlainName(name) && ftp.EnterFolder(serverFolder))
    {
        std::vector<ListedName> listed;
        if (!ftp.ListNames(listed, wxString()))
            listed.clear();
        const std::string claim = ListedBytes(listed, kClaimPrefix + name);
        std::string to = Utf8(prefix) + claim.substr(strlen(kClaimPrefix));
        // Uploaded again while it was claimed, the name holds the newer
        // archive, which a server's rename would replace with the claimed
        // copy: that one is put aside as older ones are.
        if (prefix.empty() &&
            std::any_of(listed.begin(), listed.end(), [&](const ListedName& entry) { return entry.bytes == to; }))
        {
            KVLOG("The job jacket was uploaded again while it was claimed: the claimed copy becomes old_", name);
            to = "old_" + to;
        }
        const CFtpSession::Renamed outcome =
            ftp.Cancelled() ? CFtpSession::Renamed::NotDone : ftp.RenameOutcome(claim, to);
        renamed = outcome == CFtpSession::Renamed::Done;
        // An answer lost or held is read back; one the user ended is told as such by the caller.
        if (outcome == CFtpSession::Renamed::NotKnown && !ftp.Cancelled())
        {
            KVLOG("The FTP server did not answer the rename: the folder is read again", name);
            ftp.Close();
            ftp.EndWait();
            renamed = RenameLanded(host, user, password, port, serverFolder, claim, to);
        }
    }
    if (cancelled)
        *cancelled = ftp.Cancelled();
    return renamed;
}

bool GiveBackZipOnFtp(const wxString& host, const wxString& user, const wxString& password, const wxString& port,
                      const wxString& serverFolder, const wxString& name)
{
    const CWsSettlingCalls settling;
    if (RenameZipOnFtp(wxEmptyString, host, user, password, port, serverFolder, name))
        return true;
    KVLOG("The job jacket stays claimed on the FTP server", kClaimPrefix + name);
    return false;
}

FtpNameLookup ReplaceFtpNameLookup(FtpNameLookup lookup)
{
    return g_lookup.exchange(lookup ? lookup : &::getaddrinfo);
}

void SetFtpTimeoutSeconds(int seconds)
{
    g_timeoutSeconds = seconds;
}

int FtpTimeoutSeconds()
{
    return g_timeoutSeconds;
}
