// Start Ad from the selected print row to the open-ad request, over a fake
// service whose ad lock behaves like the table, a temporary file server, and
// fakes for the dialogs and the layout applications.
#include "tests/unit/src/printlist/PrintListFixture.h"
#include "Common/Db/QueryRunners.h"
#include "Common/Db/WebserviceErrors.h"
#include "Common/Db/WriteResult.h"
#include "Common/Files/CLaunchApp.h"
#include "Common/RefData/CAoAdOrderStatusTbl.h"
#include "Common/RefData/CAoColorsTbl.h"
#include "Common/RefData/CAoPageTypeTbl.h"
#include "Common/Session/CUser.h"
#include "tests/support/CancellingWait.h"
#include "tests/support/LocalPaths.h"
#include "tests/support/RecordedRowNotices.h"
#include "platform/PathMap.h"
#include "platform/Processes.h"
#include "src/actions/CActionManager.h"
#include "src/layoutapps/LayoutAppsState.h"
#include "src/layoutapps/OpenDocLists.h"
#include "src/layoutapps/PluginRequests.h"
#include "src/lists/AdCommands.h"
#include "src/lists/HistoryPage.h"
#include "src/panes/OrderInfoModel.h"
#include "src/printlist/OpenAdPanes.h"
#include "src/printlist/OpenAdSend.h"
#include "src/printlist/PickupStep.h"
#include "src/printlist/PluginReports.h"
#include "src/printlist/PrintAdActions.h"
#include "src/printlist/StartAdFlow.h"
#include "tests/support/FakeAdLists.h"
#include "tests/support/FakeProcesses.h"
#include "tests/support/UsersOwnFiles.h"

#include <sys/stat.h>
#include <unistd.h>
#include <wx/ffile.h>
#include <wx/filename.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{
// Registered by Grant as the full statement text, with user id 1 written into both halves of the
// UNION. SetUp logs in as user 1, so another LoggedInUserId needs another text here. The first
// half finds rights given to the user directly, the second those that come through a group.
const char* const kRightsSql =
    "SELECT FunctionID as COL FROM UsrProgFunction2ACL WHERE FunctionGrpID = 83 AND AccessListID IN "
    "(SELECT UsrAccessList.ID FROM UsrAccessList, UsrAccessListUser WHERE UsrAccessList.ID = "
    "UsrAccessListUser.AccessListID AND UsrAccessListUser.UserID = 1 UNION SELECT UsrAccessList.ID FROM "
    "UsrAccessList, UsrAccessListGrp, UsrGroupUsers WHERE UsrAccessList.ID = UsrAccessListGrp.AccessListID "
    "AND UsrAccessListGrp.GroupID = UsrGroupUsers.GroupID AND UsrGroupUsers.UserID = 1)";
// The direct half of the statement above, without the UNION. Grant answers both with the same
// rows, so a case's rights hold whichever of the two is asked.
const char* const kOwnRightsSql =
    "SELECT FunctionID as COL FROM UsrProgFunction2ACL WHERE FunctionGrpID = 83 AND AccessListID IN "
    "(SELECT UsrAccessList.ID FROM UsrAccessList, UsrAccessListUser WHERE UsrAccessList.ID = "
    "UsrAccessListUser.AccessListID AND UsrAccessListUser.UserID = 1 )";
// The order number is the one Row() gives its ad. A case that changes the row's order number would
// no longer be met by this text.
const char* const kOrderLockSql =
    "Select userid from lockobject where ObjectId = (Select ID from AOADORDER where AdOrderNumber = 'O-1')";
// Told when a write was answered but changed nothing: the assignment, the ad lock or the opening
// status. A read that failed is told with the "Problem with Webservice" text instead, so the two
// kinds of refusal stay apart in the expected messages.
const char* const kDatabaseError = "Operation could not be completed due to database error";

bool StartsWith(const std::string& text, const std::string& prefix)
{
    // compare cuts the range at the end of the text, so a text shorter than the prefix is simply
    // unequal: "UPD" against "UPDATE" compares "UPD" and gives false. An empty prefix matches any
    // text.
    return text.compare(0, prefix.size(), prefix) == 0;
}

// These three statements are sent by ReadingOpenAdPanes whatever ad it is asked about. A case
// hands the same constant to Fail, so the text that is sent and the text that fails cannot drift
// apart.
const char* const kProofAddressesSql = "select proofemailaddress from KV_CUSTOMERPROOFEMAIL where cust_id = 5 ";
const char* const kOrderFactsSql = "SELECT PRODCOLORS FROM AOADORDER WHERE ID = 77";
const char* const kOrderTextsSql = "SELECT NOTES FROM AOADORDER WHERE ID = 77";

/// Detail panes whose order facts, order texts and e-proof lines each come
/// from one read of the service.
class ReadingOpenAdPanes : public IOpenAdPanes
{
public:
    // Builds a new model for each call, with one reader for the order facts and one for the texts.
    // A failed query travels as the reader's false into the model, and the model's result is what
    // the request builder sees.
    bool CopyOrderTexts(const AdReference& ad, COpenAdRequest& request) override
    {
        COrderInfoModel model(
            [](int32_t, int32_t, const wxString&, const wxString&, int32_t, const wxString&, bool,
               CSevenColumnRow& row) {
                std::vector<wxString> colours;
                // The outcome of the read is kept apart from its rows: an empty list can mean a
                // read without rows or a failed one, and only this flag tells which. The text is
                // left blank in both cases.
                const bool read = RunListQuery(kOrderFactsSql, colours);
                row.text[0] = colours.empty() ? wxString() : colours.front();
                return read;
            },
            [](const wxString&, bool, bool, int32_t, COrderTexts& texts) {
                std::vector<wxString> notes;
                // As with the facts, blank notes may be a true answer, so the reader returns the
                // read's own result and not whether a note was found.
                const bool read = RunListQuery(kOrderTextsSql, notes);
                texts.orderNotes = notes.empty() ? wxString() : notes.front();
                return read;
            });
        // The model has to be given its ad before its texts are copied into the request.
        model.ShowPrintAd(ad.print);
        return model.CopyTextsToRecord(&request);
    }
    // A failed read returns false and leaves the lines as they were. A read with no rows returns
    // true and adds none, so no deliveries and deliveries not read stay two different results.
    bool GetEProofLines(const AdReference&, std::vector<std::string>& lines) override
    {
        std::vector<wxString> addresses;
        if (!RunListQuery(kProofAddressesSql, addresses))
            return false;
        for (const wxString& address : addresses)
            lines.push_back(address.ToStdString());
        return true;
    }
    void ReloadComponentsPane(const AdReference&) override {}
};

/// A History page whose entries come from one read of the service.
class ReadingHistoryPage : public FakeAdLists
{
public:
    // Fills the users alone and leaves the four other columns as they came. On a failed read it
    // returns false with nothing added.
    bool GetHistoryLines(const AdReference&, std::vector<std::string>& users, std::vector<std::string>&,
                         std::vector<std::string>&, std::vector<std::string>&, std::vector<std::string>&) override
    {
        std::vector<wxString> names;
        if (!RunListQuery(kHistoryLinesSql, names))
            return false;
        for (const wxString& name : names)
            users.push_back(name.ToStdString());
        return true;
    }
    // Public so that a test can make this read fail. ReadAgainFails sends the same statement for
    // its second read.
    static constexpr const char* kHistoryLinesSql = "SELECT USERID FROM AOADHISTORY WHERE ADINFOID = 77";
};

/// The fake service with an ad-lock table: the insert takes the lock
/// (unless `holder` has it), the delete frees it, and the holder query tells
/// who holds it. Other selects may be answered by the start of their text.
class LockingBackend : public FakeWsBackend
{
public:
    // Picks the answer in a fixed order: the lock holder, the service's clock, the selects set to
    // fail, the answers by prefix, and last the base class. Each branch still calls the base first
    // and then replaces its answer, so the base sees every select, including those answered here.
    int ExecuteSelect(const char* url, const std::string& sql, std::string& xml) override
    {
        // The hook runs before the answer is chosen. What it changes in the rows or in this
        // backend is therefore already in force when the answer is built.
        if (whileCalling)
            whileCalling(sql);
        if (StartsWith(sql, "SELECT userId AS COL1") && sql.find("FROM KV_LockObject") != std::string::npos)
        {
            FakeWsBackend::ExecuteSelect(url, sql, xml);
            // The answer follows the lock as it is at this moment: one row naming the holder while
            // it is locked, no row when it is free. A start that has just inserted its lock learns
            // here whose lock the table really shows.
            xml = locked ? ResultXml({{{"COL1", holder}, {"COL2", kLockTime}, {"COL3", "Ad is Opened"}}})
                         : ResultXml({});
            return 0;
        }
        // The current time is asked for in Oracle's or in SQL Server's words. Both get the time
        // the holder query gives for the lock, so the clock and the lock agree in a case.
        if (sql == "Select SYSDATE as COL from dual" || sql == "select GETDATE() as COL")
        {
            FakeWsBackend::ExecuteSelect(url, sql, xml);
            xml = ResultXml({{{"COL", kLockTime}}});
            return 0;
        }
        // Failures come before the answers by prefix, so a statement listed in both fails.
        // ProofDoneSaysWhetherTheAdStillNeedsAProof relies on this: it registers the counts and
        // then makes one of them unreadable.
        for (const std::string& prefix : failByPrefix)
            if (StartsWith(sql, prefix))
            {
                FakeWsBackend::ExecuteSelect(url, sql, xml);
                // Whatever the base put into the text is dropped, so a caller that ignored the
                // status could not go on with an answer.
                xml.clear();
                return 28;
            }
        // The map is walked in sorted order and the first match wins. When one prefix begins with
        // another, the shorter one is met first and hides the longer.
        for (const auto& [prefix, answer] : byPrefix)
            if (StartsWith(sql, prefix))
            {
                FakeWsBackend::ExecuteSelect(url, sql, xml);
                xml = answer;
                return 0;
            }
        return FakeWsBackend::ExecuteSelect(url, sql, xml);
    }
    // The base gives the status first. The lock table changes only when that status is 0, so a
    // write that got no answer neither takes nor frees the lock.
    int DoDatabaseWrite(const char* url, const std::string& sql, bool& updated) override
    {
        const int status = FakeWsBackend::DoDatabaseWrite(url, sql, updated);
        // An insert while the lock is held leaves the table alone, and the holder query goes on
        // naming the earlier holder. That is how a case plays a lock lost to another user's start.
        if (status == 0 && StartsWith(sql, "Insert Into KV_LockObject") && !locked)
        {
            // A write the service refuses: answered, but nothing written.
            locked = !failLockWrite;
            updated = !failLockWrite;
        }
        // The lock is freed without a look at the holder, so a start that deleted another user's
        // lock would show up as locked being false at the end of its case.
        if (status == 0 && StartsWith(sql, "DELETE FROM KV_LockObject"))
            locked = false;
        // For a write the hook runs after its effect, unlike for a select. A hook on the lock's
        // insert therefore acts while the lock is already held.
        if (whileCalling)
            whileCalling(sql);
        return status;
    }
    /// Runs while a statement is waited for (a search that ends meanwhile, say).
    std::function<void(const std::string& sql)> whileCalling;
    static constexpr const char* kLockTime = "2026-01-01 10:00:00";
    // Cases set this to play a lock that is already there, and read it afterwards to see whether
    // the start kept the lock or gave it back.
    bool locked = false;
    // "1" is the user SetUp logs in, so by default a lock that is taken is the user's own. A case
    // sets "2" to give it to somebody else.
    std::string holder = "1";  ///< whose lock the table shows
    // Makes the lock's insert come back with status 0 but nothing updated, and leaves the lock
    // free.
    bool failLockWrite = false;
    std::map<std::string, std::string> byPrefix;
    /// Selects that fail, by the start of their text (before any answer).
    std::vector<std::string> failByPrefix;
};

