#pragma once
/// The one way values from outside enter SQL text: quoted literals with their
/// quotes doubled, checked integers, and templates whose placeholders ("^1",
/// "^2" ...) are filled in one pass so that a value is never rewritten by a
/// later placeholder.
#include <wx/string.h>
#include <cstdint>
#include <initializer_list>
#include <vector>

/// The text with every "'" doubled, for a template that holds the quotes ('^1').
wxString SqlEscape(const wxString& value);
/// The text as a LIKE pattern that matches it as it stands, for a pattern
/// with "escape '\'": "\", "%" and "_" (and on SQL Server "[", which
/// starts a set of characters there) get a "\" before them; Oracle refuses
/// an escape before anything else. Escape the result with SqlEscape.
wxString SqlLikeLiteral(const wxString& text, bool oracle);
/// A typed search text inside a LIKE pattern whose "%" and "_" are the
/// user's own wildcards: on SQL Server a "[" opens a set of characters in a
/// pattern, so it goes as "[[]" (the set of "[" alone) and is found as typed;
/// Oracle reads it as itself. Quotes are left as they are (SqlEscape).
wxString SqlLikeTyped(const wxString& text, bool oracle);
/// The text as a complete literal: quotes around it, inner quotes doubled.
wxString SqlQuote(const wxString& value);
/// An integer as decimal text.
wxString SqlInt(int64_t value);
/// Checks that `text` is one decimal integer and gives its canonical form;
/// false (and `out` unchanged) for anything else, so it never reaches SQL.
bool SqlCheckedInt(const wxString& text, wxString& out);
/// An id kept as text, for a comparison: its checked form, or NULL (which
/// no comparison matches) when it is no whole number, so no row is taken
/// for the number it begins with.
wxString SqlIdOrNull(const wxString& text);
/// Integers joined by ",": 3,7,12.
wxString SqlIntList(const std::vector<int32_t>& ids);
/// "column IN (items)" for items already checked or quoted and joined by
/// ",". Oracle takes at most 1000 items in one IN: there a longer list goes
/// as "(column IN (...) OR column IN (...))", one statement still, so that a
/// write of the whole selection keeps one outcome. `in` is the statement's
/// own spelling of the operator up to its "(".
wxString SqlInList(const wxString& column, const wxString& items, bool oracle, const char* in = " IN (");
/// The exclusion: "column NOT IN (items)", on Oracle beyond 1000 items
/// "(column NOT IN (...) AND column NOT IN (...))".
wxString SqlNotInList(const wxString& column, const wxString& items, bool oracle, const char* notIn = " NOT IN (");
/// The same two for a list that comes in its brackets, "(3,7)", after `in`
/// spelled up to the bracket: "column" + in + list as it stands, split on
/// Oracle as above. Text that is no bracketed list goes unchanged.
wxString SqlInBracketed(const wxString& column, const wxString& list, bool oracle, const char* in = " IN ");
wxString SqlNotInBracketed(const wxString& column, const wxString& list, bool oracle, const char* notIn = " NOT IN ");

/// Replaces "^1" ... "^n" with the n values in one left-to-right pass; a
/// placeholder number beyond n stays as it is. Values go in unchanged: escape
/// or check them first.
wxString FillSqlTemplate(const wxString& sqlTemplate, const std::vector<wxString>& values);
inline wxString FillSqlTemplate(const wxString& sqlTemplate, std::initializer_list<wxString> values)
{
    return FillSqlTemplate(sqlTemplate, std::vector<wxString>(values));
}
