// The component import's look-ups against the local test service in both
// dialects: typed ad numbers as print ads, padded numbers and campaign
// units, the association dialog's stored camera-ready marks, and the
// customer picker's search.
#include "platform/SystemPaths.h"
#include "src/components/AdNumberLookup.h"
#include "src/components/AdvAssocModel.h"
#include "src/components/ImportIntake.h"
#include "src/customers/CustomerSearch.h"
#include "tests/support/CancellingWait.h"
#include "tests/support/DbServiceFixture.h"
#include "tests/support/HostileWebServer.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filename.h>

#include <csignal>
#include <cstdio>

namespace
{
class ComponentImportServiceTest : public DbServiceFixture
{
protected:
    CAdLookupContext Context(bool internet = true)
    {
        CAdLookupContext context;
        context.groupIdList = "(1,2)";
        context.oracle = IsOracleDialect.load();
        context.internetAllowed = internet;
        context.query = DefaultAdLookupQuery();
        return context;
    }
};
} // namespace

TEST_P(ComponentImportServiceTest, TypedNumbersFindPrintAdsAndCampaignUnits)
{
    CAdLookupHit hit = LookUpImportAdNumber("0000000982-01", Context());
    ASSERT_TRUE(hit.found);
    EXPECT_FALSE(hit.preprint || hit.internet);
    EXPECT_EQ(hit.id, "1600");
    EXPECT_EQ(hit.colour, "Full Colour");

    // The association dialog pads "982" to the stored number.
    bool invalid = true;
    hit = ResolveAssociationAdNumber("982", Context(), invalid);
    ASSERT_TRUE(hit.found);
    EXPECT_FALSE(invalid);
    EXPECT_EQ(hit.number, "0000000982-01");

    // A campaign unit: the database joins number and unit id.
    hit = LookUpImportAdNumber("W4001-01-4111", Context());
    EXPECT_FALSE(hit.found) << "the stored campaign number has no suffix";
    hit = LookUpImportAdNumber("W4001-x-4111", Context());
    EXPECT_FALSE(hit.found);
    hit = LookUpImportAdNumber("W4001", Context());
    EXPECT_FALSE(hit.found) << "no '-': the text is read as a unit id, which is no number";

    // Nothing found at all, and nothing for a user without internet ads.
    EXPECT_FALSE(LookUpImportAdNumber("nope'1", Context()).found);
    EXPECT_FALSE(ResolveAssociationAdNumber("nope", Context(false), invalid).found);
    EXPECT_FALSE(invalid);
    hit = ResolveAssociationAdNumber("7777", Context(), invalid);
    EXPECT_FALSE(hit.found || hit.readFailed);
    EXPECT_TRUE(invalid) << "every step answered: the number is invalid";
    EXPECT_TRUE(m_prompt->Shown().empty()) << m_prompt->Shown().front().message;
}

// A step the service refuses leaves the number unknown: neither found nor
// invalid, and no later step runs (it would tell of another kind of ad).
TEST_P(ComponentImportServiceTest, ARefusedStepEndsTheLookupUnread)
{
    // Each step's statement by a name only it holds, in the order they run.
    const char* const steps[] = {"AOADINFO", "AOPREPRINTINFO", "AOINCAMPAIGN"};
    for (size_t failing = 0; failing < 3; ++failing)
        for (const bool association : {false, true})
        {
            SCOPED_TRACE(std::string(steps[failing]) + (association ? " association" : " import"));
            m_prompt->Clear();
            ASSERT_TRUE(m_service.ClearLog());
            ASSERT_TRUE(m_service.InjectFault("WS_ExecuteSelect", TestServiceProcess::FaultMode::Http500, 0, 0,
                                              steps[failing]));
            bool invalid = true;
            // "0000000982-01" is the florist's print ad: found when its step answers.
            const CAdLookupHit hit = association ? ResolveAssociationAdNumber("7777", Context(), invalid)
                                                 : LookUpImportAdNumber(failing ? "7777-01" : "0000000982-01",
                                                                        Context());
            EXPECT_TRUE(hit.readFailed);
            EXPECT_FALSE(hit.found);
            EXPECT_FALSE(association && invalid);
            std::vector<std::string> sent;
            for (const auto& request : m_service.RequestLog())
                for (const char* step : steps)
                    if (request.text.find(step) != std::string::npos && (sent.empty() || sent.back() != step))
                        sent.push_back(step);
            EXPECT_EQ(sent, std::vector<std::string>(steps, steps + failing + 1));
            ASSERT_EQ(m_prompt->Shown().size(), 1u);
            EXPECT_EQ(m_prompt->Shown()[0].message,
                      "Problem with Webservice, Please contact your network administrator");
            // The failure had its box: the dialog adds no word of its own.
            TellAdLookupNotRead();
            EXPECT_EQ(m_prompt->Shown().size(), 1u);
            ASSERT_TRUE(m_service.ClearFaults());
        }
}

