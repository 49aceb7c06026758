#pragma once
/// The id of a production action by its name, as the history writes need it.
#include <wx/string.h>
#include <cstdint>

/// -1 when the action is not loaded or its id is not a number.
int32_t ProdActionIdOrNone(const wxString& actionName);
