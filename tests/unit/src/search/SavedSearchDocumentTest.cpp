// The saved-search document, written and read byte for byte, and its
// cutting into stored pieces.
#include "src/search/SavedSearch.h"
#include "src/search/SearchState.h"
#include "tests/support/SearchTestSetup.h"

#include <gtest/gtest.h>

namespace
{
// Checks the text form of a saved search in both directions, and the cutting of such a text into
// pieces. The fixture puts criteria into the CSearchState singleton, BuildSavedSearchXml turns
// them into a document, and ReadSavedSearchXml fills the same singleton from a document. A test
// therefore empties or replaces the criteria between writing and reading, so that what it compares
// can only have come from the document. The piece test at the end needs no fixture, as
// CutSavedSearchText gets its whole input as an argument.
const wxString kHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

class SavedSearchDocument : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetSearchEnvironment("oracle", m_config.Path());  // the user holds groups 3 and 4
        // Documents built in these tests carry this id in their UserId element, so the expected
        // texts change with it.
        LoggedInUserId = 42;
    }
    void TearDown() override { ClearSearchEnvironment(); }

    // Replaces the whole criteria list, so an empty argument clears it. text2 is filled although
    // the document has no place for it: a writer that let it through would break the exact texts
    // below.
    static void SetCriteria(std::vector<std::pair<wxString, wxString>> entries)
    {
        std::vector<CSearchCriterion> criteria;
        for (const auto& [key, value] : entries)
        {
            CSearchCriterion c;
            c.key = key;
            c.text2 = "not stored";
            c.value = value;
            criteria.push_back(c);
        }
        CSearchState::Instance().SetSearchCriteria(criteria);
    }
    // Returns the criteria as key and value pairs in stored order, so one comparison covers keys,
    // values, order and count. Call it after a read: entries put in by SetCriteria still hold a
    // text2 and would fail the expectation inside.
    static std::vector<std::pair<wxString, wxString>> Criteria()
    {
        std::vector<std::pair<wxString, wxString>> out;
        for (const CSearchCriterion& c : CSearchState::Instance().GetSearchCriteria())
        {
            // Has to be an EXPECT: a fatal ASSERT returns without a value, which does not compile
            // in a function that returns a vector.
            EXPECT_TRUE(c.text2.empty() && c.text3.empty() && c.text4.empty());
            out.emplace_back(c.key, c.value);
        }
        return out;
    }

    TempDir m_config;
};

TEST_F(SavedSearchDocument, WritesTheDocumentExactly)
{
    SetCriteria({{"Deadline", "1"}});
    // The comparison takes in the whole text, so it also fixes that the name and the user id stand
    // ahead of the criteria and that no white space separates the elements.
    EXPECT_EQ(BuildSavedSearchXml(kSaveNormalSearch, "Late ads.kvx"),
              kHead + "<Kestrovan Type=\"SaveNormalSearch\"><Request><VarName>Late ads.kvx</VarName>"
                      "<UserId>42</UserId><Deadline>1</Deadline></Request></Kestrovan>");

    // "&" and "<" escaped in values and in the name, ">" and quotes kept,
    // an empty value as an empty element, text beyond ASCII as is.
    const wxString zurich = wxString::FromUTF8("Z\xC3\xBCrich \"&\" <x> 'y'");
    SetCriteria({{"CustomerName", zurich}, {"Status", "(3,4)"}, {"RecentAds", ""}});
    const wxString doc = BuildSavedSearchXml(kSaveAdvanceSearch, "R&D <new>.kvx");
    EXPECT_EQ(doc, kHead + "<Kestrovan Type=\"SaveAdvanceSearch\"><Request><VarName>R&amp;D &lt;new>.kvx</VarName>"
                           "<UserId>42</UserId><CustomerName>" +
                       wxString::FromUTF8("Z\xC3\xBCrich \"&amp;\" &lt;x> 'y'") +
                       "</CustomerName><Status>(3,4)</Status><RecentAds/></Request></Kestrovan>");

    // ... and reads back as it was, the name and user id as entries too.
    SetCriteria({});
    // Three criteria were saved and five entries come back: VarName and UserId stand in front of
    // them, with their escapes resolved.
    ASSERT_TRUE(ReadSavedSearchXml(doc));
    EXPECT_EQ(GetLastSavedSearchType(), kSaveAdvanceSearch);
    const std::vector<std::pair<wxString, wxString>> expected = {{"VarName", "R&D <new>.kvx"},
                                                                 {"UserId", "42"},
                                                                 {"CustomerName", zurich},
                                                                 {"Status", "(3,4)"},
                                                                 {"RecentAds", ""}};
    EXPECT_EQ(Criteria(), expected);
}

