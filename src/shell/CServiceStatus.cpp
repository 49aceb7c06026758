/*
 * Turns the rows of the service table into a fixed-order list of entries and remembers between
 * readings whether the service was reachable. A failed reading yields no rows, so every entry
 * comes out as stopped.
 */
#include "src/shell/CServiceStatus.h"

#include "Common/Base/Prompt.h"
#include "Common/Db/CDbSelect.h"
#include "Common/Db/WebserviceErrors.h"
#include "Common/Log/CLogWriter.h"

const std::array<const char*, CServiceStatus::kServiceCount>& CServiceStatus::ServiceNames()
{
    static const std::array<const char*, kServiceCount> names = {
        "KestrovanPurgingService", "KVPreflightService",  "CameraReadyService", "KestrovanSetupService",
        "KestrovanAdChangeService", "QuenmarkWatchService", "ReminderService",    "KVJobJacketService"};
    return names;
}

CServiceStatus::Entries CServiceStatus::FromRows(const std::vector<wxString>& names,
                                                 const std::vector<wxString>& addresses)
{
    // Slots follow the order of ServiceNames(), whatever the order of the rows. Unknown names are
    // ignored, the last of several rows with the same name wins, and a service without a row or
    // with an empty address ends as status 1.
    std::array<wxString, kServiceCount> found;
    for (size_t row = 0; row < names.size() && row < addresses.size(); ++row)
        for (int i = 0; i < kServiceCount; ++i)
            if (names[row] == ServiceNames()[i])
                found[i] = addresses[row];
    Entries entries;
    for (int i = 0; i < kServiceCount; ++i)
    {
        entries[i].status = found[i].empty() ? 1 : 0;
        entries[i].address = found[i];
    }
    return entries;
}

CServiceStatus::Entries CServiceStatus::Read()
{
    std::vector<wxString> names;
    std::vector<wxString> addresses;
    CDbSelect select;
    if (select.Run("SELECT SERVICENAME AS COL1, IPADDRESS AS COL2 FROM KV_SERVICES", DbFailure::Quiet))
    {
        if (m_inOutage)
            KVLOG("Webservice", "reachable again");
        m_inOutage = false;
        // Each successful reading moves the baseline. If it stands at 3 and another failure then
        // shows a fourth box, the next failed reading finds 4 and stays silent.
        m_boxesWhenReachable = WebserviceErrorBoxesShown();
        for (const tinyxml2::XMLElement* row = select.FirstRow(); row; row = CResultXml::NextRow(row))
        {
            names.push_back(CResultXml::Column(row, "COL1"));
            addresses.push_back(CResultXml::Column(row, "COL2"));
        }
    }
    else if (!m_inOutage)
    {
        // Once per outage: the status dots keep showing it afterwards. A
        // box of a road that failed already told of it, and one the user is
        // answering (Exit's question, say) is not covered by this one.
        m_inOutage = true;
        // The outage flag is already set here, so a reading made while the box below is open
        // doesn't show a second one.
        KVLOG("Webservice", "unreachable");
        if (WebserviceErrorBoxesShown() == m_boxesWhenReachable && OpenPromptBoxes() == 0)
            ShowWebserviceError();
    }
    return FromRows(names, addresses);
}
