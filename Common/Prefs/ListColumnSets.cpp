#include "Common/Prefs/ListColumnSets.h"
#include "Common/Prefs/PrefsState.h"

#include "Common/Base/SessionState.h"

#include <wx/translation.h>

#include <vector>

std::vector<CListColumn> PrintColumnSet;
std::vector<CListColumn> InternetColumnSet;
std::vector<CListColumn> AllAdsColumnSet;
std::vector<CListColumn> PrintColumnSetSnapshot;
std::vector<CListColumn> InternetColumnSetSnapshot;
CGuardedValue<int32_t> PhotoshopVersionIndex;

namespace
{
// The user's list layouts belong to the session.
const bool g_columnSetsReset = (RegisterSessionReset([] {
                                     PrintColumnSet.clear();
                                     InternetColumnSet.clear();
                                     AllAdsColumnSet.clear();
                                     PrintColumnSetSnapshot.clear();
                                     InternetColumnSetSnapshot.clear();
                                     PhotoshopVersionIndex.Set(0);
                                 }),
                                 true);
}

namespace
{
struct DefaultColumn
{
    const char* header;
    int32_t width;
};

const DefaultColumn kPrintColumns[] = {
    {"Prod Icon", 21}, {"Comments", 21}, {"Ad Changes", 21}, {"Manuscript", 21}, {"Ad Number", 120},
    {"Start Date", -1}, {"End Date", -1}, {"Ad Type", -1}, {"Assigned To", -1}, {"Status", -1},
    {"Product", -1}, {"Production Comments", -1}, {"Color", -1}, {"Customer No.", -1}, {"Revision", -1},
    {"Customer", -1}, {"Deadline", -1}, {"Proof Deadline", -1}, {"Time Left", -1}, {"Edition", -1},
    {"Zone", -1}, {"Order", -1}, {"Locked By", -1}, {"Booking Status", -1}, {"Production Size", -1},
    {"Booked Size", -1}, {"PickUp Number", -1}, {"Joint Ad Number", -1}, {"Position", -1},
    {"Placement", -1}, {"Sales Rep", -1}, {"Prod Method", -1}, {"Prod Group", -1}, {"Complexity", -1},
    {"Double Truck", -1}, {"Sales Team", -1}, {"Customer Alias", -1}, {"Order Taker", -1},
    {"Sort Text", -1}, {"Bleed", -1}, {"External Ad Number", -1}, {"Timestamp Status Change", -1},
    {"Payor", -1}, {"Priority", -1}};

const DefaultColumn kInternetColumns[] = {
    {"Campaign Number", 120}, {"Campaign Unit", -1}, {"Campaign Type", -1}, {"Category", -1},
    {"Product", -1}, {"Page", -1}, {"Section", -1}, {"Internet Unit", -1}, {"Start Date", -1},
    {"End Date", -1}, {"Assigned To", -1}, {"Status", -1}, {"View Type", -1}, {"Quantity Requested", -1},
    {"Creative Location", -1}, {"Click Through", -1}, {"Customer No.", -1}, {"Customer", -1},
    {"Deadline", -1}, {"Order", -1}, {"Booking Status", -1}, {"Sales Rep", -1}, {"Prod Group", -1},
    {"Customer Alias", -1}, {"Order Taker", -1}, {"Priority", -1}, {"Prod Method", -1},
    {"Complexity", -1}, {"Content Type", -1}, {"Locked By", -1}};

const DefaultColumn kAllAdsColumns[] = {
    {"Ad Number", 120}, {"Start Date", -1}, {"End Date", -1}, {"Assigned To", -1}, {"Status", -1},
    {"Customer No.", -1}, {"Customer", -1}, {"Deadline", -1}, {"Order", -1}, {"Booking Status", -1},
    {"Sales Rep", -1}, {"Prod Group", -1}, {"Customer Alias", -1}, {"Order Taker", -1}, {"Product", -1},
    {"Priority", -1}, {"Prod Method", -1}, {"Complexity", -1}};

// Tested in this order: by id, except that "Page" (50) comes before "Section" (49).
const struct
{
    int32_t id;
    const char* header;
} kHeaderIds[] = {
    {0, "Prod Icon"}, {1, "Comments"}, {2, "Ad Changes"}, {3, "Manuscript"}, {4, "Ad Number"},
    {4, "Campaign Number"}, {5, "Start Date"}, {6, "End Date"}, {7, "Ad Type"}, {8, "Assigned To"},
    {9, "Status"}, {10, "Product"}, {11, "Production Comments"}, {12, "Color"}, {13, "Customer No."},
    {14, "Revision"}, {15, "Customer"}, {16, "Deadline"}, {17, "Proof Deadline"}, {18, "Time Left"},
    {19, "Edition"}, {20, "Zone"}, {21, "Order"}, {22, "Locked By"}, {23, "Booking Status"},
    {24, "Production Size"}, {25, "Booked Size"}, {26, "PickUp Number"}, {27, "Joint Ad Number"},
    {28, "Position"}, {29, "Placement"}, {30, "Sales Rep"}, {31, "Prod Method"}, {32, "Prod Group"},
    {33, "Complexity"}, {34, "Double Truck"}, {35, "Sales Team"}, {36, "Customer Alias"},
    {37, "Order Taker"}, {38, "Sort Text"}, {39, "Bleed"}, {40, "External Ad Number"},
    {41, "Timestamp Status Change"}, {42, "Campaign Unit"}, {43, "Campaign Type"}, {44, "Category"},
    {45, "View Type"}, {46, "Quantity Requested"}, {47, "Creative Location"}, {48, "Click Through"},
    {50, "Page"}, {49, "Section"}, {51, "Internet Unit"}, {52, "Payor"}, {53, "Priority"},
    {54, "Content Type"}};

template <size_t N>
void Fill(std::vector<CListColumn>& set, const DefaultColumn (&columns)[N], int32_t kind)
{
    set.clear();
    for (const DefaultColumn& c : columns)
        set.emplace_back(wxGetTranslation(c.header), true, c.width, kind);
}

void AssignIds(std::vector<CListColumn>& set)
{
    for (CListColumn& column : set)
        column.m_columnId = GetColumnIdByHeader(column.m_header);
}
}

