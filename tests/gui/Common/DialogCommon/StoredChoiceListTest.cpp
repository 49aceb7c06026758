// A list showing a stored value shows that value's own entry, in a sorted
// list too, among entries that differ only in case or a trailing blank.
#include "Common/DialogCommon/StoredText.h"

#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/frame.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
struct ShownLists
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "Lists");
    wxChoice* plain = new wxChoice(frame, wxID_ANY);
    wxComboBox* sorted = new wxComboBox(frame, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0, nullptr,
                                        wxCB_READONLY | wxCB_SORT);
    ~ShownLists() { frame->Destroy(); }
};

const std::vector<CStoredChoice::Entry> kLookalikes = {
    {"Proof", "3"}, {"PROOF", "7"}, {"Final ", "8"}, {"final", "9"}, {"FINAL", "10"}, {"Proof", "11"}};
}  // namespace

TEST(StoredChoiceList, ShowsTheStoredEntryAmongLookalikes)
{
    ShownLists lists;
    for (wxItemContainer* list : {static_cast<wxItemContainer*>(lists.plain),
                                  static_cast<wxItemContainer*>(lists.sorted)})
        for (const char* stored : {"3", "7", "8", "9", "10", "11", "42"})
        {
            SCOPED_TRACE(std::string(stored) + (list->IsSorted() ? " sorted" : " plain"));
            const CStoredChoice choice(kLookalikes, stored);
            const std::vector<int> places = ShowStoredChoice(list, choice);
            ASSERT_EQ(places.size(), choice.Entries().size());
            const int shown = list->GetSelection();
            ASSERT_NE(shown, wxNOT_FOUND);
            EXPECT_EQ(list->GetString(shown), choice.Entries()[choice.StoredIndex()].text);
            // Each entry's place holds its own text, no place twice: data
            // attached there is the entry's own.
            std::vector<int> sortedPlaces = places;
            std::sort(sortedPlaces.begin(), sortedPlaces.end());
            EXPECT_EQ(std::adjacent_find(sortedPlaces.begin(), sortedPlaces.end()), sortedPlaces.end());
            for (size_t i = 0; i < places.size(); ++i)
                EXPECT_EQ(list->GetString(places[i]), choice.Entries()[i].text);
        }
}

// A name read from a row is selected as it is spelt, not by the toolkit's
// search that ignores case by the user's language.
TEST(StoredChoiceList, SelectsTheEntrySpeltAsTheName)
{
    ShownLists lists;
    for (wxItemContainer* list : {static_cast<wxItemContainer*>(lists.plain),
                                  static_cast<wxItemContainer*>(lists.sorted)})
    {
        for (const CStoredChoice::Entry& entry : kLookalikes)
            list->Append(entry.text);
        for (const char* name : {"Proof", "PROOF", "Final ", "final", "FINAL"})
        {
            SCOPED_TRACE(std::string(name) + (list->IsSorted() ? " sorted" : " plain"));
            list->SetSelection(wxNOT_FOUND);
            EXPECT_TRUE(SelectShownText(list, name));
            ASSERT_NE(list->GetSelection(), wxNOT_FOUND);
            EXPECT_EQ(list->GetString(list->GetSelection()), wxString(name));
        }
        // A name no entry shows leaves the selection as it was.
        list->SetSelection(0);
        for (const char* name : {"proof", "Final", "FINAL "})
        {
            SCOPED_TRACE(name);
            EXPECT_FALSE(SelectShownText(list, name));
            EXPECT_EQ(list->GetSelection(), 0);
        }
    }
}
