#include "src/internetads/InternetAdRules.h"

#include "Common/Base/CommandIds.h"

#include "src/search/XMLWriter.h"

#include "Common/Text/CodePage.h"

#include <wx/filename.h>
#include "platform/SystemPaths.h"

#include <wx/stdpaths.h>

#include <mutex>
#include <utility>

// ---- Context menu -------------------------------------------------------------------

int InternetMenuCommandId(int menuId)
{
    static const std::map<int, int> commands = {
        {kInetMenuChangeStatus, KV_ID_MODIFY_STATUS},
        {kInetMenuAssignedTo, KV_ID_MODIFY_ASSIGNED_TO},
        {kInetMenuStartAd, KV_ID_START_AD},
        {kInetMenuRestartAd, KV_ID_RESTART_AD},
        {kInetMenuAssignPriority, KV_ID_ASSIGN_PRIORITY},
        {kInetMenuOutsource, KV_ID_OUTSOURCER},
        {kInetMenuImportJobJacket, KV_ID_IMPORT_JOB_JACKET},
        {kInetMenuAssignComplexity, KV_ID_ASSIGN_COMPLEXITY},
        {kInetMenuLocateAd, KV_ID_LOCATE_AD},
        {kInetMenuEmailCustomer, KV_ID_EMAIL_PROOF_TO_CUSTOMER},
        {kInetMenuEmailSalesRep, KV_ID_EMAIL_PROOF_TO_SALES_REP},
    };
    const auto found = commands.find(menuId);
    return found == commands.end() ? 0 : found->second;
}

InternetMenuState InternetMenuStateFor(const InternetMenuInputs& in)
{
    InternetMenuState state;
    if (in.selected >= 2)
        state.title = "Multiple Ads...";
    else if (in.quote)
        state.title = "Quote Ad";
    else if (in.publishable)
        state.title = "Internet Ad";
    else
        state.title = "Unpublishable Ad";
    state.startLabel = in.adDocumentPresent ? "Open Ad\tAlt-B" : "Start Ad\tAlt-B";

    const bool t = in.noOutsideRow;
    const int n = in.selected;
    state.enabled[kInetMenuRestartAd] = in.hasProofFile;
    state.enabled[kInetMenuChangeStatus] = t;
    state.enabled[kInetMenuAssignedTo] = t && in.oneProdGroup;
    state.enabled[kInetMenuStartAd] = t && n == 1;
    state.enabled[kInetMenuLocateAd] = t && n == 1 && in.adDocumentPresent;
    state.enabled[kInetMenuAssignPriority] = t && in.showPriority;
    state.enabled[kInetMenuAssignComplexity] = t && in.showComplexity;
    state.enabled[kInetMenuOutsource] = t && n <= 1;
    state.enabled[kInetMenuImportJobJacket] = t && n <= 1;
    state.enabled[kInetMenuEmailCustomer] = n <= 1;
    state.enabled[kInetMenuEmailSalesRep] = n <= 1;
    return state;
}

// ---- Names of an ad's files ----------------------------------------------------------

wxString CampaignPrefix(const wxString& campaignNumber)
{
    return campaignNumber.BeforeFirst('-');
}

wxString BaseNumber(const wxString& adNumber)
{
    size_t first = 0;
    while (first < adNumber.length() && adNumber[first] == '0')
        ++first;
    return adNumber.Mid(first);
}

wxString FinalOutputName(const wxString& adNumber, const wxString& convention)
{
    if (convention == "OrderNumber")
        return adNumber.BeforeFirst('-');
    if (convention == "BaseNumber")
        return BaseNumber(adNumber);
    return adNumber;
}

ProofPaths MakeProofPaths(const OutputPathSettings& s, const wxString& adNumber, const wxString& customerName,
                          const wxString& adFolder, const wxString& date)
{
    ProofPaths p;
    p.proofFinal = adFolder + adNumber + "_Final";
    const wxString ext = s.proofFormat == "EPS" ? ".eps" : ".pdf";
    const wxString suffix = s.proofNaming == "AdNumber" ? wxString() : "_" + customerName;
    const auto named = [&](const wxString& folder, const wxString& tail) {
        return folder.empty() ? wxString() : folder + "\\" + adNumber + suffix + tail;
    };
    p.eproof = named(s.eproof, ".jpg");
    p.proofBW = named(s.proofBW, ext);
    p.proofColor = named(s.proofColor, ext);
    p.proofAdFolder = adFolder.empty() ? wxString() : adFolder + adNumber + "_PROOF_" + date + ext;
    return p;
}

