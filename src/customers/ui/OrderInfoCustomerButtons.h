#pragma once
/// The handlers behind the order-information panel's buttons: the six note
/// buttons open the order-text dialog, "Contacts" and "Customer Notes" the
/// customer dialogs while this client holds the customer lock. The panel
/// hands in what it shows; these take nothing else from it.
#include "src/customers/OrderInfoButtons.h"

class IOrderInfoPanel;
class wxWindow;

/// A note button (ids 10084-10087, 10092, 10093) for the first selected ad.
void OnNoteButton(wxWindow* parent, int buttonId, const AdReference& ad, const COrderInfoTexts& texts,
                  IOrderInfoPanel* panel);
/// "Contacts": for exactly one selected ad, the contacts of `accountId`
/// under the customer lock; the lock goes when the dialog closes.
void OnContacts(wxWindow* parent, const AdReference& ad, size_t selectedCount, const wxString& accountId);
/// "Customer Notes": the same for the account notes; the dialog opens only
/// for an account the CUSTOMER table holds.
void OnCustomerNotes(wxWindow* parent, const AdReference& ad, size_t selectedCount, const wxString& accountId);
