#include "src/importing/OutsourceRequest.h"

#include "Common/Base/SessionState.h"
#include "Common/Files/ShareFiles.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/Prefs/CUtilsLists.h"
#include "Common/RefData/CAoColorsTbl.h"
#include "Common/RefData/CAoPreprintColorsTbl.h"
#include "Common/RefData/CGraphicTypeTbl.h"
#include "Common/RefData/CKVAttributeTbl.h"
#include "Common/RefData/CKVComponentStatusTbl.h"
#include "Common/Text/CUtils.h"
#include "Common/Text/LengthUnits.h"
#include "src/dblayer/NamedSelects.h"
#include "src/layoutapps/PluginXml.h"
#include "Common/Text/MachineForms.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace
{
const char* const kOracleComponentsSql =
    "SELECT MGL.GraphicAdLogoId AS COL1,MGL.AssignedProductionGroup AS COL2,\t\t\t\t\t\t\t\t\t\tMGL.ExternalName "
    "AS COL3, MGL.GraphicType AS COL4, MGL.Notes AS COL5, \t\t\t\t\t\t\t\t\t\tUserFName || "
    "' ' || UserLName AS COL6, MGL.Description AS COL7,                                    "
    "     G.PCExtension AS COL8, StatusId AS COL9,  MGI.ISUSED AS COL10,MGL.FILESTATUS AS COL11,NVL(MGL.ATTRIBUTEID, "
    "-1) AS COL12, \t\t\t\t\t\t\t\t\t\tNVL(MGI.ISCAMERAREADY, 0) AS COL13, NVL(MGI.ISPROCESSED, "
    "0) AS COL14, \t\t\t\t\t\t\t\t\t\tTO_CHAR(MGL.DateCreated, 'yyyy-mm-dd hh24:mi:ss') AS "
    "COL15, \t\t\t\t\t\t\t\t\t\tTO_CHAR(MGL.LastEditDate, 'yyyy-mm-dd hh24:mi:ss') AS COL16, "
    "\t\t\t\t\t\t\t\t\t\tMGL.colorContentType as COL17 , MGL.xPixelCount as COL18,MGL.yPixelCount "
    "as COL19 \t\t\t\t\t\t\t\t\t\tFROM KV_GRAPHICADLOGO MGL INNER JOIN KV_GRAPHICASADINFO MGI "
    "ON MGI.GRAPHICADLOGOID =  MGL.GRAPHICADLOGOID \t\t\t\t\t\t\t\t\t\tAND MGI.IsPreprint = "
    "^2\t\t\t\t\t\t\t\t\t\tAND MGI.ADINFOID = ^1 \t\t\t\t\t\t\t\t\t\tINNER JOIN USRUSERS U "
    "ON MGL.CreatingUserID = U.UserID \t\t\t\t\t\t\t\t\t\tLEFT OUTER JOIN\tKV_GRAPHICTYPE G "
    "ON MGL.GraphicType = G.ID ";
const char* const kSqlServerComponentsSql =
    "SELECT MGL.GraphicAdLogoId AS COL1,MGL.AssignedProductionGroup AS COL2,\t\t\t\t\t\t\t\t\t\tMGL.ExternalName "
    "AS COL3, MGL.GraphicType AS COL4, MGL.Notes AS COL5, \t\t\t\t\t\t\t\t\t\tCOALESCE(UserFName, '') + ' "
    "' + COALESCE(UserLName, '') AS COL6, MGL.Description AS COL7,                                       "
    "  G.PCExtension AS COL8, StatusId AS COL9,  MGI.ISUSED AS COL10,MGL.FILESTATUS AS COL11, "
    "                                       REPLACE(COALESCE(MGL.ATTRIBUTEID,'-1'),'','-1') "
    "AS COL12, \t\t\t\t\t\t\t\t\t\tCOALESCE(MGI.ISCAMERAREADY, 0) AS COL13, COALESCE(MGI.ISPROCESSED, "
    "0) AS COL14, \t\t\t\t\t\t\t\t\t\tConvert(varchar(20),MGL.DateCreated, 120) AS COL15, \t\t\t\t\t\t\t\t\t\tConvert(varchar(20),MGL.LastEditDate, "
    "120) AS COL16, \t\t\t\t\t\t\t\t\t\tMGL.colorContentType as COL17 , MGL.xPixelCount as "
    "COL18,MGL.yPixelCount as COL19 \t\t\t\t\t\t\t\t\t\tFROM KV_GRAPHICADLOGO MGL INNER JOIN "
    "KV_GRAPHICASADINFO MGI ON MGI.GRAPHICADLOGOID =  MGL.GRAPHICADLOGOID \t\t\t\t\t\t\t\t\t\tAND "
    "MGI.IsPreprint = ^2 \t\t\t\t\t\t\t\t\t\tAND MGI.ADINFOID = ^1 \t\t\t\t\t\t\t\t\t\tINNER "
    "JOIN USRUSERS U ON MGL.CreatingUserID = U.UserID \t\t\t\t\t\t\t\t\t\tLEFT OUTER JOIN KV_GRAPHICTYPE "
    "G ON MGL.GraphicType = G.ID ";

// Whether a character of this number may stand in an XML 1.0 document.
bool IsXmlCharacter(unsigned long c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// The length of the hexadecimal character reference that begins at `at`
// ("&#x41;"), when it is whole and names a character XML 1.0 allows; 0
// otherwise.
size_t CharacterReferenceAt(const std::string& text, size_t at)
{
    if (text.compare(at, 3, "&#x") != 0)
        return 0;
    unsigned long value = 0;
    size_t end = at + 3;
    for (; end < text.size() && std::isxdigit(static_cast<unsigned char>(text[end])); ++end)
    {
        const char digit = static_cast<char>(std::tolower(static_cast<unsigned char>(text[end])));
        // Past the last character any number is as good as any other.
        value = std::min(value * 16 + static_cast<unsigned long>(digit <= '9' ? digit - '0' : digit - 'a' + 10),
                         0x110000UL);
    }
    if (end == at + 3 || end >= text.size() || text[end] != ';' || !IsXmlCharacter(value))
        return 0;
    return end + 1 - at;
}

// The old writer's escaping, except that a hexadecimal character reference
// in the text stays as it is. Only a whole one naming an allowed character
// does: any other "&" is written "&amp;", so that the file is XML whatever
// the texts hold. U+FFFE and U+FFFF, which XML 1.0 has no place for, are
// left out as the control characters are.
std::string RequestEscape(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (const size_t reference = CharacterReferenceAt(text, i))
        {
            out += text.substr(i, reference);
            i += reference - 1;
        }
        else if (text.compare(i, 2, "\xEF\xBF") == 0 && i + 2 < text.size() &&
                 (text[i + 2] == '\xBE' || text[i + 2] == '\xBF'))
            i += 2;
        else
            out += CPluginXmlWriter::Escape(std::string(1, text[i]));
    }
    return out;
}

std::string RequestUtf8(const wxString& text)
{
    const wxScopedCharBuffer bytes = text.utf8_str();
    return std::string(bytes.data(), bytes.length());
}

class CRequestWriter
{
public:
    void Open(const char* name) { m_text += std::string("<") + name + ">"; }
    void Close(const char* name) { m_text += std::string("</") + name + ">"; }
    void Leaf(const char* name, const wxString& value)
    {
        Open(name);
        m_text += RequestEscape(RequestUtf8(value));
        Close(name);
    }
    void Empty(const char* name) { m_text += std::string("<") + name + " />"; }
    std::string& Text() { return m_text; }

private:
    std::string m_text = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>";
};

wxString RequestTrueFalse(bool value)
{
    return value ? "TRUE" : "FALSE";
}

wxString RequestSizeText(double twips, const std::string& unit)
{
    wxString text;
    return DoubleToString8(text, ConvertTwipsToUnit(static_cast<float>(twips), unit));
}

wxString RequestNameOrEmpty(const wxString* name)
{
    return name ? *name : wxString();
}
}  // namespace

