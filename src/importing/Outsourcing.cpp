/*
 * Turns one ad, a chosen action, an outsourcer address and a comment into either a queue entry or
 * a mail to the outsourcer. SendOutsourceRequest picks the print or the internet path; on both,
 * new work orders and proof requests end in QueueOutsourceRequest. A kill, or a print ad's change,
 * is first compared with the database by BookingAsShown and then goes out through
 * SendOutsourcerMail. Results travel back as a COutsourceOutcome, whose flags say what the dialog
 * disables and which may carry a newly stored booking value. SendOutsourceMail is the lower layer,
 * which needs no ad but only a filled COutsourceMailInfo.
 */
#include "src/importing/Outsourcing.h"

#include "Common/Base/Prompt.h"
#include "Common/Base/SessionState.h"
#include "Common/Db/CComponentRow.h"
#include "Common/Db/DbSession.h"
#include "Common/Db/DbText.h"
#include "Common/Db/OutsourcingSettings.h"
#include "Common/Db/QueryRunners.h"
#include "Common/Db/ShownCopy.h"
#include "Common/Db/SqlText.h"
#include "Common/Files/ShareFiles.h"
#include "Common/Log/CLogWriter.h"
#include "Common/Prefs/AdFolderPaths.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/RefData/CAoAdOrderStatusTbl.h"
#include "Common/Session/LoginState.h"
#include "Common/Text/CodePage.h"
#include "Common/Db/WriteResult.h"
#include "src/dblayer/AdBlobTexts.h"
#include "src/dblayer/OutgoingMail.h"
#include "src/dblayer/ProcedureOperations.h"
#include "src/importing/OutsourceRequest.h"
#include "webservice/WsOperations.h"
#include "Common/Text/NumberText.h"

#include <wx/intl.h>

#include <vector>

