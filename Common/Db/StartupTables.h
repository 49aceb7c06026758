#pragma once
/// The per-group id lists of the user's production groups and the internet
/// reference tables, loaded once at start-up.
#include "Common/RefData/CNameTable.h"
#include "Common/RefData/CProdGroupIdTable.h"
#include <cstdint>
#include <string>
#include <vector>

/// Each loads, for every group of the list in turn, the ids linked to it;
/// a failed call shows the box once for that group and goes on. Always false.
bool LoadProdGroupAdTypes(const std::vector<int32_t>& groupIds);
bool LoadProdGroupProdMethods(const std::vector<int32_t>& groupIds);
bool LoadProdGroupProducts(const std::vector<int32_t>& groupIds);
bool LoadProdGroupPlacements(const std::vector<int32_t>& groupIds);
bool LoadProdGroupAdPositions(const std::vector<int32_t>& groupIds);
bool LoadProdGroupCampaignTypes(const std::vector<int32_t>& groupIds);
bool LoadProdGroupUnitTypes(const std::vector<int32_t>& groupIds);

/// The internet reference tables. Always false.
bool LoadInternetUnitTypes();
bool LoadInternetSections();
bool LoadInternetPages();
bool LoadInternetCampaignTypes();
bool LoadInternetCampaignCategories();

/// With internet ads enabled: the five internet tables, then the unit-type
/// and campaign-type lists of the user's groups. Otherwise nothing.
void ReloadStartupTables();

/// Readers of the answers above; false for an answer that is not result XML.
bool ParseGroupIdRows(const std::string& answer, int32_t groupId, CProdGroupIdTable& table);
bool ParseInternetUnitTypeRows(const std::string& answer);
bool ParseInternetNamedRows(const std::string& answer, CNameTable& table);
