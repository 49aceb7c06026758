#include "src/components/ComponentSizeCheck.h"
#include "platform/AsciiCase.h"

#include "Common/Base/Prompt.h"
#include "Common/Base/SessionState.h"
#include "Common/Db/CDbSelect.h"
#include "Common/Db/CUtilsSql.h"
#include "Common/Db/ComponentProcedures.h"
#include "Common/Db/WebserviceErrors.h"
#include "Common/Db/WriteResult.h"
#include "Common/Db/QueryRunners.h"
#include "Common/Db/SpecialisedQueries.h"
#include "Common/Db/SqlText.h"
#include "Common/Files/CFolderTree.h"
#include "Common/Files/ShareFiles.h"
#include "Common/Files/UnsavedFiles.h"
#include "platform/AtomicFile.h"
#include "Common/Graphics/CGhostscript.h"
#include "Common/Graphics/CImageChecks.h"
#include "Common/Graphics/CJpegCodec.h"
#include "Common/Graphics/CPSDDevice.h"
#include "Common/Graphics/CPdfScan.h"
#include "Common/Graphics/EpsPreview.h"
#include "Common/Log/CLogWriter.h"
#include "Common/RefData/CAoPreprintTypeTbl.h"
#include "Common/Text/CUtils.h"
#include "platform/FileTimes.h"
#include "src/components/ComponentPictureMaker.h"
#include "src/components/ImportIntake.h"
#include "src/dblayer/HistoryEntries.h"
#include "webservice/WsSettlingCalls.h"
#include "platform/Clock.h"
#include "Common/Text/NumberText.h"

#include <wx/arrstr.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/intl.h>

#include <cstdlib>
#include <optional>
#include <vector>

