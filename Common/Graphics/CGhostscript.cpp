#include "Common/Graphics/CGhostscript.h"

#include "Common/Files/ShareHandOff.h"
#include "Common/Graphics/CPdfScan.h"
#include "Common/Text/CUtils.h"
#include "platform/ChildProcess.h"
#include "platform/Registry.h"
#include "platform/SystemPaths.h"

#include <wx/config.h>
#include <wx/filename.h>
#include <wx/tokenzr.h>
#include <wx/utils.h>

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <mutex>
#include <unistd.h>

namespace
{
std::mutex g_lock;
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
}

wxString CGhostscript::LibraryPath()
{
    std::lock_guard<std::mutex> guard(g_lock);
    return g_library;
}

wxString CGhostscript::ProgramPath()
{
    std::lock_guard<std::mutex> guard(g_lock);
    return g_program;
}

void CGhostscript::SetInstallation(const wxString& library, const wxString& program)
{
    std::lock_guard<std::mutex> guard(g_lock);
    g_library = library;
    g_program = program;
}

void CGhostscript::SetStandardLocations(const std::vector<std::pair<wxString, wxString>>& locations)
{
    std::lock_guard<std::mutex> guard(g_lock);
    g_standard = locations;
    g_standardOverridden = true;
}

std::vector<std::pair<wxString, wxString>> CGhostscript::StandardLocations()
{
    {
        std::lock_guard<std::mutex> guard(g_lock);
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
    std::lock_guard<std::mutex> guard(g_lock);
    g_timeoutMs = ms;
}

int CGhostscript::TimeoutMs()
{
    std::lock_guard<std::mutex> guard(g_lock);
    return g_timeoutMs;
}

std::vector<std::string> CGhostscript::RenderArguments(const wxString& source, const wxString& jpeg, int page)
{
    wxString ext = source.AfterLast('.').Lower();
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
    return {std::string(program.fn_str()), "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=bbox",
            "-f" + LocalBytes(file)};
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

bool RenderPageToJpeg(const wxString& source, wxString& jpegPath, int page)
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

    std::vector<std::string> args = CGhostscript::RenderArguments(source, jpegPath, page);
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
        CGhostscript::TimeoutMs());
    dlclose(handle);

    // A page number past the end of the document runs without error but
    // leaves the file empty.
    if (code != 0 || !wxFileName::FileExists(jpegPath) || wxFileName::GetSize(jpegPath) == 0)
        return fail();
    return true;
}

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
    FindPdfPageObject(file, data, object);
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
        width = pieces.size() >= 4 ? pieces[2] : wxString("-1");
        height = pieces.size() >= 4 ? pieces[3] : wxString("-1");
        return;
    }

    width = "-1";
    height = "-1";
    const wxString program = CGhostscript::ProgramPath();
    if (program.empty())
        return;
    std::string errors;
    if (!CChildProcess::RunCapturingErrors(CGhostscript::BoundingBoxArguments(program, path),
                                           CGhostscript::TimeoutMs(), 1024, errors))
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
}

bool ReadEpsBoundingBox(const wxString& path, int& height, int& width)
{
    FILE* file = std::fopen(path.fn_str(), "rb");
    if (!file)
        return false;
    std::string data;
    const bool read = ReadFileRest(file, data);
    std::fclose(file);
    if (!read)
        return false;

    static const char kComment[] = "%%BoundingBox:";
    const unsigned char* at =
        FindBytes(reinterpret_cast<const unsigned char*>(data.data()), unsigned(data.size()),
                  reinterpret_cast<const unsigned char*>(kComment), unsigned(sizeof kComment - 1));
    if (!at)
        return false;
    const size_t start = size_t(at - reinterpret_cast<const unsigned char*>(data.data())) + sizeof kComment - 1;
    const size_t end = data.find_first_of("\r\n", start);
    const wxArrayString pieces = wxStringTokenize(
        wxString::From8BitData(data.data() + start, (end == std::string::npos ? data.size() : end) - start), " ");
    std::vector<long> numbers;
    for (const wxString& piece : pieces)
        numbers.push_back(std::strtol(piece.To8BitData(), nullptr, 10));
    if (numbers.size() < 4)
        return false;
    width = int(numbers[2] - numbers[0]);
    height = int(numbers[3] - numbers[1]);
    return true;
}
