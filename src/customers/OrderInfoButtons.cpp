#include "src/customers/OrderInfoButtons.h"

#include <wx/intl.h>

bool OrderNoteDialogArgs(int buttonId, const AdReference& ad, const COrderInfoTexts& texts,
                         COrderNoteDialogArgs& args)
{
    if (!ad.IsAd())
        return false;
    args = COrderNoteDialogArgs();
    args.internet = ad.IsInternet();
    args.preprint = ad.kind == kAdRefPreprint;
    // The internet list names an ad "campaign-unit"; the dialog takes the campaign.
    args.adKey = args.internet && ad.adNumber.Find('-', true) != wxNOT_FOUND ? ad.adNumber.BeforeLast('-')
                                                                           : ad.adNumber;
    args.idText << ad.id;
    args.orderKey = args.internet ? ad.internet.orderKey : 0;
    switch (buttonId)
    {
    case kOrderMessageButton:
        args.text = texts.orderMessage;
        args.caption = _("Order Message:");
        break;
    case kInvoiceTextButton:
        args.text = texts.invoiceText;
        args.caption = _("Order Inv Text:");
        break;
    case kOrderNotesButton:
        args.text = texts.orderNotes;
        args.caption = texts.orderNotesCaption;
        args.editingCaption = _("KV Order Notes:");
        args.editingText = texts.kvOrderNotes;
        break;
    case kProductionCommentsButton:
        args.text = texts.productionComments;
        args.caption = texts.productionCommentsCaption;
        if (!args.internet)
        {
            args.editingCaption = _("KV Production Comments:");
            args.editingText = texts.kvProductionComments;
        }
        break;
    case kAdContentButton:
        args.text = texts.adContent;
        args.caption = _("Ad Content");
        break;
    case kAdManusButton:
        args.text = texts.adManus;
        args.caption = _("Ad Manus Text");
        break;
    default:
        return false;
    }
    return true;
}
