#include "platform/FileRegistry.h"
#include "platform/MemoryRegistry.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

#include <sys/stat.h>

namespace
{
const wxString kQuark = "HKEY_LOCAL_MACHINE\\SOFTWARE\\QUARK";

struct ReadCase
{
    const char* key;
    const char* name;
    bool found;
    const char* value;
};
}

TEST(MemoryRegistryTest, ReadsIgnoreCaseOfKeysAndNamesAndLeaveTheValueWhenMissing)
{
    CMemoryRegistry reg;
    ASSERT_TRUE(reg.WriteValue(kQuark, "QXPPath", "C:\\Quark6\\"));
    ASSERT_TRUE(reg.WriteValue("HKEY_LOCAL_MACHINE/Software/Microsoft/Windows/CurrentVersion/App Paths/Quark.EXE/",
                               "", "C:\\Q7\\Quark.exe"));
    const ReadCase cases[] = {
        {"HKEY_LOCAL_MACHINE\\SOFTWARE\\QUARK", "QXPPath", true, "C:\\Quark6\\"},
        {"hkey_local_machine\\software\\quark", "qxppath", true, "C:\\Quark6\\"},
        {"HKEY_LOCAL_MACHINE\\\\SOFTWARE\\QUARK\\", "QXPPath", true, "C:\\Quark6\\"},
        {"HKEY_LOCAL_MACHINE\\SOFTWARE\\QUARK", "QuarkXPress 8", false, "untouched"},
        {"HKEY_LOCAL_MACHINE\\SOFTWARE\\QUARK", "", false, "untouched"},
        {"HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Quark.EXE", "", true,
         "C:\\Q7\\Quark.exe"},
        {"HKEY_LOCAL_MACHINE\\SOFTWARE\\QUARKX", "QXPPath", false, "untouched"},
        {"HKEY_LOCAL_MACHINE\\SOFTWARE", "QXPPath", false, "untouched"},
    };
    for (const ReadCase& c : cases)
    {
        wxString value = "untouched";
        EXPECT_EQ(reg.ReadValue(c.key, c.name, value), c.found) << c.key << " / " << c.name;
        EXPECT_EQ(value, c.value) << c.key << " / " << c.name;
    }
}

TEST(MemoryRegistryTest, ParentsOfAKeyExistAndListTheirSubkeysOnceInCreationOrder)
{
    CMemoryRegistry reg;
    reg.WriteValue("HKEY_LOCAL_MACHINE\\SOFTWARE\\GPL Ghostscript\\9.56", "GS_DLL", "a");
    reg.CreateKey("HKEY_LOCAL_MACHINE\\SOFTWARE\\GPL Ghostscript\\10.01\\Extra");
    reg.WriteValue("HKEY_LOCAL_MACHINE\\SOFTWARE\\gpl ghostscript\\9.56", "GS_LIB", "b");
    reg.WriteValue("HKEY_LOCAL_MACHINE\\SOFTWARE\\GPL GhostscriptX", "", "c");

    EXPECT_TRUE(reg.KeyExists("HKEY_LOCAL_MACHINE\\SOFTWARE"));
    EXPECT_TRUE(reg.KeyExists("HKEY_LOCAL_MACHINE\\SOFTWARE\\GPL Ghostscript\\10.01"));
    EXPECT_FALSE(reg.KeyExists("HKEY_LOCAL_MACHINE\\SOFTWARE\\AFPL Ghostscript"));
    EXPECT_FALSE(reg.KeyExists("HKEY_LOCAL_MACHINE\\SOFTWARE\\GPL"));
    EXPECT_FALSE(reg.KeyExists(""));

    const wxArrayString versions = reg.SubKeys("HKEY_LOCAL_MACHINE\\SOFTWARE\\GPL Ghostscript");
    ASSERT_EQ(versions.size(), 2u);
    EXPECT_EQ(versions[0], "9.56");
    EXPECT_EQ(versions[1], "10.01");
    EXPECT_TRUE(reg.SubKeys("HKEY_LOCAL_MACHINE\\SOFTWARE\\AFPL Ghostscript").empty());

    // A second write of a value replaces it.
    reg.WriteValue("HKEY_LOCAL_MACHINE\\SOFTWARE\\GPL Ghostscript\\9.56", "gs_dll", "z");
    wxString value;
    ASSERT_TRUE(reg.ReadValue("HKEY_LOCAL_MACHINE\\SOFTWARE\\GPL Ghostscript\\9.56", "GS_DLL", value));
    EXPECT_EQ(value, "z");
}

TEST(FileRegistryTest, WritesSurviveInTheFileWithAnyText)
{
    TempDir dir;
    const wxString file = dir.File("Registry.xml");
    const wxString awkward = wxString::FromUTF8("C:\\Prog <&> \"Grüße\" 'x'\\");
    {
        CFileRegistry writer(file);
        EXPECT_FALSE(writer.KeyExists(kQuark));
        ASSERT_TRUE(writer.WriteValue(kQuark, "QXPPATH7", awkward));
        ASSERT_TRUE(writer.CreateKey("HKEY_LOCAL_MACHINE\\SOFTWARE\\Tarvish\\Kestrovan"));
    }
    CFileRegistry reader(file);
    wxString value;
    ASSERT_TRUE(reader.ReadValue(kQuark, "QXPPATH7", value));
    EXPECT_EQ(value, awkward);
    EXPECT_TRUE(reader.KeyExists("HKEY_LOCAL_MACHINE\\SOFTWARE\\Tarvish\\Kestrovan"));
    EXPECT_FALSE(wxFileName::FileExists(file + ".new"));
}

