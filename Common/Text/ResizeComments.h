#pragma once
/// Lengths in twips (1440 to the inch) shown in the user's unit, and the
/// comments of resize actions ("Old size: 1440 x 2880 twips     New Size:
/// ...") rewritten from twips into a unit. The history page, the print list,
/// the workflow dialogs and the import code all use them.
#include "Common/Text/LengthUnits.h"

#include <wx/string.h>
#include <string>

/// The unit name of a unit-for-e-mail code text (its leading signed
/// number; none reads 0): 0 "Twips", 1 "Points", 2 "Millimeters",
/// 3 "Centimeters", 4 "Inches"; any other code the empty name.
wxString ResizeUnitName(const wxString& unitCode);

/// The action names of resize entries (exact case).
bool IsResizeAction(const wxString& action);

/// Rewrites a resize comment's four sizes from twips into `unit`, as whole
/// numbers, keeping a reason text before a "(...)" around it. A comment not
/// made from the pattern keeps its text apart from that re-wrap; one whose
/// sizes are not all decimal numbers keeps its text whole. Every call
/// writes the comment and the unit to the main log.
void GetResizeComment(wxString& comment, wxString unit);
