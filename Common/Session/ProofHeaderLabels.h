#pragma once
/// The up to three header lines of an ad's proof: labelled items of the
/// ad's print row ("Ad#: " and its number, "Cust: " and its customer, ...),
/// chosen per line by the application settings PrefsProofHeader1 to 3.
#include <wx/string.h>
#include <string>
#include <vector>

/// Fills the three lines (one item per element, in the system code page)
/// and the customer-approval and schedule-explosion switches.
void GetProofHeaderColumns(const wxString& adNumber, std::vector<std::string>& line1,
                           std::vector<std::string>& line2, std::vector<std::string>& line3,
                           bool& customerApproval, bool& scheduleExplosion);
/// Appends "label value" for each item code, in order; unknown codes give
/// nothing, an ad not in the print list gives labels with empty values.
void BuildProofHeaderLabels(const wxString& adNumber, const std::vector<int>& codes, std::vector<std::string>& out);