// Whatever a criterion holds (a line break, a tab, a control character
// pasted from a word processor, "]]>"), the document is XML 1.0 and reads
// back as saved, less what XML has no place for.
TEST_F(SavedSearchDocument, AnyTextMakesAReadableDocument)
{
    // An XML parser turns CR LF and a lone CR into LF, so a carriage return survives only as a
    // character reference: "\r\n" is written as "&#xD;\n" and both characters come back. The
    // control characters 0x0B, 0x0C and 0x01, and U+FFFE and U+FFFF (the EF BF BE and EF BF BF
    // bytes), have no form in XML 1.0 and are dropped. ">" is escaped where it would complete
    // "]]>".
    const struct
    {
        // A literal is split after a hex escape where a hex digit follows: "\x0Bf" in one piece
        // would be read as a single longer escape.
        const char* saved;
        const char* written;  // the element's text in the document
        const char* read;
    } cases[] = {
        {"two\nlines", "two\nlines", "two\nlines"},
        {"a\tb", "a\tb", "a\tb"},
        {"windows\r\nline", "windows&#xD;\nline", "windows\r\nline"},
        {"old mac\rline", "old mac&#xD;line", "old mac\rline"},
        {"v\x0B" "f\x0C\x01" "end", "vfend", "vfend"},
        {"a]]>b", "a]]&gt;b", "a]]>b"},
        {"\xEF\xBF\xBE" "x\xEF\xBF\xBF", "x", "x"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.saved);
        SetCriteria({{"CustomerName", wxString::FromUTF8(c.saved)}});
        const wxString doc = BuildSavedSearchXml(kSaveNormalSearch, "Late ads.kvx");
        // The written text is checked before it is read back, since a mistake shared by writer and
        // reader would cancel itself out in the round trip.
        EXPECT_EQ(doc, kHead + "<Kestrovan Type=\"SaveNormalSearch\"><Request><VarName>Late ads.kvx</VarName>"
                               "<UserId>42</UserId><CustomerName>" +
                           wxString::FromUTF8(c.written) + "</CustomerName></Request></Kestrovan>");
        SetCriteria({});
        ASSERT_TRUE(ReadSavedSearchXml(doc));
        const std::vector<std::pair<wxString, wxString>> expected = {
            {"VarName", "Late ads.kvx"}, {"UserId", "42"}, {"CustomerName", wxString::FromUTF8(c.read)}};
        EXPECT_EQ(Criteria(), expected);
    }
}

TEST_F(SavedSearchDocument, ReadsWhatOtherClientsWrite)
{
    // Older clients write the name with a bare "&".
    ASSERT_TRUE(ReadSavedSearchXml(kHead + "<Kestrovan Type=\"SaveNormalSearch\"><Request><VarName>R&D.kvx</VarName>"
                                           "<UserId>7</UserId><AllAds>1</AllAds></Request></Kestrovan>"));
    // UserId stays 7 as the document has it; the reader does not put the logged-in user's 42 in
    // its place.
    const std::vector<std::pair<wxString, wxString>> expected = {
        {"VarName", "R&D.kvx"}, {"UserId", "7"}, {"AllAds", "1"}};
    EXPECT_EQ(Criteria(), expected);
    EXPECT_EQ(GetLastSavedSearchType(), kSaveNormalSearch);
    // A missing Type attribute is no error. The type becomes empty instead of staying at the one
    // the read before it left.
    ASSERT_TRUE(ReadSavedSearchXml(kHead + "<Kestrovan><Request><AllAds>0</AllAds></Request></Kestrovan>"));
    EXPECT_EQ(GetLastSavedSearchType(), "");
}

TEST_F(SavedSearchDocument, RejectsBrokenDocumentsAndForeignGroups)
{
    struct Case
    {
        const char* request;
        bool accepted;
        // Size of the criteria list after the read, counted for refused documents too.
        size_t entriesLeft;
    };
    // The user holds groups 3 and 4, and -1 is what the quick panel writes when no single group is
    // chosen. In the third case Deadline is taken before group 9 is met, so one entry is left,
    // while the group and the Status behind it are not stored. 4294967300 is 2^32 + 4 and would
    // pass as group 4 if cut to 32 bits.
    const Case cases[] = {
        {"<ProductionGroup>-1</ProductionGroup><Deadline>1</Deadline>", true, 2},
        {"<ProductionGroup>4</ProductionGroup><Deadline>1</Deadline>", true, 2},
        {"<Deadline>1</Deadline><ProductionGroup>9</ProductionGroup><Status>(1)</Status>", false, 1},
        {"<ProductionGroup>x</ProductionGroup>", false, 0},  // unreadable: group 0
        {"<ProductionGroup>4294967300</ProductionGroup>", false, 0},  // past the range: not group 4
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.request);
        EXPECT_EQ(ReadSavedSearchXml(kHead + "<Kestrovan Type=\"SaveNormalSearch\"><Request>" + c.request +
                                     "</Request></Kestrovan>"),
                  c.accepted);
        EXPECT_EQ(CSearchState::Instance().GetSearchCriteria().size(), c.entriesLeft);
    }
    // Gives the failed parse something to remove: the old criteria go even though no new ones
    // could be read.
    SetCriteria({{"Deadline", "1"}});
    EXPECT_FALSE(ReadSavedSearchXml(kHead + "<Kestrovan><Request><A>1</A>"));   // does not parse
    EXPECT_TRUE(CSearchState::Instance().GetSearchCriteria().empty());
    // The root element is checked by name as well; a well-formed Request under another root is
    // refused.
    EXPECT_FALSE(ReadSavedSearchXml(kHead + "<Other><Request><A>1</A></Request></Other>"));
    EXPECT_FALSE(ReadSavedSearchXml(""));
}

