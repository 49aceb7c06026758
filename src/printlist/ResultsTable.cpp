#include "src/printlist/ResultsTable.h"

#include "src/lists/CKvListData.h"

#include <tinyxml2.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
int UsableColumns(const CKvListData& list, int columns)
{
    return std::max(0, std::min(columns, list.GetColumnCount()));
}

std::string Utf8(const wxString& text)
{
    const wxScopedCharBuffer buffer = text.utf8_str();
    return std::string(buffer.data(), buffer.length());
}

/// The style's width: bytes × 7.2 truncated, in integers so that no
/// rounding of 7.2 moves a result across a whole pixel.
long PixelWidth(size_t bytes)
{
    return static_cast<long>(bytes * 72 / 10);
}

wxString CsvCell(const wxString& cell)
{
    if (cell.find_first_of(",\"\r\n") == wxString::npos)
        return cell;
    wxString quoted = cell;
    quoted.Replace("\"", "\"\"");
    return "\"" + quoted + "\"";
}
}  // namespace

bool BuildResultsHtml(const CKvListData& list, int columns, wxString& text)
{
    const int rows = list.GetItemCount();
    if (rows <= 0)
        return false;
    const int n = UsableColumns(list, columns);

    tinyxml2::XMLDocument doc;
    tinyxml2::XMLElement* table = doc.NewElement("table");
    doc.InsertEndChild(table);
    tinyxml2::XMLElement* header = table->InsertNewChildElement("tr");
    header->SetAttribute("class", "first");
    for (int col = 0; col < n; ++col)
    {
        tinyxml2::XMLElement* cell = header->InsertNewChildElement("td");
        cell->SetAttribute("style", ("width:^TD" + std::to_string(col)).c_str());
        tinyxml2::XMLElement* div = cell->InsertNewChildElement("div");
        div->SetAttribute("class", "divHeader");
        div->SetText(Utf8(list.GetColumn(col).header).c_str());
    }
    std::vector<size_t> widths(n, 3);
    for (int row = 0; row < rows; ++row)
    {
        tinyxml2::XMLElement* line = table->InsertNewChildElement("tr");
        for (int col = 0; col < n; ++col)
        {
            const std::string cell = Utf8(list.GetCell(row, col).text);
            widths[col] = std::max(widths[col], cell.size());
            // Set even when empty: the text node keeps the cell an open and
            // close tag pair, which browsers lay out as a cell.
            line->InsertNewChildElement("td")->SetText(cell.c_str());
        }
    }

    tinyxml2::XMLPrinter printer(nullptr, true);
    doc.Print(&printer);
    std::string tableText(printer.CStr(), printer.CStrSize() > 0 ? printer.CStrSize() - 1 : 0);
    // Column 1's placeholder comes before column 10's, so replacing the first
    // remaining one in ascending order never takes "^TD1" out of "^TD10".
    for (int col = 0; col < n; ++col)
    {
        const std::string placeholder = "^TD" + std::to_string(col);
        const size_t at = tableText.find(placeholder);
        if (at != std::string::npos)
            tableText.replace(at, placeholder.length(), std::to_string(PixelWidth(widths[col])) + "px");
    }
    text += wxString::FromUTF8(tableText.data(), tableText.size());
    return true;
}

bool BuildResultsCsv(const CKvListData& list, int columns, wxString& text)
{
    const int rows = list.GetItemCount();
    if (rows <= 0)
        return false;
    const int n = UsableColumns(list, columns);
    wxString csv;
    for (int col = 0; col < n; ++col)
        csv << list.GetColumn(col).header << ",";
    csv << "\n";
    for (int row = 0; row < rows; ++row)
    {
        for (int col = 0; col < n; ++col)
            csv << CsvCell(list.GetCell(row, col).text) << ",";
        csv << "\n";
    }
    text += csv;
    return true;
}
