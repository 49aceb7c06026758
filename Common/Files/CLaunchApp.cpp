#include "Common/Files/CLaunchApp.h"
#include "platform/AsciiCase.h"

#include "Common/Files/ShareFiles.h"
#include "Common/Files/ShareHandOff.h"
#include "Common/Files/UnsavedFiles.h"
#include "Common/Log/CLogWriter.h"
#include "platform/FileRegistry.h"
#include "platform/Processes.h"
#include "platform/ProgIds.h"
#include "platform/Registry.h"

#include <wx/translation.h>

#include <mutex>

namespace
{
const wxString kMachine = "HKEY_LOCAL_MACHINE\\";
const wxString kQuarkKey = "SOFTWARE\\QUARK";
// The value buffer of the registry reads; a longer value does not read.
constexpr uint32_t kBufferBytes = 1024;

std::mutex g_chooserLock;
CProgramChooser g_chooser;

void Log(const wxString& text)
{
    KVLOG(text, "NoValue");
}

bool KeyOpens(const wxString& key)
{
    return IRegistry::Instance()->KeyExists(kMachine + key);
}

/// Reads a value as the old code's fixed buffer did: false when it is
/// missing or does not fit; `size` gets its size in bytes.
bool ReadSized(const wxString& key, const wxString& name, wxString& value, uint32_t& size)
{
    wxString read;
    if (!IRegistry::Instance()->ReadValue(kMachine + key, name, read))
        return false;
    const uint32_t bytes = RegistryValueSize(read);
    if (bytes > kBufferBytes)
        return false;
    value = read;
    size = bytes;
    return true;
}

bool ResolvesToClass(int32_t code)
{
    const char* progId = InDesignProgId(code);
    return progId && !AsciiSameNoCase(CProgIds::ClassIdFromProgId(progId), CProgIds::kNullClassId);
}

struct InDesignClass
{
    int32_t code;
    const char* classId;
    const char* name;
};
const InDesignClass kInDesignClasses[] = {
    {4, "{4D8E7D87-0103-42f6-BE82-598C7E90A42C}", ""},
    {5, "{ED36EA7C-9E21-43dc-BF9D-7E1879734358}", "Indesign CS5"},
    {6, "{11B39EA8-97C0-48B6-8BD2-4AA6632F8D9E}", "Indesign CS5.5"},
    {7, "{18207523-3CEA-4212-A829-14F7F5A3546B}", "Indesign CS6"},
    {8, "{FB6F0F4B-0467-4F63-88EC-3960B8E1B3EE}", "Indesign CC"},
    {9, "{F568BB1D-B37F-4E06-8F24-D9DF91D22DC1}", "Indesign CC 2014"},
};
// A value the program keeps in the registry stand-in: one that could not be
// kept is asked for again at the next start, which the user is told once.
void RegistryWritten(const IRegistry& registry, bool landed, const wxString& why)
{
    const auto* file = dynamic_cast<const CFileRegistry*>(&registry);
    SettingsFileWritten(file ? file->GetPath() : wxString("the registry"), landed, why,
                        "Registry value could not be written",
                        _("The program's path could not be kept in %s, so it is asked for again at the next "
                          "start: %s"));
}
}  // namespace

uint32_t RegistryValueSize(const wxString& value)
{
    uint32_t units = 1;  // the terminator
    for (wxUniChar c : value)
        units += c.GetValue() > 0xFFFF ? 2 : 1;
    return units * 2;
}

const char* InDesignProgId(int32_t code)
{
    static const char* const progIds[] = {"InDesign.Application.CS2",  "InDesign.Application.CS3",
                                          "InDesign.Application.CS4",  "InDesign.Application.CS5",
                                          "InDesign.Application.CS5.5", "InDesign.Application.CS6",
                                          "InDesign.Application.CC",   "InDesign.Application.CC.2014"};
    return code >= 2 && code <= 9 ? progIds[code - 2] : nullptr;
}

bool FindQuarkXPress(int32_t code, int32_t* found)
{
    if (code == 0 || code == 6 || code == 8 || code == 9)
    {
        if (KeyOpens(kQuarkKey))
        {
            static const struct
            {
                int32_t code;
                const char* value;
            } values[] = {{6, "QXPPath"}, {8, "QuarkXPress 8"}, {9, "QuarkXPress 9"}};
            for (const auto& v : values)
            {
                if (code != 0 && code != v.code)
                    continue;
                wxString path;
                uint32_t size = 0;
                if (ReadSized(kQuarkKey, v.value, path, size) && size > 2)
                {
                    if (found)
                        *found = v.code;
                    return true;
                }
                if (code != 0)
                    return false;
            }
        }
        else if (code != 0)
            return false;
    }
    if (code == 0 || code == 7)
    {
        for (const char* appPath : {"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Quark.EXE",
                                    "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\QuarkXPress.EXE"})
        {
            wxString path;
            uint32_t size = 0;
            if (ReadSized(appPath, "", path, size))
            {
                if (size < 12)
                    return false;
                if (found)
                    *found = 7;
                return true;
            }
        }
        return false;
    }
    return false;
}

