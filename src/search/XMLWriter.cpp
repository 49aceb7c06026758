/*
 * Builds a request document as one growing string: each writer call appends its piece to m_text,
 * and nothing written is read back or checked. Nesting is therefore up to the caller, who must
 * pair each start tag with its end tag in the right order. The two build functions at the end show
 * the full sequence: begin the document, write the Request element, end the document, then filter
 * the finished text.
 */
#include "src/search/XMLWriter.h"

#include "Common/Text/CodePage.h"

#include <algorithm>

namespace
{
const char* const kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

/// The place of a name in the written order; other names follow by name.
int Precedence(const std::string& name)
{
    static const char* const kOrder[] = {"Expression", "Name", "Type"};
    for (int i = 0; i < 3; ++i)
        if (name == kOrder[i])
            return i;
    // The comparator in AttributeList::Add tests for this same 3, so a longer kOrder means
    // changing the loop bound, this value and that test together.
    return 3;
}

// Compares the whole value, so the order of the table does not matter: "<=" becomes "&lt;=", while
// "a<b" matches no entry and comes back unchanged.
std::string EscapedOperator(const std::string& value)
{
    static const std::pair<const char*, const char*> kOperators[] = {
        {"<=", "&lt;="}, {">=", "&gt;="}, {"<", "&lt;"}, {">", "&gt;"}, {"<>", "&lt;&gt;"}};
    for (const auto& [op, escaped] : kOperators)
        if (value == op)
            return escaped;
    return value;
}
} // namespace

void AttributeList::Add(const std::string& name, const std::string& value)
{
    if (name.empty())
        return;
    const std::string stored = EscapedOperator(value);
    for (auto& item : m_items)
    {
        if (item.first == name)
        {
            // The order depends on names alone, so a new value under an old name needs no sort.
            item.second = stored;
            return;
        }
    }
    m_items.emplace_back(name, stored);
    // Sorting on each new name keeps m_items ready for Format. Name (1) followed by Expression (0)
    // ends up as Expression, Name; two names of rank 3 are compared as strings.
    std::stable_sort(m_items.begin(), m_items.end(), [](const auto& a, const auto& b) {
        const int pa = Precedence(a.first);
        const int pb = Precedence(b.first);
        return pa != pb ? pa < pb : (pa == 3 && a.first < b.first);
    });
}

std::string AttributeList::Format() const
{
    std::string text;
    for (const auto& [name, value] : m_items)
        text += " " + name + "=\"" + value + "\"";
    return text;
}

XMLWriter::XMLWriter() : m_text(kDeclaration) {}

void XMLWriter::StartTag(const std::string& name)
{
    m_text += "<" + name + ">";
}

void XMLWriter::EndTag(const std::string& name)
{
    m_text += "</" + name + ">";
}

void XMLWriter::StartElement(const std::string& name, const AttributeList& attributes)
{
    m_text += "<" + name + attributes.Format() + ">";
}

void XMLWriter::TextElement(const std::string& name, const std::string& text)
{
    m_text += "<" + name + ">" + text + "</" + name + ">";
}

void XMLWriter::EmptyElement(const std::string& name, const AttributeList& attributes)
{
    m_text += "<" + name + (attributes.Empty() ? std::string() : attributes.Format()) + "/>";
}

void XMLWriter::ElementWithAttributes(const std::string& name, const std::string* text, const AttributeList& attributes)
{
    if (!text)
    {
        EmptyElement(name, attributes);
        return;
    }
    StartElement(name, attributes);
    m_text += *text;
    EndTag(name);
}

// Leaves the root element open; the text is complete only after EndDocument, which must name the
// same root.
XMLWriter XMLWriter::BeginDocument(const std::string& type)
{
    XMLWriter writer;
    AttributeList root;
    root.Add("Type", type);
    writer.StartElement("Kestrovan", root);
    return writer;
}

void XMLWriter::WriteRequestPairs(const std::vector<std::pair<std::string, std::string>>& pairs)
{
    StartTag("Request");
    for (const auto& [name, value] : pairs)
        TextElement(name, value);
    EndTag("Request");
}

void XMLWriter::EndDocument()
{
    EndTag("Kestrovan");
}

std::string BuildRequestXml(const std::string& type, const std::vector<std::pair<std::string, std::string>>& pairs)
{
    XMLWriter writer = XMLWriter::BeginDocument(type);
    writer.WriteRequestPairs(pairs);
    writer.EndDocument();
    return XmlCharactersOnly(writer.Text());
}

std::string BuildSearchRequestXml(const std::string& type, const std::vector<CSearchXmlElement>& items)
{
    XMLWriter writer = XMLWriter::BeginDocument(type);
    writer.StartTag("Request");
    for (const CSearchXmlElement& item : items)
    {
        AttributeList attributes;
        if (!item.name.empty())
            attributes.Add("Name", item.name);
        if (!item.expression.empty())
            attributes.Add("Expression", item.expression);
        // An item without a tag has no element to write, so its attributes and text are dropped
        // with it.
        if (item.tag.empty())
            continue;
        // Expression "<", name "A", tag "T" and text "5" give <T Expression="&lt;" Name="A">5</T>;
        // with an empty text the same item gives <T Expression="&lt;" Name="A"/>.
        if (item.text.empty())
            writer.EmptyElement(item.tag, attributes);
        else if (attributes.Empty())
            writer.TextElement(item.tag, item.text);
        else
            writer.ElementWithAttributes(item.tag, &item.text, attributes);
    }
    writer.EndTag("Request");
    writer.EndDocument();
    // Filtering the finished text covers tags and attribute values as well as element text.
    return XmlCharactersOnly(writer.Text());
}
