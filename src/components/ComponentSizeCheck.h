#pragma once
/// File facts, previews and the camera-ready size check of components:
/// the checksum, size, dates and colour content written back into the
/// component's row; the preview and thumbnail rebuilt from the component's
/// file; and a camera-ready component's size compared with the size booked
/// for its ad or preprint, within the application's tolerance.
#include "Common/Db/CAdSizeRow.h"
#include "Common/Db/CComponentFileInfo.h"
#include "Common/Db/CPageMarginRow.h"
#include "Common/Db/WriteResult.h"
#include "Common/RefData/CBleedMarginInfo.h"

#include <wx/string.h>

#include <cstdint>
#include <vector>

/// How a write that sets values on the component rows `ids` (checked
/// numbers, comma-separated) settles a lost answer: by reading back that the
/// rows meet `settled`, never by sending it again (another workstation may
/// have set other values in between, and a second send would put ours back
/// over them).
class Settle ComponentRowsShow(const wxString& ids, const wxString& settled);
/// Sends such an UPDATE, settled so. True when it landed; a refusal ("not
/// updated") is the caller's to tell; one that never left, or whose outcome
/// stays not known, is told here (`told`, when given, set then).
bool RunComponentSetWrite(const wxString& sql, const wxString& ids, const wxString& settled, bool* told = nullptr);

/// Recomputes the file facts from the file on the share and stores them.
/// False when the checksum is 0 (after its message; an unreadable file, a
/// link among them, writes nothing) or the write failed.
bool UpdateComponentChecksum(const wxString& filePath, const wxString& componentId, const wxString& extension);

/// What a preview's rebuilding came to.
enum class PreviewOutcome
{
    Made,
    /// The file is in neither folder; nothing was said.
    FileMissing,
    /// Not made, and a box said why (the file is being preflighted, or
    /// could not be read, or its facts were not stored: an unregistered
    /// preview is none).
    Told,
    /// The preview could not be copied into its folder; nothing was said.
    NotWritten,
    /// The user ended the drawing's wait: nothing written, nothing said.
    Cancelled
};
/// Rebuilds the preview and thumbnail of a component from its file in the
/// original folder, else in the alternate folder. The four folder texts
/// (each ending in "\") come back as the full paths used. Every file is
/// read and written through the share module: a link is no file here.
/// With `gathered` the texts of its boxes go there instead, for one box
/// that tells of many components (the failure box still shows).
PreviewOutcome RegenerateComponentPreview(CComponentFileInfo& info, wxString& originalFolder,
                                          wxString& alternateFolder, wxString& highResFolder, wxString& lowResFolder,
                                          std::vector<wxString>* gathered = nullptr);
/// The same for a command that rebuilds the preview as its own work or a
/// part of it: a preview not made is told, in one box (or its text goes
/// to `gathered`). False after it.
bool RegenerateComponentPreviewTold(CComponentFileInfo& info, wxString& originalFolder, wxString& alternateFolder,
                                    wxString& highResFolder, wxString& lowResFolder,
                                    std::vector<wxString>* gathered = nullptr);

/// What a size check found.
enum class SizeCheck
{
    Fits,
    Differs, ///< the user has seen the size message
    Unknown  ///< a size could not be read; the box said why
};

/// Compares the descriptor's `width` and `depth` (whole points, as the
/// service or the program wrote them; an empty one is 0) with the booked
/// size of the print ad or preprint `adId`; the message names its
/// `adNumber` and `name`. A size that is no whole number ("503px") is a
/// broken answer: Unknown, with the web-service box.
SizeCheck CheckComponentSize(const CComponentFileInfo& info, const wxString& adId, bool isPreprint);
/// True only when the component fits.
bool CheckComponentSizeTolerance(CComponentFileInfo& info, const wxString& adId, bool isPreprint);
/// The same from the measured size and names.
bool CheckComponentSizeTolerance(long xPixels, long yPixels, const wxString& externalName, const wxString& adNumber,
                                 const wxString& adId, bool preprint);

/// The production action "CameraReady fail" a size failure is recorded as;
/// -1 when it could not be read (nothing is recorded under a made-up one).
int32_t ReadCameraReadyFailAction();
/// A size failure in the ad's history (status kept). An answer lost on its
/// way back is settled by the ad's history, never by asking again. True
/// when the entry is there; false without an action id.
bool RecordAdSizeFailure(const wxString& adId, const wxString& comment, int32_t actionId, bool preprint);
/// A size failure in the component's history (status kept); false without
/// an action id or when the service did not answer that it was recorded.
bool RecordComponentSizeFailure(const wxString& componentId, const wxString& comment, int32_t actionId,
                                bool preprint);
/// The one word of a road whose size failure could not be recorded: the
/// component is linked all the same, only not as camera-ready.
void ShowSizeFailureNotRecorded();

/// A booked size in whole points.
struct CBookedSize
{
    long width = 0;
    long depth = 0;
    bool bleed = false;
    bool doubleTruck = false;
    /// False once a number of the rows it was made from was no number (an
    /// empty one, a NULL, is 0): such a size is none.
    bool whole = true;
};
/// A flag held as text: set unless it reads "false" or "0" once trailing
/// blanks are gone (so an empty text is set).
bool IsSizeFlagSet(const wxString& text);
/// The print ad's booked size from the size row, before bleed and double truck.
CBookedSize BookedPrintAdSize(const CAdSizeRow& row);
/// The preprint's booked size; overrides and bleed only from database 231 on.
CBookedSize BookedPreprintSize(const CAdSizeRow& row, int databaseVersion);
/// Adds the page type's bleed and double-truck allowance to a print ad.
void AddPrintAdAllowance(CBookedSize& size, const CPageMarginRow& margins);
/// Adds the preprint type's bleed allowance.
void AddPreprintAllowance(CBookedSize& size, const CBleedMarginInfo& type);
