// The plug-in messages as text: what each writes, byte for byte, and how
// each reads documents that are complete, reordered, sparse or broken.
#include "Common/Base/SessionState.h"
#include "Common/Prefs/CReadPrefs.h"
#include "src/layoutapps/OpenAdRequest.h"
#include "src/layoutapps/PluginRequests.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
// The declaration is compared byte for byte with what the messages write, so the blank before the
// closing question mark counts. Doc puts it in front of expected texts and of most input documents
// alike.
const std::string kDecl = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>";

std::string Doc(const std::string& body)
{
    return kDecl + body;
}

// Builds a message, reads the text into it and returns it even when the read failed, so that a
// test can also check what a refused document leaves in the fields. Constructor arguments come
// last, so a message that needs one must be given ok too, as in the CHANGESTATUS_REQUEST call
// below; ok may be null when just the fields matter.
template <class Message, class... Args>
std::unique_ptr<Message> Read(const std::string& xml, bool* ok = nullptr, Args... args)
{
    auto message = std::make_unique<Message>(args...);
    const bool read = message->FromXml(xml);
    if (ok)
        *ok = read;
    return message;
}
}  // namespace

TEST(PluginMessages, EachKindWritesItsDocument)
{
    // The kind given here does not show in the root element: this ADDCOMMENT_REQUEST is written as
    // ChangeStatusRequest, the same root that a CHANGESTATUS_REQUEST message reads further down.
    // The reader therefore has to be told the kind and cannot take it from the text.
    CChangeStatusRequest status(ADDCOMMENT_REQUEST);
    // Holds the five characters that XML has named entities for, so one value covers the whole set
    // of escapes. The line feed in the next field is expected as a numeric reference instead.
    status.m_order = "A<1>&\"'";
    status.m_prodComments = "line\nnext";
    status.m_action = "Closing an Ad";
    CCreateOutputRequest output;
    output.m_toBeAddedToDatabase = true;
    output.m_outputFileName = "A1_Final.pdf";
    CResizeAdRequest resize;
    // Depth and order stay unset on purpose: they must still be written, as empty elements,
    // because a resize document without its depth element is refused on reading.
    resize.m_prodWidth = "2";
    CUpdateAdComment comment;
    comment.m_status = "Ready";
    comment.m_userListEntry = "user";
    comment.m_actionsListEntry = "action";
    comment.m_ads = {"A1", "A2"};
    CQxpIndnQuitRequest quit;
    quit.m_qxpIndn = 1;
    CQxpIndnDocQuitRequest docQuit;
    docQuit.m_order = "A1";
    // The QXPINDN of this message is left alone and expected as 1, as it is for the status
    // message, while the equally untouched one of docQuit is expected as 0. The default depends on
    // the message type, so moving it to one common value would change the written text.
    CImportRequest import;
    import.m_order = "A1";
    import.m_customerName = "Caf\xe9";  // Windows-1252 bytes pass through
    import.m_compFilePath = {"S:\\a.eps", "S:\\b.tif"};
    CRefreshComponentRequest refresh;
    refresh.m_order = "A1";
    // The braces follow the member order: component path, file server path, id, status. The
    // document order differs, with the id 17 first, then the two paths, then -1. Swapping the two
    // strings would still compile and shows up just in the comparison of the text.
    refresh.m_components.push_back({"C:\\a.eps", "S:\\a.eps", 17, -1});
    CMailRequest mail;
    // Flags have no common spelling: this one is written as 1, the database flag of
    // CCreateOutputRequest as True, and an unset Revert as false. Each must keep its own form.
    mail.m_isSalesRepMail = true;

    const struct
    {
        // A reference, so the array holds messages of different types without slicing them. The
        // CKestrovanQuitRequest temporary in the table survives because brace initialisation of an
        // aggregate extends its life to that of the array; giving this struct a constructor would
        // end that and leave the reference dangling.
        const ARequest& message;
        std::string xml;
    } cases[] = {
        {status, Doc("<ChangeStatusRequest><QXPINDN>1</QXPINDN><IsPrePrint>0</IsPrePrint>"
                     "<PrePrintPage>0</PrePrintPage><ProdStatus></ProdStatus><PreflightDone>0</PreflightDone>"
                     "<ProdComments>line&#x0A;next</ProdComments><Order>A&lt;1&gt;&amp;&quot;&apos;</Order>"
                     "<Action>Closing an Ad</Action><Revert>false</Revert><CreateOutput></CreateOutput>"
                     "<SkipProof>0</SkipProof><AdIdleTime>0</AdIdleTime></ChangeStatusRequest>")},
        {output, Doc("<CreateOutputRequest><ToBeAddedToDatabase>True</ToBeAddedToDatabase>"
                     "<OutputFileName>A1_Final.pdf</OutputFileName></CreateOutputRequest>")},
        {resize, Doc("<ResizeAdRequest><ProdWidth>2</ProdWidth><ProdDepth></ProdDepth><Order></Order>"
                     "</ResizeAdRequest>")},
        {CKestrovanQuitRequest(), Doc("<KestrovanQuitRequest />")},
        {comment, Doc("<UpdateCommentRequest><Status>Ready</Status><Change></Change><JointAdNumber></JointAdNumber>"
                      "<AssignedTo></AssignedTo><DateListEntry></DateListEntry>"
                      "<ActionsListEntry>action</ActionsListEntry><UserListEntry>user</UserListEntry>"
                      "<CommentsListEntry></CommentsListEntry><AdsListSize>2</AdsListSize>"
                      "<AdsListEntry>A1</AdsListEntry><AdsListEntry>A2</AdsListEntry></UpdateCommentRequest>")},
        {quit, Doc("<QxpIndnQuitRequest><QXPINDN>1</QXPINDN></QxpIndnQuitRequest>")},
        {docQuit, Doc("<QxpIndnDocQuitRequest><QXPINDN>0</QXPINDN><IsPrePrint>0</IsPrePrint><Order>A1</Order>"
                      "<Revert>false</Revert><AdIdleTime>0</AdIdleTime></QxpIndnDocQuitRequest>")},
        {import, Doc("<ImportComponentRequest><QXPINDN>1</QXPINDN><IsPrePrint>0</IsPrePrint><Order>A1</Order>"
                     "<CompFilePath>S:\\a.eps</CompFilePath><CompFilePath>S:\\b.tif</CompFilePath>"
                     "<CustomerName>Caf\xe9</CustomerName></ImportComponentRequest>")},
        {refresh, Doc("<CRefreshComponentRequest><Order>A1</Order><ComponentDetail><ComponentId>17</ComponentId>"
                      "<CompFilePath>C:\\a.eps</CompFilePath><FileServerpath>S:\\a.eps</FileServerpath>"
                      "<Status>-1</Status></ComponentDetail></CRefreshComponentRequest>")},
        {mail, Doc("<EproofMailRequest><AdNumber></AdNumber><IsPrePrint>0</IsPrePrint>"
                   "<IsSendToCustomer>0</IsSendToCustomer><IsSalesRepMail>1</IsSalesRepMail></EproofMailRequest>")},
    };
    for (const auto& c : cases)
    {
        // The written text is tested first, against the literal, and the same literal is then fed
        // to a new object made from the kind alone. Comparing that object's text instead of its
        // fields lets one loop serve types that have no fields in common.
        EXPECT_EQ(c.message.ToXml(), c.xml) << RequestTypeName(c.message.GetType());
        // What one side writes, the other reads back to the same text.
        std::unique_ptr<ARequest> back = MakeRequest(c.message.GetType());
        // Stops the test here if no object was made, since the next lines dereference it.
        ASSERT_TRUE(back);
        EXPECT_TRUE(back->FromXml(c.xml)) << RequestTypeName(c.message.GetType());
        EXPECT_EQ(back->ToXml(), c.xml);
    }
}

