#pragma once
/// Whether a typed ad or preprint number names one in the database, as the
/// pickup commands ask it: a number is tried with its suffix ("-01" when it
/// has none) and, when short, padded with leading zeros.
#include <wx/string.h>
#include <cstdint>

/// Which tables FetchExistingAdNumbers looks in.
enum ExistingNumberKind : int
{
    kExistingAdsOnly = 0,
    kExistingPreprintsOnly = 1,
    kExistingAdsThenPreprints = 2
};

/// The candidates for `number`: the part before its first "-" with the
/// suffix ("-" and the part after it, "-01" when that is empty or "0"), and
/// that padded on the left with "0" to 13 characters when shorter.
void ExistingNumberCandidates(const wxString& number, wxString& candidate, wxString& padded);

/// True when a candidate exists: `number` becomes the number found and
/// `isPreprint` tells where (0 ad, 1 preprint). False leaves both as they were;
/// `unread`, when given, is set when it is false because a look could not be
/// read (the box shown): no "not in the database" then.
bool FetchExistingAdNumbers(wxString& number, uint8_t& isPreprint, int kind, bool* unread = nullptr);
