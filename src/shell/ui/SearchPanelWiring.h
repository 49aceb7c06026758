#pragma once
/// Puts the quick search panel into the detail notebook's "Search" page and
/// lets the start-up place the sashes so that its filters show.
void WireSearchPanel();
