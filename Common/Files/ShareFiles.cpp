#include "Common/Files/ShareFiles.h"

#include "Common/Log/CLogWriter.h"
#include "platform/AsciiCase.h"
#include "platform/AtomicFile.h"
#include "platform/FolderWalk.h"
#include "webservice/CWsCallContext.h"
#include "webservice/WsSettlingCalls.h"

#include <wx/intl.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <glib.h>
#include <sys/stat.h>
#include <ctime>
#include <unistd.h>
#include <vector>
#include <zlib.h>

namespace
{
std::string Bytes(const wxString& name)
{
    return std::string(name.fn_str());
}

wxString Text(const char* name)
{
    return wxString(name, *wxConvFileName);
}

// A listed name as a person reads it in a message or the log: its UTF-8 as
// it stands, each other byte (and each control character) as \xNN.
wxString Readable(const char* name)
{
    const wxString text = wxString::FromUTF8(name);
    bool plain = !text.empty() || *name == '\0';
    for (const char* at = name; plain && *at; ++at)
        plain = static_cast<unsigned char>(*at) >= 0x20 && *at != 0x7f;
    if (plain)
        return text;
    wxString shown;
    for (const char* at = name; *at; ++at)
    {
        const unsigned char byte = static_cast<unsigned char>(*at);
        if (byte >= 0x20 && byte < 0x7f)
            shown += wxUniChar(byte);
        else
            shown += wxString::Format("\\x%02X", byte);
    }
    return shown;
}

bool RemoveAt(int parent, const char* name);

// Removes everything in the folder `name` of `parent`, entering no link.
void EmptyFolderAt(int parent, const char* name)
{
    const int fd = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    DIR* dir = fd >= 0 ? ::fdopendir(fd) : nullptr;
    if (!dir)
    {
        if (fd >= 0)
            ::close(fd);
        return;
    }
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir))
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.emplace_back(entry->d_name);
    for (const std::string& entry : names)
        RemoveAt(::dirfd(dir), entry.c_str());
    ::closedir(dir);
}

