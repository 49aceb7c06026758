/*
 * Checks how order texts and account notes are saved, using fakes that record what reaches them.
 * The first tests give COrderTextsModel and SaveNotesCategory plain callbacks with answers fixed
 * beforehand, so it shows which write was asked for and what followed from its result. The last
 * fixture makes the same two calls through the database writers over a fake service, and checks
 * the wording of failures and the number of sends. Save reads the stored text before it writes,
 * and what Opened was given decides whether the two differ. A save that counts as done shows its
 * text on the panel or leaves the note in session state.
 */
#include "src/dialogmodels/DialogsState.h"
#include "src/dialogmodels/NotesAndOrderTexts.h"

#include "Common/Base/SessionState.h"
#include "Common/Db/WebserviceErrors.h"
#include "tests/support/DbTestFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace
{
// Each setter adds its field's prefix and the first eight characters of the text to one list, so a
// test sees which field was set, how often and in what order. Texts that are compared in full have
// to fit: "theirs" and "second" do, while "Deliver by noon" would be cut to "Deliver ".
class Panel : public IOrderInfoPanel
{
public:
    void SetAdManusText(const wxString& t) override { calls.push_back("manus:" + t.Left(8)); }
    void SetInvoiceText(const wxString& t) override { calls.push_back("invoice:" + t.Left(8)); }
    void SetOrderNotesValue(const wxString& t) override { calls.push_back("notes:" + t.Left(8)); }
    void SetProductionCommentsValue(const wxString& t) override { calls.push_back("comments:" + t.Left(8)); }
    std::vector<wxString> calls;
};

/// Writers that record "blob <kind> <type>" or "notes <order>" and answer
/// `ok`; their read of what is stored ends as `read` with `stored`.
COrderTextWriters Writers(std::vector<wxString>& log, bool ok, const std::array<wxString, 8>& stored = {},
                          StoredRead read = StoredRead::Read)
{
    // `stored` is captured by value, so a set of writers keeps the texts it was made with even if
    // the caller's array changes later. `log` is captured by reference and has to outlive the
    // writers.
    COrderTextWriters w;
    w.read = [stored, read](const wxString&, int, int32_t, std::array<wxString, 8>& texts) {
        texts = stored;
        return read;
    };
    // The Settle argument is never called; the outcome goes back through the return value alone.
    // The call is logged before it is answered, so a failed write appears in the log too.
    w.blob = [&log, ok](const wxString& ad, int kind, int type, const wxString&, const Settle&) {
        log.push_back(wxString::Format("blob %s %d %d", ad, kind, type));
        return ok;
    };
    // Notes are keyed by the order and not by the ad, hence the shorter entry: order "7" gives
    // "notes 7".
    w.orderNotes = [&log, ok](const wxString& order, const wxString&, const Settle&) {
        log.push_back("notes " + order);
        return ok;
    };
    return w;
}
}  // namespace

