#include "src/printlist/FinalOutputCheck.h"

#include "Common/Db/QueryRunners.h"
#include "Common/Db/SqlText.h"
#include "Common/Prefs/CReadPrefs.h"
#include "src/printlist/CPrintAdController.h"

wxString StationActionCountSql(bool preprint, const wxString& adNumber)
{
    const wxString tabs('\t', 12);
    const wxString status =
        preprint ? "(select KVP.PRODSTATUSID from KV_PREPRINTINFO KVP INNER JOIN " + tabs +
                       "aopreprintinfo AOP ON KVP.PREPRINTINFOID = AOP.ID WHERE AOP.PREPRINTNUMBER = " +
                       SqlQuote(adNumber) + ")"
                 : "(SELECT A.PRODSTATUSID FROM AOADINFO " + tabs + "A WHERE ADNUMBER = " + SqlQuote(adNumber) + ")";
    return "select count(1) from KV_STATIONACTION a inner join KV_STATIONSTATUS s on " + tabs +
           "s.stationid = a.stationid and s.statusid = " + status +
           " where a.actionid = (select id from aoprodaction where " + tabs + "name ='Create Final Output')";
}

bool WalkFinalOutputRows(const std::vector<int>& rows, const std::function<std::optional<bool>(int row)>& check)
{
    bool result = false;
    for (int row : rows)
    {
        if (const std::optional<bool> allowed = check(row))
            result = *allowed;
        if (!result)
            return false;
    }
    return result;
}

bool CanCreateFinalOutput(const std::vector<int>& rows)
{
    CPrintAdController* controller = CPrintAdController::Instance();
    CReadPrefs* prefs = CReadPrefs::Instance();
    if (!controller || !prefs)
        return false;
    return WalkFinalOutputRows(rows, [&](int row) -> std::optional<bool> {
        if (!controller->IsInside(row))
            return false;
        const CPrintAdSearch& ad = controller->GetRow(row);
        prefs->SelectProdGroup(ad.m_nProdGroupId);
        if (prefs->Text(CReadPrefs::IsAutoCreateFinalOutput) != "1")
            return std::nullopt;
        // An unanswered count offers nothing rather than a command that fails.
        wxString count;
        if (!RunScalarQuery(StationActionCountSql(ad.m_bPreprint, ad.m_strAdNumber), count))
            return false;
        return count != "0";
    });
}
