#pragma once
// The real program against the local test service, with the steps the
// action dialogs' tests share: search and select an ad, run a command of the
// frame or of the print list's popup menu, read the service's database.

#include "src/printlist/CPrintAdController.h"
#include "src/printlist/ui/CPrintAdView.h"
#include "src/search/SearchRun.h"
#include "src/search/SearchState.h"
#include "src/shell/ui/CCatalogNoteBook.h"
#include "src/shell/ui/CFrame.h"
#include "tests/support/GuiProgramFixture.h"

#include <string>

class ActionProgramGuiTest : public ProgramGuiTest
{
protected:
    void SetUp() override
    {
        ProgramGuiTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(StartProgram());
        m_frame = dynamic_cast<CFrame*>(m_app->GetMainFrame());
        ASSERT_NE(nullptr, m_frame);
        SettleEvents(25);
    }
    void TearDown() override
    {
        QuitProgram(m_frame);
        ProgramGuiTest::TearDown();
    }

    /// Searches the ad with this number and selects its row.
    int SearchAndSelect(const wxString& adNumber)
    {
        CSearchState::Instance().SetSearchCriteria({{"AdNumber", "", "", "", adNumber}});
        StartSearch();
        WaitForSearch();
        SettleEvents(10);
        const int row = CPrintAdController::Instance()->FindRowByAdNumber(adNumber);
        IAdListView* list = CCatalogNoteBook::Instance()->GetPrintPage();
        if (row >= 0 && list)
            list->SelectRow(row);
        SettleEvents();
        return row;
    }

    /// Runs the frame's command (as its Actions menu does).
    void Command(int id)
    {
        wxCommandEvent command(wxEVT_MENU, id);
        m_frame->GetEventHandler()->ProcessEvent(command);
        SettleEvents();
    }

    std::string One(const std::string& sql) { return m_service.RunSql(sql).at(0).at(0); }

    /// Runs an entry of the print list's popup menu on the selected rows.
    static void ListCommand(int id)
    {
        wxCommandEvent command(wxEVT_MENU, id);
        CPrintAdView::Instance()->GetEventHandler()->ProcessEvent(command);
        SettleEvents();
    }

    CFrame* m_frame = nullptr;
};