// Each editable text is written whole: one another workstation saved since
// the page showed it is not written over. The user is told, the page gets
// what is stored, and a second Save writes knowingly.
TEST(OrderTextsTest, ATextAnotherWorkstationSavedIsNotWrittenOver)
{
    ScopedTestPrompt prompt;
    // `storedAt` is the slot, out of the eight the read fills, that holds the text a row edits.
    // Both invoice rows use slot 5 although one writes kind 0 and the other kind 2, so the
    // internet flag changes where the text is written but not where it is looked up.
    const struct
    {
        const char* first;
        const char* second;
        bool internet;
        size_t storedAt;
        const char* written;
        const char* panel;  ///< the page's field, then what it shows
    } cases[] = {
        {"Order Inv Text:", "", false, 5, "blob 982 0 2", "invoice:"},
        {"Order Inv Text:", "", true, 5, "blob 982 2 2", "invoice:"},
        {"Ad Manus Text", "", false, 7, "blob 982 0 3", "manus:"},
        {"Order Message", "KV Production Comments:", false, 2, "blob 982 0 1", "comments:"},
        {"Order Message", "KV Order Notes:", false, 4, "notes 7", "notes:"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(wxString(c.first) + c.second + (c.internet ? " internet" : ""));
        std::array<wxString, 8> stored;
        stored[c.storedAt] = "theirs";
        // Marks the rows that edit a second text; the refused and failed reads below use it to
        // decide what was on show there when the page opened.
        const bool two = *c.second != 0;
        const wxString mine = "mine";
        {
            prompt->Clear();
            std::vector<wxString> log;
            Panel panel;
            COrderTextsModel model("982", "7", c.first, c.second, c.internet, false, true);
            // The model now takes "shown" as the text on the page, while the writers read back
            // "theirs". That difference is what stops the first Save, so Opened has to come before
            // it.
            model.Opened("shown", "shown", 0);
            stored[c.storedAt] = "theirs";
            const COrderTextWriters writers = Writers(log, true, stored);
            // The log, the panel and the prompt are shared by both Saves of this block, so they
            // are checked here before the second one adds to them.
            EXPECT_FALSE(model.Save(mine, mine, writers, &panel));
            EXPECT_TRUE(log.empty());
            EXPECT_EQ(panel.calls, std::vector<wxString>{wxString(c.panel) + "theirs"});
            ASSERT_EQ(prompt->Shown().size(), 1u);
            EXPECT_TRUE(prompt->Shown()[0].message.StartsWith("Another workstation changed the text"));
            // The writers still read back "theirs", yet this Save goes through because the user
            // has been shown that text by now. One log entry and a box count still at 1 prove that
            // two Saves made one write and asked no second time.
            EXPECT_TRUE(model.Save(mine, mine, writers, &panel));
            EXPECT_EQ(log, std::vector<wxString>{c.written});
            EXPECT_EQ(prompt->Shown().size(), 1u);
        }
        // A read the service refused is a best effort; one without an answer
        // is no value: nothing is written, and the outage is told.
        for (const StoredRead read : {StoredRead::Refused, StoredRead::Failed})
        {
            // The fake fills in "theirs" for both outcomes, so a model that compared the texts
            // without looking at the outcome would wrongly stop on a refused read as well.
            const bool goesOn = read == StoredRead::Refused;
            prompt->Clear();
            std::vector<wxString> log;
            Panel panel;
            COrderTextsModel model("982", "7", c.first, c.second, c.internet, false, true);
            model.Opened("shown", two ? "shown" : "", 0);
            // The return value, IsSaved and the log have to agree. A refused read gives true, one
            // write and no box; a failed read gives false, no write and one box.
            EXPECT_EQ(model.Save(mine, mine, Writers(log, true, stored, read), &panel), goesOn);
            EXPECT_EQ(model.IsSaved(), goesOn);
            EXPECT_EQ(log, goesOn ? std::vector<wxString>{c.written} : std::vector<wxString>{});
            EXPECT_EQ(prompt->Shown().size(), goesOn ? 0u : 1u);
        }
    }
}

TEST(CustomerNotesTest, ACategorySendsItsTextInItsPlaceAndItsNumber)
{
    // A successful save leaves its note in session state, so the state is reset first to keep
    // tests from seeing each other's notes.
    ResetSessionState();
    const struct
    {
        // The name is matched exactly, including case: "Image Bank" is number 5, while "image
        // bank" gets 0 just as "Static" does. Number 0 is not an error here; the call is still
        // sent, with no text in its five places.
        const char* category;
        int number;
    } cases[] = {{"Customer Notes", 1},  {"Contact regarding Ad Material", 2}, {"Graphical Profiles/template", 3},
                 {"Contact regarding Proofing", 4}, {"Image Bank", 5}, {"image bank", 0}, {"Static", 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.category);
        std::vector<wxString> sent;
        const bool ok = SaveNotesCategory(
            "100", c.category, "note",
            [&sent](const wxString& a, const wxString& n1, const wxString& n2, const wxString& n3,
                    const wxString& n4, const wxString& n5, const wxString& selector) {
                // The account comes first, the five notes follow and the selector is last. Index i
                // of `sent` is therefore the place of category number i, which the loop below
                // relies on.
                sent = {a, n1, n2, n3, n4, n5, selector};
                return true;
            });
        EXPECT_TRUE(ok);
        // Stops the case if the callback never ran, because `sent` would be empty and the indexing
        // below would go out of bounds.
        ASSERT_EQ(sent.size(), 7u);
        EXPECT_EQ(sent[0], "100");
        // Also proves that the other places stay empty. For "Image Bank" the note is found at
        // index 5 and nowhere in 1 to 4; for number 0 it is found nowhere.
        for (int i = 1; i <= 5; ++i)
            EXPECT_EQ(sent[static_cast<size_t>(i)], i == c.number ? "note" : "") << i;
        EXPECT_EQ(sent[6], wxString::Format("%d", c.number));
    }
}

TEST(CustomerNotesTest, OnlyASuccessfulSaveHandsTheNoteOver)
{
    ResetSessionState();
    auto answer = [](bool ok) {
        return [ok](const wxString&, const wxString&, const wxString&, const wxString&, const wxString&,
                    const wxString&, const wxString&) { return ok; };
    };
    // The failing save has to come first, while the session state is still as the reset left it.
    // After a successful one, the category would read "Image Bank" whether or not the failure had
    // stored it.
    EXPECT_FALSE(SaveNotesCategory("100", "Image Bank", "lost", answer(false)));
    EXPECT_EQ(LastSavedNotesCategory.Get(), "");
    EXPECT_TRUE(SaveNotesCategory("100", "Image Bank", "kept", answer(true)));
    EXPECT_EQ(LastSavedNotesCategory.Get(), "Image Bank");
    EXPECT_EQ(LastSavedNotesText.Get(), "kept");
}

TEST(CustomerNotesTest, LimitsAndTheCloseQuestion)
{
    // The limit is exclusive: 3999 characters are the longest text that may be saved.
    EXPECT_TRUE(NotesTextSavable(wxString(3999, 'x')));
    EXPECT_FALSE(NotesTextSavable(wxString(4000, 'x')));
    // The question depends on two things: the text differs from the one it is compared with, and
    // the first argument is false. When that is true, even a changed text closes without asking.
    EXPECT_FALSE(CloseNeedsQuestion(false, "same", "same"));
    EXPECT_TRUE(CloseNeedsQuestion(false, "changed", "same"));
    EXPECT_FALSE(CloseNeedsQuestion(true, "changed", "same"));
}

TEST(OrderTextsTest, LongTextsAreCutWithTheirMessages)
{
    const COrderTextsModel comments("982", "7", "Order Message", "KV Production Comments:", false, false, true);
    const COrderTextsModel notes("982", "7", "Order Message", "KV Order Notes:", false, false, true);
    const COrderTextsModel invoice("982", "", "Order Inv Text:", "", false, false, true);
    // `save` follows the length: 1 below the limit, -1 exactly at it, and 0 once the text is cut.
    // A cut goes to one below the limit, so 255 characters of comments become 253, not 254, and a
    // text of that length gives 1 again.
    const struct
    {
        const char* what;
        COrderTextCheck check;
        int save;
        int cutTo;  ///< -1: not cut
        const char* message;
    } cases[] = {
        {"comments 253", comments.SecondTextChanged(wxString(253, 'c')), 1, -1, ""},
        {"comments 254", comments.SecondTextChanged(wxString(254, 'c')), -1, -1, ""},
        {"comments 255", comments.SecondTextChanged(wxString(255, 'c')), 0, 253,
         "Kestrovan Production Comments can't have more than 254 characters."},
        {"notes 511", notes.SecondTextChanged(wxString(511, 'n')), 1, -1, ""},
        {"notes 512", notes.SecondTextChanged(wxString(512, 'n')), -1, -1, ""},
        {"notes 513", notes.SecondTextChanged(wxString(513, 'n')), 0, 511,
         "Kestrovan Order Notes can't have more than 512 characters."},
        {"invoice 511", invoice.FirstTextChanged(wxString(511, 'i')), 1, -1, ""},
        {"invoice 512", invoice.FirstTextChanged(wxString(512, 'i')), -1, -1, ""},
        {"invoice of 600 edited", invoice.FirstTextChanged(wxString(599, 'i')), 0, 511,
         "Invoice text can not exceed more than 512 characters."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.check.save, c.save);
        // The cut flag is compared in each row, so a row with -1 also proves that a text at its
        // limit is left alone.
        EXPECT_EQ(c.check.cut, c.cutTo >= 0);
        if (c.cutTo >= 0)
        {
            EXPECT_EQ(c.check.text.length(), static_cast<size_t>(c.cutTo));
        }
        EXPECT_EQ(c.check.message, c.message);
    }
    // The caption is the label given to the constructor, which differs from the wording inside the
    // message.
    EXPECT_EQ(comments.SecondTextChanged(wxString(300, 'c')).caption, "KV Production Comments:");
    EXPECT_EQ(invoice.FirstTextChanged(wxString(600, 'i')).caption, "Order Inv Text:");
}

TEST(OrderTextsTest, WhatIsEditableAndHowLong)
{
    // The last constructor argument decides for the invoice text only: the manuscript is editable
    // without it, and the order message is not editable even with it.
    EXPECT_TRUE(COrderTextsModel("1", "", "Order Inv Text:", "", false, false, true).FirstEditable());
    EXPECT_FALSE(COrderTextsModel("1", "", "Order Inv Text:", "", false, false, false).FirstEditable());
    const COrderTextsModel manus("1", "", "Ad Manus Text", "", false, false, false);
    EXPECT_TRUE(manus.FirstEditable());
    EXPECT_EQ(manus.FirstInputLimit(), 9999);
    const COrderTextsModel message("1", "", "Order Message", "", false, false, true);
    EXPECT_FALSE(message.FirstEditable());
    EXPECT_EQ(message.FirstInputLimit(), 160);
    // A first text that cannot be edited gives -1, so a change to it neither offers Save nor cuts
    // anything.
    EXPECT_EQ(message.FirstTextChanged("x").save, -1);
    // The first label is a meaningless "X" to show that this limit follows from the second label
    // alone. The values are the same 254 and 512 at which the texts are cut.
    EXPECT_EQ(COrderTextsModel("1", "7", "X", "KV Production Comments:", false, false, true).SecondInputLimit(), 254);
    EXPECT_EQ(COrderTextsModel("1", "7", "X", "KV Order Notes:", false, false, true).SecondInputLimit(), 512);
    EXPECT_EQ(message.Title(), "AdNumber : 1");
}

TEST(OrderTextsTest, SavedAndShownOnlyAfterASuccessfulWriteOrWhenNothingIsStored)
{
    // An empty `written` means no writer may be called, an empty `panel` that nothing may be
    // shown. The kind in the blob entry comes from the flags: 0 with neither, 1 with preprint, 2
    // with internet.
    const struct
    {
        const char* first;
        const char* second;
        bool internet, preprint;
        const char* written;
        const char* panel;
    } cases[] = {
        {"Order Inv Text:", "", false, false, "blob 982 0 2", "invoice:first"},
        {"Order Inv Text:", "", true, false, "blob 982 2 2", "invoice:first"},
        {"Ad Manus Text", "", false, true, "blob 982 1 3", "manus:first"},
        {"Ad Manus Text", "", true, false, "", "manus:first"},  // an internet manuscript is only shown
        {"Order Message", "", false, false, "", ""},
        {"Order Message", "KV Production Comments:", false, false, "blob 982 0 1", "comments:second"},
        {"Order Message", "KV Order Notes:", false, false, "notes 7", "notes:second"},
    };
    for (bool ok : {true, false})
        for (const auto& c : cases)
        {
            SCOPED_TRACE(wxString::Format("%s / %s, write %s", c.first, c.second, ok ? "works" : "fails"));
            // Opened is not called here, and the default writers read back eight empty texts, so
            // no difference to stored text holds up the write.
            COrderTextsModel model("982", "7", c.first, c.second, c.internet, c.preprint, true);
            std::vector<wxString> log;
            Panel panel;
            const bool saved = model.Save("first", "second", Writers(log, ok), &panel);
            const bool writes = *c.written != '\0';
            EXPECT_EQ(log, writes ? std::vector<wxString>{c.written} : std::vector<wxString>{});
            // Without a write the writers' answer cannot matter. The internet manuscript counts as
            // saved even in the round where writes fail, and a plain order message is not saved in
            // either round.
            EXPECT_EQ(saved, writes ? ok : *c.panel != '\0');
            EXPECT_EQ(model.IsSaved(), saved);
            EXPECT_EQ(panel.calls, saved ? std::vector<wxString>{c.panel} : std::vector<wxString>{});
        }
    // Save is offered for it all the same.
    EXPECT_EQ(COrderTextsModel("982", "", "Ad Manus Text", "", true, false, true).FirstTextChanged("x").save, 1);
    EXPECT_EQ(COrderTextsModel("982", "", "Ad Manus Text", "", false, false, true).FirstTextChanged("x").save, 1);
}

// The order notes and the account notes, written through the service: a
// refusal is told once, each road in its words (the order notes' refusal
// used to say nothing at all, and Save just stayed enabled); an answer lost
// twice is not known, and nothing is saved or handed over but what landed.
class NotesWritersTest : public DbTestFixture
{
protected:
    void SetUp() override
    {
        DbTestFixture::SetUp();
        // The texts stored are the ones shown: none.
        m_service->blobTexts.emplace();
    }
};

TEST_F(NotesWritersTest, ARefusedSaveIsToldOnceInItsRoadsWords)
{
    const wxString notKnownOrder = "The service did not answer: whether the order notes were saved is not known. "
                                   "Look in the order's notes before doing it again.";
    const wxString notKnownAccount = "The service did not answer: whether the notes were saved is not known. Look "
                                     "in the customer's notes before doing it again.";
    // `sends` counts the procedure calls one save makes. With status 28 the account notes go out
    // twice before the user is told, the order notes once. For a refusal, the order notes show the
    // service's words alone, while the account notes put them after their own sentence.
    const struct
    {
        bool orderNotes;
        int status;
        int isError;
        const char* words;  ///< the service's own words of a refusal
        bool saved;
        size_t sends;
        wxString box;  ///< empty: none
    } cases[] = {
        {true, 0, 0, "", true, 1, ""},
        {true, 0, 1, "", false, 1, kWebserviceProblem},
        {true, 0, 1, "The order is closed", false, 1, "The order is closed"},
        // Lost: the notes are read back, not sent again.
        {true, 28, 0, "", false, 1, notKnownOrder},
        {false, 0, 0, "", true, 1, ""},
        {false, 0, 1, "", false, 1, "The notes were not saved."},
        {false, 0, 1, "The account is closed", false, 1, "The notes were not saved: The account is closed"},
        {false, 28, 0, "", false, 2, notKnownAccount},
    };
    for (const auto& c : cases)
    {
        const std::string name = std::string(c.orderNotes ? "order notes " : "account notes ") +
                                 std::to_string(c.status) + " " + std::to_string(c.isError) + " " + c.words;
        m_prompt->Clear();
        // The fake service is shared by the cases and its list keeps growing, so each case
        // measures only what it adds.
        const size_t before = m_service->Procedures().size();
        const CWebserviceErrorScope piece;
        Panel panel;
        bool saved = false;
        if (c.orderNotes)
        {
            // The answer has to be set before the save, which asks for it at once.
            m_service->AnswerProcedure("PI_KV_ORDERNOTES", c.status, c.isError, {"1"}, c.words);
            COrderTextsModel model("A1", "O-7", "Order Message", kOrderNotesLabel, false, false, true);
            saved = model.Save("", "Deliver by noon", DatabaseOrderTextWriters(), &panel);
            EXPECT_EQ(model.IsSaved(), c.saved) << name;
        }
        else
        {
            m_service->AnswerProcedure("PI_KV_ACCOUNTNOTES", c.status, c.isError, {"1"}, c.words);
            saved = SaveNotesCategory("160", "Image Bank", "Archive", DatabaseAccountNotesWriter());
        }
        EXPECT_EQ(saved, c.saved) << name;
        EXPECT_EQ(m_service->Procedures().size(), before + c.sends) << name;
        // The account notes have no panel, so only a successful order note may leave an entry; a
        // lost answer leaves none.
        EXPECT_EQ(panel.calls.size(), c.saved && c.orderNotes ? 1u : 0u) << name;
        EXPECT_EQ(Boxes(), c.box.empty() ? std::vector<wxString>{} : std::vector<wxString>{c.box}) << name;
    }
}
