#include "src/shell/ui/CustomerPaneWiring.h"

#include "Common/Base/SessionState.h"
#include "src/Dialogs/CSetKVPasswordDlg.h"
#include "src/customers/ui/CCustomerInfoView.h"
#include "src/customers/ui/OrderInfoCustomerButtons.h"
#include "src/internetads/ui/CInternetAdView.h"
#include "src/panes/ui/COrderInfoPanel.h"
#include "src/printlist/ui/CPrintAdView.h"
#include "src/shell/ui/ShellPanes.h"

namespace
{
COrderInfoTexts ShownTexts(const COrderInfoModel& model)
{
    COrderInfoTexts texts;
    texts.orderMessage = model.Note(kNoteOrderMessage);
    texts.invoiceText = model.Note(kNoteInvoiceText);
    texts.orderNotes = model.Note(kNoteOrderNotes);
    texts.productionComments = model.Note(kNoteProdComments);
    texts.adContent = model.Note(kNoteAdContent);
    texts.adManus = model.Note(kNoteAdManus);
    texts.orderNotesCaption = model.OrderNotesCaption();
    texts.productionCommentsCaption = model.ProdCommentsCaption();
    texts.kvOrderNotes = model.OrderNotesValue();
    texts.kvProductionComments = model.ProductionCommentsValue();
    // The order notes are saved under the order id as the panel shows it.
    texts.orderId = wxControl::RemoveMnemonics(model.Value(0));
    return texts;
}

size_t SelectedCount(const AdReference& ad)
{
    if (ad.IsInternet())
    {
        const CInternetAdView* view = CInternetAdView::Instance();
        return view ? view->SelectedAds().size() : 0;
    }
    const CPrintAdView* print = CPrintAdView::Instance();
    return print ? print->GetSelectedItems().size() : 0;
}
} // namespace

void WireCustomerPane()
{
    COrderInfoButtons& buttons = COrderInfoPanel::Buttons();
    buttons.onNote = [](wxWindow* parent, int buttonId, const AdReference& ad, const COrderInfoModel& model) {
        OnNoteButton(parent, buttonId, ad, ShownTexts(model), COrderInfoPanel::Get());
    };
    buttons.onContacts = [](wxWindow* parent, const AdReference& ad, const wxString& accountId) {
        OnContacts(parent, ad, SelectedCount(ad), accountId);
    };
    buttons.onCustomerNotes = [](wxWindow* parent, const AdReference& ad, const wxString& accountId) {
        OnCustomerNotes(parent, ad, SelectedCount(ad), accountId);
    };
    KvShellPanes().detailPages[kDetailCustomerInfo] = [](wxWindow* parent) -> IDetailPage* {
        return CCustomerInfoView::Instance(parent);
    };
    KvShellPanes().services.changePassword = [](wxWindow* parent) {
        CSetKVPasswordDlg dialog(parent);
        wxString userId;
        userId << LoggedInUserId.load();
        dialog.Run(userId, true);
    };
}