// The user's Cancel in a step's wait is his: told as cancelled, with no
// failure box and no "Invalid AdNumber".
TEST_P(ComponentImportServiceTest, ACancelledLookupIsToldAsCancelled)
{
    ASSERT_TRUE(m_service.InjectFault("WS_ExecuteSelect", TestServiceProcess::FaultMode::Delay, 0, 30, "AOADINFO"));
    CancellingWait wait(std::chrono::milliseconds(300));
    bool invalid = true;
    CAdLookupHit hit;
    {
        const ScopedCallWait installed(&wait);
        hit = ResolveAssociationAdNumber("982", Context(), invalid);
        EXPECT_TRUE(hit.readFailed);
        EXPECT_FALSE(hit.found || invalid);
        TellAdLookupNotRead();
    }
    ASSERT_EQ(m_prompt->Shown().size(), 1u);
    EXPECT_EQ(m_prompt->Shown()[0].message, "The look-up of the ad number was cancelled: nothing was added.");
}

TEST_P(ComponentImportServiceTest, EditModeReadsTheMarksStoredForTheComponent)
{
    // Demo: 7002 is camera-ready for print ad 982; 7005 for unit 4607 of campaign
    // 0000000982-01; 7001 is linked unmarked to 982 and to preprint 983.
    auto record = [](const char* number, bool preprint, bool internet) {
        CAssociatedAdInfo ad;
        ad.adNumber = number;
        ad.isPreprint = preprint;
        ad.isInternet = internet;
        ad.isCameraReady = true;
        return ad;
    };
    CImportAssocData data;
    data.assocAds = {record("0000000982-01", false, false), record("0000000983-01", true, false),
                     record("0000000982-01-4607", false, true), record("0000000982-01-4608", false, true),
                     record("x'1", false, false)};
    const struct
    {
        const char* component;
        int32_t print, preprint, unit4607, unit4608;
        size_t stored;
    } cases[] = {{"7002", 1, 0, 0, 0, 1}, {"7005", 0, 0, 1, 0, 1}, {"7001", 0, 0, 0, 0, 3}};
    for (const auto& c : cases)
    {
        data.componentId = c.component;
        CAdvAssocModel model;
        model.editMode = true;
        model.Load(data);
        EXPECT_EQ(model.cameraReadyStates.size(), c.stored) << c.component;
        EXPECT_EQ(model.FindCameraReadyState("0000000982-01", 0, 0), c.print) << c.component;
        EXPECT_EQ(model.FindCameraReadyState("0000000983-01", 1, 0), c.preprint) << c.component;
        EXPECT_EQ(model.FindCameraReadyState("0000000982-01-4607", 0, 1), c.unit4607) << c.component;
        EXPECT_EQ(model.FindCameraReadyState("0000000982-01-4608", 0, 1), c.unit4608) << c.component;
        ASSERT_EQ(model.ads.size(), 5u);
        EXPECT_EQ(model.ads[0].cameraReady, c.print) << "the entry shows the stored mark, not the dialog's flag";
    }
    EXPECT_TRUE(m_prompt->Shown().empty()) << m_prompt->Shown().front().message;
}

