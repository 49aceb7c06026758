#pragma once
/// How a multi-line text field wraps its lines. The toolkit's word wrap
/// measures a word with no blank in it again for every line it gives, so a
/// long one (an address, a path, a pasted code) costs the square of its
/// length: 64,000 such characters held a window for about sixteen seconds.
/// Wrapping at any character costs what the text's length does, and only a
/// text holding such a run is wrapped that way; prose keeps its words whole.
#include <wx/string.h>

/// The longest run without a blank that a field still wraps at its words:
/// word wrap of runs this long costs a moment, whatever their number.
constexpr size_t kWordWrapLongestRun = 200;

/// True when `text` holds a run of more than kWordWrapLongestRun characters
/// without a blank (a space, a tab or a line break of any kind).
bool NeedsCharacterWrap(const wxString& text);
