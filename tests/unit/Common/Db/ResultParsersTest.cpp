/*
 * Feeds result XML straight to the row parsers and checks the records they fill. No query is sent
 * for the XML itself; the service double matters just where a parser looks something up on its
 * own, as the component rows do for their colour content. The cases pin down what differs between
 * parsers: whether old contents are replaced or appended to, what an absent column becomes (empty,
 * 0, -1 or the old value), and whether a bad value refuses the answer. Output arguments are
 * therefore seeded with recognisable old values before most calls.
 */
#include "tests/support/DbTestFixture.h"
#include "Common/Db/DbSession.h"
#include "Common/Db/ResultParsers.h"
#include "Common/RefData/LookupTables.h"

namespace
{
class ResultParsersTest : public DbTestFixture
{
};

using Row = std::vector<std::pair<std::string, std::string>>;

// Hour, minute and second default to midnight, the value a parser that drops the time of day must
// give.
wxDateTime Day(int day, wxDateTime::Month month, int year, int h = 0, int m = 0, int s = 0)
{
    return wxDateTime(static_cast<wxDateTime::wxDateTime_t>(day), month, year, static_cast<wxDateTime::wxDateTime_t>(h),
                      static_cast<wxDateTime::wxDateTime_t>(m), static_cast<wxDateTime::wxDateTime_t>(s));
}
}

TEST_F(ResultParsersTest, OrderInformation)
{
    struct Case
    {
        Row row;
        const char* contact;
    };
    // The name in COL12 is taken when COL13 is "1". With "0", an empty text or no COL13 the
    // contact is emptied, and a COL13 without a name gives an empty contact too.
    const Case cases[] = {
        {{{"COL12", "Ann Lee"}, {"COL13", "1"}}, "Ann Lee"},
        {{{"COL12", "Ann Lee"}, {"COL13", "0"}}, ""},
        {{{"COL12", "Ann Lee"}, {"COL13", ""}}, ""},
        {{{"COL12", "Ann Lee"}}, ""},
        {{{"COL13", "1"}}, ""},
    };
    for (const Case& c : cases)
    {
        CSevenColumnRow row;
        // Seeded so that an emptied contact can be told from one the parser never touched.
        row.text[3] = "old";
        EXPECT_TRUE(ParseOrderInfoRows(ResultXml({c.row}), row));
        EXPECT_EQ(row.text[3], c.contact);
    }

    CSevenColumnRow row;
    row.text.fill("keep");
    // COL8 goes to slot 0, COL14 to 1, COL11 to 2 and COL15 to 5. Slot 3 is cleared for want of a
    // contact, while slots 4 and 6 are not written and keep their seed.
    ParseOrderInfoRows(ResultXml({{{"COL8", "Red"}, {"COL11", "\xC3\xA9"}, {"COL14", "notes"}, {"COL15", "inv"}}}), row);
    EXPECT_EQ(row.text[0], "Red");
    EXPECT_EQ(row.text[1], "notes");
    EXPECT_EQ(row.text[2], wxString(L"\u00C3\u00A9"));
    EXPECT_EQ(row.text[3], "");
    EXPECT_EQ(row.text[4], "keep");
    EXPECT_EQ(row.text[5], "inv");
    EXPECT_EQ(row.text[6], "keep");
    // With the last argument true, COL8 is taken as Base64 and decoded before it is stored.
    ParseOrderInfoRows(ResultXml({{{"COL8", "Q01ZSw=="}}}), row, true);
    EXPECT_EQ(row.text[0], "CMYK");
    // An answer without rows changes nothing, so the decoded text of the call before must still be
    // there.
    ParseOrderInfoRows(ResultXml({}), row);
    EXPECT_EQ(row.text[0], "CMYK");
}

