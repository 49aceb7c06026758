#include "src/customers/ui/OrderInfoCustomerButtons.h"

#include "src/Dialogs/COrderInfoDlg.h"
#include "src/customers/ContactRecord.h"
#include "src/customers/CustomerLock.h"
#include "src/customers/ui/CCustContactDlg.h"
#include "src/customers/ui/CCustomerNotesDlg.h"

#include <memory>

namespace
{
/// Runs `dialogStep` while the customer is locked by this client.
template <class Step>
void UnderCustomerLock(const AdReference& ad, size_t selectedCount, const wxString& accountId, Step dialogStep)
{
    if (!CustomerButtonApplies(ad, selectedCount) || !LockCustomer(accountId, true))
        return;
    dialogStep();
    LockCustomer(accountId, false);
}
}  // namespace

void OnNoteButton(wxWindow* parent, int buttonId, const AdReference& ad, const COrderInfoTexts& texts,
                  IOrderInfoPanel* panel)
{
    COrderNoteDialogArgs args;
    if (!OrderNoteDialogArgs(buttonId, ad, texts, args))
        return;
    std::unique_ptr<COrderInfoDlg> dialog = args.EditingVariant()
                                                ? std::make_unique<COrderInfoDlg>(parent, texts.orderId, panel)
                                                : std::make_unique<COrderInfoDlg>(parent, panel);
    dialog->SetOrderKey(args.orderKey);
    dialog->SetupFields(args.adKey, args.caption, args.text, args.internet, args.preprint, args.editingCaption,
                        args.editingText);
}

void OnContacts(wxWindow* parent, const AdReference& ad, size_t selectedCount, const wxString& accountId)
{
    UnderCustomerLock(ad, selectedCount, accountId, [&] {
        CCustContactDlg dialog(parent);
        if (!accountId.empty())
            dialog.SetAccount(accountId);
    });
}

void OnCustomerNotes(wxWindow* parent, const AdReference& ad, size_t selectedCount, const wxString& accountId)
{
    UnderCustomerLock(ad, selectedCount, accountId, [&] {
        CCustomerNotesDlg dialog(parent);
        wxString number, name;
        if (CContactRecordModel::ReadCustomer(accountId, number, name))
            dialog.SetAccount(name, number);
    });
}