TEST_P(ComponentImportServiceTest, EditModeReadsTheMarksOfAComponentLinkedToOverAThousandAds)
{
    // 1001 numbers of each kind: Oracle refuses more than 1000 in one IN.
    CImportAssocData data;
    for (int i = 0; i < 1000; ++i)
        for (const int kind : {0, 1, 2})
        {
            CAssociatedAdInfo ad;
            ad.adNumber = wxString::Format(kind == 2 ? "X%06d-01-1" : "X%06d-01", i);
            ad.isPreprint = kind == 1;
            ad.isInternet = kind == 2;
            data.assocAds.push_back(ad);
        }
    for (const char* number : {"0000000982-01", "0000000983-01", "0000000982-01-4607"})
    {
        CAssociatedAdInfo ad;
        ad.adNumber = number;
        ad.isPreprint = number == wxString("0000000983-01");
        ad.isInternet = wxString(number).Freq('-') == 2;
        data.assocAds.push_back(ad);
    }
    const struct
    {
        const char* component;
        int32_t print, unit4607;
    } cases[] = {{"7002", 1, 0}, {"7005", 0, 1}};
    for (const auto& c : cases)
    {
        data.componentId = c.component;
        CAdvAssocModel model;
        model.editMode = true;
        ASSERT_TRUE(model.Load(data)) << c.component;
        EXPECT_EQ(model.FindCameraReadyState("0000000982-01", 0, 0), c.print) << c.component;
        EXPECT_EQ(model.FindCameraReadyState("0000000982-01-4607", 0, 1), c.unit4607) << c.component;
        EXPECT_EQ(model.ads.size(), data.assocAds.size()) << c.component;
    }
    EXPECT_TRUE(m_prompt->Shown().empty()) << m_prompt->Shown().front().message;
}

