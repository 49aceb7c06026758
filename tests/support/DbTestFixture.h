#pragma once
// Every database-layer test: a fake service, a prompt recorder, a main log in
// a temporary folder and the session state reset.
#include "tests/support/FakeWsBackend.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPrompt.h"
#include <gtest/gtest.h>

class DbTestFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// Messages shown so far.
    std::vector<wxString> Boxes() const;
    /// Text of the main log so far.
    std::string LogText() const;

    std::shared_ptr<FakeWsBackend> m_service = std::make_shared<FakeWsBackend>();
    ScopedTestPrompt m_prompt;
    TempDir m_dir;
    TempDir m_config;

private:
    std::shared_ptr<IWsBackend> m_previous;
};

extern const wxString kWebserviceProblem;
