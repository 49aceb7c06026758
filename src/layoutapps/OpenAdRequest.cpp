#include "src/layoutapps/OpenAdRequest.h"

#include "Common/Prefs/CReadPrefs.h"
#include "Common/Text/CodePage.h"
#include "src/layoutapps/PluginXml.h"

using namespace PluginXml;
using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;

namespace
{
const char* Flag(bool value)
{
    return value ? "true" : "false";
}

void WriteList(CPluginXmlWriter& writer, const char* countName, const char* entryName,
               const std::vector<std::string>& entries)
{
    writer.Int(countName, static_cast<long>(entries.size()));
    for (const std::string& entry : entries)
        writer.Text(entryName, entry);
}

/// Up to the stated count of entries following the count element; an entry
/// without text becomes `whenEmpty`, or is skipped when that is null.
bool ReadList(const XMLElement* root, const char* countName, const char* entryName, const char* whenEmpty,
              std::vector<std::string>& into)
{
    const XMLElement* count = Child(root, countName);
    if (!count)
        return false;
    std::string text;
    int32_t wanted = 0;
    if (TextOf(count, text) && !ReadWholeInt(text, wanted))
        return false;
    WalkEntries(count, entryName, wanted, [&](const std::string& value, bool hasText) {
        if (hasText)
            into.push_back(value);
        else if (whenEmpty)
            into.push_back(whenEmpty);
    });
    return true;
}

bool ReadFlag(const XMLElement* root, const char* name, bool& flag)
{
    const XMLElement* child = Child(root, name);
    if (!child)
        return false;
    std::string text;
    if (TextOf(child, text))
        flag = text == "true";
    return true;
}
}  // namespace

std::string COpenAdRequest::RoundingForUnits(const std::string& depthUnits, const std::string& roundMM,
                                             const std::string& decimalPos)
{
    if (depthUnits == "Millimeters")
        return std::to_string(ParseInt(roundMM));
    return decimalPos;
}

std::string COpenAdRequest::ToXml() const
{
    std::string rounding = "0";
    if (const CReadPrefs* prefs = CReadPrefs::Instance())
        rounding = RoundingForUnits(ToSystemCodePage(prefs->GetDepthUnits()),
                                    ToSystemCodePage(prefs->Text(CReadPrefs::PrefsRoundMM)),
                                    ToSystemCodePage(prefs->GetDecimalPos()));
    CPluginXmlWriter w("OpenAdRequest");
    w.Text("ProdGroup", m_prodGroup)
        .Text("ColorCount", m_colorCount)
        .Text("ChangeStatusAcces", m_changeStatusAcces)
        .Text("ProdWidth", m_prodWidth)
        .Text("ProdDepth", m_prodDepth)
        .Text("RoundingMM", rounding)
        .Text("GutterWidth", m_gutterWidth)
        .Text("Status", m_status)
        .Text("CustomerName", m_customerName)
        .Text("AssignedTo", m_assignedTo)
        .Text("JointAdNumber", m_jointAdNumber)
        .Text("Order", m_order)
        .Text("Color", m_color)
        .Text("ProdComments", m_prodComments)
        .Text("StartDate", m_startDate)
        .Text("EndDate", m_endDate)
        .Text("Size", m_size)
        .Text("SalesRep", m_salesRep)
        .Text("SalesRepPhone", m_salesRepPhone)
        .Text("SalesRepExt", m_salesRepExt)
        .Text("OrderEntry", m_orderEntry)
        .Text("OrderEntryPhone", m_orderEntryPhone)
        .Text("OrderEntryExt", m_orderEntryExt)
        .Text("FirstRun", m_firstRun)
        .Text("PickupNo", m_pickupNo)
        .Text("ProdColor", m_prodColor)
        .Text("PickUpCustomer", m_pickUpCustomer)
        .Text("PickupProdGrp", m_pickupProdGrp)
        .Text("DoubleTruckFlag", m_doubleTruckFlag)
        .Text("AddGutterToDblTruckAd", m_addGutterToDblTruckAd)
        .Text("SalesRepEmail", m_salesRepEmail)
        .Text("Placement", m_placement)
        .Text("CustAccount", m_custAccount)
        .Text("UserId", m_userId)
        .Text("ProofDone", m_proofDone)
        .Text("IsBleedFlag", m_isBleedFlag)
        .Text("PrePrintSides", m_prePrintSides)
        .Text("ColumnGutterSize", m_columnGutterSize)
        .Text("ColumnWidth", m_columnWidth)
        .Text("DepthUnits", m_depthUnits)
        .Text("IsAdArchived", Flag(m_isAdArchived))
        .Text("IsAllowCreateOutput", Flag(m_isAllowCreateOutput))
        .Text("IsUsrOvrrideManualSettings", Flag(m_isUsrOvrrideManualSettings))
        .Text("AdFilePath", m_adFilePath)
        .Text("IsFractionalAd", Flag(m_isFractionalAd))
        .Text("UseColumnDef", Flag(m_useColumnDef))
        .Text("TotalInsertions", m_totalInsertions)
        .Text("FirstPublication", m_firstPublication)
        .Text("ScheduleExplosion", Flag(m_scheduleExplosion))
        .Text("CustomerApproval", Flag(m_customerApproval))
        .Text("IsPreprint", Flag(m_isPreprint));
    WriteList(w, "DateListSize", "DateListEntry", m_dateList);
    WriteList(w, "UserListSize", "UserListEntry", m_userList);
    WriteList(w, "ActionsListSize", "ActionsListEntry", m_actionsList);
    WriteList(w, "CommentsListSize", "CommentsListEntry", m_commentsList);
    WriteList(w, "StatusChangeSize", "StatusListEntry", m_statusList);
    WriteList(w, "JointAdsChildSize", "JointAdsChildEntry", m_jointAdsChildList);
    WriteList(w, "EproofInfoSize", "EproofInfoEntry", m_eproofInfoList);
    WriteList(w, "PrintHeaderSize1", "PrintHeaderValue", m_printHeader1);
    WriteList(w, "PrintHeaderSize2", "PrintHeaderValue", m_printHeader2);
    WriteList(w, "PrintHeaderSize3", "PrintHeaderValue", m_printHeader3);
    std::vector<std::string> dates, publications;
    for (const CInsertionEntry& insertion : m_insertions)
    {
        dates.push_back(insertion.m_endDate);
        publications.push_back(insertion.m_publication);
    }
    WriteList(w, "InsertionDateSize", "InsertionDate", dates);
    WriteList(w, "PublicationSize", "Publication", publications);
    WriteList(w, "ClassCodeSize", "ClassCode", std::vector<std::string>(m_insertions.size()));
    return w.Finish();
}

