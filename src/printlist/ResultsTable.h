#pragma once
/// The print-ad results as the user sees them, for printing and the exports:
/// the first `columns` list columns (the shown records of the column set),
/// their headers and every row's cell texts.
#include <wx/string.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CKvListData;

/// How wide a column prints, in the pixels of the page width: given the
/// column as a table of its own (its header and the cells that may be its
/// widest, as printed).
using PrintedColumnWidth = std::function<long(const wxString& columnTable)>;

/// How the printer lays the results out, in the pixels of the page width.
struct PrintedMeasure
{
    /// See PrintedColumnWidth; none: the stated widths below and the cell's room.
    PrintedColumnWidth columnWidth;
    /// A character's width in a long run of it, to find the few cells that
    /// may be a column's widest: only those are laid out by `columnWidth`.
    /// None: every character alike.
    std::function<double(wxUniChar)> charWidth;
};

/// Appends the results as one compact HTML table, each header cell styled
/// with its column's width ("width:Npx", N the longest cell in UTF-8 bytes,
/// at least 3, times 7.2, truncated). False, `text` unchanged, without rows.
bool BuildResultsHtml(const CKvListData& list, int columns, wxString& text);

class CPrintedParts;

/// The results as a print takes them when it starts: their texts are kept,
/// so that a print or preview shows what the user asked to print whatever
/// the list does meanwhile. The columns are split for the page only once the
/// printer's page is known (Split).
class CPrintedResults : public std::enable_shared_from_this<CPrintedResults>
{
public:
    CPrintedResults(const CKvListData& list, int columns);
    int Rows() const { return m_rows; }

    /// The parts to print on pages `pageWidth` pixels wide: as many tables
    /// as the columns need, each holding the columns that fit side by side
    /// and, after the first, the "Ad Number" column (the first column when it
    /// is not shown) again, so that every row can be told on every page. A
    /// column that fits a page alone but not beside the ad number stands
    /// alone. A column the measure finds wider than a page has its long words
    /// broken by spaces until it fits (beside the ad number where that leaves
    /// half the page), so nothing is cut at the page's edge. Without a
    /// measure, a column wider than a page stands with the ad number.
    CPrintedParts Split(int pageWidth, const PrintedMeasure& measure = {}) const;

private:
    friend class CPrintedParts;
    struct Column
    {
        wxString header;
        std::string text;             // every row's cell, in UTF-8, one after another
        std::vector<uint32_t> ends;   // where each row's cell ends in `text`
        size_t widestBytes = 0;       // the longest cell in UTF-8 bytes
    };
    /// How a column is fitted to a printed page: the widest its header's
    /// stated width may be (0: as stated), and where its cells' long words
    /// are broken (0: nowhere).
    struct Fit
    {
        long widest = 0;
        size_t breakEvery = 0;
    };

    std::string_view Cell(size_t col, int row) const;
    /// The column's table as the measure lays it out: its header and the
    /// rows that may be its widest under `fit`.
    wxString ColumnTable(size_t col, const Fit& fit, const PrintedMeasure& measure) const;
    /// Appends the table of `cols` holding `rows`, in UTF-8.
    void AppendTable(std::string& out, const std::vector<size_t>& cols, const std::vector<Fit>& fits, int from,
                     int to, const std::vector<int>* rows = nullptr) const;

    std::vector<Column> m_columns;
    int m_rows = 0;
    size_t m_key = 0;  // the "Ad Number" column
};

/// The results split for a page width: tables of columns, each printed
/// with its header row over its rows.
class CPrintedParts
{
public:
    size_t Count() const { return m_parts.size(); }
    /// How many columns part `part` holds.
    size_t Columns(size_t part) const { return m_parts[part].size(); }
    int Rows() const { return m_results->Rows(); }
    /// Part `part`'s table: its header row and the rows [from, to).
    wxString Table(size_t part, int from, int to) const;
    /// Every part's table with all its rows, each after a page break but the first.
    wxString Html() const;

private:
    friend class CPrintedResults;
    std::shared_ptr<const CPrintedResults> m_results;
    std::vector<std::vector<size_t>> m_parts;
    std::vector<CPrintedResults::Fit> m_fits;
};

/// The results for printing on pages `pageWidth` pixels wide (the pixels of
/// the widths above), as CPrintedResults::Split parts them, in one text, each
/// part after a page break but the first. False, `text` unchanged, without rows.
bool BuildResultsPrintHtml(const CKvListData& list, int columns, int pageWidth, wxString& text,
                           const PrintedColumnWidth& width = {});

/// Appends the results as comma-separated lines, each cell followed by ","
/// and each line by "\n". Headers are written as they are; a cell holding a
/// comma, a double quote or a line break is quoted, inner quotes doubled, so
/// a spreadsheet reads it back as one cell. False, `text` unchanged, without
/// rows.
bool BuildResultsCsv(const CKvListData& list, int columns, wxString& text);