TEST_F(ResultParsersTest, PreviewDataIsCheckedAgainstItsStatedLength)
{
    struct Case
    {
        Row row;
        bool ok;
        std::string bytes;
        const char* type;
    };
    // COL1 states the decoded length, not that of the Base64 text: "aGk=" is 2 bytes, so both 4000
    // and 1 are refused. Without COL1 there is nothing to compare and the data is taken. Blanks
    // and line breaks inside the text are skipped. A stated 12 without data fails, whereas a
    // stated 0 without data is a valid empty preview.
    const Case cases[] = {
        {{{"COL1", "4"}, {"COL2", "AAECAw=="}, {"COL3", "EPS"}}, true, std::string("\0\1\2\3", 4), "EPS"},
        {{{"COL2", "aGk="}}, true, "hi", "old"},
        {{{"COL1", "6"}, {"COL2", "aGVs\r\nbG8h\n"}, {"COL3", "JPG"}}, true, "hello!", "JPG"},
        {{{"COL1", "4"}, {"COL2", " AAEC\r\n\tAw==\n"}}, true, std::string("\0\1\2\3", 4), "old"},
        {{{"COL1", "4000"}, {"COL2", "aGk="}, {"COL3", "JPG"}}, false, "", "old"},
        {{{"COL1", "1"}, {"COL2", "aGk="}}, false, "", "old"},
        {{{"COL1", "12"}}, false, "", "old"},
        {{{"COL1", "0"}, {"COL3", "JPG"}}, true, "", "JPG"},
    };
    for (const Case& c : cases)
    {
        std::vector<unsigned char> data = {9};
        int32_t count = -7;
        wxString type = "old";
        EXPECT_EQ(ParsePreviousDataRows(ResultXml({c.row}), data, count, type), c.ok);
        EXPECT_EQ(std::string(data.begin(), data.end()), c.bytes);
        // The count given back is the number of bytes delivered, hence 0 after a refusal and 2
        // where no length was stated. A refused row also leaves the type at "old", even when its
        // COL3 says JPG.
        EXPECT_EQ(count, static_cast<int32_t>(c.bytes.size()));
        EXPECT_EQ(type, c.type);
    }
    EXPECT_NE(LogText().find("Stored preview data is corrupt"), std::string::npos);
}

TEST_F(ResultParsersTest, LockedAd)
{
    wxString name = "n", phone = "p", when = "w", user = "u", reason = "r";
    ParseLockedAdRows(ResultXml({}), name, phone, when, user, reason);
    // No row means no lock details, and all five outputs keep their seeds.
    EXPECT_EQ(name + phone + when + user + reason, "npwur");
    // Once there is a row, each output is written: the phone and the reason, whose columns are
    // absent, become empty instead of keeping "p" and "r".
    ParseLockedAdRows(ResultXml({{{"COL1", "Ann Lee"}, {"COL3", "2008-03-05 14:10:00"}, {"COL4", "12"}}}), name, phone,
                      when, user, reason);
    EXPECT_EQ(name, "Ann Lee");
    EXPECT_EQ(phone, "");
    EXPECT_EQ(when, Day(5, wxDateTime::Mar, 2008, 14, 10).Format("%c"));
    EXPECT_EQ(user, "12");
    EXPECT_EQ(reason, "");
}

TEST_F(ResultParsersTest, SessionsAndHistory)
{
    // Two old elements and two rows in the answer: a size of 2 afterwards proves replacement, as
    // appending would give 4.
    std::vector<CSessionRow> sessions(2);
    ASSERT_TRUE(ParseSessionHistoryRows(
        ResultXml({{{"COL1", "2008-03-05 14:10:00"}, {"COL2", "bad"}, {"COL3", "60"}, {"COL4", "7"}}, {}}), sessions));
    ASSERT_EQ(sessions.size(), 2u);
    EXPECT_EQ(sessions[0].start, Day(5, wxDateTime::Mar, 2008, 14, 10));
    // An unreadable date such as "bad" gives an invalid date without refusing the answer, unlike
    // an unreadable number.
    EXPECT_FALSE(sessions[0].end.IsValid());
    EXPECT_EQ(sessions[0].duration, 60);
    EXPECT_EQ(sessions[0].userId, 7);
    EXPECT_EQ(sessions[1].userId, 0);
    EXPECT_EQ(sessions[1].idleTime, 0);

    std::vector<CHistoryRow> history(1);
    ASSERT_TRUE(ParseHistoryPaneRows(ResultXml({{{"COL1", "A1"}, {"COL5", "3"}, {"COL8", "2008-03-05 14:10:00"},
                                                 {"COL10", "C9"}, {"COL11", "12"}},
                                                {{"COL12", ""}}}),
                                     history));
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history[0].number, "A1");
    EXPECT_EQ(history[0].previousStatusId, 12);
    // A status that is absent, as here, or empty, as in the second row, is -1, while a missing
    // user id is 0.
    EXPECT_EQ(history[0].newStatusId, -1);
    EXPECT_EQ(history[0].customerId, "C9");
    EXPECT_EQ(history[1].newStatusId, -1);
    EXPECT_EQ(history[1].userId, 0);
}