namespace
{
const char* const kOutsourcingSource = "src/Dialogs/COutsourcingDlg";
const char* const kNoOutsourcer = "Ad is not queued.Please Provide Outsourcer Email ID";
// The service's answer for a mail whose recipient it does not know.
constexpr int kOutsourceRecipientNotFound = -7;

void OutsourcingLog(const wxString& message, const wxString& detail)
{
    KvLogEntry(message, detail, kOutsourcingSource, 0);
}

// The percent is display text only: " 5% " gives " 5% Completed....". Callers pass the bar's
// position to progress as a number of its own, so the two have to be changed together.
wxString OutsourceStep(const char* percent)
{
    return wxString(percent) + _("Completed....");
}

bool OutsourceRootUsable(const wxString& root)
{
    // The length test comes first, so an empty root never reaches the share check. "C:\" has 3
    // characters and goes on to it; "C:" has 2 and fails here.
    return root.length() >= 3 && ShareFolderExists(root);
}

// The ad number is a parameter of its own because an internet ad is mailed under its job number,
// not under ad.adNumber. The FTP fields and the sender keep the record's defaults.
COutsourceMailInfo OutsourceMailFor(const COutsourceAd& ad, const wxString& adNumber, const wxString& action,
                           const wxString& outsourcer, const wxString& comment)
{
    COutsourceMailInfo info;
    info.appId = 2;
    info.userId = wxString::Format("%d", LoggedInUserId.load());
    info.outsourceAction = action;
    info.adNumber = adNumber;
    // The internet flag wins: an internet ad is sent as 0 even if its preprintText is "1". For a
    // print ad "1" gives 1 and anything else 0.
    info.isPreprint = !ad.internet && ad.preprintText == "1" ? 1 : 0;
    info.isInternet = ad.internet ? 1 : 0;
    info.manualComments = comment;
    info.toEmailId = outsourcer;
    return info;
}

/// Fills the outsourcer's mail about the ad and sends it; true when Send is
/// done with: the mail went, or no answer came and sending again could mail
/// the outsourcer twice (the user is told its fate is not known). A mail the
/// service refused is told as the other mails tell it, and Send stays for
/// another try, as it does after a mail that never left (the outage box).
bool SendOutsourcerMail(const COutsourceAd& ad, const wxString& adNumber, const wxString& action,
                        const wxString& outsourcer, const wxString& comment)
{
    // Stays positive when the mail never left: the address check told why.
    int serviceAnswer = 1;
    const WriteResult sent =
        SendOutsourceMail(OutsourceMailFor(ad, adNumber, action, outsourcer, comment), &serviceAnswer);
    // A refusal with the answer still at 1 came from the address check, so a second box would
    // repeat what the user has just read. A refusal by the service brings 0 or less, such as -7,
    // and is worded below.
    if (sent.IsRefused() && serviceAnswer > 0)
        return false;
    WriteWords words;
    words.refused = wxString("Send mail operation failed.") +
                    (serviceAnswer == kOutsourceRecipientNotFound ? "Recipient address not found" : "");
    words.caption = "Outsourcing Request";
    words.style = wxOK | wxICON_ERROR;
    words.whether = _("the mail to the outsourcer was sent");
    words.lookIn = _("the ad's history or ask the outsourcer");
    TellWrite(sent, words);
    return sent.IsLanded() || sent.IsUnknown();
}

// New work orders and proof requests go into the database's queue.
COutsourceOutcome QueueOutsourceRequest(const COutsourceAd& ad, const wxString& action, const wxString& outsourcer,
                        const wxString& comment)
{
    // Both flags are set here, so the dialog accepts no second try after an empty address.
    if (outsourcer.empty())
    {
        ShowMessage(kNoOutsourcer, "Outsource queued Error.", wxOK | wxICON_INFORMATION);
        return {true, true};
    }
    // The service mails the outsourcer from the queue.
    std::vector<wxString> to{outsourcer};
    // When no address is left to send to, both flags stay false: the user can correct the field
    // and press Send again.
    if (!KeepSendableAddresses({{"To", &to}}, "Outsource queued Error."))
        return {};
    const WriteResult queued = QueueOutsourcing(OutsourceQueueTexts(ad, action, outsourcer, comment));
    WriteWords words;
    words.refused = "Ad is not added in Outsource queued.";
    words.caption = "Outsource queued Error.";
    words.style = wxOK | wxICON_INFORMATION;
    words.whether = _("the ad was added to the Outsource queue");
    words.lookIn = _("the queue");
    if (!TellWrite(queued, words))
    {
        // Sending again could queue the request twice: the dialog closes.
        if (queued.IsUnknown())
            return {true, true};
        // Any other failure leaves both flags false, so the same request can be sent again.
        return {};
    }
    ShowMessage("Ad  is Successfully Added to Outsource queued.", "Success", wxOK | wxICON_INFORMATION);
    return {true, true};
}

/// What a "Change Ad" or "Killed Ad" request decides from, as the row showed
/// it: a print ad's booking changes, an internet ad's order status. The
/// request goes only while it is what is stored: a mail to kill a live
/// order, or a refusal of a killed one, is never made from an old row.
/// `outcome` gets what is stored when another workstation changed it.
bool BookingAsShown(const COutsourceAd& ad, COutsourceOutcome& outcome)
{
    CShownCopy copy;
    copy.where = _("the list");
    wxString id;
    // The id arrives as text and goes into the statement below, so it has to pass as a number
    // first. If it does not, the request ends with nothing sent and no stored value in the
    // outcome.
    if (!SqlCheckedInt(ad.adId, id))
        return false;
    wxString sql;
    if (ad.internet)
    {
        copy.what = _("the order status of this ad");
        // An id below 0, the default of an ad without a known status, is compared as an empty text
        // and not as "-1".
        copy.shown = {ad.orderStatusId >= 0 ? wxString::Format("%d", static_cast<int>(ad.orderStatusId)) : wxString()};
        sql = FillSqlTemplate("SELECT AO.ORDERSTATUSID AS COL1 FROM AOADORDER AO INNER JOIN AOINCAMPAIGN A ON AO.ID = "
                              "A.ADORDERID WHERE A.ID = ^1",
                              {id});
    }
    else
    {
        copy.what = _("the booking changes of this ad");
        copy.shown = {wxString::Format("%d", static_cast<int>(ad.adChange))};
        // The second condition keeps a preprint and an ad with the same id apart: preprintText "1"
        // looks for ISDIGITALAD 0, any other print ad for 1.
        sql = FillSqlTemplate("SELECT HASHADCHANGES AS COL1 FROM KV_ADCHANGES WHERE AOADINFOID = ^1 AND ISDIGITALAD = ^2",
                              {id, ad.preprintText == "1" ? wxString("0") : wxString("1")});
    }
    const StoredReader rows = StatementReader(sql, {"COL1"});
    // A print ad shown with 0 and without a stored row compares "0" with "0" and passes; an empty
    // answer would look like a change made elsewhere. An internet ad's answer is passed on as
    // read.
    copy.read = [rows, print = !ad.internet](std::vector<wxString>& lines) {
        const StoredRead read = rows(lines);
        // An ad without a row of changes has none, as its row reads it.
        if (read == StoredRead::Read && print && (lines.empty() || lines.front().empty()))
            lines = {"0"};
        return read;
    };
    std::vector<wxString> now;
    const ShownCheck check = CheckShownCopy(copy, &now);
    int32_t value = 0;
    // The stored value is handed over only for a real change that parses as a number. After a
    // failed read, or when the new value is empty, storedBooking stays unset and the dialog keeps
    // what its row showed.
    if (check == ShownCheck::Changed && !now.empty() && ParseDbInteger(now.front(), value))
        outcome.storedBooking = value;
    return WriteGoesOn(check);
}

// A changed print ad: the manuscript and the request file go into the ad's
// folder first; the outsourcer is not told of files that are not there.
bool WriteOutsourceChangeFiles(const COutsourceAd& ad, const wxString& action, const ManuscriptReader& manuscript)
{
    // Read first: a request listing no components because they could not be
    // read would tell the outsourcer the ad has none, and nothing is written.
    std::vector<CComponentRow> components;
    if (!ReadOutsourceComponents(ad.request, components))
        return false;
    // Nor is a manuscript that could not be read one the ad lacks.
    wxString text;
    // An empty reader is allowed and skips the manuscript, leaving the text empty.
    if (manuscript && !manuscript(ad.adNumber, ad.preprintText == "1", text))
        return false;
    // An ad without manuscript text gets no text file, but its request file is still written. For
    // ad number 4711 the names are 4711_ManusText.txt and 4711.xml, both in the ad's folder.
    if (!text.empty())
    {
        const wxString path = ad.adFolder + "\\" + ad.adNumber + "_ManusText.txt";
        if (!ShareWriteFile(path, ToSystemCodePage(text)))
        {
            ShowMessage("Unable to write " + path, "Outsource Error!", wxOK | wxICON_ERROR);
            return false;
        }
    }
    // The request file comes last. If it fails, the manuscript may already lie in the folder, but
    // the false returned here still holds back the mail.
    if (!WriteOutsourceRequest(ad.adFolder, ad.request, action, components))
    {
        ShowMessage("Unable to write " + ad.adFolder + "\\" + ad.adNumber + ".xml", "Outsource Error!",
                    wxOK | wxICON_ERROR);
        return false;
    }
    return true;
}

// Changes and kills are mailed at once and do not look at the root path. Every other action is
// queued, and only after the root and the ad's folder are found. Progress is reported on the mail
// path alone.
COutsourceOutcome PrintOutsourceRequest(const COutsourceAd& ad, const wxString& action, const wxString& outsourcer,
                               const wxString& comment, const OutsourceProgress& progress,
                               const ManuscriptReader& manuscript)
{
    if (action == "Change Ad" || action == "Killed Ad")
    {
        if (outsourcer.empty())
        {
            ShowMessage(kNoOutsourcer, "Outsource queued Error.", wxOK | wxICON_INFORMATION);
            return {true, true};
        }
        progress(5, OutsourceStep(" 5% "));
        bool sent = false;
        COutsourceOutcome changed;
        // This has to run before the two tests below, since both decide from the row's adChange.
        // When the row is out of date, `changed` carries the stored value with both flags false,
        // so the user can send again from the new state.
        if (!BookingAsShown(ad, changed))
        {
            progress(100, OutsourceStep(" 100% "));
            return changed;
        }
        if (action == "Killed Ad")
        {
            // With adChange 128 the mail goes; with 4 the user only gets the message, because 4 is
            // a change but not a kill.
            if (IsAdKilled(ad.adChange))
                sent = SendOutsourcerMail(ad, ad.adNumber, action, outsourcer, comment);
            else
                ShowMessage("Ad must be Killed for this Operation.", "Outsourcing Request", wxOK | wxCENTRE);
        }
        else if (HasAdChange(ad.adChange))
        {
            bool filesWritten = true;
            // Without a known folder no file is written: the missing path is logged, filesWritten
            // stays true and the mail still goes.
            if (ad.adFolder.empty())
                OutsourcingLog("AdFolder Fileserver Path not found.", _("Outsource Error!"));
            else
                filesWritten = WriteOutsourceChangeFiles(ad, action, manuscript);
            if (filesWritten)
                sent = SendOutsourcerMail(ad, ad.adNumber, action, outsourcer, comment);
        }
        else
        {
            ShowMessage("AdChange Operation must be performed for this Operation.", "Outsourcing Request",
                        wxOK | wxCENTRE);
        }
        progress(100, OutsourceStep(" 100% "));
        // The inputs are locked whether or not a mail went. Send is locked only when
        // SendOutsourcerMail is done with it, so after a failed file write the same request can be
        // tried again.
        return {true, sent};
    }
    // An unusable root ends the request at once here, while the internet path first tries to
    // create the folder.
    if (!OutsourceRootUsable(CReadPrefs::Instance()->GetRootPath()))
    {
        ShowMessage("AdFolder RootPath not found.", "Outsource Error!", wxOK | wxCENTRE);
        return {true, false};
    }
    if (ad.adFolder.empty())
    {
        OutsourcingLog("AdFolder Fileserver Path not found. ", _("Outsourcing Request"));
        return {true, false};
    }
    return QueueOutsourceRequest(ad, action, outsourcer, comment);
}

// Every internet action needs a usable root, kills included. New work orders and proof requests
// are queued before any progress is shown; a kill is mailed only after the row and the killed
// status have both been checked.
COutsourceOutcome SendInternetRequest(const COutsourceAd& ad, const wxString& action, const wxString& outsourcer,
                                      const wxString& comment, const OutsourceProgress& progress)
{
    const wxString root = CReadPrefs::Instance()->GetRootPath();
    OutsourcingLog(_("Tracking Outsourcing Request...."), root);
    if (!OutsourceRootUsable(root))
    {
        // One attempt is made to create the folder, skipped when no root is set. The root is then
        // tested again, because the attempt itself may fail.
        if (!root.empty())
            ShareMakeLastFolder(root);
        if (!OutsourceRootUsable(root))
        {
            ShowMessage("AdFolder RootPath not found.", "Outsource Error!", wxOK | wxCENTRE);
            return {};
        }
    }
    // Ad number 5001 with campaign unit 42 gives "5001-42". The kill mail carries this number,
    // while a queue entry takes the unit from the ad itself.
    const wxString jobNumber = ad.adNumber + "-" + wxString::Format("%u", ad.campaignUnitId);
    BuildJobFolderPath(jobNumber, ad.customerName);
    if (action == "New Work Order" || action == "Proof Requested")
        return QueueOutsourceRequest(ad, action, outsourcer, comment);

    progress(5, OutsourceStep(" 5% "));
    progress(7, OutsourceStep(" 7% "));
    progress(10, OutsourceStep(" 10% "));
    COutsourceOutcome outcome;
    if (action == "Killed Ad")
    {
        if (outsourcer.empty())
        {
            ShowMessage(kNoOutsourcer, "Outsource queued Error.", wxOK | wxICON_INFORMATION);
            return {true, true};
        }
        // A read that failed tells no status: its box said why, and the ad
        // is not said to be other than killed.
        COutsourceOutcome changed;
        if (!BookingAsShown(ad, changed))
        {
            progress(100, OutsourceStep(" 100% "));
            return changed;
        }
        std::vector<wxString> killedIds;
        // The id of the killed status is looked up by name; Lower lets "Killed" and "KILLED" match
        // alike. If the query fails, no mail goes and Send stays enabled.
        if (!RunListQuery(" Select id from AoAdOrderStatus where Lower(name) = 'killed' ", killedIds))
        {
            progress(100, OutsourceStep(" 100% "));
            return {true, false};
        }
        // -1 stands for no killed status. It is set again after a failed parse so that no
        // half-read value is left behind.
        int32_t killed = -1;
        if (killedIds.empty() || !ParseDbInteger(killedIds.front(), killed))
            killed = -1;
        const CAoAdOrderStatusTbl* statuses = CAoAdOrderStatusTbl::Instance();
        // The test for 0 or more comes first: an ad without a status also holds -1, and the two
        // must not count as equal. Both ids must also have a name in the status table. With killed
        // at 5, an ad with status 5 is mailed and one with status 3 gets the message.
        const bool isKilled = killed >= 0 && statuses->GetName(killed) &&
                              statuses->GetName(ad.orderStatusId) && killed == ad.orderStatusId;
        bool sent = false;
        if (isKilled)
            sent = SendOutsourcerMail(ad, jobNumber, action, outsourcer, comment);
        else
            ShowMessage("Ad must be Killed for this Operation.", "Outsourcing Request", wxOK | wxCENTRE);
        progress(100, OutsourceStep(" 100% "));
        outcome = {true, sent};
    }
    else
    {
        // Any other action, "Change Ad" among them, ends in a message. The outcome keeps both
        // flags false, so the user can pick another action and send again.
        progress(30, OutsourceStep(" 30% "));
        ShowMessage("AdChange Operation not implemented.", "Outsourcing Request", wxOK | wxCENTRE);
        progress(100, OutsourceStep(" 100% "));
    }
    return outcome;
}
}  // namespace

