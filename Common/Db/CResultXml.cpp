#include "Common/Db/CResultXml.h"
#include "Common/Db/DbText.h"

CResultXml::CResultXml(const std::string& answer)
    : m_doc(true, tinyxml2::PRESERVE_WHITESPACE)
{
    Parse(answer.data(), answer.size());
}

CResultXml::CResultXml(const char* answer, size_t length)
    : m_doc(true, tinyxml2::PRESERVE_WHITESPACE)
{
    Parse(answer, length);
}

void CResultXml::Parse(const char* answer, size_t length)
{
    size_t start = 0;
    while (start < length && (answer[start] == ' ' || answer[start] == '\t' || answer[start] == '\r' ||
                              answer[start] == '\n'))
        ++start;
    if (start == length)
        return;
    if (m_doc.Parse(answer, length) != tinyxml2::XML_SUCCESS)
    {
        m_malformed = true;
        m_problem = wxString::FromUTF8(m_doc.ErrorStr());
        return;
    }
    const tinyxml2::XMLElement* response = m_doc.FirstChildElement("Response");
    if (!response)
    {
        m_malformed = true;
        m_problem = "The answer has no Response element";
        return;
    }
    m_firstRow = response->FirstChildElement("Table");
}

const char* CResultXml::RawText(const tinyxml2::XMLElement* element)
{
    if (!element)
        return nullptr;
    const tinyxml2::XMLNode* child = element->FirstChild();
    if (!child || !child->ToText())
        return nullptr;
    return child->Value();
}

const char* CResultXml::RawColumn(const tinyxml2::XMLElement* row, const char* name)
{
    return RawText(row->FirstChildElement(name));
}

wxString CResultXml::Column(const tinyxml2::XMLElement* row, const char* name)
{
    return DecodeDbText(RawColumn(row, name));
}