FinalPaths MakeFinalPaths(const OutputPathSettings& s, const wxString& adNumber, const wxString& adFolder)
{
    FinalPaths p;
    const wxString name = FinalOutputName(adNumber, s.finalNaming);
    const auto named = [&name](const wxString& folder) { return folder.empty() ? wxString() : folder + "\\" + name; };
    p.archive = named(s.specified);
    p.finalBW = named(s.finalBW);
    p.finalColor = named(s.finalColor);
    p.finalAdFolder = adFolder.empty() ? wxString() : adFolder + adNumber;
    return p;
}

wxString CompFolderStructFlag(const wxString& folderTemplate)
{
    return folderTemplate == "{Root path}\\{Group by last two digit}\\{Id}" ||
                   folderTemplate == "{Root path}\\{Production Group}\\{Group by last two digit}\\{Id}"
               ? "1"
               : "0";
}

std::vector<wxString> MergeUnique(const std::vector<std::vector<wxString>>& lists)
{
    std::vector<wxString> merged;
    for (const std::vector<wxString>& list : lists)
        for (const wxString& mail : list)
            if (std::find(merged.begin(), merged.end(), mail) == merged.end())
                merged.push_back(mail);
    return merged;
}

wxString JoinMails(const std::vector<wxString>& mails)
{
    wxString joined;
    for (const wxString& mail : mails)
        joined << mail << ";";
    return joined;
}

// ---- The settings document ------------------------------------------------------------

wxString EscapeXmlText(const wxString& text)
{
    // What XML has no place for goes first: a value of nothing else is empty.
    wxString out = wxString::FromUTF8(XmlCharactersOnly(text.utf8_string()));
    out.Replace("&", "&amp;");
    out.Replace("<", "&lt;");
    out.Replace(">", "&gt;");
    return out;
}

namespace
{
struct InetDocElement
{
    const char* name;
    wxString InternetAdSettings::*value;
    bool defaulted;
};

// Element names, order and rules are what the layout-side script reads.
const InetDocElement kInetDocElements[] = {
    {"AdNumber", &InternetAdSettings::adNumber, true},
    {"UserId", &InternetAdSettings::userId, false},
    {"AdPath", &InternetAdSettings::adPath, true},
    {"AdWidth", &InternetAdSettings::adWidth, true},
    {"AdHeight", &InternetAdSettings::adHeight, true},
    {"AdUnit", &InternetAdSettings::adUnit, true},
    {"WorkStation", &InternetAdSettings::workStation, false},
    {"url", &InternetAdSettings::url, false},
    {"campaignid", &InternetAdSettings::campaignId, true},
    {"campaignunit", &InternetAdSettings::campaignUnit, true},
    {"Status", &InternetAdSettings::status, false},
    {"CustomerName", &InternetAdSettings::customerName, true},
    {"SalesRepName", &InternetAdSettings::salesRepName, true},
    {"SalesRepTel", &InternetAdSettings::salesRepTel, true},
    {"SalesRepExt", &InternetAdSettings::salesRepExt, true},
    {"SalesRepEmailAddress", &InternetAdSettings::salesRepEmail, true},
    {"IsSalesRepEmailChk", &InternetAdSettings::isSalesRepEmailChk, false},
    {"OrderEntryName", &InternetAdSettings::orderEntryName, true},
    {"OrderEntryTel", &InternetAdSettings::orderEntryTel, true},
    {"OrderEntryExt", &InternetAdSettings::orderEntryExt, true},
    {"OrderEntryEmailAddress", &InternetAdSettings::orderEntryEmail, true},
    {"MailToCustomer", &InternetAdSettings::mailToCustomer, true},
    {"EProofMails", &InternetAdSettings::eproofMails, true},
    {"AdditionalMails", &InternetAdSettings::additionalMails, true},
    {"AssignedTo", &InternetAdSettings::assignedTo, true},
    {"Size", &InternetAdSettings::size, true},
    {"StartDate", &InternetAdSettings::startDate, true},
    {"InternalNotes", &InternetAdSettings::internalNotes, true},
    {"CampaignNotes", &InternetAdSettings::campaignNotes, true},
    {"DisallowManualSetting", &InternetAdSettings::disallowManualSetting, false},
    {"CLFileServerPath", &InternetAdSettings::clFileServerPath, true},
    {"CompFolderStruct", &InternetAdSettings::compFolderStruct, false},
    {"ArchiveOutputPath", &InternetAdSettings::archiveOutputPath, true},
    {"FinalColorPath", &InternetAdSettings::finalColorPath, true},
    {"FinalAdfolderPath", &InternetAdSettings::finalAdFolderPath, true},
    {"FinalFormat", &InternetAdSettings::finalFormat, false},
    {"FinalNamingConv", &InternetAdSettings::finalNamingConv, false},
    {"EProofPath", &InternetAdSettings::eproofPath, true},
    {"ProofColorPath", &InternetAdSettings::proofColorPath, true},
    {"ProofAdfolderpath", &InternetAdSettings::proofAdFolderPath, true},
    {"ProofFinalOutputPath", &InternetAdSettings::proofFinalOutputPath, true},
    {"ProofStatus", &InternetAdSettings::proofStatus, true},
    {"CustomerAccountNumber", &InternetAdSettings::customerAccountNumber, true},
    {"CustomerAccountID", &InternetAdSettings::customerAccountId, true},
    {"ProdGroupID", &InternetAdSettings::prodGroupId, true},
    {"CompStatus", &InternetAdSettings::compStatus, true},
    {"IsAutoStatusAssignChk", &InternetAdSettings::isAutoStatusAssignChk, false},
    {"IsCloseAdStatusChk", &InternetAdSettings::isCloseAdStatusChk, false},
    {"CloseAdStatus", &InternetAdSettings::closeAdStatus, true},
    {"IsResizeAdStatusChk", &InternetAdSettings::isResizeAdStatusChk, false},
    {"ResizeAdStatus", &InternetAdSettings::resizeAdStatus, true},
    {"IsChangeFinalStatus", &InternetAdSettings::isChangeFinalStatus, false},
    {"FinalStatus", &InternetAdSettings::finalStatus, true},
    {"IsStopAutoStausAfCrtOutputChk", &InternetAdSettings::isStopAutoStatusAfterOutput, false},
    {"IsCRCOnPGLevelChk", &InternetAdSettings::isCrcOnGroupLevel, false},
};

std::string Utf8(const wxString& text)
{
    const wxScopedCharBuffer bytes = text.utf8_str();
    return std::string(bytes.data(), bytes.length());
}

std::mutex g_scriptFolderLock;
wxString g_scriptFolder;
}  // namespace