// Only the shared key is set. Details a derived ad adds, such as adChange, adFolder or
// campaignUnitId, keep their values, so a caller can fill them in before this runs.
void CListAdKey::Assign(const wxString& group, const wxString& id, const wxString& number, const wxString& customer,
                        const wxString& preprint, int listRow, bool isInternet)
{
    groupId = group;
    adId = id;
    adNumber = number;
    customerName = customer;
    preprintText = preprint;
    row = listRow;
    internet = isInternet;
}

WriteResult SendOutsourceMail(const COutsourceMailInfo& info, int* serviceAnswer)
{
    // Each list holds at most one address, in the form the address check takes. An empty field is
    // left out and so is not checked as an address.
    std::vector<wxString> to, from;
    if (!info.toEmailId.empty())
        to.push_back(info.toEmailId);
    if (!info.fromEmailId.empty())
        from.push_back(info.fromEmailId);
    if (!KeepSendableAddresses({{"To", &to}, {"From", &from}}, "Outsourcing Request"))
        return WriteResult::RefusedWith("the outsourcer's address holds a control character");
    COutsourceMailCall call;
    call.appId = info.appId;
    call.userId = SevenBitText(info.userId);
    call.outsourceaction = SevenBitText(info.outsourceAction);
    call.adNumber = SevenBitText(info.adNumber);
    call.isPreprint = info.isPreprint;
    call.isInternet = info.isInternet;
    call.ftpLocation = SevenBitText(info.ftpLocation);
    call.isftpUploadSuccess = info.isFtpUploadSuccess;
    call.manualcomments = SevenBitText(info.manualComments);
    // Either list can be empty by now, and front() on an empty vector is undefined, so an empty
    // text is sent instead.
    call.ToEmailId = SevenBitText(to.empty() ? wxString() : to.front());
    call.fromEmailId = SevenBitText(from.empty() ? wxString() : from.front());
    // Starting from the failure value keeps a call that never answers from looking like a history
    // id.
    int historyId = kWsMailFailed;
    bool answered = false;
    // The history id decides whether the call counts as done: 12 does, 0 or -7 does not. The
    // lambdas hold these locals by reference, so they may run only while this method does.
    const WriteResult sent = RunWrite(WriteCall::Request("WS_SendMailToOutsourcer",
                                                         [&] {
                                                             // Reset on every run of the lambda, so that a number
                                                             // from an earlier run cannot pass for this one's
                                                             // answer.
                                                             historyId = kWsMailFailed;
                                                             const WriteResult r = WriteResultOf(WsSendMailToOutsourcer(
                                                                 SevenBitText(GetDbServiceUrl()).c_str(), call,
                                                                 historyId));
                                                             // The service's fault is its answer too:
                                                             // only the address check's refusal is told
                                                             // by that check alone.
                                                             answered = r.IsLanded() || r.IsRefused();
                                                             return r;
                                                         })
                                          .DoneWhen([&](const WriteResult&) { return historyId > 0; }),
                                      Settle::None());
    // SendOutsourcerMail relies on this condition: its starting value of 1 survives unless the
    // service itself answered.
    if (answered && serviceAnswer)
        *serviceAnswer = historyId;
    return sent;
}

