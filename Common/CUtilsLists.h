#pragma once
/// Small text and list functions of the utility module.
#include "Common/CListColumn.h"

#include <wx/string.h>

#include <cstdint>
#include <vector>

/// The integer a text starts with, read as base 10: leading blanks and a sign
/// are allowed, reading stops at the first other character, and a text
/// without leading digits gives 0. Values beyond 32 bits stop at the limit.
int32_t LeadingInt(const wxString& text);
