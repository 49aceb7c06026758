#include "tests/unit/Common/Prefs/PrefsFixture.h"

#include <wx/dir.h>
#include <wx/strconv.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <cstdlib>
#include <sys/resource.h>
#include <sys/stat.h>

using P = CReadPrefs;

namespace
{
// An application preference file as older clients wrote it, elements in the
// given order; a null value leaves the element out, "" writes it empty.
std::string OldFile(const std::vector<std::pair<const char*, const char*>>& elements)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?><APP-PREF-FILE-PREFERENCESDATA>";
    for (const auto& e : elements)
        if (e.second)
            xml += std::string("<") + e.first + ">" + e.second + "</" + e.first + ">";
    return xml + "</APP-PREF-FILE-PREFERENCESDATA>";
}

const char* const kHistory17 = "0,90#1,90#2,90#3,90#4,90#5,90#6,90#0,90#1,90#2,90#3,90#0,90#1,90#2,90#3,90#4,90#5,90#";

std::vector<std::pair<const char*, const char*>> FullOldFile()
{
    return {{"WebserviceUrl", "http://ads01/kv.asmx"},
            {"DsnType", "0"},
            {"DBNAME", "ADS"},
            {"DBUSERNAME", "dbu"},
            {"DBPASSWORD", ""},
            {"KVUSERNAME", "anna"},
            {"KVPASSWORD", ""},
            {"KV-REMEMBER-PASSWORD", "false"},
            {"KV-HISTORY-COL-SETTINGS", kHistory17},
            {"KV-SCHEDULE-COL-SETTINGS", "0,1#"},
            {"KV-EPROOF-COL-SETTINGS", "0,2#"},
            {"KV-COMPONENTS-COL-SETTINGS", "0,3#"},
            {"KV-CUSTOMER-INFO-COL-SETTINGS", "0,4#"},
            {"KVLOGPATH", "D:\\logs\\"},
            {"KV-INTERNET-SCHEDULE-COL-SETTINGS", "0,5#"},
            {"USE-WINDOWS-AUTHENTICATION", "1"},
            {"KVLOGLEVEL", "Debug"}};
}

std::vector<std::pair<const char*, const char*>> With(std::vector<std::pair<const char*, const char*>> file,
                                                      const char* name, const char* value)
{
    for (auto& e : file)
        if (std::string(e.first) == name)
            e.second = value;
    return file;
}
}

TEST_F(PrefsTest, AppFileIsWrittenExactlyAndWithoutPasswords)
{
    CReadPrefs& prefs = Prefs();
    prefs.SetWebserviceUrl("http://ads01/WebService 2.0/KVWebservice.asmx");
    prefs.SetDsnType("1");
    prefs.SetText(P::DBNAME, "ADS&PROD<1>");
    prefs.SetText(P::DBUSERNAME, "kvuser");
    prefs.SetText(P::DBPASSWORD, "db-secret");
    prefs.SetKVUSERNAME(wxString::FromUTF8("Müller €"));
    ASSERT_TRUE(prefs.RememberLoginPassword("s3cret", true));
    prefs.SetText(P::KV_EPROOF_COL_SETTINGS, "0,120#1,80#2,80#3,80#4,80#");
    prefs.WriteAppPrefFile();

    EXPECT_EQ(ReadFileBytes(AppFile()), GoldenFile("KVPreferenceApp.xml"));
    wxString kept;
    ASSERT_TRUE(m_keyring->Load("KVPASSWORD", kept));
    EXPECT_EQ(kept, "s3cret");
    ASSERT_TRUE(m_keyring->Load("DBPASSWORD", kept));
    EXPECT_EQ(kept, "db-secret");

    // Read back by a fresh store: every value returns, the passwords from the
    // keyring. The values are taken first: reloading releases `prefs`.
    std::vector<std::pair<P::Key, wxString>> written;
    for (int k = 0; k < P::KeyCount; ++k)
    {
        const P::Key key = static_cast<P::Key>(k);
        if (P::Info(key).source == P::Source::AppFile)
            written.emplace_back(key, prefs.Text(key));
    }
    CReadPrefs& again = Reload();
    for (const auto& w : written)
        EXPECT_EQ(again.Text(w.first), w.second) << P::Info(w.first).key;
    EXPECT_TRUE(again.IsFullServiceEndpoint());
}

TEST_F(PrefsTest, ForgettingThePasswordClearsItFromTheKeyring)
{
    CReadPrefs& prefs = Prefs();
    prefs.RememberLoginPassword("s3cret", true);
    prefs.WriteAppPrefFile();
    ASSERT_EQ(m_keyring->Count(), 1u);

    EXPECT_TRUE(prefs.RememberLoginPassword("s3cret", false));
    EXPECT_EQ(prefs.GetStoredPassword(), "");
    EXPECT_EQ(prefs.GetRememberPassword(), "false");
    prefs.WriteAppPrefFile();
    EXPECT_EQ(m_keyring->Count(), 0u);
    EXPECT_EQ(Reload().GetStoredPassword(), "");
}

