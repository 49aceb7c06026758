#pragma once
/// The ad workflow actions' process-wide values; ResetSessionState puts them
/// back as at start-up.

/// Direction of the gutter-size picker's last sort (true: ascending). It
/// outlives the dialog, so the next one starts from it; only one picker
/// exists at a time, on the UI thread.
extern bool GutterSortAscending;
