#pragma once
/// Puts the History page into the detail notebook, tells it which ad the
/// catalog has selected, and lets the shared ad operations (plug-in
/// automation, the open-ad request) reach it through IHistoryPage.
void WireHistoryPane();