// The remember flag as this and older versions stored it: read by one rule
// at start (the keyring's password taken or not) and in the login dialog,
// and kept as stored by a login that leaves it saying the same.
TEST_F(PrefsTest, TheRememberFlagIsReadAsStoredAndKeptByALoginThatLeavesIt)
{
    const struct
    {
        const char* stored;
        bool remembered;
    } cases[] = {{"true", true}, {"True", true}, {"TRUE", true}, {"1", true},
                 {"false", false}, {"False", false}, {"0", false}, {"", false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "'" << c.stored << "'");
        ASSERT_TRUE(m_keyring->Store("KVPASSWORD", "s3cret"));
        ASSERT_TRUE(WriteFileBytes(AppFile(), OldFile(With(FullOldFile(), "KV-REMEMBER-PASSWORD", c.stored))));
        CReadPrefs& prefs = Reload();
        EXPECT_EQ(prefs.IsPasswordRemembered(), c.remembered);
        EXPECT_EQ(prefs.GetStoredPassword(), c.remembered ? "s3cret" : "");

        // The login leaves the box as it was shown.
        ASSERT_TRUE(prefs.RememberLoginPassword("s3cret", c.remembered));
        prefs.WriteAppPrefFile();
        const wxString written = *c.stored ? c.stored : "false";
        EXPECT_EQ(prefs.GetRememberPassword(), written);
        EXPECT_NE(ReadFileBytes(AppFile()).find("<KV-REMEMBER-PASSWORD>" + written.ToStdString() + "<"),
                  std::string::npos);
        wxString kept;
        EXPECT_EQ(m_keyring->Load("KVPASSWORD", kept), c.remembered);
        EXPECT_EQ(Reload().GetStoredPassword(), c.remembered ? "s3cret" : "");

        // Changed, it is written in this version's form.
        ASSERT_TRUE(Prefs().RememberLoginPassword("s3cret", !c.remembered));
        EXPECT_EQ(Prefs().GetRememberPassword(), c.remembered ? "false" : "true");
        m_keyring->Erase("KVPASSWORD");
    }
}

TEST_F(PrefsTest, WithoutKeyringThePasswordIsNotRememberedAndTheUserIsTold)
{
    ScopedTestPrompt prompt;
    m_keyring->SetAvailable(false);
    CReadPrefs& prefs = Prefs();
    EXPECT_FALSE(P::CanRememberPassword());
    EXPECT_FALSE(prefs.RememberLoginPassword("s3cret", true));
    ASSERT_EQ(prompt->Shown().size(), 1u);
    EXPECT_TRUE(prompt->Shown()[0].message.Contains("can't be remembered"));
    EXPECT_EQ(prefs.GetStoredPassword(), "");
    EXPECT_EQ(prefs.GetRememberPassword(), "false");

    prefs.WriteAppPrefFile();
    EXPECT_EQ(ReadFileBytes(AppFile()).find("s3cret"), std::string::npos);
    // Not asking to remember needs no keyring and shows nothing.
    EXPECT_TRUE(prefs.RememberLoginPassword("s3cret", false));
    EXPECT_EQ(prompt->Shown().size(), 1u);
}

TEST_F(PrefsTest, ScrambledPasswordsOfAnOldFileMoveToTheKeyring)
{
    const std::string login = ScramblePassword("Geheim\xe9", "q97053750m");
    const std::string db = ScramblePassword("dbpw", "q97053750m");
    auto file = With(With(With(FullOldFile(), "KVPASSWORD", login.c_str()), "DBPASSWORD", db.c_str()),
                     "KV-REMEMBER-PASSWORD", "true");
    ASSERT_TRUE(WriteFileBytes(AppFile(), OldFile(file)));

    CReadPrefs& prefs = Prefs();
    EXPECT_EQ(prefs.GetStoredPassword(), wxString::FromUTF8("Geheimé"));
    EXPECT_EQ(prefs.GetDbPassword(), "dbpw");
    wxString kept;
    ASSERT_TRUE(m_keyring->Load("KVPASSWORD", kept));
    EXPECT_EQ(kept, wxString::FromUTF8("Geheimé"));
    ASSERT_TRUE(m_keyring->Load("DBPASSWORD", kept));
    EXPECT_EQ(kept, "dbpw");

    prefs.WriteAppPrefFile();
    const std::string written = ReadFileBytes(AppFile());
    EXPECT_NE(written.find("<KVPASSWORD></KVPASSWORD>"), std::string::npos);
    EXPECT_NE(written.find("<DBPASSWORD></DBPASSWORD>"), std::string::npos);
    EXPECT_EQ(Reload().GetStoredPassword(), wxString::FromUTF8("Geheimé"));
}

