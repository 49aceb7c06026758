#include "Common/Session/ComponentChecks.h"
#include "Common/Db/PrintAdFields.h"
#include "Common/Base/Prompt.h"
#include "Common/Db/QueryRunners.h"
#include "Common/Db/SqlText.h"
#include "Common/Db/WriteResult.h"
#include "Common/Files/CFolderTree.h"
#include "Common/Graphics/CImageChecks.h"
#include "Common/Graphics/CPSDDevice.h"
#include "Common/Graphics/CPdfScan.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/Session/ComponentFolders.h"
#include "Common/Session/SharedLookups.h"

#include <wx/translation.h>
#include <wx/filename.h>
#include <optional>
#include <string>
#include <vector>

namespace
{
bool IsMonochrome(int code) { return code == 0 || code == 1 || code == 2 || code == 5; }

const char* const kAdsOfComponent =
    "SELECT ADNUMBER as COL FROM AOADINFO WHERE ID IN \t\t\t\t\t\t\t\t\t\t(SELECT ADINFOID FROM KV_GRAPHICASADINFO "
    "WHERE GRAPHICADLOGOID = ^1 and ispreprint = 0 )";
const char* const kPreprintsOfComponent =
    "SELECT Preprintnumber as COL FROM AOPREPRINTINFO WHERE ID IN \t\t\t\t\t\t\t\t\t\t(SELECT ADINFOID FROM "
    "KV_GRAPHICASADINFO WHERE GRAPHICADLOGOID = ^1 and ispreprint = 1)";
}  // namespace

bool CheckComponentColorSpace(const wxString& adColorValue, bool colorFlag, const wxString& componentId,
                              const wxString& adColorName, int32_t productionGroupId, const wxString& extension,
                              int& colorContent)
{
    ShareBlock unread;
    if (colorContent == 1 && !RefreshComponentColorContent(componentId, productionGroupId, extension, colorContent, &unread))
    {
        // The user ended the file's read: no question, and the work stops.
        if (unread.why == ShareRefusal::Cancelled)
            return false;
        // Not measured is no match and no mismatch: the user decides, knowing why.
        const wxString message = FillSqlTemplate(
            wxGetTranslation("Color space of component (ID : ^1) could not be checked:"), {componentId});
        return AskYesNo(message + "\n" + unread.Text() + "\n" + wxGetTranslation(" Do you want to continue?"),
                        wxGetTranslation("Warning"), wxYES_NO | wxICON_EXCLAMATION | kPromptStayOnTop);
    }
    const bool blackAndWhiteAd = !colorFlag && (adColorValue.empty() || adColorValue == "0");
    const bool mismatch = blackAndWhiteAd ? !IsMonochrome(colorContent) : IsMonochrome(colorContent);
    if (!mismatch)
        return true;
    const wxString message = FillSqlTemplate(
        wxGetTranslation("Color space of component (ID : ^2) does not match with Ads color (^1).\n Do you want to "
                         "continue?"),
        {adColorName, componentId});
    return AskYesNo(message, wxGetTranslation("Warning"), wxYES_NO | wxICON_EXCLAMATION | kPromptStayOnTop);
}