TEST_F(ResultParsersTest, SchedulesAndFlights)
{
    std::vector<CScheduleRow> runs;
    // The XML comment is no row, but the <Other/> element counts as one with nothing in it, which
    // makes two.
    ASSERT_TRUE(ParseScheduleRows(
        "<Response><Table><COL1>A1</COL1><COL2>2008-03-05 14:10:00</COL2><COL5>4</COL5><COL6>sort</COL6>"
        "<COL7>2</COL7><COL9>Daily</COL9></Table><!-- note --><Other/></Response>",
        runs));
    ASSERT_EQ(runs.size(), 2u);
    // The time 14:10 is dropped, since a run starts on a day.
    EXPECT_EQ(runs[0].startDate, Day(5, wxDateTime::Mar, 2008));
    EXPECT_FALSE(runs[0].endDate.IsValid());
    EXPECT_EQ(runs[0].positionId, 4);
    // An absent edition is -1 here, while an absent site in the flights below is 0.
    EXPECT_EQ(runs[0].editionId, -1);
    EXPECT_EQ(runs[0].zoneId, 2);
    EXPECT_EQ(runs[0].sortText, "sort");
    EXPECT_EQ(runs[0].product, "Daily");
    EXPECT_EQ(runs[1].adNumber, "");

    std::vector<CFlightRow> flights;
    // Dates with a "T" before the time are read like those with a blank.
    ASSERT_TRUE(ParseInternetScheduleRows(
        ResultXml({{{"COL1", "C-1"}, {"COL2", "6"}, {"COL3", "2008-03-05T00:00:00"}, {"COL8", "5000"}}}), flights));
    ASSERT_EQ(flights.size(), 1u);
    EXPECT_EQ(flights[0].internetUnitId, 6);
    EXPECT_EQ(flights[0].startDate, Day(5, wxDateTime::Mar, 2008));
    EXPECT_EQ(flights[0].quantityRequested, 5000);
    EXPECT_EQ(flights[0].siteId, 0);
}

TEST_F(ResultParsersTest, AppendingReadersKeepWhatTheVectorHeld)
{
    const std::string proofs = ResultXml({{{"COL1", "2008-03-05"}, {"COL4", "a@b.c"}, {"COL5", "77"}}});
    std::vector<CEProofRow> rows;
    ParseEproofInfoRows(proofs, rows);
    // The same answer parsed twice gives two rows, because this parser adds to the vector and
    // leaves clearing to its caller.
    ParseEproofInfoRows(proofs, rows);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].customerEmail, "a@b.c");
    EXPECT_EQ(rows[1].customerAddressId, "77");
    EXPECT_EQ(rows[1].adNumber, "");

    std::vector<CGutterSizeRow> gutters;
    const std::string sizes = ResultXml({{{"COL1", "2"}, {"COL2", "Narrow"}, {"COL3", "180.5"}}, {{"COL2", "No id"}}});
    ParseGutterSizeRows(sizes, gutters);
    ParseGutterSizeRows(sizes, gutters);
    ASSERT_EQ(gutters.size(), 4u);
    EXPECT_EQ(gutters[0].id, 2);
    EXPECT_DOUBLE_EQ(gutters[0].gutterSize, 180.5);
    EXPECT_EQ(gutters[1].id, 0);
    EXPECT_DOUBLE_EQ(gutters[1].gutterSize, 0.0);
}

