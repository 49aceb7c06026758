// The rules of the internet-ad commands without database or window: menu
// enabling, file names, output paths, mail lists, the settings document and
// its command-line form.
#include "src/internetads/InternetAdRules.h"
#include "src/lists/AdCommands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace
{
wxString Enabled(const InternetMenuState& state)
{
    wxString out;
    for (const auto& [id, on] : state.enabled)
        if (on)
            out << (out.empty() ? "" : " ") << id;
    return out;
}

/// The text of one element of the document; "(missing)" when absent.
std::string Element(const std::string& document, const std::string& name)
{
    const std::string open = "<" + name + ">";
    const size_t start = document.find(open);
    if (start == std::string::npos)
        return "(missing)";
    const size_t end = document.find("</" + name + ">", start);
    return document.substr(start + open.size(), end - start - open.size());
}
}  // namespace

TEST(InternetMenuRules, EnablingTable)
{
    struct Case
    {
        const char* what;
        InternetMenuInputs in;
        const char* title;
        const char* enabled;
    };
    InternetMenuInputs one;
    one.selected = 1;
    one.publishable = true;
    InternetMenuInputs quote = one;
    quote.quote = true;
    quote.publishable = false;
    InternetMenuInputs unpublishable = one;
    unpublishable.publishable = false;
    InternetMenuInputs two = one;
    two.selected = 2;
    InternetMenuInputs twoGroups = two;
    twoGroups.oneProdGroup = false;
    InternetMenuInputs outside = one;
    outside.noOutsideRow = false;
    outside.hasProofFile = true;
    outside.showPriority = true;
    InternetMenuInputs full = one;
    full.adDocumentPresent = true;
    full.hasProofFile = true;
    full.showPriority = true;
    full.showComplexity = true;
    InternetMenuInputs none;
    const Case cases[] = {
        {"one publishable ad", one, "Internet Ad", "2 3 6 9 10 13 14"},
        {"quote wins over unpublishable", quote, "Quote Ad", "2 3 6 9 10 13 14"},
        {"unpublishable", unpublishable, "Unpublishable Ad", "2 3 6 9 10 13 14"},
        {"two rows of one group", two, "Multiple Ads...", "2 3"},
        {"two groups", twoGroups, "Multiple Ads...", "2"},
        {"row outside the user's groups", outside, "Internet Ad", "7 13 14"},
        {"document, proof, priority, complexity", full, "Internet Ad", "2 3 6 7 8 9 10 11 12 13 14"},
        {"nothing selected", none, "Unpublishable Ad", "2 3 9 10 13 14"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const InternetMenuState state = InternetMenuStateFor(c.in);
        EXPECT_EQ(state.title, c.title);
        EXPECT_EQ(Enabled(state), c.enabled);
        EXPECT_EQ(state.enabled.size(), 11u);
    }
    EXPECT_EQ(InternetMenuStateFor(one).startLabel, "Start Ad\tAlt-B");
    EXPECT_EQ(InternetMenuStateFor(full).startLabel, "Open Ad\tAlt-B");
}

// The list's own menu refuses as the main menu does when a part the service
// did not send at start-up is missing.
TEST(InternetMenuRules, ContextItemsNeedWhatTheirCommandsNeed)
{
    const struct
    {
        int item;
        const char* needs;  ///< one part it needs; "" for none
    } cases[] = {
        {kInetMenuChangeStatus, "production statuses"},  {kInetMenuAssignedTo, "user directory"},
        {kInetMenuStartAd, "production actions"},        {kInetMenuRestartAd, "production statuses"},
        {kInetMenuAssignComplexity, "production complexities"}, {kInetMenuOutsource, "outsourcing settings"},
        {kInetMenuImportJobJacket, "component folders"}, {kInetMenuLocateAd, ""},
    };
    for (const auto& c : cases)
    {
        const std::vector<const char*>& needs = StartupPartsNeeded(InternetMenuCommandId(c.item));
        const bool found = std::any_of(needs.begin(), needs.end(),
                                       [&](const char* part) { return std::string(part) == c.needs; });
        EXPECT_EQ(*c.needs == 0 ? needs.empty() : found, true) << c.item << " " << c.needs;
    }
}

TEST(InternetFileNames, PrefixBaseAndFinalName)
{
    EXPECT_EQ(CampaignPrefix("C1001-A"), "C1001");
    EXPECT_EQ(CampaignPrefix("C1001"), "C1001");
    EXPECT_EQ(BaseNumber("0001234-3"), "1234-3");
    EXPECT_EQ(BaseNumber("000"), "");
    EXPECT_EQ(FinalOutputName("C1001-57", "OrderNumber"), "C1001");
    EXPECT_EQ(FinalOutputName("0007-3", "BaseNumber"), "7-3");
    EXPECT_EQ(FinalOutputName("0007-3", "AdNumber"), "0007-3");
}

TEST(InternetOutputPaths, ProofAndFinalPaths)
{
    OutputPathSettings s;
    s.specified = "S:\\arch";
    s.finalColor = "S:\\col";
    s.finalNaming = "OrderNumber";
    s.eproof = "S:\\ep";
    s.proofColor = "S:\\pc";
    s.proofNaming = "Customer";
    s.proofFormat = "EPS";
    const ProofPaths p = MakeProofPaths(s, "C1-57", "Smith & Sons", "R:\\ads\\C1\\", "12-31-26");
    EXPECT_EQ(p.eproof, "S:\\ep\\C1-57_Smith & Sons.jpg");
    EXPECT_EQ(p.proofColor, "S:\\pc\\C1-57_Smith & Sons.eps");
    EXPECT_EQ(p.proofBW, "");
    EXPECT_EQ(p.proofAdFolder, "R:\\ads\\C1\\C1-57_PROOF_12-31-26.eps");
    EXPECT_EQ(p.proofFinal, "R:\\ads\\C1\\C1-57_Final");
    s.proofNaming = "AdNumber";
    s.proofFormat = "PDF";
    EXPECT_EQ(MakeProofPaths(s, "C1-57", "X", "", "d").proofColor, "S:\\pc\\C1-57.pdf");
    EXPECT_EQ(MakeProofPaths(s, "C1-57", "X", "", "d").proofAdFolder, "");

    const FinalPaths f = MakeFinalPaths(s, "C1001-57", "R:\\ads\\");
    EXPECT_EQ(f.archive, "S:\\arch\\C1001");
    EXPECT_EQ(f.finalColor, "S:\\col\\C1001");
    EXPECT_EQ(f.finalBW, "");
    EXPECT_EQ(f.finalAdFolder, "R:\\ads\\C1001-57");
}

TEST(InternetMailLists, MergeKeepsFirstAndComparesCase)
{
    const std::vector<wxString> merged =
        MergeUnique({{"a@x.com", "b@x.com"}, {"b@x.com", "A@x.com"}, {"a@x.com", "c@x.com"}});
    EXPECT_EQ(JoinMails(merged), "a@x.com;b@x.com;A@x.com;c@x.com;");
    EXPECT_EQ(JoinMails({}), "");
    EXPECT_EQ(CompFolderStructFlag("{Root path}\\{Group by last two digit}\\{Id}"), "1");
    EXPECT_EQ(CompFolderStructFlag("{Root path}\\{Production Group}\\{Group by last two digit}\\{Id}"), "1");
    EXPECT_EQ(CompFolderStructFlag("{root path}\\{Group by last two digit}\\{Id}"), "0");
}

// A control character in a value (notes pasted from a word processor) is
// left out; tab and line breaks stay; a value of nothing else is empty.
TEST(InternetSettingsDocument, ControlCharactersAreLeftOut)
{
    InternetAdSettings s;
    s.customerName = "Bakery\x0B";
    s.salesRepName = "a\tb\r\nc";
    s.internalNotes = "\x0C\x01";
    const std::string document = BuildInternetAdDocument(s, false);
    EXPECT_NE(document.find("<CustomerName>Bakery</CustomerName>"), std::string::npos) << document;
    EXPECT_NE(document.find("<SalesRepName>a\tb\r\nc</SalesRepName>"), std::string::npos) << document;
    EXPECT_NE(document.find("<InternalNotes>-1</InternalNotes>"), std::string::npos) << document;
}

TEST(InternetSettingsDocument, EmptyValuesGolden)
{
    InternetAdSettings s;
    s.adUnit.clear();
    const std::string document = BuildInternetAdDocument(s, false);
    EXPECT_EQ(document,
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Kestrovan Type=\"BuildInternetAd\"><Request>"
              "<AdNumber>-1</AdNumber><UserId></UserId><AdPath>-1</AdPath><AdWidth>-1</AdWidth>"
              "<AdHeight>-1</AdHeight><AdUnit>-1</AdUnit><WorkStation></WorkStation><url></url>"
              "<campaignid>-1</campaignid><campaignunit>-1</campaignunit><Status></Status>"
              "<CustomerName>-1</CustomerName><SalesRepName>-1</SalesRepName><SalesRepTel>-1</SalesRepTel>"
              "<SalesRepExt>-1</SalesRepExt><SalesRepEmailAddress>-1</SalesRepEmailAddress>"
              "<IsSalesRepEmailChk></IsSalesRepEmailChk><OrderEntryName>-1</OrderEntryName>"
              "<OrderEntryTel>-1</OrderEntryTel><OrderEntryExt>-1</OrderEntryExt>"
              "<OrderEntryEmailAddress>-1</OrderEntryEmailAddress><MailToCustomer>-1</MailToCustomer>"
              "<EProofMails>-1</EProofMails><AdditionalMails>-1</AdditionalMails><AssignedTo>-1</AssignedTo>"
              "<Size>-1</Size><StartDate>-1</StartDate><InternalNotes>-1</InternalNotes>"
              "<CampaignNotes>-1</CampaignNotes><DisallowManualSetting></DisallowManualSetting>"
              "<CLFileServerPath>-1</CLFileServerPath><CompFolderStruct></CompFolderStruct>"
              "<ArchiveOutputPath>-1</ArchiveOutputPath><FinalColorPath>-1</FinalColorPath>"
              "<FinalAdfolderPath>-1</FinalAdfolderPath><FinalFormat></FinalFormat>"
              "<FinalNamingConv></FinalNamingConv><EProofPath>-1</EProofPath><ProofColorPath>-1</ProofColorPath>"
              "<ProofAdfolderpath>-1</ProofAdfolderpath><ProofFinalOutputPath>-1</ProofFinalOutputPath>"
              "<ProofStatus>-1</ProofStatus><CustomerAccountNumber>-1</CustomerAccountNumber>"
              "<CustomerAccountID>-1</CustomerAccountID><ProdGroupID>-1</ProdGroupID><CompStatus>-1</CompStatus>"
              "<IsAutoStatusAssignChk></IsAutoStatusAssignChk><IsCloseAdStatusChk></IsCloseAdStatusChk>"
              "<CloseAdStatus>-1</CloseAdStatus><IsResizeAdStatusChk></IsResizeAdStatusChk>"
              "<ResizeAdStatus>-1</ResizeAdStatus><IsChangeFinalStatus></IsChangeFinalStatus>"
              "<FinalStatus>-1</FinalStatus><IsStopAutoStausAfCrtOutputChk></IsStopAutoStausAfCrtOutputChk>"
              "<IsCRCOnPGLevelChk></IsCRCOnPGLevelChk></Request></Kestrovan>");
}

TEST(InternetSettingsDocument, EscapesFreeTextAndNamesTheFlashDocument)
{
    InternetAdSettings s;
    s.adNumber = "C1-57";
    s.adPath = "R:\\ads\\A&B\\";
    s.customerName = "Smith & Sons <UK>";
    s.eproofPath = "S:\\ep\\C1-57_Smith & Sons.jpg";
    s.mailToCustomer = "a@x.com;b@x.com;";
    s.internalNotes = "1 < 2 & 3 > 2";
    s.url = "http://h/ws?a=1&b=2";
    s.adWidth = "300.0000";
    s.size = "300 x 250 px";
    const std::string photoshop = BuildInternetAdDocument(s, false);
    EXPECT_EQ(Element(photoshop, "CustomerName"), "Smith &amp; Sons &lt;UK&gt;");
    EXPECT_EQ(Element(photoshop, "EProofPath"), "S:\\ep\\C1-57_Smith &amp; Sons.jpg");
    EXPECT_EQ(Element(photoshop, "InternalNotes"), "1 &lt; 2 &amp; 3 &gt; 2");
    EXPECT_EQ(Element(photoshop, "MailToCustomer"), "a@x.com;b@x.com;");
    EXPECT_EQ(Element(photoshop, "AdPath"), "R:\\ads\\A&amp;B\\");
    EXPECT_EQ(Element(photoshop, "AdUnit"), " px");
    EXPECT_EQ(Element(photoshop, "Size"), "300 x 250 px");
    // Every value is escaped, also those no person typed.
    EXPECT_EQ(Element(photoshop, "url"), "http://h/ws?a=1&amp;b=2");
    const std::string flash = BuildInternetAdDocument(s, true);
    EXPECT_EQ(Element(flash, "AdPath"), "R:\\ads\\A&amp;B\\C1-57.fla");
}

TEST(InternetSettingsDocument, ArgumentEscaping)
{
    struct Case
    {
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {"<a b=\"1\">x &amp; y</a>", "%3Ca%20b=%221%22%3Ex%20&amp;%20y%3C/a%3E"},
        {"R:\\ads\\x", "R:%5Cads%5Cx"},
        {"say \\\"hi\\\"", "say%20hi"},
        {"100%", "100%25"},
        {"\xC3\xA9", "%C3%A9"},
        {"keep:/?#[]@!$&'()*+,;=-._~", "keep:/?#[]@!$&'()*+,;=-._~"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EscapeSettingsArgument(c.in), c.out) << c.in;
    // A long document arrives whole.
    const std::string longText(20000, 'x');
    EXPECT_EQ(EscapeSettingsArgument(longText).size(), 20000u);
}
