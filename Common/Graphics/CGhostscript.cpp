#include "Common/Graphics/CGhostscript.h"
#include "platform/AsciiCase.h"

#include "Common/Files/ShareFiles.h"
#include "Common/Files/ShareHandOff.h"
#include "Common/Graphics/CPdfScan.h"
#include "Common/Graphics/PictureBounds.h"
#include "Common/Log/CLogWriter.h"
#include "Common/Text/CUtils.h"
#include "Common/Text/NumberText.h"
#include "platform/AtomicFile.h"
#include "platform/ChildProcess.h"
#include "platform/Registry.h"
#include "platform/SystemPaths.h"
#include "webservice/CWsCallContext.h"
#include "Common/Text/MachineForms.h"

#include <wx/config.h>
#include <wx/filename.h>
#include <wx/tokenzr.h>
#include <wx/utils.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <mutex>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
std::mutex g_ghostscriptLock;
wxString g_library;
wxString g_program;
std::vector<std::pair<wxString, wxString>> g_standard;
bool g_standardOverridden = false;
int g_timeoutMs = 120000;

typedef int (*NewInstanceFn)(void** instance, void* callerHandle);
typedef int (*InitWithArgsFn)(void* instance, int argc, char** argv);
typedef int (*ExitFn)(void* instance);
typedef void (*DeleteInstanceFn)(void* instance);

std::string LocalBytes(const wxString& path)
{
    return std::string(path.fn_str());
}

bool IsExecutable(const wxString& path)
{
    return !path.empty() && wxFileName::FileExists(path) && access(path.fn_str(), X_OK) == 0;
}

// Only ever the program's own temporary file, a local path.
void RemoveFile(const wxString& path)
{
    if (!path.empty())
        std::remove(path.fn_str());
}

// What one run of the interpreter may take: its address space beyond what
// the program holds, and the size of any file it writes.
constexpr uint64_t kRunMemory = uint64_t(1536) * 1024 * 1024;
constexpr uint64_t kRunFileBytes = uint64_t(256) * 1024 * 1024;
// How far into a page the interpreter wrote its frame header may lie.
constexpr uint64_t kPageHeaderBytes = 1024 * 1024;
// The resolution a page is drawn at (the device's default): a point is a pixel.
constexpr double kRenderDpi = 72.0;

