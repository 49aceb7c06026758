#pragma once
// A fresh preferences store per test: its own configuration folder, an
// in-memory keyring, optional reference tables and an optional main log.
#include "Common/Prefs/CCompGroupPrefs.h"
#include "Common/Prefs/PrefsState.h"
#include "Common/Log/CLogWriter.h"
#include "Common/Prefs/CProdGroupPrefs.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/Prefs/IPrefsReferenceData.h"
#include "platform/PathMap.h"
#include "platform/SecretStore.h"
#include "platform/SystemPaths.h"
#include "tests/support/LocalPaths.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPrompt.h"

#include <gtest/gtest.h>

#include <map>

class FakeReferenceData : public IPrefsReferenceData
{
public:
    std::vector<int32_t> groupIds;
    std::vector<wxString> groupNames;
    std::vector<std::pair<int32_t, wxString>> statuses;
    int snapshots = 0;

    std::vector<int32_t> UserGroupIds() const override { return groupIds; }
    std::vector<wxString> UserGroupNames() const override { return groupNames; }
    wxString ProdStatusName(int32_t id) const override
    {
        for (const auto& s : statuses)
            if (s.first == id)
                return s.second;
        return wxString();
    }
    std::vector<wxString> ProdStatusNames() const override
    {
        std::vector<wxString> names;
        for (const auto& s : statuses)
            names.push_back(s.second);
        return names;
    }
    int32_t ProdStatusId(const wxString& name) const override
    {
        for (const auto& s : statuses)
            if (s.second == name)
                return s.first;
        return -1;
    }
};

class PrefsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CSystemPaths::ReplaceUserConfigFolder(m_config.Path());
        m_previousStore = CSecretStore::Replace(m_keyring);
        m_reference = std::make_shared<FakeReferenceData>();
        CReadPrefs::SetReferenceData(m_reference);
        CReadPrefs::SetColumnSnapshot([reference = m_reference] { ++reference->snapshots; });
        ProdGroupSettingsList.clear();
        CompGroupPrefsList.clear();
    }

    void TearDown() override
    {
        CReadPrefs::Reset();
        CReadPrefs::SetReferenceData(nullptr);
        CReadPrefs::SetColumnSnapshot(nullptr);
        CLogWriter::Reset();
        CPathMap::SetTable({});
        CSecretStore::Replace(m_previousStore);
        CSystemPaths::ReplaceUserConfigFolder("");
        ProdGroupSettingsList.clear();
    }

    CReadPrefs& Prefs()
    {
        CReadPrefs* prefs = CReadPrefs::Instance();
        EXPECT_NE(prefs, nullptr);
        return *prefs;
    }

    /// Builds the store afresh from whatever the configuration folder holds.
    CReadPrefs& Reload()
    {
        CReadPrefs::Reset();
        return Prefs();
    }

    /// Starts the main log in a folder of the test's own.
    void StartMainLog()
    {
        CPathMap::SetTable({{"C:\\kvlog", m_logs.Path()}});
        CLogWriter::Instance("C:\\kvlog\\");
    }

    /// The MSG lines written to the main log so far.
    std::vector<wxString> MainLogMessages() const
    {
        std::vector<wxString> messages;
        CLogWriter* log = CLogWriter::Get();
        if (!log)
            return messages;
        const wxString text = wxString::FromUTF8(ReadFileBytes(LocalPathOf(log->GetPath())));
        size_t at = 0;
        while ((at = text.find(" MSG: ", at)) != wxString::npos)
        {
            at += 6;
            messages.push_back(text.Mid(at, text.find('\r', at) - at));
        }
        return messages;
    }

    wxString AppFile() const { return m_config.File("KVPreferenceApp.xml"); }
    wxString PluginFile() const { return m_config.File("KVPreference.xml"); }

    TempDir m_config;
    TempDir m_logs;
    std::shared_ptr<CMemorySecretStore> m_keyring = std::make_shared<CMemorySecretStore>();
    std::shared_ptr<ISecretStore> m_previousStore;
    std::shared_ptr<FakeReferenceData> m_reference;
};

/// The expected file as kept under tests/unit/prefs/golden/.
inline std::string GoldenFile(const char* name)
{
    return ReadFileBytes(wxString(KV_SOURCE_DIR) + "/tests/unit/Common/Prefs/golden/" + name);
}