TEST_P(ComponentImportServiceTest, CustomerSearchMatchesAnyCaseAndQuotes)
{
    CCustSearchModel model;
    ASSERT_TRUE(model.Search("", "o'brien"));
    ASSERT_EQ(model.Rows().size(), 1u);
    EXPECT_EQ(model.Rows()[0].name, "O'Brien Motors");
    EXPECT_EQ(model.Rows()[0].customerType, "Retail");
    EXPECT_EQ(model.Rows()[0].city, "Porthaven");

    ASSERT_TRUE(model.Search("q-98", ""));
    ASSERT_EQ(model.Rows().size(), 1u);
    EXPECT_EQ(model.Rows()[0].accountId, 160);

    // The wildcards of either dialect, and the escape, typed in an account
    // number match only themselves.
    m_service.RunSql("INSERT INTO CUSTOMER (ACCOUNTID, ACCOUNTNUMBER, NAME1, PRIMARYCITY) VALUES "
                     "(170, 'Q_98%[1]\\x', 'Odd Numbers', 'Porthaven')");
    const struct
    {
        const char* typed;
        std::vector<long> found;
    } cases[] = {
        {"Q_98", {170}}, {"Q-98_", {}}, {"98%[", {170}}, {"9_%", {}}, {"[1]", {170}}, {"[0-9]", {}},
        {"]\\x", {170}}, {"\\", {170}}, {"%", {170}}, {"_", {170}},
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE(model.Search(c.typed, "")) << c.typed;
        std::vector<long> found;
        for (const auto& row : model.Rows())
            found.push_back(row.accountId);
        EXPECT_EQ(found, c.found) << c.typed;
    }

    ASSERT_TRUE(model.Search("x'); drop table customer; --", ""));
    EXPECT_TRUE(model.Rows().empty());
    ASSERT_TRUE(model.Search("", ""));
    EXPECT_GT(model.Rows().size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Dialects, ComponentImportServiceTest, ::testing::Values("oracle", "sqlserver"));

// ---- A file named by a web address ----------------------------------------------------

namespace
{
/// A loopback HTTP server over one folder, for the life of the object.
class LoopbackHttpServer
{
public:
    explicit LoopbackHttpServer(const wxString& folder)
    {
        const std::string command =
            std::string(KV_PYTHON) + " -u -c 'import http.server,functools,os,sys\n"
            "h=functools.partial(http.server.SimpleHTTPRequestHandler,directory=sys.argv[1])\n"
            "h.log_message=lambda *a:None\n"
            "s=http.server.HTTPServer((\"127.0.0.1\",0),h)\n"
            "print(s.server_address[1],os.getpid(),flush=True)\n"
            "s.serve_forever()' '" +
            std::string(folder.utf8_str()) + "'";
        m_pipe = popen(command.c_str(), "r");
        if (m_pipe && fscanf(m_pipe, "%d %d", &m_port, &m_pid) != 2)
            m_port = 0;
    }
    ~LoopbackHttpServer()
    {
        if (m_pid > 0)
            kill(m_pid, SIGTERM);
        if (m_pipe)
            pclose(m_pipe);
    }
    wxString Url(const wxString& name) const { return wxString::Format("http://127.0.0.1:%d/", m_port) + name; }
    int Port() const { return m_port; }

private:
    FILE* m_pipe = nullptr;
    int m_port = 0;
    int m_pid = 0;
};
} // namespace

TEST(ComponentImportDownload, AWebAddressIsFetchedIntoATemporaryFile)
{
    TempDir served, temp;
    CSystemPaths::ReplaceTempFolder(temp.Path());
    ScopedTestPrompt prompt;
    const std::string bytes = "%PDF-1.4 artwork bytes\n";
    ASSERT_TRUE(WriteFileBytes(served.File("art.PDF"), bytes));
    LoopbackHttpServer server(served.Path());
    ASSERT_GT(server.Port(), 0);

    EXPECT_TRUE(IsWebAddress("HTTP://x/y.pdf"));
    EXPECT_FALSE(IsWebAddress("/tmp/http.pdf"));
    wxString local;
    ASSERT_EQ(DownloadImportFile(server.Url("art.PDF"), local), WebImport::Downloaded);
    EXPECT_TRUE(wxFileName(local).GetFullName().StartsWith("CL"));
    EXPECT_EQ(wxFileName(local).GetExt(), "PDF");
    EXPECT_EQ(wxFileName(local).GetPath(), temp.Path());
    EXPECT_EQ(ReadFileBytes(local), bytes);
    EXPECT_TRUE(prompt->Shown().empty());
    wxRemoveFile(local);

    // A file whose name has no dot comes without an extension.
    ASSERT_TRUE(WriteFileBytes(served.File("art"), bytes));
    ASSERT_EQ(DownloadImportFile(server.Url("art"), local), WebImport::Downloaded);
    EXPECT_EQ(ReadFileBytes(local), bytes);
    EXPECT_FALSE(wxFileName(local).HasExt()) << local;
    EXPECT_TRUE(prompt->Shown().empty());
    wxRemoveFile(local);

    // One box names the address and what failed; nothing is left behind.
    wxString missing;
    EXPECT_EQ(DownloadImportFile(server.Url("none.pdf"), missing), WebImport::Failed);
    EXPECT_TRUE(missing.empty());
    ASSERT_EQ(prompt->Shown().size(), 1u);
    EXPECT_EQ(prompt->Shown()[0].message, "File could not downloaded from the web\n\n" + server.Url("none.pdf") +
                                              ": the server answered 404 File not found.");
    wxArrayString left;
    EXPECT_EQ(wxDir::GetAllFiles(temp.Path(), &left, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN), 0u)
        << ::testing::PrintToString(std::vector<wxString>(left.begin(), left.end()));
    CSystemPaths::ReplaceTempFolder("");
}

// The copy of a web file keeps its extension: one too long for a name here is
// told as what it is, and nothing is fetched.
TEST(ComponentImportDownload, AnExtensionLongerThanANameIsToldAsSuch)
{
    TempDir temp;
    CSystemPaths::ReplaceTempFolder(temp.Path());
    ScopedTestPrompt prompt;
    HostileWebServer server;
    const std::string url = server.Url("/art." + std::string(250, 'x'));
    wxString local;
    EXPECT_EQ(DownloadImportFile(wxString(url), local), WebImport::Failed);
    EXPECT_TRUE(local.empty());
    ASSERT_EQ(prompt->Shown().size(), 1u);
    EXPECT_EQ(prompt->Shown()[0].message,
              "File could not downloaded from the web\n\n" + url +
                  ": the extension of the file it names (250 characters) is longer than a file's name may be.");
    EXPECT_TRUE(server.Requests().empty());
    wxArrayString left;
    EXPECT_EQ(wxDir::GetAllFiles(temp.Path(), &left, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN), 0u);
    CSystemPaths::ReplaceTempFolder("");
}

// The component is named by the address's file as its escapes spell it
// ("%20" a blank); a name the share cannot hold once decoded is refused
// unfetched, in one box naming the address and why.
TEST(ComponentImportDownload, AWebAddressNamesItsFileDecodedAndHeldByTheShareRule)
{
    TempDir served, temp;
    CSystemPaths::ReplaceTempFolder(temp.Path());
    ScopedTestPrompt prompt;
    ASSERT_TRUE(WriteFileBytes(served.File("art file.pdf"), "%PDF-1.4 artwork bytes\n"));
    LoopbackHttpServer loopback(served.Path());
    ASSERT_GT(loopback.Port(), 0);
    const wxString url = loopback.Url("art%20file.pdf");
    wxString local;
    ASSERT_EQ(DownloadImportFile(url, local), WebImport::Downloaded);
    EXPECT_EQ(wxFileName(local).GetExt(), "pdf");
    {
        const CImportSource source(local, url);
        EXPECT_TRUE(source.Refusal().empty()) << source.Refusal();
        EXPECT_EQ(source.FileName(), "art file.pdf");
    }
    wxRemoveFile(local);
    EXPECT_TRUE(prompt->Shown().empty());

    HostileWebServer server;
    const std::pair<const char*, const char*> refused[] = {
        {"/a%2Fb.pdf", "its name leaves no name of a file of its own"},
        {"/x/%2E%2E", "its name leaves no name of a file of its own"},
        {"/line%0Abreak.pdf", "its name holds a line break or another control character"},
    };
    for (const auto& [path, why] : refused)
    {
        SCOPED_TRACE(path);
        prompt->Clear();
        const std::string address = server.Url(path);
        EXPECT_EQ(DownloadImportFile(wxString(address), local), WebImport::Failed);
        EXPECT_TRUE(local.empty());
        ASSERT_EQ(prompt->Shown().size(), 1u);
        EXPECT_EQ(prompt->Shown()[0].message,
                  "File could not downloaded from the web\n\n" + address + ": " + why + ".");
        // Refused as the import would refuse it: the same name, the same reason.
        const CImportSource source(served.File("art file.pdf"), wxString(address));
        EXPECT_TRUE(source.Refusal().Contains(why)) << source.Refusal();
    }
    EXPECT_TRUE(server.Requests().empty());
    wxArrayString left;
    EXPECT_EQ(wxDir::GetAllFiles(temp.Path(), &left, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN), 0u);
    CSystemPaths::ReplaceTempFolder("");
}

// The user's Cancel in the wait of a server that never answers: no box, and
// nothing of the download left in the temporary folder.
TEST(ComponentImportDownload, ACancelledDownloadTellsNothingAndLeavesNothing)
{
    TempDir temp;
    CSystemPaths::ReplaceTempFolder(temp.Path());
    ScopedTestPrompt prompt;
    HostileWebServer server;
    CancellingWait wait(std::chrono::milliseconds(300));
    wxString local;
    {
        const ScopedCallWait installed(&wait);
        EXPECT_EQ(DownloadImportFile(wxString(server.Url("/silent.pdf")), local), WebImport::Cancelled);
    }
    EXPECT_TRUE(local.empty());
    EXPECT_TRUE(prompt->Shown().empty());
    EXPECT_EQ(wait.over, 1);
    wxArrayString left;
    EXPECT_EQ(wxDir::GetAllFiles(temp.Path(), &left, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN), 0u);
    CSystemPaths::ReplaceTempFolder("");
}