TEST_F(PrefsTest, ScrambledPasswordWithoutKeyringIsUsedOnceAndDropped)
{
    m_keyring->SetAvailable(false);
    const std::string login = ScramblePassword("pw", "q97053750m");
    ASSERT_TRUE(WriteFileBytes(AppFile(), OldFile(With(FullOldFile(), "KVPASSWORD", login.c_str()))));
    CReadPrefs& prefs = Prefs();
    EXPECT_EQ(prefs.GetStoredPassword(), "pw");
    prefs.WriteAppPrefFile();
    EXPECT_NE(ReadFileBytes(AppFile()).find("<KVPASSWORD></KVPASSWORD>"), std::string::npos);
    EXPECT_EQ(Reload().GetStoredPassword(), "");
}

TEST_F(PrefsTest, OlderFilesAreReadAsFarAsTheirElementsGo)
{
    const struct
    {
        const char* name;
        std::vector<std::pair<const char*, const char*>> file;
        bool complete;
        const char* dbName;
        const char* userName;
        const char* logPath;
        const char* history;
        const char* logLevel;
    } cases[] = {
        {"all elements, any order", [] { auto f = FullOldFile(); std::reverse(f.begin(), f.end()); return f; }(),
         true, "ADS", "anna", "D:\\logs\\", kHistory17, "Debug"},
        // DBNAME is looked up first: without it nothing is taken.
        {"no DBNAME", With(FullOldFile(), "DBNAME", nullptr), false, "", "", "C:\\temp\\", nullptr, "Error"},
        // Reading stops at the first missing element; those before it count.
        {"no KVUSERNAME", With(FullOldFile(), "KVUSERNAME", nullptr), false, "ADS", "", "C:\\temp\\", nullptr,
         "Error"},
        // An empty element keeps the setting and reading goes on.
        {"empty KVLOGPATH", With(FullOldFile(), "KVLOGPATH", ""), true, "ADS", "anna", "C:\\temp\\", kHistory17,
         "Debug"},
        {"history of 16", With(FullOldFile(), "KV-HISTORY-COL-SETTINGS", "0,1#1,1#2,1#3,1#4,1#5,1#6,1#7,1#8,1#9,1#10,1#11,1#12,1#13,1#14,1#15,1#"),
         true, "ADS", "anna", "D:\\logs\\", nullptr, "Debug"},
        // 18 entries: what the history page writes, one per column of its lists.
        {"history of 18", With(FullOldFile(), "KV-HISTORY-COL-SETTINGS", "a#b#c#d#e#f#g#h#i#j#k#l#m#n#o#p#q#r#"),
         true, "ADS", "anna", "D:\\logs\\", "a#b#c#d#e#f#g#h#i#j#k#l#m#n#o#p#q#r#", "Debug"},
        {"history of 19", With(FullOldFile(), "KV-HISTORY-COL-SETTINGS", "a#b#c#d#e#f#g#h#i#j#k#l#m#n#o#p#q#r#s#"),
         true, "ADS", "anna", "D:\\logs\\", nullptr, "Debug"},
        // 17 pieces are taken whatever they hold; empty pieces count, a trailing sign opens none.
        {"history of 17 odd entries", With(FullOldFile(), "KV-HISTORY-COL-SETTINGS", "##############x#y#z"), true,
         "ADS", "anna", "D:\\logs\\", "##############x#y#z", "Debug"},
    };
    const wxString defaultHistory = Prefs().GetHistoryColSettings();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteFileBytes(AppFile(), OldFile(c.file)));
        CReadPrefs& prefs = Reload();
        EXPECT_EQ(prefs.GetDbName(), c.dbName);
        EXPECT_EQ(prefs.GetLoginName(), c.userName);
        EXPECT_EQ(prefs.GetLogPath(), c.logPath);
        EXPECT_EQ(prefs.GetHistoryColSettings(), c.history ? wxString(c.history) : defaultHistory);
        EXPECT_EQ(prefs.GetLogLevel(), c.logLevel);
        EXPECT_EQ(prefs.ReadAppPrefFile(), c.complete);
    }
}