namespace
{
const int kThumbBox = 96;
const int kPointsUnit = 5;

/// The leading whole number of a text ("3 points" -> 3); 0 without one: the
/// tolerance is a setting an administrator types.
long LeadingWhole(const wxString& text)
{
    const std::string bytes = text.ToStdString();
    return std::strtol(bytes.c_str(), nullptr, 10);
}

/// A number of the size rows, read whole; an empty one (NULL) is 0. One
/// that is no number makes the size `whole` no longer.
double SizeNumber(const wxString& text, bool& whole, const char* what)
{
    double value = 0.0;
    if (!text.empty() && !ReadAnswerDecimal(text, value, what, DbFailure::Quiet))
        whole = false;
    return value;
}

long SizeWhole(const wxString& text, bool& whole, const char* what)
{
    int32_t value = 0;
    if (!ReadAnswerIntOr(text, 0, value, what, DbFailure::Quiet))
        whole = false;
    return value;
}

/// A margin in the row's unit as points.
double ToPoints(int unit, double value)
{
    return FromTwips(ToTwips(unit, value), kPointsUnit);
}

/// A component file taken off the share once: held open, so the times read
/// are its own, and copied under its own name into a private folder, where
/// the readers that go by a file's path and name (the checksum, the colour
/// checks, Ghostscript's crop of an EPS, the picture maker) read it. Nothing
/// is read through a link, and nothing made from the file is written back
/// through one.
class CTakenFile
{
public:
    explicit CTakenFile(const wxString& sharePath)
        : m_path(sharePath), m_held(sharePath)
    {
        const wxString name = sharePath.AfterLast('\\').AfterLast('/');
        if (!m_held.IsOpen())
        {
            m_refused = ShareBlockOf(sharePath, ShareEntry::File);
            return;
        }
        if (m_held.Size() > kShareCopyBound)
        {
            m_refused = {ShareRefusal::TooLarge, sharePath, kShareCopyBound};
            return;
        }
        if (m_folder.Path().empty() || !IsPlainName(name))
            return;
        const wxString copy = m_folder.Path() + "/" + name;
        if (m_held.CopyTo(copy, kShareCopyBound))
            m_copy = copy;
    }
    /// The copy's local path; empty when the file could not be read.
    const wxString& Copy() const { return m_copy; }
    /// What stood in the way when the file was not opened or is too large.
    const ShareBlock& Refused() const { return m_refused; }
    /// A name of the file on the share itself, for its times.
    wxString Held() const { return m_held.Name(); }
    /// The share path it was taken from, as the user knows it.
    const wxString& Path() const { return m_path; }

private:
    wxString m_path;
    CShareFileReader m_held;
    CPrivateFolder m_folder;
    wxString m_copy;
    ShareBlock m_refused;
};

/// A conversion that failed but left its (empty) file behind made no
/// preview. The conversion's file is the program's own temporary one.
void DropEmptyConversion(wxString& temporary)
{
    if (temporary.empty())
        return;
    if (wxFileExists(temporary) && wxFileName::GetSize(temporary) > 0)
        return;
    if (wxFileExists(temporary))
        wxRemoveFile(temporary);
    temporary.clear();
}

wxString SizeBookingSql(const wxString& adId, bool isPreprint)
{
    if (!isPreprint)
        return "SELECT CD.ColumnWidth AS COL1,H.ProdAdDepth AS COL2, (SELECT VARVALUE FROM SHAPPSETTINGS SS, "
               "KV_PRODGROUPSHAPPSETTINGS MS WHERE MS.SHAPPSETTINGID=SS.ID AND SS.VARNAME = 'PrefsIsUseColDef' AND "
               "MS.PRODUCTIONGROUPID = A.ASSIGNEDPRODUCTIONGROUP) AS COL3, CD.UnitMeasure AS COL4,CD.GutterWidth AS "
               "COL5,H.NumColumns AS COL6,A.BLEEDFLAG AS COL7,A.DoubleTruckFlag AS COL8,H.ProdAdWidth As COL9,NULL as "
               "COL10 ,NULL as COL11 FROM AOADINFO A, AoAdContent H, PRODUCTIONGROUP P, AOADRUNSCHEDULE B, "
               "AOORDERCUSTOMERS J, CUSTOMER K, AOADTYPEDEFINITION TD, AOCOLUMNDEF CD ,AOADTYPE T WHERE A.ID = B.ADID "
               "AND J.CustomerId = K.AccountId AND P.ID = A.AssignedProductionGroup AND B.AdOrderId=J.AdOrderID AND "
               "A.Id = H.AdInfoId AND H.VersionNum = 1 AND TD.Columndefid = CD.id AND T.AdTemplateId = TD.Id AND "
               "A.AdTypeId = T.Id AND A.ID= " +
               adId;
    wxString sql =
        "SELECT O.Width AS COL1,O.Height AS COL2, A.PREPRINTTYPEID as COL3,NULL as COL4,NULL as COL5,NULL as "
        "COL6,A.BLEEDFLAG as COL7,NULL as COL8,NULL as COL9,A.OVERRIDEWIDTH as COL10, A.OVERRIDEDEPTH as COL11 FROM "
        "AOPREPRINTINFO A, PRODUCTIONGROUP P, AOPRPRUNSCHEDULE B, AOORDERCUSTOMERS J, CUSTOMER K, KV_PREPRINTINFO MA "
        ",AOPREPRINTTYPES T, KV_PREPRINTSIZE O WHERE A.ID = B.PreprintID AND J.CustomerId = K.AccountId AND P.ID = "
        "MA.AssignedProductionGroup AND MA.PREPRINTINFOID = A.ID AND B.AdOrderId=J.AdOrderID AND A.PREPRINTTYPEID = "
        "T.ID and ^1 IN (SELECT VARVALUE from SHAPPSETTINGS WHERE VARNAME = 'PrefsPrePrintType' and PROGRAMID = 163) "
        "AND T.Id = O.TYPEID AND A.ID =" +
        adId;
    if (CorvexDbVersion < 231)
    {
        sql.Replace(",A.OVERRIDEWIDTH as COL10, A.OVERRIDEDEPTH as COL11", ",NULL AS COL10, NULL AS COL11");
        sql.Replace("A.BLEEDFLAG as COL7", "NULL as COL7");
    }
    return FillSqlTemplate(sql, {IsOracleDialect ? "T.ID" : "cast(T.ID as varchar)"});
}
} // namespace

bool IsSizeFlagSet(const wxString& text)
{
    const wxString trimmed = wxString(text).Strip(wxString::trailing);
    return trimmed != "false" && trimmed != "0";
}

