#include "tests/support/DbTestFixture.h"
#include "Common/Base/SessionState.h"
#include "Common/Db/DbSession.h"
#include "src/dblayer/AdBlobTexts.h"
#include "src/dblayer/DbOperationFrame.h"
#include "Common/Db/OutsourcingSettings.h"

namespace
{
struct TypedBackend : FakeWsBackend
{
    int status = 0;
    CWsErrorReport answerReport;
    CBlobTexts answer;
    std::vector<bool> present = std::vector<bool>(8, true);
    CBlobDataCall lastBlob;
    std::string lastUser;
    int blobCalls = 0;
    int resetOutcome = 1;
    CResetPasswordCall lastReset;
    int resetCalls = 0;
    int lostResets = 0;
    int dialectStatus = 0;
    bool oracle = false;

    int GetAdBlobData(const char*, const CBlobDataCall& call, CBlobTexts& texts, const std::string& userId,
                      CWsErrorReport* report) override
    {
        ++blobCalls;
        lastBlob = call;
        lastUser = userId;
        if (status != 0)
            return status;
        *report = answerReport;
        std::string CBlobTexts::*fields[] = {&CBlobTexts::adOrderMsg,     &CBlobTexts::adProdComment,
                                             &CBlobTexts::adKVProdComment, &CBlobTexts::adOrderNotes,
                                             &CBlobTexts::adKVOrderNotes,  &CBlobTexts::adOrderInvText,
                                             &CBlobTexts::adContentText,   &CBlobTexts::adManusText};
        for (size_t i = 0; i < 8; ++i)
            if (present[i])
                texts.*fields[i] = answer.*fields[i];
        return 0;
    }
    int ResetContactPersonPassword(const char*, const CResetPasswordCall& call, int& outcome,
                                   CWsErrorReport*) override
    {
        ++resetCalls;
        lastReset = call;
        if (lostResets > 0)
        {
            --lostResets;
            return 28;
        }
        outcome = resetOutcome;
        return status;
    }
    int IsOracleDSN(const char*, bool& isOracle) override
    {
        isOracle = oracle;
        return dialectStatus;
    }
};

class TypedRequestsAndLoadsTest : public DbTestFixture
{
protected:
    void SetUp() override
    {
        DbTestFixture::SetUp();
        IWsBackend::Replace(m_typed);
        LoggedInUserId = 42;
    }
    std::shared_ptr<TypedBackend> m_typed = std::make_shared<TypedBackend>();
};

struct Texts
{
    std::array<wxString, 8> t;
    bool Read(bool update, const wxString& number, int32_t notesId, const wxString& notes)
    {
        return GetAdBlobData(update, number, true, false, 3, t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7], notesId,
                             notes);
    }
    wxString Joined() const
    {
        wxString out;
        for (const wxString& s : t)
            out << s << "|";
        return out;
    }
};
}  // namespace

