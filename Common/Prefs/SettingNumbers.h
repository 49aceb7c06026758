#pragma once
/// Numbers stored settings hold as text (the user's, a production group's,
/// an outsourcing one).
#include "Common/Prefs/CProdGroupPrefs.h"

#include <wx/string.h>

#include <cstdint>

/// The setting `name`'s text read whole: `fallback` when it is empty or no
/// whole number ("2px", "1e3", "12 34", past the range), the latter logged
/// once a run naming the setting and the text.
int32_t ReadSettingInt(const wxString& name, const wxString& text, int32_t fallback);
/// A production group's entry read as ReadSettingInt reads it.
int32_t ProdGroupSettingInt(const CProdGroupPrefs& group, CProdGroupPrefs::Entry entry, int32_t fallback);
