#include "src/printlist/ResultsTable.h"

#include "src/lists/CKvListData.h"

#include <wx/translation.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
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

/// Appends the table of `cols` with every row, the rows first, since the
/// header's widths depend on them, and the header put in before them; false
/// where a cell could not be appended.
template <class Text>
bool AppendTable(const CKvListData& list, const std::vector<int>& cols, Text& out)
{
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
            if (!AppendHtmlText(out, list.GetCell(row, cols[i]).text, bytes))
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
        AppendAscii(header, std::to_string(PixelWidth(widths[i])).c_str());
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
void AppendTableText(const CKvListData& list, const std::vector<int>& cols, wxString& text)
{
    const size_t start = text.length();
    if (AppendTable(list, cols, text))
        return;
    text.Truncate(start);
    std::string bytes;
    AppendTable(list, cols, bytes);
    text += wxString::FromUTF8(bytes.data(), bytes.size());
}

std::vector<int> FirstColumns(int n)
{
    std::vector<int> cols(static_cast<size_t>(std::max(0, n)));
    for (int col = 0; col < n; ++col)
        cols[static_cast<size_t>(col)] = col;
    return cols;
}

bool IsBlank(wxUint32 c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

/// Whether `c` starts a character of UTF-8 text.
bool StartsCharacter(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
}

/// Appends UTF-8 `text` as element content, "&", "<" and ">" escaped, with a
/// space after every `every` characters of a run without one, so that the
/// printout can wrap a word wider than its page (0: none added).
void AppendCellText(std::string& out, std::string_view text, size_t every)
{
    size_t run = 0;
    for (const char c : text)
    {
        if (every > 0 && StartsCharacter(c))
        {
            if (IsBlank(static_cast<unsigned char>(c)))
                run = 0;
            else if (run == every)
            {
                out += ' ';
                run = 1;
            }
            else
                ++run;
        }
        switch (c)
        {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
}

/// Decodes the UTF-8 character starting at `at`, moving `at` past it.
wxUint32 NextCharacter(std::string_view text, size_t& at)
{
    const auto byte = [&](size_t i) { return static_cast<wxUint32>(static_cast<unsigned char>(text[i])); };
    const wxUint32 lead = byte(at++);
    int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    wxUint32 code = more == 3 ? lead & 0x07 : more == 2 ? lead & 0x0F : more == 1 ? lead & 0x1F : lead;
    for (; more > 0 && at < text.size() && !StartsCharacter(text[at]); --more)
        code = (code << 6) | (byte(at++) & 0x3F);
    return code;
}

/// The widths of the characters met, each asked of the measure once.
class CCharWidths
{
    static std::array<double, 128> MakeUnknown()
    {
        std::array<double, 128> unknown;
        unknown.fill(-1);
        return unknown;
    }

public:
    explicit CCharWidths(const std::function<double(wxUniChar)>& measure) : m_measure(measure) {}
    double operator()(wxUint32 code)
    {
        if (!m_measure)
            return 1;
        if (code < 128)
        {
            double& known = m_ascii[code];
            if (known < 0)
                known = m_measure(wxUniChar(code));
            return known;
        }
        const auto found = m_others.find(code);
        if (found != m_others.end())
            return found->second;
        return m_others[code] = m_measure(wxUniChar(code));
    }

private:
    const std::function<double(wxUniChar)>& m_measure;
    std::array<double, 128> m_ascii = MakeUnknown();
    std::map<wxUint32, double> m_others;
};

/// The width of the widest run of characters without a blank in UTF-8
/// `text`, a run cut every `every` characters as the printout gets it (0:
/// never).
double WidestRun(std::string_view text, size_t every, CCharWidths& widths)
{
    double widest = 0;
    double run = 0;
    size_t length = 0;
    for (size_t at = 0; at < text.size();)
    {
        const wxUint32 code = NextCharacter(text, at);
        if (IsBlank(code) || (every > 0 && length == every))
        {
            run = 0;
            length = 0;
            if (IsBlank(code))
                continue;
        }
        run += widths(code);
        ++length;
        widest = std::max(widest, run);
    }
    return widest;
}

/// The length in characters of the longest run without a blank in UTF-8 `text`.
size_t LongestRun(std::string_view text)
{
    size_t longest = 0;
    size_t run = 0;
    for (const char c : text)
        if (StartsCharacter(c))
        {
            run = IsBlank(static_cast<unsigned char>(c)) ? 0 : run + 1;
            longest = std::max(longest, run);
        }
    return longest;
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

CPrintedResults::CPrintedResults(const CKvListData& list, int columns) : m_rows(std::max(0, list.GetItemCount()))
{
    const int n = UsableColumns(list, columns);
    m_columns.resize(static_cast<size_t>(n));
    for (int col = 0; col < n; ++col)
    {
        Column& column = m_columns[static_cast<size_t>(col)];
        column.header = list.GetColumn(col).header;
        // The ad number's column, where the list shows it (else the first).
        if (column.header == wxGetTranslation("Ad Number"))
            m_key = static_cast<size_t>(col);
        column.ends.reserve(static_cast<size_t>(m_rows));
        for (int row = 0; row < m_rows; ++row)
        {
            // (The text's UTF-8 lives as long as the text.)
            const wxString text = list.GetCell(row, col).text;
            const wxScopedCharBuffer bytes = text.utf8_str();
            // A text that the UTF-8 of HTML cannot hold ends where its NUL is.
            const size_t length = std::strlen(bytes.data());
            column.text.append(bytes.data(), length);
            column.ends.push_back(static_cast<uint32_t>(column.text.size()));
            column.widestBytes = std::max(column.widestBytes, bytes.length());
        }
        column.text.shrink_to_fit();
    }
}

std::string_view CPrintedResults::Cell(size_t col, int row) const
{
    const Column& column = m_columns[col];
    const size_t end = column.ends[static_cast<size_t>(row)];
    const size_t begin = row > 0 ? column.ends[static_cast<size_t>(row) - 1] : 0;
    return std::string_view(column.text).substr(begin, end - begin);
}

void CPrintedResults::AppendTable(std::string& out, const std::vector<size_t>& cols, const std::vector<Fit>& fits,
                                  int from, int to, const std::vector<int>* rows) const
{
    const size_t n = cols.size();
    out += n > 0 ? "<table><tr class=\"first\">" : "<table><tr class=\"first\"/>";
    size_t bytes = 0;
    for (const size_t col : cols)
    {
        // The width every row of the column states, whichever rows this table holds.
        long stated = PixelWidth(std::max<size_t>(3, m_columns[col].widestBytes));
        if (fits[col].widest > 0)
            stated = std::min(stated, fits[col].widest);
        out += "<td style=\"width:" + std::to_string(stated) + "px\"><div class=\"divHeader\">";
        AppendHtmlText(out, m_columns[col].header, bytes);
        out += "</div></td>";
    }
    if (n > 0)
        out += "</tr>";
    const auto appendRow = [&](int row) {
        // A row without cells is an empty element, written self-closed.
        out += n > 0 ? "<tr>" : "<tr/>";
        for (const size_t col : cols)
        {
            // Even an empty cell is an open and close tag pair, which
            // browsers lay out as a cell.
            out += "<td>";
            AppendCellText(out, Cell(col, row), fits[col].breakEvery);
            out += "</td>";
        }
        if (n > 0)
            out += "</tr>";
    };
    if (rows)
        for (const int row : *rows)
            appendRow(row);
    else
        for (int row = from; row < to; ++row)
            appendRow(row);
    out += "</table>";
}

wxString CPrintedResults::ColumnTable(size_t col, const Fit& fit, const PrintedMeasure& measure) const
{
    // The narrowest the column's table can be laid out is its stated width or
    // its widest word: only the rows whose widest word is near the widest
    // reckoned from its characters can be that word, and those are few
    // unless their words are much alike (of one length and kind, as ad
    // numbers are), where a few of them stand for the rest.
    constexpr size_t kFew = 48;
    constexpr double kNear = 0.85;
    CCharWidths widths(measure.charWidth);
    std::vector<std::pair<double, int>> runs;
    runs.reserve(static_cast<size_t>(m_rows));
    double widest = 0;
    for (int row = 0; row < m_rows; ++row)
    {
        const double run = WidestRun(Cell(col, row), fit.breakEvery, widths);
        widest = std::max(widest, run);
        runs.emplace_back(run, row);
    }
    if (runs.size() > kFew)
        runs.erase(std::remove_if(runs.begin(), runs.end(), [&](const auto& r) { return r.first < widest * kNear; }),
                   runs.end());
    if (runs.size() > kFew)
    {
        std::nth_element(runs.begin(), runs.begin() + kFew, runs.end(), std::greater<>());
        runs.resize(kFew);
    }
    std::vector<int> rows;
    for (const auto& run : runs)
        rows.push_back(run.second);
    std::sort(rows.begin(), rows.end());
    std::vector<Fit> fits(m_columns.size());
    fits[col] = fit;
    std::string table;
    AppendTable(table, {col}, fits, 0, 0, &rows);
    return wxString::FromUTF8(table.data(), table.size());
}

CPrintedParts CPrintedResults::Split(int pageWidth, const PrintedMeasure& measure) const
{
    CPrintedParts split;
    split.m_results = shared_from_this();
    const size_t n = m_columns.size();
    std::vector<Fit>& fits = split.m_fits;
    fits.resize(n);
    std::vector<long> widths(n);
    for (size_t col = 0; col < n; ++col)
    {
        if (measure.columnWidth)
            widths[col] = measure.columnWidth(ColumnTable(col, fits[col], measure));
        else
        {
            // The stated width, or the header's if that is wider, and the
            // cell's spacing and padding.
            const size_t header = m_columns[col].header.utf8_str().length();
            widths[col] = PixelWidth(std::max({size_t{3}, header, m_columns[col].widestBytes})) + 8;
        }
    }
    // A column wider than the page, cut at the page's edge, would never have
    // its rest printed. Its stated width is held to the page, so that the
    // printout wraps its texts there, and a word still too wide is broken:
    // beside the ad number while that leaves half the page, else alone.
    if (measure.columnWidth && n > 0)
    {
        const auto fitted = [&](size_t col, long room) {
            long& measured = widths[col];
            Fit& fit = fits[col];
            const auto remeasure = [&] { measured = measure.columnWidth(ColumnTable(col, fit, measure)); };
            fit.widest = room;
            for (int tries = 0; tries < 4 && measured > room && fit.widest > 1; ++tries)
            {
                remeasure();
                if (measured > room)
                    fit.widest = std::max(1L, fit.widest - (measured - room));
            }
            size_t longest = 0;
            for (int row = 0; row < m_rows && measured > room; ++row)
                longest = std::max(longest, LongestRun(Cell(col, row)));
            for (int tries = 0; tries < 16 && measured > room && fit.breakEvery != 1; ++tries)
            {
                const long every = fit.breakEvery ? static_cast<long>(fit.breakEvery) : static_cast<long>(longest);
                fit.breakEvery = static_cast<size_t>(std::max(1L, std::min(every - 1, every * room / measured)));
                remeasure();
            }
        };
        if (widths[m_key] > pageWidth)
            fitted(m_key, pageWidth);
        const long keyWidth = widths[m_key];
        for (size_t col = 0; col < n; ++col)
            if (col != m_key && widths[col] > pageWidth)
                fitted(col, std::max(static_cast<long>(pageWidth) - keyWidth, static_cast<long>(pageWidth) / 2));
    }
    // The columns as they fit side by side; each further part starts with
    // the ad number again (the first column when it is not shown).
    const long keyWidth = n > 0 ? widths[m_key] : 0;
    std::vector<std::vector<size_t>>& parts = split.m_parts;
    parts.resize(1);
    long used = 0;
    bool alone = false;  // the last part holds one column without the ad number
    bool keyPlaced = false;
    for (size_t col = 0; col < n; ++col)
    {
        if (col == m_key && keyPlaced)
            continue;
        const long columnWidth = widths[col];
        if (!parts.back().empty() && (alone || used + columnWidth > pageWidth))
        {
            // Beside the ad number when both fit; alone when only the column
            // does, since cut at the page's edge its rest is never printed.
            alone = keyWidth + columnWidth > pageWidth && columnWidth <= pageWidth;
            parts.push_back(alone ? std::vector<size_t>{} : std::vector<size_t>{m_key});
            used = alone ? 0 : keyWidth;
            keyPlaced = keyPlaced || !alone;
            if (col == m_key && keyPlaced)
                continue;
        }
        parts.back().push_back(col);
        used += columnWidth;
        keyPlaced = keyPlaced || col == m_key;
    }
    return split;
}

wxString CPrintedParts::Table(size_t part, int from, int to) const
{
    std::string table;
    m_results->AppendTable(table, m_parts[part], m_fits, std::max(0, from), std::min(to, Rows()));
    return wxString::FromUTF8(table.data(), table.size());
}

wxString CPrintedParts::Html() const
{
    wxString html;
    for (size_t part = 0; part < Count(); ++part)
    {
        if (part > 0)
            html += "<div style=\"page-break-before:always\"></div>";
        html += Table(part, 0, Rows());
    }
    return html;
}

bool BuildResultsPrintHtml(const CKvListData& list, int columns, int pageWidth, wxString& text,
                           const PrintedColumnWidth& width)
{
    if (list.GetItemCount() <= 0)
        return false;
    const auto results = std::make_shared<const CPrintedResults>(list, columns);
    text += results->Split(pageWidth, {width, {}}).Html();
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