bool FindInDesign(int32_t code, int32_t* found)
{
    if (code != 0 && (code < 2 || code > 9))
        return false;
    // The value read last decides; with no key opened the full buffer counts.
    bool lastRead = true;
    uint32_t lastSize = kBufferBytes;
    if (code == 0 || code == 2 || code == 3)
    {
        const wxString appPath = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\InDesign.exe";
        if (KeyOpens(appPath))
        {
            Log(appPath);
            wxString value;
            lastRead = ReadSized(appPath, "Path", value, lastSize);
        }
    }
    for (const InDesignClass& c : kInDesignClasses)
    {
        if (code != 0 && code != c.code)
            continue;
        const wxString wow = wxString("SOFTWARE\\Wow6432Node\\Classes\\CLSID\\") + c.classId + "\\LocalServer32";
        const wxString native = wxString("SOFTWARE\\Classes\\CLSID\\") + c.classId + "\\LocalServer32";
        wxString key;
        if (KeyOpens(wow))
        {
            key = wow;
            Log(wow);
            if (*c.name)
                Log(c.name);
        }
        else if (KeyOpens(native))
        {
            key = native;
            Log(native);
        }
        if (key.empty())
            continue;
        wxString value;
        lastRead = ReadSized(key, "", value, lastSize);
    }
    if (!lastRead || lastSize < 14)
        return false;
    static const char* const notes[] = {
        "Inside enAppVersion_InDesignCS_Any == inVersion || enAppVersion_InDesignCS5 == inVersion",
        "Inside enAppVersion_InDesignCS_Any == inVersion || enAppVersion_InDesignCS5_5 == inVersion",
        "Inside enAppVersion_InDesignCS_Any == inVersion ||  enAppVersion_InDesignCS6 == inVersion",
        "Inside enAppVersion_InDesignCS_Any == inVersion ||  enAppVersion_InDesignCC == inVersion",
        "Inside enAppVersion_InDesignCS_Any == inVersion ||  enAppVersion_InDesignCC2014 == inVersion"};
    for (int32_t candidate = 2; candidate <= 9; ++candidate)
    {
        if (code != 0 && code != candidate)
            continue;
        if (candidate >= 5)
            Log(notes[candidate - 5]);
        if (ResolvesToClass(candidate))
        {
            if (found)
                *found = candidate;
            return true;
        }
        if (code == candidate)
            return false;
    }
    return false;
}

bool FindPhotoshop(int32_t code, int32_t* found)
{
    if (code != 0)
        return true;
    static const struct
    {
        const char* key;
        const char* progId;
        const char* logged;
        const char* note;
    } registrations[] = {
        {"SOFTWARE\\Classes\\CLSID\\{6DECC242-87EF-11CF-86B4-444553540000}\\LocalServer32",
         "Photoshop.Application.80.1", nullptr, nullptr},
        {"SOFTWARE\\Classes\\CLSID\\{702fe898-3f8a-483f-8ca6-3bad95fa2489}\\LocalServer32",
         "Photoshop.Application.80", nullptr, "Photoshop CC"},
        {"SOFTWARE\\Wow6432Node\\Classes\\CLSID\\{951ec38c-3de6-4bb8-8246-adf182e6421d}\\LocalServer32",
         "Photoshop.Application.70", nullptr, "Photoshop CC"},
        {"SOFTWARE\\Classes\\CLSID\\{951ec38c-3de6-4bb8-8246-adf182e6421d}\\LocalServer32",
         "Photoshop.Application.70", "SOFTWARE\\Classes\\CLSID\\{951ec38c-3de6-4bb8-8246-adf182e6421d} LocalServer32",
         nullptr},
    };
    for (const auto& r : registrations)
    {
        if (!KeyOpens(r.key))
            continue;
        Log(r.logged ? r.logged : r.key);
        if (r.note)
            Log(r.note);
        wxString value;
        uint32_t size = 0;
        if (!ReadSized(r.key, "", value, size) || size < 14)
            return false;
        Log("Inside enAppVersion_Photoshop_CC");
        if (AsciiSameNoCase(CProgIds::ClassIdFromProgId(r.progId), CProgIds::kNullClassId))
            return false;
        if (found)
            *found = 0;
        return true;
    }
    return false;
}

bool LaunchQuarkXPress(int32_t code)
{
    wxString program;
    if (code == 6 || code == 8 || code == 9)
    {
        const char* name = code == 6 ? "QXPPath" : code == 8 ? "QuarkXPress 8" : "QuarkXPress 9";
        wxString folder;
        uint32_t size = 0;
        if (!ReadSized(kQuarkKey, name, folder, size) || size < 3)
            return false;
        program = folder + "QuarkXPress.exe";
        if (!ShareFileExists(program))
            program = folder + "QuarkXPress Passport.exe";
    }
    else if (code == 7)
    {
        const std::shared_ptr<IRegistry> registry = IRegistry::Instance();
        wxString why;
        // Without the key the path is still asked for and used; only keeping it fails.
        if (!registry->CreateKey(kMachine + kQuarkKey, &why))
            RegistryWritten(*registry, false, why);
        if (!registry->ReadValue(kMachine + kQuarkKey, "QXPPATH7", program))
        {
            CProgramChooser chooser;
            {
                std::lock_guard<std::mutex> guard(g_chooserLock);
                chooser = g_chooser;
            }
            if (!chooser || !chooser("Choose Path to QuarkXPress 7", "Exe files (*.exe)|*.exe", program) ||
                program.empty())
                return false;
            RegistryWritten(*registry, registry->WriteValue(kMachine + kQuarkKey, "QXPPATH7", program, &why), why);
        }
    }
    else
        return false;
    // The program and no arguments: a path with blanks stays one program.
    return LaunchHandOff(ShareHandOffPath(program), {});
}

bool StartInDesignByProgID(int32_t code)
{
    const char* progId = InDesignProgId(code);
    return progId && CreateLocalServerObject(progId);
}

bool CreateLocalServerObject(const wxString& progId)
{
    const wxString classId = CProgIds::ClassIdFromProgId(progId);
    if (AsciiSameNoCase(classId, CProgIds::kNullClassId))
        return false;
    CPluginChannel channel;
    return CProgIds::CreateLocalServer(classId, channel);
}

void SetProgramChooser(CProgramChooser chooser)
{
    std::lock_guard<std::mutex> guard(g_chooserLock);
    g_chooser = std::move(chooser);
}
