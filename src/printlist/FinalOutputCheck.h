#pragma once
/// Whether Create Final Output is offered for the selected print rows: a
/// production group that creates final output itself wants the ads' status
/// to be one a station may create final output from.
#include <wx/string.h>

#include <functional>
#include <optional>
#include <vector>

/// How many station links allow "Create Final Output" from the ad's (or
/// preprint's) current status; `adNumber` is quoted here.
wxString StationActionCountSql(bool preprint, const wxString& adNumber);

/// The walk over the selected rows in list order. `check(row)` says nothing
/// for a row whose group does not create final output itself (the answer
/// so far stays), else whether its count was not "0". False with no rows,
/// and as soon as the answer is false after a row.
bool WalkFinalOutputRows(const std::vector<int>& rows, const std::function<std::optional<bool>(int row)>& check);

/// The walk over print-controller rows `rows`, each row's group selected in
/// the preferences for its setting IsAutoCreateFinalOutput.
bool CanCreateFinalOutput(const std::vector<int>& rows);