// A text the read does not take gives its default for the run, and the login
// and the quit write the file without it changing: only what the user
// changes replaces a stored text.
TEST_F(PrefsTest, TextsNotTakenStayInTheFileUntilTheUserChangesThem)
{
    const char* const history16 = "0,1#1,1#2,1#3,1#4,1#5,1#6,1#7,1#8,1#9,1#10,1#11,1#12,1#13,1#14,1#15,1#";
    const char* const history19 = "a#b#c#d#e#f#g#h#i#j#k#l#m#n#o#p#q#r#s#";
    const struct
    {
        const char* name;
        std::vector<std::pair<const char*, const char*>> file;
        P::Key notTaken; // one of the settings left at its default this run
        const char* nextRun; // what the next run takes; null: the default again
    } cases[] = {
        {"history of 16", With(FullOldFile(), "KV-HISTORY-COL-SETTINGS", history16), P::KV_HISTORY_COL_SETTINGS,
         nullptr},
        {"history of 19", With(FullOldFile(), "KV-HISTORY-COL-SETTINGS", history19), P::KV_HISTORY_COL_SETTINGS,
         nullptr},
        {"empty log path", With(FullOldFile(), "KVLOGPATH", ""), P::KVLOGPATH, nullptr},
        {"empty log level", With(FullOldFile(), "KVLOGLEVEL", ""), P::KVLOGLEVEL, nullptr},
        // Reading stops at the first missing element: those after it are
        // not taken; the login adds the missing one, so the next run takes them.
        {"no KVUSERNAME", With(FullOldFile(), "KVUSERNAME", nullptr), P::KVLOGPATH, "D:\\logs\\"},
    };
    StartMainLog();
    const wxString defaultOf = Prefs().GetHistoryColSettings();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteFileBytes(AppFile(), OldFile(c.file)));
        CReadPrefs& prefs = Reload();
        const wxString used = prefs.Text(c.notTaken);
        // The login: the same server, user and choice of remembering.
        prefs.SetWebserviceUrl("http://ads01/kv.asmx");
        prefs.SetKVUSERNAME("anna");
        prefs.RememberLoginPassword("pw", false);
        prefs.WriteAppPrefFile();
        prefs.SetDsnType("0");
        prefs.WriteAppPrefFile();
        // The quit: a list that wrote back the layout it was given.
        prefs.SetText(c.notTaken, used);
        prefs.WriteAppPrefFile();

        const std::string written = ReadFileBytes(AppFile());
        for (const auto& e : With(c.file, "KVUSERNAME", "anna"))
        {
            if (e.second)
            {
                EXPECT_NE(written.find(std::string("<") + e.first + ">" + e.second + "</" + e.first + ">"),
                          std::string::npos)
                    << e.first << "\n" << written;
            }
        }
        EXPECT_EQ(Reload().Text(c.notTaken), c.nextRun ? wxString(c.nextRun) : used);
    }

    // A history layout not taken is named in the log once, however often
    // the file is read.
    const auto messages = MainLogMessages();
    const auto naming = [&](const char* entries) {
        return std::count_if(messages.begin(), messages.end(), [&](const wxString& m) {
            return m.Contains("KV-HISTORY-COL-SETTINGS") && m.Contains(entries);
        });
    };
    EXPECT_EQ(naming("16 entries"), 1);
    EXPECT_EQ(naming("19 entries"), 1);

    // What the user changes is written, and stays written.
    ASSERT_TRUE(WriteFileBytes(AppFile(), OldFile(With(FullOldFile(), "KV-HISTORY-COL-SETTINGS", history16))));
    CReadPrefs& prefs = Reload();
    const wxString mine = "0,120#1,80#2,80#3,80#4,80#5,80#6,80#0,80#1,80#2,80#3,80#0,80#1,80#2,80#3,80#4,80#5,80#";
    prefs.SetText(P::KV_HISTORY_COL_SETTINGS, mine);
    prefs.WriteAppPrefFile();
    prefs.SetText(P::KV_HISTORY_COL_SETTINGS, defaultOf);
    prefs.WriteAppPrefFile();
    EXPECT_EQ(Reload().GetHistoryColSettings(), defaultOf);
}

TEST_F(PrefsTest, UnreadableFilesLeaveTheDefaultsWithOneLogEntry)
{
    const struct
    {
        const char* name;
        const char* bytes; // null: no file
    } cases[] = {
        {"missing", nullptr},
        {"empty", ""},
        {"not XML", "DBNAME=ADS\n"},
        {"other root", "<?xml version=\"1.0\"?><PREFS><DBNAME>ADS</DBNAME></PREFS>"},
    };
    StartMainLog();
    size_t before = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        wxRemoveFile(AppFile());
        if (c.bytes)
        {
            ASSERT_TRUE(WriteFileBytes(AppFile(), c.bytes));
        }
        CReadPrefs& prefs = Reload();
        EXPECT_EQ(prefs.GetDbName(), "");
        EXPECT_EQ(prefs.GetWebserviceUrl(), "");
        EXPECT_EQ(prefs.GetLogPath(), "C:\\temp\\");
        const size_t after = MainLogMessages().size();
        EXPECT_EQ(after, before + 1);
        before = after;
    }
}

namespace
{
// The names in the configuration folder beside the preference file.
std::vector<wxString> DamagedCopies(const wxString& folder)
{
    std::vector<wxString> names;
    wxDir dir(folder);
    wxString name;
    for (bool found = dir.GetFirst(&name, "KVPreferenceApp.damaged*", wxDIR_FILES); found; found = dir.GetNext(&name))
        names.push_back(name);
    std::sort(names.begin(), names.end());
    return names;
}
}