bool RefreshComponentColorContent(const wxString& componentId, int32_t productionGroupId, const wxString& extension,
                                  int& colorContent, ShareBlock* why)
{
    wxString id;
    if (!SqlCheckedInt(componentId, id))
        return false;
    const wxString folder =
        BuildComponentFilePath(GetCompGroupNameById(SqlInt(productionGroupId)), componentId, nullptr, nullptr, nullptr);
    // Read from a private copy under the file's own name (the colour checks go
    // by the extension): the share's file itself, never what a link points at.
    // A file that cannot be read gets the code for it; one the share module
    // declined (a link, one too large) is not measured, and keeps its code.
    const CPrivateFolder taken;
    const wxString file = folder + "\\" + componentId + "." + extension;
    const wxString path = CopyRealFile(file, taken.Path());
    if (const ShareBlock block = path.empty() ? ShareCopyBlock(file, kShareCopyBound) : ShareBlock();
        block.IsRefusal() || block.why == ShareRefusal::Cancelled)
    {
        if (why)
            *why = block;
        return false;
    }
    int measured;
    if (extension == "psd")
        measured = GetPsdColorContent(path);
    else if (extension == "eps")
        measured = GetEpsColorContent(path);
    else if (extension == "pdf")
        measured = GetPdfColorContent(path);
    else
        measured = GetFileColorContent(path);
    // A scan the user ended measured nothing: the component keeps its code.
    if (ShareCancelled())
    {
        if (why)
            *why = {ShareRefusal::Cancelled, file};
        return false;
    }
    colorContent = measured;
    // The value measured from the file: sending it again does no harm. The
    // check goes on with what was measured; a refusal is only logged.
    const WriteResult stored =
        RunWrite(WriteCall::Statement(FillSqlTemplate("Update KV_GRAPHICADLOGO set COLORCONTENTTYPE = ^1 where "
                                                      "GRAPHICADLOGOID = ^2 ",
                                                      {SqlInt(colorContent), id})),
                 Settle::SendAgain());
    if (!stored.IsRefused())
    {
        WriteWords words;
        words.whether = wxString::Format(wxGetTranslation("the colour content of component %s was stored"), id);
        words.lookIn = wxGetTranslation("the component's properties");
        TellWrite(stored, words);
    }
    return true;
}

std::optional<bool> HasCameraReadyComponent(const wxString& componentId, size_t selectedCount, const wxString& adId,
                                            bool preprint)
{
    if (selectedCount >= 2)
        return true;
    wxString checkedAdId, groupCondition;
    // Without a selected ad (or with ids that aren't numbers) there is nothing to ask.
    if (selectedCount == 0 || !SqlCheckedInt(adId, checkedAdId))
        return false;
    if (!componentId.empty())
    {
        wxString id;
        if (!SqlCheckedInt(componentId, id))
            return false;
        groupCondition = "and GraphicAdLogoId = " + id;
    }
    const wxString sql = FillSqlTemplate("select count(*) AS COL from KV_GRAPHICASADINFO where AdinfoId = ^1 and "
                                         "ISCAMERAREADY = 1 and ISPREPRINT = ^2",
                                         {checkedAdId, preprint ? "1" : "0"}) +
                         groupCondition;
    std::vector<wxString> counts;
    if (!RunListQuery(sql, counts))
        return std::nullopt;
    return !counts.empty() && !counts.front().empty() && counts.front() != "0";
}

std::optional<bool> IsAdLinkedToComponent(bool preprint, const wxString& componentId, const wxString& adNumber)
{
    wxString id;
    if (!SqlCheckedInt(componentId, id))
        return false;
    std::vector<wxString> numbers;
    if (!RunListQuery(FillSqlTemplate(preprint ? kPreprintsOfComponent : kAdsOfComponent, {id}), numbers))
        return std::nullopt;
    for (const wxString& number : numbers)
        if (number == adNumber)
            return true;
    return false;
}

bool IsCameraReadyCheckFormat(const wxString& fileName)
{
    const wxString extension = wxFileName(fileName, wxPATH_UNIX).GetExt();
    const CReadPrefs* prefs = CReadPrefs::Instance();
    if (!prefs)
        return false;
    if (extension == "eps")
        return prefs->Text(CReadPrefs::CRPrefsIsSupportEpsFormatCheck) != "0";
    if (extension == "pdf")
        return prefs->Text(CReadPrefs::CRPrefsIsSupportPdfFormatCheck) != "0";
    return false;
}

WriteResult SetFileCreator(const wxString& adId, const wxString& creator, bool preprint)
{
    wxString id;
    if (!SqlCheckedInt(adId, id))
        return WriteResult::RefusedWith(std::string());
    const wxString update = preprint ? "UPDATE KV_PREPRINTINFO SET FILECREATORID = '^1' where Preprintinfoid ="
                                     : "UPDATE AoAdInfo SET FILECREATORID = '^1' Where Id =";
    // The same value written twice does no harm: a lost answer is settled by sending it again.
    return RunWrite(WriteCall::Statement(FillSqlTemplate(update, {SqlEscape(creator)}) + id), Settle::SendAgain());
}
