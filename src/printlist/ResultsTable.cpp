#include "src/printlist/ResultsTable.h"

#include "src/lists/CKvListData.h"

#include <wx/translation.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
int UsableColumns(const CKvListData& list, int columns)
{
    return std::max(0, std::min(columns, list.GetColumnCount()));
}

/// The style's width: bytes × 7.2 truncated, in integers so that no
/// rounding of 7.2 moves a result across a whole pixel.
long PixelWidth(size_t bytes)
{
    return static_cast<long>(bytes * 72 / 10);
}

/// Room for `rows` rows like the first, each cell with `extra` characters
/// around it, and a quarter more: a text that grows as it is written is
/// copied each time it outgrows its memory, which costs more than the
/// writing for a large list.
void ReserveForRows(wxString& text, const CKvListData& list, int n, size_t extra)
{
    size_t row = 0;
    for (int col = 0; col < n; ++col)
        row += list.GetCell(0, col).text.length() + extra;
    const size_t rows = static_cast<size_t>(list.GetItemCount());
    text.reserve(text.length() + (rows * (row + extra)) / 4 * 5 + 1024);
}

/// Appends `text` as element content, "&", "<" and ">" escaped, to a text of
/// UTF-8 bytes; `bytes` gets its length in UTF-8. Always true.
bool AppendHtmlText(std::string& out, const wxString& text, size_t& bytes)
{
    const wxScopedCharBuffer buffer = text.utf8_str();
    bytes = buffer.length();
    // An XML writer given the C string stops at a NUL.
    for (const char* c = buffer.data(); *c != '\0'; ++c)
        switch (*c)
        {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += *c;
        }
    return true;
}

/// The same straight into wide text, for the code points that a trip through
/// UTF-8 leaves as they are. False, part of `text` appended, for a text
/// holding any other or a NUL.
bool AppendHtmlText(wxString& out, const wxString& text, size_t& bytes)
{
    bytes = 0;
    const wxStringCharType* const chars = text.wx_str();
    const size_t length = text.length();
    size_t from = 0;
    for (size_t i = 0; i < length; ++i)
    {
        const wxUint32 code = static_cast<wxUint32>(chars[i]);
        if (code < 0x80)
        {
            if (code == 0)
                return false;
            ++bytes;
            const wchar_t* const entity =
                code == '&' ? L"&amp;" : code == '<' ? L"&lt;" : code == '>' ? L"&gt;" : nullptr;
            if (entity)
            {
                out.append(chars + from, i - from);
                out.append(entity);
                from = i + 1;
            }
        }
        else if (code < 0x800)
            bytes += 2;
        else if (code < 0xD800 || (code >= 0xE000 && code < 0xFFFF))
            bytes += 3;
        else if (code >= 0x10000 && code <= 0x10FFFF)
            bytes += 4;
        else
            return false;
    }
    out.append(chars + from, length - from);
    return true;
}

void AppendAscii(std::string& out, const char* text)
{
    out += text;
}

/// Without the locale's conversion that appending a char string to a wide one
/// goes through.
void AppendAscii(wxString& out, const char* text)
{
    for (; *text != '\0'; ++text)
        out += static_cast<wxStringCharType>(*text);
}

/// `text` with a space after every `every` characters of a run without
/// one, so that the printout can wrap a word wider than its page; 0 leaves
/// it as it is.
wxString BrokenWords(const wxString& text, size_t every)
{
    if (every == 0)
        return text;
    wxString broken;
    size_t run = 0;
    for (const wxUniChar c : text)
    {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r')
            run = 0;
        else if (run == every)
        {
            broken += ' ';
            run = 1;
        }
        else
            ++run;
        broken += c;
    }
    return broken;
}

/// The longest run of characters without a space in the column's cells.
size_t LongestRun(const CKvListData& list, int col)
{
    size_t longest = 0;
    for (int row = 0; row < list.GetItemCount(); ++row)
    {
        size_t run = 0;
        for (const wxUniChar c : list.GetCell(row, col).text)
        {
            run = c == ' ' || c == '\t' || c == '\n' || c == '\r' ? 0 : run + 1;
            longest = std::max(longest, run);
        }
    }
    return longest;
}

/// How a column is fitted to a printed page: the widest its header's stated
/// width may be (0: as stated), and where its cells' long words are broken
/// (see BrokenWords).
struct PageFit
{
    long widest = 0;
    size_t breakEvery = 0;
};

