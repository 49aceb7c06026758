#pragma once
/// The rules of the commands on internet ads that need neither the database
/// nor a window: which context-menu items a selection allows, the names an
/// ad's files go by, the settings document handed to the layout-side script
/// and the form it travels in on a command line.
#include <wx/string.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

// ---- Context menu -------------------------------------------------------------------

/// The context menu's command ids.
enum InternetMenuId
{
    kInetMenuChangeStatus = 2,
    kInetMenuAssignedTo = 3,
    kInetMenuStartAd = 6,
    kInetMenuRestartAd = 7,
    kInetMenuAssignPriority = 8,
    kInetMenuOutsource = 9,
    kInetMenuImportJobJacket = 10,
    kInetMenuAssignComplexity = 11,
    kInetMenuLocateAd = 12,
    kInetMenuEmailCustomer = 13,
    kInetMenuEmailSalesRep = 14
};

/// What the enabling rules look at.
struct InternetMenuInputs
{
    int selected = 0;              ///< number of selected items
    bool noOutsideRow = true;      ///< no selected row comes from outside the user's groups
    bool oneProdGroup = true;      ///< the selected rows share one production group
    bool adDocumentPresent = false;  ///< the first row's Photoshop document exists
    bool hasProofFile = false;     ///< a proof or final output of the first row exists
    bool showPriority = false;
    bool showComplexity = false;
    bool quote = false;            ///< the first row is a quote
    bool publishable = false;      ///< the first row is publishable
};

struct InternetMenuState
{
    wxString title;       ///< untranslated
    wxString startLabel;  ///< "Start Ad\tAlt-B" or "Open Ad\tAlt-B", untranslated
    std::map<int, bool> enabled;
};

InternetMenuState InternetMenuStateFor(const InternetMenuInputs& in);
/// The main menu's command a context-menu item stands for (0: none): the
/// item needs what that command needs.
int InternetMenuCommandId(int menuId);

// ---- Names of an ad's files ----------------------------------------------------------

/// The campaign number up to its first "-" (all of it without one).
wxString CampaignPrefix(const wxString& campaignNumber);
/// The ad number without its leading "0" characters.
wxString BaseNumber(const wxString& adNumber);
/// The name final outputs go by under a naming convention ("OrderNumber":
/// the part before the first "-", "BaseNumber": without leading zeros).
wxString FinalOutputName(const wxString& adNumber, const wxString& convention);

/// The production group's folders and naming rules for outputs and proofs.
struct OutputPathSettings
{
    wxString specified, finalBW, finalColor, finalNaming;
    wxString eproof, proofBW, proofColor, proofNaming, proofFormat;
};

struct ProofPaths
{
    wxString eproof, proofBW, proofColor, proofAdFolder, proofFinal;
};
/// Where the script writes the ad's proofs; `date` is today in the fixed
/// form ("2026-12-21"). A path whose folder setting is empty stays empty.
ProofPaths MakeProofPaths(const OutputPathSettings& s, const wxString& adNumber, const wxString& customerName,
                          const wxString& adFolder, const wxString& date);

struct FinalPaths
{
    wxString archive, finalBW, finalColor, finalAdFolder;
};
FinalPaths MakeFinalPaths(const OutputPathSettings& s, const wxString& adNumber, const wxString& adFolder);

/// "1" when the component folder template groups by the id's last two digits.
wxString CompFolderStructFlag(const wxString& folderTemplate);
/// The lists in order, each address taken once (compared case-sensitively).
std::vector<wxString> MergeUnique(const std::vector<std::vector<wxString>>& lists);
/// Each address followed by ";".
wxString JoinMails(const std::vector<wxString>& mails);

// ---- The settings document ------------------------------------------------------------

/// The values of the document, gathered as they are (unescaped).
struct InternetAdSettings
{
    wxString adNumber, userId, adPath, adWidth, adHeight, adUnit = " px", workStation, url, campaignId,
        campaignUnit, status, customerName, salesRepName, salesRepTel, salesRepExt, salesRepEmail,
        isSalesRepEmailChk, orderEntryName, orderEntryTel, orderEntryExt, orderEntryEmail, mailToCustomer,
        eproofMails, additionalMails, assignedTo, size, startDate, internalNotes, campaignNotes,
        disallowManualSetting, clFileServerPath, compFolderStruct, archiveOutputPath, finalColorPath,
        finalAdFolderPath, finalFormat, finalNamingConv, eproofPath, proofColorPath, proofAdFolderPath,
        proofFinalOutputPath, proofStatus, customerAccountNumber, customerAccountId, prodGroupId, compStatus,
        isAutoStatusAssignChk, isCloseAdStatusChk, closeAdStatus, isResizeAdStatusChk, resizeAdStatus,
        isChangeFinalStatus, finalStatus, isStopAutoStatusAfterOutput, isCrcOnGroupLevel;
};

/// "&", "<" and ">" as entities.
wxString EscapeXmlText(const wxString& text);
/// The one-line UTF-8 document of type "BuildInternetAd": every value
/// escaped, the empty ones of most elements "-1"; for Flash the ad path
/// names the ".fla" document.
std::string BuildInternetAdDocument(const InternetAdSettings& settings, bool flash);
/// The document as one command-line argument: the sequences backslash-quote
/// dropped, every character other than a letter, a digit or a URI delimiter
/// written as "%XX" (UTF-8 bytes), and any double quote left made single.
std::string EscapeSettingsArgument(const std::string& document);

// ---- The launch ---------------------------------------------------------------------------

/// The folder the program's scripts ("/JSFL/...") are found in: beside the
/// executable, or the installed data folder; tests may set their own.
wxString ProgramScriptFolder();
void SetProgramScriptFolder(const wxString& folder);
