#include "src/customers/OrderInfoButtons.h"

#include <gtest/gtest.h>

TEST(OrderInfoNoteButtons, EachButtonOpensItsTextWithItsCaptions)
{
    COrderInfoTexts texts;
    texts.orderMessage = "msg";
    texts.invoiceText = "inv";
    texts.orderNotes = "notes";
    texts.productionComments = "comments";
    texts.adContent = "content";
    texts.adManus = "manus";
    texts.kvOrderNotes = "kv notes";
    texts.kvProductionComments = "kv comments";

    AdReference print;
    print.kind = kAdRefPrint;
    print.id = 1600;
    print.adNumber = "0000000982-01";
    print.row = 0;
    AdReference internet = print;
    internet.kind = kAdRefInternet;
    internet.id = 4600;
    internet.adNumber = "0000000982-01-4607";

    struct Case
    {
        int button;
        const AdReference& ad;
        const char* orderNotesCaption;
        const char* commentsCaption;
        const char* caption;
        const char* text;
        const char* editingCaption;
        const char* editingText;
    };
    const Case cases[] = {
        {kOrderMessageButton, print, "", "", "Order Message:", "msg", "", ""},
        {kInvoiceTextButton, print, "", "", "Order Inv Text:", "inv", "", ""},
        {kOrderNotesButton, print, "Order Notes:", "", "Order Notes:", "notes", "KV Order Notes:", "kv notes"},
        {kProductionCommentsButton, print, "", "Production Comments:", "Production Comments:", "comments",
         "KV Production Comments:", "kv comments"},
        {kAdContentButton, print, "", "", "Ad Content", "content", "", ""},
        {kAdManusButton, print, "", "", "Ad Manus Text", "manus", "", ""},
        {kOrderNotesButton, internet, "Campaign Notes", "", "Campaign Notes", "notes", "KV Order Notes:", "kv notes"},
        {kProductionCommentsButton, internet, "", "Internal Notes", "Internal Notes", "comments", "", ""},
    };
    for (const Case& c : cases)
    {
        texts.orderNotesCaption = c.orderNotesCaption;
        texts.productionCommentsCaption = c.commentsCaption;
        COrderNoteDialogArgs args;
        ASSERT_TRUE(OrderNoteDialogArgs(c.button, c.ad, texts, args)) << c.button;
        EXPECT_EQ(args.caption, c.caption) << c.button;
        EXPECT_EQ(args.text, c.text) << c.button;
        EXPECT_EQ(args.editingCaption, c.editingCaption) << c.button;
        EXPECT_EQ(args.editingText, c.editingText) << c.button;
        EXPECT_EQ(args.internet, c.ad.IsInternet());
        EXPECT_EQ(args.adKey, c.ad.IsInternet() ? "0000000982-01" : "0000000982-01");
        EXPECT_EQ(args.idText, c.ad.IsInternet() ? "4600" : "1600");
    }
    COrderNoteDialogArgs args;
    EXPECT_FALSE(OrderNoteDialogArgs(kContactsButton, print, texts, args));
    EXPECT_FALSE(OrderNoteDialogArgs(kOrderMessageButton, AdReference(), texts, args));
    EXPECT_FALSE(CustomerButtonApplies(print, 2));
    EXPECT_FALSE(CustomerButtonApplies(AdReference(), 1));
    EXPECT_TRUE(CustomerButtonApplies(print, 1));
}