TEST_F(PrefsTest, ADamagedFileIsKeptBesideTheNewOneAndWhatItHoldsWholeIsRead)
{
    const std::string whole = OldFile(FullOldFile());
    const auto cutBefore = [&](const char* marker) { return whole.substr(0, whole.find(marker)); };
    const struct
    {
        const char* name;
        std::string bytes;
        const char* url;
        const char* dbName;
        const char* userName;
        const char* logPath;
    } cases[] = {
        {"cut inside the first element", whole.substr(0, whole.find("ads01")), "", "", "", "C:\\temp\\"},
        {"cut after the user name", cutBefore("<KVPASSWORD>"), "http://ads01/kv.asmx", "ADS", "anna", "C:\\temp\\"},
        {"cut inside the log path", cutBefore("logs"), "http://ads01/kv.asmx", "ADS", "anna", "C:\\temp\\"},
        {"cut before the root's end", cutBefore("</APP-PREF-FILE"), "http://ads01/kv.asmx", "ADS", "anna",
         "D:\\logs\\"},
        {"a \"<\" in one value", OldFile(With(FullOldFile(), "KVUSERNAME", "an<na")), "http://ads01/kv.asmx", "ADS",
         "an<na", "D:\\logs\\"},
        {"a \"<\" and entities", OldFile(With(FullOldFile(), "DBNAME", "A&amp;B <1")), "http://ads01/kv.asmx",
         "A&B <1", "anna", "D:\\logs\\"},
    };
    size_t copies = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteFileBytes(AppFile(), c.bytes));
        CReadPrefs& prefs = Reload();
        EXPECT_FALSE(prefs.ReadAppPrefFile());
        EXPECT_EQ(prefs.GetWebserviceUrl(), c.url);
        EXPECT_EQ(prefs.GetDbName(), c.dbName);
        EXPECT_EQ(prefs.GetLoginName(), c.userName);
        EXPECT_EQ(prefs.GetLogPath(), c.logPath);

        // A copy of its own for each damaged file, the earlier ones kept.
        const std::vector<wxString> names = DamagedCopies(m_config.Path());
        ASSERT_EQ(names.size(), ++copies);
        const wxString copy = copies == 1 ? wxString("KVPreferenceApp.damaged.xml")
                                          : wxString::Format("KVPreferenceApp.damaged-%zu.xml", copies);
        EXPECT_NE(std::find(names.begin(), names.end(), copy), names.end());
        EXPECT_EQ(ReadFileBytes(m_config.File(copy)), c.bytes);

        // Told once, naming the file and its copy.
        const wxString report = prefs.TakeDamageReport();
        EXPECT_TRUE(report.Contains(AppFile())) << report;
        EXPECT_TRUE(report.Contains(m_config.File(copy))) << report;
        EXPECT_EQ(prefs.TakeDamageReport(), "");

        // The login writes a sound file; the copy stays as it was.
        prefs.WriteAppPrefFile();
        EXPECT_TRUE(Reload().ReadAppPrefFile());
        EXPECT_EQ(Prefs().TakeDamageReport(), "");
        EXPECT_EQ(ReadFileBytes(m_config.File(copy)), c.bytes);
    }
}

TEST_F(PrefsTest, ASoundFileMakesNoCopyAndNoReport)
{
    ASSERT_TRUE(WriteFileBytes(AppFile(), OldFile(FullOldFile())));
    EXPECT_EQ(Reload().TakeDamageReport(), "");
    ASSERT_TRUE(WriteFileBytes(AppFile(), ""));
    EXPECT_EQ(Reload().TakeDamageReport(), "");
    EXPECT_TRUE(DamagedCopies(m_config.Path()).empty());
}

