#pragma once
/// The up to three header lines of an ad's proof: labelled items of the
/// ad's print row ("Ad#: " and its number, "Cust: " and its customer, ...),
/// chosen per line by the application settings PrefsProofHeader1 to 3.
#include <wx/string.h>
#include <map>
#include <string>
#include <vector>

/// A print row's column texts by field (PrintAdField::AdNumber, ...), as the
/// list that shows the ad read them; none for an ad it doesn't show.
using ProofHeaderFields = std::map<int, wxString>;

/// Fills the three lines (one item per element, in the system code page)
/// and the customer-approval and schedule-explosion switches.
void GetProofHeaderColumns(const ProofHeaderFields& row, std::vector<std::string>& line1,
                           std::vector<std::string>& line2, std::vector<std::string>& line3,
                           bool& customerApproval, bool& scheduleExplosion);
/// Appends "label value" for each item code, in order; unknown codes give
/// nothing, a field the row hasn't gives the label with an empty value.
void BuildProofHeaderLabels(const ProofHeaderFields& row, const std::vector<int>& codes,
                            std::vector<std::string>& out);