// Values are joined in list order without a separator, so "abc" and "def" give "abcdef". An empty
// group, or one without such a setting, gives an empty text.
wxString OutsourcerAddress(const wxString& groupId)
{
    wxString address;
    if (groupId.empty())
        return address;
    for (const COutsourcingSetting& setting : OutsourcingSettingsList)
        if (setting.productionGroupId == groupId && setting.name == "OSEmailAddress")
            address += setting.value;
    return address;
}

// The dialog turns its selection back into a name by position in this list, so the order matters.
// If "Proof Requested" has no valid id, "Change Ad" moves up to position 1 in both the choice and
// the list.
std::vector<wxString> OutsourcingActionNames()
{
    std::vector<wxString> names;
    for (const char* name : {"New Work Order", "Proof Requested", "Change Ad", "Killed Ad"})
    {
        wxString id;
        int32_t value = 0;
        if (ProdActionIds.Find(name, id) && ParseDbInteger(id, value) && value > 0)
            names.push_back(name);
    }
    return names;
}

bool IsAdKilled(int32_t adChange)
{
    // Whole values are compared, not bits: 128 is a kill, but 129 is not and counts as a change in
    // HasAdChange.
    return adChange == 128 || adChange == 256 || adChange == 512;
}

bool HasAdChange(int32_t adChange)
{
    // 0 and negative values mean no change: 1 gives true, 0 and 256 give false.
    return adChange >= 1 && !IsAdKilled(adChange);
}

