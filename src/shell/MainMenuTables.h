#pragma once
/// The main window's menus and toolbar as data: the frame builds them from
/// these tables and the tests compare the built bar with them. Texts are the
/// untranslated ones; the frame passes each through the translation lookup.
/// "\t" starts an accelerator, and several help texts end in "\n" on purpose.
#include <cstddef>

/// One row of a menu table.
struct KvMenuEntry
{
    enum Kind
    {
        Item,          ///< a plain command item
        Separator,
        SubmenuBegin,  ///< the following rows up to SubmenuEnd form a submenu
        SubmenuEnd
    };
    Kind kind;
    int id;            ///< 0 for separators and submenu ends
    const char* label;
    const char* help;
};

struct KvMenuTable
{
    const char* title;
    const KvMenuEntry* entries;
    size_t count;
};

/// "File", "View" and "Actions", in menu-bar order.
const KvMenuTable* MainMenuTables(size_t* count);

/// One position of the main toolbar, left to right.
struct KvToolEntry
{
    enum Kind
    {
        Tool,
        Separator,
        Label,      ///< a static text
        Choice,     ///< a choice whose items are `label`, '|'-separated
        Text,       ///< the quick-search text field
        Spacer      ///< the empty static text that pushes the last two controls right
    };
    Kind kind;
    int id;
    const char* label;
    const char* tooltip;
    const char* longHelp;
    const char* image;          ///< file name in the image folder; null for controls
    const char* disabledImage;
    int width;                  ///< pixels for choices, -1 for the default size
};

/// The 24 positions of the main toolbar.
const KvToolEntry* MainToolbarTable(size_t* count);

/// Items of the ad-kind choice; the quick search reads the selection index.
constexpr int kAdKindItemCount = 7;
/// Length limit of the quick-search text until the search-by choice changes.
constexpr int kQuickSearchInitialLimit = 20;