// Removes what is inside the folder `fd`, never following a link.
void EmptyFolder(int fd)
{
    DIR* dir = fdopendir(fd);
    if (!dir)
    {
        close(fd);
        return;
    }
    while (dirent* entry = readdir(dir))
    {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        if (unlinkat(dirfd(dir), name.c_str(), 0) == 0)
            continue;
        const int inner = openat(dirfd(dir), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (inner >= 0)
            EmptyFolder(inner);
        unlinkat(dirfd(dir), name.c_str(), AT_REMOVEDIR);
    }
    closedir(dir);
}

// An empty folder of the interpreter's own for one run, made anew in the
// program's temporary folder and removed with all it holds: its temporary
// files and its page go there, and nothing another process put in a shared
// temporary folder (a file, a link) is within its reach.
class CRunFolder
{
public:
    CRunFolder()
    {
        const wxString temp = CSystemPaths::TempFolder();
        std::string name = LocalBytes(temp + "/" + CSystemPaths::RunPrefix("kvgs-")) + "XXXXXX";
        if (mkdtemp(&name[0]))
            m_path = name;
        else
            NoteWriteFailure({temp, errno});
    }
    ~CRunFolder()
    {
        if (m_path.empty())
            return;
        const int fd = open(m_path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0)
            EmptyFolder(fd);
        rmdir(m_path.c_str());
    }
    CRunFolder(const CRunFolder&) = delete;
    CRunFolder& operator=(const CRunFolder&) = delete;

    const std::string& Path() const { return m_path; }

    // The name the interpreter is given for `source`: a link in this
    // folder. The interpreter lets a run read whatever matches the name of
    // the file it was given, taken as a pattern, so a customer's file named
    // "*.eps" would read every file beside it; this name is plain. Empty
    // when no link could be made.
    std::string Input(const wxString& source) const
    {
        if (m_path.empty() || source.empty())
            return std::string();
        wxFileName absolute(source);
        absolute.MakeAbsolute();
        const bool eps = source.Contains(".") && AsciiLower(source.AfterLast('.')) == "eps";
        const std::string link = m_path + (eps ? "/input.eps" : "/input.pdf");
        if (symlink(LocalBytes(absolute.GetFullPath()).c_str(), link.c_str()) != 0)
            return std::string();
        return link;
    }

    // The interpreter's whole environment: nothing of the user's (no
    // GS_LIB, GS_OPTIONS or temporary folder of theirs) reaches it.
    CChildOptions Options() const
    {
        CChildOptions options;
        options.ownEnvironment = true;
        options.environment = {"TMPDIR=" + m_path, "TEMP=" + m_path, "TMP=" + m_path, "HOME=" + m_path,
                               "PATH=/usr/bin:/bin", "LC_ALL=C"};
        options.memoryBytes = kRunMemory;
        options.fileBytes = kRunFileBytes;
        return options;
    }

private:
    std::string m_path;
};

// A permission the interpreter is given for exactly one file: a name with
// the characters its permission patterns give a meaning to gets none (the
// interpreter still opens the files it is named on its command line).
void PermitOne(std::vector<std::string>& args, const char* kind, const std::string& file)
{
    if (file.find_first_of("*?\\") == std::string::npos)
        args.push_back(std::string("--permit-file-") + kind + "=" + file);
}

// The size of the box "[x0 y0 x1 y1]" that starts at or after `from` in
// `text`, whichever corner comes first.
bool BoxSize(const std::string& text, size_t from, double& width, double& height)
{
    const size_t open = text.find('[', from);
    const size_t close = text.find(']', from);
    if (open == std::string::npos || close == std::string::npos || close < open)
        return false;
    // PDF writes its numbers with a full stop, whatever the user's language.
    double corners[4] = {};
    if (!ReadMachineNumbers(text.substr(open + 1, close - open - 1), corners, 4))
        return false;
    width = std::fabs(corners[2] - corners[0]);
    height = std::fabs(corners[3] - corners[1]);
    return std::isfinite(width) && std::isfinite(height);
}

// The MediaBox an object's text names, written there or in the object it
// refers to. An object `read` marks read is not read again: false.
bool MediaBoxSize(const CPdfObjects& objects, const std::string& text, double& width, double& height,
                  std::vector<bool>* read = nullptr)
{
    static const std::string kKey = "/MediaBox";
    const size_t at = text.find(kKey);
    if (at == std::string::npos)
        return false;
    const size_t value = text.find_first_not_of(" \t\r\n", at + kKey.size());
    if (value != std::string::npos && text[value] == '[')
        return BoxSize(text, value, width, height);
    const size_t place = objects.Find(GetPdfReferenceAfterKey(text, kKey));
    if (place == CPdfObjects::npos || (read && (*read)[place]))
        return false;
    if (read)
        (*read)[place] = true;
    const std::string referred = objects.Text(place);
    return !referred.empty() && BoxSize(referred, 0, width, height);
}

}  // namespace

bool DeclaredPageSize(const wxString& source, double& width, double& height)
{
    const wxString ext = AsciiLower(source.AfterLast('.'));
    if (ext == "eps")
    {
        double h = 0, w = 0;
        if (!ReadEpsBoundingBox(source, h, w))
            return false;
        width = std::abs(w);
        height = std::abs(h);
        return true;
    }
    FILE* file = std::fopen(source.fn_str(), "rb");
    if (!file)
        return false;
    std::string data, object;
    const bool page = FindPdfPageObject(file, data, object, source);
    std::fclose(file);
    // The objects a box refers to are found by their numbers, the file read once for all.
    const CPdfObjects objects(data);
    if (page && MediaBoxSize(objects, object, width, height))
        return true;
    // A page that inherits its box from a node of the page tree: the
    // largest box the file names stands for it.
    // An object named again adds nothing to the largest: each is read once,
    // or a file naming one large object's box many times took time in the
    // square of its size.
    bool any = false;
    width = height = 0;
    std::vector<bool> read(objects.Count());
    for (size_t at = data.find("/MediaBox"); at != std::string::npos; at = data.find("/MediaBox", at + 1))
    {
        double w = 0, h = 0;
        if (MediaBoxSize(objects, data.substr(at, 256), w, h, &read))
        {
            width = std::max(width, w);
            height = std::max(height, h);
            any = true;
        }
    }
    return any;
}

