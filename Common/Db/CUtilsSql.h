#pragma once
/// SQL text helpers of the utility module: the Oracle form of ANSI joins,
/// lower-casing outside string literals, date literals of both dialects, the
/// decimal separator of result numbers, and joined value lists. Stateless
/// apart from the dialect flag and the application's language they read.
#include <wx/datetime.h>
#include <wx/string.h>

#include <atomic>
#include <vector>

/// Rewrites the INNER and LEFT [OUTER] joins of every select in a search
/// statement as Oracle comma joins with "(+)" markers, for Oracle servers that
/// refuse ANSI joins; the rows found stay the same. A select whose joins that
/// form cannot state alike keeps them. The statement comes back lower-cased, with
/// tabs turned into blanks and runs of blanks collapsed, all outside its
/// string literals; the literals themselves are kept exactly.
wxString ConvertJoinsToOracle(wxString statement);

/// Lower-cases A to Z outside single-quoted literals; a doubled quote inside
/// a literal keeps the literal's case.
void LowerCaseOutsideQuotes(wxString& text);

/// A date literal for the current dialect, from the local date:
/// TO_DATE('03/05/2014', 'MM/DD/YYYY') on Oracle; on SQL Server
/// CONVERT(datetime, '03-05-2014', 110), which names its own order of day
/// and month: a bare 03-05-2014 is arithmetic there, and a quoted one is read
/// in the order of the login's language.
wxString FormatSqlDateLiteral(const wxDateTime& date);

/// Turns a number text from a result into the form the user's language reads
/// ("," for Danish, German, Norwegian, Portuguese and Swedish, "." otherwise).
/// Returns the number of separators replaced.
int LocalizeDecimalSeparator(wxString& text);

/// Appends every item followed by "," to `target`, then drops the last
/// character; returns `target`.
wxString& JoinWithCommas(wxString& target, const std::vector<wxString>& items);

/// The items joined by ",", unquoted (for "IN(^1)" of numbers, or a template
/// that carries the quotes).
wxString JoinForInList(const std::vector<wxString>& items);