/// The dialogs, answered as each case sets them.
class FakeStartAdUi : public IStartAdUi
{
public:
    // The three results are written only on OK, as a cancelled dialog gives no choice. The dialog
    // is noted before the hook runs, so the order in shown is the order in which the dialogs
    // opened.
    int PickGutterSize(int& id, wxString& sizeText, wxString& name) override
    {
        shown.push_back("gutter");
        WhileOpen();
        if (gutterResult == wxID_OK)
        {
            // These values come back in the checks: the size text as the request's gutter width,
            // and the name in the history entry that begins with "Name :Narrow".
            id = 4;
            sizeText = "288.00000000";
            name = "Narrow";
        }
        return gutterResult;
    }
    // Gives back the choice the case has set. The case of a cancelled choice uses -1.
    int ChooseApplication() override
    {
        shown.push_back("choice");
        WhileOpen();
        return choice;
    }
    // Hands the lock over in `taken` only when the case lets it be taken over. Otherwise `taken`
    // keeps its value and the start gets false. The user name goes into shown with the dialog.
    bool ShowLockDialogs(const wxString& userName, const wxString&, const CAdLock& lock, CAdLock& taken) override
    {
        shown.push_back("lock " + userName);
        if (lockTakenOver)
            taken = lock;
        return lockTakenOver;
    }
    // The row number is turned into an ad number at the moment of the call. If the rows were
    // refilled and the start still used its old number, the wrong ad would be noted here.
    bool ApplyOpeningStatus(int32_t row) override
    {
        shown.push_back("status");
        statusFor = CPrintAdController::Instance()->GetAdNumber(row);
        // The hook comes after the ad number has been noted, because it may load other rows and
        // make the row number mean another ad.
        WhileOpen();
        return statusWritten;
    }
    int gutterResult = wxID_OK;
    int choice = 1;
    bool lockTakenOver = true;
    bool statusWritten = true;
    std::vector<wxString> shown;
    wxString statusFor;  ///< the ad whose opening status was asked for
    /// Runs while a dialog is open (a search that ends meanwhile, say).
    std::function<void()> whileOpen;

private:
    void WhileOpen()
    {
        // Calling an empty std::function throws, and most cases set no hook.
        if (whileOpen)
            whileOpen();
    }
};

