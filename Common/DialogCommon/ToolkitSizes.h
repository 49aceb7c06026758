#pragma once
/// Sizes as GTK and the window manager see them. GTK prints a critical
/// warning on the terminal for every widget it is made to allocate below its
/// minimum (a notebook's tabs, a scrollbar, a button's frame); wx neither
/// knows nor keeps these minimums, so the windows that can be made small ask
/// here. Top-level windows are sized by their inside, as the window
/// manager's frame around them may not be known yet.
#include <wx/gdicmn.h>

class wxBookCtrlBase;
class wxControlWithItems;
class wxDialog;
class wxTopLevelWindow;
class wxWindow;

/// The least size GTK draws `window` in; (0, 0) when it cannot tell.
wxSize ToolkitMinimumSize(wxWindow* window);

/// The width a check box needs for its box, the gap and its caption in the
/// caption's font (a bold caption is wider than the toolkit reckons), or the
/// toolkit's least width when that is more.
int CheckBoxWidth(wxWindow* check);

/// Shows the scrollbars of the scrolled `window` whenever its content is
/// larger than its room. GTK's own (overlay) scrollbars show only while the
/// pointer moves over the window, so a page cut at its edge looks whole and
/// its cut part out of reach.
void ShowScrollbarsWhenNeeded(wxWindow* window);

/// Makes `choice` (a drop-down list) at least as wide as its widest entry,
/// and never narrower than `statedWidth`: a narrower one shows its entries
/// cut, or nothing but its arrow. Called again whenever the entries change.
void FitChoiceToEntries(wxControlWithItems* choice, int statedWidth);

/// Keeps the pages of `book` at the book's page area while the book is not
/// on the screen (before its window is first shown, or on a hidden page):
/// GTK allocates every page of a notebook, the hidden ones too, and a page
/// still laid out for its first default size would hand its controls less
/// than their minimum.
void KeepPagesAtBookSize(wxBookCtrlBase* book);

/// Gives the list boxes of `dialog` at least the toolkit's least size (room
/// for the scrollbar GTK keeps beside a short list) and fits the dialog again,
/// centred. For dialogs the toolkit builds, such as wxSingleChoiceDialog.
void FitListBoxesToToolkit(wxDialog& dialog);

/// The window manager's frame around `window` (its outer size less its
/// inside): as the window manager states it for the window, asked for as the
/// window first shows; else as it stated it for the last window of its kind;
/// else as measured on the window or the window it belongs to.
wxSize FrameOf(wxTopLevelWindow* window);

/// Gives `window` the inside `inside` (within its least and largest sizes).
/// Every top-level window is sized by its inside through this: GTK holds a
/// window the user cannot resize at the size its inside asks for, which the
/// toolkit takes from the inside it last knew; between the window manager's
/// statement of the frame and its next configure that was no width at all,
/// and a dialog so sized opened one pixel wide.
void SetInsideSize(wxTopLevelWindow* window, const wxSize& inside);

/// Fits `window` to its sizer, which also becomes its least size, and makes
/// it at least `leastOuter` with its frame. Only the inside is sized: until a
/// window of its kind has been shown, the toolkit does not know the window
/// manager's frame, and an outer size set before the first show costs the
/// inside the frame's height and the window its place on the screen.
void FitToSizer(wxTopLevelWindow* window, const wxSize& leastOuter = wxDefaultSize);

/// The outer width `window` needs for its title beside the window manager's
/// buttons (the title bar's font is bold).
int TitleWidth(wxTopLevelWindow* window);

/// Widens a dialog being shown whose title would be cut ("Select L…
/// lication") to its title's width, centred again. Every dialog goes through
/// this as it shows, the toolkit's own boxes among them.
void FitTitle(wxTopLevelWindow* window);

/// Lets `part` of `window` (a book or pane whose pages scroll) give up height,
/// down to `least`, when FitToWorkArea makes the window lower than its
/// controls need as it shows: the other controls keep their room and `part`
/// scrolls what it no longer shows.
void YieldHeightOnLowScreens(wxTopLevelWindow* window, wxWindow* part, int least);

/// Keeps a dialog being shown, its window manager's frame included, within
/// the work area of its screen: made smaller where it is larger (its least
/// size too, where that is larger), moved where
/// it reaches past an edge (centred on a screen of its own height, a
/// dialog's frame took it past the bottom). Every dialog goes through this
/// as it shows.
void FitToWorkArea(wxTopLevelWindow* window);
