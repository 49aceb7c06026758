/*
 * Turns stored setting texts, list indexes, page numbers and key codes into the values the dialog
 * shows or works with. The functions keep no state, so they can be called in any order. FlagValue,
 * IsIndexText and StoredPageToRestore read numbers through NumberOf, so a text that does not parse
 * counts as 0 there, while UnlessZero and ExactlyOne compare the raw text.
 */
#include "src/prefs/PrefsRules.h"

#include "Common/Text/NumberText.h"

#include <cstdint>

namespace PrefsRules
{
int32_t NumberOf(const wxString& text)
{
    int32_t value = 0;
    return ParseDbInteger(text, value) ? value : 0;
}

wxString UsedChoiceOf(CReadPrefs::Key key, const wxString& stored)
{
    switch (key)
    {
    case CReadPrefs::DecimalPos: return NumberOf(stored) > 4 ? wxString("4") : wxString();
    case CReadPrefs::SearchOrderByOperator: return "None";
    case CReadPrefs::DepthUnits: return "Inches";
    case CReadPrefs::PrefsFinalNamingConvn: return "AdNumber";
    default: return wxString();
    }
}

int UsedIndexOf(CReadPrefs::Key key, const wxString& stored)
{
    switch (key)
    {
    case CReadPrefs::ValidateCalender: return NumberOf(stored) != 0 ? 1 : 0;
    case CReadPrefs::PrefsQuarkVersion: return 0;
    default: return -1;
    }
}

// Writes the parsed number back as text and compares, so "3" passes while "03", "+3" and " 3"
// fail. "abc" parses as 0 and fails because it is not "0".
bool IsIndexText(const wxString& stored)
{
    const int32_t index = NumberOf(stored);
    return index >= 0 && stored == wxString::Format("%d", index);
}

bool FlagValue(const wxString& text)
{
    return NumberOf(text) != 0;
}

bool UnlessZero(const wxString& text)
{
    return text != "0";
}

bool ExactlyOne(const wxString& text)
{
    return text == "1";
}

wxString GroupBySample(int groupByIndex, int digitIndex)
{
    // Digit index 2 with group index 0 gives 12 - 2 = 10 zeros and 3 X's, 13 positions in all.
    const int base = groupByIndex == 0 ? 12 : 9;
    const int zeros = base - digitIndex;
    wxString sample = "(...";
    if (zeros > 0)
        sample += wxString('0', static_cast<size_t>(zeros));
    // Both counts are tested before the cast, since a negative one would become a huge size_t.
    if (digitIndex + 1 > 0)
        sample += wxString('X', static_cast<size_t>(digitIndex + 1));
    return sample + ")";
}

bool FilterDigitText(const wxString& text, long caret, wxString& filtered, long& newCaret)
{
    if (caret <= 0)
        return false;
    wxString result = text;
    if (text.find_first_of("eE") != wxString::npos)
    {
        result.Replace("e", "");
        result.Replace("E", "");
    }
    else
    {
        bool wide = false;
        for (wxUniChar c : text)
            wide = wide || c.GetValue() >= 128;
        // The caret must lie within the text, because the character before it is read next.
        if (!wide || static_cast<size_t>(caret) > text.length())
            return false;
        const wxString before(text[static_cast<size_t>(caret - 1)]);
        result.Replace(before, "");
    }
    filtered = result;
    newCaret = caret - 1;
    return true;
}

bool DigitKeyAllowed(int code)
{
    if (code < 32 || code == 127 || code > 300)
        return true;
    return (code >= '0' && code <= '9') || code == 'e' || code == 'E';
}

wxString CorrectedMaxResults(const wxString& text)
{
    return IsPositiveCount(text) ? text : wxString("100");
}

int32_t InDesignVersionNumber(int index)
{
    // As at start-up: the end of an int stays the end, never wrapping round.
    return index > INT32_MAX - 2 ? INT32_MAX : index + 2;
}

int32_t QuarkVersionNumber(int index)
{
    return index >= 0 && index <= 3 ? index + 6 : 6;
}

int GroupChoiceStateForPage(int page)
{
    switch (page)
    {
    case 0:
    case 1:
    case 2:
    case 6:
    case 7:
        return 1;
    case 3:
    case 4:
    case 5:
    case 8:
        return 0;
    default:
        return -1;
    }
}

int StoredPageToRestore(const wxString& stored, int pageCount)
{
    // An empty text is caught first: NumberOf would make it 0, which is a real page.
    if (stored.empty())
        return -1;
    const int32_t page = NumberOf(stored);
    if (page >= 9 || page < 0 || page >= pageCount)
        return -1;
    return page;
}
}  // namespace PrefsRules
