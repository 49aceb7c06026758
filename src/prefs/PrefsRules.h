#pragma once
/// The small rules of the preferences dialog that need no window: how a
/// stored text becomes a check mark, the "Files" page's group-by sample, the
/// digit filter of the two number fields, the corrections OK makes and which
/// pages let the user switch production group.
#include "Common/Prefs/CReadPrefs.h"

#include <wx/string.h>

#include <cstdint>

namespace PrefsRules
{
/// The whole number a setting's text is (blanks around it and a sign
/// allowed); 0 for a text that is none ("2px", "1e3"), which the dialog
/// names as a stored text no entry holds.
int32_t NumberOf(const wxString& text);

/// Whether a check box shows a stored text as checked.
/// A flag value: its number is not 0.
bool FlagValue(const wxString& text);
/// Everything but exactly "0" (an empty text too).
bool UnlessZero(const wxString& text);
/// Exactly "1".
bool ExactlyOne(const wxString& text);

/// "(..." + zeros + "X"s + ")": 13 positions for ad numbers (group index 0),
/// 10 for order numbers, the last `digitIndex` + 1 of them grouping digits.
wxString GroupBySample(int groupByIndex, int digitIndex);

/// The number fields keep to digits: after a change with the caret at
/// `caret`, the text and caret they get. Returns false when the text stays
/// as it is.
bool FilterDigitText(const wxString& text, long caret, wxString& filtered, long& newCaret);
/// Whether the key filter lets a typed character through (digits, "e" and
/// "E"; control codes and codes above 300 pass unchecked).
bool DigitKeyAllowed(int code);

/// The maximum results the searches use for a setting's text: the text
/// itself when the searches take it, else "100".
wxString CorrectedMaxResults(const wxString& text);
/// The fields' lengths: what a user can type into each.
constexpr int kMaxResultsLength = 5;
constexpr int kRefreshIntervalLength = 4;
/// Process-wide values from the version lists' selected indexes.
int32_t InDesignVersionNumber(int index);
int32_t QuarkVersionNumber(int index);

/// For a stored text that names no entry of its choice list: the entry the
/// program works with all the same (Decimal Positions above 4: "4", the
/// most any number carries; an unknown sort: "None"; an unknown unit:
/// inches; an unknown final naming: the ad number), or empty when it works with none of them (the text itself, as
/// the to-do search's name does).
wxString UsedChoiceOf(CReadPrefs::Key key, const wxString& stored);
/// The same for a choice of entries by index: the entry's index, or -1.
/// "Validate Calendar Dates" validates for 0 alone; a Quark version out of
/// the list works as the first.
int UsedIndexOf(CReadPrefs::Key key, const wxString& stored);
/// Whether `stored` is an entry's index as a list chosen by index stores
/// it: a number from 0, in digits alone.
bool IsIndexText(const wxString& stored);

/// The production-group choice on page `page`: 1 enabled, 0 disabled, -1
/// left as it is.
int GroupChoiceStateForPage(int page);
/// The page the dialog reopens on from the stored setting; -1 for none
/// (empty, 9 or above, or beyond `pageCount`).
int StoredPageToRestore(const wxString& stored, int pageCount);
}  // namespace PrefsRules