std::string BuildInternetAdDocument(const InternetAdSettings& settings, bool flash)
{
    std::vector<std::pair<std::string, std::string>> pairs;
    wxString adNumber;
    for (const InetDocElement& element : kInetDocElements)
    {
        wxString value = settings.*element.value;
        // Any value (a name, a path, a setting, a URL) may carry "&" or "<":
        // every one is escaped so that the document stays well formed.
        value = EscapeXmlText(value);
        if (element.defaulted && value.empty())
            value = "-1";
        if (element.value == &InternetAdSettings::adNumber)
            adNumber = value;
        if (flash && element.value == &InternetAdSettings::adPath)
            value << adNumber << ".fla";
        pairs.emplace_back(element.name, Utf8(value));
    }
    return BuildRequestXml("BuildInternetAd", pairs);
}

std::string EscapeSettingsArgument(const std::string& document)
{
    std::string text;
    text.reserve(document.size());
    for (size_t i = 0; i < document.size(); ++i)
    {
        if (document[i] == '\\' && i + 1 < document.size() && document[i + 1] == '"')
        {
            ++i;
            continue;
        }
        text += document[i];
    }
    static const std::string kKept = ":/?#[]@!$&'()*+,;=-._~";
    static const char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    escaped.reserve(text.size() * 2);
    for (const char c : text)
    {
        const unsigned char u = static_cast<unsigned char>(c);
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') ||
            kKept.find(c) != std::string::npos)
            escaped += c;
        else
        {
            escaped += '%';
            escaped += kHex[u >> 4];
            escaped += kHex[u & 0x0F];
        }
    }
    for (char& c : escaped)
        if (c == '"')
            c = '\'';
    return escaped;
}

// ---- The launch ---------------------------------------------------------------------------

wxString ProgramScriptFolder()
{
    {
        std::lock_guard<std::mutex> hold(g_scriptFolderLock);
        if (!g_scriptFolder.empty())
            return g_scriptFolder;
    }
    const wxString beside = wxFileName(CSystemPaths::ExecutablePath()).GetPath();
    if (wxFileName::DirExists(beside + "/JSFL"))
        return beside;
    const wxString data = wxStandardPaths::Get().GetDataDir();
    return wxFileName::DirExists(data + "/JSFL") ? data : beside;
}

void SetProgramScriptFolder(const wxString& folder)
{
    std::lock_guard<std::mutex> hold(g_scriptFolderLock);
    g_scriptFolder = folder;
}
