#include "Common/RefData/ACorvexTable.h"
#include "Common/RefData/CaseInsensitiveMap.h"

bool ACorvexTable::SameName(const wxString& a, const wxString& b)
{
    if (a.length() != b.length())
        return false;
    auto ia = a.begin();
    auto ib = b.begin();
    for (; ia != a.end(); ++ia, ++ib)
        if (FoldedNameLetter((*ia).GetValue()) != FoldedNameLetter((*ib).GetValue()))
            return false;
    return true;
}
