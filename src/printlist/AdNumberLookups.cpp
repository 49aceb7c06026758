/*
 * Turns an ad number or id into what commands need without a list row: its folders, its fitness as
 * a pickup, its gutter size and its mail recipients. Most paths first read the ad's production
 * group from the database and then make it current in the shared CReadPrefs, because folder layout
 * and status settings are read from there afterwards. That selection outlasts the call, so later
 * preference reads see the last ad's group. Throughout, a failed read is reported apart from an
 * answer that found nothing, and callers must keep the two apart.
 */
#include "src/printlist/AdNumberLookups.h"
#include "Common/Db/CDbSelect.h"
#include "src/printlist/PrintListFiles.h"

#include "Common/Db/QueryRunners.h"
#include "Common/Db/SqlText.h"
#include "Common/Files/AnyCaseExtension.h"
#include "Common/Files/ShareFiles.h"
#include "Common/Log/CLogWriter.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/Text/CUtils.h"
#include "Common/Text/NumberText.h"

#include <wx/log.h>

namespace
{
/// Creates the folder (not its archive twin) level by level; a failure only
/// reaches the toolkit's log, and the caller goes on with the path.
void Create(const wxString& windowsFolder)
{
    if (!ShareMakeFolder(windowsFolder))
        wxLogError("Could not create the folder %s", windowsFolder);
}

/// The ad's production group; empty when it has none. False when it could
/// not be read (the box shown).
bool ProdGroupOfAd(const wxString& adNumber, wxString& group)
{
    std::vector<wxString> groups;
    if (!RunListQuery(
            "SELECT AssignedProductionGroup as COL FROM AOADINFO WHERE AdNumber = '" + SqlEscape(adNumber) + "'",
            groups))
        return false;
    // An unknown ad number and an ad without a group both give an empty group and true; of several
    // rows the first counts.
    group = groups.empty() ? wxString() : groups.front();
    return true;
}
}  // namespace

