#pragma once
/// The preflight checker's files of the selected print ad: the ad's own
/// output files (PDF and EPS, per page for preprints, as the group's work
/// flow makes them) and the checker's result logs of the ad and of its
/// camera-ready components, opened with the desktop's application.
#include <wx/string.h>

#include <vector>

/// The files to open for an ad whose output files start with `base` (ad
/// folder and ad number): for work flow "PDF", "EPS" or "Both" the ".pdf"
/// and then the ".eps" files; a preprint (pages > 0) has one per page,
/// "base_P<n>".
std::vector<wxString> PreflightFileNames(const wxString& base, bool preprint, int pages, const wxString& workFlow);

/// The result logs of print row `row` and then its components' logs.
void CollectPreflightLogs(int row, std::vector<wxString>& logs);
/// The logs of the ad's camera-ready components, in the order read, up to
/// the first component whose folder is missing.
void CollectComponentPreflightLogs(int row, std::vector<wxString>& logs);
/// The ad's camera-ready components and their production groups.
wxString ComponentPreflightSql(int adId);

/// The existing preflight files of print row `row` (the group's work flow),
/// in the order they open.
std::vector<wxString> CollectPreflightFiles(int row);