bool RemoveAt(int parent, const char* name)
{
    struct stat st;
    if (::fstatat(parent, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    if (!S_ISDIR(st.st_mode))
        return ::unlinkat(parent, name, 0) == 0;
    EmptyFolderAt(parent, name);
    return ::unlinkat(parent, name, AT_REMOVEDIR) == 0;
}

ShareEntry KindOf(const struct stat& st)
{
    if (S_ISREG(st.st_mode))
        return ShareEntry::File;
    if (S_ISDIR(st.st_mode))
        return ShareEntry::Folder;
    if (S_ISLNK(st.st_mode))
        return ShareEntry::Link;
    return ShareEntry::Other;
}

// Opens `name` in `folder` for reading when it is a regular file, `flags`
// added to the open's. Judged without blocking, so a pipe in the file's
// place cannot hold the caller. -1 otherwise.
int OpenRegularAt(int folder, const char* name, int flags)
{
    const int fd = ::openat(folder, name, O_RDONLY | O_NONBLOCK | O_CLOEXEC | flags);
    if (fd < 0)
        return -1;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
    {
        ::close(fd);
        return -1;
    }
    // Only the status flags change, and of those only O_NONBLOCK was set.
    ::fcntl(fd, F_SETFL, 0);
    return fd;
}

// Whether the opened file `in` holds more than `bound` bytes now.
bool LargerThan(int in, uint64_t bound)
{
    struct stat st;
    return bound != kShareNoBound && ::fstat(in, &st) == 0 && static_cast<uint64_t>(st.st_size) > bound;
}

// Reads the opened file `in` to its end, each piece to `take`; false on a
// read error, a refused piece, or past `bound` bytes (a file that grows while
// it is read is held to its bound too). A large file, or one on a slow
// share, takes its time: on a thread with a wait (the window's) the user
// sees what is read (`subject`) and may end it, which fails the read.
template <typename Take>
bool ReadOpened(int in, uint64_t bound, const std::string& subject, Take take)
{
    if (LargerThan(in, bound))
        return false;
    CLocalWorkWait wait(subject);
    std::vector<char> buffer(65536);
    uint64_t total = 0;
    for (;;)
    {
        if (!wait.GoOn())
        {
            KVLOG("The user ended the reading of a file", wxString::FromUTF8(subject.data(), subject.size()));
            return false;
        }
        const ssize_t got = ::read(in, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return got == 0;
        total += static_cast<uint64_t>(got);
        if (total > bound || !take(buffer.data(), static_cast<size_t>(got)))
            return false;
    }
}

// Copies the opened file `in` into `out` (with its permission bits when
// `keepMode`, its times when `keepTimes`) and commits it; `in` stays open.
bool CopyOpened(int in, CFilePart& out, bool keepMode, bool keepTimes, uint64_t bound, const wxString& from)
{
    if (!out.IsOpen() || !ReadOpened(in, bound, ShareWaitSubject("Copying %s...", from),
                                     [&out](const char* data, size_t size) { return out.Write(data, size); }))
        return false;
    struct stat st;
    if (::fstat(in, &st) != 0 || (keepMode && !out.SetMode(st.st_mode & 0777)))
        return false;
    if (keepTimes)
    {
        const struct timespec times[2] = {st.st_atim, st.st_mtim};
        out.SetTimes(times);
    }
    return out.Commit();
}
}  // namespace

bool IsPlainName(const wxString& name)
{
    return !name.empty() && name != "." && name != ".." && !name.Contains("/") && !name.Contains("\\") &&
           name.find(wxUniChar(0)) == wxString::npos;
}

namespace
{
bool IsControl(wxUniChar c)
{
    const wxUint32 v = c.GetValue();
    // The bidirectional embeddings, overrides and isolates turn what follows
    // them around, past the name's end: a name ending "\u202Egpj.eps" reads
    // as if it ended ".jpg", and the rest of a box's line behind it is reversed.
    return v < 0x20 || (v >= 0x7f && v < 0xa0) || v == 0x2028 || v == 0x2029 || (v >= 0x202a && v <= 0x202e) ||
           (v >= 0x2066 && v <= 0x2069);
}

// A format character (Unicode's Cf: a zero-width space or joiner, a mark of
// the reading order, a soft hyphen, a byte order mark...) shows as nothing:
// a name of one looks empty, and two names that differ by one look alike.
// So does the rest of what Unicode names default-ignorable: the fillers of
// Hangul, the grapheme joiner, the variation selectors, the tags.
bool IsFormat(wxUniChar c)
{
    const wxUint32 v = c.GetValue();
    return g_unichar_type(static_cast<gunichar>(v)) == G_UNICODE_FORMAT || v == 0x034F ||
           (v >= 0x115F && v <= 0x1160) || (v >= 0x17B4 && v <= 0x17B5) || (v >= 0x180B && v <= 0x180F) ||
           (v >= 0x2060 && v <= 0x206F) || v == 0x3164 || (v >= 0xFE00 && v <= 0xFE0F) || v == 0xFFA0 ||
           (v >= 0xFFF0 && v <= 0xFFF8) || (v >= 0xE0000 && v <= 0xE0FFF);
}

// A blank of any script (a no-break or an ideographic space), and the
// blank Braille cell, which shows as one: a name of these shows as nothing.
bool IsBlank(wxUniChar c)
{
    return g_unichar_isspace(static_cast<gunichar>(c.GetValue())) || c.GetValue() == 0x2800;
}


// Shown spelt out wherever a name is shown; so is a blank other than the
// space, which looks like one and is not.
bool IsUnseen(wxUniChar c)
{
    return IsControl(c) || IsFormat(c) || (c != ' ' && IsBlank(c));
}

// The names a Windows file server gives its devices, with or without an
// extension: "CON", "con.tif" and "LPT1 .eps" open a device, never a file.
bool IsDeviceName(const wxString& name)
{
    wxString base = name.BeforeFirst('.');
    base.Trim(true);
    const wxString upper = AsciiUpper(base);
    if (upper == "CON" || upper == "PRN" || upper == "AUX" || upper == "NUL" || upper == "CONIN$" ||
        upper == "CONOUT$")
        return true;
    if (upper.length() != 4 || (!upper.StartsWith("COM") && !upper.StartsWith("LPT")))
        return false;
    const wxUint32 last = upper[3].GetValue();
    // The digits, and the superscript ones the server takes for them.
    return (last >= '0' && last <= '9') || last == 0xB9 || last == 0xB2 || last == 0xB3;
}
}  // namespace

wxString ShareNameRefusal(const wxString& name)
{
    if (!IsPlainName(name) || std::all_of(name.begin(), name.end(), IsBlank))
        return _("its name leaves no name of a file of its own");
    if (CFilePart::IsPartName(name))
        return _("its name is one the program gives its unfinished files");
    if (std::any_of(name.begin(), name.end(), IsControl))
        return _("its name holds a line break or another control character");
    if (std::any_of(name.begin(), name.end(), IsFormat))
        return _("its name holds a character that shows as nothing (a zero-width space, a mark of the reading "
                 "order or the like)");
    // The share is a Windows file server: a name it cannot hold as it
    // stands is refused here, before anything is written, rather than
    // written under another name or not at all.
    if (name.find_first_not_of('.') == wxString::npos)
        return _("its name is only dots, which a Windows file server does not hold");
    if (name.EndsWith(".") || name.EndsWith(" "))
        return _("its name ends in a dot or a blank, which a Windows file server drops");
    if (const size_t at = name.find_first_of("<>:\"|?*"); at != wxString::npos)
        return wxString::Format(_("its name holds \"%s\", which a Windows file server does not take in a name"),
                                wxString(name[at]));
    if (IsDeviceName(name))
        return _("its name is that of a device on a Windows file server (CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to "
                 "LPT9)");
    const size_t bytes = name.utf8_str().length();
    if (bytes > kShareNameBytes)
        return wxString::Format(_("its name is %zu bytes long, more than the %zu a file's name may have"), bytes,
                                kShareNameBytes);
    return wxString();
}

wxString ShareNameKey(const wxString& name)
{
    // A Windows file server takes names that differ only in case, or only in
    // how their accents are composed, for one file.
    const wxScopedCharBuffer utf8 = name.utf8_str();
    gchar* composed = g_utf8_normalize(utf8.data(), static_cast<gssize>(utf8.length()), G_NORMALIZE_NFC);
    if (!composed)
        return name;
    gchar* folded = g_utf8_casefold(composed, -1);
    gchar* key = folded ? g_utf8_normalize(folded, -1, G_NORMALIZE_NFC) : nullptr;
    const wxString text = key ? wxString::FromUTF8(key) : name;
    g_free(key);
    g_free(folded);
    g_free(composed);
    return text;
}

wxString ReadableName(const wxString& name)
{
    // An archive's entry may be named in 65,535 bytes: a box, a history row
    // or a log line shows its start and its end.
    if (name.length() > kReadableNameHead + kReadableNameTail + 1)
        return ReadableName(name.Left(kReadableNameHead)) + wxUniChar(0x2026) +
               ReadableName(name.Right(kReadableNameTail));
    wxString shown;
    for (const wxUniChar c : name)
    {
        if (!IsUnseen(c))
            shown += c;
        else if (c == '\n')
            shown += "\\n";
        else if (c == '\r')
            shown += "\\r";
        else if (c == '\t')
            shown += "\\t";
        else
            shown += wxString::Format("\\x%02X", static_cast<unsigned>(c.GetValue()));
    }
    return shown;
}

CShareFolder::CShareFolder(int fd, const wxString& path)
    : m_fd(fd)
    , m_path(path)
{
}

CShareFolder::~CShareFolder()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

CShareFolder::CShareFolder(CShareFolder&& other) noexcept
    : m_fd(other.m_fd)
    , m_path(std::move(other.m_path))
    , m_entry(std::move(other.m_entry))
{
    other.m_fd = -1;
}

CShareFolder& CShareFolder::operator=(CShareFolder&& other) noexcept
{
    if (this != &other)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = other.m_fd;
        m_path = std::move(other.m_path);
        m_entry = std::move(other.m_entry);
        other.m_fd = -1;
    }
    return *this;
}

CShareFolder CShareFolder::Open(const wxString& path)
{
    return CShareFolder(CFolderWalk::Open(path, false), path);
}

CShareFolder CShareFolder::Make(const wxString& path)
{
    return CShareFolder(CFolderWalk::Open(path, true), path);
}

CShareFolder CShareFolder::OpenParent(const wxString& path, wxString& name, bool make)
{
    CShareFolder parent(CFolderWalk::OpenParent(path, name, make), path);
    parent.m_entry = name;
    return parent;
}

bool CShareFolder::IsSameAs(const CShareFolder& other) const
{
    struct stat one, two;
    return m_fd >= 0 && other.m_fd >= 0 && ::fstat(m_fd, &one) == 0 && ::fstat(other.m_fd, &two) == 0 &&
           one.st_dev == two.st_dev && one.st_ino == two.st_ino;
}

wxString CShareFolder::PathOf(const wxString& name) const
{
    // Opened for one entry, it was opened by that entry's path.
    if (!m_entry.empty() && name == m_entry)
        return m_path;
    wxString path = m_path;
    while (path.EndsWith("\\") || path.EndsWith("/"))
        path.RemoveLast();
    // Joined as the path joins its parts: a local path's with "/".
    return path + (path.Contains("\\") || !path.Contains("/") ? "\\" : "/") + name;
}

CShareFolder CShareFolder::Sub(const wxString& name, bool make) const
{
    if (m_fd < 0 || !IsPlainName(name))
        return CShareFolder();
    return CShareFolder(CFolderWalk::Sub(m_fd, Bytes(name), make), PathOf(name));
}

ShareEntry CShareFolder::Kind(const wxString& name) const
{
    struct stat st;
    if (m_fd < 0 || !IsPlainName(name) || ::fstatat(m_fd, Bytes(name).c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return ShareEntry::None;
    return KindOf(st);
}

bool CShareFolder::CanList() const
{
    const int fd = m_fd < 0 ? -1 : ::openat(m_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0)
        ::close(fd);
    return fd >= 0;
}

std::vector<wxString> CShareFolder::Names(std::vector<wxString>* passedOver) const
{
    std::vector<wxString> names;
    const int fd = m_fd < 0 ? -1 : ::openat(m_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = fd >= 0 ? ::fdopendir(fd) : nullptr;
    if (!dir)
    {
        if (fd >= 0)
            ::close(fd);
        return names;
    }
    while (const dirent* entry = ::readdir(dir))
    {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        // A name whose bytes its text does not give back would reach
        // another entry (bytes that are not UTF-8 come back as the UTF-8 of
        // the characters they were read as).
        const wxString name = Text(entry->d_name);
        if (IsPlainName(name) && Bytes(name) == entry->d_name)
        {
            names.push_back(name);
            continue;
        }
        KVLOG("Passed over a file whose name is no plain name", m_path + " | " + Readable(entry->d_name));
        if (passedOver)
            passedOver->push_back(Readable(entry->d_name));
    }
    ::closedir(dir);
    return names;
}

std::vector<wxString> CShareFolder::FileNames() const
{
    std::vector<wxString> files;
    for (const wxString& name : Names())
        if (Kind(name) == ShareEntry::File)
            files.push_back(name);
    return files;
}

int CShareFolder::OpenFile(const wxString& name) const
{
    if (m_fd < 0 || !IsPlainName(name))
        return -1;
    return OpenRegularAt(m_fd, Bytes(name).c_str(), O_NOFOLLOW);
}

bool CShareFolder::Read(const wxString& name, std::string& bytes, uint64_t bound) const
{
    bytes.clear();
    const int fd = OpenFile(name);
    if (fd < 0)
        return false;
    const bool read = ReadOpened(fd, bound, ShareWaitSubject("Reading %s...", PathOf(name)), [&bytes](const char* data, size_t size) {
        bytes.append(data, size);
        return true;
    });
    ::close(fd);
    if (!read)
        bytes.clear();
    return read;
}

std::unique_ptr<CFilePart> CShareFolder::NewFile(const wxString& name) const
{
    if (!IsPlainName(name))
        return std::make_unique<CFilePart>(-1, name);
    // A full disk is told by the folder as the user knows it (opened for
    // one entry, by that entry's path).
    wxString shown = m_path;
    if (!m_entry.empty() && shown.EndsWith(m_entry))
    {
        shown.RemoveLast(m_entry.length());
        while (shown.length() > 1 && (shown.EndsWith("\\") || shown.EndsWith("/")))
            shown.RemoveLast();
    }
    return std::make_unique<CFilePart>(m_fd, name, shown);
}

bool CShareFolder::Write(const wxString& name, const std::string& bytes) const
{
    const std::unique_ptr<CFilePart> part = NewFile(name);
    return part->IsOpen() && part->Write(bytes.data(), bytes.size()) && part->Commit();
}

bool CShareFolder::CopyTo(const wxString& name, const CShareFolder& to, const wxString& toName, bool keepTimes,
                          uint64_t bound) const
{
    const int in = OpenFile(name);
    if (in < 0)
        return false;
    // Refused before a part file is made: nothing is written for it.
    if (LargerThan(in, bound))
    {
        ::close(in);
        return false;
    }
    const bool copied = CopyOpened(in, *to.NewFile(toName), true, keepTimes, bound, PathOf(name));
    ::close(in);
    return copied;
}

bool CShareFolder::MoveTo(const wxString& name, const CShareFolder& to, const wxString& toName,
                          uint64_t bound) const
{
    if (m_fd < 0 || to.m_fd < 0 || !IsPlainName(name) || !IsPlainName(toName))
        return false;
    // A link is not taken along: it is no file of this folder.
    struct stat st;
    const std::string from = Bytes(name);
    if (::fstatat(m_fd, from.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
        return false;
    if (::renameat(m_fd, from.c_str(), to.m_fd, Bytes(toName).c_str()) == 0)
        return true;
    if (errno != EXDEV)
        return false;
    // Across file systems the source goes once its copy is whole, and only
    // while its name still stands for the file copied: one another
    // workstation moved meanwhile is gone already and the copy stands for
    // it; one put in its place meanwhile is another file, and stays.
    const int in = OpenFile(name);
    if (in < 0)
        return false;
    bool moved = false;
    struct stat copied, now;
    if (!LargerThan(in, bound) && ::fstat(in, &copied) == 0 &&
        CopyOpened(in, *to.NewFile(toName), true, true, bound, PathOf(name)))
    {
        if (::fstatat(m_fd, from.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0)
            moved = errno == ENOENT;
        else if (now.st_dev == copied.st_dev && now.st_ino == copied.st_ino)
            moved = ::unlinkat(m_fd, from.c_str(), 0) == 0 || errno == ENOENT;
    }
    ::close(in);
    return moved;
}

bool CShareFolder::Rename(const wxString& from, const wxString& to) const
{
    if (m_fd < 0 || !IsPlainName(from) || !IsPlainName(to))
        return false;
    return ::renameat(m_fd, Bytes(from).c_str(), m_fd, Bytes(to).c_str()) == 0;
}

bool CShareFolder::Remove(const wxString& name) const
{
    return m_fd >= 0 && IsPlainName(name) && RemoveAt(m_fd, Bytes(name).c_str());
}

bool CShareFolder::RemoveEmptyFolder(const wxString& name) const
{
    return m_fd >= 0 && IsPlainName(name) && ::unlinkat(m_fd, Bytes(name).c_str(), AT_REMOVEDIR) == 0;
}

void CShareFolder::RemoveLeftParts(long untouchedFor) const
{
    const time_t now = ::time(nullptr);
    for (const wxString& name : Names())
    {
        struct stat st;
        if (!CFilePart::IsPartName(name) || ::fstatat(m_fd, Bytes(name).c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(st.st_mode) || now - st.st_mtime < untouchedFor)
            continue;
        if (::unlinkat(m_fd, Bytes(name).c_str(), 0) == 0)
            KVLOG("Removed the part file of a write cut short", PathOf(name));
    }
}

ShareEntry ShareKind(const wxString& path)
{
    wxString name;
    const CShareFolder parent = CShareFolder::OpenParent(path, name);
    if (!name.empty())
        return parent.Kind(name);
    // A drive's, share's or mapped folder is the user's own setting and
    // may itself be a link.
    return CShareFolder::Open(path).IsOpen() ? ShareEntry::Folder : ShareEntry::None;
}

bool ShareFileExists(const wxString& path)
{
    return ShareKind(path) == ShareEntry::File;
}

bool ShareFolderExists(const wxString& path)
{
    return ShareKind(path) == ShareEntry::Folder;
}

bool ShareMakeFolder(const wxString& path)
{
    return CShareFolder::Make(path).IsOpen();
}

bool ShareMakeLastFolder(const wxString& path)
{
    wxString name;
    const CShareFolder parent = CShareFolder::OpenParent(path, name);
    if (!parent.IsOpen())
        return ShareFolderExists(path);
    // A folder there is looked at, not opened: most calls find one.
    const ShareEntry kind = parent.Kind(name);
    return kind == ShareEntry::Folder || (kind == ShareEntry::None && parent.Sub(name, true).IsOpen());
}

bool ShareReadFile(const wxString& path, std::string& bytes, uint64_t bound)
{
    wxString name;
    return CShareFolder::OpenParent(path, name).Read(name, bytes, bound);
}

bool ShareWriteFile(const wxString& path, const std::string& bytes)
{
    wxString name;
    const CShareFolder folder = CShareFolder::OpenParent(path, name);
    return folder.IsOpen() && folder.Write(name, bytes);
}

bool ShareCopyFile(const wxString& from, const wxString& to, bool keepTimes, uint64_t bound)
{
    wxString fromName, toName;
    const CShareFolder source = CShareFolder::OpenParent(from, fromName);
    const CShareFolder target = CShareFolder::OpenParent(to, toName);
    return source.IsOpen() && target.IsOpen() && source.CopyTo(fromName, target, toName, keepTimes, bound);
}

bool ShareMoveFile(const wxString& from, const wxString& to)
{
    wxString fromName, toName;
    const CShareFolder source = CShareFolder::OpenParent(from, fromName);
    const CShareFolder target = CShareFolder::OpenParent(to, toName);
    return source.IsOpen() && target.IsOpen() && source.MoveTo(fromName, target, toName);
}

bool ShareCopyLocalFile(const wxString& localPath, const wxString& to, int mode)
{
    wxString name;
    const CShareFolder target = CShareFolder::OpenParent(to, name);
    if (!target.IsOpen() || localPath.empty())
        return false;
    // Reached as any path is: one that lies below a share's root is walked
    // as a share path, whichever road brought it.
    wxString fromName;
    const CShareFolder source = CShareFolder::OpenParent(localPath, fromName);
    const int in = source.OpenFile(fromName);
    if (in < 0)
        return false;
    // Refused before a part file is made: nothing is written for it.
    if (LargerThan(in, kShareCopyBound))
    {
        ::close(in);
        return false;
    }
    const std::unique_ptr<CFilePart> out = target.NewFile(name);
    const bool copied = (mode < 0 || out->SetMode(static_cast<unsigned>(mode))) &&
                        CopyOpened(in, *out, false, false, kShareCopyBound, localPath);
    ::close(in);
    return copied;
}

bool ShareRemove(const wxString& path)
{
    wxString name;
    return CShareFolder::OpenParent(path, name).Remove(name);
}

CShareFileReader::CShareFileReader(const wxString& path) : m_path(path)
{
    wxString name;
    m_fd = CShareFolder::OpenParent(path, name).OpenFile(name);
}

CShareFileReader::~CShareFileReader()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

wxString CShareFileReader::Name() const
{
    return m_fd < 0 ? wxString() : wxString::Format("/proc/self/fd/%d", m_fd);
}

uint64_t CShareFileReader::Size() const
{
    struct stat st;
    return m_fd >= 0 && ::fstat(m_fd, &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0;
}

bool CShareFileReader::Read(std::string& bytes, uint64_t bound) const
{
    bytes.clear();
    const bool read = m_fd >= 0 && ::lseek(m_fd, 0, SEEK_SET) == 0 &&
                      ReadOpened(m_fd, bound, ShareWaitSubject("Reading %s...", m_path), [&bytes](const char* data, size_t size) {
                          bytes.append(data, size);
                          return true;
                      });
    if (!read)
        bytes.clear();
    return read;
}

bool CShareFileReader::ReadHead(std::string& bytes, size_t most) const
{
    bytes.assign(most, '\0');
    size_t got = 0;
    while (m_fd >= 0 && got < most)
    {
        const ssize_t n = ::pread(m_fd, &bytes[got], most - got, static_cast<off_t>(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<size_t>(n);
    }
    bytes.resize(got);
    return got > 0;
}

bool CShareFileReader::CopyTo(const wxString& localPath, uint64_t bound) const
{
    if (m_fd < 0 || LargerThan(m_fd, bound) || ::lseek(m_fd, 0, SEEK_SET) != 0)
        return false;
    wxString name;
    const CShareFolder folder = CShareFolder::OpenParent(localPath, name);
    return folder.IsOpen() && CopyOpened(m_fd, *folder.NewFile(name), true, false, bound, m_path);
}

std::optional<uint32_t> ComputeFileCrc32(wxString path)
{
    uLong crc = crc32(0L, Z_NULL, 0);
    const int fd = OpenRegularAt(AT_FDCWD, path.fn_str(), 0);
    if (fd < 0)
        return std::nullopt;
    const bool read = ReadOpened(fd, kShareNoBound, ShareWaitSubject("Checking %s...", path),
                                 [&crc](const char* data, size_t size) {
                                     crc = crc32(crc, reinterpret_cast<const Bytef*>(data), static_cast<uInt>(size));
                                     return true;
                                 });
    ::close(fd);
    // A file read in part (a read error, a Cancel) has no checksum.
    if (!read)
        return std::nullopt;
    return static_cast<uint32_t>(crc);
}

namespace
{
// Where each part of `path` (an empty or "." one passed over) starts in
// its text.
std::vector<size_t> PartStarts(const wxString& path)
{
    std::vector<size_t> starts;
    const auto separator = [&path](size_t at) { return path[at] == '\\' || path[at] == '/'; };
    size_t at = 0;
    while (at < path.length())
    {
        while (at < path.length() && separator(at))
            ++at;
        const size_t start = at;
        while (at < path.length() && !separator(at))
            ++at;
        if (at > start && path.Mid(start, at - start) != ".")
            starts.push_back(start);
    }
    return starts;
}

// What stands at `name` in `folder` against what was wanted there; `shown`
// is the entry's path for the message. A folder on the way need only be
// searched; the folder wanted itself is listed.
ShareBlock JudgeEntry(int folder, const std::string& name, ShareEntry wanted, bool last, uint64_t bound,
                      const wxString& shown)
{
    struct stat st;
    if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return {errno == ENOENT || errno == ENOTDIR ? ShareRefusal::Missing : ShareRefusal::Failed, shown};
    if (S_ISLNK(st.st_mode))
        return {ShareRefusal::Link, shown};
    if (wanted == ShareEntry::Folder)
    {
        if (!S_ISDIR(st.st_mode))
            return {ShareRefusal::NotAFolder, shown};
        const int fd = last ? ::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)
                            : CFolderWalk::Sub(folder, name, false);
        if (fd < 0)
            return {ShareRefusal::Failed, shown};
        ::close(fd);
        return {};
    }
    if (!S_ISREG(st.st_mode))
        return {ShareRefusal::NotAFile, shown};
    if (bound != kShareNoBound && static_cast<uint64_t>(st.st_size) > bound)
        return {ShareRefusal::TooLarge, shown, bound};
    const int fd = OpenRegularAt(folder, name.c_str(), O_NOFOLLOW);
    if (fd < 0)
        return {ShareRefusal::Failed, shown};
    ::close(fd);
    return {};
}
}  // namespace

ShareBlock ShareBlockOf(const wxString& path, ShareEntry wanted, uint64_t bound)
{
    int fd = -1;
    std::vector<std::string> parts;
    if (!CFolderWalk::Start(path, fd, parts))
        return {ShareRefusal::NotPlain, path};
    const int rootError = errno;
    // The parts are shown as the path spells its root, then one by one; a
    // path whose text does not end in the parts below its root (a link of
    // the user's own on the way led elsewhere) is shown whole.
    wxString rootShown = path;
    const std::vector<size_t> starts = PartStarts(path);
    bool spelt = !parts.empty() && starts.size() >= parts.size();
    const size_t first = spelt ? starts.size() - parts.size() : 0;
    for (size_t i = 0; i < parts.size() && spelt; ++i)
        spelt = path.Mid(starts[first + i]).BeforeFirst('\\').BeforeFirst('/') == Text(parts[i].c_str());
    if (spelt)
    {
        rootShown = path.Left(starts[first]);
        while (rootShown.EndsWith("\\") || rootShown.EndsWith("/"))
            rootShown.RemoveLast();
    }
    // Joined as the path joins its parts: a local path's with "/".
    const wxString separator = path.Contains("\\") ? "\\" : "/";
    std::vector<wxString> shown(parts.size(), path);
    for (size_t i = 0; spelt && i < parts.size(); ++i)
        shown[i] = (i == 0 ? rootShown : shown[i - 1]) + separator + Text(parts[i].c_str());
    if (fd < 0)
        return {rootError == ENOENT ? ShareRefusal::Missing : ShareRefusal::Failed,
                rootShown.empty() ? path : rootShown};
    ShareBlock block;
    for (size_t i = 0; i < parts.size(); ++i)
    {
        const bool last = i + 1 == parts.size();
        block = JudgeEntry(fd, parts[i], last ? wanted : ShareEntry::Folder, last, bound, shown[i]);
        if (block.Stops() || last)
            break;
        const int next = CFolderWalk::Sub(fd, parts[i], false);
        ::close(fd);
        fd = next;
        if (fd < 0)
            return {ShareRefusal::Failed, shown[i]};
    }
    ::close(fd);
    // A path that names its root is a folder, and no file.
    if (parts.empty() && wanted != ShareEntry::Folder)
        return {ShareRefusal::NotAFile, path};
    return block;
}

bool ShareBlock::IsRefusal() const
{
    return why == ShareRefusal::Link || why == ShareRefusal::NotPlain || why == ShareRefusal::NotAFile ||
           why == ShareRefusal::NotAFolder || why == ShareRefusal::TooLarge;
}

wxString ShareBlock::Text() const
{
    // A name on the share may hold a line break: shown as it is, it would
    // add a line of its own to the lines a road lists.
    const wxString at = OnOneLine(this->at);
    switch (why)
    {
    case ShareRefusal::None: return wxString();
    case ShareRefusal::Missing: return at + " is not there.";
    case ShareRefusal::Link: return at + " is a link, which is not followed.";
    case ShareRefusal::NotPlain: return "The name " + at + " is not one plain name and is passed over.";
    case ShareRefusal::NotAFile: return at + " is not a file.";
    case ShareRefusal::NotAFolder: return at + " is not a folder.";
    case ShareRefusal::TooLarge:
        return wxString::Format("%s is larger than %llu MB.", at, static_cast<unsigned long long>(bound >> 20));
    case ShareRefusal::Failed: return at + " could not be read.";
    case ShareRefusal::CopyFailed: return at + " could not be copied.";
    case ShareRefusal::MoveFailed: return at + " could not be moved.";
    case ShareRefusal::Cancelled: return "The copy of " + at + " was cancelled.";
    }
    return wxString();
}

std::string ShareWaitSubject(const char* format, const wxString& path)
{
    const wxString text = wxString::Format(wxGetTranslation(format), OnOneLine(path));
    return text.utf8_string();
}

bool ShareCancelled()
{
    return CWsSettlingCalls::WorkCancelled();
}

ShareBlock ShareCopyBlock(const wxString& from, uint64_t bound)
{
    // The user ended the work's wait: whatever stands there, that is why.
    if (ShareCancelled())
        return {ShareRefusal::Cancelled, from};
    const ShareBlock block = ShareBlockOf(from, ShareEntry::File, bound);
    return block.Stops() ? block : ShareBlock{ShareRefusal::CopyFailed, from};
}

wxString ShareBlockLines(const std::vector<ShareBlock>& blocks)
{
    // A road that met one entry twice (a candidate, then a whole folder) names it once.
    std::vector<wxString> shown;
    wxString lines;
    for (const ShareBlock& block : blocks)
    {
        const wxString text = block.Text();
        if (std::find(shown.begin(), shown.end(), text) != shown.end())
            continue;
        shown.push_back(text);
        lines << (lines.empty() ? "" : "\n") << text;
    }
    return lines;
}