wxString OutsourceComponentsSql(const wxString& adId, bool preprint, bool oracle)
{
    wxString sql = oracle ? kOracleComponentsSql : kSqlServerComponentsSql;
    sql.Replace("^1", adId);
    sql.Replace("^2", preprint ? "1" : "0");
    return sql + " ORDER BY MGL.GraphicAdLogoID ";
}

std::string BuildOutsourceRequestXml(const COutsourceRequestAd& ad, const wxString& action,
                                     const std::vector<CComponentRow>& components)
{
    const std::string unit = CReadPrefs::Instance()->GetDepthUnits().ToStdString();
    CRequestWriter w;
    w.Open("OutsourceRequest");
    w.Leaf("Export_Reason", action);
    w.Open("Proofing_Information");
    w.Leaf("AdNumber", ad.adNumber);
    w.Leaf("IsPreprint", RequestTrueFalse(ad.preprint));
    w.Close("Proofing_Information");
    w.Open("Order_Information");
    w.Leaf("Order", ad.order);
    w.Leaf("PickupNo", ad.pickupNumber);
    w.Leaf("ProdMethod", ad.prodMethod);
    w.Leaf("Products", ad.product);
    w.Leaf("CustomerName", ad.customerName);
    w.Leaf("SalesRep", ad.salesRep);
    w.Leaf("ProdWidth", RequestSizeText(ad.prodWidthTwips, unit));
    w.Leaf("ProdDepth", RequestSizeText(ad.prodDepthTwips, unit));
    w.Leaf("DepthUnits", unit == "Inches" ? wxString("Inches") : wxString(GetUnitSuffix(unit)));
    w.Leaf("AdType", ad.adType);
    w.Leaf("Color", ad.preprint ? RequestNameOrEmpty(CAoPreprintColorsTbl::Instance()->GetName(ad.colourId))
                                : RequestNameOrEmpty(CAoColorsTbl::Instance()->GetName(ad.colourId)));
    w.Leaf("IsBleedFlag", RequestTrueFalse(ad.bleed));
    w.Leaf("DoubleTruckFlag", RequestTrueFalse(ad.doubleTruck));
    w.Close("Order_Information");
    w.Open("Deadline_Info");
    w.Leaf("StartDate", ad.startDate);
    w.Leaf("EndDate", ad.endDate);
    w.Leaf("Deadline", ad.deadline);
    w.Leaf("ProofDeadline", MachineDateTime(ad.proofDeadline));
    w.Close("Deadline_Info");
    if (components.empty())
    {
        w.Empty("GraphicsAssociatedInformation");
    }
    else
    {
        w.Open("GraphicsAssociatedInformation");
        for (const CComponentRow& c : components)
        {
            w.Open("Component");
            w.Leaf("ComponentId", c.id);
            w.Leaf("ComponentName", c.name);
            w.Leaf("ComponentExt", c.extension);
            w.Leaf("ComponentType", c.typeName);
            w.Leaf("ComponentNotes", c.notes);
            w.Leaf("ComponentStatus", c.statusName);
            w.Leaf("ComponentAttribute", c.attributeName);
            w.Leaf("ComponentSize", FormatComponentSizeText(c.extension, wxString::Format("%d", c.xPixelCount),
                                                            wxString::Format("%d", c.yPixelCount)));
            w.Leaf("ComponentColorContentType", c.colorContentTypeName);
            w.Close("Component");
        }
        w.Close("GraphicsAssociatedInformation");
    }
    w.Close("OutsourceRequest");
    return w.Text();
}

bool ReadOutsourceComponents(const COutsourceRequestAd& ad, std::vector<CComponentRow>& components)
{
    return FetchComponentDetails(OutsourceComponentsSql(ad.adId, ad.preprint, IsOracleDialect.load()), components);
}

bool WriteOutsourceRequest(const wxString& folder, const COutsourceRequestAd& ad, const wxString& action,
                           const std::vector<CComponentRow>& components)
{
    return ShareWriteFile(folder + "\\" + ad.adNumber + ".xml", BuildOutsourceRequestXml(ad, action, components));
}
