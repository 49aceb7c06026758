#pragma once
/// What the program loads once after the login and the database-version
/// check, before the main frame exists: the user's id and groups with the
/// reference tables, the password policy, the camera-ready production
/// method, the business-area types and the production actions.
/// The values they load are in LoginState.h.
#include <wx/string.h>

#include <cstdint>

/// Reference tables, the user's id and production groups with their id
/// sets, maintenance scenarios, attributes, group and outsourcing settings,
/// the Sorwick switch and the production actions. False when the user has no
/// production group (after the warning): the program must end.
bool LoadLoginData();
/// False when no policy setting came back (also after a failed call): start-up
/// must end; the caller tells the user with ReportMissingPasswordPolicy.
bool LoadPasswordPolicy();
/// Shows why start-up ends without a password policy, under "Login Error".
void ReportMissingPasswordPolicy();
void LoadCameraReadyIdentification();
void LoadBusinessAreaTypes();
/// Always true.
bool LoadProdActions();
/// The id of a loaded production action; 0 for a name not loaded or an id
/// that is not a number. Only reads.
int32_t GetProdActionId(const wxString& actionName);
