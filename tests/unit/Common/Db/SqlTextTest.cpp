#include "Common/Db/DbText.h"
#include "webservice/WsReplyText.h"
#include "Common/Db/SqlText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

TEST(SqlTextTest, LiteralsDoubleEveryQuote)
{
    EXPECT_EQ(SqlEscape("O'Brien's"), "O''Brien''s");
    EXPECT_EQ(SqlQuote("it's"), "'it''s'");
    EXPECT_EQ(SqlQuote(""), "''");
    EXPECT_EQ(SqlEscape("'; DROP TABLE x; --"), "''; DROP TABLE x; --");
}

TEST(SqlTextTest, OnlyWholeIntegersPassTheCheck)
{
    struct Case
    {
        const char* text;
        bool ok;
        const char* sql;
    };
    const Case cases[] = {
        {"42", true, "42"},         {" -7 ", true, "-7"},       {"+5", true, "5"},
        {"007", true, "7"},         {"", false, ""},            {"12a", false, ""},
        {"1 OR 1=1", false, ""},    {"3,4", false, ""},         {"2147483648", false, ""},
        {"-2147483648", true, "-2147483648"}, {"+-5", false, ""}, {"0x10", false, ""},
    };
    for (const Case& c : cases)
    {
        wxString out = "unchanged";
        EXPECT_EQ(SqlCheckedInt(c.text, out), c.ok) << c.text;
        EXPECT_EQ(out, c.ok ? wxString(c.sql) : wxString("unchanged")) << c.text;
    }
    EXPECT_EQ(SqlIntList({3, 7, -1}), "3,7,-1");
    EXPECT_EQ(SqlIntList({}), "");
}

