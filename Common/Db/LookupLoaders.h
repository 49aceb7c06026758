#pragma once
/// Fills the lookup-table caches from the reference tables of the advertising
/// database. Each loader sends one fixed select and hands every row to its
/// table in result order; a failed call shows the web-service box and loads
/// nothing. Tables are loaded once, on the UI thread, after the login.
#include <wx/string.h>

/// The whole sequence, users first and page types last; each step runs
/// whatever the previous one did.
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
/// DisallowManualSetting column is missing.
bool LoadProdStatuses();
bool LoadOrderRoles();
bool LoadContentTypes();
/// The catalogue probes for the optional page-type columns, then the page
/// types with the trim columns the database has (none when it has neither).
void LoadPageTypeTables();
/// Page types; `trimColumnSet` 1 reads the bleed-trim columns, any other
/// value the ad-trim columns; without the gutter column it reads NULL.
bool LoadPageTypes(int trimColumnSet, bool hasGutterColumn);

/// The logged-in user's production groups, appended in result order. The
/// user id must be a decimal integer; anything else sends nothing.
bool LoadUserProdGroups(const wxString& userId);
/// Component attributes.
bool LoadAttributes();
