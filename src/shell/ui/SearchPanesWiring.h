#pragma once
/// Connects the two criteria panels to saving and the searches tree.

/// Puts the advanced search pane into the detail notebook's page and
/// connects it to the search start, the searches tree and back.
void WireAdvancedSearchPane();
/// The quick panel's Save, and the searches tree's Edit of a quick search.
void WireQuickSearchSaving();
