// Looking after components in the real program against the test service:
// Mark Art Usable through its status dialog, Unassociate taking a row away,
// and component texts dropped on the ad preview asking in their dialogs.
#include "src/components/ui/CCLDropHandlerDlg.h"
#include "src/components/ui/CComponentChangeStatusDlg.h"
#include "src/components/ui/CComponentsPane.h"
#include "src/lists/ui/CKvListCtrl.h"
#include "src/panes/ui/CPreviewPane.h"
#include "tests/support/ComponentsPaneGui.h"
#include "tests/support/GuiProgramFixture.h"
#include "tests/support/GuiQuickSearch.h"
#include "tests/support/GuiScreenshot.h"
#include "tests/support/GuiSettle.h"
#include "tests/support/ListColumns.h"
#include "tests/support/LocalPaths.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dnd.h>
#include <wx/image.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

namespace
{
class ComponentCareGuiTest : public ProgramGuiTest
{
protected:
    /// Selects the Small list's rows with these component ids.
    static void SelectIds(CComponentsPane& pane, std::initializer_list<const char*> ids)
    {
        SelectComponentIds(pane, ids);
    }
    template <class Dialog>
    static Dialog* ShownDialog()
    {
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* dialog = dynamic_cast<Dialog*>(window))
                if (dialog->IsModal())
                    return dialog;
        return nullptr;
    }
    static void Click(wxButton* button)
    {
        wxUIActionSimulator user;
        user.MouseMove(button->GetScreenRect().GetPosition() + button->GetSize() / 2);
        SettleEvents(2);
        user.MouseClick();
    }
};
} // namespace

TEST_P(ComponentCareGuiTest, StatusDialogUnassociateAndADropOnThePreview)
{
    ASSERT_TRUE(StartProgram());
    SettleEvents(25);
    const wxString script = wxString(KV_SOURCE_DIR) + "/testservice/demo_files.py";
    wxArrayString output, errors;
    ASSERT_EQ(wxExecute(wxString(KV_PYTHON) + " \"" + script + "\" \"" + LocalDrivesRoot() + "\"", output, errors, wxEXEC_SYNC),
              0);
    ASSERT_GE(QuickSearchAndSelect("982", "0000000982-01"), 0);
    CMainPropertySheet::Instance()->SetSelection(kDetailComponents);
    SettleEvents();
    CComponentsPane* pane = CComponentsPane::Get();
    ASSERT_NE(pane, nullptr);
    CKvListCtrl& small = *pane->List(kComponentsSmall);
    ASSERT_TRUE(WaitUntil([&] { return small.Data().GetItemCount() == 3; }));

    // Mark Art Usable: the dialog opens with OK enabled, OK records it.
    SelectIds(*pane, {"7002"});
    bool okEnabled = false;
    wxString title;
    OnceShown markUsable([&] {
        auto* dialog = ShownDialog<CComponentChangeStatusDlg>();
        if (!dialog)
            return;
        title = dialog->GetTitle();
        okEnabled = dialog->OkButton()->IsEnabled();
        SaveScreenshot(dialog, wxString("component_status_") + GetParam());
        Click(dialog->OkButton());
    });
    pane->RunMenuCommand(kCompMenuMarkArtUsable);
    SettleEvents();
    EXPECT_EQ("Mark Art Usable", title);
    EXPECT_TRUE(okEnabled);
    EXPECT_EQ("Template|Default|Sorwick", ColumnTexts(small.Data(), "Component Attributes"));
    EXPECT_FALSE(pane->Model().markUsablePending);

    // Unassociate takes the unplaced component off the ad.
    m_prompt->Answer(wxYES);
    SelectIds(*pane, {"7003"});
    pane->RunMenuCommand(kCompMenuUnassociate);
    SettleEvents();
    EXPECT_EQ("7001|7002", ColumnTexts(small.Data(), "ID"));

    // A component text dropped on the ad preview asks about it first.
    CPreviewPane* preview = CPreviewPane::Get();
    ASSERT_NE(preview, nullptr);
    auto* target = dynamic_cast<wxTextDropTarget*>(preview->GetDropTarget());
    ASSERT_NE(target, nullptr);
    wxString adNumber;
    bool several = true;
    OnceShown drop([&] {
        auto* dialog = ShownDialog<CCLDropHandlerDlg>();
        if (!dialog)
            return;
        adNumber = dialog->AdNumberField()->GetValue();
        several = dialog->AssociateAllButton()->IsShown();
        SaveScreenshot(dialog, wxString("component_drop_") + GetParam());
        dialog->EndModal(kDropCancel);
    });
    EXPECT_TRUE(target->OnDropText(10, 10, ",7006,1,Bakery logo,jpg,2,Present"));
    SettleEvents();
    EXPECT_EQ("0000000982-01", adNumber);
    EXPECT_FALSE(several);
    for (const auto& prompt : m_prompt->Shown())
        if (prompt.caption != "Skip Preflight" && prompt.caption != "Warning")
            ADD_FAILURE() << prompt.caption << ": " << prompt.message;

    // A preview too large to be shown is told as that, not as a missing file.
    m_prompt->Clear();
    wxImage strip(30001, 1);
    ASSERT_TRUE(strip.SaveFile(LocalDrivesRoot() + "/S/Comp/Display/7006/LowRes/7006.jpg", wxBITMAP_TYPE_JPEG));
    OnceShown tooLarge([&] {
        if (auto* dialog = ShownDialog<CCLDropHandlerDlg>())
            dialog->EndModal(kDropCancel);
    });
    target->OnDropText(10, 10, ",7006,1,Bakery logo,jpg,2,Present");
    SettleEvents();
    std::vector<wxString> told;
    for (const auto& prompt : m_prompt->Shown())
        if (prompt.caption != "Skip Preflight" && prompt.caption != "Warning")
            told.push_back(prompt.message);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(told[0].StartsWith("The picture is 30001 x 1 pixels")) << told[0];

    // Three dropped at once, "Associate All" on the first dialog: the
    // archived one and the one the ad already has are refused, the banner is
    // linked.
    m_prompt->Clear();
    wxString asked;
    OnceShown associateAll([&] {
        auto* dialog = ShownDialog<CCLDropHandlerDlg>();
        if (!dialog)
            return;
        asked = dialog->AdNumberField()->GetValue();
        SaveScreenshot(dialog, wxString("component_drop_several_") + GetParam());
        Click(dialog->AssociateAllButton());
    });
    EXPECT_TRUE(target->OnDropText(10, 10,
                                   ",7005,1,Banner,png,3,Present#,7003,1,Spring artwork,eps,4,Archived#"
                                   ",7001,1,Florist logo,png,3,Present"));
    SettleEvents();
    EXPECT_EQ("0000000982-01", asked);
    std::vector<wxString> messages;
    for (const auto& prompt : m_prompt->Shown())
        messages.push_back(prompt.message);
    EXPECT_EQ(messages, (std::vector<wxString>{
                            "Component is Archived.\nReactivate this component to associate it with an ad.",
                            " Component is already associated with AD number: 0000000982-01"}));
    ASSERT_GE(QuickSearchAndSelect("982", "0000000982-01"), 0);
    CMainPropertySheet::Instance()->SetSelection(kDetailComponents);
    SettleEvents();
    EXPECT_TRUE(WaitUntil([&] { return ColumnTexts(small.Data(), "ID") == "7001|7002|7005"; }))
        << ColumnTexts(small.Data(), "ID");
}

INSTANTIATE_TEST_SUITE_P(Dialects, ComponentCareGuiTest, ::testing::Values("oracle", "sqlserver"));