/// Appends the table to `out`, UTF-8 bytes or wide text; false where a cell
/// could not be appended. `fits`, when given, holds each list column's fit.
template <class Text>
bool AppendTable(const CKvListData& list, const std::vector<int>& cols, Text& out,
                 const std::vector<PageFit>* fits = nullptr)
{
    // The rows are written first, since the header's widths depend on them,
    // and the header put in before them.
    const size_t start = out.length();
    const int rows = list.GetItemCount();
    const size_t n = cols.size();
    std::vector<size_t> widths(n, 3);
    size_t bytes = 0;
    for (int row = 0; row < rows; ++row)
    {
        // A row without cells is an empty element, written self-closed.
        AppendAscii(out, n > 0 ? "<tr>" : "<tr/>");
        for (size_t i = 0; i < n; ++i)
        {
            // Even an empty cell is an open and close tag pair, which
            // browsers lay out as a cell.
            AppendAscii(out, "<td>");
            const size_t every = fits ? (*fits)[static_cast<size_t>(cols[i])].breakEvery : 0;
            const wxString& cell = list.GetCell(row, cols[i]).text;
            if (!AppendHtmlText(out, every ? BrokenWords(cell, every) : cell, bytes))
                return false;
            AppendAscii(out, "</td>");
            widths[i] = std::max(widths[i], bytes);
        }
        if (n > 0)
            AppendAscii(out, "</tr>");
    }
    AppendAscii(out, "</table>");
    Text header;
    AppendAscii(header, n > 0 ? "<table><tr class=\"first\">" : "<table><tr class=\"first\"/>");
    for (size_t i = 0; i < n; ++i)
    {
        AppendAscii(header, "<td style=\"width:");
        long stated = PixelWidth(widths[i]);
        if (fits && (*fits)[static_cast<size_t>(cols[i])].widest > 0)
            stated = std::min(stated, (*fits)[static_cast<size_t>(cols[i])].widest);
        AppendAscii(header, std::to_string(stated).c_str());
        AppendAscii(header, "px\"><div class=\"divHeader\">");
        if (!AppendHtmlText(header, list.GetColumn(cols[i]).header, bytes))
            return false;
        AppendAscii(header, "</div></td>");
    }
    if (n > 0)
        AppendAscii(header, "</tr>");
    out.insert(start, header);
    return true;
}

/// Appends the table of `cols` to `text`: straight into the text; only a
/// text that would not come back unchanged from UTF-8 takes the road through
/// UTF-8 bytes, so that it reads as it always has.
void AppendTableText(const CKvListData& list, const std::vector<int>& cols, wxString& text,
                     const std::vector<PageFit>* fits = nullptr)
{
    const size_t start = text.length();
    if (AppendTable(list, cols, text, fits))
        return;
    text.Truncate(start);
    std::string bytes;
    AppendTable(list, cols, bytes, fits);
    text += wxString::FromUTF8(bytes.data(), bytes.size());
}

std::vector<int> FirstColumns(int n)
{
    std::vector<int> cols(static_cast<size_t>(std::max(0, n)));
    for (int col = 0; col < n; ++col)
        cols[static_cast<size_t>(col)] = col;
    return cols;
}

/// A column's room on a printed page: its stated width, or its header's if
/// that is wider, and the cell's spacing and padding.
long PrintedWidth(const CKvListData& list, int col)
{
    size_t bytes = std::max<size_t>(3, list.GetColumn(col).header.utf8_str().length());
    for (int row = 0; row < list.GetItemCount(); ++row)
        bytes = std::max(bytes, list.GetCell(row, col).text.utf8_str().length());
    return PixelWidth(bytes) + 8;
}

/// Appends the cell, quoted when it holds a comma, a double quote or a line
/// break, its quotes doubled.
void AppendCsvCell(wxString& csv, const wxString& cell)
{
    const wxStringCharType* const chars = cell.wx_str();
    const size_t length = cell.length();
    const auto splits = [](wxStringCharType c) { return c == ',' || c == '"' || c == '\r' || c == '\n'; };
    if (std::none_of(chars, chars + length, splits))
    {
        csv += cell;
        return;
    }
    csv += wxUniChar('"');
    size_t from = 0;
    for (size_t i = 0; i < length; ++i)
        if (chars[i] == '"')
        {
            csv.append(chars + from, i + 1 - from);
            from = i;
        }
    csv.append(chars + from, length - from);
    csv += wxUniChar('"');
}
}  // namespace

bool BuildResultsHtml(const CKvListData& list, int columns, wxString& text)
{
    if (list.GetItemCount() <= 0)
        return false;
    const int n = UsableColumns(list, columns);
    ReserveForRows(text, list, n, sizeof "<td></td>");
    AppendTableText(list, FirstColumns(n), text);
    return true;
}

