#pragma once
/// Name-keyed maps of the lookup tables: names that differ only in case are
/// one key, and a name orders before every longer name that begins with it.
#include <wx/string.h>
#include <cstdint>
#include <cwctype>
#include <map>

/// A letter of a table's name as names are matched: A-Z by the ASCII rule
/// whatever the user's language (a Turkish locale would lower "I" to a
/// dotless "ı", and "FINISHED" would be no "Finished"), other letters by the
/// locale's rule, which is the same in every language for them.
inline wint_t FoldedNameLetter(wxUniChar::value_type c)
{
    if (c < 0x80)
        return static_cast<wint_t>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
    return std::towlower(static_cast<wint_t>(c));
}

struct CaseInsensitiveLess
{
    bool operator()(const wxString& a, const wxString& b) const
    {
        const size_t n = std::min(a.length(), b.length());
        auto ia = a.begin();
        auto ib = b.begin();
        for (size_t i = 0; i < n; ++i, ++ia, ++ib)
        {
            const wint_t ca = FoldedNameLetter((*ia).GetValue());
            const wint_t cb = FoldedNameLetter((*ib).GetValue());
            if (ca != cb)
                return ca < cb;
        }
        return a.length() < b.length();
    }
};

using CaseInsensitiveMap = std::map<wxString, int32_t, CaseInsensitiveLess>;
