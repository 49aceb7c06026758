#pragma once
/// Whether an ad's proof or e-proof exists before it is mailed, in the
/// folders of the current production group (the caller makes the ad's group
/// current). Each check tells the user what is missing or archived.
///
/// Inputs of both: the base name (the ad's number), the preprint's sides as
/// text, its page count, the second part of the file name (the mail road
/// passes the customer name) and whether the document has a file per page.
/// A name part with a "." is tried without its dots first, then as it is.
#include <wx/string.h>
#include <cstdint>

/// A proof in the black-and-white or colour proof folder (pages: colour
/// only), in the group's proof format.
bool FindProofDocument(const wxString& baseName, const wxString& sides, int32_t pageCount, wxString namePart,
                       bool multiPage);
/// A ".jpg" e-proof in the e-proof folder. One found only in the archive
/// folder is reported as archived, and the check ends there with false.
bool FindEProofDocument(const wxString& baseName, const wxString& sides, int32_t pageCount, wxString namePart,
                        bool multiPage);