CBookedSize BookedPrintAdSize(const CAdSizeRow& row)
{
    CBookedSize size;
    if (IsSizeFlagSet(row.col[2]))
    {
        const int unit = static_cast<int>(SizeWhole(row.col[3], size.whole, "the column definition's unit"));
        double column = SizeNumber(row.col[0], size.whole, "the column width");
        double gutter = SizeNumber(row.col[4], size.whole, "the gutter width");
        if (column > 0)
            column = ToTwips(unit, column);
        if (gutter > 0)
            gutter = ToTwips(unit, gutter);
        const double columns = static_cast<double>(SizeWhole(row.col[5], size.whole, "the number of columns"));
        const double twips = columns * column + columns * gutter - gutter;
        size.width = static_cast<long>(twips / 20 + 0.5);
    }
    else
        size.width = static_cast<long>(SizeNumber(row.col[8], size.whole, "the production width") / 20 + 0.5);
    size.depth = static_cast<long>(SizeNumber(row.col[1], size.whole, "the production depth") / 20 + 0.5);
    size.bleed = IsSizeFlagSet(row.col[6]);
    size.doubleTruck = IsSizeFlagSet(row.col[7]);
    return size;
}

CBookedSize BookedPreprintSize(const CAdSizeRow& row, int databaseVersion)
{
    CBookedSize size;
    size.width = static_cast<long>(SizeNumber(row.col[0], size.whole, "the preprint width") / 20 + 0.5);
    size.depth = static_cast<long>(SizeNumber(row.col[1], size.whole, "the preprint height") / 20 + 0.5);
    if (databaseVersion >= 231)
    {
        const double overrideWidth = SizeNumber(row.col[9], size.whole, "the override width");
        const double overrideDepth = SizeNumber(row.col[10], size.whole, "the override depth");
        if (overrideWidth != 0 || overrideDepth != 0)
        {
            size.width = static_cast<long>(overrideWidth / 20 + 0.5);
            size.depth = static_cast<long>(overrideDepth / 20 + 0.5);
        }
        size.bleed = IsSizeFlagSet(row.col[6]);
    }
    return size;
}

void AddPrintAdAllowance(CBookedSize& size, const CPageMarginRow& margins)
{
    if (!size.bleed && !size.doubleTruck)
        return;
    bool& whole = size.whole;
    const int unit = static_cast<int>(SizeWhole(margins.col[0], whole, "the page type's unit"));
    const double top = ToPoints(unit, SizeNumber(margins.col[9], whole, "the top bleed margin"));
    const double bottom = ToPoints(unit, SizeNumber(margins.col[10], whole, "the bottom bleed margin"));
    const double left = ToPoints(unit, SizeNumber(margins.col[11], whole, "the left bleed margin"));
    const double right = ToPoints(unit, SizeNumber(margins.col[12], whole, "the right bleed margin"));
    const double gutter = ToPoints(unit, SizeNumber(margins.col[13], whole, "the page gutter"));
    if (size.doubleTruck && !size.bleed)
        size.width = static_cast<long>(gutter + size.width + 0.5);
    else if (size.doubleTruck)
    {
        size.width = static_cast<long>(gutter + 2 * right + size.width + 0.5);
        size.depth = static_cast<long>(top + bottom + size.depth + 0.05);
    }
    else
    {
        size.width = static_cast<long>(left + right + size.width + 0.5);
        size.depth = static_cast<long>(top + bottom + size.depth + 0.05);
    }
}

void AddPreprintAllowance(CBookedSize& size, const CBleedMarginInfo& type)
{
    if (!size.bleed)
        return;
    const int unit = type.unitCode;
    size.width = static_cast<long>(ToPoints(unit, type.leftBleed) + ToPoints(unit, type.rightBleed) + size.width + 0.5);
    size.depth =
        static_cast<long>(ToPoints(unit, type.topBleed) + ToPoints(unit, type.bottomBleed) + size.depth + 0.05);
}