TEST_F(PrefsTest, TextOutsideTheWindowsCodePageComesBackAsItWasWritten)
{
    const wxString name = wxString::FromUTF8("Łukasz Żółć");
    const wxString logPath = wxString::FromUTF8("/srv/лог/číň/");
    CReadPrefs& prefs = Prefs();
    prefs.SetKVUSERNAME(name);
    prefs.SetText(P::KVLOGPATH, logPath);
    prefs.WriteAppPrefFile();
    const std::string bytes = ReadFileBytes(AppFile());
    EXPECT_EQ(bytes.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>", 0), 0u);
    EXPECT_NE(bytes.find(std::string(name.utf8_str())), std::string::npos);
    CReadPrefs& again = Reload();
    EXPECT_EQ(again.GetLoginName(), name);
    EXPECT_EQ(again.GetLogPath(), logPath);
    EXPECT_EQ(again.TakeDamageReport(), "");
}

// A setting holding a control character (a path pasted from elsewhere)
// still gives a file every XML reader takes: the character is left out.
TEST_F(PrefsTest, ASettingWithAControlCharacterLeavesAnXmlFile)
{
    CReadPrefs& prefs = Prefs();
    prefs.SetText(P::KVLOGPATH, wxString::FromUTF8("/srv/\x0B" "logs\x01/\xEF\xBF\xBF"));
    prefs.WriteAppPrefFile();
    const std::string bytes = ReadFileBytes(AppFile());
    for (const char c : bytes)
        EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r') << int(c);
    EXPECT_EQ(bytes.find("\xEF\xBF\xBF"), std::string::npos);
    EXPECT_EQ(Reload().GetLogPath(), "/srv/logs/");
}

TEST_F(PrefsTest, FilesInEitherEncodingReadAsTheyWereMeant)
{
    const auto withDeclaration = [](const char* declaration, const std::string& user) {
        std::string file = OldFile(With(FullOldFile(), "KVUSERNAME", user.c_str()));
        return declaration + file.substr(file.find("?>") + 2);
    };
    const struct
    {
        const char* name;
        std::string bytes;
        const char* user; // UTF-8
    } cases[] = {
        // Today's files: Windows-1252 bytes under a declaration that says UTF-8.
        {"Windows-1252 under the UTF-8 declaration", OldFile(With(FullOldFile(), "KVUSERNAME", "M\xfcller \x80")),
         "Müller €"},
        {"Windows-1252 declared", withDeclaration("<?xml version=\"1.0\" encoding=\"windows-1252\" ?>", "M\xfcller \x80"),
         "Müller €"},
        {"UTF-8, non-Latin", OldFile(With(FullOldFile(), "KVUSERNAME", "Łukasz Żółć")), "Łukasz Żółć"},
        {"UTF-8 without a declaration", withDeclaration("", "/srv/лог/číň/"), "/srv/лог/číň/"},
        // One stray byte leaves a UTF-8 file UTF-8; the byte reads as its Windows-1252 letter.
        {"UTF-8 with a stray byte", OldFile(With(FullOldFile(), "KVUSERNAME", "M\xc3\xbcller \xe2\x82\xac \xff")),
         "Müller € ÿ"},
        // Nor does a pair of Windows-1252 letters that happens to be a UTF-8 sequence make such a file UTF-8.
        {"Windows-1252 with a pair that is UTF-8", OldFile(With(FullOldFile(), "KVUSERNAME", "M\xfcller \x80 \xc4\x93")),
         "Müller € Ä“"},
        // An encoding's name of other bytes names none the program knows.
        {"an encoding named with a byte past ASCII",
         withDeclaration("<?xml version=\"1.0\" encoding=\"utf-\xe9\" ?>", "M\xc3\xbcller"), "Müller"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteFileBytes(AppFile(), c.bytes));
        CReadPrefs& prefs = Reload();
        EXPECT_EQ(prefs.GetLoginName(), wxString::FromUTF8(c.user));
        EXPECT_EQ(prefs.GetDbName(), "ADS");
        EXPECT_EQ(prefs.TakeDamageReport(), "");
    }
}

TEST_F(PrefsTest, ProblemsMetBeforeTheMainLogExistsReachItWhenItStarts)
{
    Prefs(); // no file and no log yet: the start-up order
    StartMainLog();
    const auto messages = MainLogMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].Contains("not found"));
}

TEST_F(PrefsTest, AFailedWriteIsLoggedAndLeavesTheSettings)
{
    StartMainLog();
    CReadPrefs& prefs = Prefs();
    // A folder where the file should be: the new file can't take its place.
    ASSERT_TRUE(wxFileName::Mkdir(AppFile(), 0755));
    prefs.SetText(P::DBNAME, "changed");
    prefs.WriteAppPrefFile();
    const auto messages = MainLogMessages();
    ASSERT_FALSE(messages.empty());
    EXPECT_TRUE(messages.back().Contains("could not be written"));
    EXPECT_EQ(prefs.GetDbName(), "changed");
}

namespace
{
/// Each preference file the program writes, with a change of a setting it
/// holds and the write that stores it.
struct PreferenceFile
{
    wxString file;
    std::function<void(const wxString&)> change;
    std::function<void()> write;
};
std::vector<PreferenceFile> PreferenceFiles(CReadPrefs& prefs, FakeReferenceData& reference, const wxString& app,
                                            const wxString& plugin)
{
    return {
        {app, [&prefs](const wxString& v) { prefs.SetText(P::KVLOGPATH, v); }, [&prefs] { prefs.WriteAppPrefFile(); }},
        {plugin, [&reference](const wxString& v) { reference.statuses = {{1, v}}; }, [&prefs] { prefs.CreateXML(); }},
    };
}

/// The disk full for this process while it lives: no file grows past a few
/// bytes (the write fails with EFBIG rather than raising SIGXFSZ).
class DiskFull
{
public:
    DiskFull()
    {
        ::getrlimit(RLIMIT_FSIZE, &m_before);
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = m_before;
        small.rlim_cur = 16;
        ::setrlimit(RLIMIT_FSIZE, &small);
    }
    ~DiskFull()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_signal);
    }

private:
    rlimit m_before{};
    void (*m_signal)(int) = nullptr;
};
}  // namespace

