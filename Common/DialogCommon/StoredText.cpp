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

void ShowStoredChoice(wxItemContainer* list, const CStoredChoice& choice)
{
    if (!list)
        return;
    list->Clear();
    for (const CStoredChoice::Entry& entry : choice.Entries())
        list->Append(entry.text);
    list->SetSelection(choice.StoredIndex());
}