// A comment pasted from a word processor brings control characters: the
// plug-in's reader takes the document whatever a text holds, and gets back
// tab, line feed and carriage return; the rest has no place in XML 1.0.
TEST(PluginMessages, EveryTextIsWrittenAsXml)
{
    // Collects the codes 1 to 31. Zero is left out; of the 31 characters just 9, 10 and 13 are
    // expected to survive, and in that order.
    std::string controls;
    for (int c = 1; c < 32; ++c)
        controls += static_cast<char>(c);
    CUpdateAdComment comment;
    // The literal is split before the b because a hexadecimal escape takes in every hex digit that
    // follows, and b is one. The byte groups are the UTF-8 forms of U+FFFE and U+FFFF, which XML
    // 1.0 excludes as well, so they must vanish while the a and b around them stay.
    comment.m_commentsListEntry = "a" + controls + "\xEF\xBF\xBE" "b\xEF\xBF\xBF";
    const std::string xml = comment.ToXml();
    EXPECT_NE(xml.find("<CommentsListEntry>a&#x09;&#x0A;&#x0D;b</CommentsListEntry>"), std::string::npos) << xml;
    CUpdateAdComment back;
    ASSERT_TRUE(back.FromXml(xml));
    EXPECT_EQ(back.m_commentsListEntry, "a\t\n\rb");
}