SizeCheck CheckComponentSize(const CComponentFileInfo& info, const wxString& adId, bool isPreprint)
{
    wxString toleranceText;
    // A tolerance that could not be read is no tolerance of 0: the check
    // would blame a component that fits. No row stored is 0, as it was.
    {
        // A failed read shows its box itself and is told from a read without a row.
        std::vector<wxString> rows;
        if (!RunListQuery(wxString("Select VARVALUE from SHAPPSETTINGS where VARNAME='") + "PrefsAppSizeTolerance" +
                              "'" + "  AND ProgramId = 163 ",
                          rows))
            return SizeCheck::Unknown;
        if (!rows.empty())
            toleranceText = rows.front();
    }
    const long tolerance = LeadingWhole(toleranceText);

    wxString id;
    if (!SqlCheckedInt(adId, id))
        return SizeCheck::Unknown;
    std::vector<CAdSizeRow> rows;
    bool answered = false;
    RunAdSizeQuery(SizeBookingSql(id, isPreprint), rows, &answered);
    // Checked against a size of 0, a failed read would blame the component.
    if (!answered)
    {
        ShowWebserviceError();
        return SizeCheck::Unknown;
    }
    CBookedSize booked;
    if (!rows.empty())
    {
        if (isPreprint)
        {
            booked = BookedPreprintSize(rows.front(), CorvexDbVersion);
            if (booked.bleed)
            {
                CBleedMarginInfo type;
                CAoPreprintTypeTbl::Instance()->GetPreprintType(
                    static_cast<int32_t>(SizeWhole(rows.front().col[2], booked.whole, "the preprint type")), type);
                AddPreprintAllowance(booked, type);
            }
        }
        else
        {
            booked = BookedPrintAdSize(rows.front());
            if (booked.bleed || booked.doubleTruck)
            {
                std::vector<CPageMarginRow> margins;
                bool marginsAnswered = false;
                RunPageMarginQuery(
                        "SELECT AP.UNITMEASURE AS COL1, AP.TOPMARGIN AS COL2, AP.BOTTOMMARGIN AS COL3, AP.LEFTMARGIN AS "
                        "COL4, AP.RIGHTMARGIN AS COL5, AP.TOPBLEEDTRIMMARGIN AS COL6, AP.BOTTOMBLEEDTRIMMARGIN AS COL7, "
                        "AP.LEFTBLEEDTRIMMARGIN AS COL8, AP.RIGHTBLEEDTRIMMARGIN AS COL9, AP.TOPBLEEDADMARGIN AS COL10, "
                        "AP.BOTTOMBLEEDADMARGIN AS COL11, AP.LEFTBLEEDADMARGIN AS COL12, AP.RIGHTBLEEDADMARGIN AS COL13 , "
                        "AP.DOUBLETRUCKPAGEGUTTER AS COL14 FROM AOPAGETYPE AP INNER JOIN AOADCONTENT AO ON AP.ID = "
                        "AO.PAGETYPEID AND AO.ADINFOID = " +
                            id,
                        margins, &marginsAnswered);
                if (!marginsAnswered)
                {
                    ShowWebserviceError();
                    return SizeCheck::Unknown;
                }
                AddPrintAdAllowance(booked, margins.empty() ? CPageMarginRow() : margins.front());
            }
        }
    }
    // The measured size is the service's pixel count or the program's own.
    const long width = SizeWhole(info.width, booked.whole, "the component's width");
    const long depth = SizeWhole(info.depth, booked.whole, "the component's depth");
    // Compared with a size that is none, a component would be blamed or let through.
    if (!booked.whole)
    {
        ShowWebserviceError();
        return SizeCheck::Unknown;
    }
    if (std::labs(width - booked.width) <= tolerance && std::labs(depth - booked.depth) <= tolerance)
        return SizeCheck::Fits;
    ShowMessage(FillSqlTemplate(wxGetTranslation("Size validation fail for Ad (^1) and Component (^2), Image size "
                                                 "differs in width ^3 points and in depth ^4 points. "),
                                {info.adNumber, info.name, wxString::Format("%ld", width - booked.width),
                                 wxString::Format("%ld", depth - booked.depth)}),
                wxGetTranslation("Size Error"), wxOK);
    return SizeCheck::Differs;
}

bool CheckComponentSizeTolerance(CComponentFileInfo& info, const wxString& adId, bool isPreprint)
{
    return CheckComponentSize(info, adId, isPreprint) == SizeCheck::Fits;
}

bool CheckComponentSizeTolerance(long xPixels, long yPixels, const wxString& externalName, const wxString& adNumber,
                                 const wxString& adId, bool preprint)
{
    CComponentFileInfo info;
    info.width = wxString::Format("%ld", xPixels);
    info.depth = wxString::Format("%ld", yPixels);
    info.name = externalName;
    info.adNumber = adNumber;
    return CheckComponentSizeTolerance(info, adId, preprint);
}

Settle ComponentRowsShow(const wxString& ids, const wxString& settled)
{
    return Settle::ReadEndState([ids, settled] {
        long rows = 0;
        for (const wxString& id : wxSplit(ids, ',', '\0'))
            rows += id.empty() ? 0 : 1;
        wxString count;
        long shown = -1;
        if (!RunScalarQuery("SELECT COUNT(*) AS COL FROM KV_GRAPHICADLOGO WHERE " +
                                SqlInList("GRAPHICADLOGOID", ids, IsOracleDialect) + " AND " +
                                settled,
                            count) ||
            !count.ToLong(&shown))
            return EndState::Unread;
        return rows > 0 && shown == rows ? EndState::There : EndState::NotThere;
    });
}

