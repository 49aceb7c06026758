#pragma once
/// What the buttons of the order-information panel open: the six note
/// buttons the order-text dialog (with the eight values it runs on), the
/// contacts and customer-notes buttons the customer dialogs under the
/// customer lock. The panel hands in its texts; nothing here reads it.
#include "src/lists/AdReference.h"

#include <wx/string.h>

#include <cstdint>

/// The panel's button ids.
enum OrderInfoButtonId
{
    kOrderMessageButton = 10084,
    kInvoiceTextButton = 10085,
    kOrderNotesButton = 10086,
    kProductionCommentsButton = 10087,
    kContactsButton = 10090,
    kCustomerNotesButton = 10091,
    kAdContentButton = 10092,
    kAdManusButton = 10093
};

/// The panel's texts as it shows them.
struct COrderInfoTexts
{
    wxString orderMessage, invoiceText, orderNotes, productionComments, adContent, adManus;
    /// The two captions as shown ("Order Notes:" / "Campaign Notes", "Production
    /// Comments:" / "Internal Notes").
    wxString orderNotesCaption, productionCommentsCaption;
    /// This system's own editable order notes and production comments.
    wxString kvOrderNotes, kvProductionComments;
    /// The order id the panel shows (the editing variant writes under it).
    wxString orderId;
};

/// The order-text dialog's eight values, in its order, and its variant.
struct COrderNoteDialogArgs
{
    wxString adKey;
    wxString caption;
    wxString text;
    wxString idText;
    bool internet = false;
    bool preprint = false;
    /// An internet ad's order key, which its texts are read with.
    int32_t orderKey = 0;
    wxString editingCaption;
    wxString editingText;
    bool EditingVariant() const { return !editingCaption.empty(); }
};

/// The values for a note button and the first selected ad; false (nothing to
/// open) for another id or no ad. An internet ad's key is its campaign
/// number, a print ad's or preprint's its ad number.
bool OrderNoteDialogArgs(int buttonId, const AdReference& ad, const COrderInfoTexts& texts,
                         COrderNoteDialogArgs& args);

/// The customer buttons act only for exactly one selected ad.
inline bool CustomerButtonApplies(const AdReference& ad, size_t selectedCount)
{
    return ad.IsAd() && selectedCount == 1;
}
