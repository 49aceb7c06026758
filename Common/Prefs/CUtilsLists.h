#pragma once
/// Small text and list functions of the utility module: number texts, small
/// list searches, the size text of a component, the version text and the
/// presence of the Flash script. Stateless apart from the preferences named.
#include "Common/Prefs/CListColumn.h"

#include <wx/string.h>

#include <cstdint>
#include <vector>

/// Cuts a number text `n` digits behind its first "," (or, when there is none
/// or it comes first, its first "."); nothing is rounded. With `n` 0 the value
/// is rounded half up to a whole number instead. A text without separator is
/// returned whole.
wxString TruncateDecimals(const wxString& text, int n);
/// The unsigned value of the longest leading part of the text that is an
/// optional sign and digits only ("12345-01" gives 12345, "A123" 0); a minus
/// sign wraps around.
uint32_t ParseUnsigned(const wxString& text);
/// Appends the whole number every comma-separated piece is (0 for an empty
/// piece; blanks around one and a sign allowed) to `list`; a comma at the
/// end adds nothing, nor does an empty text. A piece that is no whole number
/// is left out and logged.
void SplitCommaList(const wxString& text, std::vector<int32_t>& list);
/// Looks for a stored column with exactly the same header, from both ends
/// towards the middle (last, first, second-to-last, second, ...). On a match
/// takes its shown flag and width into `column` and returns true.
bool FindByNameFromEnd(CListColumn& column, const std::vector<CListColumn>& stored);
/// "width x height unit" of a component in the user's unit and decimals;
/// EPS and PDF sizes are points, other files' pixels. Empty (and logged)
/// when either text is no decimal number: no size is known then.
wxString FormatComponentSizeText(const wxString& fileType, const wxString& width, const wxString& height);
/// "2.10.6 1." followed by the build date as "%y%m%d".
wxString BuildVersionText();
/// Whether the Flash script "/JSFL/Kestrovan.jsfl" is in the program's data folder
/// or beside the program.
bool JsflScriptExists();
wxString EmptyText();
