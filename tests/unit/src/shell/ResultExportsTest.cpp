// The exports of the print results: the script file that starts the HTML
// page, the empty-list message, the save dialog's request, whole-file writes.
#include "src/shell/ResultExports.h"
#include "platform/PathMap.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPrompt.h"

#include <gtest/gtest.h>
#include <wx/dir.h>

#include <unistd.h>

namespace
{
/// Results of one row, `text` their text; none when it is empty. `built`
/// counts the builds.
KvResultsExport Table(const wxString& text, int* built = nullptr)
{
    KvResultsExport results;
    results.rows = text.empty() ? 0 : 1;
    results.build = [text, built](wxString& out) {
        if (built)
            ++*built;
        if (text.empty())
            return false;
        out += text;
        return true;
    };
    return results;
}

/// Answers the save dialog with `path` and remembers what it was asked.
struct Chooser
{
    wxString path;
    std::vector<KvSaveRequest> asked;
    KvSavePathChooser Fn()
    {
        return [this](const KvSaveRequest& r) {
            asked.push_back(r);
            return path;
        };
    }
};
}  // namespace

TEST(ExportHtml, ScriptLinesEachAfterALineFeedThenTableThenEnd)
{
    const struct
    {
        const char* script;
        bool exported;
        const char* page;
    } cases[] = {
        {"", false, ""},
        {"<html>\n", false, ""},
        {"<html><head>\r\n<body>", true, "\n<html><head>\n<body><table/></body></html>"},
        {"a\nb\nc\n", true, "\na\nb\nc<table/></body></html>"},
    };
    for (const auto& c : cases)
    {
        ScopedTestPrompt prompt;
        TempDir dir;
        WriteFileBytes(dir.File("JavaScript.txt"), c.script);
        Chooser chooser{dir.File("out.html"), {}};
        EXPECT_EQ(ExportResultsHtml(dir.File("JavaScript.txt"), Table("<table/>"), chooser.Fn()), c.exported)
            << c.script;
        EXPECT_EQ(ReadFileBytes(dir.File("out.html")), c.page) << c.script;
        // Without a usable script nothing is asked and nothing is said.
        EXPECT_EQ(chooser.asked.size(), c.exported ? 1u : 0u);
        EXPECT_TRUE(prompt->Shown().empty());
    }
}

TEST(ExportHtml, TheSaveDialogIsAskedForTheHtmlFileAndCancelWritesNothing)
{
    TempDir dir;
    WriteFileBytes(dir.File("JavaScript.txt"), "1\n2\n");
    Chooser chooser;
    EXPECT_FALSE(ExportResultsHtml(dir.File("JavaScript.txt"), Table("<table/>"), chooser.Fn()));
    ASSERT_EQ(chooser.asked.size(), 1u);
    EXPECT_EQ(chooser.asked[0].message, "Select Export HTML File Path");
    EXPECT_EQ(chooser.asked[0].defaultName, "KestrovanSearchResults.html");
    EXPECT_EQ(chooser.asked[0].wildcard, "*.html");
}

// A long list's text takes seconds to build: the save dialog comes first,
// and a dialog cancelled builds nothing.
TEST(ExportBoth, TheTextIsBuiltOnlyOnceAPathIsChosen)
{
    TempDir dir;
    WriteFileBytes(dir.File("JavaScript.txt"), "1\n2\n");
    for (const bool html : {true, false})
        for (const bool chosen : {false, true})
        {
            int built = 0;
            int builtWhenAsked = -1;
            const KvSavePathChooser choose = [&](const KvSaveRequest&) {
                builtWhenAsked = built;
                return chosen ? dir.File("out") : wxString();
            };
            const KvResultsExport table = Table("a,\n", &built);
            EXPECT_EQ(html ? ExportResultsHtml(dir.File("JavaScript.txt"), table, choose) : ExportResultsCsv(table, choose),
                      chosen)
                << html;
            EXPECT_EQ(builtWhenAsked, 0) << html;
            EXPECT_EQ(built, chosen ? 1 : 0) << html;
        }
}

