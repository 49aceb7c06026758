#include "Common/RefData/ACorvexTable.h"
#include <cwctype>

bool ACorvexTable::SameName(const wxString& a, const wxString& b)
{
    if (a.length() != b.length())
        return false;
    auto ia = a.begin();
    auto ib = b.begin();
    for (; ia != a.end(); ++ia, ++ib)
        if (std::towlower(static_cast<wint_t>((*ia).GetValue())) != std::towlower(static_cast<wint_t>((*ib).GetValue())))
            return false;
    return true;
}
