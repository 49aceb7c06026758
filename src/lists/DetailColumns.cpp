#include "src/lists/DetailColumns.h"
#include "src/lists/ColumnMoves.h"

#include "Common/Log/CLogWriter.h"

#include <algorithm>
#include <cwctype>
#include <limits>
#include <string>

namespace
{
// The widest column a stored layout may give (pixels), as for the lists'
// stored column rows.
constexpr int kWidestShownColumn = 4000;

long LeadingDigits(const wxString& text)
{
    long value = 0;
    for (wxUniChar c : text)
    {
        if (c < '0' || c > '9')
            break;
        if (value > (std::numeric_limits<long>::max() - 9) / 10)
            break;
        value = value * 10 + (c.GetValue() - '0');
    }
    return value;
}

std::u16string LoweredUnits(const wxString& text)
{
    std::u16string units;
    units.reserve(text.length());
    for (wxUniChar c : text)
    {
        // A-Z by the ASCII rule, as the print list folds them: a Turkish
        // locale would lower "I" to a dotless "ı", and "SMITH" would be no
        // "Smith".
        const wxUniChar::value_type v = c.GetValue();
        const wchar_t lowered = static_cast<wchar_t>(
            v < 0x80 ? (v >= 'A' && v <= 'Z' ? v + ('a' - 'A') : v) : std::towlower(static_cast<wint_t>(v)));
        const uint32_t cp = static_cast<uint32_t>(lowered);
        if (cp >= 0x10000)
        {
            units.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        }
        else
            units.push_back(static_cast<char16_t>(cp));
    }
    return units;
}
} // namespace

std::vector<CLayoutEntry> ReadLayoutEntries(const wxString& text, size_t count)
{
    std::vector<CLayoutEntry> entries(count);
    wxString rest = text;
    for (size_t k = 0; k < count; ++k)
    {
        const wxString entry = rest.BeforeFirst('#');
        rest = rest.AfterFirst('#');
        entries[k].id = LeadingDigits(entry.BeforeFirst(','));
        entries[k].width = LeadingDigits(entry.AfterFirst(','));
    }
    return entries;
}

size_t CountLayoutEntries(const wxString& text)
{
    size_t count = 0;
    for (wxUniChar c : text)
        if (c == '#')
            ++count;
    if (!text.empty() && text.Last() != '#')
        ++count;
    return count;
}

void CDetailColumns::BuildDefaultColumns(const std::vector<wxString>& titles)
{
    m_titles = titles;
    m_layout.clear();
    for (const wxString& title : titles)
        m_layout.push_back(CColumnInfo{title, 80});
}

bool CDetailColumns::ApplyEntries(const std::vector<CLayoutEntry>& entries)
{
    BuildDefaultColumns(std::vector<wxString>(m_titles));
    std::vector<CColumnInfo> layout = m_layout;
    std::vector<bool> shown(m_titles.size(), false);
    for (size_t k = 0; k < entries.size() && k < layout.size(); ++k)
    {
        const long id = entries[k].id;
        if (id < 0 || id >= static_cast<long>(m_titles.size()))
            return false;
        // A width past what an int holds stays one no screen holds.
        const long width = std::min<long>(entries[k].width, std::numeric_limits<int>::max());
        layout[k] = CColumnInfo{m_titles[id], static_cast<int>(width)};
    }
    for (const CColumnInfo& column : layout)
    {
        const int id = FindTitle(column.title);
        if (id < 0 || shown[id])
            return false;
        shown[id] = true;
    }
    m_layout = layout;
    return true;
}

bool CDetailColumns::ApplyColumnSettings(const wxString& text, size_t count)
{
    return ApplyEntries(ReadLayoutEntries(text, count));
}

void CDetailColumns::BuildColumnSettings(wxString& text) const
{
    for (const CColumnInfo& column : m_layout)
    {
        // Layout titles always come from the built-in list, so no -1 is written.
        const int id = FindTitle(column.title);
        text << (id < 0 ? 0 : id) << ',' << column.width << '#';
    }
}

void CDetailColumns::InsertColumns(CKvListData& list) const
{
    list.DeleteAllItems();
    while (list.GetColumnCount() > 0)
        list.DeleteColumn(list.GetColumnCount() - 1);
    for (const CColumnInfo& column : m_layout)
    {
        // A width no screen holds made the list control draw nothing at
        // all: shown at the built-in width, the layout keeps it as read.
        int width = column.width;
        if (width > kWidestShownColumn)
        {
            KVLOG("A stored column width is out of range; the column's default width is used",
                  column.title + wxString::Format(": %d", width));
            width = 80;
        }
        list.InsertColumn(list.GetColumnCount(), column.title, KvAlign::Left, width);
    }
}

void CDetailColumns::SetWidth(int col, int width)
{
    if (col >= 0 && col < static_cast<int>(m_layout.size()))
        m_layout[col].width = width;
}

bool CDetailColumns::MoveColumn(int from, int to)
{
    if (from == to)
        return false;
    return MoveColumnEntry(m_layout, from, to);
}

int CDetailColumns::FindTitle(const wxString& header) const
{
    for (size_t i = 0; i < m_titles.size(); ++i)
        if (m_titles[i] == header)
            return static_cast<int>(i);
    return -1;
}

int CDetailColumns::ColumnId(const CKvListData& list, int col) const
{
    if (col < 0 || col >= list.GetColumnCount())
        return -1;
    return FindTitle(list.GetColumn(col).header);
}

int CDetailColumns::ClickHeader(CKvListData& list, int col, unsigned char& flag) const
{
    const int id = ColumnId(list, col);
    if (id < 0)
        return -1;
    const KvSortArrow before = list.GetColumn(col).arrow;
    list.ClearSortImages();
    if (before == KvSortArrow::Down)
    {
        flag = 0;
        list.SetColumnArrow(col, KvSortArrow::Up);
    }
    else
    {
        flag = 1;
        list.SetColumnArrow(col, KvSortArrow::Down);
    }
    return id;
}

long NumberSortKey(const wxString& text)
{
    return LeadingDigits(text);
}

bool NumberBefore(long a, long b, bool ascending)
{
    return ascending ? a < b : a > b;
}

bool DateBefore(const wxDateTime& a, const wxDateTime& b, bool ascending)
{
    if (ascending)
        return (!a.IsValid() && b.IsValid()) || (a.IsValid() && b.IsValid() && a < b);
    return (a.IsValid() && !b.IsValid()) || (a.IsValid() && b.IsValid() && a > b);
}

int64_t TimeSortKey(const wxDateTime& time)
{
    const int64_t seconds = time.GetValue().GetValue() / 1000;
    if (time.GetValue() < 0 || seconds > std::numeric_limits<int32_t>::max())
        return -1;
    return seconds;
}

bool TimeBefore(const wxDateTime& a, const wxDateTime& b, bool newestFirst)
{
    if (newestFirst)
        return (!a.IsValid() && b.IsValid()) ||
               (a.IsValid() && b.IsValid() && TimeSortKey(a) > TimeSortKey(b));
    return (a.IsValid() && !b.IsValid()) || (a.IsValid() && b.IsValid() && TimeSortKey(a) < TimeSortKey(b));
}

int CompareNoCase(const wxString& a, const wxString& b)
{
    return LoweredUnits(a).compare(LoweredUnits(b));
}

bool TextBefore(const wxString& a, const wxString& b, bool ascending, bool ignoreCase)
{
    const int order = ignoreCase ? CompareNoCase(a, b) : a.compare(b);
    return ascending ? order < 0 : order > 0;
}
