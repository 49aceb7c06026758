// The preflight requests of the components pane (Send for Preflight, Use
// Original) and of an import: each goes out once whatever became of it, and
// its outcome is told as what it is.
#include "Common/Db/WriteResult.h"
#include "Common/RefData/CGraphicTypeTbl.h"
#include "Common/Session/CUser.h"
#include "Common/Session/CUtilsDb.h"
#include "src/components/ComponentActions.h"
#include "Common/Db/WebserviceErrors.h"
#include "tests/support/DbTestFixture.h"
#include "tests/support/UserRights.h"
#include "webservice/CWsCallContext.h"

#include <functional>
#include <memory>
#include <vector>

namespace
{
/// What becomes of the preflight request.
enum class Fate
{
    Landed,
    NoScenario,  ///< refused: no scenario is set for the component
    Refused,     ///< refused with the service's own words
    Lost,        ///< it left and its answer did not come
    NotSent      ///< no byte of it left
};

class PreflightBackend : public FakeWsBackend
{
public:
    Fate fate = Fate::Landed;
    int requests = 0;

    int DoCompPreflight(const char* url, const CCompPreflightCall& call, CCompPreflightResult& result,
                        CWsErrorReport* report) override
    {
        ++requests;
        preflightStatus = 0;
        switch (fate)
        {
        case Fate::Landed: preflightResult = {1, 0, 31, ""}; break;
        case Fate::NoScenario: preflightResult = {0, -2, 0, ""}; break;
        case Fate::Refused: preflightResult = {0, 7, 0, "component is locked"}; break;
        case Fate::Lost: preflightStatus = 28; break;
        case Fate::NotSent:
            WsNoteRequestNotSent();
            preflightStatus = 28;
            break;
        }
        return FakeWsBackend::DoCompPreflight(url, call, result, report);
    }
};

class ComponentPreflightTest : public DbTestFixture
{
protected:
    void TearDown() override
    {
        CUser::Reset();
        DbTestFixture::TearDown();
    }
};
} // namespace

TEST_F(ComponentPreflightTest, EachRoadAsksOnceAndTellsWhatBecameOfIt)
{
    CGraphicTypeTbl::Instance()->Insert(6, {"tif", false});
    CComponentRow row;
    row.id = "12";
    row.extension = "tif";
    const struct
    {
        const char* name;
        std::function<void()> run;
        const char* whether;
        int mode;
        std::vector<const char*> rights;  ///< the import asks no question of a user without right 9
    } roads[] = {
        {"Send for Preflight", [&] { SendSelectedForPreflight({row}); }, "component 12 was sent for preflight", 1,
         {"9"}},
        {"Use Original", [] { UseOriginal({"12"}); }, "component 12 was marked to use its original", 7, {"9"}},
        {"Preflight on Import", [] { AskSkipPreflight("12", "1", 161); }, "component 12 was sent for preflight", 1,
         {}},
    };
    const struct
    {
        Fate fate;
        wxString told;  ///< empty: nothing; "?": the road's "not known"
    } fates[] = {
        {Fate::Landed, ""},
        {Fate::NoScenario, "No scenario is set for the component : 12"},
        {Fate::Refused, "The service refused the request for component 12.\ncomponent is locked"},
        {Fate::Lost, "?"},
        {Fate::NotSent, kWebserviceProblem},
    };
    for (const auto& road : roads)
        for (const auto& f : fates)
        {
            SCOPED_TRACE(road.name + std::string(": ") + f.told.ToStdString());
            auto service = std::make_shared<PreflightBackend>();
            service->fate = f.fate;
            const auto previous = IWsBackend::Replace(service);
            GrantUserRights(*service, road.rights);
            m_prompt->Clear();
            {
                const CWebserviceErrorScope work;  // the command, as the program runs it
                road.run();
            }
            EXPECT_EQ(service->requests, 1) << "never asked twice";
            EXPECT_EQ(service->lastPreflight.preflightStatus, road.mode);
            const wxString told = f.told == "?" ? NotKnownText(road.whether, "the component's history") : f.told;
            EXPECT_EQ(Boxes(), told.empty() ? std::vector<wxString>{} : std::vector<wxString>{told});
            IWsBackend::Replace(previous);
        }
}

// The question asked before components are unassociated keeps its words and
// names what it acts on, a component a line, the first ten of more.
TEST(UnassociateQuestion, NamesEachComponentItActsOn)
{
    std::vector<CComponentRow> rows(12);
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i].name = wxString::Format("Logo %zu", i + 1);
    EXPECT_EQ(UnassociateQuestion({rows.front()}), "Are you sure you want to unassociate component ?\n\nLogo 1");
    const wxString many = UnassociateQuestion(rows);
    EXPECT_TRUE(many.StartsWith("Are you sure you want to unassociate component ?\n\nLogo 1\nLogo 2\n")) << many;
    EXPECT_TRUE(many.EndsWith("\nLogo 10\n... and 2 more.")) << many;
}