TEST(ExportBoth, AnEmptyListGivesTheMessageAndNoDialog)
{
    TempDir dir;
    WriteFileBytes(dir.File("JavaScript.txt"), "1\n2\n");
    for (bool html : {true, false})
    {
        ScopedTestPrompt prompt;
        Chooser chooser{dir.File("out"), {}};
        EXPECT_FALSE(html ? ExportResultsHtml(dir.File("JavaScript.txt"), Table(""), chooser.Fn())
                          : ExportResultsCsv(Table(""), chooser.Fn()));
        ASSERT_EQ(prompt->Shown().size(), 1u);
        EXPECT_EQ(prompt->Shown()[0].message, "Number of Ads cannot be zero for this operation");
        EXPECT_EQ(prompt->Shown()[0].caption, "Print Error");
        EXPECT_TRUE(chooser.asked.empty());
        EXPECT_FALSE(wxFileExists(dir.File("out")));
    }
}

TEST(ExportCsv, ReplacesAnOldFileAndKeepsTheTextAsUtf8)
{
    TempDir dir;
    WriteFileBytes(dir.File("r.csv"), "old content that is longer than the new one\n");
    Chooser chooser{dir.File("r.csv"), {}};
    const wxString text = wxString::FromUTF8("Ad Number,Cust,\n1,Caf\xc3\xa9,\n");
    ASSERT_TRUE(ExportResultsCsv(Table(text), chooser.Fn()));
    EXPECT_EQ(ReadFileBytes(dir.File("r.csv")), "Ad Number,Cust,\n1,Caf\xc3\xa9,\n");
    ASSERT_EQ(chooser.asked.size(), 1u);
    EXPECT_EQ(chooser.asked[0].defaultName, "KestrovanSearchResults.csv");
    EXPECT_EQ(chooser.asked[0].wildcard, "*.csv");
}

TEST(ExportCsv, AFolderThatCannotBeWrittenIsReportedAndLeavesNoFile)
{
    ScopedTestPrompt prompt;
    TempDir dir;
    // A "folder" that is a file: no user, root included, can write below it.
    WriteFileBytes(dir.File("notafolder"), "x");
    Chooser chooser{dir.File("notafolder") + "/r.csv", {}};
    EXPECT_FALSE(ExportResultsCsv(Table("a,\n"), chooser.Fn()));
    ASSERT_EQ(prompt->Shown().size(), 1u);
    EXPECT_EQ(prompt->Shown()[0].caption, "Export Error");
    wxArrayString left;
    EXPECT_EQ(wxDir::GetAllFiles(dir.Path(), &left), 1u);
}

TEST(ExportCsv, AFolderOnTheShareIsNeverALinkBelowItsRoot)
{
    // A folder of the share that a writer there made a link to the user's own.
    TempDir share, mine;
    CPathMap::SetTable({{"S:\\", share.Path()}});
    WriteFileBytes(mine.File("r.csv"), "the user's own");
    ASSERT_EQ(::symlink(mine.Path().fn_str(), share.File("Exports").fn_str()), 0);
    for (const wxString& path : {wxString("S:\\Exports\\r.csv"), share.File("Exports/r.csv")})
    {
        ScopedTestPrompt prompt;
        Chooser chooser{path, {}};
        EXPECT_FALSE(ExportResultsCsv(Table("a,\n"), chooser.Fn())) << path;
        ASSERT_EQ(prompt->Shown().size(), 1u) << path;
        EXPECT_EQ(prompt->Shown()[0].caption, "Export Error");
        EXPECT_TRUE(prompt->Shown()[0].message.Contains("Exports is a link, which is not followed.")) << path;
    }
    EXPECT_EQ(ReadFileBytes(mine.File("r.csv")), "the user's own");
    wxArrayString left;
    EXPECT_EQ(wxDir::GetAllFiles(mine.Path(), &left), 1u);
    CPathMap::SetTable({});
}

TEST(ExportScript, FoundInTheWorkingFolderElseBesideTheProgram)
{
    TempDir work, program;
    EXPECT_EQ(FindExportScript(program.File("kestrovan"), work.Path()), program.File("JavaScript.txt"));
    WriteFileBytes(work.File("JavaScript.txt"), "1\n2\n");
    EXPECT_EQ(FindExportScript(program.File("kestrovan"), work.Path()), work.File("JavaScript.txt"));
}
