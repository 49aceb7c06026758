#include "Common/Db/ColumnHeaders.h"

#include <wx/translation.h>

#include <vector>

namespace
{
const char* const kHeaders[] = {
    "Prod Icon", "Ad Number", "Start Date", "End Date", "Ad Type", "Assigned To", "Status", "Product",
    "Production Comments", "Color", "Customer No.", "Revision", "Customer", "Deadline", "Edition", "Zone",
    "Order", "Locked By", "Booking Status", "PickUp Number", "Joint Ad Number", "Placement", "Sales Rep",
    "Prod Method", "Prod Group", "Booked Size", "Time Left", "Complexity", "Ad Changes", "Proof Deadline",
    "Position", "Double Truck", "Sales Team", "Customer Alias", "Order Taker", "Sort Text", "Bleed",
    "External Ad Number", "Timestamp Status Change", "Comments", "Payor", "Click Through", "Creative Location",
    "Quantity Requested", "View Type", "Internet Unit", "Section", "Campaign Number", "Campaign Unit",
    "Campaign Type", "Category", "Page", "Priority", "Content Type"};
}

bool IsKnownColumnHeader(const wxString& header)
{
    // Widened once; translated per look-up, so a language chosen later counts.
    static const std::vector<wxString> headers(std::begin(kHeaders), std::end(kHeaders));
    for (const wxString& known : headers)
        if (header == wxGetTranslation(known))
            return true;
    return false;
}

bool CompareColumnOrder(CListColumn first, CListColumn second)
{
    return first.m_position < second.m_position;
}
