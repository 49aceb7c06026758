#pragma once
/// The finished proof of a print ad as pictures for the proof page: the
/// ad's proof files (EPS preferred over PDF) in its group's proof folder,
/// each turned into a temporary image file.
#include <wx/string.h>

#include <functional>
#include <vector>

class CPrintAdSearch;

/// The proof files of an ad in `folder` (a stored Windows path) that `find`
/// finds (it answers the path of the file a name names, its extension in
/// whatever case the folder holds it, or empty), in page order: for an ad
/// "folder\stem.eps", else
/// ".pdf"; for a preprint of `pages` pages "folder\stem_P<n>.eps" for every
/// page found, else the ".pdf" pages. The stem is the ad number, and when
/// that finds nothing the ad number, "_" and the sanitized customer name.
std::vector<wxString> FindProofFiles(const wxString& folder, const wxString& adNumber, const wxString& customerName,
                                     bool preprint, int pages, const std::function<wxString(const wxString&)>& find);

/// Makes the image of one proof file: the first page rendered to a temporary
/// JPEG; for an EPS that does not render, its embedded TIFF preview. Empty
/// when neither worked; a page larger than a picture may be is told in
/// `tooLarge`. Replaceable in tests.
std::function<wxString(const wxString& localProofFile, wxString& tooLarge)>& ProofImageMaker();

/// The images of print row `row`'s proof, one per proof file found (an
/// empty path where no image could be made); empty when the row has no
/// proof file. A proof counts only as a file of its own, reached without a
/// link; the image is made from a private copy of it. Makes the row's
/// production group current. `tooLarge`, when given, gets one line per
/// image: why no image could be made when its page is too large, else empty.
/// Empty also when the user ended a wait of the work (ShareCancelled).
std::vector<wxString> CollectProofFiles(int row, std::vector<wxString>* tooLarge = nullptr);
