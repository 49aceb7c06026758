#include "tests/support/DbTestFixture.h"
#include "Common/Log/CLogWriter.h"
#include "Common/Db/DbSession.h"
#include "Common/Db/SpecialisedQueries.h"
#include "Common/Base/SessionState.h"
#include "Common/Prefs/CReadPrefs.h"
#include "platform/PathMap.h"
#include "platform/SystemPaths.h"
#include "tests/support/LocalPaths.h"

const wxString kWebserviceProblem = "Problem with Webservice, Please contact your network administrator";

void DbTestFixture::SetUp()
{
    m_previous = IWsBackend::Replace(m_service);
    CSystemPaths::ReplaceUserConfigFolder(m_config.Path());
    ResetSessionState();
    CReadPrefs::Instance()->SetWebserviceUrl("http://service.test/kv.asmx");
    IsOracleDialect = true;
    CorvexDbVersion = 240;
    CPathMap::SetTable({{"C:\\dblogs", m_dir.Path()}});
    CLogWriter::Reset();
    CLogWriter::Instance("C:\\dblogs");
}

void DbTestFixture::TearDown()
{
    CLogWriter::Reset();
    CPathMap::SetTable({});
    ResetSessionState();
    IWsBackend::Replace(m_previous);
}

std::vector<wxString> DbTestFixture::Boxes() const
{
    std::vector<wxString> texts;
    for (const RecordedPrompt& p : const_cast<ScopedTestPrompt&>(m_prompt)->Shown())
        texts.push_back(p.message);
    return texts;
}

std::string DbTestFixture::LogText() const
{
    CLogWriter* log = CLogWriter::Get();
    return log ? ReadFileBytes(LocalPathOf(log->GetPath())) : std::string();
}