bool RunComponentSetWrite(const wxString& sql, const wxString& ids, const wxString& settled, bool* told)
{
    const WriteResult result = RunWrite(WriteCall::Statement(sql), ComponentRowsShow(ids, settled));
    if (result.IsLanded() || result.IsRefused())
        return result.IsLanded();
    WriteWords words;
    words.whether = wxGetTranslation("the components were brought up to date");
    words.lookIn = wxGetTranslation("the components' properties");
    TellWrite(result, words);
    if (told)
        *told = true;
    return false;
}

int32_t ReadCameraReadyFailAction()
{
    wxString value;
    int32_t id = -1;
    if (!RunScalarQuery(FillSqlTemplate("SELECT ID FROM AOPRODACTION WHERE PROGRAM = 161 AND NAME ='^1'",
                                        {"CameraReady fail"}),
                        value) ||
        !ParseDbInteger(value, id) || id < 0)
        return -1;
    return id;
}

bool RecordAdSizeFailure(const wxString& adId, const wxString& comment, int32_t actionId, bool preprint)
{
    if (actionId < 0)
        return false;
    int32_t historyId = 0;
    const WriteResult recorded =
        ChangeAdStatusSettled(historyId, adId + ",", -1, comment, actionId, preprint ? 1 : 0, 0);
    // A refusal is the caller's to tell, once for both records; the failure
    // word after another box stays quiet.
    if (recorded.IsRefused())
        return false;
    return TellHistoryWrite(recorded, wxString(),
                            wxGetTranslation("the failed size validation was recorded in the history"));
}

bool RecordComponentSizeFailure(const wxString& componentId, const wxString& comment, int32_t actionId,
                                bool preprint)
{
    if (actionId < 0)
        return false;
    // Only an entry in the component's history, which nothing here can
    // read: a lost answer is not known, and not asked again.
    int32_t historyId = 0;
    const WriteResult recorded = ChangeComponentStatus(historyId, componentId + ",", -1, comment, WorkStationName(),
                                                       actionId, LoggedInUserId.load(), -1, -1, preprint ? 1 : 0,
                                                       Settle::None());
    // A refusal is the caller's to tell, once for both records.
    if (recorded.IsRefused())
        return false;
    WriteWords words;
    words.whether = wxGetTranslation("the failed size validation was recorded in the component's history");
    words.lookIn = wxGetTranslation("the component's history");
    return TellWrite(recorded, words);
}

void ShowSizeFailureNotRecorded()
{
    ShowDatabaseFailure(wxGetTranslation("The failed size validation could not be recorded in the history."),
                        wxGetTranslation("Size Error"), wxOK | kPromptStayOnTop);
}

