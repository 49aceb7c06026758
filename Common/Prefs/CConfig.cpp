#include "Common/Prefs/CConfig.h"
#include "Common/Log/CLogWriter.h"
#include "platform/AtomicFile.h"
#include "platform/SystemPaths.h"

#include <tinyxml2.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <string>

namespace
{
std::mutex g_lock;
CConfig* g_instance = nullptr;
// A few switches: a file far larger was not written as this configuration.
const size_t kConfigLimit = 1024 * 1024;

// The value of an element's last child: its text when it holds only text.
std::string ElementText(const tinyxml2::XMLElement* element)
{
    const tinyxml2::XMLNode* last = element->LastChild();
    return last && last->Value() ? last->Value() : "";
}
}

CConfig* CConfig::Instance()
{
    std::lock_guard<std::mutex> guard(g_lock);
    if (!g_instance)
        g_instance = new CConfig("Config.xml");
    return g_instance;
}

void CConfig::Reset()
{
    std::lock_guard<std::mutex> guard(g_lock);
    delete g_instance;
    g_instance = nullptr;
}

CConfig::CConfig(const wxString& file)
{
    tinyxml2::XMLDocument doc;
    // Only a plain file is read: a pipe or a device standing at the name
    // would hold the start for good. A link to a plain file is one.
    std::string bytes;
    int openError = 0;
    if (!ReadLocalPlainFile(file, kConfigLimit + 1, bytes, &openError, FileLinks::Followed))
    {
        if (openError == ENOENT || openError == ENOTDIR)
            KVLOG("Config.xml not found, default settings used", file);
        else if (openError == 0)
            KVLOG("Config.xml is not a plain file, default settings used", file);
        else
            KVLOG("Config.xml could not be opened, default settings used",
                  file + ": " + wxString::FromUTF8(std::strerror(openError)));
        return;
    }
    if (bytes.size() > kConfigLimit)
    {
        KVLOG("Config.xml is too large to be a configuration, default settings used", file);
        return;
    }
    const tinyxml2::XMLError parsed = doc.Parse(bytes.data(), bytes.size());
    if (parsed != tinyxml2::XML_SUCCESS)
    {
        KVLOG("Config.xml could not be read, default settings used",
              file + ": " + wxString::FromUTF8(doc.ErrorStr()));
        return;
    }

    const tinyxml2::XMLElement* root = doc.FirstChildElement("Kestrovan");
    const tinyxml2::XMLElement* section = root ? root->FirstChildElement("KestrovanConfig") : nullptr;
    const tinyxml2::XMLElement* anchor = section ? section->FirstChildElement("MacLogFilePath") : nullptr;
    if (!anchor)
    {
        KVLOG("Config.xml has no Kestrovan/KestrovanConfig/MacLogFilePath, default settings used", file);
        return;
    }

    // The settings are the elements after "MacLogFilePath", by position.
    const tinyxml2::XMLElement* setting = anchor->NextSiblingElement();
    if (!setting)
        return;
    if (ElementText(setting) == "%temp%")
        m_traceLogPath = (CSystemPaths::TempFolder() + "/KestrovanLog.log").utf8_string();
    bool* const switches[] = {&m_oracleJoins, &m_logQueries, &m_logSearchTime};
    for (int position = 0; position < 4; ++position)
    {
        setting = setting->NextSiblingElement();
        if (!setting)
            break;
        if (position == 0)
            m_traceLevel = ElementText(setting);
        else if (ElementText(setting) == "1")
            *switches[position - 1] = true;
    }
}
