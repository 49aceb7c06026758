#pragma once
/// Fills the lookup-table caches from the reference tables of the advertising
/// database. Each loader sends one fixed select and hands every row to its
/// table in result order; a failed call shows the web-service box and loads
/// nothing. Tables are loaded once, on the UI thread, after the login.
#include <wx/string.h>

#include <vector>

/// One table of the sequence below: its name as the user knows it, whether
/// the program cannot start without it (the users and the production groups),
/// and its loader (false when a call of it
/// got no answer, for the loaders that can tell).
struct LookupTableLoader
{
    const char* name;
    bool required;
    bool (*load)();
};
/// The whole sequence in its order, users first and page types last.
const std::vector<LookupTableLoader>& LookupTableLoaders();
/// Runs the sequence; each step runs whatever the previous one did.
void LoadLookupTables();

bool LoadAdTypes();
bool LoadAdTypeDefinitions();
bool LoadColumnDefinitions();
bool LoadZones();
bool LoadOrderStatuses();
bool LoadPlacements();
bool LoadAdPositions();
bool LoadProductionComplexities();
bool LoadSalesTeams();
bool LoadProducts();
bool LoadProdMethods();
bool LoadProductionGroups();
bool LoadGraphicTypes();
bool LoadEditions();
/// Full margins from database version 231 on, names only before.
bool LoadPreprintTypes();
bool LoadColors();
bool LoadPreprintColors();
bool LoadPreprintSizes();
bool LoadComponentStatuses();
/// Production statuses; lowers the database version to 232 when the
/// catalogue answers that the DisallowManualSetting column is missing.
/// False, with nothing loaded, when the order setting, the catalogue or the
/// statuses got no answer.
bool LoadProdStatuses();
bool LoadOrderRoles();
bool LoadContentTypes();
/// The catalogue probes for the optional page-type columns, then the page
/// types with the trim columns the database has (none when it has neither).
/// False when a probe or the page types got no answer.
bool LoadPageTypeTables();
/// Page types; `trimColumnSet` 1 reads the bleed-trim columns, any other
/// value the ad-trim columns; without the gutter column it reads NULL.
bool LoadPageTypes(int trimColumnSet, bool hasGutterColumn);

/// The logged-in user's production groups, appended in result order. The
/// user id must be a decimal integer; anything else sends nothing.
bool LoadUserProdGroups(const wxString& userId);
/// Component attributes.
bool LoadAttributes();