namespace
{
/// What became of the file facts' write.
enum class FactsWrite
{
    NotSent,     ///< no component id, or the file could not be read (its box shown)
    Written,
    Told,        ///< not written, and the failure box told it
    NotUpdated   ///< the service answered that it did not write it; nothing said
};

/// Shows `text`, or with `gathered` keeps it there for one box of many.
void SayOrGather(const wxString& text, const wxString& caption, long style, std::vector<wxString>* gathered)
{
    if (gathered)
        gathered->push_back(text);
    else
        ShowMessage(text, caption, style);
}

bool UpdateChecksumOf(const CTakenFile& taken, const wxString& componentId, const wxString& extension,
                      FactsWrite* outcome = nullptr, std::vector<wxString>* gathered = nullptr)
{
    FactsWrite ignored = FactsWrite::NotSent;
    FactsWrite& write = outcome ? *outcome : ignored;
    write = FactsWrite::NotSent;
    wxString id;
    if (!SqlCheckedInt(componentId, id))
        return false;
    const wxString& local = taken.Copy();
    // A file the share module declined (a link, one too large) is told as
    // what it is, not as a checksum of 0.
    if (taken.Refused().IsRefusal())
    {
        SayOrGather(wxGetTranslation("The component's file could not be read:") + "\n" + taken.Refused().Text(),
                    wxGetTranslation("Regenerate Preview"), wxOK | kPromptStayOnTop, gathered);
        return false;
    }
    // The facts of a file that can't be read would overwrite good ones.
    const std::optional<uint32_t> read = local.empty() ? std::nullopt : ComputeFileCrc32(local);
    // Ended by the user: nothing to tell, nothing written.
    if (!read && ShareCancelled())
        return false;
    if (!read)
    {
        SayOrGather(wxGetTranslation("The component's file could not be read:") + "\n" + taken.Path(),
                    wxGetTranslation("Regenerate Preview"), wxOK | kPromptStayOnTop, gathered);
        return false;
    }
    const uint32_t crc = *read;
    if (crc == 0)
        SayOrGather(wxGetTranslation("File with 0 CRC value cant be Imported"), wxGetTranslation("Regenerate Preview"),
                    wxOK | kPromptStayOnTop, gathered);
    wxString checksum, size;
    ULongToString(checksum, crc);
    const wxFileName file(taken.Held());
    wxDateTime accessed, modified, created;
    GetFileTimesOnServiceClock(file, &accessed, &modified, nullptr);
    int64_t birth = 0;
    created = GetFileCreationTime(taken.Held(), birth) ? CClock::ServiceTimeOf(wxDateTime(wxLongLong(birth / 1000000)))
                                                       : modified;
    const wxULongLong length = file.GetSize();
    size = wxString::Format("%u", StoredComponentSize((length == wxInvalidSize ? 0.0 : length.ToDouble()) / 1024.0));
    const wxString kind = AsciiLower(extension);
    int colour;
    if (kind == "psd")
        colour = GetPsdColorContent(local);
    else if (kind == "eps")
        colour = GetEpsColorContent(local);
    else if (kind == "pdf")
        colour = GetPdfColorContent(local);
    else
        colour = GetFileColorContent(local);
    // A colour scan the user ended is no colour to write over the row's.
    if (ShareCancelled())
        return false;
    // A lost answer is settled by the checksum: the file the row describes.
    bool told = false;
    const bool written = RunComponentSetWrite(
        FillSqlTemplate("UPDATE KV_GRAPHICADLOGO SET CHECKSUM = ^1, COMPSIZE = ^2, DATECREATED = ^3, DATELASTMODIFIED "
                        "= ^4, DATELASTACCESSED = ^5, COLORCONTENTTYPE = ^6 WHERE GRAPHICADLOGOID = ",
                        {checksum, size, FormatSqlDateLiteral(created), FormatSqlDateLiteral(modified),
                         FormatSqlDateLiteral(accessed), SqlInt(colour)}) +
            id,
        id, "CHECKSUM = " + checksum, &told);
    write = written ? FactsWrite::Written : told ? FactsWrite::Told : FactsWrite::NotUpdated;
    return written && crc != 0;
}
} // namespace

bool UpdateComponentChecksum(const wxString& filePath, const wxString& componentId, const wxString& extension)
{
    return UpdateChecksumOf(CTakenFile(filePath), componentId, extension);
}