TEST(PluginMessages, ChildrenAreFoundByNameAndEmptyOnesKeepDefaults)
{
    bool ok = false;
    // The children come in nearly the reverse of the written order, which a reader that walks them
    // by position would fail on. Both forms of an empty element occur, the self-closing one and
    // the pair of tags.
    auto status = Read<CChangeStatusRequest>(
        Doc("<ChangeStatusRequest><AdIdleTime>5</AdIdleTime><SkipProof/><Revert></Revert><CreateOutput>1"
            "</CreateOutput><Action>a</Action><Order>A9</Order><ProdComments/><PreflightDone>1</PreflightDone>"
            "<ProdStatus>s</ProdStatus><PrePrintPage> -3 </PrePrintPage><IsPrePrint>1</IsPrePrint>"
            "<QXPINDN>0</QXPINDN></ChangeStatusRequest>"),
        &ok, CHANGESTATUS_REQUEST);
    EXPECT_TRUE(ok);
    EXPECT_EQ(status->m_order, "A9");
    // An empty element leaves the default in place instead of clearing the field: Revert stays
    // false here and SkipProof stays 0.
    EXPECT_EQ(status->m_revert, "false");
    EXPECT_EQ(status->m_skipProof, "0");
    EXPECT_EQ(status->m_isPrePrint, 1);
    // The text is -3 with a blank on either side, so surrounding blanks and a minus sign are both
    // accepted in a number.
    EXPECT_EQ(status->m_prePrintPage, -3);
    // An explicit 0 must replace the default, which is 1 for this message as the written document
    // of the first test shows. It is not to be taken for an empty element.
    EXPECT_EQ(status->m_qxpIndn, 0);
    EXPECT_EQ(status->m_adIdleTime, "5");

    // Fields without a default read as 0 or empty from an empty element.
    auto quit = Read<CQxpIndnQuitRequest>(Doc("<QxpIndnQuitRequest><QXPINDN/></QxpIndnQuitRequest>"), &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(quit->m_qxpIndn, 0);
    auto refresh = Read<CRefreshComponentRequest>(
        Doc("<CRefreshComponentRequest><Order>A1</Order><ComponentDetail><ComponentId/><CompFilePath/>"
            "<FileServerpath/><Status/></ComponentDetail></CRefreshComponentRequest>"),
        &ok);
    EXPECT_TRUE(ok);
    // Guards the indexing below. A component whose children are all present but empty still counts
    // as an entry; one that lacks a child is refused, as the malformed documents show.
    ASSERT_EQ(refresh->m_components.size(), 1u);
    EXPECT_EQ(refresh->m_components[0].m_componentId, 0);
    EXPECT_EQ(refresh->m_components[0].m_status, 0);
    EXPECT_EQ(refresh->m_components[0].m_compFilePath, "");
}

TEST(PluginMessages, ListsFlagsAndCounts)
{
    // The eight elements that come before the count, all empty, so that the rows below differ just
    // in the count and its entries.
    const std::string commentHead = "<UpdateCommentRequest><Status/><Change/><JointAdNumber/><AssignedTo/>"
                                    "<DateListEntry/><ActionsListEntry/><UserListEntry/><CommentsListEntry/>";
    // The announced count is an upper limit, not a promise. With 3 announced and two entries
    // present, both are taken; with 1 announced, the second is left; with 0, none is read. The
    // document is accepted in each case. An empty entry keeps its place as an empty string, so it
    // uses up one of the count.
    const struct
    {
        std::string body;
        std::vector<std::string> ads;
    } lists[] = {
        {"<AdsListSize>3</AdsListSize><AdsListEntry>A1</AdsListEntry><AdsListEntry>A2</AdsListEntry>", {"A1", "A2"}},
        {"<AdsListSize>0</AdsListSize><AdsListEntry>A1</AdsListEntry>", {}},
        {"<AdsListSize>1</AdsListSize><AdsListEntry>A1</AdsListEntry><AdsListEntry>A2</AdsListEntry>", {"A1"}},
        {"<AdsListSize>2</AdsListSize><AdsListEntry/><AdsListEntry>A2</AdsListEntry>", {"", "A2"}},
    };
    for (const auto& c : lists)
    {
        bool ok = false;
        auto comment = Read<CUpdateAdComment>(Doc(commentHead + c.body + "</UpdateCommentRequest>"), &ok);
        EXPECT_TRUE(ok) << c.body;
        EXPECT_EQ(comment->m_ads, c.ads) << c.body;
    }

    // The flag is matched by exact spelling: true in small letters reads as false and is no error,
    // so the document is accepted without a file name.
    const struct
    {
        std::string flagText;
        bool flag;
        bool ok;
    } outputs[] = {{"True", true, true}, {"true", false, true}, {"False", false, true}};
    for (const auto& c : outputs)
    {
        bool ok = false;
        auto output = Read<CCreateOutputRequest>(
            Doc("<CreateOutputRequest><ToBeAddedToDatabase>" + c.flagText + "</ToBeAddedToDatabase>"
                "</CreateOutputRequest>"),
            &ok);
        // Checked even though the read fails for True: the flag keeps the value it was given, and
        // the missing file name shows just in the result of FromXml.
        EXPECT_EQ(output->m_toBeAddedToDatabase, c.flag) << c.flagText;
        // "True" needs the file name, which is missing here.
        EXPECT_EQ(ok, !c.flag) << c.flagText;
    }

    // A number of the plug-in is read whole: one that only begins with
    // digits, or is past the 32-bit range, makes the message unreadable
    // rather than the number it begins with.
    const struct
    {
        std::string value;
        bool flag;
        bool ok;
    } mails[] = {{"1", true, true},     {"2", false, true},   {" +1", true, true},
                 {"1abc", false, false}, {"abc", false, false}, {"4294967297", false, false}};
    // A number can be valid and still not set the flag: 2 is read without error but just 1 means
    // true. The value 4294967297 is 2 to the power 32 plus 1, which would turn into 1 if cut to 32
    // bits and switch the flag on; hence the flag is checked as well as the result.
    for (const auto& c : mails)
    {
        bool ok = false;
        auto mail = Read<CMailRequest>(Doc("<EproofMailRequest><AdNumber>A1</AdNumber><IsPrePrint>0</IsPrePrint>"
                                           "<IsSendToCustomer>" + c.value + "</IsSendToCustomer>"
                                           "<IsSalesRepMail>0</IsSalesRepMail></EproofMailRequest>"),
                                       &ok);
        EXPECT_EQ(ok, c.ok) << c.value;
        EXPECT_EQ(mail->m_isSendToCustomer, c.flag) << c.value;
    }

    // The customer name stands before the paths, and a blank path lies between two real ones.
    // GetFileList leaves out the blank one and keeps the order of the others.
    auto import = Read<CImportRequest>(
        Doc("<ImportComponentRequest><QXPINDN>0</QXPINDN><IsPrePrint>1</IsPrePrint><Order>P1</Order>"
            "<CustomerName>C</CustomerName><CompFilePath>a</CompFilePath><CompFilePath/><CompFilePath>b"
            "</CompFilePath></ImportComponentRequest>"));
    // The extra parentheses are needed because the preprocessor would otherwise split the macro
    // argument at the comma inside the braces.
    EXPECT_EQ(import->GetFileList(), (std::vector<std::string>{"a", "b"}));

    // Every path blank (an empty CDATA section too): a request of no file,
    // written so that it reads back alike.
    for (const char* paths : {"<CompFilePath/>", "<CompFilePath/><CompFilePath></CompFilePath>",
                              "<CompFilePath><![CDATA[]]></CompFilePath>"})
    {
        bool read = false;
        auto none = Read<CImportRequest>(
            Doc(std::string("<ImportComponentRequest><QXPINDN>0</QXPINDN><IsPrePrint>1</IsPrePrint><Order>P1</Order>") +
                paths + "<CustomerName>C</CustomerName></ImportComponentRequest>"),
            &read);
        ASSERT_TRUE(read) << paths;
        EXPECT_TRUE(none->GetFileList().empty()) << paths;
        // An import document without any path element is refused, so a request with no files has
        // to write at least one blank one. Reading the written text again proves that, and
        // comparing the two texts shows that a further pass changes nothing.
        CImportRequest again;
        ASSERT_TRUE(again.FromXml(none->ToXml())) << paths;
        EXPECT_TRUE(again.GetFileList().empty());
        EXPECT_EQ(again.ToXml(), none->ToXml());
    }
}

TEST(PluginMessages, MalformedDocumentsAreRefused)
{
    const struct
    {
        const char* what;
        // The messages have different types, so each row carries a function that creates a fresh
        // object of its own type and returns the result of its read. No state passes from one row
        // to the next.
        std::function<bool(const std::string&)> read;
        std::string xml;
    } cases[] = {
        {"not xml", [](const std::string& x) { return CKestrovanQuitRequest().FromXml(x); }, "<Kestrovan"},
        {"other root", [](const std::string& x) { return CKestrovanQuitRequest().FromXml(x); },
         Doc("<kestrovanQuitRequest/>")},
        {"empty text", [](const std::string& x) { return CKestrovanQuitRequest().FromXml(x); }, ""},
        {"last child missing", [](const std::string& x) { return CChangeStatusRequest(4).FromXml(x); },
         Doc("<ChangeStatusRequest><QXPINDN>1</QXPINDN><IsPrePrint>0</IsPrePrint><PrePrintPage>0</PrePrintPage>"
             "<ProdStatus/><PreflightDone/><ProdComments/><Order/><Action/><Revert/><CreateOutput/><SkipProof/>"
             "</ChangeStatusRequest>")},
        {"child nested one level down", [](const std::string& x) { return CQxpIndnQuitRequest().FromXml(x); },
         Doc("<QxpIndnQuitRequest><X><QXPINDN>1</QXPINDN></X></QxpIndnQuitRequest>")},
        {"resize without depth", [](const std::string& x) { return CResizeAdRequest().FromXml(x); },
         Doc("<ResizeAdRequest><Order>1</Order><ProdWidth>2</ProdWidth></ResizeAdRequest>")},
        {"import without paths", [](const std::string& x) { return CImportRequest().FromXml(x); },
         Doc("<ImportComponentRequest><QXPINDN>0</QXPINDN><IsPrePrint>0</IsPrePrint><Order>A</Order>"
             "<CustomerName>C</CustomerName></ImportComponentRequest>")},
        {"refresh without components", [](const std::string& x) { return CRefreshComponentRequest().FromXml(x); },
         Doc("<CRefreshComponentRequest><Order>A1</Order></CRefreshComponentRequest>")},
        {"component without status", [](const std::string& x) { return CRefreshComponentRequest().FromXml(x); },
         Doc("<CRefreshComponentRequest><Order>A1</Order><ComponentDetail><ComponentId>1</ComponentId>"
             "<CompFilePath/><FileServerpath/></ComponentDetail></CRefreshComponentRequest>")},
        {"comment without count", [](const std::string& x) { return CUpdateAdComment().FromXml(x); },
         Doc("<UpdateCommentRequest><Status/><Change/><JointAdNumber/><AssignedTo/><DateListEntry/>"
             "<ActionsListEntry/><UserListEntry/><CommentsListEntry/></UpdateCommentRequest>")},
        {"open-ad message of another kind", [](const std::string& x) { return COpenAdRequest().FromXml(x); },
         CKestrovanQuitRequest().ToXml()},
        {"a count that only begins with digits", [](const std::string& x) { return CUpdateAdComment().FromXml(x); },
         Doc("<UpdateCommentRequest><Status/><Change/><JointAdNumber/><AssignedTo/><DateListEntry/>"
             "<ActionsListEntry/><UserListEntry/><CommentsListEntry/><AdsListSize>2x</AdsListSize>"
             "<AdsListEntry>A1</AdsListEntry></UpdateCommentRequest>")},
        {"a component id past the range", [](const std::string& x) { return CRefreshComponentRequest().FromXml(x); },
         Doc("<CRefreshComponentRequest><Order>A1</Order><ComponentDetail><ComponentId>4294967297</ComponentId>"
             "<CompFilePath/><FileServerpath/><Status>0</Status></ComponentDetail></CRefreshComponentRequest>")},
        // A character XML has no place for, even as a reference, makes no
        // document: read, "12&#0;345" would be the component 12.
        {"a component id cut by a NUL reference", [](const std::string& x) { return CRefreshComponentRequest().FromXml(x); },
         Doc("<CRefreshComponentRequest><Order>A1</Order><ComponentDetail><ComponentId>12&#0;345</ComponentId>"
             "<CompFilePath/><FileServerpath/><Status>0</Status></ComponentDetail></CRefreshComponentRequest>")},
        {"a hexadecimal NUL reference", [](const std::string& x) { return CQxpIndnQuitRequest().FromXml(x); },
         Doc("<QxpIndnQuitRequest><QXPINDN>1&#x0;2</QXPINDN></QxpIndnQuitRequest>")},
        {"a control character by reference", [](const std::string& x) { return CQxpIndnQuitRequest().FromXml(x); },
         Doc("<QxpIndnQuitRequest><QXPINDN>1</QXPINDN><X>&#1;</X></QxpIndnQuitRequest>")},
        {"a control character as it is", [](const std::string& x) { return CQxpIndnQuitRequest().FromXml(x); },
         Doc("<QxpIndnQuitRequest><QXPINDN>1</QXPINDN><X>\x01</X></QxpIndnQuitRequest>")},
        {"a reference past the last character", [](const std::string& x) { return CQxpIndnQuitRequest().FromXml(x); },
         Doc("<QxpIndnQuitRequest><QXPINDN>1</QXPINDN><X>&#x110000;</X></QxpIndnQuitRequest>")},
    };
    // Element names are matched with their case: the other root row differs from the accepted name
    // just in its first letter. A required child counts only when it sits directly under its
    // parent, so QXPINDN inside another element is the same as none.
    for (const auto& c : cases)
        EXPECT_FALSE(c.read(c.xml)) << c.what;
    // References to characters XML has, and markup that holds "&#0;" as
    // text, are read.
    CQxpIndnQuitRequest quit;
    // The counterpart of the refused rows: an element X that the message does not know is accepted
    // here, so those rows fail for the character in it and not for its name. The references
    // include a tab, the last code point before the surrogates and the last one of Unicode, which
    // are the edges of the permitted ranges.
    ASSERT_TRUE(quit.FromXml(Doc("<QxpIndnQuitRequest><!-- &#0; --><QXPINDN>&#x31;&#50;</QXPINDN>"
                                 "<X><![CDATA[&#0;]]>&#9;&#xD7FF;&#x10FFFF;</X></QxpIndnQuitRequest>")));
    // The two references, one hexadecimal and one decimal, stand for the digits 1 and 2, and are
    // resolved before the text is read as a number.
    EXPECT_EQ(quit.m_qxpIndn, 12);

    // What was read before the missing child stays.
    CRefreshComponentRequest partial;
    // The first component is complete and the second has no children, so the read fails at the
    // second. The order and the first component remain, and no half-filled entry is added; a
    // caller must look at the result, not at whether the list has content.
    EXPECT_FALSE(partial.FromXml(Doc("<CRefreshComponentRequest><Order>A1</Order><ComponentDetail><ComponentId>1"
                                     "</ComponentId><CompFilePath/><FileServerpath/><Status>0</Status>"
                                     "</ComponentDetail><ComponentDetail/></CRefreshComponentRequest>")));
    EXPECT_EQ(partial.m_order, "A1");
    EXPECT_EQ(partial.m_components.size(), 1u);
}

// ---- The open-ad message ------------------------------------------------------

class OpenAdMessage : public ::testing::Test
{
protected:
    void SetUp() override { ResetSessionState(); }
    // The preferences are reached through a shared instance that outlives the test. RoundingMM is
    // written from them, so the values one test sets would otherwise show up in the documents of
    // the next.
    void TearDown() override { CReadPrefs::Reset(); }

    // Returns the raw text between the tags of the first element with that name, with references
    // left as written. The closing bracket is part of the search, so Order does not match
    // OrderEntry. A missing element gives a marker text, which tells it apart from an empty one in
    // a failed comparison.
    static std::string Element(const std::string& xml, const std::string& name)
    {
        const std::string open = "<" + name + ">";
        const size_t from = xml.find(open);
        if (from == std::string::npos)
            return "(missing)";
        const size_t start = from + open.size();
        return xml.substr(start, xml.find("</" + name + ">", start) - start);
    }
};

TEST_F(OpenAdMessage, WritesFiftyOneValuesThenThirteenCountedLists)
{
    COpenAdRequest request;
    request.m_prodGroup = "7";
    request.m_order = "A1";
    request.m_isPreprint = true;
    request.m_dateList = {"d1"};
    request.m_printHeader2 = {"h1", "h2"};
    // Of the nine strings, the second is written as Publication and the fourth as InsertionDate;
    // the third, 01/01, appears in neither list. One insertion thus feeds three separate lists,
    // each with its own count, which is why all three counts are 2 below.
    request.m_insertions.push_back({"1", "Daily", "01/01", "02/01", "", "", "", "", ""});
    request.m_insertions.push_back({"2", "Weekly", "03/01", "04/01", "", "", "", "", ""});
    const std::string xml = request.ToXml();
    // Searching backwards from position 0 can match just at the start, so this tests for a prefix
    // without scanning the document.
    ASSERT_EQ(xml.rfind(kDecl + "<OpenAdRequest><ProdGroup>7</ProdGroup><ColorCount></ColorCount>", 0), 0u);
    const std::string tail =
        "<IsPreprint>true</IsPreprint><DateListSize>1</DateListSize><DateListEntry>d1</DateListEntry>"
        "<UserListSize>0</UserListSize><ActionsListSize>0</ActionsListSize><CommentsListSize>0</CommentsListSize>"
        "<StatusChangeSize>0</StatusChangeSize><JointAdsChildSize>0</JointAdsChildSize>"
        "<EproofInfoSize>0</EproofInfoSize><PrintHeaderSize1>0</PrintHeaderSize1>"
        "<PrintHeaderSize2>2</PrintHeaderSize2><PrintHeaderValue>h1</PrintHeaderValue>"
        "<PrintHeaderValue>h2</PrintHeaderValue><PrintHeaderSize3>0</PrintHeaderSize3>"
        "<InsertionDateSize>2</InsertionDateSize><InsertionDate>02/01</InsertionDate>"
        "<InsertionDate>04/01</InsertionDate><PublicationSize>2</PublicationSize><Publication>Daily</Publication>"
        "<Publication>Weekly</Publication><ClassCodeSize>2</ClassCodeSize><ClassCode></ClassCode>"
        "<ClassCode></ClassCode></OpenAdRequest>";
    // The sizes are unsigned: with a shorter document the subtraction below would wrap round and
    // substr would throw instead of reporting a failed check.
    ASSERT_GE(xml.size(), tail.size());
    EXPECT_EQ(xml.substr(xml.size() - tail.size()), tail);
    // The middle, in order: every element of the fixed part once.
    const char* order[] = {"ProdGroup", "ColorCount", "ChangeStatusAcces", "ProdWidth", "ProdDepth", "RoundingMM",
                           "GutterWidth", "Status", "CustomerName", "AssignedTo", "JointAdNumber", "Order", "Color",
                           "ProdComments", "StartDate", "EndDate", "Size", "SalesRep", "SalesRepPhone", "SalesRepExt",
                           "OrderEntry", "OrderEntryPhone", "OrderEntryExt", "FirstRun", "PickupNo", "ProdColor",
                           "PickUpCustomer", "PickupProdGrp", "DoubleTruckFlag", "AddGutterToDblTruckAd",
                           "SalesRepEmail", "Placement", "CustAccount", "UserId", "ProofDone", "IsBleedFlag",
                           "PrePrintSides", "ColumnGutterSize", "ColumnWidth", "DepthUnits", "IsAdArchived",
                           "IsAllowCreateOutput", "IsUsrOvrrideManualSettings", "AdFilePath", "IsFractionalAd",
                           "UseColumnDef", "TotalInsertions", "FirstPublication", "ScheduleExplosion",
                           "CustomerApproval", "IsPreprint"};
    // Each search starts where the previous name was found, so a name that comes too early in the
    // document is not found and the test stops there. The names must be spelled as they are
    // written, ChangeStatusAcces included.
    size_t at = 0;
    for (const char* name : order)
    {
        const size_t found = xml.find("<" + std::string(name) + ">", at);
        ASSERT_NE(found, std::string::npos) << name;
        at = found;
    }
    // Two unset flags, two spellings: 0 for this one and false for the next.
    EXPECT_EQ(Element(xml, "IsBleedFlag"), "0");
    EXPECT_EQ(Element(xml, "IsAdArchived"), "false");

    // Without list entries every count is 0 and no entry follows.
    const std::string empty = COpenAdRequest().ToXml();
    EXPECT_EQ(empty.find("ListEntry>"), std::string::npos);
    EXPECT_EQ(empty.find("<PrintHeaderValue>"), std::string::npos);
    EXPECT_NE(empty.find("<ClassCodeSize>0</ClassCodeSize></OpenAdRequest>"), std::string::npos);
}

TEST_F(OpenAdMessage, RoundingFollowsTheDepthUnit)
{
    const struct
    {
        const char* units;
        const char* roundMM;
        const char* expected;
    } cases[] = {{"Millimeters", "2", "2"}, {"Millimeters", "2.5", "2"}, {"Millimeters", "x2", "0"},
                 {"Inches", "2", "3"},      {"millimeters", "2", "3"}};
    // For Millimeters the second argument is used, cut to a whole number: 2.5 gives 2, and x2,
    // which does not begin with a digit, gives 0. For other units, the small-letter spelling
    // included, the third argument comes back.
    for (const auto& c : cases)
        EXPECT_EQ(COpenAdRequest::RoundingForUnits(c.units, c.roundMM, "3"), c.expected) << c.units << c.roundMM;

    // Both preferences must be set before ToXml runs. The unit chosen here selects the millimetre
    // value, so 4 is written.
    CReadPrefs::Instance()->SetText(CReadPrefs::DepthUnits, "Millimeters");
    CReadPrefs::Instance()->SetText(CReadPrefs::PrefsRoundMM, "4");
    COpenAdRequest request;
    request.m_roundingMM = "9";  // not what is written
    EXPECT_EQ(Element(request.ToXml(), "RoundingMM"), "4");
}

TEST_F(OpenAdMessage, ReadsListsByPositionAndFillsEmptyEntries)
{
    COpenAdRequest sent;
    sent.m_order = "A1";
    sent.m_isAllowCreateOutput = true;
    // Lists treat a blank entry differently. After the round trip a blank date is a single space,
    // a blank status is No Change, and a blank joint ad is dropped, which leaves J2 as the one
    // entry.
    sent.m_dateList = {"d1", ""};
    sent.m_statusList = {""};
    sent.m_jointAdsChildList = {"", "J2"};
    sent.m_printHeader1 = {"a", "b"};
    sent.m_printHeader2 = {"c"};
    sent.m_insertions.push_back({"1", "Daily", "", "02/01", "", "", "", "", ""});
    std::string xml = sent.ToXml();

    COpenAdRequest read;
    ASSERT_TRUE(read.FromXml(xml));
    EXPECT_EQ(read.m_order, "A1");
    EXPECT_TRUE(read.m_isAllowCreateOutput);
    EXPECT_EQ(read.m_dateList, (std::vector<std::string>{"d1", " "}));
    EXPECT_EQ(read.m_statusList, (std::vector<std::string>{"No Change"}));
    EXPECT_EQ(read.m_jointAdsChildList, (std::vector<std::string>{"J2"}));
    // What was sent as one insertion comes back in separate lists for dates and publications.
    EXPECT_EQ(read.m_insertionDateList, (std::vector<std::string>{"02/01"}));
    EXPECT_EQ(read.m_publicationList, (std::vector<std::string>{"Daily"}));

    // A first header count above its entries takes the second header's values.
    std::string overCounted = xml;
    // The length 20 is that of the searched text, 18 for the opening tag plus the digit and the
    // bracket after it; both change together. The headers share the element name PrintHeaderValue,
    // so a count of 3 runs on past a and b to the c of the second header.
    overCounted.replace(overCounted.find("<PrintHeaderSize1>2<"), 20, "<PrintHeaderSize1>3<");
    COpenAdRequest borrowed;
    ASSERT_TRUE(borrowed.FromXml(overCounted));
    EXPECT_EQ(borrowed.m_printHeader1, (std::vector<std::string>{"a", "b", "c"}));

    // Bytes above 127 stay single bytes.
    std::string latin = xml;
    // These two bytes are not valid UTF-8, although the declaration names that encoding. They must
    // be taken as they are, neither refused nor converted.
    latin.replace(latin.find("<Order>A1<"), 10, "<Order>\xe9\xff<");
    COpenAdRequest bytes;
    ASSERT_TRUE(bytes.FromXml(latin));
    EXPECT_EQ(bytes.m_order, "\xe9\xff");

    // The class codes, the last list, may be missing as a whole. The count of an earlier list and
    // the elements of the fixed part are required, even one whose value is merely false.
    const struct
    {
        const char* remove;
        bool ok;
    } removals[] = {{"<ClassCodeSize>1</ClassCodeSize><ClassCode></ClassCode>", true},
                    {"<IsUsrOvrrideManualSettings>false</IsUsrOvrrideManualSettings>", false},
                    {"<PublicationSize>1</PublicationSize>", false},
                    {"<Order>A1</Order>", false}};
    for (const auto& c : removals)
    {
        std::string cut = xml;
        const size_t at = cut.find(c.remove);
        // Also guards the table itself: if the written text changes, the piece is no longer found
        // and the test stops, instead of erasing at an invalid position.
        ASSERT_NE(at, std::string::npos) << c.remove;
        cut.erase(at, std::string(c.remove).size());
        EXPECT_EQ(COpenAdRequest().FromXml(cut), c.ok) << c.remove;
    }
}