TEST_F(TypedRequestsAndLoadsTest, ReadsTheEightTextsAndEmptiesNull)
{
    m_typed->answer = {"msg", "null", "kv", "\xC3\xA9t\xC3\xA9", "o'k", "inv", "content", "manus"};
    m_typed->present[7] = false;
    Texts texts;
    texts.t.fill("caller");
    EXPECT_TRUE(texts.Read(false, "A1000", 0, ""));
    EXPECT_EQ(texts.Joined(), wxString::FromUTF8("msg||kv|\xC3\xA9t\xC3\xA9|o'k|inv|content|caller|"));
    EXPECT_EQ(m_typed->lastBlob.adNumber, "A1000");
    EXPECT_FALSE(m_typed->lastBlob.IsUpdate);
    EXPECT_EQ(m_typed->lastUser, "42");

    // The update sends its note with both ids; an empty number goes as DBNull.
    texts.t.fill("null");
    EXPECT_TRUE(texts.Read(true, "", 2, wxString::FromUTF8("Zo\xC3\xAB's note")));
    EXPECT_EQ(m_typed->lastBlob.adNumber, "DBNull");
    EXPECT_TRUE(m_typed->lastBlob.IsUpdate && m_typed->lastBlob.IsDigital && !m_typed->lastBlob.IsInternet);
    EXPECT_EQ(m_typed->lastBlob.NotesId * 10 + m_typed->lastBlob.InternalNotesId, 23);
    EXPECT_EQ(m_typed->lastBlob.Notes, "Zo\xC3\xAB's note");
    EXPECT_EQ(texts.t[7], "") << "a caller's \"null\" is emptied too";
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(TypedRequestsAndLoadsTest, AFailedOrRefusedReadKeepsTheCallersTexts)
{
    for (int failure = 0; failure < 2; ++failure)
    {
        m_prompt->Clear();
        m_typed->status = failure == 0 ? 28 : 0;
        m_typed->answerReport.isError = failure == 0 ? 0 : 1;
        m_typed->answer = {"a", "b", "c", "d", "e", "f", "g", "h"};
        Texts texts;
        texts.t.fill("mine");
        texts.t[2] = "null";
        EXPECT_FALSE(texts.Read(false, "A1", 0, ""));
        EXPECT_EQ(texts.Joined(), "mine|mine||mine|mine|mine|mine|mine|");
        EXPECT_EQ(Boxes(), std::vector<wxString>{kWebserviceProblem});
    }
}

TEST_F(TypedRequestsAndLoadsTest, PasswordResetNeedsAPasswordAndAConfirmedAnswer)
{
    EXPECT_TRUE(ResetContactPersonPassword("7", "", true).IsRefused());
    EXPECT_EQ(m_typed->resetCalls, 0);

    EXPECT_TRUE(
        ResetContactPersonPassword(wxString::FromUTF8("7\xC3\xAB"), wxString::FromUTF8("p\xC3\xA4ss"), true).IsLanded());
    ASSERT_EQ(m_typed->lastReset.contactIds.size(), 1u);
    EXPECT_EQ(m_typed->lastReset.contactIds[0], "7\xC3\xAB");
    EXPECT_EQ(m_typed->lastReset.password, "p_ss");
    EXPECT_TRUE(m_typed->lastReset.bCorvexChangePassword);

    m_typed->resetOutcome = 0;
    EXPECT_TRUE(ResetContactPersonPassword("7", "secret", false).IsRefused()) << "no confirmation in the answer";
    m_typed->status = 28;
    m_typed->resetOutcome = 1;
    EXPECT_TRUE(ResetContactPersonPassword("7", "secret", false).IsUnknown());
    EXPECT_TRUE(Boxes().empty());
    // One answer lost: the reset may have been made. It is not sent again
    // (a second reset would be recorded); the caller hears it is not known.
    m_typed->status = 0;
    m_typed->lostResets = 1;
    const int before = m_typed->resetCalls;
    EXPECT_TRUE(ResetContactPersonPassword("7", "secret", false).IsUnknown());
    EXPECT_EQ(m_typed->resetCalls, before + 1);
    EXPECT_TRUE(ResetContactPersonPassword("7", "secret", false).IsLanded());
    EXPECT_EQ(LogText().find("secret"), std::string::npos);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(TypedRequestsAndLoadsTest, DialectComesOnlyFromTheServicesAnswer)
{
    bool oracle = true;
    m_typed->oracle = false;
    EXPECT_TRUE(IsOracleDatabase(oracle));
    EXPECT_FALSE(oracle);
    m_typed->oracle = true;
    EXPECT_TRUE(IsOracleDatabase(oracle));
    EXPECT_TRUE(oracle);
    EXPECT_TRUE(Boxes().empty());
    // A failed call is no dialect, Oracle no more than SQL Server.
    for (const bool before : {false, true})
    {
        oracle = before;
        m_typed->oracle = !before;
        m_typed->dialectStatus = 404;
        EXPECT_FALSE(IsOracleDatabase(oracle));
        EXPECT_EQ(before, oracle);
    }
    EXPECT_EQ(Boxes(), (std::vector<wxString>{kWebserviceProblem, kWebserviceProblem}));
}

TEST_F(TypedRequestsAndLoadsTest, OutsourcingSettingsOfAllGroupsInOneSelect)
{
    const std::string sql =
        "Select ml.PRODUCTIONGROUPID as COL1, s.VARVALUE as COL2, s.VARNAME as COL3 from SHAPPSETTINGS s Inner Join "
        "KV_PRODGROUPSHAPPSETTINGS ml on ml.SHAPPSETTINGID = s.ID where  s.VARNAME IN ('OSEmailAddress',"
        "'OSConnectivityPath','OSftpPort','OSftpUsername','OSftpPassword','OSFtpOut','OSFtpInProof','OSFtpInOutput',"
        "'OSJJRequest','OSJJRequestErrSending','OSJJProof','OSJJProofApproved','OSJJProofDisApproved','OSJJAdChange',"
        "'OSJJAdKilled','OSJJCreateOutput') ";
    m_typed->Answer(sql, ResultXml({{{"COL1", "1"}, {"COL2", "a@x"}, {"COL3", "OSEmailAddress"}},
                                    {{"COL1", "9"}, {"COL2", "21"}, {"COL3", "OSftpPort"}}}));
    OutsourcingSettingsList.push_back({"0", "stale", ""});
    EXPECT_TRUE(LoadOutsourcingSettings());
    ASSERT_EQ(OutsourcingSettingsList.size(), 2u);
    EXPECT_EQ(OutsourcingSettingsList[1].productionGroupId + "/" + OutsourcingSettingsList[1].name + "/" +
                  OutsourcingSettingsList[1].value,
              "9/OSftpPort/21");

    m_typed->Answer(sql, ResultXml({}));
    EXPECT_FALSE(LoadOutsourcingSettings());
    EXPECT_TRUE(OutsourcingSettingsList.empty());
    EXPECT_TRUE(Boxes().empty());

    m_typed->Fail(sql);
    OutsourcingSettingsList.push_back({"0", "stale", ""});
    EXPECT_FALSE(LoadOutsourcingSettings());
    EXPECT_TRUE(OutsourcingSettingsList.empty());
    EXPECT_EQ(Boxes(), std::vector<wxString>{kWebserviceProblem});

    OutsourcingSettingsList.push_back({"0", "stale", ""});
    ResetSessionState();
    EXPECT_TRUE(OutsourcingSettingsList.empty());
}