TEST_F(ResultParsersTest, NumberColumnsAreReadWholeOrTheAnswerIsRefused)
{
    // Each text is read once as a whole number and once as a decimal. No valid case has the
    // decimal value 0, so a gutter of 0.0 marks a text that the decimal reader must refuse too.
    struct Case
    {
        const char* text;
        bool taken;
        int32_t userId;
        double gutter;
    };
    // What the drivers write (blanks of a fixed-width column, a sign) is
    // taken; what only begins with a number, or is past the range, is none.
    const Case cases[] = {{"7", true, 7, 7.0},          {" 7 ", true, 7, 7.0},       {"+7", true, 7, 7.0},
                          {"-1", true, -1, -1.0},       {"12x", false, 0, 0.0},      {"12 34", false, 0, 0.0},
                          {"1e6", false, 0, 1e6},       {"4.9", false, 0, 4.9},      {"99999999999", false, 0, 99999999999.0},
                          {"- 5", false, 0, 0.0},       {"+-5", false, 0, 0.0},      {"0x10", false, 0, 0.0},
                          {"x", false, 0, 0.0},         {"inf", false, 0, 0.0},      {"nan", false, 0, 0.0},
                          {"1e999", false, 0, 0.0},     {"3,5", false, 0, 0.0},      {".5", false, 0, 0.5}};
    for (const Case& c : cases)
    {
        // Boxes add up over the loop, and the gutter part below may show some as well, so only the
        // growth since this point is compared.
        const size_t shown = Boxes().size();
        std::vector<CSessionRow> sessions;
        EXPECT_EQ(ParseSessionHistoryRows(ResultXml({{{"COL4", c.text}}}), sessions), c.taken) << c.text;
        EXPECT_EQ(Boxes().size() - shown, c.taken ? 0u : 1u) << c.text;
        if (c.taken)
        {
            EXPECT_EQ(sessions.at(0).userId, c.userId) << c.text;
        }

        std::vector<CGutterSizeRow> gutters;
        // "4.9" and "1e6" are refused as a user id yet are good decimals, whereas "12x", "inf" and
        // "1e999" are refused by both readers.
        const bool decimal = c.taken || c.gutter != 0.0;
        EXPECT_EQ(ParseGutterSizeRows(ResultXml({{{"COL3", c.text}}}), gutters), decimal) << c.text;
        if (decimal)
        {
            EXPECT_DOUBLE_EQ(gutters.at(0).gutterSize, c.gutter) << c.text;
        }
    }
}

TEST_F(ResultParsersTest, BrokenAnswersAreReportedAndClearingReadersLeaveNothing)
{
    std::vector<CSessionRow> sessions(3);
    // This XML is cut off, while the next answer is well formed but has the wrong root; both count
    // as broken. The session reader clears its vector even so, and the appending gutter reader
    // keeps its one element.
    EXPECT_FALSE(ParseSessionHistoryRows("<Response><Table>", sessions));
    EXPECT_TRUE(sessions.empty());
    std::vector<CGutterSizeRow> gutters(1);
    EXPECT_FALSE(ParseGutterSizeRows("<NoResponse/>", gutters));
    EXPECT_EQ(gutters.size(), 1u);
    EXPECT_EQ(Boxes(), (std::vector<wxString>{kWebserviceProblem, kWebserviceProblem}));
    // An empty text is an answer with no rows, not a broken one.
    EXPECT_TRUE(ParseGutterSizeRows("", gutters));
}

