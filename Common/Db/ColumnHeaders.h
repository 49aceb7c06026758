#pragma once
/// Checks on the stored column layouts of the result lists.
#include "Common/Prefs/CListColumn.h"
#include <wx/string.h>

/// True when `header` is, exactly, the translation of one of the result
/// lists' column headers.
bool IsKnownColumnHeader(const wxString& header);
/// Orders columns by their stored position (for a stable sort).
bool CompareColumnOrder(CListColumn first, CListColumn second);
