#pragma once
/// Fetching and processing an outsourcer's newest job jacket for one ad: the
/// outsourcer's FTP settings, the status the packet gives the ad, the
/// download from the "In" folder of the chosen reason, the unpacking, the
/// component imports, the mail to the outsourcer, the final history row and
/// the "processed_" mark on the server. Internet ads are named by the
/// campaign number, "-" and the campaign unit id.
#include "Common/Db/CComponentFileInfo.h"
#include "Common/Db/WriteResult.h"
#include "Common/Files/CFtpDownload.h"
#include "src/components/ImportIntake.h"
#include "src/importing/Outsourcing.h"
#include "src/lists/AdReference.h"
#include "src/lists/AdRowChange.h"

#include <wx/string.h>
#include <cstdint>
#include <functional>

class CShareFolder;
struct ShareBlock;

/// The outsourcer's FTP account of one production group.
struct CJobJacketSettings
{
    wxString connectivityPath;  ///< the FTP host
    wxString port;
    wxString user;
    wxString password;          ///< never logged
    wxString inProof;
    wxString inOutput;
    wxString jobJacketRequest;
};
/// The group's settings (exact group id; a later entry wins). Empty id: none.
CJobJacketSettings LoadJobJacketSettings(const wxString& groupId);

/// "/" put in front and behind where missing: in/proof becomes /in/proof/.
wxString NormaliseInDirectory(const wxString& directory);

/// What the user chose in the dialog.
struct CJobJacketChoice
{
    wxString reason;        ///< "Proof", "Output" or empty
    bool eproof = false;
    int statusIndex = 0;    ///< 0 "Job Jacket Proof", 1 "Job Jacket Proof Disapproved"
};
/// The production status the import sets: "OSJJCreateOutput" for output;
/// for a proof "OSJJProof", or "OSJJProofDisApproved" when the second
/// choice is taken without "Eproof". 0 when the setting is missing or no number.
int32_t JobJacketStatusId(const wxString& groupId, const CJobJacketChoice& choice);

/// The ad the import is for.
struct CJobJacketAd : CListAdKey
{
    wxString adFolder;       ///< print: the folder of the ad's document; empty: none
    wxString colourText;     ///< print: the row's colour
    uint32_t campaignUnitId = 0;  ///< internet
};

/// The history row an import writes for an archive it leaves claimed because
/// not all of its files were taken: the archive's name first, then what was
/// not taken (PacketNotTakenText).
wxString LeftClaimedHistoryText(const wxString& fileName, const wxString& notTakenText);
/// What the ad's history says of the archive `fileName` found claimed: left
/// so by an import that did not take every file when a row of that form
/// names it; NotKnown when the history could not be read.
ClaimedArchive ReadWhyClaimed(const CJobJacketAd& ad, const wxString& fileName);

/// Width and depth of a component's file, and the JPEG it is previewed from
/// when one is made (a temporary file; empty for none): the steps of the
/// import dialog, which draw and load pictures and so live with the windows.
/// Else why not (CImportDlg::MeasureWithPreview).
using PacketFileMeasure = std::function<ImportMeasure(const wxString& path, const wxString& extension,
                                                      int colourContent, CComponentFileInfo& record,
                                                      wxString& previewPath)>;

/// Imports the file `name` of the component folder, opened as `folder`, as a
/// component of the ad (or ties an identical stored component to it). Only a
/// regular file of its own under a name PacketEntryNameRefusal takes (the
/// rule the unpacking writes by) is taken; a link, and a file of another name
/// (a part file left by an unpacking cut short), are passed over. `adColour` is the
/// print row's colour text, which the file's colour content is checked
/// against. True when the file is dealt with: imported, tied to a stored
/// component, or nothing the group can take (an empty file, a type it
/// refuses, anything but a regular file of its own). False when a file that
/// could become a component was not stored (it could not be read or is
/// larger than an entry may unpack to, the group's file server is not there,
/// or the service refused the import or the link). What the share module declined (a
/// link, a file too large) goes to `refused` when given; why a file the
/// group cannot take (an empty one, one of a kind it does not import) was
/// passed over goes to `passedOver`, for the import's one summary. A file whose
/// picture cannot be read, or whose page is too large to draw, is dealt with
/// as one the group cannot take: no component, why in `passedOver`, and the
/// ad's history line in `unreadable` when given. A drawing the user ended
/// leaves the file not dealt with.
bool ImportPacketComponent(const CShareFolder& folder, const wxString& name, const wxString& adId,
                           const wxString& adNumber, const wxString& customerName, bool preprint,
                           const wxString& adColour, int row, const wxString& groupId, const wxString& adFolder,
                           bool internet, const PacketFileMeasure& measure, ShareBlock* refused = nullptr,
                           wxString* passedOver = nullptr, wxString* unreadable = nullptr);

/// The mail that tells the outsourcer the job jacket arrived ("JJ Proof" or
/// "JJ Output"), sent once: a refusal is told as not sent, a lost answer as
/// not known (the mail may have gone, so it is not sent again).
WriteResult SendJobJacketMail(const wxString& preprintText, const wxString& adNumber, const wxString& action,
                              bool internet);

/// Whether `shown` (the ad a detail page shows) is the ad the import is for.
bool IsJobJacketAd(const CJobJacketAd& ad, const AdReference& shown);

/// The whole import. True when the final history row was written (the
/// dialog then offers no second import); the user is told when the archive
/// of such an import could not be marked processed on the FTP server. An
/// archive not whole (still being uploaded, or damaged) or unpacking to more
/// than it may changes nothing, is not marked, and is told in one box; one
/// whose unpacking the user ended is not marked either. Files the archive
/// brought and the import did not take (PacketNotTaken), however many, are
/// named and counted in one history row and in the one closing box; such an
/// archive is kept in the ad folder and left claimed on the server, not
/// marked processed as if all were taken.
/// The ad's new status goes into `changes` for its list once the database
/// took it.
bool ImportJobJacket(const CJobJacketAd& ad, const CJobJacketChoice& choice, const OutsourceProgress& progress,
                     const PacketFileMeasure& measure, CAdRowChanges& changes);