// One query brings the group and the customer, the group's preferences give the roots and the
// template, and both paths then grow side by side. The archive path is handed over only at the
// end, so every early return leaves the caller's value as it was.
wxString MakeAdFolderForAdNumber(const wxString& adNumber, wxString& archiveFolder, bool preprint, bool* unread)
{
    if (adNumber.length() <= 3)
        return wxString();
    // Both statements return the group first and the primary orderer's name second, so the code
    // below serves either kind. DISTINCT folds the repeats that several run-schedule rows of one
    // ad would bring.
    const wxString sql =
        preprint ? " select distinct kv.AssignedProductionGroup AS COL1, K.Name1 AS COL2 from aopreprintinfo AI inner "
                   "join kv_preprintinfo KV on kv.preprintinfoid = ai.id inner join aoprprunschedule ARS on AI.Id = "
                   "ARS.preprintid inner join AOORDERCUSTOMERS J on ARS.AdOrderId = J.AdOrderId and "
                   "J.primaryordererflag = 1 inner join Customers K ON J.CUSTOMERID = K.ACCOUNTID and "
                   "AI.preprintnumber = '^1' "
                 : "SELECT DISTINCT AOADINFO.ASSIGNEDPRODUCTIONGROUP as COL1, CUSTOMER.Name1 as COL2 FROM CUSTOMER, "
                   "AoAdInfo, AoOrderCustomers, AoAdRunSchedule WHERE Customer.AccountID = "
                   "AoOrderCustomers.CustomerID AND AoOrderCustomers.AdOrderID = AoAdRunSchedule.AdOrderID AND "
                   "AoOrderCustomers.orderedby = 1 and AoOrderCustomers.primaryordererflag = 1 AND "
                   "AoAdRunSchedule.AdID = AoAdInfo.ID AND AoAdInfo.AdNumber IN ('^1')";
    std::vector<wxString> groups;
    std::vector<wxString> customers;
    if (!RunTwoColumnQuery(FillSqlTemplate(sql, {SqlEscape(adNumber)}), groups, customers))
    {
        // The flag is only ever set here, never cleared: the caller has to start it at false, as
        // CheckPickupAd does.
        if (unread)
            *unread = true;
        return wxString();
    }
    if (groups.empty() || groups.front().empty() || customers.front().empty())
        return wxString();
    CReadPrefs* prefs = CReadPrefs::Instance();
    // This has to come before the preference reads below: the zero padding, the roots and the
    // folder template are to be this group's, not those of the ad handled before.
    if (!SelectAnswerGroup(prefs, groups.front()))
    {
        if (unread)
            *unread = true;
        return wxString();
    }

    wxString number = adNumber;
    // The 13 characters include the dash and the suffix: "1234567-01" has 10, gets three zeros and
    // becomes "0001234567-01". The length test also keeps the unsigned subtraction from wrapping
    // for longer numbers, which stay as they are.
    if (prefs->GetPrefsAppIsRemoveLeadZero() == "0" && number.length() < 13)
        number = wxString(13 - number.length(), '0') + number;
    if (prefs->Int(CReadPrefs::GroupByAdNumber) != 0)
    {
        // The search runs from the end, so only the last suffix is cut: "0001234567-01" becomes
        // "0001234567".
        const int dash = number.Find('-', true);
        number = dash == wxNOT_FOUND ? wxString() : number.Left(static_cast<size_t>(dash));
    }
    wxString customer = customers.front();
    SanitizeFileName(customer);

    wxString folder = prefs->GetRootPath() + "\\";
    wxString archive = prefs->GetPrefsAdFolderArchivePath() + "\\";
    // Each call adds one level to both paths but creates only the live folder. The order of the
    // calls is therefore the order of the levels, parent before child.
    auto descend = [&](const wxString& level) {
        folder += level + "\\";
        archive += level + "\\";
        Create(folder);
    };
    const wxString pattern = prefs->GetAdFolderStruct();
    // The template is compared as a whole text, not parsed. Any text other than these first two
    // gets the order-group layout, and the customer level is added there only on an exact match
    // with the third.
    if (pattern == "{Root path}\\{Order}")
        descend(number);
    else if (pattern == "{Root path}\\{Customer}\\{Order}")
    {
        descend(customer);
        descend(number);
    }
    else
    {
        const int32_t n = prefs->Int(CReadPrefs::GroupBy);
        wxString orderGroup = number;
        if (n > 0)
        {
            // The last n characters become "x", which gathers neighbouring orders in one folder:
            // with n = 3, "0001234567" goes under "0001234xxx". An n beyond the length is cut down
            // to it, giving a name of x's only; with n of 0 or less the group level repeats the
            // number.
            const size_t cut = std::min(static_cast<size_t>(n), orderGroup.length());
            orderGroup = orderGroup.Left(orderGroup.length() - cut) + wxString(cut, 'x');
        }
        descend(orderGroup);
        descend(number);
        if (pattern == "{Root path}\\{Order Group}\\{Order}\\{Customer}")
            descend(customer);
    }
    archiveFolder = archive;
    return folder;
}

