#pragma once
/// Sending an ad to its production group's outsourcer: the outsourcer's
/// address and the actions offered, the queue entry for new work orders and
/// proof requests, the mail for changed and killed ads (with the manuscript
/// text and the request file in a changed print ad's folder), and the mail
/// record the job-jacket import sends as well.
#include "Common/Db/WriteResult.h"
#include "src/importing/OutsourceRequest.h"

#include <wx/string.h>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

/// One mail to an outsourcer.
struct COutsourceMailInfo
{
    int appId = 0;
    wxString userId;
    wxString outsourceAction;
    wxString adNumber;
    int isPreprint = 0;
    int isInternet = 0;
    wxString ftpLocation;
    int isFtpUploadSuccess = 1;
    wxString manualComments;
    wxString toEmailId;
    wxString fromEmailId;
};
/// Sends the mail (texts folded to 7 bits), quietly: the service answers a
/// history id, and one of 0 or less is its refusal. The service keeps no
/// record the client can read the mail back from, and sent again it would
/// reach the outsourcer twice: a lost answer stays not known. An address
/// holding a control character does not leave (the user is told): without
/// its To address nothing is sent, and the mail is refused.
/// `serviceAnswer`, when given, gets the number the service answered (its
/// history id, or its code of refusal); it is left alone when nothing was
/// sent or no answer came.
WriteResult SendOutsourceMail(const COutsourceMailInfo& info, int* serviceAnswer = nullptr);

/// Progress of a long step: value (0 to 100) and message.
using OutsourceProgress = std::function<void(int value, const wxString& message)>;

/// The value of every "OSEmailAddress" setting of the group, run together.
wxString OutsourcerAddress(const wxString& groupId);
/// "New Work Order", "Proof Requested", "Change Ad", "Killed Ad": those the
/// production actions know with an id above 0, in that order.
std::vector<wxString> OutsourcingActionNames();

/// Ad-change values of a killed ad (128, 256, 512).
bool IsAdKilled(int32_t adChange);
/// Any other change (1 or more, not killed).
bool HasAdChange(int32_t adChange);

/// An ad as a list hands it to the outsourcing dialog or the job-jacket import.
struct CListAdKey
{
    wxString groupId;
    wxString adId;          ///< print: ad or preprint id; internet: campaign id
    wxString adNumber;      ///< print: ad number; internet: campaign number
    wxString customerName;
    wxString preprintText = "0";
    int row = -1;
    bool internet = false;

    /// The dialogs' Run arguments, in their order.
    void Assign(const wxString& group, const wxString& id, const wxString& number, const wxString& customer,
                const wxString& preprint, int listRow, bool isInternet);
};

/// The ad the request is about, as its list knows it.
struct COutsourceAd : CListAdKey
{
    // Print ads.
    int32_t adChange = 0;
    wxString adFolder;      ///< the folder of the ad's layout document; empty: none found
    COutsourceRequestAd request;
    // Internet ads.
    uint32_t campaignUnitId = 0;
    int32_t orderStatusId = -1;
};

/// The eight texts of the queue entry.
std::array<wxString, 8> OutsourceQueueTexts(const COutsourceAd& ad, const wxString& action, const wxString& outsourcer,
                                            const wxString& comment);

/// What the dialog disables after Send (nothing is enabled again).
struct COutsourceOutcome
{
    COutsourceOutcome(bool inputs = false, bool send = false) : disableInputs(inputs), disableSend(send) {}
    bool disableInputs = false;
    bool disableSend = false;
    /// What another workstation stored of what the request decides from (a
    /// print ad's booking changes, an internet ad's order status) since the
    /// row was read: nothing was sent, and the row and a next Send take it.
    std::optional<int32_t> storedBooking;
};

/// The manuscript text of a print ad or preprint into `text` (empty when it
/// has none); false when it could not be read (the reader told why).
using ManuscriptReader = std::function<bool(const wxString& adNumber, bool preprint, wxString& text)>;
ManuscriptReader ServiceManuscriptReader();

/// Send with the chosen action, the outsourcer field and the comment.
COutsourceOutcome SendOutsourceRequest(const COutsourceAd& ad, const wxString& action, const wxString& outsourcer,
                                       const wxString& comment, const OutsourceProgress& progress,
                                       const ManuscriptReader& manuscript = ServiceManuscriptReader());