bool BuildResultsPrintHtml(const CKvListData& list, int columns, int pageWidth, wxString& text,
                           const PrintedColumnWidth& width)
{
    if (list.GetItemCount() <= 0)
        return false;
    const int n = UsableColumns(list, columns);
    // The columns as they fit side by side; each further part starts with
    // the ad number again (the first column when it is not shown).
    int key = 0;
    for (int col = 0; col < n; ++col)
        if (list.GetColumn(col).header == wxGetTranslation("Ad Number"))
            key = col;
    std::vector<long> widths(static_cast<size_t>(n));
    for (int col = 0; col < n; ++col)
    {
        if (!width)
        {
            widths[static_cast<size_t>(col)] = PrintedWidth(list, col);
            continue;
        }
        wxString table;
        AppendTableText(list, {col}, table);
        widths[static_cast<size_t>(col)] = width(table);
    }
    // A column wider than the page, cut at the page's edge, would never have
    // its rest printed. Its stated width is held to the page, so that the
    // printout wraps its texts there, and a word still too wide is broken:
    // beside the ad number while that leaves half the page, else alone.
    std::vector<PageFit> fits(static_cast<size_t>(n));
    if (width)
    {
        const auto fitted = [&](int col, long room) {
            long& measured = widths[static_cast<size_t>(col)];
            PageFit& fit = fits[static_cast<size_t>(col)];
            const auto measure = [&] {
                wxString table;
                AppendTableText(list, {col}, table, &fits);
                measured = width(table);
            };
            fit.widest = room;
            for (int tries = 0; tries < 4 && measured > room && fit.widest > 1; ++tries)
            {
                measure();
                if (measured > room)
                    fit.widest = std::max(1L, fit.widest - (measured - room));
            }
            const long longest = static_cast<long>(LongestRun(list, col));
            for (int tries = 0; tries < 16 && measured > room && fit.breakEvery != 1; ++tries)
            {
                const long every = fit.breakEvery ? static_cast<long>(fit.breakEvery) : longest;
                fit.breakEvery = static_cast<size_t>(std::max(1L, std::min(every - 1, every * room / measured)));
                measure();
            }
        };
        if (widths[static_cast<size_t>(key)] > pageWidth)
            fitted(key, pageWidth);
        const long keyWidth = widths[static_cast<size_t>(key)];
        for (int col = 0; col < n; ++col)
            if (col != key && widths[static_cast<size_t>(col)] > pageWidth)
                fitted(col, std::max(static_cast<long>(pageWidth) - keyWidth, static_cast<long>(pageWidth) / 2));
    }
    const long keyWidth = widths[static_cast<size_t>(key)];
    std::vector<std::vector<int>> parts(1);
    long used = 0;
    bool alone = false;  // the last part holds one column without the ad number
    bool keyPlaced = false;
    for (int col = 0; col < n; ++col)
    {
        if (col == key && keyPlaced)
            continue;
        const long columnWidth = widths[static_cast<size_t>(col)];
        if (!parts.back().empty() && (alone || used + columnWidth > pageWidth))
        {
            // Beside the ad number when both fit; alone when only the column
            // does, since cut at the page's edge its rest is never printed.
            alone = keyWidth + columnWidth > pageWidth && columnWidth <= pageWidth;
            parts.push_back(alone ? std::vector<int>{} : std::vector<int>{key});
            used = alone ? 0 : keyWidth;
            keyPlaced = keyPlaced || !alone;
            if (col == key && keyPlaced)
                continue;
        }
        parts.back().push_back(col);
        used += columnWidth;
        keyPlaced = keyPlaced || col == key;
    }
    ReserveForRows(text, list, n, sizeof "<td></td>");
    for (size_t part = 0; part < parts.size(); ++part)
    {
        if (part > 0)
            text += "<div style=\"page-break-before:always\"></div>";
        AppendTableText(list, parts[part], text, &fits);
    }
    return true;
}

bool BuildResultsCsv(const CKvListData& list, int columns, wxString& text)
{
    const int rows = list.GetItemCount();
    if (rows <= 0)
        return false;
    const int n = UsableColumns(list, columns);
    // The ad number's cell starts with the blanks that place its marker and
    // a joint ad's number in the list: the file gets the number as it reads.
    int adNumber = -1;
    for (int col = 0; col < n; ++col)
        if (list.GetColumn(col).header == wxGetTranslation("Ad Number"))
            adNumber = col;
    ReserveForRows(text, list, n, sizeof "\"\",");
    for (int col = 0; col < n; ++col)
    {
        text += list.GetColumn(col).header;
        text += wxUniChar(',');
    }
    text += wxUniChar('\n');
    for (int row = 0; row < rows; ++row)
    {
        for (int col = 0; col < n; ++col)
        {
            const wxString& cell = list.GetCell(row, col).text;
            AppendCsvCell(text, col == adNumber ? wxString(cell).Trim(false) : cell);
            text += wxUniChar(',');
        }
        text += wxUniChar('\n');
    }
    return true;
}
