#include "src/layoutapps/PluginXml.h"

#include "Common/Text/CodePage.h"
#include "Common/Text/NumberText.h"

#include <cctype>
#include <climits>
#include <cstdio>

CPluginXmlWriter::CPluginXmlWriter(const char* root) : m_root(root)
{
    m_text = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?><" + m_root + ">";
}

CPluginXmlWriter& CPluginXmlWriter::Text(const char* name, const std::string& value)
{
    m_text += "<";
    m_text += name;
    m_text += ">";
    m_text += Escape(value);
    m_text += "</";
    m_text += name;
    m_text += ">";
    return *this;
}

CPluginXmlWriter& CPluginXmlWriter::Int(const char* name, long value)
{
    return Text(name, std::to_string(value));
}

CPluginXmlWriter& CPluginXmlWriter::Open(const char* name)
{
    m_text += "<";
    m_text += name;
    m_text += ">";
    return *this;
}

CPluginXmlWriter& CPluginXmlWriter::Close(const char* name)
{
    m_text += "</";
    m_text += name;
    m_text += ">";
    return *this;
}

std::string CPluginXmlWriter::Finish()
{
    Close(m_root.c_str());
    return m_text;
}

std::string CPluginXmlWriter::EmptyDocument(const char* root)
{
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" ?><") + root + " />";
}

std::string CPluginXmlWriter::Escape(const std::string& value)
{
    std::string out;
    out.reserve(value.size());
    for (char c : value)
    {
        const unsigned char byte = static_cast<unsigned char>(c);
        switch (c)
        {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default:
            // XML 1.0 allows tab, line feed and carriage return below 32 and
            // no other: a reader refuses the whole document for one (a
            // vertical tab pasted from a word processor), so they are left out.
            if (byte == '\t' || byte == '\n' || byte == '\r')
            {
                char ref[8];
                std::snprintf(ref, sizeof ref, "&#x%02X;", byte);
                out += ref;
            }
            else if (byte >= 32)
                out += c;
        }
    }
    // U+FFFE and U+FFFF have no place either.
    return XmlCharactersOnly(out);
}

namespace PluginXml
{
const tinyxml2::XMLElement* Root(tinyxml2::XMLDocument& document, const std::string& xml, const char* root)
{
    // A character XML has no place for, even as a reference, makes the
    // message no document: its reader would cut a number at a "&#0;".
    if (!HoldsOnlyXmlCharacters(xml) || document.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS)
        return nullptr;
    for (const tinyxml2::XMLNode* node = document.FirstChild(); node; node = node->NextSibling())
        if (const tinyxml2::XMLElement* element = node->ToElement())
            if (std::string(element->Name()) == root)
                return element;
    return nullptr;
}

const tinyxml2::XMLElement* Child(const tinyxml2::XMLElement* parent, const char* name)
{
    return parent ? parent->FirstChildElement(name) : nullptr;
}

bool TextOf(const tinyxml2::XMLElement* element, std::string& value)
{
    const tinyxml2::XMLNode* first = element ? element->FirstChild() : nullptr;
    const tinyxml2::XMLText* text = first ? first->ToText() : nullptr;
    if (!text || !text->Value())
        return false;
    value = text->Value();
    return true;
}

bool ReadText(const tinyxml2::XMLElement* parent, const char* name, std::string& value)
{
    const tinyxml2::XMLElement* child = Child(parent, name);
    if (!child)
        return false;
    TextOf(child, value);
    return true;
}

bool ReadInt(const tinyxml2::XMLElement* parent, const char* name, int32_t& value)
{
    const tinyxml2::XMLElement* child = Child(parent, name);
    if (!child)
        return false;
    // The plug-in writes whole numbers: one that is none is no number the
    // message could be acted on by, not the digits it begins with.
    std::string text;
    return !TextOf(child, text) || ReadWholeInt(text, value);
}

bool ReadWholeInt(const std::string& text, int32_t& value)
{
    return ParseDbInteger(text.c_str(), value);
}

void WalkEntries(const tinyxml2::XMLElement* start, const char* entry, int32_t count,
                 const std::function<void(const std::string& text, bool hasText)>& add)
{
    const tinyxml2::XMLElement* element = start;
    for (int32_t k = 0; element && k < count; ++k)
    {
        element = element->NextSiblingElement(entry);
        if (!element)
            return;
        std::string value;
        const bool hasText = TextOf(element, value);
        add(value, hasText);
    }
}

int32_t ParseInt(const std::string& text)
{
    size_t k = 0;
    while (k < text.size() && std::isspace(static_cast<unsigned char>(text[k])))
        ++k;
    bool negative = false;
    if (k < text.size() && (text[k] == '+' || text[k] == '-'))
        negative = text[k++] == '-';
    long long value = 0;
    for (; k < text.size() && text[k] >= '0' && text[k] <= '9'; ++k)
    {
        value = value * 10 + (text[k] - '0');
        if (value > static_cast<long long>(INT32_MAX) + 1)
            value = static_cast<long long>(INT32_MAX) + 1;
    }
    if (negative)
        value = -value;
    if (value > INT32_MAX)
        value = INT32_MAX;
    return static_cast<int32_t>(value);
}
}  // namespace PluginXml
