#pragma once
/// Names of a print row's ids as the list shows them; empty when the table
/// does not know the id. Shared by the column texts and the sort keys.
#include "Common/Db/CPrintAdSearch.h"
#include "Common/RefData/ACorvexTable.h"

#include <wx/string.h>

wxString TableName(const ACorvexTable* table, int32_t id);
/// Preprint type for a preprint row, else ad type.
wxString AdTypeName(const CPrintAdSearch& row);
/// Preprint colour for a preprint row, else colour.
wxString ColourName(const CPrintAdSearch& row);
wxString UserLoginName(int32_t userId);
/// First, middle (when there is one) and last name.
wxString UserFullName(int32_t userId);