TEST_F(SavedSearchDocument, TheRequestIsFoundByItsName)
{
    // What an XML editor or another writer may leave before the Request.
    const struct
    {
        const char* body;
        bool accepted;
    } cases[] = {
        {"<!-- edited by hand --><Request><Deadline>1</Deadline></Request>", true},
        {"\n  <Request><Deadline>1</Deadline></Request>\n", true},
        {"<Note>x</Note><Request><Deadline>1</Deadline></Request>", true},
        {"<!-- nothing else -->", false},
        {"<Deadline>1</Deadline>", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.body);
        // An entry from before the read, which neither an accepted nor a refused document may
        // leave in the list.
        SetCriteria({{"Stale", "1"}});
        EXPECT_EQ(ReadSavedSearchXml(kHead + "<Kestrovan Type=\"SaveNormalSearch\">" + c.body + "</Kestrovan>"),
                  c.accepted);
        // A refused body leaves an empty list. In the last case Deadline stands directly under the
        // root and is not taken for part of a Request.
        const std::vector<std::pair<wxString, wxString>> wanted =
            c.accepted ? std::vector<std::pair<wxString, wxString>>{{"Deadline", "1"}}
                       : std::vector<std::pair<wxString, wxString>>{};
        EXPECT_EQ(Criteria(), wanted);
    }
}

// A cut falls after 64 characters unless an "&" stands at place 62, 63 or 64 of that window. Then
// it moves in front of the first such "&", which opens the next piece.
TEST(SavedSearchPieces, CutsIntoPiecesOfAtMost64)
{
    const wxString x63(wxUniChar('x'), 63);
    struct Case
    {
        wxString text;
        std::vector<size_t> lengths;
    };
    // place counts from 1, hence place - 1. The mark overwrites characters instead of being
    // inserted, so total stays the length: with(62, "&", 70) is 61 x, the "&" and 8 more x.
    auto with = [](size_t place, const wxString& mark, size_t total) {
        wxString text(wxUniChar('x'), total);
        text.replace(place - 1, mark.length(), mark);
        return text;
    };
    // An empty text still gives one piece, of length 0. In the last row the mark takes two bytes
    // in UTF-8 but counts as one character, so 65 characters are cut as 64 and 1.
    const Case cases[] = {
        {"", {0}},
        {wxString(wxUniChar('x'), 64), {64}},
        {wxString(wxUniChar('x'), 65), {64, 1}},
        {wxString(wxUniChar('x'), 129), {64, 64, 1}},
        {with(62, "&", 70), {61, 9}},            // "&" 62nd: the next piece starts with it
        {with(63, "&", 70), {62, 8}},
        {with(64, "&", 70), {63, 7}},
        {with(61, "&amp;", 70), {64, 6}},         // "&amp" ends the window whole
        {with(62, "&&", 70), {61, 9}},            // the first "&" of the three places
        {with(62, "&", 64), {64}},                // short enough: never cut
        {with(10, wxString::FromUTF8("\xC3\xBC"), 65), {64, 1}},  // counted in characters
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        const std::vector<wxString> pieces = CutSavedSearchText(c.text);
        std::vector<size_t> lengths;
        wxString joined;
        for (const wxString& piece : pieces)
        {
            lengths.push_back(piece.length());
            joined += piece;
        }
        EXPECT_EQ(lengths, c.lengths);
        // The pieces are joined without a separator, so a cut may neither drop nor repeat a
        // character.
        EXPECT_EQ(joined, c.text);
    }
    // Lengths alone do not show where the mark went. Here 61 x fill the first piece and "&" opens
    // the second; below, "&amp" takes places 61 to 64 and the ";" is left for the second.
    EXPECT_EQ(CutSavedSearchText(with(62, "&", 70))[1][0], '&');
    EXPECT_EQ(CutSavedSearchText(with(61, "&amp;", 70))[1][0], ';');
}
} // namespace