// Either preference file that cannot be written is told once, by its name and
// the cause, until a write of it lands again; the old file stays whole and the
// settings stay as changed.
TEST_F(PrefsTest, APreferenceFileThatCannotBeWrittenIsToldOnceByNameAndCause)
{
    CReadPrefs& prefs = Prefs();
    m_reference->statuses = {{1, "Proofed"}};
    for (const PreferenceFile& c : PreferenceFiles(prefs, *m_reference, AppFile(), PluginFile()))
    {
        SCOPED_TRACE(c.file.utf8_string());
        c.write();
        const std::string before = ReadFileBytes(c.file);
        ASSERT_FALSE(before.empty());
        ScopedTestPrompt prompt;
        {
            DiskFull full;
            c.change("D:\\first\\");
            c.write();
            c.change("D:\\second\\");
            c.write();
        }
        EXPECT_EQ(ReadFileBytes(c.file), before);
        ASSERT_EQ(prompt->Shown().size(), 1u);
        EXPECT_EQ(prompt->Shown()[0].caption, "File Error");
        EXPECT_TRUE(prompt->Shown()[0].message.Contains(c.file)) << prompt->Shown()[0].message;
        EXPECT_TRUE(prompt->Shown()[0].message.Contains(wxString::FromUTF8(std::strerror(EFBIG))))
            << prompt->Shown()[0].message;
        // Landed once more, a later failure is news again.
        c.write();
        EXPECT_NE(ReadFileBytes(c.file), before);
        {
            DiskFull full;
            c.change("D:\\third\\");
            c.write();
        }
        EXPECT_EQ(prompt->Shown().size(), 2u);
    }
}

