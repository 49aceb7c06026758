#pragma once
/// The plug-ins' XML form: one line, the declaration written as the plug-ins
/// expect it ("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>"), texts passed
/// through as bytes. The writer is our own because the plug-ins compare the
/// text with what the old serialiser produced (five entities escaped, bytes
/// below 32 as "&#xNN;"); reading goes through tinyxml2.
#include <tinyxml2.h>

#include <cstdint>
#include <functional>
#include <string>

class CPluginXmlWriter
{
public:
    /// Starts the document with its declaration and opens `root`.
    explicit CPluginXmlWriter(const char* root);
    /// One child holding `value`; an empty value gives "<name></name>".
    CPluginXmlWriter& Text(const char* name, const std::string& value);
    CPluginXmlWriter& Int(const char* name, long value);
    CPluginXmlWriter& Open(const char* name);
    CPluginXmlWriter& Close(const char* name);
    /// Closes the root and returns the document.
    std::string Finish();
    /// A root without children, written as an empty-element tag.
    static std::string EmptyDocument(const char* root);

    /// The five entities escaped, tab, line feed and carriage return as
    /// "&#xNN;", every other byte below 32, and U+FFFE and U+FFFF, left out
    /// (XML 1.0 has no place for them, not even as a reference).
    static std::string Escape(const std::string& value);

private:
    std::string m_root;
    std::string m_text;
};

/// Reading helpers over a parsed document.
namespace PluginXml
{
/// Parses `xml`; the root element of that exact name, or null.
const tinyxml2::XMLElement* Root(tinyxml2::XMLDocument& document, const std::string& xml, const char* root);
/// The first child element of that name, or null.
const tinyxml2::XMLElement* Child(const tinyxml2::XMLElement* parent, const char* name);
/// Whether the element's first child node is text; `value` gets it.
bool TextOf(const tinyxml2::XMLElement* element, std::string& value);
/// Looks the child up; false when it is missing. Its text, if any, goes into
/// `value`, which otherwise keeps what it held.
bool ReadText(const tinyxml2::XMLElement* parent, const char* name, std::string& value);
/// As ReadText for a number: a text that is no whole 32-bit number ("1abc",
/// "99999999999") is refused too, with `value` kept.
bool ReadInt(const tinyxml2::XMLElement* parent, const char* name, int32_t& value);
/// A plug-in's number read whole (blanks around it and a sign allowed);
/// false, `value` kept, when the text is no whole 32-bit number.
bool ReadWholeInt(const std::string& text, int32_t& value);
/// Walks up to `count` siblings named `entry` that follow `start`, handing
/// each one's text on with whether it had any; fewer simply end the walk.
void WalkEntries(const tinyxml2::XMLElement* start, const char* entry, int32_t count,
                 const std::function<void(const std::string& text, bool hasText)>& add);
/// Leading blanks, an optional sign and decimal digits up to the first other
/// character; 0 without digits; held to the 32-bit range. For the program's
/// own texts only: a plug-in's numbers are read whole (ReadWholeInt).
int32_t ParseInt(const std::string& text);
}  // namespace PluginXml