wxString CGhostscript::LibraryPath()
{
    std::lock_guard<std::mutex> guard(g_ghostscriptLock);
    return g_library;
}

wxString CGhostscript::ProgramPath()
{
    std::lock_guard<std::mutex> guard(g_ghostscriptLock);
    return g_program;
}

void CGhostscript::SetInstallation(const wxString& library, const wxString& program)
{
    std::lock_guard<std::mutex> guard(g_ghostscriptLock);
    g_library = library;
    g_program = program;
}

void CGhostscript::SetStandardLocations(const std::vector<std::pair<wxString, wxString>>& locations)
{
    std::lock_guard<std::mutex> guard(g_ghostscriptLock);
    g_standard = locations;
    g_standardOverridden = true;
}

std::vector<std::pair<wxString, wxString>> CGhostscript::StandardLocations()
{
    {
        std::lock_guard<std::mutex> guard(g_ghostscriptLock);
        if (g_standardOverridden)
            return g_standard;
    }
    return DefaultLocations();
}

std::vector<std::pair<wxString, wxString>> CGhostscript::DefaultLocations()
{
    // Debian's packages: libgs10 puts the library in the multiarch folder,
    // ghostscript the program in /usr/bin; a local build goes to /usr/local.
    std::vector<std::pair<wxString, wxString>> out;
    for (const char* dir : {"/usr/lib/x86_64-linux-gnu", "/usr/lib/aarch64-linux-gnu", "/usr/lib/i386-linux-gnu",
                            "/usr/lib/arm-linux-gnueabihf", "/usr/lib64", "/usr/lib"})
        out.emplace_back(wxString(dir) + "/libgs.so.10", "/usr/bin/gs");
    out.emplace_back("/usr/local/lib/libgs.so.10", "/usr/local/bin/gs");
    return out;
}

wxString CGhostscript::ProgramBesideLibrary(const wxString& library)
{
    const wxString dir = wxFileName(library).GetPath();
    for (const wxString& candidate : {dir + "/gs", dir + "/../bin/gs", dir + "/../../bin/gs"})
    {
        if (IsExecutable(candidate))
        {
            wxFileName name(candidate);
            name.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
            return name.GetFullPath();
        }
    }
    return wxString();
}

void CGhostscript::SetTimeoutMs(int ms)
{
    std::lock_guard<std::mutex> guard(g_ghostscriptLock);
    g_timeoutMs = ms;
}

int CGhostscript::TimeoutMs()
{
    std::lock_guard<std::mutex> guard(g_ghostscriptLock);
    return g_timeoutMs;
}

std::vector<std::string> CGhostscript::RenderArguments(const wxString& source, const wxString& jpeg, int page,
                                                       double width, double height)
{
    std::vector<std::string> args = DrawArguments(source, jpeg, page);
    const std::string file = args.back();
    args.pop_back();
    // What is drawn keeps the size the file declares: an EPS asking for
    // another page size or resolution, or a PDF page scaled by its user
    // unit, is not drawn larger than the size it was measured at.
    if (args[5] == "-dEPSCrop")
    {
        args.push_back("-dFIXEDMEDIA");
        if (width >= 1 && height >= 1)
        {
            args.push_back("-dDEVICEWIDTHPOINTS=" + std::to_string(std::llround(width)));
            args.push_back("-dDEVICEHEIGHTPOINTS=" + std::to_string(std::llround(height)));
        }
    }
    else
        args.push_back("-dNoUserUnit");
    args.push_back("-dFIXEDRESOLUTION");
    PermitOne(args, "read", LocalBytes(source));
    PermitOne(args, "write", LocalBytes(jpeg));
    args.push_back(file);
    return args;
}

