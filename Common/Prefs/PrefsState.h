#pragma once
/// The preferences' process-wide values: the settings of the user's groups
/// and the columns of the result lists. Filled at start-up and changed only
/// on the UI thread; ResetSessionState empties them.
#include "Common/Base/CGuardedValue.h"
#include "Common/Prefs/CCompGroupPrefs.h"
#include "Common/Prefs/CListColumn.h"
#include "Common/Prefs/CProdGroupPrefs.h"

#include <vector>

/// The user's production groups' settings, position i for the group at
/// position i of the user's group list.
extern std::vector<CProdGroupPrefs> ProdGroupSettingsList;
/// One record per production group of the user that has component
/// preferences, in the order of the user's group list.
extern std::vector<CCompGroupPrefs> CompGroupPrefsList;

/// The three result lists' columns in on-screen order.
extern std::vector<CListColumn> PrintColumnSet;
extern std::vector<CListColumn> InternetColumnSet;
extern std::vector<CListColumn> AllAdsColumnSet;
/// The print and internet sets as loaded at start-up; the exit writer stores
/// a layout only when it differs from these.
extern std::vector<CListColumn> PrintColumnSetSnapshot;
extern std::vector<CListColumn> InternetColumnSetSnapshot;

/// The chosen Photoshop version's index in the preferences' list.
extern CGuardedValue<int32_t> PhotoshopVersionIndex;