TEST_F(ResultParsersTest, CustomerFlagsFollowTheDialect)
{
    // Under Oracle "0" means no and "false" counts as yes. Otherwise "false" in any letter case
    // means no and "0" counts as yes. An absent or empty flag is -1, so unknown stays apart from
    // no.
    struct Case
    {
        bool oracle;
        const char* flag;
        int32_t value;
    };
    const Case cases[] = {{true, "0", 0},      {true, "false", 1}, {true, "1", 1},     {false, "FaLsE", 0},
                          {false, "0", 1},     {false, "true", 1}, {false, nullptr, -1}, {true, "", -1}};
    for (const Case& c : cases)
    {
        // The parser reads this global at the time of the call, so it has to be set before each
        // parse.
        IsOracleDialect = c.oracle;
        Row row = {{"COL0", "12x"}, {"COL1", "A-1"}};
        if (c.flag)
            row.push_back({"COL3", c.flag});
        std::vector<CCustomerInfoSearch> customers(2);
        ASSERT_TRUE(ParseCustomerInfoRows(ResultXml({row}), customers));
        ASSERT_EQ(customers.size(), 1u);
        EXPECT_EQ(customers[0].m_nOrderedBy, c.value) << c.oracle << " " << (c.flag ? c.flag : "(none)");
        EXPECT_EQ(customers[0].m_nPaidBy, -1);
        // The account id "12x" becomes -1 and the answer is still accepted, unlike the strict
        // number columns tested above.
        EXPECT_EQ(customers[0].m_nAccountId, -1);
        EXPECT_EQ(customers[0].m_strAccountNumber, "A-1");
    }
}

TEST_F(ResultParsersTest, CustomerRolesNotesAndAccountNotes)
{
    // The role name comes from this table during parsing, so it must be filled first. Role 9 is
    // not in it and gives an empty name, not a failure.
    CAoOrderRolesTbl::Instance()->Insert(3, "Payer");
    std::vector<CCustomerInfoSearch> customers;
    ASSERT_TRUE(ParseCustomerRolesRows(ResultXml({{{"COL0", "55"}, {"COL3", "3"}}, {{"COL3", "9"}}}), customers));
    ASSERT_EQ(customers.size(), 2u);
    EXPECT_EQ(customers[0].m_nAccountId, 55);
    EXPECT_EQ(customers[0].m_strRole, "Payer");
    EXPECT_EQ(customers[0].m_nOrderedBy, -1);
    EXPECT_EQ(customers[1].m_strRole, "");

    std::vector<CContactNoteRow> notes(1);
    ASSERT_TRUE(ParseContactPersonNotes(ResultXml({{{"COL1", "8"}, {"COL2", "Call back"}}, {}}), notes));
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0].noteId, 8);
    EXPECT_EQ(notes[1].noteId, 0);

    std::vector<CAccountNotesRow> account;
    ASSERT_TRUE(ParseAccountNotes(ResultXml({{{"COL1", "c"}, {"COL5", "i"}}}), account));
    ASSERT_EQ(account.size(), 1u);
    EXPECT_EQ(account[0].customerNotes + account[0].imageBank, "ci");
}

TEST_F(ResultParsersTest, ComponentFileInformation)
{
    CComponentFileInfo info;
    info.creatingUserId = 5;
    info.lastModifyUserId = 6;
    info.notes = "old";
    ASSERT_TRUE(ParseComponentRows("<Response><Table><COL2>2008-03-05T10:00:00</COL2><COL5>640</COL5><COL7/>"
                                   "<COL10>2048</COL10><COL12>3</COL12></Table></Response>",
                                   info));
    EXPECT_EQ(info.notes, "");
    EXPECT_EQ(info.dateCreated, Day(5, wxDateTime::Mar, 2008));
    EXPECT_EQ(info.width, "640");
    // With this answer the creating user falls from 5 back to -1, while the last modifying user
    // keeps its 6. A record reused for another component can thus carry that value over.
    EXPECT_EQ(info.creatingUserId, -1);
    EXPECT_EQ(info.lastModifyUserId, 6);
    // COL10 is divided by 1024: 2048 gives 2.0.
    EXPECT_DOUBLE_EQ(info.size, 2.0);
    EXPECT_EQ(info.productionGroupId, "3");
}

