#pragma once
/// The margins the bleed-information dialog shows for the selected ad: those
/// of the ad's page type, or of the preprint's type, in the user's unit.
#include "Common/RefData/CBleedMarginInfo.h"

#include <wx/string.h>
#include <array>
#include <optional>

/// The margins of a preprint type by name (`key`, any case) or of the page
/// type of the ad whose database id is `key`. All 0 with unit code 0 when
/// nothing is found; a preprint's page margins are always 0. No value when
/// the ad's page type could not be read (the box shown): no margins of 0.
std::optional<CBleedMarginInfo> LookUpBleedMargins(const wxString& key, bool isPreprint);

/// The twelve boxes' texts, row by row (bleed-ad, page, trim margins), each
/// row top, bottom, left, right: every value from the record's unit to the
/// user's unit (`unitName`; an unknown name counts as inches), printed with
/// four decimals and cut, not rounded, to three.
std::array<wxString, 12> BleedMarginTexts(const CBleedMarginInfo& margins, const wxString& unitName);