std::vector<std::string> CGhostscript::DrawArguments(const wxString& source, const wxString& jpeg, int page)
{
    wxString ext = AsciiLower(source.AfterLast('.'));
    if (!source.Contains("."))
        ext.clear();
    // A "%" in the output name would be taken as a page-number format.
    std::string output = LocalBytes(jpeg);
    std::string escaped;
    for (char c : output)
        escaped += (c == '%') ? std::string("%%") : std::string(1, c);
    const std::string pageText = std::to_string(page);
    return {"gs",
            "-dSAFER",
            "-dBATCH",
            "-dNOPAUSE",
            "-sDEVICE=jpeg",
            ext == "eps" ? "-dEPSCrop" : "-dUseCropBox",
            "-sOutputFile=" + escaped,
            "-dFirstPage=" + pageText,
            "-dLastPage=" + pageText,
            // -f takes the next text as a file name even when it starts with "-".
            "-f" + LocalBytes(source)};
}

std::vector<std::string> CGhostscript::BoundingBoxArguments(const wxString& program, const wxString& file)
{
    std::vector<std::string> args = {std::string(program.fn_str()), "-dSAFER", "-dBATCH", "-dNOPAUSE",
                                     "-sDEVICE=bbox"};
    PermitOne(args, "read", LocalBytes(file));
    args.push_back("-f" + LocalBytes(file));
    return args;
}

bool LocateGhostscript(wxString& path)
{
    wxString library, program;
    // Installers name their library in the registry stand-in; a later key
    // replaces what an earlier one found, as the GPL edition supersedes the
    // AFPL one. An installation counts only with its console program.
    std::shared_ptr<IRegistry> registry = IRegistry::Instance();
    for (const wxString& key : {wxString("HKEY_LOCAL_MACHINE\\SOFTWARE\\AFPL GhostScript"),
                                wxString("HKEY_LOCAL_MACHINE\\SOFTWARE\\GPL GhostScript")})
    {
        if (!registry || !registry->KeyExists(key))
            continue;
        for (const wxString& version : registry->SubKeys(key))
        {
            wxString value;
            if (!registry->ReadValue(key + "\\" + version, "GS_DLL", value) || value.empty())
                continue;
            const wxString local = ShareHandOffPath(wxExpandEnvVars(value)).m_local;
            const wxString beside = CGhostscript::ProgramBesideLibrary(local);
            if (wxFileName::FileExists(local) && !beside.empty())
            {
                library = local;
                program = beside;
                break;
            }
        }
    }
    if (library.empty())
    {
        for (const auto& location : CGhostscript::StandardLocations())
        {
            if (wxFileName::FileExists(location.first) && IsExecutable(location.second))
            {
                library = location.first;
                program = location.second;
                break;
            }
        }
    }
    if (library.empty())
        return false;
    CGhostscript::SetInstallation(library, program);
    path = library;
    return true;
}

