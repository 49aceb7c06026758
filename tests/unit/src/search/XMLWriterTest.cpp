// The request document writer: exact bytes.
#include "src/search/XMLWriter.h"

#include <gtest/gtest.h>

namespace
{
const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

TEST(XMLWriter, DocumentsFromPairs)
{
    EXPECT_EQ(XMLWriter().Text(), kDeclaration);
    EXPECT_EQ(kDeclaration.size(), 38u);
    EXPECT_EQ(BuildRequestXml("MailToSalesRep", {}),
              kDeclaration + "<Kestrovan Type=\"MailToSalesRep\"><Request></Request></Kestrovan>");
    EXPECT_EQ(BuildRequestXml("SaveNormalSearch", {{"VarName", "Late ads.kvx"}, {"UserId", "42"}, {"Empty", ""}}),
              kDeclaration + "<Kestrovan Type=\"SaveNormalSearch\"><Request><VarName>Late ads.kvx</VarName>"
                             "<UserId>42</UserId><Empty></Empty></Request></Kestrovan>");
}

TEST(XMLWriter, DocumentsFromSearchItems)
{
    const std::vector<CSearchXmlElement> items = {
        {"n", ">=", "Key", "3"},     // both attributes, Expression first
        {"", "", "Plain", "text"},   // no attributes
        {"only", "", "Flag", ""},    // empty text: an empty element
        {"", "", "Bare", ""},
        {"skipped", "<", "", "x"},   // no tag: nothing written
        {"", "<5", "Less", "1"},     // not a whole operator: unchanged
        {"", "<>", "Not", "2"},
    };
    EXPECT_EQ(BuildSearchRequestXml("SaveNormalSearch", items),
              kDeclaration + "<Kestrovan Type=\"SaveNormalSearch\"><Request><Key Expression=\"&gt;=\" Name=\"n\">3</Key>"
                             "<Plain>text</Plain><Flag Name=\"only\"/><Bare/><Less Expression=\"<5\">1</Less>"
                             "<Not Expression=\"&lt;&gt;\">2</Not></Request></Kestrovan>");
}

TEST(XMLWriter, AttributeListOrderAndReplacement)
{
    AttributeList list;
    list.Add("Name", "first");
    list.Add("Expression", "<");
    list.Add("Name", "second");
    list.Add("", "ignored");
    EXPECT_EQ(list.Format(), " Expression=\"&lt;\" Name=\"second\"");
    XMLWriter writer;
    writer.EmptyElement("E", AttributeList());
    writer.ElementWithAttributes("F", nullptr, list);
    EXPECT_EQ(writer.Text(), kDeclaration + "<E/><F Expression=\"&lt;\" Name=\"second\"/>");
}
} // namespace