// Runs StartAd over one selected row with all its surroundings replaced: the service, the running
// processes, the dialogs, the layout applications and the sender of the request. The replacements
// record what reaches them, and the flags they read can be changed by a case after SetUp.
class StartAdTest : public PrintListTest
{
protected:
    // Table tests call TearDown and SetUp again for each case, so members are put back here and
    // not only where they are declared. The share is not remade: files from one case are still
    // there in the next unless the test removes them.
    void SetUp() override
    {
        // Every case of a table starts afresh: service, dialogs, applications.
        m_backend = std::make_shared<LockingBackend>();
        // Both pointers name one object. The fixture's own helpers reach it as the plain service,
        // while m_backend also gives access to the lock table and the answers by prefix.
        m_service = m_backend;
        m_processes = std::make_shared<FakeProcesses>();
        m_ui = FakeStartAdUi();
        m_installed = m_launchWorks = m_sendWorks = true;
        m_selection = {0};
        m_sent.clear();
        m_requests.clear();
        m_launched.clear();
        m_log.clear();
        m_prompt->Clear();
        PrintListTest::SetUp();
        CReadPrefs::Instance()->SetText(CReadPrefs::PrefsAppIsSuppressAdLock, "0");
        LoggedInUserId = 1;
        // Windows paths on M: lead into the temporary share, and LocalPathOf gives a test the same
        // place as a local path.
        CPathMap::SetTable({{"M:\\", m_share.Path() + "/"}});
        wxFileName::Mkdir(LocalPathOf("M:\\ads"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        SetGroup(CProdGroupPrefs::Application, "Adobe InDesign");
        // The stored width is the ad's width, not a column grid's.
        SetGroup(CProdGroupPrefs::PrefsIsUseColDef, "0");
        // Right 8 is the one Start Ad cannot do without: the case that grants only 3 is refused
        // for missing privileges.
        Grant({"3", "8"});
        // The document type is recorded unless a case refuses it.
        m_service->AnswerWritesStartingWith("UPDATE AoAdInfo SET FILECREATORID");
        m_service->AnswerWritesStartingWith("UPDATE KV_PREPRINTINFO SET FILECREATORID");
        // A gutter picked is stored as the ad's first.
        m_service->Answer("Select Count(*) as COL FROM KV_ADINFOASGUTTERSIZE WHERE AOADINFOID = 77",
                          ResultXml({{{"COL", "0"}}}));
        m_service->AnswerProcedure("PI_KV_ADINFOASGUTTERSIZE", 0, 0, {"5"});
        // The replaced object is kept so that TearDown can put it back. Each SetUp needs its
        // TearDown before the next SetUp, or the fake of the earlier case would be taken for the
        // original.
        m_previousProcesses = IProcesses::Replace(m_processes);
        // The request is kept as XML, so the checks read it back with FromXml, from the text and
        // not from the object the start filled. The result is read from m_sendWorks at the call,
        // which lets a case switch it off after SetUp.
        ReplaceOpenAdSender([this](int target, const COpenAdRequest& request) {
            m_sent.push_back(target);
            m_requests.push_back(request.ToXml());
            return m_sendWorks;
        });
        // The number found is written even when the result is false. The result alone says whether
        // the application is installed.
        m_apps.findQuark = [this](int32_t, int32_t* found) {
            *found = 8;
            return m_installed;
        };
        m_apps.findInDesign = [this](int32_t, int32_t* found) {
            *found = 9;
            return m_installed;
        };
        // The launch is noted before its result is known, so a launch that fails still counts as
        // launched in the checks.
        m_apps.launchQuark = [this](int32_t code) {
            m_launched.push_back(wxString::Format("Quark %d", code));
            return m_launchWorks;
        };
        m_apps.startInDesign = [this](int32_t code) {
            m_launched.push_back(wxString::Format("InDesign %d", code));
            return m_launchWorks;
        };
        // The message and its detail are joined with a bar, so a message without detail ends in
        // "|".
        m_apps.log = [this](const wxString& message, const wxString& detail) {
            m_log.push_back(message + "|" + detail);
        };
        Load({Row()});
    }
    // The sender, the list host, the document lists, the tables and the user are shared by the
    // whole test program. They are cleared here, before the base fixture goes, so that no later
    // test meets them or calls a lambda that holds this fixture.
    void TearDown() override
    {
        ReplaceOpenAdSender(nullptr);
        CActionManager::SetListHost(nullptr);
        CActionManager::Reset();
        IProcesses::Replace(m_previousProcesses);
        QuarkOpenDocs.Clear();
        InDesignOpenDocs.Clear();
        CAoPageTypeTbl::Instance()->Clear();
        CAoColorsTbl::Instance()->Clear();
        CAoAdOrderStatusTbl::Instance()->Clear();
        CUser::Reset();
        PrintListTest::TearDown();
    }
    // Answers both forms of the rights query with one row for each right. A second call replaces
    // the set that SetUp granted.
    void Grant(std::vector<const char*> rights)
    {
        std::vector<std::vector<std::pair<std::string, std::string>>> rows;
        for (const char* right : rights)
            rows.push_back({{"COL", right}});
        m_service->Answer(kRightsSql, ResultXml(rows));
        m_service->Answer(kOwnRightsSql, ResultXml(rows));
        // The user is made anew once the answers are in place, so rights read under the earlier
        // answers do not outlive the change.
        CUser::Reset();
        CUser::Instance("1");
    }
    // Writes the setting into the first group and then loads that group again, since the current
    // preferences are filled by the load. It also makes group 0 the current one.
    static void SetGroup(CProdGroupPrefs::Entry entry, const wxString& value)
    {
        ProdGroupSettingsList[0].Set(entry, value);
        CReadPrefs::Instance()->LoadGroupSettings(0);
    }
    // The ad most tests start: id 77, status 6, order O-1. These values are written into the
    // statements the tests answer and look for, so a change here has to be made there too.
    static CPrintAdSearch Row()
    {
        CPrintAdSearch row = Ad("0000123456-01");
        row.m_nAdId = 77;
        row.m_strOrderNumber = "O-1";
        row.m_nStatusId = 6;
        row.m_strCustomerName = "Bakery";
        // The rows keep sizes in twentieths of a point: 2880 / 20 = 144, which the request sends
        // as "144.00000000".
        row.m_dProducedWidth = 2880;  // 144 points
        row.m_dProducedDepth = 2880;
        // The 21st cannot be read as a month, so a request that swapped day and month would not
        // pass for the expected "2026-12-21".
        row.m_dtStart = wxDateTime(21, wxDateTime::Dec, 2026);
        return row;
    }
    // Makes the folders that are missing and writes a file holding the single letter x.
    // APickupOfTheAdsOwnNumberKeepsItsDocument reads that letter back to see that the file was not
    // overwritten.
    void Touch(const wxString& windowsPath)
    {
        const wxString local = LocalPathOf(windowsPath);
        wxFileName::Mkdir(wxFileName(local).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        // The temporary object closes the file at the end of the statement, so the content is on
        // disk before the start looks for it.
        wxFFile(local, "w").Write("x");
    }
    // The texts of the boxes in the order they were shown. Comparing the whole list catches a box
    // too many as well as one that is missing.
    std::vector<wxString> Messages()
    {
        std::vector<wxString> texts;
        for (const RecordedPrompt& shown : m_prompt->Shown())
            texts.push_back(shown.message);
        return texts;
    }
    // The selection, dialogs and launcher are read as they are at this moment, so a case changes
    // them before it calls this.
    void Run() { m_opened = StartAd(m_selection, m_ui, m_apps); }
    /// The document type's write gets no answer.
    void DocumentTypeWriteFails()
    {
        // The text names ad 77 and the type InDn, so it fits Row() started in InDesign. SetUp has
        // registered an answer for every write that begins like this one.
        m_service->AnswerWrite("UPDATE AoAdInfo SET FILECREATORID = 'InDn' Where Id =77", 28, false);
    }
    /// The document opens, as nothing else reads the type, and no row shows it.
    void ExpectOpenedUntyped()
    {
        // A lost answer on the type does not undo the start: one request went out and the lock
        // stays with the user. Neither the result nor the row claims a type that may not have been
        // stored.
        EXPECT_EQ(m_requests.size(), 1u);
        EXPECT_TRUE(m_backend->locked);
        EXPECT_EQ(m_opened.adNumber, "0000123456-01");
        EXPECT_FALSE(m_opened.documentType.has_value());
        EXPECT_TRUE(CPrintAdController::Instance()->GetRow(0).m_strDocumentType.empty());
    }

    std::vector<int32_t> m_selection = {0};
    // What StartAd returned: the ad opened and, if it was recorded, its document type. A start
    // that stopped leaves the type unset.
    CPrintRowNotice m_opened;
    RecordedRowNotices m_notices;
    std::shared_ptr<LockingBackend> m_backend;
    std::shared_ptr<FakeProcesses> m_processes;
    std::shared_ptr<IProcesses> m_previousProcesses;
    // Lives as long as the test object and not just one case. Tests that loop over cases remove
    // the files they do not want to find again.
    TempDir m_share;
    FakeStartAdUi m_ui;
    // Its functions read the flags below through this fixture when they are called, so a flag
    // changed after SetUp still counts.
    CLayoutAppLauncher m_apps;
    bool m_installed = true;
    bool m_launchWorks = true;
    bool m_sendWorks = true;
    std::vector<int> m_sent;
    std::vector<std::string> m_requests;
    std::vector<wxString> m_launched;
    std::vector<wxString> m_log;
    std::unique_ptr<CPrintActionHost> m_host;  ///< the list the assignment writes through
};
}  // namespace

// Each case changes one thing in a start that would otherwise succeed, and then checks the boxes,
// the launch, the request, the lock and the writes. The cases that pass stand beside their
// refusals to fix the limit, as page count 20 beside 21.
TEST_F(StartAdTest, EveryRefusalStopsWithItsMessageAndLeavesNoLock)
{
    struct Case
    {
        const char* name;
        std::function<void()> arrange;
        // The exact boxes in their order. An empty list means the start must stop or go on without
        // a word.
        std::vector<const char*> messages;
        // Launched and sent are separate because a start can stop between them: the opening status
        // and the size limit of QuarkXPress are met after the application has been started.
        bool launched;
        bool sent;
        // True after a start that goes through, and also when another user holds the lock, which
        // must then be left in place.
        bool lockedAfter;
        bool assignmentSent = false;
        bool statusAsked = false;  ///< the opening status was asked for, and the request not sent
    };
    // Fetches the row again at each use. The table is built once, but each case loads its rows
    // anew, so a reference taken here would no longer be valid.
    const auto row = []() -> CPrintAdSearch& { return CPrintAdController::Instance()->GetRow(0); };
    // The group assigns an opened ad to its user: a stop before the
    // assignment must not leave it written.
    const auto assigning = [this] {
        // The host is a member because the action manager keeps a pointer to it after this
        // function has returned. TearDown takes the pointer away again.
        m_host = std::make_unique<CPrintActionHost>(*CPrintAdController::Instance());
        CActionManager::SetListHost(m_host.get());
        SetGroup(CProdGroupPrefs::PrefsIsAutoAssignedToCheck, "1");
        m_service->AnswerWrite("UPDATE AoAdInfo SET AssignedTo = 1 Where AdNumber = '0000123456-01'", 0, true);
    };
    // The arrange functions are only stored here. They run in the loop after SetUp, so what they
    // set is not reset before the start.
    const std::vector<Case> cases = {
        {"two rows selected",
         [this] {
             // With two rows selected the start does nothing at all, not even tell the user.
             Load({Row(), Ad("0000123457-01")});
             m_selection = {0, 1};
         },
         {}, false, false, false},
        {"no right to modify ads", [this] { Grant({"3"}); },
         {"User doesn't have sufficient Privileges to Start Ad"}, false, false, false},
        {"order locked in the booking application",
         [this] {
             // The booking application's lock is on the order and is looked up apart from the ad's
             // own lock, so the ad lock table stays free in this case.
             m_service->Answer(kOrderLockSql, ResultXml({{{"USERID", "12"}}}));
             CReadPrefs::Instance()->SetText(CReadPrefs::PrefsAppIsSuppressAdLock, "0");
         },
         {"Ad is Locked. You can't do selected operation."}, false, false, false},
        {"page type gutter 0, answered No",
         [&] {
             row().m_bDoubleTruck = true;
             CAoPageTypeTbl::Instance()->m_bHasDoubleTruckGutter = true;
             // No to the question ends the start before the lock is taken and without a further
             // box.
             m_prompt->Answer(wxNO);
         },
         {"Gutter width Setup in Product Define is zero. Do you want to continue ?"}, false, false, false},
        // A failed read is no gutter of 0: no question on it, no start.
        {"page type not read",
         [&] {
             row().m_bDoubleTruck = true;
             CAoPageTypeTbl::Instance()->m_bHasDoubleTruckGutter = true;
             m_backend->Fail("SELECT PAGETYPEID FROM AOADCONTENT WHERE ADINFOID = 77 ");
         },
         {"Problem with Webservice, Please contact your network administrator"}, false, false, false},
        // The request's gutter, read after the lock and before anything is
        // written or launched: not read is no gutter, and the start gives its
        // lock back.
        {"stored gutter of an ad with its document not read",
         [&] {
             row().m_bDoubleTruck = true;
             // With a document in place no gutter is picked, so the start depends on the stored
             // one, and that is the read made to fail next.
             Touch("M:\\ads\\0000123456-01\\0000123456-01.indd");
             m_backend->Fail("SELECT Name as COL1, GutterSize as COL2 FROM KV_GUTTERSIZE WHERE ID = (SELECT "
                             "GUTTERSIZEID FROM KV_ADINFOASGUTTERSIZE WHERE AOADINFOID = 77) ");
         },
         {"Problem with Webservice, Please contact your network administrator"}, false, false, false},
        {"page type gutter of an ad with its document not read",
         [&] {
             row().m_bDoubleTruck = true;
             CAoPageTypeTbl::Instance()->m_bHasDoubleTruckGutter = true;
             // The stored gutter is not set to fail here. The failing read is that of the ad's
             // page type, which also gives a gutter.
             Touch("M:\\ads\\0000123456-01\\0000123456-01.indd");
             m_backend->Fail("SELECT PAGETYPEID FROM AOADCONTENT WHERE ADINFOID = 77 ");
         },
         {"Problem with Webservice, Please contact your network administrator"}, false, false, false},
        {"gutter picker cancelled",
         [&] {
             row().m_bDoubleTruck = true;
             m_ui.gutterResult = wxID_CANCEL;
         },
         {}, false, false, false},
        // A production size the search could not read is no size of 0 to
        // open the ad at, nor to send.
        {"production size not read", [&] { row().m_bProducedWidthUnread = true; },
         {"The production size of ad 0000123456-01 could not be read from the search's answer, so Start Ad is not "
          "done. Search again, or ask your administrator to check the ad's size."},
         false, false, false},
        {"page count 20 passes", [&] { row().m_nPageCount = 20; }, {}, true, true, true},
        {"page count 21", [&] { row().m_nPageCount = 21; },
         {"Page Count too big! Should not exceed 20"}, false, false, false},
        {"root of two characters", [] { SetGroup(CProdGroupPrefs::RootPath, "M:"); },
         {"Please verify, FileServer Path settings in Preferences before proceeding"}, false, false, false},
        {"already open in InDesign",
         [this] {
             // Both are needed for the refusal: the running process and the entry in the list of
             // open documents. The next case has an entry without a process, and its start goes
             // through.
             m_processes->AddProcess(5, "InDesign.exe");
             InDesignOpenDocs.Add({"0000123456-01", "6"});
         },
         {"Ad document is already opened in Adobe InDesign"}, false, false, false},
        {"open in an application that has quit is started again",
         [] { QuarkOpenDocs.Add({"0000123456-01", "6"}); }, {}, true, true, true},
        {"archived without a document",
         [this] { m_backend->byPrefix["select count(H.ID) from AOADHISTORY"] = ResultXml({{{"COL", "1"}}}); },
         {"An Archived ad cannot be started"}, false, false, false},
        // Whether it is archived decides its status and how it opens: not read, it is not taken for live.
        {"archive history not read",
         [this] { m_backend->failByPrefix.push_back("select count(H.ID) from AOADHISTORY"); },
         {"Problem with Webservice, Please contact your network administrator"}, false, false, false},
        {"application choice cancelled",
         [this] {
             // Without a default application and without a document the user has to choose, and -1
             // stands for his cancel.
             SetGroup(CProdGroupPrefs::Application, "No Default Application");
             m_ui.choice = -1;
         },
         {}, false, false, false},
        {"InDesign not installed", [this] { m_installed = false; },
         {"InDesign is not installed on your machine"}, false, false, false},
        {"invalid pickup number", [&] { row().m_strPickupNumber = "99999"; },
         {"Invalid Pickup Number"}, false, false, false},
        {"lock dialogs cancelled",
         [this] {
             // A lock found before the insert brings up the lock dialogs. Declining them ends the
             // start before any insert, so the fake table stays free.
             m_backend->byPrefix["SELECT U.UserFName"] =
                 ResultXml({{{"COL1", "Ann Lee"}, {"COL2", "1"}, {"COL3", "2026-01-01 10:00:00"}, {"COL4", "12"},
                             {"COL5", "Ad is Opened"}}});
             m_ui.lockTakenOver = false;
         },
         {}, false, false, false},
        {"assignment not written",
         [this] {
             // Static, because the action manager still points to the host after this function
             // returns.
             static CPrintActionHost host(*CPrintAdController::Instance());
             CActionManager::SetListHost(&host);
             SetGroup(CProdGroupPrefs::PrefsIsAutoAssignedToCheck, "1");
             // Status 0 with nothing updated: the service answered and no row was changed. That
             // counts as a database error, and the lock taken before it is given back.
             m_service->AnswerWrite("UPDATE AoAdInfo SET AssignedTo = 1 Where AdNumber = '0000123456-01'", 0,
                                      false);
         },
         {kDatabaseError}, false, false, false, true},
        // An assignment whose answer was lost is settled by the ad's assignment:
        // the user's own is the start's, and it opens with no box.
        {"assignment's answer lost, and it landed",
         [&] {
             assigning();
             // The write gets no answer, and the read after it shows user 1, who is the one
             // starting the ad. The start takes the assignment as done and goes on.
             m_service->AnswerWrite("UPDATE AoAdInfo SET AssignedTo = 1 Where AdNumber = '0000123456-01'", 28, false);
             m_backend->byPrefix["SELECT AssignedTo AS COL FROM AoAdInfo Where AdNumber = '0000123456-01'"] =
                 ResultXml({{{"COL", "1"}}});
         },
         {}, true, true, true, true},
        {"assignment's answer lost, and it is not there",
         [&] {
             assigning();
             m_service->AnswerWrite("UPDATE AoAdInfo SET AssignedTo = 1 Where AdNumber = '0000123456-01'", 28, false);
             // Here the read shows user 2. The lost write may still arrive, so the start neither
             // goes on nor calls it failed: it tells that the outcome is not known.
             m_backend->byPrefix["SELECT AssignedTo AS COL FROM AoAdInfo Where AdNumber = '0000123456-01'"] =
                 ResultXml({{{"COL", "2"}}});
         },
         // It may still land: the start stops and says so.
         {"The service did not answer: whether the ad was assigned to you is not known. Look in the ad's Assigned "
          "To before doing it again."},
         false, false, false, true},
        {"launch fails", [this] { m_launchWorks = false; }, {"Unable to open Adobe InDesign"}, true,
         false, false},
        {"lock not written", [this] { m_backend->failLockWrite = true; }, {kDatabaseError}, false, false,
         false},
        // Another user's start took the lock between the look and the insert:
        // he is told, and nothing of his is changed or started.
        {"lock lost to another start",
         [this] {
             static CPrintActionHost host(*CPrintAdController::Instance());
             CActionManager::SetListHost(&host);
             SetGroup(CProdGroupPrefs::PrefsIsAutoAssignedToCheck, "1");
             m_backend->locked = true;
             m_backend->holder = "2";
             // The look before the insert finds nobody, while the table is already locked for user
             // 2. The start learns of it from the holder query after its insert and must not
             // delete that lock.
             m_backend->byPrefix["SELECT U.UserFName"] = ResultXml({});
         },
         {"The Ad you are trying to open is locked,\n because it's opened by other user."}, false, false, true},
        {"opening status fails", [this] { m_ui.statusWritten = false; }, {kDatabaseError}, true, false,
         false, false, true},
        // The request's e-proof lines not read: the plug-in is not asked to
        // open an ad with no deliveries, and the lock goes.
        {"e-proof lines not read",
         [&] {
             assigning();
             // The panes are replaced for the whole program. The loop puts them back right after
             // the run, since TearDown does not.
             IOpenAdPanes::Replace(std::make_shared<ReadingOpenAdPanes>());
             m_backend->Fail(kProofAddressesSql);
         },
         {"Problem with Webservice, Please contact your network administrator"}, false, false, false},
        // Nor with order facts or texts, or a proof's need, a failed read left blank.
        {"order facts not read",
         [&] {
             assigning();
             IOpenAdPanes::Replace(std::make_shared<ReadingOpenAdPanes>());
             m_backend->Fail(kOrderFactsSql);
         },
         {"Problem with Webservice, Please contact your network administrator"}, false, false, false},
        {"order texts not read",
         [&] {
             assigning();
             IOpenAdPanes::Replace(std::make_shared<ReadingOpenAdPanes>());
             m_backend->Fail(kOrderTextsSql);
         },
         {"Problem with Webservice, Please contact your network administrator"}, false, false, false},
        {"proofs since the restart not read",
         [&] {
             assigning();
             // The leading space belongs to the statement. Without it the prefix would not match
             // and the read would not fail.
             m_backend->failByPrefix.push_back(" SELECT COUNT(*) FROM AOADHISTORY WHERE (ACTION in ('Proof");
         },
         {"Problem with Webservice, Please contact your network administrator"}, false, false, false},
        // Nor with a history, pickup source or insertions a failed read left out.
        {"history not read",
         [&] {
             assigning();
             // Like the panes, the history page is set for the whole program and is taken away
             // after the run.
             SetHistoryPage(std::make_shared<ReadingHistoryPage>());
             m_backend->Fail(ReadingHistoryPage::kHistoryLinesSql);
         },
         {"Problem with Webservice, Please contact your network administrator"}, false, false, false},
        {"pickup source not read",
         [&] {
             assigning();
             row().m_strPickupNumber = "0000000777-01";
             Touch("M:\\ads\\0000123456-01\\0000123456-01.indd");
             // FillPickupValues uses this read for the pickup's group and customer. The ad has its
             // document already, so the missing source is the one thing that can stop this start.
             m_backend->failByPrefix.push_back("SELECT DISTINCT AOADINFO.ASSIGNEDPRODUCTIONGROUP");
         },
         {"Problem with Webservice, Please contact your network administrator"}, false, false, false},
        {"run dates not read", [&] {
             assigning();
             m_backend->failByPrefix.push_back("SELECT  A.AdNumber as COL1");
         },
         {"Problem with Webservice, Please contact your network administrator"}, false, false, false},
        {"total insertions not read",
         [&] {
             assigning();
             // The total is counted with different statements for Oracle and SQL Server. Both are
             // made to fail, so the case does not depend on the dialect.
             m_backend->failByPrefix = {"SELECT CEIL(SUM(", "SELECT SUM(DATEDIFF("};
         },
         {"Problem with Webservice, Please contact your network administrator"}, false, false, false},
        {"plug-in unreachable", [this] { m_sendWorks = false; },
         {"Kestrovan failed to Open Ad Document."}, true, true, false},
        {"QuarkXPress ad of 3456.5 points",
         [&] {
             SetGroup(CProdGroupPrefs::Application, "QuarkXPress");
             // 3456.5 points are 69130 stored units, half a point over the limit. The half must
             // not be cut off before the comparison, or the ad would pass as 3456.
             row().m_dProducedWidth = 3456.5 * 20;
         },
         {"Ad Size should not exceed 3456 Points"}, true, false, false},
        {"QuarkXPress ad of 8 points passes",
         [&] {
             SetGroup(CProdGroupPrefs::Application, "QuarkXPress");
             // 160 / 20 = 8 points, a small depth that is still accepted.
             row().m_dProducedDepth = 160;
         },
         {}, true, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // TearDown goes first, as the fixture has been set up already when the loop begins. The
        // case is arranged last, on fresh rows and answers.
        TearDown();
        SetUp();
        c.arrange();
        Run();
        // Put back before the checks, so the next case does not start with the panes or the
        // history page of this one.
        IOpenAdPanes::Replace(nullptr);
        SetHistoryPage(nullptr);
        // The share outlives the fixture: a case's document must not start the next case's ad.
        const wxString document = LocalPathOf("M:\\ads\\0000123456-01\\0000123456-01.indd");
        if (wxFileExists(document))
            wxRemoveFile(document);
        std::vector<wxString> expected(c.messages.begin(), c.messages.end());
        EXPECT_EQ(Messages(), expected);
        EXPECT_EQ(!m_launched.empty(), c.launched);
        EXPECT_EQ(!m_sent.empty(), c.sent);
        EXPECT_EQ(m_backend->locked, c.lockedAfter);
        // A start that stops before its request goes leaves the ad as it was:
        // no document type, no status, no assignment past the step that stopped it.
        EXPECT_EQ(m_opened.documentType.has_value(), c.sent);
        // The writes are judged by what was sent and not by how they were answered. An assignment
        // that was refused or lost still counts as sent, which is why a few cases expect it
        // without a request.
        bool assigned = false;
        bool typed = false;
        for (const std::string& sql : m_service->Sent())
        {
            assigned = assigned || StartsWith(sql, "UPDATE AoAdInfo SET AssignedTo");
            typed = typed || StartsWith(sql, "UPDATE AoAdInfo SET FILECREATORID");
        }
        EXPECT_EQ(assigned, c.assignmentSent);
        EXPECT_EQ(typed, c.sent);
        // The opening status is asked for once in a start that sends its request. The one stop
        // that also asks for it is the case in which that status could not be written.
        EXPECT_EQ(std::count(m_ui.shown.begin(), m_ui.shown.end(), "status") == 1, c.sent || c.statusAsked);
    }
}

TEST_F(StartAdTest, ASuccessfulStartRecordsTheDocumentAndSendsTheRequest)
{
    Run();
    // Stops the test unless exactly one request went out, since the lines below read the first of
    // them.
    ASSERT_EQ(m_sent, std::vector<int>{1});
    // InDesign is started with code 0 although the finder reported 9. QuarkXPress is started with
    // the number found, as TheDocumentDecidesTheApplicationAndTheGutterPickerIsRecorded shows.
    EXPECT_EQ(m_launched, std::vector<wxString>{"InDesign 0"});
    EXPECT_TRUE(m_backend->locked);
    EXPECT_EQ(m_ui.shown, std::vector<wxString>{"status"});
    EXPECT_EQ(CPrintAdController::Instance()->GetRow(0).m_strDocumentType, "InDn");
    // The list shows the document's icon and the user holding the lock.
    EXPECT_EQ(m_opened.adNumber, "0000123456-01");
    EXPECT_EQ(m_opened.documentType, wxString("InDn"));
    // The lock goes to the list in a notice of its own, apart from the result of StartAd, which
    // carries the document type.
    const std::vector<CPrintRowNotice> notices = m_notices.TakeFor("0000123456-01");
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_TRUE(notices[0].lockedById.has_value());
    const std::vector<COpenDocInfo> open = InDesignOpenDocs.Entries();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0].adNumber, "0000123456-01");
    // The plug-in's list keeps status 6 from the loaded row, so the ad's state before the start is
    // still known while the document is open.
    EXPECT_EQ(open[0].secondText, "6");  // the status before opening
    COpenAdRequest request;
    ASSERT_TRUE(request.FromXml(m_requests.front()));
    EXPECT_EQ(request.m_order, "0000123456-01");
    EXPECT_EQ(request.m_prodWidth, "144.00000000");
    EXPECT_EQ(request.m_userId, "1");
    // The plug-in reads the start date in one form, whatever the workstation's language.
    EXPECT_EQ(request.m_startDate, "2026-12-21");
    // The ad folder exists for the plug-in to save into.
    EXPECT_TRUE(wxDirExists(LocalPathOf("M:\\ads\\0000123456-01")));
}

// The user's Cancel while the ad's lock is taken ends the start: nothing is
// opened, no lock stays, and no box says the database failed.
TEST_F(StartAdTest, ACancelWhileTheLockIsTakenEndsTheStartQuietly)
{
    CancelPressedWait wait;
    // The hook runs after the insert has taken effect. Cancel is therefore pressed while the lock
    // is held, and the start has to free it again.
    m_backend->whileCalling = [&](const std::string& sql) {
        if (StartsWith(sql, "Insert Into KV_LockObject"))
            wait.Press();
    };
    {
        // One piece of work, as a menu command is.
        const CWebserviceErrorScope piece;
        // Declared after the scope, so it ends first: the wait is taken out before the piece of
        // work is closed.
        const ScopedCallWait installed(&wait);
        Run();
    }
    // The hook refers to the local wait, so it is dropped before the wait goes out of scope.
    m_backend->whileCalling = nullptr;
    EXPECT_TRUE(m_launched.empty());
    EXPECT_TRUE(m_sent.empty());
    EXPECT_FALSE(m_backend->locked);
    // Only the database error is ruled out. Another text would not fail this test.
    for (const wxString& told : Messages())
        EXPECT_FALSE(told.Contains("database error")) << told;
}

TEST_F(StartAdTest, ASearchThatRefillsTheRowsUnderItsDialogsLeavesTheStartOnItsAd)
{
    // Each dialog is open while a search delivers another ad in front of the chosen one.
    SetGroup(CProdGroupPrefs::Application, "No Default Application");
    CPrintAdSearch chosen = Row();
    chosen.m_bDoubleTruck = true;
    CPrintAdSearch other = Ad("0000999999-01");
    other.m_nAdId = 78;
    other.m_strOrderNumber = "O-9";
    Load({chosen});
    // The chosen ad moves from row 0 to row 1 while the dialog is open. A start that kept the row
    // number would go on with ad 0000999999-01.
    m_ui.whileOpen = [&] { Load({other, chosen}); };
    Run();
    // Without a default application and without a document all three dialogs open, so the rows are
    // refilled at each of these points of the start.
    EXPECT_EQ(m_ui.shown, (std::vector<wxString>{"gutter", "choice", "status"}));
    ASSERT_EQ(m_requests.size(), 1u);
    COpenAdRequest request;
    ASSERT_TRUE(request.FromXml(m_requests.front()));
    EXPECT_EQ(request.m_order, "0000123456-01");
    CPrintAdController& rows = *CPrintAdController::Instance();
    ASSERT_EQ(rows.GetAdNumber(1), "0000123456-01");
    // The type has to be written to the row where the ad is now. Row 0 holds the other ad and must
    // stay without one.
    EXPECT_EQ(rows.GetRow(1).m_strDocumentType, "InDn");
    EXPECT_TRUE(rows.GetRow(0).m_strDocumentType.empty());
    EXPECT_EQ(m_opened.adNumber, "0000123456-01");
}

TEST_F(StartAdTest, APickedGutterIsStoredOnlyByAStartThatHasTheAdAndItsRequest)
{
    const struct
    {
        const char* name;
        std::function<void()> arrange;
        bool stored;
    } cases[] = {
        {"lock lost to another start",
         [this] {
             // The same arrangement as in the table of refusals: the look finds no lock, and after
             // the insert the table shows user 2.
             m_backend->locked = true;
             m_backend->holder = "2";
             m_backend->byPrefix["SELECT U.UserFName"] = ResultXml({});
         },
         false},
        {"a read of the request refused",
         [this] { m_backend->failByPrefix.push_back(" SELECT COUNT(*) FROM AOADHISTORY WHERE (ACTION in ('Proof"); },
         false},
        {"the start goes on", [] {}, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        SetGroup(CProdGroupPrefs::Application, "Adobe InDesign");
        CPrintAdController::Instance()->GetRow(0).m_bDoubleTruck = true;
        c.arrange();
        Run();
        // The gutter is picked in all three cases, so the difference lies only in whether the
        // choice was stored. The picker runs before the lock, and the storing waits for the lock
        // and the request.
        EXPECT_EQ(std::count(m_ui.shown.begin(), m_ui.shown.end(), "gutter"), 1);
        bool stored = false;
        // A first gutter is stored through the procedure and a later one with an UPDATE. Both are
        // looked for, so neither way can slip past the check.
        for (const CProcedureCall& call : m_service->Procedures())
            stored = stored || call.procedureName == "PI_KV_ADINFOASGUTTERSIZE";
        for (const std::string& sql : m_service->Sent())
            stored = stored || StartsWith(sql, "UPDATE KV_ADINFOASGUTTERSIZE");
        EXPECT_EQ(stored, c.stored);
        EXPECT_EQ(m_requests.size(), c.stored ? 1u : 0u);
    }
}

TEST_F(StartAdTest, ADocumentTypeThatCouldNotBeRecordedIsNotShown)
{
    // Lost twice: it may have been recorded.
    DocumentTypeWriteFails();
    Run();
    EXPECT_EQ(Messages(),
              std::vector<wxString>{NotKnownText("the document type was recorded", "the ad's document type")});
    // The box told about the type, but the ad is open all the same.
    ExpectOpenedUntyped();
}

TEST_F(StartAdTest, ASearchThatRefillsTheRowsWhileTheServiceIsWaitedForLeavesTheStartOnItsAd)
{
    // Another ad comes in front of the chosen one while one statement of the
    // start is waited for; everything after it is done on the chosen ad.
    const char* const refilledDuring[] = {
        " SELECT COUNT(*) FROM AOADHISTORY WHERE (ACTION in ('Proof",  // a read of the request
        "UPDATE AoAdInfo SET AssignedTo",                               // the assignment
        "UPDATE AoAdInfo SET FILECREATORID",                            // the document type
    };
    // One round for each statement, as each is waited for at a different stage of the start and a
    // row number kept across any of them would be wrong afterwards.
    for (const char* statement : refilledDuring)
    {
        SCOPED_TRACE(statement);
        TearDown();
        SetUp();
        m_host = std::make_unique<CPrintActionHost>(*CPrintAdController::Instance());
        CActionManager::SetListHost(m_host.get());
        SetGroup(CProdGroupPrefs::PrefsIsAutoAssignedToCheck, "1");
        m_service->AnswerWritesStartingWith("UPDATE AoAdInfo SET AssignedTo");
        CPrintAdSearch chosen = Row();
        chosen.m_bDoubleTruck = true;  // no document: the gutter is picked and recorded after the request
        Load({chosen});
        CPrintAdSearch other = Ad("0000999999-01");
        other.m_nAdId = 78;
        other.m_strOrderNumber = "O-9";
        other.m_strCustomerName = "Florist";
        bool refilled = false;
        m_backend->whileCalling = [&](const std::string& sql) {
            // The rows are refilled once and only while this statement is waited for. A second
            // refill would blur at which point the start lost its ad.
            if (!refilled && StartsWith(sql, statement))
            {
                refilled = true;
                Load({other, chosen});
            }
        };
        Run();
        m_backend->whileCalling = nullptr;
        // If the statement was never sent, nothing was refilled and the checks below would pass
        // without having tested anything.
        ASSERT_TRUE(refilled);
        // No statement at all may name the other ad, neither a read nor a write.
        for (const std::string& sql : m_service->Sent())
            EXPECT_EQ(sql.find("0000999999-01"), std::string::npos) << sql;
        ASSERT_EQ(m_requests.size(), 1u);
        COpenAdRequest request;
        ASSERT_TRUE(request.FromXml(m_requests.front()));
        EXPECT_EQ(request.m_order, "0000123456-01");
        EXPECT_EQ(request.m_customerName, "Bakery");
        // The fake looked the ad up by row number when the status was asked for, so this shows
        // that the start had found the ad's new row by then.
        EXPECT_EQ(m_ui.statusFor, "0000123456-01");
        const std::vector<COpenDocInfo> open = InDesignOpenDocs.Entries();
        ASSERT_EQ(open.size(), 1u);
        EXPECT_EQ(open[0].adNumber, "0000123456-01");
        CPrintAdController& rows = *CPrintAdController::Instance();
        EXPECT_EQ(rows.GetRow(1).m_strDocumentType, "InDn");
        EXPECT_TRUE(rows.GetRow(0).m_strDocumentType.empty());
        // The gutter picked is recorded in the chosen ad's history.
        bool recordedFor77 = false;
        bool recordedFor78 = false;
        // First the history entry is found by its text, then the same call is searched for the
        // ad's id. The ids are passed as a list with a comma after each, hence "77,".
        for (const CProcedureCall& call : m_service->Procedures())
            if (std::any_of(call.values.begin(), call.values.end(),
                            [](const std::string& v) { return StartsWith(v, "Name :Narrow"); }))
                for (const std::string& value : call.values)
                {
                    recordedFor77 = recordedFor77 || value == "77,";
                    recordedFor78 = recordedFor78 || value == "78,";
                }
        EXPECT_TRUE(recordedFor77);
        EXPECT_FALSE(recordedFor78);
    }

    // A search that takes the ad off the list while its request is handed
    // over: the gutter picked is recorded for it all the same.
    TearDown();
    SetUp();
    CPrintAdSearch chosen = Row();
    chosen.m_bDoubleTruck = true;
    Load({chosen});
    CPrintAdSearch other = Ad("0000999999-01");
    other.m_nAdId = 78;
    // This sender replaces the one SetUp installed and takes the ad off the list before it
    // answers. From then on no row holds the ad, so its id must have been kept from before.
    ReplaceOpenAdSender([&](int, const COpenAdRequest&) {
        Load({other});
        return true;
    });
    Run();
    std::vector<std::string> recorded;
    for (const CProcedureCall& call : m_service->Procedures())
        if (std::any_of(call.values.begin(), call.values.end(),
                        [](const std::string& v) { return StartsWith(v, "Name :Narrow"); }))
            recorded.push_back(call.values[0]);
    // Exactly one entry, and for ad 77. The first value of the call is the list of ids.
    EXPECT_EQ(recorded, std::vector<std::string>{"77,"});
}

TEST_F(StartAdTest, TheDocumentDecidesTheApplicationAndTheGutterPickerIsRecorded)
{
    SetGroup(CProdGroupPrefs::Application, "No Default Application");
    // The extension decides: a .qxp file leads to QuarkXPress although the group names no default
    // application.
    Touch("M:\\ads\\0000123456-01\\0000123456-01.qxp");
    CPrintAdController::Instance()->GetRow(0).m_bDoubleTruck = true;
    Run();
    // A document exists: no picker, no choice; QuarkXPress with the version found.
    EXPECT_EQ(m_launched, std::vector<wxString>{"Quark 8"});
    EXPECT_EQ(m_ui.shown, std::vector<wxString>{"status"});

    TearDown();
    SetUp();
    // The share survives SetUp, so the document is removed by hand. SetUp has also set InDesign as
    // the application again, and so the picker opens but the choice of application does not.
    wxRemoveFile(LocalPathOf("M:\\ads\\0000123456-01\\0000123456-01.qxp"));
    CPrintAdController::Instance()->GetRow(0).m_bDoubleTruck = true;
    Run();
    EXPECT_EQ(m_ui.shown, (std::vector<wxString>{"gutter", "status"}));
    COpenAdRequest request;
    ASSERT_TRUE(request.FromXml(m_requests.at(0)));
    EXPECT_EQ(request.m_gutterWidth, "288.00000000");
    bool recorded = false;
    for (const CProcedureCall& call : m_service->Procedures())
        for (const std::string& value : call.values)
            recorded = recorded || StartsWith(value, "Name :Narrow");
    EXPECT_TRUE(recorded);
}

// The history read again for the plug-in is only logged when it fails: it
// leaves the rest of the start to tell its own failures, as a gutter size
// whose record the service refused.
TEST_F(StartAdTest, AHistoryNotReadAgainLeavesALaterRefusalOfTheStartToBeTold)
{
    // The first read succeeds without asking the service, and later ones send the statement that
    // is set to fail. The request thus gets its history, and only the reading again goes wrong.
    struct ReadAgainFails : FakeAdLists
    {
        int reads = 0;
        bool GetHistoryLines(const AdReference&, std::vector<std::string>&, std::vector<std::string>&,
                             std::vector<std::string>&, std::vector<std::string>&,
                             std::vector<std::string>&) override
        {
            std::vector<wxString> names;
            return ++reads == 1 || RunListQuery(ReadingHistoryPage::kHistoryLinesSql, names);
        }
    };
    auto history = std::make_shared<ReadAgainFails>();
    SetHistoryPage(history);
    m_backend->Fail(ReadingHistoryPage::kHistoryLinesSql);
    // The service answers the call but reports an error. This is the later refusal that must still
    // reach the user.
    m_service->AnswerProcedure("PDU_KV_CHANGESTATUS", 0, 1, {}, "refused");
    CPrintAdController::Instance()->GetRow(0).m_bDoubleTruck = true;
    {
        // One scope around the whole start, as for a menu command, so an unreported read failure
        // and the later refusal fall into the same piece of work.
        const CWebserviceErrorScope piece;
        Run();
    }
    SetHistoryPage(nullptr);
    EXPECT_EQ(history->reads, 2);
    EXPECT_EQ(m_sent, std::vector<int>{1});
    // Exactly one box. The failed second read adds none and does not swallow the refusal either.
    EXPECT_EQ(Messages(), std::vector<wxString>{"Unable to Update Comments in Database"});
}

TEST_F(StartAdTest, AMissingApplicationIsLoggedWithTheKeysToCheck)
{
    SetGroup(CProdGroupPrefs::Application, "QuarkXPress");
    m_installed = false;
    Run();
    EXPECT_EQ(Messages(), std::vector<wxString>{"QuarkXpress is not installed on your machine"});
    // One general line and then the hints on the registry. The first and the last are checked, the
    // last being the one for QuarkXPress 9.
    ASSERT_EQ(m_log.size(), 5u);
    EXPECT_EQ(m_log[0], "Failed to Locate Quark|");
    EXPECT_EQ(m_log[4], "For Quark 9|Please Check registry entry \"HKEY_LOCAL_MACHINE\\SOFTWARE\\QUARK\\QuarkXPress 9\"");
}

// A plug-in report runs inside whichever box is open and makes its own ad's
// group current: Start Ad still starts the application of its ad's group.
TEST_F(StartAdTest, AReportDuringAQuestionLeavesTheStartWithItsGroup)
{
    const std::pair<const char*, std::function<void()>> reports[] = {
        {"status report",
         [] {
             CChangeStatusRequest report(CHANGESTATUS_REQUEST);
             report.m_order = "0000999999-01";
             report.m_action = "Creating Output";
             ChangeStatusByAdNumber(&report);
         }},
        {"document closed",
         [] {
             CQxpIndnDocQuitRequest report;
             report.m_order = "0000999999-01";
             report.m_adIdleTime = "3";
             HandleDocQuitRequest(&report);
         }},
    };
    for (const auto& report : reports)
    {
        SCOPED_TRACE(report.first);
        TearDown();
        SetUp();
        // The reported ad is one of the Classified group, whose application is QuarkXPress.
        ProdGroupSettingsList[1].Set(CProdGroupPrefs::Application, "QuarkXPress");
        // The tabs are part of the statement as it is sent and must stay. The group in COL3 is 4,
        // which is the Classified group at index 1 of the settings list.
        m_service->Answer("SELECT ID as COL1, PRODSTATUSID as COL2, ASSIGNEDPRODUCTIONGROUP as COL3 "
                          "\t\t\t\t\t\t\t\t\t\tFrom AOADINFO WHERE ADNUMBER = '0000999999-01'",
                          ResultXml({{{"COL1", "90"}, {"COL2", "6"}, {"COL3", "4"}}}));
        // A double truck without a document opens the gutter picker, and its hook runs the report
        // in the middle of the start.
        CPrintAdController::Instance()->GetRow(0).m_bDoubleTruck = true;
        m_ui.whileOpen = report.second;
        Run();
        EXPECT_EQ(m_ui.shown.front(), "gutter");
        // QuarkXPress here would mean that the start had taken its application from the group of
        // the reported ad.
        EXPECT_EQ(m_launched, std::vector<wxString>{"InDesign 0"});
        EXPECT_EQ(CReadPrefs::Instance()->GetApplication(), "Adobe InDesign");
    }
}

// A row a list selects makes its group current at once, but inside another
// handler (a search or a refresh that ends while a command's box is open)
// only once the outermost handler has returned.
TEST_F(StartAdTest, ARowSelectedInsideAnotherHandlerHasItsGroupMadeCurrentAfterIt)
{
    CReadPrefs& prefs = *CReadPrefs::Instance();
    const struct
    {
        int depth;  ///< handlers the selection runs in
        // The index that must be current while the handlers still run: 1 when the selection took
        // effect at once, 0 when it is held back.
        int currentInside;
    } cases[] = {{0, 1}, {1, 1}, {2, 0}, {3, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.depth);
        prefs.LoadGroupSettings(0);
        // Depth 2 traced: two handlers have started, so the selection of group 4 is held and index
        // 0 stays. The first return leaves one handler and still changes nothing, and the second
        // makes index 1 current.
        for (int d = 0; d < c.depth; ++d)
            RowGroupHandlerStarted();
        SelectRowGroup(4);
        EXPECT_EQ(prefs.GetCurrentGroupIndex(), c.currentInside);
        for (int d = 0; d < c.depth; ++d)
        {
            // The command's own choice stands until it returns.
            if (d == c.depth - 1)
            {
                EXPECT_EQ(prefs.GetCurrentGroupIndex(), c.currentInside);
            }
            RowGroupHandlerReturned();
        }
        EXPECT_EQ(prefs.GetCurrentGroupIndex(), 1);
    }
    // The latest selection wins: one made at the top after a held one.
    prefs.LoadGroupSettings(0);
    // Two handlers hold the selection of group 4. After one return only one is left, so group 3
    // takes effect at once as index 0. The last return must not bring the held group 4 back.
    RowGroupHandlerStarted();
    RowGroupHandlerStarted();
    SelectRowGroup(4);
    RowGroupHandlerReturned();
    SelectRowGroup(3);
    RowGroupHandlerReturned();
    EXPECT_EQ(prefs.GetCurrentGroupIndex(), 0);
}

// A search that ends or a refresh while Start Ad's dialogs are open selects a
// Classified ad in the list: Start Ad still reads its own Display ad's group
// (its application, its file server, the request's settings), and the
// list's row is the group current once the command has returned.
TEST_F(StartAdTest, ASelectionThatMovesUnderItsDialogsLeavesTheStartWithItsGroup)
{
    const struct
    {
        const char* name;
        bool keepsRows;  ///< a refresh: the same rows, the selection moved
    } cases[] = {{"a search ends", false}, {"a refresh", true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // The Classified group starts QuarkXPress, from a file server that is not there.
        ProdGroupSettingsList[1].Set(CProdGroupPrefs::Application, "QuarkXPress");
        CPrintAdSearch chosen = Row();
        chosen.m_bDoubleTruck = true;
        CPrintAdSearch classified = Ad("0000011008-01", 4);
        classified.m_nAdId = 78;
        classified.m_strOrderNumber = "O-9";
        Load({chosen, classified});
        // Stands for the handler of a search or a refresh. It is nested in the command's own
        // handler, so the selection it makes is at depth 2 and is held until the command returns.
        m_ui.whileOpen = [&] {
            RowGroupHandlerStarted();
            if (!c.keepsRows)
                Load({classified, chosen});
            SelectRowGroup(4);
            RowGroupHandlerReturned();
        };
        // The test plays the menu command around StartAd. Without this pair the selection inside
        // the dialog would be at depth 1 and would switch the group in the middle of the start.
        RowGroupHandlerStarted();
        Run();
        // Checked before the outer handler returns: the command has ended, and its own ad's group
        // is still current.
        EXPECT_EQ(CReadPrefs::Instance()->GetApplication(), "Adobe InDesign");
        RowGroupHandlerReturned();
        // This box would show that the start had looked for its files with the settings of the
        // Classified group.
        for (const wxString& message : Messages())
            EXPECT_EQ(message.find("Please verify, FileServer Path"), wxString::npos) << message;
        EXPECT_EQ(m_ui.shown, (std::vector<wxString>{"gutter", "status"}));
        EXPECT_EQ(m_launched, std::vector<wxString>{"InDesign 0"});
        ASSERT_EQ(m_requests.size(), 1u);
        COpenAdRequest request;
        ASSERT_TRUE(request.FromXml(m_requests.front()));
        EXPECT_EQ(request.m_order, "0000123456-01");
        EXPECT_FALSE(request.m_useColumnDef);  // the Display group's, not the Classified one's
        // The held selection takes effect when the outer handler returns, so the list's row and
        // the current group agree again.
        EXPECT_EQ(CReadPrefs::Instance()->GetApplication(), "QuarkXPress");
    }
}

// ---- The open-ad request ------------------------------------------------------------

TEST_F(StartAdTest, ProofDoneSaysWhetherTheAdStillNeedsAProof)
{
    // "1" says that a proof is still needed and "0" that it is not. A missing result is a third
    // outcome and must not be turned into either.
    const struct
    {
        const char* proofsSinceRestart;    // null: no row
        const char* disapprovalsSinceProof;
        const char* proofDone;             // null: not known
        const char* notRead = nullptr;     // the start of a count that cannot be read
    } cases[] = {
        {"0", "0", "1"},   // nothing proofed since the restart
        {"2", "1", "1"},   // the last proof was disapproved
        {"2", "0", "0"},   // proofed, nothing against it
        {nullptr, nullptr, "1"},
        // A count that got no answer says nothing of the proof.
        {"2", "0", nullptr, " SELECT COUNT(*) FROM AOADHISTORY WHERE (ACTION in ('Proof Output'"},
        {"2", "0", nullptr, " SELECT COUNT(*) FROM AOADHISTORY WHERE (ACTION in ('EProof Disapproved'"},
    };
    for (bool oracle : {true, false})
        for (const auto& c : cases)
        {
            IsOracleDialect = oracle;
            // The loop does not go through SetUp, so the answers of the round before are cleared
            // by hand.
            m_backend->byPrefix.clear();
            m_backend->failByPrefix.clear();
            if (c.notRead)
                m_backend->failByPrefix.push_back(c.notRead);
            if (c.proofsSinceRestart)
            {
                // Both counts are registered even when one is to fail, as the failures are looked
                // at first.
                m_backend->byPrefix[" SELECT COUNT(*) FROM AOADHISTORY WHERE (ACTION in ('Proof Output'"] =
                    ResultXml({{{"COL", c.proofsSinceRestart}}});
                m_backend->byPrefix[" SELECT COUNT(*) FROM AOADHISTORY WHERE (ACTION in ('EProof Disapproved'"] =
                    ResultXml({{{"COL", c.disapprovalsSinceProof}}});
            }
            m_service->ClearSent();
            // The optional is compared as a whole, so a count that was not read is told apart from
            // the answer "1".
            EXPECT_EQ(ProofDoneFor("77", false),
                      c.proofDone ? std::optional<wxString>(c.proofDone) : std::optional<wxString>())
                << c.proofsSinceRestart << oracle << (c.notRead ? c.notRead : "");
            const std::string first = m_service->Sent().at(0);
            // MAX gives NULL when there is no restart in the history, and each dialect has its own
            // function to put -1 in its place. All proofs then count as made since the restart.
            EXPECT_NE(first.find(oracle ? "NVL(MAX(ID), -1)" : "COALESCE(MAX(ID), -1)"), std::string::npos);
            EXPECT_NE(first.find("ADINFOID = 77 AND"), std::string::npos);
        }
    IsOracleDialect = true;
    // Preprints count their own history; an id that is no number is not sent.
    m_service->ClearSent();
    ProofDoneFor("9", true);
    EXPECT_EQ(m_service->Sent().at(0).rfind("SELECT COUNT(*) FROM KV_AOPREPRINTHISTORY", 0), 0u);
    m_service->ClearSent();
    // An id with anything but a number in it sends no statement. The answer is the cautious one,
    // that a proof is still needed.
    EXPECT_EQ(ProofDoneFor("9 OR 1=1", false), "1");
    EXPECT_TRUE(m_service->Sent().empty());
}

TEST_F(StartAdTest, APickupIsSearchedInBothFormsAndSentPadded)
{
    // The number 12345 traced: without a suffix it gets "-01". With leading zeros kept it is also
    // padded to ten digits, both forms are searched, and the padded one is sent. With leading
    // zeros removed only the short form is used.
    const struct
    {
        const char* pickup;
        const char* removeLeadZero;
        const char* searched;
        const char* sentNumber;
    } cases[] = {
        {"12345", "0", "IN ('12345-01','0000012345-01')", "0000012345-01"},
        {"12345", "1", "IN ('12345-01')", "12345-01"},
        {"12345-02", "0", "IN ('12345-02','0000012345-02')", "0000012345-02"},
        {"O'Hara-01", "1", "IN ('O''Hara-01')", "O'Hara-01"},
    };
    m_backend->byPrefix["SELECT DISTINCT AOADINFO.ASSIGNEDPRODUCTIONGROUP"] =
        ResultXml({{{"COL1", "4"}, {"COL2", "Florist"}}});
    for (const auto& c : cases)
    {
        CReadPrefs::Instance()->SetText(CReadPrefs::PrefsAppIsRemoveLeadZero, c.removeLeadZero);
        m_service->ClearSent();
        COpenAdRequest request;
        FillPickupValues(c.pickup, request);
        // The quote in O'Hara is doubled in the statement only. The request carries the number as
        // it was typed.
        EXPECT_NE(m_service->Sent().at(0).find(c.searched), std::string::npos) << c.pickup;
        EXPECT_EQ(request.m_pickupNo, c.sentNumber);
        EXPECT_EQ(request.m_pickUpCustomer, "Florist");
        EXPECT_EQ(request.m_pickupProdGrp, "4");
    }
}

TEST_F(StartAdTest, APreprintRequestCarriesItsSidesAndOneColour)
{
    CPrintAdSearch preprint = Preprint("P-100");
    preprint.m_nAdId = 9;
    preprint.m_nSides = 2;
    preprint.m_nColorId = 3;
    preprint.m_strCustomerName = " Bakery. ";
    Load({preprint});
    COpenAdRequest request;
    BuildOpenAdRequest(0, false, "", request);
    // One colour is sent although the row has a colour id.
    EXPECT_EQ(request.m_colorCount, "1");
    EXPECT_EQ(request.m_prePrintSides, "2");  // page count 0 counts as 1
    EXPECT_TRUE(request.m_isPreprint);
    EXPECT_EQ(request.m_prodWidth, "36000");  // no size: the plug-in's default page
    EXPECT_EQ(request.m_prodDepth, "7200");
    // The blanks around the name and the full stop at its end are taken off.
    EXPECT_EQ(request.m_customerName, "Bakery");
    EXPECT_EQ(request.m_pickupNo, "");
    EXPECT_EQ(request.m_doubleTruckFlag, "0");
    EXPECT_EQ(request.m_changeStatusAcces, "1");
    // The writer's text reads back the same.
    COpenAdRequest back;
    ASSERT_TRUE(back.FromXml(request.ToXml()));
    EXPECT_EQ(back.m_prePrintSides, "2");
    EXPECT_EQ(back.m_colorCount, "1");
}

// The list keeps a page type it could not read so as not to ask on every
// paint; the request asks again rather than send the blank size that left.
TEST_F(StartAdTest, ARequestAsksAgainForASizeThePaintingListCouldNotRead)
{
    // The blank at the end is part of the statement and is needed for the answer and for the count
    // below to match.
    const std::string pageTypeSql = "SELECT PAGETYPEID FROM AOADCONTENT WHERE ADINFOID = 77 ";
    CPageTypeRow page;
    page.unitCode = 1;
    page.doubleTruckGutter = 1.0f;
    CAoPageTypeTbl::Instance()->Insert(4, page);
    // With this setting the size text includes the page type's gutter, so painting the size of a
    // double truck needs the page type.
    CReadPrefs::Instance()->SetText(CReadPrefs::PrefsAddDblTruckGutterToSize, "1");
    CPrintAdSearch row = Row();
    row.m_bDoubleTruck = true;
    Load({row});
    m_backend->Fail(pageTypeSql);
    // Painting the list asks first and fails. This leaves the unread page type behind that the
    // request must not rely on.
    EXPECT_EQ(CPrintAdController::Instance()->GetColumnText(0, PrintAdField::ProductionSize), "");
    // The unanswered round goes first, so the second also shows that a failure met by a request
    // does not stop the next one from asking.
    for (const bool answered : {false, true})
    {
        SCOPED_TRACE(answered ? "answered now" : "still not answered");
        if (answered)
            m_backend->Answer(pageTypeSql, ResultXml({{{"PAGETYPEID", "4"}}}));
        m_prompt->Clear();
        m_service->ClearSent();
        COpenAdRequest request;
        EXPECT_EQ(BuildOpenAdRequest(0, false, "", request), answered);
        EXPECT_EQ(request.m_size.empty(), !answered) << request.m_size;
        EXPECT_EQ(Messages().size(), answered ? 0u : 1u);
        const std::vector<std::string> sent = m_service->Sent();
        EXPECT_EQ(std::count(sent.begin(), sent.end(), pageTypeSql), 1) << "asked again once, not per use";
    }
    // Put back by hand, as the setting was changed in the shared preferences.
    CReadPrefs::Instance()->SetText(CReadPrefs::PrefsAddDblTruckGutterToSize, "0");
}

TEST_F(StartAdTest, AJointParentSendsItsShownChildrenAsEntries)
{
    CUsrUsersRow rep = User("rsmith", "Rob", "", "Smith", 1);
    rep.businessTelephone = "555-1";
    rep.businessExtension = "12";
    rep.emailAddress = "rob@example.com";
    CUsrUsersTbl::Instance()->Insert(20, rep);
    CAoColorsTbl::Instance()->Insert(2, {"Full colour", 4});
    CAoAdOrderStatusTbl::Instance()->Insert(30, 1, "Booked", 0);
    // The last value marks the status as a cancelled one. Status 31 has it and 30 has not, and
    // that alone separates the two children.
    CAoAdOrderStatusTbl::Instance()->Insert(31, 2, "Cancelled", 1);
    CPrintAdSearch parent = Row();
    parent.m_bHasJointAds = true;
    // Says how many rows after the parent are its children, so the two ads have to be loaded
    // directly behind it.
    parent.m_nJointRowsShown = 2;
    CPrintAdSearch child = Ad("0000123456-02");
    child.m_nAdId = 78;
    child.m_nStatusId = 5;
    child.m_nColorId = 2;
    child.m_nSalesRepId = 20;
    child.m_nAssignedToId = 11;
    child.m_nOrderStatusId = 30;
    child.m_dProducedWidth = 1440;
    child.m_dProducedDepth = 2880;
    child.m_strCustomerName = "Bakery";
    child.m_strPickupNumber = "555";
    CPrintAdSearch cancelled = child;
    cancelled.m_strAdNumber = "0000123456-03";
    cancelled.m_nOrderStatusId = 31;
    Load({parent, child, cancelled});
    m_backend->byPrefix["SELECT AOADINFO.ProductionColors as COL8"] = ResultXml({{{"COL8", "CMYK"}}});

    COpenAdRequest request;
    BuildOpenAdRequest(0, false, "", request);
    ASSERT_EQ(request.m_jointAdsChildList.size(), 1u);  // the cancelled booking is left out
    // The fields stand in a fixed order and an empty one keeps its place between two separators.
    // The width goes out in the row's own unit, as 1440, while the depth of 2880 is sent as 200.
    // The representative's extension comes before the telephone number.
    const std::string expected = std::string("0000123456-02[#]Ready[#]1440.00000000[#]200[#]") +
                                 std::string(CPrintAdController::Instance()->GetSizeText(child).ToStdString()) +
                                 "[#][#][#]Full colour[#]Bakery[#]jdoe - John Doe[#]555[#]3[#]" + std::string(1, '\x04') +
                                 "[#]Rob Smith[#][#]12[#]555-1[#]rob@example.com[#][#][#][#]CMYK";
    EXPECT_EQ(request.m_jointAdsChildList[0], expected);

    // A child whose size the search could not read is not sent with a size of 0.
    child.m_bProducedWidthUnread = true;
    // The local row was changed after the first load, so the rows have to be loaded again for the
    // change to count.
    Load({parent, child, cancelled});
    m_prompt->Clear();
    COpenAdRequest refused;
    EXPECT_FALSE(BuildOpenAdRequest(0, false, "", refused));
    // One child with an unread size refuses the whole request, and no entry is left in it.
    EXPECT_TRUE(refused.m_jointAdsChildList.empty());
    EXPECT_EQ(Messages(), std::vector<wxString>{"The production size of ad 0000123456-02 could not be read from the "
                                                "search's answer, so Start Ad is not done. Search again, or ask your "
                                                "administrator to check the ad's size."});
}

// A joint parent whose children are not shown reads them, and each child's
// order texts: not read, they are not sent as none or blank (this fake
// answers no row select of the list).
TEST_F(StartAdTest, AJointParentWhoseChildrenCouldNotBeReadSendsNothing)
{
    for (const bool childShown : {false, true})
    {
        SCOPED_TRACE(childShown ? "a shown child's order texts not read" : "children not read");
        TearDown();
        SetUp();
        CPrintAdSearch parent = Row();
        parent.m_bHasJointAds = true;
        // With 0 the parent has to read its children from the service, and with 1 it takes the row
        // after it and reads only that child's order texts.
        parent.m_nJointRowsShown = childShown ? 1 : 0;
        CPrintAdSearch child = Ad("0000123456-02");
        child.m_nAdId = 78;
        Load({parent, child});
        // The read of the order texts in its two forms, the second with SQL Server's TOP. The
        // children themselves need no entry here, since their read gets no answer anyway.
        m_backend->failByPrefix = {"SELECT AOADINFO.ProductionColors as COL8", "SELECT TOP 1  AOADINFO.ProductionColors"};
        COpenAdRequest request;
        EXPECT_FALSE(BuildOpenAdRequest(0, false, "", request));
        EXPECT_EQ(Messages(),
                  std::vector<wxString>{"Problem with Webservice, Please contact your network administrator"});
    }
}

// ---- Pickup and rebill ----------------------------------------------------------------

TEST_F(StartAdTest, APickupCopiesTheFirstDocumentItFinds)
{
    // The cases fix the order of the search: the InDesign document before the QuarkXPress one,
    // then the archive. A source the database does not know may still be found as a folder.
    const struct
    {
        const char* name;
        std::vector<const char*> sourceFiles;  // Windows paths under M:\ads
        bool sourceInDatabase;
        const char* copied;  // file of the new ad; null: none
    } cases[] = {
        {"InDesign document first", {"0000000777-01\\0000000777-01.indd", "0000000777-01\\0000000777-01.qxd"}, true,
         "0000123456-01.indd"},
        {"QuarkXPress document taken for InDesign", {"0000000777-01\\0000000777-01.qxd"}, true,
         "0000123456-01.qxd"},
        {"document in the archive", {"archive\\0000000777-01\\0000000777-01.indd"}, true, "0000123456-01.indd"},
        {"no document", {"0000000777-01\\notes.txt"}, true, nullptr},
        {"old material only in a folder", {"0000000777-01\\0000000777-01.indd"}, false, "0000123456-01.indd"},
        // The check finds an extension in any case; the copy takes that file.
        {"capital extension", {"0000000777-01\\0000000777-01.INDD"}, true, "0000123456-01.indd"},
        {"capital extension in the archive", {"archive\\0000000777-01\\0000000777-01.Qxd"}, true,
         "0000123456-01.qxd"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The folder is emptied before SetUp, which makes it anew. A document copied in the case
        // before would otherwise be found as this case's result.
        wxFileName::Rmdir(LocalPathOf("M:\\ads"), wxPATH_RMDIR_RECURSIVE);
        TearDown();
        SetUp();
        for (const char* file : c.sourceFiles)
            Touch(wxString("M:\\ads\\") + file);
        if (c.sourceInDatabase)
        {
            m_backend->byPrefix["SELECT ADNUMBER as COL FROM AOADINFO"] = ResultXml({{{"COL", "0000000777-01"}}});
            m_backend->byPrefix["SELECT DISTINCT AOADINFO.ASSIGNEDPRODUCTIONGROUP"] =
                ResultXml({{{"COL1", "3"}, {"COL2", "Florist"}}});
        }
        CPrintAdController::Instance()->GetRow(0).m_strPickupNumber = "0000000777-01";
        // The question comes only for a source the database knows and that has no document. Yes
        // lets the pickup succeed with nothing copied.
        if (!c.copied && c.sourceInDatabase)
            m_prompt->Answer(wxYES);  // "Document is missing for Pickup, do you want to continue"
        EXPECT_TRUE(ApplyPickup("0000123456-01", 0, 1, 0));
        // Both names are checked, so a copy under the wrong extension or a second copy fails as
        // well.
        for (const char* name : {"0000123456-01.indd", "0000123456-01.qxd"})
            EXPECT_EQ(wxFileExists(LocalPathOf(wxString("M:\\ads\\0000123456-01\\") + name)),
                      c.copied && wxString(c.copied) == name)
                << name;
        // Only a source the database knows has components to link.
        bool askedForComponents = false;
        for (const std::string& sql : m_service->Sent())
            askedForComponents = askedForComponents || sql.find("KV_GRAPHICASADINFO") != std::string::npos;
        EXPECT_EQ(askedForComponents, c.sourceInDatabase);
    }
}

TEST_F(StartAdTest, APickupCopiesIntoItsOwnAdsFolderWhenASearchRefillsTheRowsMeanwhile)
{
    // The source known to the database, or only a folder; the rows refilled
    // while the last statement before the copy is waited for.
    for (bool sourceInDatabase : {true, false})
    {
        SCOPED_TRACE(sourceInDatabase ? "source in the database" : "only a folder");
        wxFileName::Rmdir(LocalPathOf("M:\\ads"), wxPATH_RMDIR_RECURSIVE);
        TearDown();
        SetUp();
        Touch("M:\\ads\\0000000777-01\\0000000777-01.indd");
        if (sourceInDatabase)
        {
            m_backend->byPrefix["SELECT ADNUMBER as COL FROM AOADINFO"] = ResultXml({{{"COL", "0000000777-01"}}});
            m_backend->byPrefix["SELECT DISTINCT AOADINFO.ASSIGNEDPRODUCTIONGROUP"] =
                ResultXml({{{"COL1", "3"}, {"COL2", "Florist"}}});
        }
        CPrintAdSearch chosen = CPrintAdController::Instance()->GetRow(0);
        chosen.m_strPickupNumber = "0000000777-01";
        Load({chosen});
        CPrintAdSearch other = Ad("0000999999-01");
        other.m_nAdId = 78;
        other.m_strCustomerName = "Thorn";
        bool refilled = false;
        // The statement differs because a source known only as a folder ends its reads earlier:
        // the setting for copying everything is the last read of the one, the look for the number
        // that of the other.
        const std::string during =
            sourceInDatabase ? "Select VarValue as COL from ShappSettings" : "SELECT ADNUMBER as COL FROM AOADINFO";
        m_backend->whileCalling = [&](const std::string& sql) {
            if (!refilled && StartsWith(sql, during))
            {
                refilled = true;
                Load({other, chosen});
            }
        };
        EXPECT_TRUE(ApplyPickup("0000123456-01", 0, 1, 0));
        m_backend->whileCalling = nullptr;
        ASSERT_TRUE(refilled);
        EXPECT_TRUE(wxFileExists(LocalPathOf("M:\\ads\\0000123456-01\\0000123456-01.indd")));
        // A folder for the other ad would show that the target was worked out again from the row
        // number after the refill.
        EXPECT_FALSE(wxDirExists(LocalPathOf("M:\\ads\\0000999999-01")));
    }
}

// A link of the source's components that failed is told by the question
// that asks whether to go on; a No stops the pickup without a second box.
TEST_F(StartAdTest, APickupWhoseComponentsWereNotLinkedTellsItOnce)
{
    const std::string question = "Association with component of PickUp Ad failed.\nDo you want to continue ? ";
    const struct
    {
        const char* what;
        int answer;  ///< to the question
        bool applied;
        std::vector<std::string> boxes;
    } cases[] = {
        {"link refused, No", wxNO, false, {question}},
        {"link refused, Yes", wxYES, true, {question}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        Touch("M:\\ads\\0000000777-01\\0000000777-01.indd");
        m_backend->byPrefix["SELECT ADNUMBER as COL FROM AOADINFO"] = ResultXml({{{"COL", "0000000777-01"}}});
        m_backend->byPrefix["SELECT DISTINCT AOADINFO.ASSIGNEDPRODUCTIONGROUP"] =
            ResultXml({{{"COL1", "3"}, {"COL2", "Florist"}}});
        // One component of the source, so there is something to link and the refused procedure
        // below is reached.
        m_backend->byPrefix["SELECT GAd.GRAPHICADLOGOID AS COL"] =
            ResultXml({{{"COL", "12"}, {"COL1", "0"}, {"COL2", "1"}, {"COL3", "tif"}}});
        m_backend->AnswerProcedure("PDU_KV_MANAGEASSOCIATIONUSAGE", 0, 1, {}, "refused");
        CPrintAdController::Instance()->GetRow(0).m_strPickupNumber = "0000000777-01";
        m_prompt->Answer(c.answer);
        EXPECT_EQ(ApplyPickup("0000123456-01", 0, 1, 0), c.applied);
        std::vector<std::string> boxes;
        for (const wxString& message : Messages())
            boxes.push_back(message.ToStdString());
        // One box for either answer: after No the pickup fails without telling the reason a second
        // time.
        EXPECT_EQ(boxes, c.boxes);
    }
}

// What the pickup could not read decides nothing: a source not looked up is
// no old material in a folder (copied without its components), a status or
// folder not read asks no question on it, and a copy-all setting not read is
// no "0". The pickup stops with the one box.
TEST_F(StartAdTest, APickupThatCouldNotReadItsSourceOrSettingTakesNothingOver)
{
    const struct
    {
        const char* what;
        const char* unread;
        bool sourceInDatabase;
    } cases[] = {
        {"source not looked up", "SELECT ADNUMBER as COL FROM AOADINFO", false},
        {"copy-all setting not read", "Select VarValue as COL from ShappSettings", true},
        // Not a question whose cause nobody read ("not built yet", "document missing").
        {"source status not read", "Select P.Name AS COL1 ,A.ASSIGNEDPRODUCTIONGROUP", true},
        {"source folder not read", "SELECT DISTINCT AOADINFO.ASSIGNEDPRODUCTIONGROUP", true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        wxFileName::Rmdir(LocalPathOf("M:\\ads"), wxPATH_RMDIR_RECURSIVE);
        TearDown();
        SetUp();
        Touch("M:\\ads\\0000000777-01\\0000000777-01.indd");
        // A second file beside the document shows whether the whole folder was copied although the
        // setting could not be read.
        Touch("M:\\ads\\0000000777-01\\logo.eps");
        if (c.sourceInDatabase)
        {
            m_backend->byPrefix["SELECT ADNUMBER as COL FROM AOADINFO"] = ResultXml({{{"COL", "0000000777-01"}}});
            m_backend->byPrefix["SELECT DISTINCT AOADINFO.ASSIGNEDPRODUCTIONGROUP"] =
                ResultXml({{{"COL1", "3"}, {"COL2", "Florist"}}});
        }
        // The prefix may also have an answer above. The failure is looked at first, so the read
        // fails all the same.
        m_backend->failByPrefix.push_back(c.unread);
        CPrintAdController::Instance()->GetRow(0).m_strPickupNumber = "0000000777-01";
        EXPECT_FALSE(ApplyPickup("0000123456-01", 0, 1, 0));
        // The new ad's folder must have neither the document nor the second file, so stopping also
        // means that no half of the pickup is left behind.
        EXPECT_FALSE(wxFileExists(LocalPathOf("M:\\ads\\0000123456-01\\0000123456-01.indd")));
        EXPECT_FALSE(wxFileExists(LocalPathOf("M:\\ads\\0000123456-01\\logo.eps")));
        EXPECT_EQ(Messages(),
                  std::vector<wxString>{"Problem with Webservice, Please contact your network administrator"});
    }
}

// A rebill source that could not be read is no "no source": the start stops
// where the failure box told why, rather than go on without the old material.
TEST_F(StartAdTest, ARebillWhoseSourceCouldNotBeReadStopsTheStart)
{
    Touch("M:\\ads\\0000000888-01\\0000000888-01.indd");
    m_backend->failByPrefix.push_back("select distinct AI.AssignedProductionGroup AS COL1,AI.AdNumber");
    CPrintAdController::Instance()->GetRow(0).m_nRebillSourceOrderId = 600;
    // The last argument is 1 for a rebill and 0 for a pickup in these tests. The source is then
    // found through the order the row names, here 600.
    EXPECT_FALSE(ApplyPickup("0000123456-01", 0, 1, 1));
    EXPECT_FALSE(wxFileExists(LocalPathOf("M:\\ads\\0000123456-01\\0000123456-01.indd")));
    EXPECT_EQ(Messages(), std::vector<wxString>{"Problem with Webservice, Please contact your network administrator"});
    // A rebill that did not take place must not be written into the ad's history.
    for (const CProcedureCall& call : m_service->Procedures())
        EXPECT_EQ(std::count(call.values.begin(), call.values.end(), "Order Rebilled"), 0);
}

TEST_F(StartAdTest, APickupOfTheAdsOwnNumberKeepsItsDocument)
{
    Touch("M:\\ads\\0000123456-01\\0000123456-01.indd");
    m_backend->byPrefix["SELECT ADNUMBER as COL FROM AOADINFO"] = ResultXml({{{"COL", "0000123456-01"}}});
    m_backend->byPrefix["SELECT DISTINCT AOADINFO.ASSIGNEDPRODUCTIONGROUP"] =
        ResultXml({{{"COL1", "3"}, {"COL2", "Bakery"}}});
    // The setting for copying everything is on, so neither the single document nor the folder copy
    // may touch a source that is also the target.
    m_backend->byPrefix["Select VarValue as COL from ShappSettings"] = ResultXml({{{"COL", "1"}}});
    CPrintAdController::Instance()->GetRow(0).m_strPickupNumber = "0000123456-01";
    EXPECT_TRUE(ApplyPickup("0000123456-01", 0, 1, 0));
    wxString text;
    // A copy of the file onto itself could have emptied it. The letter Touch wrote is still there.
    wxFFile(LocalPathOf("M:\\ads\\0000123456-01\\0000123456-01.indd")).ReadAll(&text);
    EXPECT_EQ(text, "x");
    // The ad's components are its own already, so nothing is asked in order to link them.
    for (const std::string& sql : m_service->Sent())
        EXPECT_EQ(sql.find("KV_GRAPHICASADINFO"), std::string::npos);
}

TEST_F(StartAdTest, ARebillCopiesEverythingWhenAskedAndIsRecorded)
{
    // The rebill's history entry is sent once: refused, or no answer and
    // not in the history, the user is told once what became of it.
    const struct
    {
        const char* what;
        int status, isError;
        std::vector<wxString> told;
    } cases[] = {
        {"recorded", 0, 0, {}},
        {"refused", 0, 1, {"Unable to Update Comments in Database"}},
        {"answer lost", 28, 0,
         {"The service did not answer: whether the rebill was recorded in the ad's history is not known. Look in the "
          "ad's history before doing it again."}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        wxFileName::Rmdir(LocalPathOf("M:\\ads"), wxPATH_RMDIR_RECURSIVE);
        TearDown();
        SetUp();
        Touch("M:\\ads\\0000000888-01\\0000000888-01.indd");
        Touch("M:\\ads\\0000000888-01\\logo.eps");
        m_backend->byPrefix["select distinct AI.AssignedProductionGroup AS COL1,AI.AdNumber"] =
            ResultXml({{{"COL1", "3"}, {"COL2", "0000000888-01"}, {"COL3", "Florist"}}});
        m_backend->byPrefix["SELECT DISTINCT AOADINFO.ASSIGNEDPRODUCTIONGROUP"] =
            ResultXml({{{"COL1", "3"}, {"COL2", "Florist"}}});
        m_backend->byPrefix["Select VarValue as COL from ShappSettings"] = ResultXml({{{"COL", "1"}}});
        // The three cases differ only here: recorded, answered with an error, or not answered at
        // all.
        m_backend->AnswerProcedure("Pi_Aoadhistory", c.status, c.isError, {"71"});
        CPrintAdController::Instance()->GetRow(0).m_nRebillSourceOrderId = 600;
        // The result is true in all three cases. The material has been copied by then, and a
        // history entry that failed is told but does not stop the start.
        EXPECT_TRUE(ApplyPickup("0000123456-01", 0, 1, 1));
        EXPECT_TRUE(wxFileExists(LocalPathOf("M:\\ads\\0000123456-01\\0000123456-01.indd")));
        EXPECT_TRUE(wxFileExists(LocalPathOf("M:\\ads\\0000123456-01\\logo.eps")));
        int recorded = 0;
        // Counts the calls and not their success. One call in each case means that a lost entry
        // was not sent again, which could have recorded the rebill twice.
        for (const CProcedureCall& call : m_service->Procedures())
            recorded += std::count(call.values.begin(), call.values.end(), "Order Rebilled");
        EXPECT_EQ(recorded, 1);
        EXPECT_EQ(Messages(), c.told);
        bool suffixAsked = false;
        // The source is asked for by the order it was rebilled from, the 600 set in the row.
        for (const std::string& sql : m_service->Sent())
            suffixAsked = suffixAsked || sql.find("and ARS.adorderid = 600") != std::string::npos;
        EXPECT_TRUE(suffixAsked);
    }
}

TEST_F(StartAdTest, APickupTakesAHardLinkAndTellsWhatItDidNotFollow)
{
    const UsersOwnFiles mine({"secret.txt"});
    // Makes the folder and then a symbolic link in it. The failed assertion in a lambda leaves
    // only the lambda, and the test itself goes on.
    const auto link = [](const wxString& target, const wxString& at) {
        wxFileName::Mkdir(wxFileName(LocalPathOf(at)).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        ASSERT_EQ(::symlink(target.fn_str(), LocalPathOf(at).fn_str()), 0) << at;
    };
    const struct
    {
        const char* what;
        std::function<void()> plant;
        const char* copied;  // the new ad's document afterwards
        unsigned mode;       // its permission bits; 0: not looked at
        std::vector<wxString> told;
    } cases[] = {
        {"the document a second name of a file kept elsewhere",
         [this] {
             Touch("M:\\kept\\doc.indd");
             ASSERT_EQ(::chmod(LocalPathOf("M:\\kept\\doc.indd").fn_str(), 0640), 0);
             wxFileName::Mkdir(LocalPathOf("M:\\ads\\0000000777-01"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
             // A hard link is an ordinary file with a second name, so unlike a symbolic link it is
             // copied, and without a message.
             ASSERT_EQ(::link(LocalPathOf("M:\\kept\\doc.indd").fn_str(),
                              LocalPathOf("M:\\ads\\0000000777-01\\0000000777-01.indd").fn_str()),
                       0);
         },
         "0000123456-01.indd", 0640, {}},
        {"the document a link, the QuarkXPress document after it a file",
         [&] {
             // The InDesign document would be taken first, but as a link it is passed over. The
             // search goes on to the QuarkXPress document, and the box names what was left out.
             link(mine.File("secret.txt"), "M:\\ads\\0000000777-01\\0000000777-01.indd");
             Touch("M:\\ads\\0000000777-01\\0000000777-01.qxd");
         },
         "0000123456-01.qxd", 0,
         {"These files of the pickup were not copied:\nM:\\ads\\0000000777-01\\0000000777-01.indd is a link, "
          "which is not followed."}},
        {"a file the whole folder copy takes a link",
         [&] {
             Touch("M:\\ads\\0000000777-01\\0000000777-01.indd");
             link(mine.File("secret.txt"), "M:\\ads\\0000000777-01\\logo.eps");
         },
         "0000123456-01.indd", 0,
         {"These files of the pickup were not copied:\nM:\\ads\\0000000777-01\\logo.eps is a link, which is not "
          "followed."}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        wxFileName::Rmdir(LocalPathOf("M:\\ads"), wxPATH_RMDIR_RECURSIVE);
        TearDown();
        SetUp();
        // Planted after SetUp, so the files go into the freshly made ads folder.
        c.plant();
        m_backend->byPrefix["SELECT ADNUMBER as COL FROM AOADINFO"] = ResultXml({{{"COL", "0000000777-01"}}});
        m_backend->byPrefix["SELECT DISTINCT AOADINFO.ASSIGNEDPRODUCTIONGROUP"] =
            ResultXml({{{"COL1", "3"}, {"COL2", "Florist"}}});
        m_backend->byPrefix["Select VarValue as COL from ShappSettings"] = ResultXml({{{"COL", "1"}}});  // copy all
        CPrintAdController::Instance()->GetRow(0).m_strPickupNumber = "0000000777-01";
        EXPECT_TRUE(ApplyPickup("0000123456-01", 0, 1, 0));
        const wxString copied = LocalPathOf(wxString("M:\\ads\\0000123456-01\\") + c.copied);
        struct stat st;
        ASSERT_EQ(::stat(copied.fn_str(), &st), 0) << c.copied;
        if (c.mode)
        {
            // The mask leaves the permission bits and drops the file type. The copy has to keep
            // the 0640 of its source.
            EXPECT_EQ(st.st_mode & 0777, c.mode);
        }
        EXPECT_EQ(Messages(), c.told);
    }
    // Checked once after all cases: the user's file is as it was, and nothing of it has reached
    // the share.
    mine.ExpectUntouched(LocalPathOf("M:\\"));
}

TEST_F(StartAdTest, APickupNumberThatIsAPathIsInvalid)
{
    // Lies where "..\secret" under the ads folder would lead, so a number taken as a path would
    // find a document there.
    Touch("M:\\secret\\secret.indd");
    Touch("M:\\ads\\0000000777-01\\0000000777-01.indd");
    m_backend->byPrefix["Select VarValue as COL from ShappSettings"] = ResultXml({{{"COL", "1"}}});  // copy all
    for (const char* number : {"..\\secret", "../secret", "0000000777-01\\..\\..\\secret", "0000000777-01/..",
                               "0000000777-01\\", ".."})
    {
        SCOPED_TRACE(number);
        m_prompt->Clear();
        m_service->ClearSent();
        CPrintAdController::Instance()->GetRow(0).m_strPickupNumber = number;
        EXPECT_FALSE(ApplyPickup("0000123456-01", 0, 1, 0));
        EXPECT_EQ(Messages(), std::vector<wxString>{"Invalid Pickup Number"});
        // The number is refused by its form, before the service is asked and before a folder is
        // made for the ad.
        EXPECT_TRUE(m_service->Sent().empty());
        EXPECT_FALSE(wxDirExists(LocalPathOf("M:\\ads\\0000123456-01")));
    }
}

TEST_F(StartAdTest, APickupThatIsNowhereStopsStartAd)
{
    CPrintAdController::Instance()->GetRow(0).m_strPickupNumber = "0000000999-01";
    // No statement is given an answer for this number and no folder has its name, so it is found
    // neither in the database nor on the share.
    EXPECT_FALSE(ApplyPickup("0000123456-01", 0, 1, 0));
    EXPECT_EQ(Messages(), std::vector<wxString>{"Invalid Pickup Number"});
}

TEST_F(StartAdTest, APickupNeverGoesThroughALink)
{
    const struct
    {
        const char* what;
        std::vector<std::string> mine;  // the user's own files
        // Plants files and links on the share; `link(target, at)` puts a link at a Windows path.
        std::function<void(const UsersOwnFiles&, const std::function<void(const wxString&, const wxString&)>&)> plant;
    } cases[] = {
        {"the source document is a link to the user's file", {"secret.txt"},
         [](const UsersOwnFiles& mine, const auto& link) {
             link(mine.File("secret.txt"), "M:\\ads\\0000000777-01\\0000000777-01.indd");
         }},
        {"the document's target is a link leading nowhere", {"secret.txt"},
         [this](const UsersOwnFiles& mine, const auto& link) {
             Touch("M:\\ads\\0000000777-01\\0000000777-01.indd");
             // The file new.indd does not exist, so the link leads nowhere. A copy that wrote
             // through it would create the file in the user's folder, and the check would find it.
             link(mine.File("new.indd"), "M:\\ads\\0000123456-01\\0000123456-01.indd");
         }},
        {"the ad's own folder is a link", {"secret.txt"},
         [this](const UsersOwnFiles& mine, const auto& link) {
             Touch("M:\\ads\\0000000777-01\\0000000777-01.indd");
             link(mine.Path(), "M:\\ads\\0000123456-01");
         }},
        {"the source folder is a link", {"0000000777-01.indd", "logo.eps"},
         [](const UsersOwnFiles& mine, const auto& link) { link(mine.Path(), "M:\\ads\\0000000777-01"); }},
        {"a file the whole folder copy takes is a link", {"secret.txt"},
         [this](const UsersOwnFiles& mine, const auto& link) {
             Touch("M:\\ads\\0000000777-01\\0000000777-01.indd");
             link(mine.File("secret.txt"), "M:\\ads\\0000000777-01\\logo.eps");
         }},
        {"a target of the whole folder copy is a link leading nowhere", {"secret.txt"},
         [this](const UsersOwnFiles& mine, const auto& link) {
             Touch("M:\\ads\\0000000777-01\\0000000777-01.indd");
             Touch("M:\\ads\\0000000777-01\\logo.eps");
             link(mine.File("new.eps"), "M:\\ads\\0000123456-01\\logo.eps");
         }},
        {"a name in the source folder that climbs out", {"secret.txt"},
         [this](const UsersOwnFiles& mine, const auto&) {
             Touch("M:\\ads\\0000000777-01\\0000000777-01.indd");
             // On this platform a backslash is an ordinary character in a file name. The name
             // holds one long piece that would climb out of the folder if its backslashes were
             // turned into separators on the way.
             wxFFile(LocalPathOf("M:\\ads\\0000000777-01") + "/..\\..\\..\\" + mine.Name() + "\\new.eps", "w")
                 .Write("planted");
         }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        // Each case gets a share and a set of the user's files of its own. Planted links would
        // otherwise remain for the next case, as the fixture's share does.
        TempDir share;
        const UsersOwnFiles mine(c.mine);
        // Set after SetUp, which maps M: to the fixture's share. The ads folder is then made again
        // in the new place.
        CPathMap::SetTable({{"M:\\", share.Path() + "/"}});
        wxFileName::Mkdir(LocalPathOf("M:\\ads"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        c.plant(mine, [](const wxString& target, const wxString& at) {
            const wxString local = LocalPathOf(at);
            wxFileName::Mkdir(wxFileName(local).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
            ASSERT_EQ(::symlink(target.fn_str(), local.fn_str()), 0) << at;
        });
        m_backend->byPrefix["SELECT ADNUMBER as COL FROM AOADINFO"] = ResultXml({{{"COL", "0000000777-01"}}});
        m_backend->byPrefix["SELECT DISTINCT AOADINFO.ASSIGNEDPRODUCTIONGROUP"] =
            ResultXml({{{"COL1", "3"}, {"COL2", "Florist"}}});
        m_backend->byPrefix["Select VarValue as COL from ShappSettings"] = ResultXml({{{"COL", "1"}}});  // copy all
        CPrintAdController::Instance()->GetRow(0).m_strPickupNumber = "0000000777-01";
        m_prompt->Answer(wxYES);  // "Document is missing for Pickup, do you want to continue"
        // The result is not looked at, because some cases still find something to copy and others
        // do not. What counts in all of them is that the user's files stay as they were.
        ApplyPickup("0000123456-01", 0, 1, 0);
        mine.ExpectUntouched(share.Path());
    }
}