bool RenderPageToJpeg(const wxString& source, wxString& jpegPath, int page, wxString* tooLarge)
{
    jpegPath = CSystemPaths::NewTempFileName("CL");
    const wxString library = CGhostscript::LibraryPath();
    auto fail = [&jpegPath]() {
        RemoveFile(jpegPath);
        jpegPath.clear();
        return false;
    };
    if (library.empty() || source.empty() || jpegPath.empty())
        return fail();
    // A page larger than a picture may be is not drawn. What the file
    // declares is all that can be known before; the drawing is held to that
    // size, and its page's header is read before the page is handed on.
    double width = 0, height = 0;
    const bool declared = DeclaredPageSize(source, width, height);
    // The user ended the reading of the file: nothing is drawn of it.
    if (!declared && ShareCancelled())
        return fail();
    if (declared && width > 0 && height > 0)
    {
        const double w = width * kRenderDpi / 72.0, h = height * kRenderDpi / 72.0;
        if (w >= double(kMaxPictureSide) + 1 || h >= double(kMaxPictureSide) + 1 ||
            !PictureSizeAllowed(uint64_t(w + 0.5), uint64_t(h + 0.5)))
        {
            const wxString line = PictureTooLargeText(uint64_t(w + 0.5), uint64_t(h + 0.5), uint64_t(w * h + 0.5));
            KVLOG("A page is not drawn", source + ": " + line);
            if (tooLarge)
                *tooLarge = line;
            return fail();
        }
    }
    const CRunFolder folder;
    if (folder.Path().empty())
        return fail();
    const wxString pageFile = wxString(folder.Path()) + "/page.jpg";
    // The interpreter writes the page itself: a drawing that failed for a
    // full disk is told as one, and none is begun on a disk already full.
    const auto noRoom = [&] {
        const int code = LocalFolderRoomError(wxString(folder.Path().c_str(), *wxConvFileName));
        if (code != 0)
            NoteWriteFailure({CSystemPaths::TempFolder(), code});
        return code != 0;
    };
    if (noRoom())
        return fail();

    void* handle = dlopen(library.fn_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return fail();
    auto newInstance = reinterpret_cast<NewInstanceFn>(dlsym(handle, "gsapi_new_instance"));
    auto initWithArgs = reinterpret_cast<InitWithArgsFn>(dlsym(handle, "gsapi_init_with_args"));
    auto exitFn = reinterpret_cast<ExitFn>(dlsym(handle, "gsapi_exit"));
    auto deleteInstance = reinterpret_cast<DeleteInstanceFn>(dlsym(handle, "gsapi_delete_instance"));
    if (!newInstance || !initWithArgs || !exitFn || !deleteInstance)
    {
        dlclose(handle);
        return fail();
    }

    const std::string input = folder.Input(source);
    if (input.empty())
    {
        dlclose(handle);
        return fail();
    }
    std::vector<std::string> args =
        CGhostscript::RenderArguments(wxString(input.c_str(), *wxConvFileName), pageFile, page, width, height);
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(&a[0]);
    argv.push_back(nullptr);

    // The interpreter runs in a child so that a file that never finishes, or
    // brings the interpreter down, costs a preview and nothing more.
    const int code = CChildProcess::RunForked(
        [&]() {
            void* instance = nullptr;
            if (newInstance(&instance, nullptr) != 0 || !instance)
                return 1;
            int rc = initWithArgs(instance, int(args.size()), argv.data());
            if (rc == 0)
                rc = exitFn(instance);
            deleteInstance(instance);
            return rc == 0 ? 0 : 1;
        },
        CGhostscript::TimeoutMs(), folder.Options());
    dlclose(handle);

    // A page number past the end of the document runs without error but
    // leaves the file empty. The page takes the name made for it: a rename
    // replaces what is there and never follows it.
    struct stat made;
    const std::string pageBytes = LocalBytes(pageFile);
    if (code != 0 || lstat(pageBytes.c_str(), &made) != 0 || !S_ISREG(made.st_mode) || made.st_size == 0)
    {
        noRoom();
        return fail();
    }
    // Whatever way a drawing still came out larger than it declared, its
    // page is refused by its header before anyone decodes it.
    PictureSize drawn;
    if (!ReadPictureFileSize(pageFile, kPageHeaderBytes, drawn))
        return fail();
    if (!drawn.Allowed())
    {
        const wxString line = PictureTooLargeText(drawn.width, drawn.height, drawn.pixels);
        KVLOG("A page is not drawn", source + ": " + line);
        if (tooLarge)
            *tooLarge = line;
        return fail();
    }
    // The page is the user's alone, as the file made for its name was.
    if (chmod(pageBytes.c_str(), S_IRUSR | S_IWUSR) != 0 || std::rename(pageBytes.c_str(), jpegPath.fn_str()) != 0)
        return fail();
    return true;
}

namespace
{
// Whether a measured side is one number, read whole.
bool IsWholeNumber(const wxString& text)
{
    double number = 0;
    return ReadWholeNumberOf(text, number);
}
}  // namespace

void GetBoundingBoxWithGhostscript(const wxString& path, wxString& width, wxString& height)
{
    FILE* file = std::fopen(path.fn_str(), "rb");
    if (!file)
    {
        width = "0";
        height = "0";
        return;
    }
    std::string data, object;
    FindPdfPageObject(file, data, object, path);
    std::fclose(file);

    const size_t box = object.find("MediaBox");
    if (box != std::string::npos)
    {
        const std::string rest = object.substr(box);
        const size_t open = rest.find('[');
        const size_t close = rest.find(']');
        wxArrayString pieces;
        if (open != std::string::npos && close != std::string::npos && close > open)
            pieces = wxStringTokenize(wxString::From8BitData(rest.data() + open + 1, close - open - 1), " \t\r\n");
        width = pieces.size() == 4 && IsWholeNumber(pieces[2]) ? pieces[2] : wxString("-1");
        height = pieces.size() == 4 && IsWholeNumber(pieces[3]) ? pieces[3] : wxString("-1");
        return;
    }

    width = "-1";
    height = "-1";
    const wxString program = CGhostscript::ProgramPath();
    if (program.empty())
        return;
    std::string errors;
    const CRunFolder folder;
    const std::string input = folder.Input(path);
    if (input.empty() ||
        !CChildProcess::RunCapturingErrors(CGhostscript::BoundingBoxArguments(program, wxString(input.c_str(), *wxConvFileName)),
                                           CGhostscript::TimeoutMs(), 1024, errors, folder.Options()))
        return;
    const size_t hires = errors.find("%%HiResBoundingBox");
    if (hires == 0)
        return;
    const wxArrayString pieces = wxStringTokenize(wxString::From8BitData(errors.data(), hires == std::string::npos ? errors.size() : hires), " ");
    if (pieces.size() < 5)
        return;
    // The line break that ends the box line is not part of the number.
    width = pieces[3];
    height = pieces[4];
    width.Trim();
    height.Trim();
    if (!IsWholeNumber(width) || !IsWholeNumber(height))
        width = height = "-1";
}

wxString WholePoints(double points)
{
    return wxString::Format("%.0f", std::trunc(points));
}

bool ReadEpsBoundingBox(const wxString& path, double& height, double& width)
{
    FILE* file = std::fopen(path.fn_str(), "rb");
    if (!file)
        return false;
    // The comment stands in the file's first lines as a rule: the file is
    // read a block at a time up to it, never whole, and what is kept is the
    // block it was found in (a line too long for the kept bytes counts as
    // cut there). One that says "(atend)" stands for the one the trailer
    // gives: the last in the file.
    static const char kComment[] = "%%BoundingBox:";
    const size_t length = sizeof kComment - 1;
    const size_t keep = length - 1;
    constexpr size_t kBlock = 1 << 20;
    std::string data, box;
    // Where in `data` the next comment is looked for.
    size_t from = 0;
    bool found = false, atEnd = false;
    uint64_t total = 0;
    std::vector<char> block(kBlock);
    size_t n;
    // Up to a gigabyte without the comment: on the window's thread the user
    // sees the file and may end the read, which finds no box.
    CLocalWorkWait wait(ShareWaitSubject("Checking %s...", path));
    bool ended = false;
    while (!(found && !atEnd) && total <= kMaxScanBytes && !(ended = !wait.GoOn()) &&
           (n = std::fread(block.data(), 1, kBlock, file)) > 0)
    {
        total += n;
        // What may begin the comment stays for the next block.
        const size_t cut = data.size() > keep ? data.size() - keep : 0;
        data.erase(0, cut);
        from = from > cut ? from - cut : 0;
        data.append(block.data(), n);
        for (size_t at; !(found && !atEnd) && (at = data.find(kComment, from)) != std::string::npos;)
        {
            const size_t start = at + length;
            // The rest of its line, when the block ends within it.
            while (data.find_first_of("\r\n", start) == std::string::npos && data.size() - start < 4096 &&
                   (n = std::fread(block.data(), 1, 4096, file)) > 0)
            {
                total += n;
                data.append(block.data(), n);
            }
            const size_t end = data.find_first_of("\r\n", start);
            const std::string value = data.substr(start, (end == std::string::npos ? data.size() : end) - start);
            from = start;
            if (wxString::From8BitData(value.data(), value.size()).Trim().Trim(false) == "(atend)")
            {
                atEnd = true;
                continue;
            }
            box = value;
            found = true;
        }
    }
    std::fclose(file);
    if (ended || !found)
        return false;
    // Four numbers, each read whole, apart by blanks, spaces or tabs: one
    // that is no number is no box; one of any size is the size it says
    // ("0 0 612.5 792" is 612.5 wide), for the size checks to judge.
    const wxArrayString pieces = wxStringTokenize(wxString::From8BitData(box.data(), box.size()), " \t");
    double numbers[4];
    if (pieces.size() != 4)
        return false;
    for (size_t i = 0; i < 4; ++i)
        if (!ReadWholeNumberOf(pieces[i], numbers[i]))
            return false;
    const double w = numbers[2] - numbers[0], h = numbers[3] - numbers[1];
    if (!std::isfinite(w) || !std::isfinite(h))
        return false;
    width = w;
    height = h;
    return true;
}