void FillPrintColumnSet(std::vector<CListColumn>& set)
{
    Fill(set, kPrintColumns, 1);
}

void FillInternetColumnSet(std::vector<CListColumn>& set)
{
    Fill(set, kInternetColumns, 2);
}

void FillAllAdsColumnSet()
{
    Fill(AllAdsColumnSet, kAllAdsColumns, 0);
    AssignAllAdsColumnIds();
}

int32_t GetColumnIdByHeader(const wxString& header)
{
    // Widened once; translated per look-up, so a language chosen later counts.
    static const std::vector<wxString> headers = [] {
        std::vector<wxString> wide;
        for (const auto& entry : kHeaderIds)
            wide.emplace_back(entry.header);
        return wide;
    }();
    for (size_t i = 0; i < headers.size(); ++i)
        if (header == wxGetTranslation(headers[i]))
            return kHeaderIds[i].id;
    return 0;
}

void AssignPrintColumnIds()
{
    AssignIds(PrintColumnSet);
}

void AssignInternetColumnIds()
{
    AssignIds(InternetColumnSet);
}

void AssignAllAdsColumnIds()
{
    AssignIds(AllAdsColumnSet);
}

void LoadPrintColumnHeaders()
{
    FillPrintColumnSet(PrintColumnSet);
    AssignPrintColumnIds();
}

void LoadInternetColumnHeaders()
{
    FillInternetColumnSet(InternetColumnSet);
    AssignInternetColumnIds();
}

void SnapshotColumnSets()
{
    PrintColumnSetSnapshot = PrintColumnSet;
    InternetColumnSetSnapshot = InternetColumnSet;
}

wxString BuildColumnSettingValue(const CListColumn& column, int32_t position)
{
    wxString value = wxString::Format("%d,%d,%d,%d,", column.m_shown ? 1 : 0, static_cast<int>(position),
                                      static_cast<int>(column.m_width), static_cast<int>(column.m_kind));
    if (column.m_kind == 2)
        value << "#INTERNET#";
    else if (column.m_kind == 1)
        value << "#PRINT#";
    return value;
}
