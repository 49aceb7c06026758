/*
 * Gathers from the shares the PDF and EPS files and the preflight results that belong to one print
 * list row. The row gives a base path (folder plus ad number), from which page names are built for
 * a preprint; names found on disk go into the result. Collecting the logs then goes on to the ad's
 * camera-ready components, which it gets from the database. Working out the base path also
 * switches the shared preferences to the row's production group, and they stay there afterwards.
 */
#include "src/printlist/PreflightFiles.h"
#include "Common/Db/CDbSelect.h"
#include "platform/AsciiCase.h"

#include "Common/Db/QueryRunners.h"
#include "Common/Files/AnyCaseExtension.h"
#include "Common/Files/ShareFiles.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/RefData/CProductionGroupTbl.h"
#include "Common/Session/CUtilsDb.h"
#include "Common/Session/ComponentFolders.h"
#include "src/printlist/AdFoldersAndTimeLeft.h"
#include "src/printlist/CPrintAdController.h"

#include <algorithm>

namespace
{
/// The preprint's pages: page count times sides, each at least 1.
int PagesOf(const CPrintAdController& controller, int row)
{
    if (!controller.IsPreprint(row))
        return 0;
    const CPrintAdSearch& ad = controller.GetRow(row);
    // A count of 0 is taken as 1, so 0 pages with 2 sides still gives 2 names.
    return std::max(1, ad.m_nPageCount) * std::max(1, ad.m_nSides);
}

/// Ad folder and number of the row, with the row's group made current.
wxString BaseOf(const CPrintAdController& controller, int row)
{
    // Joined without a separator, so the folder has to end with one.
    const wxString base = GetAdFolder(row) + controller.GetAdNumber(row);
    if (CReadPrefs* prefs = CReadPrefs::Instance())
        prefs->SelectProdGroup(controller.GetProdGroupId(row));
    return base;
}
}  // namespace

// For base X, 2 pages and "Both" the order is X_P1.pdf, X_P2.pdf, X_P1.eps, X_P2.eps. An ad that
// is no preprint gets one name per kind and ignores `pages`. A work flow other than the exact
// "PDF", "EPS" or "Both", an empty one included, gives no names.
std::vector<wxString> PreflightFileNames(const wxString& base, bool preprint, int pages, const wxString& workFlow)
{
    std::vector<wxString> names;
    for (const char* kind : {"PDF", "EPS"})
    {
        if (workFlow != kind && workFlow != "Both")
            continue;
        const wxString ending = wxString(".") + AsciiLower(wxString(kind));
        if (!preprint)
            names.push_back(base + ending);
        for (int page = 1; preprint && page <= pages; ++page)
            names.push_back(wxString::Format("%s_P%d%s", base, page, ending));
    }
    return names;
}

std::vector<wxString> CollectPreflightFiles(int row)
{
    const CPrintAdController* controller = CPrintAdController::Instance();
    if (!controller || !controller->IsInside(row))
        return {};
    const wxString base = BaseOf(*controller, row);
    const CReadPrefs* prefs = CReadPrefs::Instance();
    // Read after BaseOf has selected the row's group; read earlier, it could be the setting of
    // whichever group was current before.
    const wxString workFlow = prefs ? prefs->GetWorkFlow() : wxString();
    std::vector<wxString> existing;
    for (const wxString& name :
         PreflightFileNames(base, controller->IsPreprint(row), PagesOf(*controller, row), workFlow))
        if (const wxString found = FindShareFileAnyExtensionCase(name); !found.empty())
            existing.push_back(found);
    return existing;
}

// Appends to `logs` without clearing it: first the ad's own results, in page order for a preprint,
// then those of its components.
void CollectPreflightLogs(int row, std::vector<wxString>& logs)
{
    const CPrintAdController* controller = CPrintAdController::Instance();
    if (!controller || !controller->IsInside(row))
        return;
    const wxString base = BaseOf(*controller, row);
    std::vector<wxString> bases;
    if (controller->IsPreprint(row))
        for (int page = 1; page <= PagesOf(*controller, row); ++page)
            bases.push_back(wxString::Format("%s_P%d", base, page));
    else
        bases.push_back(base);
    for (const wxString& one : bases)
    {
        const wxString log = FindPreflightResultFiles(one);
        if (!log.empty())
            logs.push_back(log);
    }
    CollectComponentPreflightLogs(row, logs);
}

wxString ComponentPreflightSql(int adId)
{
    return wxString::Format("SELECT KVA.GRAPHICADLOGOID AS COL1, KV.ASSIGNEDPRODUCTIONGROUP AS COL2 FROM "
                            "KV_GRAPHICASADINFO KVA INNER JOIN KV_GRAPHICADLOGO KV ON KV.GRAPHICADLOGOID = "
                            "KVA.GRAPHICADLOGOID AND KVA.ISCAMERAREADY = 1 AND KVA.ADINFOID = %d ",
                            adId);
}

void CollectComponentPreflightLogs(int row, std::vector<wxString>& logs)
{
    const CPrintAdController* controller = CPrintAdController::Instance();
    if (!controller || !controller->IsInside(row))
        return;
    std::vector<wxString> components, groups;
    // When the query fails, the logs the caller has collected so far stay in the list.
    if (!AppendTwoColumnQuery(ComponentPreflightSql(controller->GetRow(row).m_nAdId), components, groups))
        return;
    const CProductionGroupTbl* groupTable = CProductionGroupTbl::Instance();
    // The two columns run in step: entry i of both comes from the same row.
    for (size_t i = 0; i < components.size() && i < groups.size(); ++i)
    {
        // A group without a known name does not skip the component: its path is built with an
        // empty group name.
        const wxString* groupName = NameOfAnswerId(groupTable, groups[i], "the component's production group");
        const wxString folder = BuildComponentFilePath(groupName ? *groupName : wxString(), components[i]);
        // The first component without its folder ends the collection.
        if (folder.length() < 3 || !ShareFolderExists(folder))
            return;
        const wxString log = FindPreflightResultFiles(folder + components[i]);
        if (!log.empty())
            logs.push_back(log);
    }
}