// A preference file an administrator placed as a link stays one: each write
// replaces the file it names, beside that file, keeping its permission bits,
// so the shared file's later changes still reach the user. A link that names
// no file stays as placed, and the user hears the settings were not stored.
TEST_F(PrefsTest, APreferenceFilePlacedAsALinkIsWrittenThroughIt)
{
    CReadPrefs& prefs = Prefs();
    m_reference->statuses = {{1, "Proofed"}};
    TempDir shared;
    for (const PreferenceFile& c : PreferenceFiles(prefs, *m_reference, AppFile(), PluginFile()))
    {
        SCOPED_TRACE(c.file.utf8_string());
        c.write();
        const wxString placed = shared.File(wxFileName(c.file).GetFullName());
        ASSERT_TRUE(WriteFileBytes(placed, ReadFileBytes(c.file)));
        ASSERT_EQ(::chmod(placed.fn_str(), 0640), 0);
        ASSERT_TRUE(wxRemoveFile(c.file));
        ASSERT_EQ(::symlink(placed.fn_str(), c.file.fn_str()), 0);
        const auto stillALink = [&] {
            struct stat st;
            return ::lstat(c.file.fn_str(), &st) == 0 && S_ISLNK(st.st_mode);
        };

        c.change("D:\\shared\\");
        c.write();
        EXPECT_TRUE(stillALink());
        EXPECT_NE(ReadFileBytes(placed).find("D:\\shared\\"), std::string::npos);
        struct stat st;
        ASSERT_EQ(::stat(placed.fn_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0640u);

        ASSERT_TRUE(wxRemoveFile(placed));
        ScopedTestPrompt prompt;
        c.change("D:\\gone\\");
        c.write();
        EXPECT_TRUE(stillALink());
        EXPECT_FALSE(wxFileName::Exists(placed));
        ASSERT_EQ(prompt->Shown().size(), 1u);
        EXPECT_TRUE(prompt->Shown()[0].message.Contains(c.file)) << prompt->Shown()[0].message;
    }
}

// A home folder's name is the system's bytes whatever the locale (these
// tests run in "C"): the settings live in that home, not in the account's,
// and a name that is no UTF-8 makes no other folder.
TEST_F(PrefsTest, TheSettingsLiveInTheHomeFolderWhateverItsNameHolds)
{
    struct Saved
    {
        const char* name;
        bool had;
        std::string value;
    } saved[] = {{"HOME", false, ""}, {"XDG_CONFIG_HOME", false, ""}, {"TMPDIR", false, ""}};
    for (Saved& s : saved)
        if (const char* v = std::getenv(s.name))
            s.had = true, s.value = v;
    // As the program does first thing.
    wxMBConv* const toolkitRule = wxConvFileName;
    CSystemPaths::UseSystemBytes();
    TempDir base;
    for (const char* name : {"Jos\xc3\xa9", "h\xe9" "b", "\xe6\x97\xa5\xe6\x9c\xac"})
    {
        const std::string home = CSystemPaths::ToSystemBytes(base.Path()) + "/" + name;
        SCOPED_TRACE(home);
        ASSERT_EQ(::mkdir(home.c_str(), 0700), 0);
        ::setenv("HOME", home.c_str(), 1);
        ::unsetenv("XDG_CONFIG_HOME");
        ::setenv("TMPDIR", home.c_str(), 1);
        CSystemPaths::ReplaceUserConfigFolder("");
        CSystemPaths::ReplaceTempFolder("");
        EXPECT_EQ(CSystemPaths::ToSystemBytes(CReadPrefs::AppPrefFilePath()),
                  home + "/.config/Kestrovan/KVPreferenceApp.xml");
        struct stat made;
        EXPECT_EQ(::stat((home + "/.config/Kestrovan").c_str(), &made), 0);
        EXPECT_EQ(CSystemPaths::ToSystemBytes(CSystemPaths::HomeFolder()), home);
        EXPECT_EQ(CSystemPaths::ToSystemBytes(CSystemPaths::TempFolder()), home);
        // The toolkit's own file calls take the same bytes.
        EXPECT_TRUE(wxFileName::DirExists(CSystemPaths::TempFolder()));
    }
    for (const Saved& s : saved)
        s.had ? ::setenv(s.name, s.value.c_str(), 1) : ::unsetenv(s.name);
    CSystemPaths::ReplaceTempFolder("");
    wxConvFileName = toolkitRule;
}

TEST(PasswordScrambling, ShiftsEveryByteByAnAmountFromTheKeyLength)
{
    const struct
    {
        size_t keyLength;
        unsigned shift;
    } cases[] = {{10, 40}, {4, 4}, {2, 0}, {1, 0}, {0, 0}, {300, 156}};
    for (const auto& c : cases)
    {
        const std::string key(c.keyLength, 'k');
        const std::string scrambled = ScramblePassword(std::string("\x00\x41\xff", 3), key);
        ASSERT_EQ(scrambled.size(), 3u);
        EXPECT_EQ(static_cast<unsigned char>(scrambled[0]), c.shift) << c.keyLength;
        EXPECT_EQ(static_cast<unsigned char>(scrambled[1]), (0x41 + c.shift) & 0xFF) << c.keyLength;
        EXPECT_EQ(static_cast<unsigned char>(scrambled[2]), (0xFF + c.shift) & 0xFF) << c.keyLength;
    }
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(UnscramblePassword(ScramblePassword(all, "q97053750m"), "q97053750m"), all);
    EXPECT_EQ(UnscramblePassword(ScramblePassword(all, "q97053750m"), "abcdefghij"), all);
    EXPECT_EQ(ScramblePassword("", "q97053750m"), "");
}

TEST_F(PrefsTest, AFileCutAtAnyByteGivesEachSettingAsWrittenOrItsDefault)
{
    const wxString name = wxString::FromUTF8("Łukasz Żółć & <Co>");
    const wxString logPath = wxString::FromUTF8("/srv/лог/číň/");
    CReadPrefs& prefs = Prefs();
    prefs.SetKVUSERNAME(name);
    prefs.SetText(P::KVLOGPATH, logPath);
    prefs.SetText(P::DBNAME, wxString::FromUTF8("Büro"));
    prefs.WriteAppPrefFile();
    const std::string written = ReadFileBytes(AppFile());
    ASSERT_NE(written.find("</APP-PREF-FILE"), std::string::npos);
    ASSERT_TRUE(WriteFileBytes(AppFile(), ""));
    const wxString defaultLog = Reload().GetLogPath();

    const struct
    {
        const char* what;
        std::string bytes;
        wxString dbName, user, log;
    } files[] = {
        {"written by the program", written, wxString::FromUTF8("Büro"), name, logPath},
        {"with a byte-order mark", "\xEF\xBB\xBF" + written, wxString::FromUTF8("Büro"), name, logPath},
        {"Windows-1252 under the UTF-8 declaration",
         OldFile(With(With(With(FullOldFile(), "DBNAME", "B\xfcro"), "KVUSERNAME", "M\xfcller \x80 &amp; &lt;"),
                      "KVLOGPATH", "D:\\l\xf6gs\\")),
         wxString::FromUTF8("Büro"), wxString::FromUTF8("Müller € & <"), wxString::FromUTF8("D:\\lögs\\")},
    };
    for (const auto& f : files)
        for (size_t cut = 0; cut < f.bytes.size(); ++cut)
        {
            SCOPED_TRACE(wxString::Format("%s, cut at %zu", f.what, cut));
            for (const wxString& copy : DamagedCopies(m_config.Path()))
                wxRemoveFile(m_config.File(copy));
            ASSERT_TRUE(WriteFileBytes(AppFile(), f.bytes.substr(0, cut)));
            CReadPrefs& again = Reload();
            EXPECT_TRUE(again.GetDbName() == f.dbName || again.GetDbName().empty()) << again.GetDbName();
            EXPECT_TRUE(again.GetLoginName() == f.user || again.GetLoginName().empty()) << again.GetLoginName();
            EXPECT_TRUE(again.GetLogPath() == f.log || again.GetLogPath() == defaultLog) << again.GetLogPath();
            if (HasFailure())
                return;
        }
}
