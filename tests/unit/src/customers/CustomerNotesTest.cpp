#include "src/customers/CustomerNotes.h"
#include "tests/support/DbTestFixture.h"

#include <gtest/gtest.h>

#include <vector>

TEST(CustomerNotesModel, TheLengthRuleEnablesSaveUpToTheLimitUnlessSuspended)
{
    CCustomerNotesModel model;
    EXPECT_EQ(model.TextChanged(0, "").save, 1);
    EXPECT_EQ(model.TextChanged(4, wxString(4000, 'x')).save, 1);
    const COrderTextCheck over = model.TextChanged(2, wxString(4001, 'x'));
    EXPECT_TRUE(over.cut);
    EXPECT_EQ(over.save, 0);
    EXPECT_EQ(over.text.length(), 4000u);
    EXPECT_EQ(over.message, "Notes can't have more than 4000 characters.");
    EXPECT_EQ(over.caption, "Graphical Profiles/template");
    model.SetSuspended(true);
    EXPECT_EQ(model.TextChanged(2, wxString(4001, 'x')).save, -1);
    EXPECT_FALSE(model.TextChanged(2, wxString(4001, 'x')).cut);
}

TEST(CustomerNotesModel, CloseAsksOnlyForUnsavedChangesOfAnEditor)
{
    CCustomerNotesModel model;
    const CCustomerNotesModel::Texts loaded = {"a", "b", "c", "d", "e"};
    model.SetLoadedTexts(loaded);
    CCustomerNotesModel::Texts changed = loaded;
    changed[3] = "d!";
    struct Case
    {
        const char* what;
        const CCustomerNotesModel::Texts& texts;
        bool canEdit, saveEnabled, asks;
    };
    const Case cases[] = {
        {"changed", changed, true, true, true},
        {"typed back to the loaded text", loaded, true, true, false},
        {"Save not enabled", changed, true, false, false},
        {"no edit right", changed, false, true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(model.CloseNeedsQuestion(c.texts, c.canEdit, c.saveEnabled), c.asks) << c.what;

    std::vector<wxString> writes;
    bool refuse = false;
    const AccountNotesWriter writer = [&](const wxString&, const wxString& n1, const wxString& n2, const wxString& n3,
                                          const wxString& n4, const wxString& n5, const wxString& selector) {
        writes.push_back(selector + ":" + n1 + n2 + n3 + n4 + n5);
        return !refuse;
    };
    EXPECT_TRUE(model.Save("160", changed, true, writer));
    EXPECT_FALSE(model.CloseNeedsQuestion(changed, true, true)) << "saved since the load";
    // Only the note changed goes, by its number: the other four stay as
    // another workstation may have saved them since the load.
    EXPECT_EQ(writes, std::vector<wxString>{"4:d!"});

    // A refused note stops the save; what went before it counts as saved,
    // so the next Save sends only what is still to go.
    CCustomerNotesModel again;
    again.SetLoadedTexts(loaded);
    CCustomerNotesModel::Texts two = loaded;
    two[0] = "";
    two[4] = "e!";
    writes.clear();
    refuse = true;
    EXPECT_FALSE(again.Save("160", two, true, writer));
    EXPECT_TRUE(again.CloseNeedsQuestion(two, true, true));
    refuse = false;
    EXPECT_TRUE(again.Save("160", two, true, writer));
    EXPECT_EQ(writes, (std::vector<wxString>{"1:", "1:", "5:e!"}));
}

TEST(CustomerNotesModel, EditorCaptionsNameTheirCategory)
{
    for (int category = 0; category < kAccountNoteCount; ++category)
        EXPECT_EQ(CCustomerNotesModel::CategoryOfCaption(AccountNoteCaption(category)), category);
    EXPECT_EQ(CCustomerNotesModel::CategoryOfCaption("customer notes"), -1);
}

class CustomerNotesDbTest : public DbTestFixture
{
};

TEST_F(CustomerNotesDbTest, SavingWithoutTheRightShowsThePrivilegeBoxAndWritesNothing)
{
    CCustomerNotesModel model;
    bool written = false;
    const AccountNotesWriter writer = [&written](const wxString&, const wxString&, const wxString&,
                                                 const wxString&, const wxString&, const wxString&,
                                                 const wxString&) { return written = true; };
    EXPECT_FALSE(model.Save("160", {}, false, writer));
    EXPECT_FALSE(written);
    EXPECT_EQ(Boxes(), std::vector<wxString>{"User doesn't have sufficient Privileges."});
}

TEST_F(CustomerNotesDbTest, LoadingTakesTheFirstRowAndAnAccountWithoutNotesStaysEmpty)
{
    m_service->Answer(CCustomerNotesModel::NotesSql("160").ToStdString(),
                      ResultXml({{{"COL1", "Pays late"}, {"COL2", "Ann"}, {"COL5", "Spring shoot"}}}));
    CCustomerNotesModel model;
    CCustomerNotesModel::Texts texts;
    ASSERT_TRUE(model.Load("160", texts));
    EXPECT_EQ(texts, (CCustomerNotesModel::Texts{"Pays late", "Ann", "", "", "Spring shoot"}));
    EXPECT_EQ(model.LoadedTexts(), texts);
    CCustomerNotesModel::Texts none;
    EXPECT_FALSE(model.Load("161", none));
    EXPECT_EQ(none, CCustomerNotesModel::Texts());
}

TEST_F(CustomerNotesDbTest, NotesNotReadAreNoEmptyNotesAndNothingIsSavedOverThem)
{
    const std::string select = CCustomerNotesModel::NotesSql("160").ToStdString();
    m_service->Fail(select);
    CCustomerNotesModel model;
    CCustomerNotesModel::Texts texts;
    EXPECT_FALSE(model.Load("160", texts));
    EXPECT_TRUE(model.ReadFailed());
    EXPECT_EQ(Boxes(), std::vector<wxString>{kWebserviceProblem}) << "told once";

    int writes = 0;
    const AccountNotesWriter writer = [&writes](const wxString&, const wxString&, const wxString&, const wxString&,
                                                const wxString&, const wxString&, const wxString&) {
        ++writes;
        return true;
    };
    texts[0] = "Typed into what looked empty";
    EXPECT_FALSE(model.Save("160", texts, true, writer));
    EXPECT_EQ(writes, 0) << "the stored notes are not written over";
    EXPECT_EQ(Boxes().size(), 1u) << "no privilege box either";

    // Read once more, the notes are what a save compares with again.
    m_service->Answer(select, ResultXml({{{"COL1", "Pays late"}}}));
    ASSERT_TRUE(model.Load("160", texts));
    EXPECT_FALSE(model.ReadFailed());
    texts[1] = "Ann";
    EXPECT_TRUE(model.Save("160", texts, true, writer));
    EXPECT_EQ(writes, 1);
}
