#include "src/customers/ContactNotes.h"
#include "tests/support/DbTestFixture.h"

#include <gtest/gtest.h>

namespace
{
std::vector<CContactNoteRow> ThreeNotes()
{
    return {{30, "newest"}, {20, "middle"}, {10, "oldest"}};
}

/// The panel as the user sees it: text, then "<-", "->" and Delete enabled.
std::string Seen(const CContactNotesPanel& panel)
{
    const CContactNotesPanel::State& s = panel.GetState();
    return (s.setText ? s.text.ToStdString() : std::string("(kept)")) + (s.newerEnabled ? " <-" : " ..") +
           (s.olderEnabled ? " ->" : " ..") + (s.deleteEnabled ? " del" : " ...") + (s.editable ? " edit" : "");
}
}  // namespace

TEST(ContactNotesPanel, StepsThroughTheNotesNewestFirst)
{
    CContactNotesPanel panel;
    const std::vector<std::pair<std::function<void()>, std::string>> steps = {
        {[&] { panel.SetNotes(ThreeNotes()); }, "newest .. -> del"},
        {[&] { panel.Older(); }, "middle <- -> del"},
        {[&] { panel.Older(); }, "oldest <- .. del"},
        {[&] { panel.Older(); }, "(kept) <- .. del"},
        {[&] { panel.Newer(); }, "middle <- -> del"},
        {[&] { panel.Newer(); }, "newest .. -> del"},
        {[&] { panel.NewNote(); }, " .. .. ... edit"},
        {[&] { panel.SetNotes({}); }, "(kept) .. .. ... edit"},
    };
    int step = 0;
    for (const auto& s : steps)
    {
        s.first();
        EXPECT_EQ(Seen(panel), s.second) << "step " << step++;
    }
    EXPECT_TRUE(panel.IsNewNote());
}

TEST(ContactNotesPanel, OneNoteOffersNoStepping)
{
    CContactNotesPanel panel;
    panel.SetNotes({{5, "only"}});
    EXPECT_EQ(Seen(panel), "only .. .. del");
    EXPECT_EQ(panel.CurrentNoteId(), 5);
    EXPECT_FALSE(panel.IsNewNote());
}

TEST(ContactNotesLength, EmptyIsLeftAloneAndTheLimitCuts)
{
    EXPECT_EQ(CheckContactNoteLength("").save, -1);
    EXPECT_EQ(CheckContactNoteLength("x").save, 1);
    EXPECT_EQ(CheckContactNoteLength(wxString(2550, 'x')).save, 1);
    const COrderTextCheck over = CheckContactNoteLength(wxString(2551, 'x'));
    EXPECT_TRUE(over.cut);
    EXPECT_EQ(over.save, 0);
    EXPECT_EQ(over.text.length(), 2550u);
    EXPECT_EQ(over.message, "Contact Person Notes can't have more than 2550 characters.");
    EXPECT_EQ(over.caption, "Notes");
}

class ContactNotesDbTest : public DbTestFixture
{
};

TEST_F(ContactNotesDbTest, DeletingTheOnlyNoteAsksThenKeepsItsTextWithEveryButtonOff)
{
    const std::string select = CContactNotesPanel::NotesSql("2").ToStdString();
    EXPECT_EQ(select, "select NoteId as COL1,NoteText as COL2 from contactPersonNotes where OwnerLinkId = 2 order "
                      "by NoteId desc");
    m_service->Answer(select, ResultXml({{{"COL1", "7"}, {"COL2", "Prefers mail"}}}));
    CContactNotesPanel panel;
    panel.LoadNotes("2");
    EXPECT_EQ(Seen(panel), "Prefers mail .. .. del");

    const std::string remove = "DELETE FROM contactPersonNotes WHERE NOTEID = 7";
    m_service->AnswerWrite(remove, 0, true);
    EXPECT_FALSE(panel.DeleteCurrent("2"));  // No: nothing sent
    EXPECT_EQ(m_service->Sent().size(), 1u);

    m_service->Answer(select, ResultXml({}));
    m_prompt->Answer(wxYES);
    EXPECT_TRUE(panel.DeleteCurrent("2"));
    EXPECT_EQ(m_service->Sent()[1], remove);
    EXPECT_EQ(Seen(panel), "(kept) .. .. ...");
    EXPECT_EQ(Boxes(), std::vector<wxString>(2, "Are you sure you want to Delete this Note? "));
}

TEST_F(ContactNotesDbTest, NotesNotReadLeaveNothingToDeleteAndNoNewNoteToSendAgain)
{
    const std::string select = CContactNotesPanel::NotesSql("2").ToStdString();
    m_service->Answer(select, ResultXml({{{"COL1", "7"}, {"COL2", "Prefers mail"}}, {{"COL1", "5"}, {"COL2", "Old"}}}));
    CContactNotesPanel panel;
    ASSERT_TRUE(panel.LoadNotes("2"));
    // The record's save took the new note; reading the notes back fails.
    panel.NewNote();
    m_service->Fail(select);
    EXPECT_FALSE(panel.LoadNotes("2"));
    EXPECT_FALSE(panel.IsNewNote()) << "the next save would send the stored note once more";
    EXPECT_TRUE(panel.Notes().empty());
    EXPECT_EQ(Seen(panel), "(kept) .. .. ...");
    EXPECT_EQ(Boxes(), std::vector<wxString>{kWebserviceProblem});
    m_service->ClearSent();
    EXPECT_FALSE(panel.DeleteCurrent("2"));
    EXPECT_TRUE(m_service->Sent().empty());
}