// Oracle refuses more than 1000 items in one IN (ORA-01795).
TEST(SqlTextTest, AnInListGoesInPiecesOracleTakes)
{
    const auto numbers = [](int from, int to) {
        std::vector<int32_t> ids;
        for (int i = from; i <= to; ++i)
            ids.push_back(i);
        return SqlIntList(ids);
    };
    EXPECT_EQ(SqlInList("ID", "3,7", true), "ID IN (3,7)");
    EXPECT_EQ(SqlInList("ID", numbers(1, 1000), true), "ID IN (" + numbers(1, 1000) + ")");
    EXPECT_EQ(SqlInList("A.ID", numbers(1, 2001), true), "(A.ID IN (" + numbers(1, 1000) + ") OR A.ID IN (" +
                                                              numbers(1001, 2000) + ") OR A.ID IN (2001))");
    EXPECT_EQ(SqlInList("ID", numbers(1, 1001), false), "ID IN (" + numbers(1, 1001) + ")");
    // A comma inside a quoted item is no item's end.
    wxString quoted = "'a,b'";
    for (int i = 2; i <= 1001; ++i)
        quoted << ",'" << i << "'";
    const wxString split = SqlInList("N", quoted, true);
    EXPECT_TRUE(split.StartsWith("(N IN ('a,b','2',")) << split.Left(40);
    EXPECT_TRUE(split.EndsWith(",'1000') OR N IN ('1001'))")) << split.Right(40);

    // An exclusion holds only when every piece excludes: AND, never OR. A
    // list that comes in its brackets keeps the caller's spelling up to it.
    const wxString n1000 = numbers(1, 1000), n1001 = numbers(1, 1001);
    const struct
    {
        wxString got;
        wxString expected;
    } cases[] = {
        {SqlNotInList("C1", "3,7", true), "C1 NOT IN (3,7)"},
        {SqlNotInList("C1", n1000, true), "C1 NOT IN (" + n1000 + ")"},
        {SqlNotInList("C1", n1001, true), "(C1 NOT IN (" + n1000 + ") AND C1 NOT IN (1001))"},
        {SqlNotInList("C1", n1001, false), "C1 NOT IN (" + n1001 + ")"},
        {SqlNotInList("J", n1001, true, " NOT  IN  ("), "(J NOT  IN  (" + n1000 + ") AND J NOT  IN  (1001))"},
        {SqlInBracketed("a.adnumber", "(" + n1000 + ")", true, " in"), "a.adnumber in(" + n1000 + ")"},
        {SqlInBracketed("a.adnumber", "(" + n1001 + ")", true, " in"),
         "(a.adnumber in(" + n1000 + ") OR a.adnumber in(1001))"},
        {SqlInBracketed("A.ID", "(" + n1001 + ")", false), "A.ID IN (" + n1001 + ")"},
        {SqlNotInBracketed("C1", "(" + n1001 + ")", true), "(C1 NOT IN (" + n1000 + ") AND C1 NOT IN (1001))"},
        {SqlNotInBracketed("C1", "(3)", true), "C1 NOT IN (3)"},
        // No bracketed list (a sub-query's own text, nothing): as it stands.
        {SqlInBracketed("A.Id", "SELECT 1", true), "A.Id IN SELECT 1"},
        {SqlNotInBracketed("H.C", "", true), "H.C NOT IN "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.expected) << c.expected.Left(60);
}

TEST(SqlTextTest, PlaceholdersAreFilledInOnePass)
{
    struct Case
    {
        const char* tmpl;
        std::vector<wxString> values;
        const char* expected;
    };
    const Case cases[] = {
        {"a='^1' AND b='^2'", {"x^2y", "z"}, "a='x^2y' AND b='z'"},
        {"^1 ^1", {"v"}, "v v"},
        {"^3 stays", {"a"}, "^3 stays"},
        {"^12", {"a", "b"}, "a2"},
        {"^10 ^1", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "ten"}, "ten 1"},
        {"x^ ^a", {"v"}, "x^ ^a"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FillSqlTemplate(c.tmpl, c.values), c.expected) << c.tmpl;
}

TEST(DbTextTest, ValuesDecodeAsUtf8OrByteByByte)
{
    EXPECT_EQ(DecodeDbText("plain"), "plain");
    EXPECT_EQ(DecodeDbText("M\xC3\xBCller"), wxString::FromUTF8("M\xC3\xBCller"));
    // Not UTF-8: kept as Latin-1 rather than lost.
    EXPECT_EQ(DecodeDbText("M\xFCller"), wxString(L"M\u00FCller"));
    EXPECT_EQ(DecodeDbText(nullptr), "");
    EXPECT_EQ(WidenBytes("\xC3\xBC"), wxString(L"\u00C3\u00BC"));
    // Short and long values, at the edges of each sequence length, and bytes
    // that start a sequence wrongly or cut one short (Latin-1 as a whole).
    const std::string longText(200, 'a');
    const struct
    {
        std::string bytes;
        wxString expected;
    } cases[] = {
        {"\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF", L"\u0080\u07FF\u0800\uFFFF"},
        {"\xF0\x90\x80\x80\xF4\x8F\xBF\xBF", L"\U00010000\U0010FFFF"},
        {"\xC0\xAF", L"\u00C0\u00AF"},
        {"\xC3\xBC" "ab\xC3", L"\u00C3\u00BC" L"ab\u00C3"},
        {std::string(126, 'a') + "\xC3\xBC", wxString(std::string(126, 'a')) + L"\u00FC"},
        {longText + "\xC3\xBC", wxString(longText) + L"\u00FC"},
        {longText + "\xFC", wxString(longText) + L"\u00FC"},
        // A NUL byte inside a value is a character like any other, short or long.
        {std::string("a\0b", 3), wxString(L"a\0b", 3)},
        {longText + std::string("\0b", 2), wxString(longText) + wxString(L"\0b", 2)},
        {std::string("\xC3\xBC\0b", 4), wxString(L"\u00FC\0b", 3)},
        {longText + std::string("\xC3\xBC\0b", 4), wxString(longText) + wxString(L"\u00FC\0b", 3)},
        {std::string("\xFC\0b", 3), wxString(L"\u00FC\0b", 3)},
    };
    std::vector<wxString> appended;
    for (const auto& c : cases)
    {
        EXPECT_EQ(DecodeDbText(c.bytes.data(), c.bytes.size()), c.expected) << c.bytes;
        // Without a length the value ends at its first NUL byte.
        const wxString expected = c.expected.substr(0, c.expected.find(wxUniChar(0)));
        EXPECT_EQ(DecodeDbText(c.bytes.c_str()), expected) << c.bytes;
        AppendDbText(c.bytes.c_str(), appended);
        EXPECT_EQ(appended.back(), expected) << c.bytes;
    }
    // Forms that are not well-formed (too long, a surrogate, beyond
    // U+10FFFF), short or long, read byte by byte as any other bytes that
    // are not UTF-8, so that the value is written back as it was read, never
    // empty.
    const std::pair<std::string, wxString> malformed[] = {
        {"\xE0\x80\xAF", L"\u00E0\u0080\u00AF"},
        {"\xED\xA0\x80", L"\u00ED\u00A0\u0080"},
        {"\xF4\x90\x80\x80", L"\u00F4\u0090\u0080\u0080"},
        {"x\xF4\x90\x80\x80y" + longText, L"x\u00F4\u0090\u0080\u0080y" + wxString(longText)},
    };
    for (const auto& [bytes, expected] : malformed)
    {
        const wxString read = DecodeDbText(bytes.c_str());
        EXPECT_EQ(read, expected) << bytes;
        EXPECT_EQ(DecodeDbText(EncodeSqlText(read).c_str()), read) << bytes;
    }
}

TEST(DbTextTest, NamesBeyondLatin1ReadBackWhole)
{
    const char* const names[] = {"\xC5\x81\xC3\xB3" "d\xC5\xBA",              // Łódź
                                 "\xE2\x82\xAC",                                 // €
                                 "\xC4\xBBoti \xC4\xBC" "auns",                 // Ļoti ļauns
                                 "Z\xC3\xBCrich \xE2\x80\x93 \xC3\x98",        // Zürich – Ø
                                 "K\xC3\xB8" "benhavn", "plain", "\xF0\x9F\x93\xB0 news"};
    for (const char* utf8 : names)
    {
        SCOPED_TRACE(utf8);
        const wxString expected = wxString::FromUTF8(utf8);
        // Read as characters (typed rows), as bytes from an answer (result
        // XML) and from a service that sends UTF-8 bytes.
        wxString typed;
        DecodeReplyTextInto(utf8, typed);
        EXPECT_EQ(typed, expected);
        std::string handed;
        KeepReplyBytes(utf8, std::strlen(utf8), handed);
        EXPECT_EQ(DecodeDbText(handed.c_str()), expected);
        EXPECT_EQ(handed.find('<'), std::string::npos);
        EXPECT_EQ(DecodeDbText(utf8), expected);
    }
    wxString absent = "stale";
    DecodeReplyTextInto(nullptr, absent);
    EXPECT_EQ(absent, "");
    // A byte that starts no sequence, or a sequence cut short, stays Latin-1.
    EXPECT_EQ(DecodeDbText("\xE2\x82 \xC5"), wxString(L"\u00E2\u0082 \u00C5"));
}

TEST(DbTextTest, OutgoingText)
{
    EXPECT_EQ(EncodeSqlText(wxString(L"caf\u00E9")), "caf\xC3\xA9");
    EXPECT_EQ(SevenBitText(wxString(L"http://h\u00F6st/s\u20ACrv")), "http://h_st/s_rv");
}

TEST(DbTextTest, SortKeysReadTheLeadingNumber)
{
    struct Case
    {
        const char* text;
        int32_t value;
    };
    const Case cases[] = {{"12", 12},     {"  -3x", -3},        {"+8", 8},           {"abc", 0},
                          {"", 0},        {"4.9", 4},           {"99999999999", INT32_MAX},
                          {"-99999999999", INT32_MIN},          {"- 5", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(SortKeyInt(c.text), c.value) << c.text;
}

TEST(DbTextTest, DecimalsUseThePointWhateverTheLocale)
{
    struct Case
    {
        const char* text;
        bool whole;
        double value;
    };
    // Only a whole decimal number is one: what merely begins with one is none.
    const Case cases[] = {{"12.5", true, 12.5}, {" -0.25", true, -0.25}, {"7", true, 7.0}, {"3,5", false, 0},
                          {"x", false, 0},      {"", false, 0},          {"12.5x", false, 0}, {"1e999", false, 0}};
    for (const Case& c : cases)
    {
        double value = -99;
        EXPECT_EQ(ParseDbDecimal(c.text, value), c.whole) << c.text;
        EXPECT_DOUBLE_EQ(value, c.whole ? c.value : -99) << c.text;
    }
}

TEST(DbTextTest, AWholeNumberIsTheWholeTextAndANulDoesNotEndIt)
{
    // A text handed on with its length may hold a NUL: what follows it is
    // part of the text, not cut off to leave the number before it.
    struct Case
    {
        wxString text;
        bool integer, decimal;
    };
    const Case cases[] = {{"12", true, true},
                          {" -7\t", true, true},
                          {"+3", true, true},
                          {"4294967297", false, true},
                          {"1 2", false, false},
                          {wxString("12\0x", 4), false, false},
                          {wxString("12\0", 3), false, false},
                          {wxString("1.5\0" "9", 5), false, false},
                          {wxString(L"\u0661\u0662"), false, false}};
    for (const Case& c : cases)
    {
        int32_t whole = -99;
        EXPECT_EQ(ParseDbInteger(c.text, whole), c.integer) << c.text;
        EXPECT_TRUE(c.integer || whole == -99) << c.text;
        double decimal = -99;
        EXPECT_EQ(ParseDbDecimal(c.text, decimal), c.decimal) << c.text;
        EXPECT_TRUE(c.decimal || decimal == -99) << c.text;
    }
}