// Meaning goes by position, so the order must not change. An internet ad of unit 42 puts "42" and
// "2" in the second and third place; a print ad puts "0" and its own preprintText there. The
// fourth is "1" for a proof request only.
std::array<wxString, 8> OutsourceQueueTexts(const COutsourceAd& ad, const wxString& action, const wxString& outsourcer,
                                            const wxString& comment)
{
    return {ad.adId,
            ad.internet ? wxString::Format("%u", ad.campaignUnitId) : wxString("0"),
            ad.internet ? wxString("2") : ad.preprintText,
            action == "Proof Requested" ? wxString("1") : wxString("0"),
            "0",
            ad.groupId,
            outsourcer,
            comment};
}

ManuscriptReader ServiceManuscriptReader()
{
    return [](const wxString& adNumber, bool preprint, wxString& text) {
        wxString texts[8];
        const bool read = GetAdBlobData(false, adNumber, !preprint, false, 0, texts[0], texts[1], texts[2], texts[3],
                                        texts[4], texts[5], texts[6], texts[7], 0, wxEmptyString);
        // The manuscript is the last of the eight texts; the others are dropped. It is assigned
        // even after a failed read, so callers must look at the returned flag first.
        text = texts[7];
        return read;
    };
}

COutsourceOutcome SendOutsourceRequest(const COutsourceAd& ad, const wxString& action, const wxString& outsourcer,
                                       const wxString& comment, const OutsourceProgress& progress,
                                       const ManuscriptReader& manuscript)
{
    // An empty action means nothing was selected in the dialog. Both flags stay false, so the user
    // can choose one and go on.
    if (action.empty())
    {
        ShowMessage("Please, Select Action for Outsource. ", "Outsource Error!", wxOK);
        return {};
    }
    // Calling an empty std::function throws, so a function that does nothing takes its place and
    // the paths below can report progress without testing for it.
    const OutsourceProgress show = progress ? progress : [](int, const wxString&) {};
    return ad.internet ? SendInternetRequest(ad, action, outsourcer, comment, show)
                       : PrintOutsourceRequest(ad, action, outsourcer, comment, show, manuscript);
}
