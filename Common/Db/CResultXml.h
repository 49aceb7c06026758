#pragma once
/// The answer of one select as the service sends it: a "Response" element
/// holding one element per row (the first named "Table", then every element
/// that follows it), each holding one element per column.
#include <wx/string.h>
#include <tinyxml2.h>
#include <string>

class CResultXml
{
public:
    /// Parses the answer. An empty answer is a valid result without rows.
    explicit CResultXml(const std::string& answer);
    CResultXml(const char* answer, size_t length);

    CResultXml(const CResultXml&) = delete;
    CResultXml& operator=(const CResultXml&) = delete;

    /// True for a non-empty answer that does not parse or has no "Response".
    bool IsMalformed() const { return m_malformed; }
    /// What was wrong with a malformed answer, for the log.
    const wxString& Problem() const { return m_problem; }

    /// The first row, or null.
    const tinyxml2::XMLElement* FirstRow() const { return m_firstRow; }
    /// The row after `row`, or null. Text and comments between rows are no rows.
    static const tinyxml2::XMLElement* NextRow(const tinyxml2::XMLElement* row)
    {
        return row->NextSiblingElement();
    }

    /// The raw text of the row's first column element with exactly this
    /// name; null when the element is missing, empty or holds no text.
    static const char* RawColumn(const tinyxml2::XMLElement* row, const char* name);
    /// The raw text of an element (its first child when that is text).
    static const char* RawText(const tinyxml2::XMLElement* element);
    /// The decoded text of a column; empty when absent.
    static wxString Column(const tinyxml2::XMLElement* row, const char* name);

private:
    void Parse(const char* answer, size_t length);

    tinyxml2::XMLDocument m_doc;
    const tinyxml2::XMLElement* m_firstRow = nullptr;
    bool m_malformed = false;
    wxString m_problem;
};
