#pragma once
/// Name-keyed maps of the lookup tables: names that differ only in case are
/// one key, and a name orders before every longer name that begins with it.
#include <wx/string.h>
#include <cstdint>
#include <cwctype>
#include <map>

struct CaseInsensitiveLess
{
    bool operator()(const wxString& a, const wxString& b) const
    {
        const size_t n = std::min(a.length(), b.length());
        auto ia = a.begin();
        auto ib = b.begin();
        for (size_t i = 0; i < n; ++i, ++ia, ++ib)
        {
            const wint_t ca = std::towlower(static_cast<wint_t>((*ia).GetValue()));
            const wint_t cb = std::towlower(static_cast<wint_t>((*ib).GetValue()));
            if (ca != cb)
                return ca < cb;
        }
        return a.length() < b.length();
    }
};

using CaseInsensitiveMap = std::map<wxString, int32_t, CaseInsensitiveLess>;
