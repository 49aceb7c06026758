#pragma once
/// The text of a box (a message, a question, a wait's note) as it is shown:
/// whatever it carries from outside (an address, a path, a list of names)
/// fits the screen's work area, and is laid out in time that grows with its
/// length, not with its square.
#include <wx/string.h>

class wxWindow;

/// The most characters of a run without a blank (an address, a path) and of
/// a whole text that a box shows; the rest is cut from its middle, with its
/// length said.
constexpr size_t kBoxLongestWord = 1000;
constexpr size_t kBoxLongestText = 3000;

/// `text` with each run without a blank longer than kBoxLongestWord, and the
/// whole beyond kBoxLongestText, cut in its middle: its start and end kept
/// (what it names, and the reason that follows), and the cut saying how
/// many characters it held.
wxString ShortenedBoxText(const wxString& text);

/// The widest a box's text runs on the screen that shows `window`.
int BoxTextWidth(const wxWindow* window);

/// `text` with a line break wherever a line runs wider than `width` in the
/// toolkit's dialog font: at a space, or inside a word (a file's path, an
/// address) too wide for a line of its own.
wxString WrapBoxText(const wxString& text, int width);

/// `text` as a box on the screen of `window` shows it: shortened, wrapped,
/// and with no more lines than the screen's work area holds beside the
/// box's buttons (lines left out of its middle are counted).
wxString FitBoxText(const wxString& text, const wxWindow* window);