TEST(FileRegistryTest, AHandWrittenFileIsReadAndABrokenOneIsNeverOverwritten)
{
    TempDir dir;
    const wxString file = dir.File("Registry.xml");
    ASSERT_TRUE(WriteFileBytes(file, "<Registry>\n"
                                     "  <Key Path=\"HKEY_LOCAL_MACHINE\\SOFTWARE\\Tarvish\\Kestrovan\">\n"
                                     "    <Value Name=\"InDesignCS3\">yes</Value>\n"
                                     "    <Value>default</Value>\n"
                                     "  </Key>\n"
                                     "</Registry>\n"));
    CFileRegistry reg(file);
    wxString value;
    EXPECT_TRUE(reg.ReadValue("HKEY_LOCAL_MACHINE\\SOFTWARE\\Tarvish\\Kestrovan", "InDesignCS3", value));
    EXPECT_EQ(value, "yes");
    EXPECT_TRUE(reg.ReadValue("HKEY_LOCAL_MACHINE\\SOFTWARE\\Tarvish\\Kestrovan", "", value));
    EXPECT_EQ(value, "default");
    EXPECT_FALSE(reg.ReadValue("HKEY_LOCAL_MACHINE\\SOFTWARE\\Tarvish\\Kestrovan", "InDesignCS2", value));

    const std::string broken = "<Registry><Key Path=\"A\"><Value Name=\"x\">1</Key>";
    ASSERT_TRUE(WriteFileBytes(file, broken));
    EXPECT_FALSE(reg.KeyExists("A"));
    EXPECT_FALSE(reg.WriteValue("A", "x", "2"));
    EXPECT_FALSE(reg.CreateKey("B"));
    EXPECT_EQ(ReadFileBytes(file), broken);
}

// A pipe at the file's name would hold the first question (the start) for
// good: it is not read, says why, and is never written over.
TEST(FileRegistryTest, ANamedPipeIsNotReadAndNotReplaced)
{
    TempDir dir;
    const wxString file = dir.File("Registry.xml");
    ASSERT_EQ(::mkfifo(file.fn_str(), 0600), 0);
    CFileRegistry reg(file);
    wxString value;
    EXPECT_FALSE(reg.ReadValue("HKEY_LOCAL_MACHINE\\SOFTWARE\\Tarvish\\Kestrovan", "InDesignCS3", value));
    EXPECT_EQ(reg.WhyNotRead(), file + ": it is not a plain file");
    EXPECT_FALSE(reg.WriteValue("A", "x", "2"));
    struct stat st{};
    ASSERT_EQ(::lstat(file.fn_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));

    // Absent, or a plain file, it says nothing.
    TempDir other;
    CFileRegistry absent(other.File("Registry.xml"));
    EXPECT_EQ(absent.WhyNotRead(), "");
    ASSERT_TRUE(absent.WriteValue("A", "x", "2"));
    EXPECT_EQ(absent.WhyNotRead(), "");
}

// A Registry.xml placed as a link stays one: a write replaces the file it
// names, beside that file, keeping its permission bits. One that names no
// file, or no plain file, is left as placed and the write says why.
TEST(FileRegistryTest, AFilePlacedAsALinkIsWrittenThroughIt)
{
    TempDir dir, shared;
    const wxString file = dir.File("Registry.xml");
    const wxString placed = shared.File("Registry.xml");
    ASSERT_TRUE(WriteFileBytes(placed, "<Registry/>"));
    ASSERT_EQ(::chmod(placed.fn_str(), 0640), 0);
    ASSERT_EQ(::symlink(placed.fn_str(), file.fn_str()), 0);
    CFileRegistry reg(file);
    ASSERT_TRUE(reg.WriteValue(kQuark, "QXPPath", "/opt/quark/"));
    struct stat st{};
    ASSERT_EQ(::lstat(file.fn_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(::stat(placed.fn_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    wxString value;
    EXPECT_TRUE(CFileRegistry(placed).ReadValue(kQuark, "QXPPath", value));
    EXPECT_EQ(value, "/opt/quark/");

    for (const wxString& target : {shared.File("gone.xml"), wxString("/dev/null")})
    {
        SCOPED_TRACE(target.utf8_string());
        ASSERT_TRUE(wxRemoveFile(file));
        ASSERT_EQ(::symlink(target.fn_str(), file.fn_str()), 0);
        wxString why;
        EXPECT_FALSE(reg.CreateKey("HKEY_LOCAL_MACHINE\\SOFTWARE\\Other", &why));
        EXPECT_FALSE(why.empty());
        ASSERT_EQ(::lstat(file.fn_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode));
    }
    EXPECT_FALSE(wxFileName::Exists(shared.File("gone.xml")));
    ASSERT_EQ(::stat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
}
