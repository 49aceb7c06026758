#pragma once
/// Small look-ups over the start-up lists and the customer table, and the
/// import settings the component-import dialog hands to the components pane.
#include "Common/Db/CComponentImportSettings.h"
#include <wx/string.h>

/// The name of the component-preferences record whose group id is exactly
/// `groupId` (the last such record); empty when none.
wxString GetCompGroupNameById(const wxString& groupId);
/// The name of the maintenance scenario with that id; the translated "None"
/// when it isn't loaded.
wxString GetMaintenanceScenarioName(const wxString& id);
/// The name of an output kind; no list of them is loaded, so always the
/// translated "None".
wxString GetOutputKindNameOrNone(const wxString& id);
/// The account id of the customer whose NAME1 is `name`; empty when none.
wxString GetCustomerAccountIdByName(const wxString& name);
/// NAME1 of the customer with that account id; empty when none, or when the
/// id is not a number (then nothing is sent).
wxString GetCustomerNameByAccountId(const wxString& accountId);

/// Replaces the shared import settings with a copy; any thread.
void SetSharedImportRecord(CComponentImportSettings settings);
/// Copies the shared import settings into `settings`.
void GetSharedImportRecord(CComponentImportSettings& settings);
