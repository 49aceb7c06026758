#pragma once
/// The writer of the program's request documents: the declaration, the root
/// element Kestrovan with its Type attribute, one Request element with one
/// child per item, and no white space anywhere. It appends bytes as handed
/// over and escapes only whole comparison operators in attribute values;
/// callers escape element text that may hold "&" or "<".
#include <string>
#include <utility>
#include <vector>

/// The attributes of one element, written in a fixed order of their names
/// (Expression before Name).
class AttributeList
{
public:
    virtual ~AttributeList() = default;
    /// An empty name is ignored; a name added again takes the new value.
    void Add(const std::string& name, const std::string& value);
    /// " name=\"value\"" for each attribute.
    std::string Format() const;
    bool Empty() const { return m_items.empty(); }

private:
    std::vector<std::pair<std::string, std::string>> m_items;
};

class XMLWriter
{
public:
    XMLWriter();
    virtual ~XMLWriter() = default;

    void StartTag(const std::string& name);
    void EndTag(const std::string& name);
    void StartElement(const std::string& name, const AttributeList& attributes);
    void TextElement(const std::string& name, const std::string& text);
    void EmptyElement(const std::string& name, const AttributeList& attributes);
    /// With a text: start element, text, end tag; without (null): an empty element.
    void ElementWithAttributes(const std::string& name, const std::string* text, const AttributeList& attributes);

    /// A new writer holding the declaration and the root start tag of a document of `type`.
    static XMLWriter BeginDocument(const std::string& type);
    /// "<Request>", one text element per pair, "</Request>".
    void WriteRequestPairs(const std::vector<std::pair<std::string, std::string>>& pairs);
    /// Closes the root element.
    void EndDocument();

    const std::string& Text() const { return m_text; }

private:
    std::string m_text;
};

/// One criterion of a saved search: Name and Expression attributes, tag, text.
struct CSearchXmlElement
{
    std::string name;
    std::string expression;
    std::string tag;
    std::string text;
};

/// A request document from element name/value pairs (an empty value gives "<n></n>").
/// Both documents leave out what XML 1.0 has no place for (XmlCharactersOnly),
/// whatever the values hold.
std::string BuildRequestXml(const std::string& type, const std::vector<std::pair<std::string, std::string>>& pairs);
/// A request document from saved-search items (an empty text gives "<tag/>").
std::string BuildSearchRequestXml(const std::string& type, const std::vector<CSearchXmlElement>& items);
