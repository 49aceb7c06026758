#include "src/internetads/InternetAdRules.h"

#include "src/search/XMLWriter.h"

#include <wx/filename.h>
#include <wx/stdpaths.h>

#include <mutex>
#include <utility>

// ---- Context menu -------------------------------------------------------------------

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
    wxString out(text);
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
    bool escape;
    bool defaulted;
};

// Element names, order and rules are what the layout-side script reads.
const InetDocElement kInetDocElements[] = {
    {"AdNumber", &InternetAdSettings::adNumber, false, true},
    {"UserId", &InternetAdSettings::userId, false, false},
    {"AdPath", &InternetAdSettings::adPath, true, true},
    {"AdWidth", &InternetAdSettings::adWidth, false, true},
    {"AdHeight", &InternetAdSettings::adHeight, false, true},
    {"AdUnit", &InternetAdSettings::adUnit, false, true},
    {"WorkStation", &InternetAdSettings::workStation, true, false},
    {"url", &InternetAdSettings::url, false, false},
    {"campaignid", &InternetAdSettings::campaignId, false, true},
    {"campaignunit", &InternetAdSettings::campaignUnit, false, true},
    {"Status", &InternetAdSettings::status, false, false},
    {"CustomerName", &InternetAdSettings::customerName, true, true},
    {"SalesRepName", &InternetAdSettings::salesRepName, true, true},
    {"SalesRepTel", &InternetAdSettings::salesRepTel, false, true},
    {"SalesRepExt", &InternetAdSettings::salesRepExt, false, true},
    {"SalesRepEmailAddress", &InternetAdSettings::salesRepEmail, true, true},
    {"IsSalesRepEmailChk", &InternetAdSettings::isSalesRepEmailChk, false, false},
    {"OrderEntryName", &InternetAdSettings::orderEntryName, true, true},
    {"OrderEntryTel", &InternetAdSettings::orderEntryTel, false, true},
    {"OrderEntryExt", &InternetAdSettings::orderEntryExt, false, true},
    {"OrderEntryEmailAddress", &InternetAdSettings::orderEntryEmail, true, true},
    {"MailToCustomer", &InternetAdSettings::mailToCustomer, true, true},
    {"EProofMails", &InternetAdSettings::eproofMails, true, true},
    {"AdditionalMails", &InternetAdSettings::additionalMails, true, true},
    {"AssignedTo", &InternetAdSettings::assignedTo, true, true},
    {"Size", &InternetAdSettings::size, false, true},
    {"StartDate", &InternetAdSettings::startDate, false, true},
    {"InternalNotes", &InternetAdSettings::internalNotes, true, true},
    {"CampaignNotes", &InternetAdSettings::campaignNotes, true, true},
    {"DisallowManualSetting", &InternetAdSettings::disallowManualSetting, false, false},
    {"CLFileServerPath", &InternetAdSettings::clFileServerPath, true, true},
    {"CompFolderStruct", &InternetAdSettings::compFolderStruct, false, false},
    {"ArchiveOutputPath", &InternetAdSettings::archiveOutputPath, true, true},
    {"FinalColorPath", &InternetAdSettings::finalColorPath, true, true},
    {"FinalAdfolderPath", &InternetAdSettings::finalAdFolderPath, true, true},
    {"FinalFormat", &InternetAdSettings::finalFormat, false, false},
    {"FinalNamingConv", &InternetAdSettings::finalNamingConv, false, false},
    {"EProofPath", &InternetAdSettings::eproofPath, true, true},
    {"ProofColorPath", &InternetAdSettings::proofColorPath, true, true},
    {"ProofAdfolderpath", &InternetAdSettings::proofAdFolderPath, true, true},
    {"ProofFinalOutputPath", &InternetAdSettings::proofFinalOutputPath, true, true},
    {"ProofStatus", &InternetAdSettings::proofStatus, false, true},
    {"CustomerAccountNumber", &InternetAdSettings::customerAccountNumber, false, true},
    {"CustomerAccountID", &InternetAdSettings::customerAccountId, false, true},
    {"ProdGroupID", &InternetAdSettings::prodGroupId, false, true},
    {"CompStatus", &InternetAdSettings::compStatus, false, true},
    {"IsAutoStatusAssignChk", &InternetAdSettings::isAutoStatusAssignChk, false, false},
    {"IsCloseAdStatusChk", &InternetAdSettings::isCloseAdStatusChk, false, false},
    {"CloseAdStatus", &InternetAdSettings::closeAdStatus, false, true},
    {"IsResizeAdStatusChk", &InternetAdSettings::isResizeAdStatusChk, false, false},
    {"ResizeAdStatus", &InternetAdSettings::resizeAdStatus, false, true},
    {"IsChangeFinalStatus", &InternetAdSettings::isChangeFinalStatus, false, false},
    {"FinalStatus", &InternetAdSettings::finalStatus, false, true},
    {"IsStopAutoStausAfCrtOutputChk", &InternetAdSettings::isStopAutoStatusAfterOutput, false, false},
    {"IsCRCOnPGLevelChk", &InternetAdSettings::isCrcOnGroupLevel, false, false},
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
        // Every text a person typed or a setting holds may carry "&" or "<";
        // marked values are escaped so the document stays well formed.
        if (element.escape)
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
    const wxString beside = wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath();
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