TEST_F(ResultParsersTest, ComponentRowsLookUpNamesAndColourContent)
{
    CGraphicTypeTbl::Instance()->Insert(2, {"eps", true});
    CKVComponentStatusTbl::Instance()->Insert(4, {"Approved", 0, 255, 0, ""});
    CKVAttributeTbl::Instance()->Insert(1, "Template");
    const std::string colour = "SELECT DISPLAYNAME as COL FROM GRCOLORCONTENTTYPE where id = ";
    // The colour content name is not in a local table but is queried for each id. Id 4 is answered
    // and id 3 fails, to show what a failed lookup does to the rest.
    m_service->Answer(colour + "4", ResultXml({{{"COL", "CMYK"}}}));
    m_service->Fail(colour + "3");
    std::vector<CComponentRow> rows(1);
    ASSERT_TRUE(ParseComponentDetailsRows(
        ResultXml({{{"COL1", "901"}, {"COL4", "2"}, {"COL9", "4"}, {"COL10", "1"}, {"COL12", "1"}, {"COL13", "1"},
                    {"COL15", "2008-03-05 14:10:00"}, {"COL17", "4"}, {"COL18", "640"}},
                   {{"COL9", "99"}, {"COL10", "0"}, {"COL17", "3"}},
                   {{"COL17", "4"}}, {}}),
        rows));
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].typeName, "eps");
    EXPECT_EQ(rows[0].statusName, "Approved");
    EXPECT_EQ(rows[0].placed, "YES");
    EXPECT_EQ(rows[0].attributeName, "Template");
    EXPECT_EQ(rows[0].isCameraReady, 1);
    EXPECT_EQ(rows[0].dateCreated, Day(5, wxDateTime::Mar, 2008, 14, 10));
    EXPECT_EQ(rows[0].colorContentTypeName, "CMYK");
    EXPECT_EQ(rows[0].xPixelCount, 640);
    // An id unknown to the status table is kept, and only its name stays empty.
    EXPECT_EQ(rows[1].statusId, 99);
    EXPECT_EQ(rows[1].statusName, "");
    EXPECT_EQ(rows[1].placed, "NO");
    EXPECT_EQ(rows[1].colorContentTypeName, "");
    EXPECT_EQ(rows[3].placed, "NO");
    EXPECT_EQ(rows[3].statusId, -1);
    EXPECT_EQ(rows[3].attributeId, -1);
    // One query goes out for each row with a COL17, in row order. The second 4 is asked for again,
    // not remembered, and the last row, having no id, sends nothing.
    EXPECT_EQ(m_service->Sent(), (std::vector<std::string>{colour + "4", colour + "3", colour + "4"}));
    // The failed lookup for id 3 shows its box and leaves that name empty, but the parse still
    // succeeds with all four rows.
    EXPECT_EQ(Boxes(), std::vector<wxString>{kWebserviceProblem});
}

TEST_F(ResultParsersTest, ComponentRowsPlacedOnlyForOneAndBadDatesStayInvalid)
{
    struct Case
    {
        const char* used;
        const char* placed;
    };
    // Just the text "1" counts as placed; "Y" and "true" do not.
    for (const Case& c : {Case{"1", "YES"}, Case{"Y", "NO"}, Case{"true", "NO"}, Case{"0", "NO"}, Case{"", "NO"}})
    {
        std::vector<CComponentRow> rows;
        // Month 13 with day 45, and a word in place of a date, leave the dates invalid, and the
        // row is still delivered.
        ASSERT_TRUE(ParseComponentDetailsRows(
            ResultXml({{{"COL1", "5"}, {"COL10", c.used}, {"COL15", "2008-13-45 10:00:00"}, {"COL16", "soon"}}}), rows));
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].placed, c.placed) << c.used;
        EXPECT_FALSE(rows[0].dateCreated.IsValid());
        EXPECT_FALSE(rows[0].dateLastEdit.IsValid());
    }
}