// The document is looked for before any status is compared, so an ad that lacks one answers 2 even
// when its status would forbid the pickup. Asking has a side effect: the ad's live folder is
// created where it is missing.
int32_t CheckPickupAd(const wxString& adNumber, int32_t application, wxString& archiveFolder, bool preprint)
{
    // The escaped form is for the statements here only. Folder and file names take the raw number,
    // and MakeAdFolderForAdNumber escapes it itself, so passing this one on would double the
    // quotes twice.
    const wxString number = SqlEscape(adNumber);
    const wxString query1 = FillSqlTemplate(
        preprint ? "Select P.Name AS COL1 , KV.ASSIGNEDPRODUCTIONGROUP as COL2 from AoAdProdStatus P INNER JOIN "
                   "KV_PREPRINTINFO KV ON P.ID = KV.ProdStatusId INNER JOIN AOPREPRINTINFO A ON A.ID = "
                   "KV.PREPRINTINFOID AND A.PREPRINTNUMBER = '^1'"
                 : "Select P.Name AS COL1 ,A.ASSIGNEDPRODUCTIONGROUP as COL2 from AoAdProdStatus P INNER JOIN "
                   "AOADINFO A ON P.ID = A.ProdStatusId where A.AdNumber = '^1'",
        {number});
    KVLOG("Query1:", query1);
    std::vector<wxString> statuses;
    std::vector<wxString> groups;
    // What it rests on not read decides nothing: no question on a status,
    // group or folder nobody read (the box told why).
    if (!AppendTwoColumnQuery(query1, statuses, groups))
        return -1;
    const wxString status = statuses.empty() ? wxString() : statuses.front();
    const wxString group = groups.empty() ? wxString() : groups.front();
    KVLOG("ProdGroupId", group);

    // Stays empty when the ad has no numeric group or the group has no maintenance setting, and
    // the comparison at the end then skips it.
    wxString maintenanceStatus;
    wxString groupId;
    if (!group.empty() && SqlCheckedInt(group, groupId))
    {
        const wxString query2 = FillSqlTemplate(
            "SELECT AO.NAME FROM AOADPRODSTATUS AO INNER JOIN KV_ADMAINTAINENCESCENARIO KV ON AO.ID = KV.ADSTATUS "
            "INNER JOIN KV_MAINTAINENCESETTINGS MS ON KV.ID = MS.ADSCENARIOID AND MS.PRODGROUPID = ^1",
            {groupId});
        KVLOG("Query2:", query2);
        std::vector<wxString> names;
        if (!RunListQuery(query2, names))
            return -1;
        if (!names.empty())
            maintenanceStatus = names.front();
    }

    CReadPrefs* prefs = CReadPrefs::Instance();
    const wxString finalStatus = prefs->GetFinalStatus();
    if (!SelectAnswerGroup(prefs, group))
        return -1;

    // An empty folder can mean "not found" as well as "not read"; only this flag tells them apart,
    // and only the second ends with -1.
    bool unread = false;
    const wxString folder = MakeAdFolderForAdNumber(adNumber, archiveFolder, preprint, &unread);
    if (unread)
        return -1;
    const char* first = application == 1 ? ".qxd" : ".qxp";
    const char* second = application == 1 ? ".indd" : ".qxd";
    bool found = false;
    // The live folder is tried before the archive, and the first hit spares the remaining share
    // look-ups. The file carries the number as given, even where the folder's name was padded or
    // cut: "1234567-01.indd" may lie in "0001234567".
    for (const wxString& base : {folder + adNumber, archiveFolder + adNumber})
        if (!found && (ShareFileExistsAnyExtensionCase(base + first) || ShareFileExistsAnyExtensionCase(base + second)))
            found = true;
    if (!found)
        return 2;

    // A group that names no final-output status has no ad at it.
    const wxString createStatus = prefs->GetPrefsCreateAdStatus();
    if (prefs->GetPrefsIsCreateAdCheck() != "0" && !createStatus.empty() && status == createStatus)
        return 0;
    // A maintenance status of "-1" counts as none set, just like an empty one.
    if (!maintenanceStatus.empty() && maintenanceStatus != "-1" && maintenanceStatus == status)
        return 0;
    if (finalStatus == status)
        return 0;
    return 1;
}

// An id that is no number is answered like an ad without a gutter size: true, with nothing
// changed.
bool GetGutterSize(const wxString& adId, wxString& gutterName, wxString& gutterSize)
{
    wxString id;
    if (!SqlCheckedInt(adId, id))
        return true;
    std::vector<wxString> names;
    std::vector<wxString> sizes;
    // The inner select is compared with "=", so it must yield one row at most; a second gutter row
    // for the ad would make the statement fail. SetGutterSize updates an existing row instead of
    // adding one for that reason.
    if (!AppendTwoColumnQuery(FillSqlTemplate("SELECT Name as COL1, GutterSize as COL2 FROM KV_GUTTERSIZE WHERE ID = "
                                         "(SELECT GUTTERSIZEID FROM KV_ADINFOASGUTTERSIZE WHERE AOADINFOID = ^1) ",
                                         {id}),
                              names, sizes))
        return false;
    // Name and size are handed over as a pair or not at all, so the caller never gets one without
    // the other.
    if (!names.empty() && !sizes.empty() && !names.front().empty() && !sizes.front().empty())
    {
        gutterName = names.front();
        gutterSize = sizes.front();
    }
    return true;
}

