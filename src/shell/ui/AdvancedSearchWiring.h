#pragma once
/// Puts the advanced search pane into the detail notebook's page and
/// connects it to the search start, the searches tree and back.
void WireAdvancedSearchPane();
