#include "Common/DialogCommon/StoredText.h"

#include <wx/ctrlsub.h>
#include <wx/textctrl.h>

#include <algorithm>

void ShowStoredText(wxTextCtrl* field, unsigned long limit, const wxString& stored)
{
    if (!field)
        return;
    if (limit > 0)
        field->SetMaxLength(std::max<unsigned long>(limit, stored.length()));
    if (field->GetValue() != stored)
        field->ChangeValue(stored);
}

std::vector<int> ShowStoredChoice(wxItemContainer* list, const CStoredChoice& choice)
{
    std::vector<int> places;
    if (!list)
        return places;
    list->Clear();
    for (const CStoredChoice::Entry& entry : choice.Entries())
        list->Append(entry.text);
    // A sorted list holds the entries in its own order: each is found by its
    // text (equal texts in turn), or the stored value's place would show
    // whichever entry sorted there.
    std::vector<bool> taken(list->GetCount(), false);
    for (size_t i = 0; i < choice.Entries().size(); ++i)
    {
        int place = list->IsSorted() ? wxNOT_FOUND : static_cast<int>(i);
        for (unsigned j = 0; list->IsSorted() && j < list->GetCount(); ++j)
            if (!taken[j] && list->GetString(j) == choice.Entries()[i].text)
            {
                place = static_cast<int>(j);
                break;
            }
        if (place != wxNOT_FOUND && static_cast<size_t>(place) < taken.size())
            taken[place] = true;
        places.push_back(place);
    }
    const int stored = choice.StoredIndex();
    list->SetSelection(stored >= 0 && static_cast<size_t>(stored) < places.size() ? places[stored] : wxNOT_FOUND);
    return places;
}

bool SelectShownText(wxItemContainer* list, const wxString& text)
{
    if (!list)
        return false;
    for (unsigned i = 0; i < list->GetCount(); ++i)
        if (list->GetString(i) == text)
        {
            list->SetSelection(static_cast<int>(i));
            return true;
        }
    return false;
}