bool COpenAdRequest::FromXml(const std::string& xml)
{
    XMLDocument document;
    const XMLElement* root = Root(document, xml, "OpenAdRequest");
    if (!root)
        return false;
    const std::pair<const char*, std::string*> texts[] = {
        {"ProdGroup", &m_prodGroup},
        {"ColorCount", &m_colorCount},
        {"ChangeStatusAcces", &m_changeStatusAcces},
        {"ProdWidth", &m_prodWidth},
        {"ProdDepth", &m_prodDepth},
        {"RoundingMM", &m_roundingMM},
        {"GutterWidth", &m_gutterWidth},
        {"Status", &m_status},
        {"CustomerName", &m_customerName},
        {"AssignedTo", &m_assignedTo},
        {"JointAdNumber", &m_jointAdNumber},
        {"Order", &m_order},
        {"Color", &m_color},
        {"ProdComments", &m_prodComments},
        {"StartDate", &m_startDate},
        {"EndDate", &m_endDate},
        {"Size", &m_size},
        {"SalesRep", &m_salesRep},
        {"SalesRepPhone", &m_salesRepPhone},
        {"SalesRepExt", &m_salesRepExt},
        {"OrderEntry", &m_orderEntry},
        {"OrderEntryPhone", &m_orderEntryPhone},
        {"OrderEntryExt", &m_orderEntryExt},
        {"FirstRun", &m_firstRun},
        {"PickupNo", &m_pickupNo},
        {"ProdColor", &m_prodColor},
        {"PickupProdGrp", &m_pickupProdGrp},
        {"UserId", &m_userId},
        {"PickUpCustomer", &m_pickUpCustomer},
        {"DoubleTruckFlag", &m_doubleTruckFlag},
        {"AddGutterToDblTruckAd", &m_addGutterToDblTruckAd},
        {"SalesRepEmail", &m_salesRepEmail},
        {"Placement", &m_placement},
        {"CustAccount", &m_custAccount},
        {"ProofDone", &m_proofDone},
        {"IsBleedFlag", &m_isBleedFlag},
        {"PrePrintSides", &m_prePrintSides},
        {"ColumnGutterSize", &m_columnGutterSize},
        {"ColumnWidth", &m_columnWidth},
        {"DepthUnits", &m_depthUnits},
    };
    for (const auto& [name, field] : texts)
        if (!ReadText(root, name, *field))
            return false;
    if (!ReadFlag(root, "IsAdArchived", m_isAdArchived) || !ReadText(root, "AdFilePath", m_adFilePath) ||
        !ReadFlag(root, "IsFractionalAd", m_isFractionalAd) || !ReadFlag(root, "UseColumnDef", m_useColumnDef) ||
        !ReadText(root, "TotalInsertions", m_totalInsertions) ||
        !ReadText(root, "FirstPublication", m_firstPublication) ||
        !ReadFlag(root, "ScheduleExplosion", m_scheduleExplosion) ||
        !ReadFlag(root, "CustomerApproval", m_customerApproval) || !ReadFlag(root, "IsPreprint", m_isPreprint))
        return false;
    if (!ReadList(root, "DateListSize", "DateListEntry", " ", m_dateList) ||
        !ReadList(root, "UserListSize", "UserListEntry", " ", m_userList) ||
        !ReadList(root, "ActionsListSize", "ActionsListEntry", " ", m_actionsList) ||
        !ReadList(root, "CommentsListSize", "CommentsListEntry", " ", m_commentsList) ||
        !ReadList(root, "StatusChangeSize", "StatusListEntry", "No Change", m_statusList) ||
        !ReadList(root, "JointAdsChildSize", "JointAdsChildEntry", nullptr, m_jointAdsChildList) ||
        !ReadList(root, "EproofInfoSize", "EproofInfoEntry", " ", m_eproofInfoList) ||
        !ReadList(root, "PrintHeaderSize1", "PrintHeaderValue", nullptr, m_printHeader1) ||
        !ReadList(root, "PrintHeaderSize2", "PrintHeaderValue", nullptr, m_printHeader2) ||
        !ReadList(root, "PrintHeaderSize3", "PrintHeaderValue", nullptr, m_printHeader3) ||
        !ReadList(root, "InsertionDateSize", "InsertionDate", nullptr, m_insertionDateList) ||
        !ReadList(root, "PublicationSize", "Publication", nullptr, m_publicationList))
        return false;
    return ReadFlag(root, "IsAllowCreateOutput", m_isAllowCreateOutput) &&
           ReadFlag(root, "IsUsrOvrrideManualSettings", m_isUsrOvrrideManualSettings);
}
