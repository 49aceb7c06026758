#pragma once
/// The users table and the settings that limit to whom ads may be assigned.
#include <string>

/// Loads USRUSERS into the users table (users already present keep their
/// rows) and sets the table's limit switches and job-function ids from the
/// application settings. False when the users or the settings got no
/// answer.
bool LoadUsers();
/// Reads the users select's answer into the users table; false for an
/// answer that is not result XML.
bool ParseUserRows(const std::string& answer);
