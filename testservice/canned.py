"""Canned answers for statements the SQLite shim cannot run.

Key: the statement text (matched after collapsing whitespace and case);
value: (column names, rows), each row a list of texts (None for NULL).
Tests can add more at run time through /_test/canned.
"""

ANSWERS = {
}
