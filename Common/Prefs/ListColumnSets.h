#pragma once
/// The columns of the three result lists (print ads, internet ads, all ads)
/// in on-screen order, their defaults, the header-to-id map that decides
/// what a column shows, and the stored text of a column among the user's
/// settings. Changed only on the UI thread.
#include "Common/Prefs/CListColumn.h"

#include <wx/string.h>

#include <cstdint>
#include <vector>


/// Replace the set with the default columns (headers translated, all shown).
void FillPrintColumnSet(std::vector<CListColumn>& set);
void FillInternetColumnSet(std::vector<CListColumn>& set);
/// Rebuilds the all-ads set with its defaults and ids.
void FillAllAdsColumnSet();

/// The column id of a header (0 to 54); 0 for an unknown header.
int32_t GetColumnIdByHeader(const wxString& header);
void AssignPrintColumnIds();
void AssignInternetColumnIds();
void AssignAllAdsColumnIds();

/// The print and internet sets reset to their defaults, with ids.
void LoadPrintColumnHeaders();
void LoadInternetColumnHeaders();

/// Copies the print and internet sets into their snapshots.
void SnapshotColumnSets();

/// "1,4,120,1,#PRINT#": shown, position, width, kind and the list's tag
/// (none for a kind other than 1 or 2).
wxString BuildColumnSettingValue(const CListColumn& column, int32_t position);