PreviewOutcome RegenerateComponentPreview(CComponentFileInfo& info, wxString& originalFolder,
                                          wxString& alternateFolder, wxString& highResFolder, wxString& lowResFolder,
                                          std::vector<wxString>* gathered)
{
    const wxString archiveCopy = originalFolder + info.id + "_Archive." + info.extension;
    originalFolder += info.id + "." + info.extension;
    alternateFolder += info.id + "." + info.extension;
    const bool inOriginal = ShareFileExists(originalFolder);
    if (!inOriginal && !ShareFileExists(alternateFolder))
    {
        if (ShareFileExists(archiveCopy))
        {
            SayOrGather(wxGetTranslation("Component is being Preflighted, preview cannot be generated."),
                        wxGetTranslation("Preflight Error"), wxOK | wxICON_WARNING, gathered);
            return PreviewOutcome::Told;
        }
        // A file there but not taken as it stands is not read, and not missing.
        for (const wxString& path : {originalFolder, alternateFolder})
            if (const ShareBlock block = ShareBlockOf(path, ShareEntry::File); block.IsRefusal())
            {
                SayOrGather(wxGetTranslation("The component's file could not be read:") + "\n" + block.Text(),
                            wxGetTranslation("Regenerate Preview"), wxOK | kPromptStayOnTop, gathered);
                return PreviewOutcome::Told;
            }
        return PreviewOutcome::FileMissing;
    }
    if (!inOriginal)
        originalFolder = alternateFolder;
    const wxString file = originalFolder;
    // A copy, a drawing or a picture that found no room (a full disk) is told
    // as that, once, and never stood in for by the type's picture.
    const CWriteWatch writes;
    const auto toldNotWritten = [&] {
        if (!writes.Failed())
            return false;
        SayOrGather(wxGetTranslation("The component's preview could not be made:") + "\n" +
                        WriteFailureText(writes.First()),
                    wxGetTranslation("Regenerate Preview"), wxOK | kPromptStayOnTop, gathered);
        return true;
    };
    const CTakenFile taken(file);
    const wxString& local = taken.Copy();
    // A file there that could not be taken (too large, gone meanwhile) gives
    // no preview and no facts: told once, as what it is, not made from nothing.
    if (local.empty())
    {
        // Ended by the user: nothing to tell, nothing written.
        if (!taken.Refused().IsRefusal() && ShareCancelled())
            return PreviewOutcome::Cancelled;
        if (toldNotWritten())
            return PreviewOutcome::Told;
        const ShareBlock block = taken.Refused().IsRefusal() ? taken.Refused() : ShareCopyBlock(file);
        SayOrGather(wxGetTranslation("The component's file could not be read:") + "\n" + block.Text(),
                    wxGetTranslation("Regenerate Preview"), wxOK | kPromptStayOnTop, gathered);
        return PreviewOutcome::Told;
    }
    // A picture that cannot be read gives no preview, and its facts are not
    // written over the row's: told once, naming the file.
    const bool unreadable = ImportPictureUnreadable(local, NormaliseImportExtension(local), PictureDecode::NotTried);
    if (ShareCancelled())
        return PreviewOutcome::Cancelled;
    if (unreadable)
    {
        SayOrGather(wxGetTranslation("The component's file could not be read:") + "\n" +
                        wxString::Format(wxGetTranslation("%s: its picture is damaged or cut short."), file),
                    wxGetTranslation("Regenerate Preview"), wxOK | kPromptStayOnTop, gathered);
        return PreviewOutcome::Told;
    }
    // Nor does a picture too large to be decoded: its thumbnail cannot be
    // made, and it is told as a page too large to draw is.
    const wxString tooLargePicture = ImportPictureTooLarge(local, NormaliseImportExtension(local));
    if (ShareCancelled())
        return PreviewOutcome::Cancelled;
    if (!tooLargePicture.empty())
    {
        SayOrGather(wxString::Format(wxGetTranslation("%s draws larger than can be shown:"), file) + "\n" +
                        tooLargePicture,
                    wxGetTranslation("Regenerate Preview"), wxOK | kPromptStayOnTop, gathered);
        return PreviewOutcome::Told;
    }
    // The drawing comes before anything is written: one Ghostscript refused
    // (a page larger than a picture may be) or the user ended leaves the
    // row and its pictures as they were, and is never stood in for by the
    // type's picture.
    const wxString kind = AsciiLower(info.extension);
    wxString temporary;
    if (kind == "eps" || kind == "pdf")
    {
        wxString tooLarge;
        if (!RenderPageToJpeg(local, temporary, 1, &tooLarge))
        {
            if (!tooLarge.empty())
            {
                SayOrGather(wxString::Format(wxGetTranslation("%s draws larger than can be shown:"), file) + "\n" +
                                tooLarge,
                            wxGetTranslation("Regenerate Preview"), wxOK | kPromptStayOnTop, gathered);
                return PreviewOutcome::Told;
            }
            if (CWsSettlingCalls::WorkCancelled())
                return PreviewOutcome::Cancelled;
            if (kind == "eps")
                ExtractEpsTiffPreview(local, temporary);
        }
    }
    else if (kind == "psd" || ((kind == "jpg" || kind == "jpeg") && GetFileColorContent(local) == 4))
    {
        // The converters read the picture's size first: one too large is
        // refused as a drawing is, before anything is written.
        wxString tooLarge;
        const bool converted = kind == "psd" ? ConvertPsdToJpeg(local, temporary, nullptr, &tooLarge)
                                             : ConvertCmykJpegToRgb(local, temporary, &tooLarge);
        if (!converted && !tooLarge.empty())
        {
            DropEmptyConversion(temporary);
            SayOrGather(wxString::Format(wxGetTranslation("%s draws larger than can be shown:"), file) + "\n" +
                            tooLarge,
                        wxGetTranslation("Regenerate Preview"), wxOK | kPromptStayOnTop, gathered);
            return PreviewOutcome::Told;
        }
    }
    struct DropTemporary
    {
        wxString& path;
        ~DropTemporary()
        {
            if (!path.empty() && wxFileExists(path))
                wxRemoveFile(path);
        }
    } dropTemporary{temporary};
    if (toldNotWritten())
        return PreviewOutcome::Told;

    // The row's facts are what registers the preview: facts the service did
    // not take leave a preview that is not reported made. A failure the
    // failure box told is told once.
    FactsWrite facts = FactsWrite::NotSent;
    UpdateChecksumOf(taken, info.id, info.extension, &facts, gathered);
    // Its checksum or colour read ended by the user: no facts, no preview.
    if (ShareCancelled())
        return PreviewOutcome::Cancelled;
    if (facts == FactsWrite::Told)
        return PreviewOutcome::Told;
    if (facts == FactsWrite::NotUpdated)
    {
        SayOrGather(wxGetTranslation("The component's file facts were not stored, so its preview is not registered."),
                    wxGetTranslation("Regenerate Preview"), wxOK | kPromptStayOnTop, gathered);
        return PreviewOutcome::Told;
    }


    const wxString previewTail = (info.extension.empty() ? wxString() : wxString(".")) +
                                 ((info.extension == "pdf" || info.extension == "eps" || info.extension == "txt" ||
                                   info.extension == "text" || info.extension == "psd")
                                      ? wxString("jpg")
                                      : info.extension);
    highResFolder += info.id + previewTail;
    lowResFolder += info.id + previewTail;
    DropEmptyConversion(temporary);

    IComponentPictureMaker& pictures = *IComponentPictureMaker::Instance();
    const wxString fileKind = AsciiLower(wxFileName(file.AfterLast('\\').AfterLast('/')).GetExt());
    bool result = true;
    if (fileKind == "txt" || fileKind == "text")
    {
        int count = 0;
        const wxString text = ReadComponentTextStart(local, count);
        pictures.SaveTextPreview(highResFolder, text, count);
        const CPrivateFolder preview;
        pictures.SaveImageFileScaled(lowResFolder, CopyRealFile(highResFolder, preview.Path()), kThumbBox, kThumbBox);
        info.previewFile = info.id + ".jpg";
    }
    else if (fileKind == "jpg" || fileKind == "jpeg")
    {
        const wxString source = temporary.empty() ? local : temporary;
        if (!ShareCopyLocalFile(source, highResFolder))
            result = false;
        else
        {
            pictures.SaveImageFileScaled(lowResFolder, source, kThumbBox, kThumbBox);
            info.previewFile = info.id + ".jpg";
        }
    }
    else if (fileKind == "pdf" || fileKind == "eps" || fileKind == "psd" || fileKind.empty())
    {
        if (!temporary.empty())
        {
            if (!ShareCopyLocalFile(temporary, highResFolder))
                result = false;
            else
            {
                info.previewFile = info.id + ".jpg";
                pictures.SaveImageFileScaled(lowResFolder, temporary, kThumbBox, kThumbBox);
            }
        }
        else
            info.previewFile = pictures.MakeTypeThumbnail(lowResFolder, local);
    }
    else
        pictures.SaveImageFileScaled(lowResFolder, local, kThumbBox, kThumbBox);
    // Its copy to the share ended by the user: the preview there stays, and
    // nothing is told of it.
    if (!result && ShareCancelled())
        return PreviewOutcome::Cancelled;
    if (toldNotWritten())
        return PreviewOutcome::Told;
    return result ? PreviewOutcome::Made : PreviewOutcome::NotWritten;
}

bool RegenerateComponentPreviewTold(CComponentFileInfo& info, wxString& originalFolder, wxString& alternateFolder,
                                    wxString& highResFolder, wxString& lowResFolder, std::vector<wxString>* gathered)
{
    const wxString original = originalFolder + info.id + "." + info.extension;
    switch (RegenerateComponentPreview(info, originalFolder, alternateFolder, highResFolder, lowResFolder, gathered))
    {
    case PreviewOutcome::Made: return true;
    case PreviewOutcome::Told:
    case PreviewOutcome::Cancelled: return false;
    case PreviewOutcome::FileMissing:
        SayOrGather(wxGetTranslation("The component's file was not found, so its preview could not be made:") + "\n" +
                        original,
                    wxGetTranslation("Regenerate Preview"), wxOK | kPromptStayOnTop, gathered);
        return false;
    case PreviewOutcome::NotWritten:
        SayOrGather(wxGetTranslation("The component's preview could not be written:") + "\n" + highResFolder,
                    wxGetTranslation("Regenerate Preview"), wxOK | kPromptStayOnTop, gathered);
        return false;
    }
    return false;
}
