#include "src/prefs/DefaultSearchChoices.h"

#include "Common/Prefs/CReadPrefs.h"
#include "Common/Text/NumberText.h"
#include "src/search/SavedSearch.h"
#include "platform/WallTime.h"

namespace
{
const char* const kWeekdayLabels[] = {"> Sunday         (", "> Monday        (", "> Tuesday       (",
                                      "> Wednesday  (",     "> Thursday      (", "> Friday           (",
                                      "> Saturday      ("};
const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

wxString DatePart(const wxDateTime& date)
{
    const wxDateTime::Tm day = WallTime::Fields(date);
    return wxString::Format("%d-%s-%d )", day.mday, kMonths[day.mon], day.year);
}
}  // namespace

std::vector<wxString> BuildDefaultSearchChoices(const wxDateTime& today, bool pubDate,
                                                const std::vector<wxString>& savedSearchNames)
{
    std::vector<wxString> entries{"None"};
    for (int i = 0; i < 8; ++i)
    {
        const wxDateTime date = WallTime::AddDays(today, i);
        wxString label = i == 0 ? wxString("> Today           (") : wxString(kWeekdayLabels[WallTime::WeekDay(date)]);
        if (pubDate)
            label[0] = '=';
        entries.push_back(label + DatePart(date));
    }
    entries.insert(entries.end(), savedSearchNames.begin(), savedSearchNames.end());
    return entries;
}

int SelectStoredDefaultSearch(const wxString& stored, const std::vector<wxString>& entries,
                              int32_t& defaultSearchIndex)
{
    int32_t number = 0;
    if (ParseDbInteger(stored, number) && stored.Strip(wxString::both) == stored)
        return number >= 0 && static_cast<size_t>(number) < entries.size() ? number : -1;
    for (size_t i = 0; i < entries.size(); ++i)
    {
        if (entries[i] == stored && !stored.empty())
        {
            defaultSearchIndex = static_cast<int32_t>(i);
            return static_cast<int>(i);
        }
    }
    defaultSearchIndex = 0;
    return 0;
}

wxString DefaultSearchValue(int index, const wxString& entryText)
{
    return index <= 8 ? wxString::Format("%d", index) : entryText;
}

bool SaveDefaultSearch(int index, const wxString& entryText)
{
    if (index == GetDefaultSearchDays())
        return false;
    SetDefaultSearchDays(index);
    const wxString value = DefaultSearchValue(index, entryText);
    CReadPrefs::Instance()->SetText(CReadPrefs::SavedDefaultSearchName, value);
    // The name is quoted on its way into the statement.
    WriteDefaultSearchName(value);
    return true;
}