// The out-values are filled as the reads go along, so after false some may already be set and none
// should be used. Sides and page count are written for preprints only; a print ad leaves the
// caller's values.
bool GetMailRecipients(const wxString& adNumber, bool preprint, wxString& customerName,
                       std::vector<wxString>& addresses, wxString& sides, int32_t& pageCount, bool salesRep)
{
    const wxString number = SqlEscape(adNumber);
    wxString group = "-1";
    if (preprint)
    {
        // A preprint without a stored page count is taken as 0 pages, so the missing value does
        // not end the call as an unreadable number.
        wxString pages = "0";
        wxString g;
        wxString s;
        wxString p;
        // A preprint whose group, sides and pages could not be read gets no
        // mail on guessed ones: the user has seen why.
        if (!RunThreeScalarQuery(FillSqlTemplate("SELECT KV_PREPRINTINFO.AssignedProductionGroup AS COL1, "
                                                "AOPREPRINTINFO.SIDES AS COL2, AOPREPRINTINFO.PageCount AS COL3 FROM "
                                                "AOPREPRINTINFO INNER JOIN KV_PREPRINTINFO ON "
                                                "KV_PREPRINTINFO.PREPRINTINFOID = AOPREPRINTINFO.ID WHERE "
                                                "AOPREPRINTINFO.PREPRINTNUMBER = '^1'",
                                                {number}),
                                 g, s, p))
            return false;
        if (!g.empty())
            group = g;
        if (!p.empty())
            pages = p;
        sides = s;
        if (!ReadAnswerInt(pages, pageCount, "the preprint's page count"))
            return false;
    }
    else if (!ProdGroupOfAd(adNumber, group))
        return false;
    // No out-value carries the group: the caller gets it as the current one in the preferences,
    // which stays selected after the return.
    if (!SelectAnswerGroup(CReadPrefs::Instance(), group))
        return false;

    wxString recipients;
    // The sales rep is the seller of the ad's order; the customer's addresses come from the
    // order's documents of type 3. Neither statement folds repeats, so an ad with several
    // run-schedule rows can bring the same address more than once.
    if (salesRep)
        recipients = preprint ? "SELECT U.EMAILADDRESS FROM USRUSERS U INNER JOIN AOADORDER A ON U.USERID = "
                                "A.SELLERID INNER JOIN AOPRPRUNSCHEDULE G ON G.ADORDERID = A.ID INNER JOIN "
                                "AOPREPRINTINFO AP ON G.PREPRINTID = AP.ID AND AP.PREPRINTNUMBER = '^1'"
                              : "SELECT U.EMAILADDRESS FROM USRUSERS U INNER JOIN AOADORDER A ON U.USERID = "
                                "A.SELLERID INNER JOIN AOADRUNSCHEDULE G ON A.ID = G.ADORDERID INNER JOIN AOADINFO "
                                "AD ON G.ADID = AD.ID AND AD.ADNUMBER = '^1' ";
    else
        recipients = wxString("SELECT  CustAdd.EMAILADDRESS as COL FROM  AODOCUMENTS Docs LEFT OUTER JOIN "
                              "CUSTOMERADDRESS CustAdd ON Docs.CUSTOMERADDRESSID = CustAdd.AddressID  INNER JOIN "
                              "AOADORDER AO ON Docs.AdOrderId = AO.ID ") +
                     (preprint ? "INNER JOIN AOPRPRUNSCHEDULE AR ON AO.ID = AR.AdOrderId INNER JOIN AOPREPRINTINFO "
                                 "AI ON AI.ID = AR.PreprintId AND AI.PREPRINTNUMBER = '^1' WHERE Docs.DOCTYPE = 3"
                               : "INNER JOIN AOADRUNSCHEDULE AR ON AO.ID = AR.AdOrderId INNER JOIN AOADINFO AI ON "
                                 "AI.ID = AR.ADID AND AI.ADNUMBER = '^1' WHERE Docs.DOCTYPE = 3");
    // An empty list with a successful read is a valid answer, so the caller has to expect true
    // without any address.
    if (!RunListQuery(FillSqlTemplate(recipients, {number}), addresses))
        return false;

    // Shared by both kinds, which works only while each select below names its run schedule G.
    // Orders that need no production are left out, so such an ad yields no customer name.
    const wxString joins = " INNER JOIN AoOrderCustomers J ON G.AdOrderId = J.AdOrderId AND J.orderedby = 1 and "
                           "J.primaryordererflag = 1 INNER JOIN AoAdOrder N ON G.AdOrderId = N.Id AND "
                           "N.ProductionRequiredFlag <> 0 INNER JOIN Customer K ON J.CustomerId = K.AccountId";
    const wxString customer =
        (preprint ? wxString("SELECT K.NAME1 FROM AOPREPRINTINFO A  INNER JOIN AOPRPRUNSCHEDULE G ON A.Id = "
                             "G.PREPRINTID AND A.PREPRINTNUMBER = '^1'")
                  : wxString("SELECT K.NAME1 FROM AoAdInfo A  INNER JOIN AoAdRunSchedule G ON A.Id = G.AdId AND "
                             "A.ADNUMBER = '^1'")) +
        joins;
    std::vector<wxString> names;
    if (!RunListQuery(FillSqlTemplate(customer, {number}), names))
        return false;
    if (!names.empty())
        customerName = names.front();
    return true;
}
