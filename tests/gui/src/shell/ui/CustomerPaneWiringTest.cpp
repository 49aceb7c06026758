// The order-information panel's note buttons as the main window wires them:
// the editing dialog they open saves the order notes under the order id the
// panel shows.
#include "src/Dialogs/COrderInfoDlg.h"
#include "src/customers/OrderInfoButtons.h"
#include "src/panes/ui/COrderInfoPanel.h"
#include "src/shell/ui/CustomerPaneWiring.h"
#include "src/shell/ui/ShellPanes.h"
#include "tests/support/DbTestFixture.h"
#include "tests/support/GuiSettle.h"
#include "webservice/CBlobTexts.h"

#include <wx/button.h>
#include <wx/textctrl.h>
#include <wx/frame.h>

namespace
{
class CustomerPaneWiringTest : public DbTestFixture
{
protected:
    void TearDown() override
    {
        COrderInfoPanel::Buttons() = COrderInfoButtons();
        ResetShellPanes();
        DbTestFixture::TearDown();
    }
};
}  // namespace

TEST_F(CustomerPaneWiringTest, OrderNotesAreSavedUnderTheShownOrderId)
{
    WireCustomerPane();
    COrderInfoModel model(
        [](int32_t, int32_t, const wxString&, const wxString&, int32_t, const wxString&, bool, CSevenColumnRow&) {
            return true;
        },
        [](const wxString&, bool, bool, int32_t, COrderTexts& texts) {
            texts.orderNotes = "Flowers for spring";
            texts.kvOrderNotes = "Call first";
            return true;
        });
    CPrintRowFacts facts;
    // An ampersand is doubled for the panel's label, not for the service.
    facts.fields = {{1, "0000000982-01"}, {17, "R&D-660"}, {30, "1600"}};
    model.ShowPrintAd(facts);
    AdReference ad;
    ad.kind = kAdRefPrint;
    ad.id = 1600;
    ad.adNumber = "0000000982-01";
    ad.row = 0;
    m_service->AnswerProcedure("PI_KV_ORDERNOTES", 0, 0, {"1"});
    // What is stored is what the dialog opens with: the save goes on.
    CBlobTexts stored;
    stored.adOrderNotes = "Flowers for spring";
    stored.adKVOrderNotes = "Call first";
    m_service->blobTexts = stored;

    bool opened = false;
    OnceShown save([&opened] {
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* dialog = dynamic_cast<COrderInfoDlg*>(window); dialog && dialog->IsModal())
            {
                opened = true;
                dialog->GetSecondText()->SetValue("Call first, then mail the proof");
                EXPECT_TRUE(dialog->GetSaveButton()->IsEnabled());
                wxCommandEvent click(wxEVT_BUTTON, dialog->GetSaveButton()->GetId());
                click.SetEventObject(dialog->GetSaveButton());
                dialog->GetSaveButton()->GetEventHandler()->ProcessEvent(click);
                dialog->EndModal(wxID_OK);
            }
    });
    wxFrame frame(nullptr, wxID_ANY, "order info");
    ASSERT_TRUE(COrderInfoPanel::Buttons().onNote);
    COrderInfoPanel::Buttons().onNote(&frame, kOrderNotesButton, ad, model);

    EXPECT_TRUE(opened);
    const std::vector<CProcedureCall> calls = m_service->Procedures();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].procedureName, "PI_KV_ORDERNOTES");
    EXPECT_EQ(calls[0].values, (std::vector<std::string>{"R&D-660", "Call first, then mail the proof"}));
    EXPECT_TRUE(m_prompt->Shown().empty());
}
