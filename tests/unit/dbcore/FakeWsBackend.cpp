#include "FakeWsBackend.h"

std::vector<std::string> FakeWsBackend::Sent() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_sent;
}

std::vector<std::string> FakeWsBackend::Urls() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_urls;
}

void FakeWsBackend::ClearSent()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_sent.clear();
    m_urls.clear();
}

int FakeWsBackend::ExecuteSelect(const char* url, const std::string& sql, std::string& xml)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_sent.push_back(sql);
    m_urls.push_back(url ? url : "");
    const auto it = m_selects.find(sql);
    if (it == m_selects.end())
        return m_unknownStatus;
    if (it->second.status == 0)
        xml = it->second.xml;
    return it->second.status;
}

int FakeWsBackend::DoDatabaseWrite(const char* url, const std::string& sql, bool& updated)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_sent.push_back(sql);
    m_urls.push_back(url ? url : "");
    const auto it = m_writes.find(sql);
    if (it == m_writes.end())
        return m_unknownStatus;
    if (it->second.status == 0)
        updated = it->second.updated;
    return it->second.status;
}

std::string ResultXml(const std::vector<std::vector<std::pair<std::string, std::string>>>& rows)
{
    std::string xml = "<Response>";
    for (const auto& row : rows)
    {
        xml += "<Table>";
        for (const auto& [name, value] : row)
            xml += "<" + name + ">" + value + "</" + name + ">";
        xml += "</Table>";
    }
    return xml + "</Response>";
}
