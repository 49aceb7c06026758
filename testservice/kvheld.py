"""What the service holds of each dialect, checked before SQLite runs anything.

Each function a statement calls, each type it casts to and each operator it
writes is one whose meaning in that dialect the service has written down
(kvsql's functions and rewrites), with its number of arguments; SQLite's own
function of the same name answers otherwise (its ROUND, CAST, TRIM ...). A
name or type the dialect's database does not have is refused in that
database's words; one it has that the service does not hold is refused as not
held. Every expression has the type its dialect gives it (literals, the
schema's columns through the statement's tables, aliases and derived tables,
the results of held functions, operators by their precedence, CASE and the
set operators' branches, sub-selects); the branches of a conditional, a set
operator's columns, arithmetic and casts are checked as the database checks
them, and where the answer depends on a type the service cannot work out
the statement is refused as not held. SQL Server's decimals are typed to
their precision and scale, which the answer shows.
"""

import os
import re
import threading

import kvtypes

NOT_HELD = "not held by the test service: "

_NUMBER, _TEXT, _DATE = "number", "text", "date"
_FAMILY = {kvtypes.INTEGER: _NUMBER, kvtypes.REAL: _NUMBER, kvtypes.TEXT: _TEXT, kvtypes.DATE: _DATE,
           kvtypes.FLAG: _NUMBER}
_ORACLE_TYPE_NAMES = {_NUMBER: "NUMBER", _TEXT: "CHAR", _DATE: "DATE"}

# name: (fewest arguments, most arguments (None: any), result family or a
# position whose family the result has, or None where it depends on more).
_ORACLE_FUNCTIONS = {
    "ABS": (1, 1, _NUMBER), "ADD_MONTHS": (2, 2, _DATE), "AVG": (1, 1, _NUMBER), "BITAND": (2, 2, _NUMBER),
    "CEIL": (1, 1, _NUMBER), "COALESCE": (2, None, None), "CONCAT": (2, 2, _TEXT), "COUNT": (1, 1, _NUMBER),
    "DECODE": (3, None, None), "DENSE_RANK": (0, 0, _NUMBER), "EXTRACT": (1, 1, _NUMBER), "INSTR": (2, 4, _NUMBER),
    "LAST_DAY": (1, 1, _DATE), "LENGTH": (1, 1, _NUMBER), "LISTAGG": (1, 2, _TEXT), "LOWER": (1, 1, _TEXT),
    "LPAD": (2, 3, _TEXT), "LTRIM": (1, 2, _TEXT), "MAX": (1, 1, 0), "MIN": (1, 1, 0), "MOD": (2, 2, _NUMBER),
    "MONTHS_BETWEEN": (2, 2, _NUMBER), "NULLIF": (2, 2, 0), "NVL": (2, 2, 0), "NVL2": (3, 3, 1),
    "RANK": (0, 0, _NUMBER), "REGEXP_LIKE": (2, 3, None), "REPLACE": (2, 3, _TEXT), "ROUND": (1, 2, _NUMBER),
    "ROW_NUMBER": (0, 0, _NUMBER), "RPAD": (2, 3, _TEXT), "RTRIM": (1, 2, _TEXT), "SUBSTR": (2, 3, _TEXT),
    "SUM": (1, 1, _NUMBER), "TO_CHAR": (1, 2, _TEXT), "TO_DATE": (1, 2, _DATE), "TO_NUMBER": (1, 1, _NUMBER),
    "TRIM": (1, 1, _TEXT), "TRUNC": (1, 2, 0), "UPPER": (1, 1, _TEXT), "CAST": (1, 1, None),
}

_SQLSERVER_FUNCTIONS = {
    "ABS": (1, 1, 0), "AVG": (1, 1, _NUMBER), "CHARINDEX": (2, 3, _NUMBER), "CHOOSE": (2, None, None),
    "COALESCE": (2, None, None), "COLUMNPROPERTY": (3, 3, _NUMBER), "CONVERT": (2, 3, None),
    "COUNT": (1, 1, _NUMBER), "DATALENGTH": (1, 1, _NUMBER), "DATEADD": (3, 3, _DATE),
    "DATEDIFF": (3, 3, _NUMBER), "DATEFROMPARTS": (3, 3, _DATE), "DATENAME": (2, 2, _TEXT),
    "DATEPART": (2, 2, _NUMBER), "DAY": (1, 1, _NUMBER), "DENSE_RANK": (0, 0, _NUMBER), "EOMONTH": (1, 2, _DATE),
    "GETDATE": (0, 0, _DATE), "ISNULL": (2, 2, 0), "ISNUMERIC": (1, 1, _NUMBER), "LEFT": (2, 2, _TEXT),
    "LEN": (1, 1, _NUMBER), "LOWER": (1, 1, _TEXT), "LTRIM": (1, 1, _TEXT), "MAX": (1, 1, 0), "MIN": (1, 1, 0),
    "MONTH": (1, 1, _NUMBER), "NULLIF": (2, 2, 0), "OBJECT_ID": (1, 1, _NUMBER), "RANK": (0, 0, _NUMBER),
    "REPLACE": (3, 3, _TEXT), "REPLICATE": (2, 2, _TEXT), "RIGHT": (2, 2, _TEXT), "ROW_NUMBER": (0, 0, _NUMBER),
    "RTRIM": (1, 1, _TEXT), "SCOPE_IDENTITY": (0, 0, _NUMBER), "STR": (1, 3, _TEXT), "STUFF": (4, 4, _TEXT),
    "SUBSTRING": (3, 3, _TEXT), "SUM": (1, 1, _NUMBER), "TRY_CONVERT": (2, 3, None), "UPPER": (1, 1, _TEXT),
    "YEAR": (1, 1, _NUMBER), "CAST": (1, 1, None),
}

HELD_FUNCTIONS = {"oracle": _ORACLE_FUNCTIONS, "sqlserver": _SQLSERVER_FUNCTIONS}

# The most arguments the database takes where it takes more than the service holds.
_DATABASE_MOST = {"oracle": {"TO_NUMBER": 3, "TO_CHAR": 3, "TO_DATE": 3}, "sqlserver": {}}

# The ranking functions are held as analytic ones only (with OVER).
_ANALYTIC_ONLY = frozenset(("DENSE_RANK", "RANK", "ROW_NUMBER"))

# Words followed by "(" that call nothing.
_NOT_CALLS = frozenset("""
    IN EXISTS VALUES AS ON AND OR NOT OVER FROM SELECT WHERE JOIN USING ANY ALL SOME WITH TOP THEN ELSE WHEN
    CASE BY UNION INTERSECT EXCEPT MINUS SET INTO WITHIN GROUP KEEP IS LIKE BETWEEN RETURNING HAVING ORDER
    DISTINCT UPDATE TABLE ESCAPE PRIOR OUTPUT END NULL PARTITION ROWS RANGE
""".split())

# Oracle's reserved words, and the other words of its clauses: none of them
# written without quotes is a name.
_ORACLE_KEYWORDS = _NOT_CALLS | frozenset("""
    ACCESS ADD ALL ALTER AND ANY AS ASC AUDIT BETWEEN BY CHAR CHECK CLUSTER COLUMN COMMENT COMPRESS CONNECT CREATE
    CURRENT DATE DECIMAL DEFAULT DELETE DESC DISTINCT DROP ELSE EXCLUSIVE EXISTS FILE FLOAT FOR FROM GRANT GROUP
    HAVING IDENTIFIED IMMEDIATE IN INCREMENT INDEX INITIAL INSERT INTEGER INTERSECT INTO IS LEVEL LIKE LOCK LONG
    MAXEXTENTS MINUS MLSLABEL MODE MODIFY NOAUDIT NOCOMPRESS NOT NOWAIT NULL NUMBER OF OFFLINE ON ONLINE OPTION OR
    ORDER PCTFREE PRIOR PUBLIC RAW RENAME RESOURCE REVOKE ROW ROWID ROWNUM ROWS SELECT SESSION SET SHARE SIZE
    SMALLINT START SUCCESSFUL SYNONYM SYSDATE TABLE THEN TO TRIGGER UID UNION UNIQUE UPDATE USER VALIDATE VALUES
    VARCHAR VARCHAR2 VIEW WHENEVER WHERE WITH LEFT RIGHT FULL INNER OUTER CROSS NULLS FIRST LAST FETCH NEXT ONLY
    OFFSET ESCAPE
""".split())

# SQLite's names of a row's key, which neither database has as a column.
_ROW_ADDRESSES = frozenset(("ROWID", "OID", "_ROWID_"))

# Clauses of the dialects' grammars that SQLite has not, or runs otherwise:
# (word, the word after it or None for any).
_CLAUSES_NOT_HELD = (
    ("CONNECT", "BY"), ("START", "WITH"), ("FOR", "XML"), ("FOR", "JSON"), ("FOR", "BROWSE"), ("CROSS", "APPLY"),
    ("OUTER", "APPLY"), ("GROUPING", "SETS"), ("KEEP", "("), ("PIVOT", None), ("UNPIVOT", None), ("MERGE", None),
    ("ROLLUP", None), ("CUBE", None), ("OUTPUT", None), ("MATCH_RECOGNIZE", None), ("INTERSECT", "ALL"),
    ("EXCEPT", "ALL"), ("MINUS", "ALL"), ("TABLESAMPLE", None), ("SAMPLE", "("),
)

# Functions called without parentheses (SQLite has some of them, with
# answers of its own); SYSDATE is held, as the database's clock.
_NILADIC = frozenset("""
    CURRENT_TIMESTAMP CURRENT_DATE CURRENT_TIME SYSTIMESTAMP LOCALTIMESTAMP SESSIONTIMEZONE DBTIMEZONE USER UID
    SESSION_USER SYSTEM_USER CURRENT_USER
""".split())

# Each dialect's data types (its manual's list of built-in types), and the
# ones the service converts to as the database does.
_ORACLE_TYPES = frozenset("""
    NUMBER INTEGER INT SMALLINT DECIMAL DEC NUMERIC FLOAT REAL DOUBLE BINARY_FLOAT BINARY_DOUBLE VARCHAR2 VARCHAR
    NVARCHAR2 CHAR NCHAR CHARACTER DATE TIMESTAMP INTERVAL CLOB NCLOB BLOB BFILE RAW LONG ROWID UROWID XMLTYPE
""".split())
_SQLSERVER_TYPES = frozenset("""
    BIGINT INT SMALLINT TINYINT BIT DECIMAL DEC NUMERIC MONEY SMALLMONEY FLOAT REAL DATE TIME DATETIME DATETIME2
    SMALLDATETIME DATETIMEOFFSET CHAR VARCHAR NCHAR NVARCHAR TEXT NTEXT BINARY VARBINARY IMAGE UNIQUEIDENTIFIER
    XML SQL_VARIANT TIMESTAMP ROWVERSION HIERARCHYID GEOMETRY GEOGRAPHY SYSNAME
""".split())
_HELD_TYPES = {
    "oracle": {"NUMBER": _NUMBER, "INTEGER": _NUMBER, "INT": _NUMBER, "SMALLINT": _NUMBER, "DECIMAL": _NUMBER,
               "DEC": _NUMBER, "NUMERIC": _NUMBER, "FLOAT": _NUMBER, "REAL": _NUMBER, "VARCHAR2": _TEXT,
               "VARCHAR": _TEXT, "DATE": _DATE},
    "sqlserver": {"BIGINT": _NUMBER, "INT": _NUMBER, "SMALLINT": _NUMBER, "TINYINT": _NUMBER, "DECIMAL": _NUMBER,
                  "DEC": _NUMBER, "NUMERIC": _NUMBER, "FLOAT": _NUMBER, "REAL": _NUMBER, "CHAR": _TEXT,
                  "VARCHAR": _TEXT, "NCHAR": _TEXT, "NVARCHAR": _TEXT, "DATE": _DATE, "DATETIME": _DATE,
                  "SMALLDATETIME": _DATE},
}

# Operators each dialect has and the service answers as it does.
_HELD_OPERATORS = {
    "oracle": frozenset(("<>", "!=", "<=", ">=", "||", "(+)", "-", "+", "*", "/", "=", "<", ">", "(", ")", ",",
                         ".")),
    "sqlserver": frozenset(("<>", "!=", "<=", ">=", "-", "+", "*", "/", "%", "=", "<", ">", "(", ")", ",", ".",
                            "&", "|", "^", "~")),
}


def significant(tokens, index, step):
    """The index of the next token from `index` by `step` that is no blank or comment."""
    index += step
    while 0 <= index < len(tokens) and tokens[index].kind in ("ws", "comment"):
        index += step
    return index


def _closing(tokens, opening):
    depth = 0
    for at in range(opening, len(tokens)):
        if tokens[at].text == "(":
            depth += 1
        elif tokens[at].text == ")":
            depth -= 1
            if depth == 0:
                return at
    return len(tokens) - 1


def _bound_end(tokens, start):
    """The end of a BETWEEN's bound from `start`: the AND, OR or clause at its level, or its closing."""
    depth = 0
    for at in range(start, len(tokens)):
        token = tokens[at]
        if token.text == "(":
            depth += 1
        elif token.text == ")":
            if depth == 0:
                return at
            depth -= 1
        elif depth == 0 and (token.text in (",", ";") or token.is_word(
                "AND", "OR", "THEN", "WHERE", "GROUP", "HAVING", "ORDER", "UNION", "INTERSECT", "EXCEPT", "MINUS",
                "WHEN", "ELSE", "END", "FROM")):
            return at
    return len(tokens)


def _within_call(tokens, at, names):
    """Whether tokens[at] stands directly within the parentheses of a call of one of `names`."""
    depth = 0
    for index in range(at - 1, -1, -1):
        depth += (tokens[index].text == ")") - (tokens[index].text == "(")
        if depth < 0:
            name = significant(tokens, index, -1)
            return name >= 0 and tokens[name].kind == "word" and tokens[name].text.upper() in names
    return False


def _arguments(tokens, opening, closing):
    """The (start, end) token ranges of the call's arguments, split at commas of its own level."""
    parts = []
    depth = 0
    start = opening + 1
    for at in range(opening + 1, closing):
        text = tokens[at].text
        if text == "(":
            depth += 1
        elif text == ")":
            depth -= 1
        elif text == "," and depth == 0:
            parts.append((start, at))
            start = at + 1
    parts.append((start, closing))
    if len(parts) == 1 and not any(tokens[at].kind not in ("ws", "comment") for at in range(opening + 1, closing)):
        return []
    return parts


def _type_name(tokens, start, end):
    """(NAME, full text) of a data type written in tokens[start:end]."""
    text = "".join(token.text for token in tokens[start:end] if token.kind != "comment").strip()
    first = significant(tokens, start - 1, 1)
    name = tokens[first].text.upper() if first < end and tokens[first].kind == "word" else text.upper()
    return name, text


class Gate:
    """The checks of one dialect against one schema's column types."""

    def __init__(self, dialect, types, error):
        self.dialect = dialect
        self.oracle = dialect == "oracle"
        self.functions = HELD_FUNCTIONS[dialect]
        self.error = error
        columns = {}
        for table in types.values():
            for column, kind in table.items():
                columns.setdefault(column, set()).add(_FAMILY.get(kind))
        # A column's family where every table that has the column agrees.
        self.columns = {column: kinds.pop() for column, kinds in columns.items() if len(kinds) == 1}
        self.tables = {table: {column: _FAMILY.get(kind) for column, kind in table_types.items()}
                       for table, table_types in types.items()}
        self.raw_types = types
        # The names of the statement being read (one statement per thread).
        self._local = threading.local()

    def refuse(self, message):
        raise self.error(message)

    def unknown(self, tokens, start, end, role):
        """Refuses an expression whose type the service cannot work out where
        the database's answer depends on it."""
        scope = self._local.scope
        for select in scope._selects():
            scope._from_items(select)
        if scope.strange or any(token.kind in ("word", "quoted") and _bare(token.text) in scope.missing
                                for token in tokens[start:end]):
            return  # refused by the name it uses, in the database's words, as it runs
        if getattr(self._local, "unknown", None) is None:
            written = " ".join("".join(token.text for token in tokens[start:end]).split())
            self._local.unknown = NOT_HELD + "the type of %s, %s (no rule of the service types it)" % (
                role, written[:80])

    def not_held(self, what):
        raise self.error(NOT_HELD + what)

    # ------------------------------------------------------------ the gate

    def check(self, tokens):
        """Refuses the first function, cast or operator of `tokens` the
        service does not hold for the dialect (the database's words where
        the database itself has no such thing). Returns the refusal of an
        expression whose type the service cannot work out, or None: it is
        for the caller to raise once the names are checked (a name no table
        has is refused in the database's words, not as a type not known)."""
        self._local.unknown = None
        skip = set()
        for index, token in enumerate(tokens):
            if token.kind == "op" and token.text not in _HELD_OPERATORS[self.dialect] and token.text != ";":
                self.not_held("the operator %s" % token.text)
            if token.kind != "word" or index in skip:
                continue
            self.check_clause(tokens, index)
            self.check_row_address(tokens, index)
            opening = significant(tokens, index, 1)
            if opening >= len(tokens) or tokens[opening].text != "(":
                before = significant(tokens, index, -1)
                if token.text.upper() in _NILADIC and token.text.upper() not in self.columns and not (
                        before >= 0 and tokens[before].text == "."):
                    self.not_held("%s (the database's clock or session)" % token.text.upper())
                if token.text.upper() in ("TRUE", "FALSE") and token.text.upper() not in self.columns and not (
                        before >= 0 and (tokens[before].text == "." or tokens[before].is_word("AS"))) and not (
                        opening < len(tokens) and tokens[opening].text == "."):
                    # No value in either database (SQLite's 1 and 0): a name no table has.
                    if self.oracle:
                        self.refuse('ORA-00904: "%s": invalid identifier' % token.text.upper())
                    self.refuse("Invalid column name '%s'." % token.text)
                continue
            name = token.text.upper()
            before = significant(tokens, index, -1)
            previous = tokens[before].text.upper() if before >= 0 else ""
            if name in _NOT_CALLS or previous in ("INTO", "UPDATE", "FROM", "JOIN", "TABLE", "WITH", "."):
                if not (previous == "FROM" and _within_call(tokens, before, ("EXTRACT", "TRIM"))):
                    continue  # a table's name (EXTRACT's and TRIM's FROM is followed by a value)
            closing = _closing(tokens, opening)
            after = significant(tokens, closing, 1)
            if previous == "," and after < len(tokens) and tokens[after].is_word("AS"):
                body = significant(tokens, after, 1)
                if body < len(tokens) and tokens[body].text == "(":
                    continue  # a common table expression's column list
            self.check_call(tokens, index, name, opening, closing, skip)
        self.check_branches(tokens)
        self.check_simple_cases(tokens)
        self.check_order(tokens)
        self.check_quoted_aliases(tokens)
        self.check_compounds(tokens)
        self.check_arithmetic(tokens)
        self.check_bitwise(tokens)
        self.check_sums(tokens)
        self.check_comparisons(tokens)
        return self._local.unknown

    def check_quoted_aliases(self, tokens):
        """Oracle: a quoted alias keeps its case, and a name written without
        quotes is in capitals: "x" is not named by x (SQLite matches them)."""
        if not self.oracle:
            return
        kept = set()
        for index, token in enumerate(tokens):
            if token.kind == "quoted" and token.text.startswith('"') and token.text[1:-1] != token.text[1:-1].upper():
                before = significant(tokens, index, -1)
                if before >= 0 and (tokens[before].is_word("AS") or tokens[before].text == ")" or
                                    tokens[before].kind in ("word", "number", "string", "quoted")):
                    kept.add(token.text[1:-1].upper())
        for index, token in enumerate(tokens):
            name = token.text.upper()
            if token.kind != "word" or name not in kept or name in self.columns or name in _ORACLE_KEYWORDS:
                continue  # a keyword of the statement is no name, whatever a quoted alias is called
            before = significant(tokens, index, -1)
            after = significant(tokens, index, 1)
            if (before >= 0 and tokens[before].text == ".") or (after < len(tokens) and tokens[after].text in "(."):
                continue
            self.refuse('ORA-00904: "%s": invalid identifier' % name)

    def check_order(self, tokens):
        """SQL Server sorts by no constant: a text (which SQLite sorts by as
        a value of every row) is refused; a number is a position."""
        if self.oracle:
            return
        for index, token in enumerate(tokens):
            after = significant(tokens, index, 1)
            if not (token.is_word("ORDER") and after < len(tokens) and tokens[after].is_word("BY")):
                continue
            depth = 0
            position = 1
            items = []
            for at in range(after + 1, len(tokens)):
                text = tokens[at].text
                if text == "(":
                    depth += 1
                elif text == ")":
                    depth -= 1
                    if depth < 0:
                        break
                elif depth == 0 and text == ",":
                    position += 1
                    continue
                elif depth == 0 and tokens[at].is_word("OFFSET", "FOR", "OPTION", "UNION", "EXCEPT", "INTERSECT"):
                    break
                if tokens[at].kind not in ("ws", "comment") and not (depth == 0 and tokens[at].is_word(
                        "ASC", "DESC")):
                    items.append((position, tokens[at]))
            for position in sorted({position for position, _ in items}):
                parts = [token for number, token in items if number == position]
                if len(parts) == 1 and parts[0].kind == "string":
                    self.refuse("A constant expression was encountered in the ORDER BY list, position %d."
                                % position)

    def check_comparisons(self, tokens):
        """Each side of a comparison has a type: the databases convert a text
        compared with a number or a date (SQLite compares them as they are)."""
        assignments = _set_lists(tokens)
        for index, token in enumerate(tokens):
            if token.is_word("IN", "BETWEEN"):
                # The value and each of the list's, or each bound, are compared.
                left = significant(tokens, index, -1)
                left = left if left < 0 or not tokens[left].is_word("NOT") else significant(tokens, left, -1)
                sides = [_operand(tokens, left + 1, -1) if left >= 0 else None]
                opening = significant(tokens, index, 1)
                if token.is_word("IN") and opening < len(tokens) and tokens[opening].text == "(" and \
                        not tokens[significant(tokens, opening, 1)].is_word("SELECT"):
                    sides += _arguments(tokens, opening, _closing(tokens, opening))
                elif token.is_word("BETWEEN"):
                    conjunction = _bound_end(tokens, index + 1)
                    sides.append((index + 1, conjunction))
                    if conjunction < len(tokens) and tokens[conjunction].is_word("AND"):
                        sides.append((conjunction + 1, _bound_end(tokens, conjunction + 1)))
                families = [self.family_of(tokens, *side) if side is not None else None for side in sides]
                if sides[0] is not None and families[0] in (_DATE, _NUMBER):
                    for family in families[1:]:
                        self.check_date_beside_number([families[0], family])
                continue
            if token.is_word("LIKE"):
                left = significant(tokens, index, -1)
                left = left if left < 0 or not tokens[left].is_word("NOT") else significant(tokens, left, -1)
                sides = [_operand(tokens, left + 1, -1) if left >= 0 else None, _operand(tokens, index, 1)]
                if any(side is not None and self.family_of(tokens, *side) == _DATE for side in sides):
                    # Each database writes the date as a text by its own default form first.
                    self.not_held("LIKE of a date (written as a text by the database's default form)")
                continue
            if token.kind != "op" or token.text not in ("=", "<>", "!=", "<", ">", "<=", ">=") or any(
                    start <= index < end for start, end in assignments):
                continue
            families = []
            for side in (_comparison_side(tokens, index, -1), _comparison_side(tokens, index, 1)):
                families.append(self.family_of(tokens, *side) if side is not None else None)
                if side is not None and families[-1] is None:
                    self.unknown(tokens, side[0], side[1], "a side of %s" % token.text)
            self.check_date_beside_number(families)

    def check_simple_cases(self, tokens):
        """A simple CASE compares its operand with each WHEN's value: Oracle
        wants them of one type, SQL Server converts a text to a number
        (converted) and the service holds no other conversion there."""
        for index, token in enumerate(tokens):
            parts = _simple_case_parts(tokens, index) if token.is_word("CASE") else None
            if parts is None:
                continue
            operand = self.family_of(tokens, *parts[0])
            for when in parts[1]:
                family = self.family_of(tokens, *when)
                if operand in (None, "null") or family in (None, "null") or family == operand:
                    continue
                if self.oracle:
                    self.refuse("ORA-00932: inconsistent datatypes: expected %s got %s (CASE)"
                                % (_ORACLE_TYPE_NAMES[operand], _ORACLE_TYPE_NAMES[family]))
                if sorted((operand, family)) != [_NUMBER, _TEXT]:
                    self.check_date_beside_number([operand, family])
                    self.not_held("a simple CASE comparing a date with a text")

    def check_date_beside_number(self, families):
        """Neither database compares a date with a number as SQLite does."""
        if sorted(families, key=str) == [_DATE, _NUMBER]:
            if self.oracle:
                self.refuse("ORA-00932: inconsistent datatypes: expected DATE got NUMBER")
            self.not_held("a number compared with a date (a datetime in SQL Server, counted from 1900)")

    def check_row_address(self, tokens, index):
        """SQLite's names of a row's key (ROWID, OID, _ROWID_) are no column
        of the schema: Oracle's ROWID is a row's address, the others are no
        name in either database."""
        word = tokens[index].text.upper()
        if word not in _ROW_ADDRESSES or word in self.columns:
            return
        before = significant(tokens, index, -1)
        after = significant(tokens, index, 1)
        if (before >= 0 and tokens[before].is_word("AS")) or (after < len(tokens) and tokens[after].text in ("(", ".")):
            return  # an alias given, or a name of something else
        if self.oracle and word == "ROWID":
            self.not_held("the pseudo-column ROWID (a row's address)")
        if self.oracle:
            self.refuse('ORA-00904: "%s": invalid identifier' % word)
        self.refuse("Invalid column name '%s'." % tokens[index].text)

    def check_clause(self, tokens, index):
        word = tokens[index].text.upper()
        before = significant(tokens, index, -1)
        if before >= 0 and tokens[before].text == ".":
            return
        after = significant(tokens, index, 1)
        following = tokens[after].text.upper() if after < len(tokens) else ""
        if word == "PERCENT" and not self.oracle and word not in self.columns:
            self.not_held("TOP ... PERCENT")
        for first, second in _CLAUSES_NOT_HELD:
            if word == first and (second is None or following == second):
                self.not_held("the clause %s" % (word if second is None else word + " " + second))

    def check_call(self, tokens, index, name, opening, closing, skip):
        known = self.functions.get(name)
        if known is None:
            if name in dialect_functions(self.dialect):
                self.not_held("the function %s" % name)
            if self.oracle:
                self.refuse('ORA-00904: "%s": invalid identifier' % name)
            self.refuse("'%s' is not a recognized built-in function name." % name.lower())
        arguments = _arguments(tokens, opening, closing)
        if name == "CAST":
            self.check_cast(tokens, opening, closing, skip)
            return
        if name in ("CONVERT", "TRY_CONVERT"):
            if arguments:
                start, end = arguments[0]
                for at in range(start, end):
                    skip.add(at)
                family = self.check_type(*_type_name(tokens, start, end))
                if len(arguments) > 1:
                    self.check_date_to_number(family, self.family_of(tokens, *arguments[1]))
        after = significant(tokens, closing, 1)
        if name in _ANALYTIC_ONLY and not (after < len(tokens) and tokens[after].is_word("OVER")):
            self.not_held("%s other than as an analytic function (with OVER)" % name)
        fewest, most, _ = known
        if name == "REGEXP_LIKE" and self.oracle:
            # A condition, as LIKE is: no value of a select list or an argument.
            before = significant(tokens, index, -1)
            while before >= 0 and tokens[before].text == "(":
                before = significant(tokens, before, -1)
            if before < 0 or not tokens[before].is_word("WHERE", "AND", "OR", "NOT", "WHEN", "ON", "HAVING"):
                self.refuse('ORA-00904: "REGEXP_LIKE": invalid identifier')
        if most is not None and len(arguments) > most and len(arguments) <= _DATABASE_MOST[self.dialect].get(name, 0):
            self.not_held("%s with %d arguments" % (name, len(arguments)))
        if len(arguments) < fewest or (most is not None and len(arguments) > most):
            if self.oracle:
                self.refuse("ORA-00909: invalid number of arguments (%s)" % name)
            if most == fewest:
                self.refuse("The %s function requires %d argument(s)." % (name.lower(), fewest))
            self.refuse("The %s function requires %d to %s arguments." % (name.lower(), fewest, most or "n"))
        for start, end in arguments:
            first = significant(tokens, start - 1, 1)
            if first < end and tokens[first].is_word("DISTINCT", "ALL") and name not in (
                    "COUNT", "SUM", "AVG", "MAX", "MIN"):
                self.not_held("%s with %s" % (name, tokens[first].text.upper()))
            if name == "EXTRACT":
                continue
            depth = 0
            for at in range(start, end):
                depth += tokens[at].text == "("
                depth -= tokens[at].text == ")"
                if depth == 0 and tokens[at].is_word("FROM", "LEADING", "TRAILING", "BOTH", "USING", "AS"):
                    self.not_held("%s(... %s ...)" % (name, tokens[at].text.upper()))
        if name == "DATALENGTH" and arguments and not self.oracle:
            # An nvarchar takes two bytes a character; the service's texts are
            # all varchar but a national literal alone, whose bytes it counts.
            start, end = arguments[0]
            parts = [at for at in range(start, end) if tokens[at].kind not in ("ws", "comment")]
            national = [at for at in parts if (tokens[at].kind == "string" and tokens[at].text[:1] in "Nn") or
                        tokens[at].is_word("NVARCHAR", "NCHAR", "NTEXT", "SYSNAME")]
            if national and len(parts) > 1:
                self.not_held("DATALENGTH of an nvarchar other than a literal (%s)"
                              % "".join(token.text for token in tokens[start:end]).strip())
        if name == "TO_NUMBER" and arguments and self.family_of(tokens, *arguments[0]) == _DATE:
            self.refuse("ORA-01722: invalid number (a date given to TO_NUMBER)")
        if name in ("ROUND", "ABS", "CEIL") and arguments and self.family_of(tokens, *arguments[0]) == _DATE:
            self.not_held("%s of a date" % name)
        if name == "ROUND" and len(arguments) == 2:
            start, end = arguments[1]
            places = "".join(token.text for token in tokens[start:end]).strip()
            if not re.match(r"^\d+$", places):
                self.not_held("ROUND to %s places (only to a whole number of places, 0 or more)" % places)

    def check_type(self, name, text):
        held = _HELD_TYPES[self.dialect].get(name)
        if held is not None:
            if self.oracle and name in ("VARCHAR2", "VARCHAR") and "(" not in text:
                self.refuse("ORA-00906: missing left parenthesis (%s needs a length)" % text)
            return held
        if name in (_ORACLE_TYPES if self.oracle else _SQLSERVER_TYPES):
            self.not_held("a cast to %s" % text)
        if self.oracle:
            self.refuse("ORA-00902: invalid datatype (%s)" % text)
        self.refuse("Type %s is not a defined system type." % text)

    def check_date_to_number(self, family, operand):
        """A date cast to a number: Oracle has no such cast; SQL Server counts
        days from 1900, which the service does not hold."""
        if family != _NUMBER or operand != _DATE:
            return
        if self.oracle:
            self.refuse("ORA-00932: inconsistent datatypes: expected NUMBER got DATE")
        self.not_held("a cast of a datetime to a number (days from 1900)")

    def check_cast(self, tokens, opening, closing, skip):
        depth = 0
        split = None
        for at in range(opening + 1, closing):
            depth += tokens[at].text == "("
            depth -= tokens[at].text == ")"
            if depth == 0 and tokens[at].is_word("AS"):
                split = at
        if split is None:
            self.refuse("ORA-00905: missing keyword (CAST without AS)" if self.oracle else
                        "Incorrect syntax near 'CAST'.")
        for at in range(split, closing):
            skip.add(at)
        family = self.check_type(*_type_name(tokens, split + 1, closing))
        operand = self.family_of(tokens, opening + 1, split)
        if operand is None:
            self.unknown(tokens, opening + 1, split, "the operand of CAST")
        self.check_date_to_number(family, operand)
        if family == _DATE and operand == _NUMBER:
            if self.oracle:
                self.refuse("ORA-00932: inconsistent datatypes: expected DATE got NUMBER")
            self.not_held("a cast of a number to a date")
        if family == _DATE and self.oracle and operand != _DATE:
            self.not_held("a cast of a text to DATE (read by the session's date format)")
        if family == _TEXT and operand == _DATE and self.oracle:
            self.not_held("a cast of a date to a text (written by the session's date format)")

    # ------------------------------------------------------------ types

    def family_of(self, tokens, start, end):
        """The family (number, text, date) of the expression tokens[start:end]
        as the dialect types it, "null" for NULL, or None where the service
        does not know it (a condition, a name it cannot resolve)."""
        scope = getattr(self._local, "scope", None)
        if scope is None or scope.tokens is not tokens:
            scope = self._local.scope = _Scope(self, tokens)
        return scope.family(start, end)

    def _branch_lists(self, tokens):
        """(name, [(start, end)...]) of each CASE's results, each
        COALESCE's (NVL's, ISNULL's, NULLIF's) arguments and each DECODE's results."""
        for index, token in enumerate(tokens):
            if token.is_word("CASE"):
                yield "CASE", _case_branches(tokens, index)
            elif token.is_word("COALESCE", "NVL", "ISNULL", "NULLIF", "DECODE") and \
                    token.text.upper() in self.functions:
                opening = significant(tokens, index, 1)
                if opening < len(tokens) and tokens[opening].text == "(":
                    arguments = _arguments(tokens, opening, _closing(tokens, opening))
                    if token.is_word("DECODE"):
                        arguments = arguments[2::2] + (arguments[-1:] if len(arguments) % 2 == 0 else [])
                    yield token.text.upper(), arguments

    def converted(self, tokens):
        """The statement with each text literal among the branches of a
        number (or, in SQL Server, date) expression cast to that type, as the
        database converts it: where it is no number (no date) the statement
        fails as it reaches it."""
        wraps = {}
        for name, branches in self._branch_lists(tokens):
            if name == "NULLIF":
                continue
            families = [self.family_of(tokens, start, end) for start, end in branches]
            known = set(families) - {None, "null"}
            if _TEXT not in known or len(known) < 2:
                continue
            if self.oracle and not (name in ("NVL", "DECODE") and families[0] == _NUMBER):
                continue  # Oracle converts to the first's type (a text result: _numbers_written_as_text)
            if not self.oracle and name == "ISNULL" and families[0] != _NUMBER and families[0] != _DATE:
                continue
            target = _DATE if _DATE in known else _NUMBER
            number_type = "NUMBER" if self.oracle else "int"
            if target == _NUMBER and not self.oracle:
                # The text is converted to the number type of the other branches, by their types.
                numbers = [self._local.scope.numeric(start, end)
                           for (start, end), family in zip(branches, families) if family == _NUMBER]
                merged = _sqlserver_merge(numbers)
                if merged is None:
                    self.not_held("the number type a text is converted to among the results of %s" % name)
                number_type = {"whole": "int", "float": "float"}.get(merged[0], "numeric(38, %d)" % merged[-1])
            for (start, end), family in zip(branches, families):
                if family == _TEXT:
                    wraps[start] = (end, "datetime" if target == _DATE else number_type)
        # A number written as a text: into a text column, or as the second
        # argument of Oracle's NVL whose first is a text.
        texts = self._numbers_written_as_text(tokens)
        # A text compared with a number is read as a number, in both databases
        # (an UPDATE's SET writes, it compares nothing: kvtypes judges it).
        assignments = _set_lists(tokens)
        for index, token in enumerate(tokens):
            if token.kind != "op" or token.text not in ("=", "<>", "!=", "<", ">", "<=", ">=") or any(
                    start <= index < end for start, end in assignments):
                continue
            sides = [_comparison_side(tokens, index, -1), _comparison_side(tokens, index, 1)]
            if None in sides:
                continue
            families = [self.family_of(tokens, *side) for side in sides]
            if sorted(families, key=str) != [_NUMBER, _TEXT]:
                continue
            other = sides[families.index(_NUMBER)]
            written = "".join(token.text for token in tokens[other[0]:other[1]])
            text = sides[families.index(_TEXT)]
            if text[0] not in wraps:
                wraps[text[0]] = (text[1], "NUMBER" if self.oracle else (
                    "numeric(38, 10)" if "." in written else "int"))
        # SQL Server's simple CASE reads a text it compares with a number as a number.
        for index, token in enumerate(tokens):
            parts = _simple_case_parts(tokens, index) if token.is_word("CASE") and not self.oracle else None
            if parts is None:
                continue
            families = [self.family_of(tokens, *side) for side in [parts[0]] + parts[1]]
            numbers = [side for side, family in zip([parts[0]] + parts[1], families) if family == _NUMBER]
            if not numbers:
                continue
            written = " ".join("".join(token.text for token in tokens[start:end]) for start, end in numbers)
            for (start, end), family in zip([parts[0]] + parts[1], families):
                if family == _TEXT and start not in wraps:
                    wraps[start] = (end, "numeric(38, 10)" if "." in written else "int")
        # Oracle's NVL (NVL2) reads a text after a date (its first result) by the session's date format, as
        # TO_DATE does, and NVL2 a text after a number as a number.
        for index, token in enumerate(tokens):
            opening = significant(tokens, index, 1) if token.is_word("NVL", "NVL2") and self.oracle else len(tokens)
            if opening >= len(tokens) or tokens[opening].text != "(":
                continue
            arguments = _arguments(tokens, opening, _closing(tokens, opening))[-2:]
            if len(arguments) != 2:
                continue
            families = [self.family_of(tokens, *argument) for argument in arguments]
            if families == [_DATE, _TEXT]:
                wraps.setdefault(arguments[1][0], (arguments[1][1], "TO_DATE"))
            elif families == [_NUMBER, _TEXT] and token.is_word("NVL2"):
                wraps.setdefault(arguments[1][0], (arguments[1][1], "NUMBER"))
            elif sorted(families) == [_DATE, _NUMBER] and token.is_word("NVL2"):
                self.refuse("ORA-00932: inconsistent datatypes: expected %s got %s (NVL2)"
                            % (_ORACLE_TYPE_NAMES[families[0]], _ORACLE_TYPE_NAMES[families[1]]))
        # SQL Server's text functions read a date as its default text (mon dd yyyy hh:miAM), as CAST does.
        for index, token in enumerate(tokens):
            positions = _SQLSERVER_TEXT_ARGUMENTS.get(token.text.upper()) if token.kind == "word" and \
                not self.oracle else None
            opening = significant(tokens, index, 1) if positions else len(tokens)
            if opening >= len(tokens) or tokens[opening].text != "(":
                continue
            arguments = _arguments(tokens, opening, _closing(tokens, opening))
            for position in positions:
                if position < len(arguments) and self.family_of(tokens, *arguments[position]) == _DATE:
                    wraps.setdefault(arguments[position][0], (arguments[position][1], "varchar(30)"))
        # SQL Server's NULLIF compares as = does: a text beside a number is read as one.
        for index, token in enumerate(tokens):
            opening = significant(tokens, index, 1) if token.is_word("NULLIF") and not self.oracle else len(tokens)
            if opening >= len(tokens) or tokens[opening].text != "(":
                continue
            arguments = _arguments(tokens, opening, _closing(tokens, opening))
            if len(arguments) != 2:
                continue
            families = [self.family_of(tokens, *argument) for argument in arguments]
            if families == [_NUMBER, _TEXT]:
                written = "".join(token.text for token in tokens[arguments[0][0]:arguments[0][1]])
                wraps.setdefault(arguments[1][0], (arguments[1][1], "numeric(38, 10)" if "." in written else "int"))
            elif families == [_TEXT, _NUMBER]:
                self.not_held("NULLIF of a text and a number (the text is compared as a number, answered as "
                              "itself)")
        named = self._compound_texts(tokens, wraps)
        replaced = {}
        self._text_operands(tokens, wraps, replaced)
        self._text_arguments(tokens, wraps)
        ranges = self._whole_results(tokens)
        modulos = self._decimal_modulos(tokens)
        if not wraps and not texts and not replaced and not ranges and not modulos:
            return None
        before = {}
        after = {}
        # Outermost: a remainder of decimals, which SQLite's % takes of integers.
        for start, operator, end in modulos:
            before.setdefault(start, []).append(" KV_MODULO(")
            replaced[operator] = ","
            after.setdefault(end, []).insert(0, ") ")
        for start, (end, kind) in wraps.items():
            if kind.startswith("KV_") or kind == "TO_DATE":
                before.setdefault(start, []).append(" %s(" % kind)  # a check of the service's own
                after.setdefault(end, []).insert(0, ") ")
                continue
            before.setdefault(start, []).append(" CAST(")
            after.setdefault(end, []).insert(0, " AS %s) " % kind)
        for start, end, target in texts:
            items = [at for at in range(start, end) if tokens[at].kind not in ("ws", "comment")]
            if not self.oracle and len(items) == 1 and tokens[items[0]].kind == "number" and target is None:
                # SQL Server writes a literal as its type has it: a decimal with the places written.
                replaced[items[0]] = "'%s'" % sqlserver_literal_text(tokens[items[0]].text)
                continue
            form = ""
            if not self.oracle:
                # SQL Server writes a number by its type: a float in six digits, a decimal with its places.
                number = self._local.scope.numeric(start, end)
                if number is not None and number[0] == "float":
                    form = ", 'float'"
                elif number is not None and number[0] == "decimal":
                    form = ", '%d'" % number[2]
                if target is not None:
                    # Cast to a text type, whose length it must fit.
                    form = "%s, '%s'" % (form or ", NULL", target.replace("'", ""))
            before.setdefault(start, []).append(" KV_NUMBER_TEXT(")
            after.setdefault(end, []).insert(0, "%s) " % form)
        for end, name in named:
            after.setdefault(end, []).append(" AS [%s] " % name)  # the converted column keeps its name
        # Innermost, the widest first, so that a range within another opens after it and closes before it.
        for start, end, kind in sorted(ranges, key=lambda item: item[0] - item[1]):
            before.setdefault(start, []).append(" KV_WHOLE_RESULT(")
            after.setdefault(end, []).insert(0, ", '%s') " % kind)
        out = []
        for index, token in enumerate(tokens):
            out.extend(after.pop(index, ()))
            out.extend(before.pop(index, ()))
            out.append(replaced.get(index, token.text))
        out.extend(after.pop(len(tokens), ()))
        return "".join(out)

    def _numbers_written_as_text(self, tokens):
        """The (start, end) ranges of the numbers the statement writes as texts."""
        self.family_of(tokens, 0, 0)
        scope = self._local.scope
        found = []

        def written(family, start, end, target=None):
            if family == _TEXT and scope.family(start, end) == _NUMBER:
                found.append((start, end, target))

        for index, token in enumerate(tokens):
            if token.is_word("CAST", "CONVERT", "TRY_CONVERT") and not self.oracle:
                # A number cast to a text: written by its type as SQL Server writes it.
                opening = significant(tokens, index, 1)
                if opening >= len(tokens) or tokens[opening].text != "(":
                    continue
                closing = _closing(tokens, opening)
                arguments = _arguments(tokens, opening, closing)
                if token.is_word("CAST"):
                    split = max((at for at in range(opening, closing) if tokens[at].is_word("AS")), default=None)
                    if split is None:
                        continue
                    target, operand = (split + 1, closing), (opening + 1, split)
                elif len(arguments) == 2:
                    target, operand = arguments
                else:
                    continue  # a style is the function's own to apply
                if _HELD_TYPES[self.dialect].get(_type_name(tokens, *target)[0]) == _TEXT:
                    written(_TEXT, *operand, target=_type_name(tokens, *target)[1])
            elif token.text.upper() in _SQLSERVER_TEXT_ARGUMENTS and not self.oracle:
                # A number given to a text function: written as a text by its type first (LEN(12.50) is 5).
                opening = significant(tokens, index, 1)
                if opening < len(tokens) and tokens[opening].text == "(" and token.kind == "word":
                    arguments = _arguments(tokens, opening, _closing(tokens, opening))
                    for position in _SQLSERVER_TEXT_ARGUMENTS[token.text.upper()]:
                        if position < len(arguments):
                            written(_TEXT, *arguments[position])
            elif token.kind == "word" and token.text.upper() in _ORACLE_TEXT_ARGUMENTS and self.oracle:
                # A number where Oracle wants a text is written as a number, whatever its size (the
                # service's dates are numbers of days too).
                opening = significant(tokens, index, 1)
                if opening < len(tokens) and tokens[opening].text == "(":
                    arguments = _arguments(tokens, opening, _closing(tokens, opening))
                    for position in _ORACLE_TEXT_ARGUMENTS[token.text.upper()]:
                        if position < len(arguments) and not (token.is_word("TO_CHAR") and len(arguments) > 1):
                            written(_TEXT, *arguments[position])
            elif token.text == "||" and self.oracle:
                for step in (-1, 1):
                    side = _operand(tokens, index, step)
                    beyond = significant(tokens, side[0] - 1 if step < 0 else side[1] - 1, step) if side else -1
                    if side is not None and not (0 <= beyond < len(tokens) and tokens[beyond].text in ("*", "/")):
                        written(_TEXT, *side)
            elif token.is_word("NVL", "NVL2", "DECODE") and self.oracle:
                # Oracle converts the other results to the type of the first (a text here).
                opening = significant(tokens, index, 1)
                if opening < len(tokens) and tokens[opening].text == "(":
                    arguments = _arguments(tokens, opening, _closing(tokens, opening))
                    if token.is_word("DECODE"):
                        results = arguments[2::2] + (arguments[-1:] if len(arguments) % 2 == 0 else [])
                    else:
                        results = arguments[-2:] if token.is_word("NVL2") else arguments
                    first = scope.family(*results[0]) if results else None
                    if token.is_word("DECODE") and first == "null":
                        first = _TEXT  # a NULL first result makes the answer a text
                    for result in results[1:]:
                        if first == _TEXT and scope.family(*result) == _DATE:
                            self.not_held("a date written as a text by %s (in the session's date format)"
                                          % token.text.upper())
                        written(first, *result)
            elif token.is_word("UPDATE"):
                target = significant(tokens, index, 1)
                source = scope.sources.get(_bare(tokens[target].text)) if target < len(tokens) else None
                for set_index, end in _set_lists(tokens):
                    if set_index < index or source is None:
                        continue
                    for start, stop in _arguments(tokens, set_index, end):
                        at = next((at for at in range(start, stop) if tokens[at].text == "="), None)
                        column = significant(tokens, at, -1) if at is not None else -1
                        if column > start - 1 and tokens[column].kind in ("word", "quoted"):
                            written(scope.of_source(source, _bare(tokens[column].text)), at + 1, stop)
                    break
            elif token.is_word("INSERT"):
                at = significant(tokens, index, 1)
                if at < len(tokens) and tokens[at].is_word("INTO"):
                    at = significant(tokens, at, 1)
                while significant(tokens, at, 1) < len(tokens) and tokens[significant(tokens, at, 1)].text == ".":
                    at = significant(tokens, significant(tokens, at, 1), 1)
                if at >= len(tokens) or _bare(tokens[at].text) not in self.tables:
                    continue
                table = self.tables[_bare(tokens[at].text)]
                at = significant(tokens, at, 1)
                if at < len(tokens) and tokens[at].text == "(":
                    closing = _closing(tokens, at)
                    columns = [_bare("".join(token.text for token in tokens[start:end]).strip().split(".")[-1])
                               for start, end in _arguments(tokens, at, closing)]
                    at = significant(tokens, closing, 1)
                else:
                    columns = list(table)
                families = [table.get(column) for column in columns]
                if at < len(tokens) and tokens[at].is_word("VALUES"):
                    row = significant(tokens, at, 1)
                    while row < len(tokens) and tokens[row].text == "(":
                        closing = _closing(tokens, row)
                        for family, value in zip(families, _arguments(tokens, row, closing)):
                            written(family, *value)
                        row = significant(tokens, closing, 1)
                        if row < len(tokens) and tokens[row].text == ",":
                            row = significant(tokens, row, 1)
                elif at < len(tokens) and tokens[at].is_word("SELECT"):
                    for family, item in zip(families, scope.items(at)):
                        if not isinstance(item[1], tuple) and item[1] is not None:
                            written(family, item[1], item[2])
        return found

    def check_compounds(self, tokens):
        """The columns of the branches of a UNION (INTERSECT, MINUS, EXCEPT)
        have one family each: Oracle refuses others; SQL Server converts by
        precedence, which the service holds only where the first branch has
        the type of the highest precedence."""
        ranges = [(0, len(tokens))]
        for index, token in enumerate(tokens):
            if token.text == "(":
                ranges.append((index + 1, _closing(tokens, index)))
        for start, end in ranges:
            branches = _compound_branches(tokens, start, end)
            if len(branches) < 2:
                continue
            lists = [self._branch_items(tokens, *branch) for branch in branches]
            if any(items is None for items in lists):
                continue
            for column, items in enumerate(zip(*lists)):
                families = [self.family_of(tokens, *item[1:]) for item in items]
                for item, family in zip(items, families):
                    if family is None:
                        if item[1] is None:
                            self.unknown(tokens, 0, 0, "column %d of a compound select, a * over a source the "
                                         "service cannot spell out" % (column + 1))
                        else:
                            self.unknown(tokens, item[1], item[2], "column %d of a compound select" % (column + 1))
                known = [family for family in families if family not in (None, "null")]
                if not known or all(family == known[0] for family in known):
                    continue
                if self.oracle:
                    self.refuse("ORA-01790: expression must have same datatype as corresponding expression "
                                "(column %d)" % (column + 1))
                if set(known) == {_DATE, _NUMBER}:
                    self.check_date_beside_number(known)
                if not all(_own_item(tokens, branch, item) for branch, item in zip(branches, items)) or (
                        _NUMBER in known and self._compound_number_type(tokens, items, families) is None):
                    self.not_held("a UNION whose column %d is of a number or date in one branch and a text in "
                                  "another (converted by precedence, row by row)" % (column + 1))

    def _compound_number_type(self, tokens, items, families):
        """SQL Server's number type a compound's column of numbers and texts has (its texts are converted to
        it), None where the service cannot work it out."""
        numbers = [self._local.scope.numeric(item[1], item[2]) for item, family in zip(items, families)
                   if family == _NUMBER]
        merged = _sqlserver_merge(numbers) if None not in numbers else None
        # A decimal's column is shown with its places, which a converted text's value has not here.
        return {"whole": "int", "float": "float"}.get(merged[0]) if merged is not None else None

    def _compound_texts(self, tokens, wraps):
        """SQL Server converts a compound's text column beside numbers or dates to their type, row by row.
        Returns the (end, name) of each converted item of the first branch that keeps its name by an alias."""
        named = []
        if self.oracle:
            return named
        for index in [0] + [at + 1 for at, token in enumerate(tokens) if token.text == "("]:
            end = _closing(tokens, index - 1) if index else len(tokens)
            branches = _compound_branches(tokens, index, end)
            if len(branches) < 2:
                continue
            lists = [self._branch_items(tokens, *branch) for branch in branches]
            if any(items is None for items in lists):
                continue
            for items in zip(*lists):
                if not all(_own_item(tokens, branch, item) for branch, item in zip(branches, items)):
                    continue
                families = [self.family_of(tokens, *item[1:]) for item in items]
                target = _DATE if _DATE in families else _NUMBER if _NUMBER in families else None
                if target is None or _TEXT not in families:
                    continue
                kind = "datetime" if target == _DATE else self._compound_number_type(tokens, items, families)
                for branch, (item, family) in enumerate(zip(items, families)):
                    if family == _TEXT and kind is not None:
                        wraps.setdefault(item[1], (item[2], kind))
                        after = significant(tokens, item[2] - 1, 1)
                        if branch == 0 and item[0] and (after >= len(tokens) or tokens[after].text in (",", ")") or
                                                        tokens[after].is_word(*_BLOCK_END)):
                            named.append((item[2], item[0]))
        return named

    def scales(self, tokens):
        """SQL Server: the scale of each column of the select's answer that is
        a decimal (the places it is shown with), None for another; None for
        a statement that is no plain select. A decimal column whose type the
        service cannot work out is refused as not held."""
        if self.oracle:
            return None
        self.family_of(tokens, 0, 0)
        scope = self._local.scope
        select = significant(tokens, -1, 1)
        if select >= len(tokens) or not tokens[select].is_word("SELECT"):
            return None
        branches = _compound_branches(tokens, 0, len(tokens))
        columns = None
        for start, end in branches:
            items = self._branch_items(tokens, start, end)
            if items is None:
                return None
            numbers = []
            for item in items:
                number = scope.numeric(item[1], item[2]) if item[1] is not None else None
                if number is None and item[1] is not None and not isinstance(item[1], tuple) and \
                        scope.family(item[1], item[2]) == _NUMBER and any(
                        tokens[at].kind == "number" and "." in tokens[at].text or tokens[at].is_word(
                            "DECIMAL", "NUMERIC", "DEC") for at in range(item[1], item[2])):
                    self.not_held("the scale of %s (a decimal whose type the service cannot work out)" % " ".join(
                        "".join(token.text for token in tokens[item[1]:item[2]]).split())[:80])
                numbers.append(number)
            columns = numbers if columns is None else [
                _sqlserver_merge([one, other]) if one is not None and other is not None else None
                for one, other in zip(columns, numbers)]
        return [number[2] if number is not None and number[0] == "decimal" else None for number in columns]

    def families(self, tokens):
        """The family of each column of the select's answer (the first branch
        of a compound that types it), None where it is not known; None for
        a statement that is no plain select. The answer writes a number as
        a number and a date as a date by it, not by the value's size."""
        self.family_of(tokens, 0, 0)
        scope = self._local.scope
        select = significant(tokens, -1, 1)
        if select >= len(tokens) or not tokens[select].is_word("SELECT"):
            return None
        columns = None
        for start, end in _compound_branches(tokens, 0, len(tokens)):
            items = self._branch_items(tokens, start, end)
            if items is None:
                return None
            found = [scope.family(item[1], item[2]) if item[1] is not None else None for item in items]
            found = [family if family in (_NUMBER, _TEXT, _DATE) else None for family in found]
            # SQL Server's column has the type of highest precedence among the branches' (Oracle's are alike).
            columns = found if columns is None else [
                max((one, other), key=lambda family: _PRECEDENCE.get(family, 0))
                for one, other in zip(columns, found)]
        return columns

    def _branch_items(self, tokens, start, end):
        """The items of the select list of a compound's branch (its * spelled
        out); None where the branch is no plain select."""
        select = significant(tokens, start - 1, 1)
        while select < end and tokens[select].text == "(":
            select = significant(tokens, select, 1)
        if select >= end or not tokens[select].is_word("SELECT"):
            return None
        self.family_of(tokens, start, start)  # the statement's names
        return self._local.scope.items(select)

    def arithmetic(self, operator, left, right, judge=True):
        """The family of `left operator right`, or the database's refusal
        (`judge`: or the service's, where it does not hold the sum); None
        where a side is not known."""
        if left in (None, "null") or right in (None, "null"):
            return None
        if left == _TEXT or right == _TEXT:
            return None  # a text read as a number (or joined, with + in SQL Server) is judged elsewhere
        if _DATE not in (left, right):
            return _NUMBER
        words = {"+": "add", "-": "subtract", "*": "multiply", "/": "divide", "%": "modulo"}
        if self.oracle:
            if operator == "+" and left == right == _DATE:
                self.refuse("ORA-00975: date + date not allowed")
            if operator == "-" and left == _DATE:
                return _NUMBER if right == _DATE else _DATE
            if operator == "+":
                return _DATE
            self.refuse("ORA-00932: inconsistent datatypes: expected NUMBER got DATE (%s)" % operator)
        if operator in ("*", "/", "%"):
            self.refuse("Operand data type datetime is invalid for %s operator." % words[operator])
        if left == right == _DATE and operator == "-" and not judge:
            return _DATE
        if left == right == _DATE:
            self.not_held("a date %s a date (a datetime in SQL Server, counted from 1900)" % (
                "plus" if operator == "+" else "minus"))
        if operator == "-" and right == _DATE:
            self.not_held("a number minus a date")
        return _DATE

    def check_arithmetic(self, tokens):
        """Each + - * / whose sides' families are known, as the database types it."""
        # A product of a date is refused in the database's words before a sum is judged.
        operators = [index for index, token in enumerate(tokens) if token.kind == "op" and token.text in "*/%"]
        operators += [index for index, token in enumerate(tokens) if token.kind == "op" and token.text in "+-"]
        for index in operators:
            sides = _arithmetic_sides(tokens, index)
            if sides is None:
                continue
            families = [self.family_of(tokens, *side) for side in sides]
            for side, family in zip(sides, families):
                if family is None:
                    self.unknown(tokens, side[0], side[1], "an operand of %s" % tokens[index].text)
            self.arithmetic(tokens[index].text, *families)

    def check_sums(self, tokens):
        """SUM and AVG take numbers: SQL Server refuses a text or a date as it
        reads the statement; Oracle reads a text as a number (ORA-01722 where
        it is none, as the rule of a number's argument wraps it) and refuses
        a date."""
        for index, token in enumerate(tokens):
            if not token.is_word("SUM", "AVG"):
                continue
            opening = significant(tokens, index, 1)
            if opening >= len(tokens) or tokens[opening].text != "(":
                continue
            arguments = _arguments(tokens, opening, _closing(tokens, opening))
            if len(arguments) != 1:
                continue
            start, end = arguments[0]
            first = significant(tokens, start - 1, 1)
            if first < end and tokens[first].is_word("DISTINCT", "ALL"):
                start = first + 1
            family = self.family_of(tokens, start, end)
            if family == _DATE:
                if self.oracle:
                    self.refuse("ORA-00932: inconsistent datatypes: expected NUMBER got DATE")
                self.refuse("Operand data type datetime is invalid for %s operator." % token.text.lower())
            if family == _TEXT and not self.oracle:
                self.refuse("Operand data type varchar is invalid for %s operator." % token.text.lower())

    def check_bitwise(self, tokens):
        """SQL Server's & | ^ take integers (and bit) only: no text is read
        as a number for them, and a decimal, float or date is refused too."""
        if self.oracle:
            return
        def type_name(side):
            family = self.family_of(tokens, *side)
            if family == _NUMBER:
                number = self._local.scope.numeric(*side)
                return None if number is None else {"whole": "int", "decimal": "numeric", "float": "float"}[number[0]]
            return {_TEXT: "varchar", _DATE: "datetime"}.get(family)

        for index, token in enumerate(tokens):
            if token.kind != "op" or token.text not in ("&", "|", "^", "~"):
                continue
            if token.text == "~":
                operand = _operand(tokens, index, 1)
                name = type_name(operand) if operand is not None else None
                if name not in (None, "int"):
                    self.refuse("Operand data type %s is invalid for ~ operator." % name)
                continue
            sides = [_operand(tokens, index, -1), _operand(tokens, index, 1)]
            if None in sides:
                continue
            names = [type_name(side) for side in sides]
            if any(name not in (None, "int") for name in names):
                self.refuse("The data types %s and %s are incompatible in the '%s' operator." % (
                    names[0] or "int", names[1] or "int", token.text))

    def _decimal_modulos(self, tokens):
        """SQL Server: the (start, operator, end) of each % with a side that
        is no integer (its remainder keeps the fraction)."""
        if self.oracle:
            return []
        self.family_of(tokens, 0, 0)
        found = []
        for index, token in enumerate(tokens):
            if token.kind != "op" or token.text != "%":
                continue
            sides = _arithmetic_sides(tokens, index)
            if sides is None:
                continue
            numbers = [self._local.scope.numeric(*side) for side in sides]
            if any(number is not None and number[0] != "whole" for number in numbers):
                found.append((sides[0][0], index, sides[1][1]))
        return found

    def _whole_results(self, tokens):
        """SQL Server: the (start, end, type) of each sum, difference and
        product of two integers, whose result must fit its type (int, or
        bigint beside one); SQLite's integers are wider."""
        if self.oracle:
            return []
        self.family_of(tokens, 0, 0)
        scope = self._local.scope
        found = []
        for index, token in enumerate(tokens):
            if token.is_word("ABS") or token.kind == "op" and token.text == "-":
                # ABS and a sign of an integer: the type's least value has no opposite within it.
                if token.kind == "word":
                    opening = significant(tokens, index, 1)
                    operand = (opening, _closing(tokens, opening) + 1) if opening < len(tokens) and \
                        tokens[opening].text == "(" else None
                else:
                    operand = _operand(tokens, index, 1) if _operand(tokens, index, -1) is None else None
                if operand is not None and not (token.kind == "op" and tokens[operand[0]].kind == "number"):
                    number = scope.numeric(*operand)
                    if number is not None and number[0] == "whole":
                        found.append((index, operand[1], "bigint" if number[1] > 10 else "int"))
                continue
            if token.kind != "op" or token.text not in ("+", "-", "*"):
                continue
            sides = _arithmetic_sides(tokens, index)
            if sides is None:
                continue
            numbers = [scope.numeric(*side) for side in sides]
            if all(number is not None and number[0] == "whole" for number in numbers):
                found.append((sides[0][0], sides[1][1], "bigint" if max(n[1] for n in numbers) > 10 else "int"))
        return found

    def _text_arguments(self, tokens, wraps):
        """A text given where a function takes a number is read as one, as the
        database converts it (refused where it is none): Oracle to a NUMBER,
        SQL Server to the argument's type."""
        places = _NUMBER_ARGUMENTS[self.dialect]
        for index, token in enumerate(tokens):
            name = token.text.upper()
            if token.kind != "word" or name not in places or name not in self.functions:
                continue
            opening = significant(tokens, index, 1)
            if opening >= len(tokens) or tokens[opening].text != "(":
                continue
            arguments = _arguments(tokens, opening, _closing(tokens, opening))
            for position, kind in places[name]:
                if name in ("TRUNC", "ROUND") and self.family_of(tokens, *arguments[0]) == _DATE:
                    break  # a date's, with a format
                if position < len(arguments) and self.family_of(tokens, *arguments[position]) == _TEXT:
                    wraps.setdefault(arguments[position][0], (arguments[position][1], kind))

    def _text_operands(self, tokens, wraps, replaced):
        """The texts of arithmetic, by the dialect's rule: Oracle reads a
        text as a number (ORA-01722 where it is none); SQL Server joins a
        text + a text, and converts a text beside a number to that number's
        type (refused where it is none); a text beside a date is not held."""
        words = {"-": "subtract", "*": "multiply", "/": "divide", "%": "modulo"}
        for index, token in enumerate(tokens):
            if token.kind != "op" or token.text not in ("+", "-", "*", "/", "%"):
                continue
            sides = _arithmetic_sides(tokens, index)
            if sides is None:
                operand = _operand(tokens, index, 1) if token.text == "-" else None
                if operand is not None and _operand(tokens, index, -1) is None and \
                        self.family_of(tokens, *operand) == _TEXT:
                    # A sign before a text: Oracle reads the text as a number; SQL Server has no such sign.
                    if not self.oracle:
                        self.refuse("Operand data type varchar is invalid for minus operator.")
                    wraps.setdefault(operand[0], (operand[1], "NUMBER"))
                continue
            families = [self.family_of(tokens, *side) for side in sides]
            if _TEXT not in families:
                continue
            if _DATE in families:
                if self.oracle:
                    self.not_held("a text %s a date" % token.text)
                # SQL Server reads the text as a datetime, which then adds to the date.
                for side, family in zip(sides, families):
                    if family == _TEXT:
                        wraps.setdefault(side[0], (side[1], "KV_TEXT_BESIDE_DATE"))
                continue
            if not self.oracle and families == [_TEXT, _TEXT]:
                if token.text != "+":
                    self.refuse("Operand data type varchar is invalid for %s operator." % words[token.text])
                replaced[index] = "||"
                continue
            kind = "NUMBER"
            if not self.oracle:
                if _NUMBER not in families:
                    continue  # NULL beside a text: NULL
                number = self._local.scope.numeric(*sides[families.index(_NUMBER)])
                if number is None:
                    self.not_held("the number type a text is converted to beside %s" % " ".join(
                        "".join(t.text for t in tokens[slice(*sides[families.index(_NUMBER)])]).split())[:80])
                kind = {"whole": "int", "float": "float"}.get(number[0], "numeric(38, 10)")
            for side, family in zip(sides, families):
                if family == _TEXT:
                    wraps.setdefault(side[0], (side[1], kind))

    def check_branches(self, tokens):
        """The branches of each CASE and COALESCE (NVL, ISNULL) give one type:
        Oracle refuses branches of different families; SQL Server converts to
        the type of the highest precedence, which the translation then does."""
        for index, token in enumerate(tokens):
            if token.is_word("CASE"):
                branches = _case_branches(tokens, index)
                name = "CASE"
            elif token.is_word("COALESCE", "NVL", "ISNULL", "NULLIF") and token.text.upper() in self.functions:
                opening = significant(tokens, index, 1)
                if opening >= len(tokens) or tokens[opening].text != "(":
                    continue
                branches = _arguments(tokens, opening, _closing(tokens, opening))
                name = token.text.upper()
            else:
                continue
            families = [self.family_of(tokens, start, end) for start, end in branches]
            if name == "COALESCE" and not self.oracle and all(
                    [token.text.upper() for token in tokens[start:end] if token.kind not in ("ws", "comment")]
                    == ["NULL"] for start, end in branches):
                self.refuse("At least one of the arguments to COALESCE must be an expression that is not the NULL "
                            "constant.")
            for (start, end), family in zip(branches, families):
                if family is None:
                    self.unknown(tokens, start, end, "a result of %s" % name)
            known = [family for family in families if family not in (None, "null")]
            if not known or all(family == known[0] for family in known):
                continue
            if self.oracle:
                if name == "NVL" and families[0] == _TEXT:
                    continue  # the second is written as a text
                if name == "NVL" and families[0] == _NUMBER and families[1] == _TEXT:
                    continue  # read as a number, row by row (ORA-01722 where it is none)
                if name == "NVL" and families[0] == _DATE and families[1] == _TEXT:
                    continue  # read by the session's date format
                first = known[0]
                other = next(family for family in known if family != first)
                self.refuse("ORA-00932: inconsistent datatypes: expected %s got %s (%s)"
                            % (_ORACLE_TYPE_NAMES[first], _ORACLE_TYPE_NAMES[other], name))
            elif _DATE in known and _NUMBER in known:
                self.not_held("%s of a date and a number (a number read as days since 1900)" % name)
            elif name == "ISNULL" and families[0] == _TEXT and families[1] == _DATE:
                self.not_held("ISNULL of a text and a date (the date written as a text of the first's length)")


# The places of the functions' number arguments, and the type a text there is read as.
_NUMBER_ARGUMENTS = {
    "oracle": {"ABS": ((0, "NUMBER"),), "CEIL": ((0, "NUMBER"),), "ROUND": ((0, "NUMBER"), (1, "NUMBER")),
               "TRUNC": ((1, "NUMBER"),), "MOD": ((0, "NUMBER"), (1, "NUMBER")),
               "BITAND": ((0, "NUMBER"), (1, "NUMBER")), "ADD_MONTHS": ((1, "NUMBER"),), "LPAD": ((1, "NUMBER"),),
               "RPAD": ((1, "NUMBER"),), "SUBSTR": ((1, "NUMBER"), (2, "NUMBER")),
               "INSTR": ((2, "NUMBER"), (3, "NUMBER")), "SUM": ((0, "NUMBER"),), "AVG": ((0, "NUMBER"),)},
    "sqlserver": {"ABS": ((0, "float"),), "LEFT": ((1, "int"),), "RIGHT": ((1, "int"),),
                  "SUBSTRING": ((1, "int"), (2, "int")), "REPLICATE": ((1, "int"),), "CHARINDEX": ((2, "int"),),
                  "STUFF": ((1, "int"), (2, "int"))},
}

# SQL Server's text functions: the places of their text arguments.
_SQLSERVER_TEXT_ARGUMENTS = {"LEN": (0,), "LEFT": (0,), "RIGHT": (0,), "SUBSTRING": (0,), "UPPER": (0,), "LOWER": (0,),
                             "LTRIM": (0,), "RTRIM": (0,), "REPLACE": (0, 1, 2), "CHARINDEX": (0, 1),
                             "REPLICATE": (0,), "STUFF": (0, 3)}

# Oracle's functions that read a text: the places of their text arguments.
_ORACLE_TEXT_ARGUMENTS = {"TO_CHAR": (0,), "LENGTH": (0,), "SUBSTR": (0,), "INSTR": (0, 1), "REPLACE": (0, 1, 2),
                          "LPAD": (0, 2), "RPAD": (0, 2), "UPPER": (0,), "LOWER": (0,), "TRIM": (0,),
                          "LTRIM": (0, 1), "RTRIM": (0, 1), "CONCAT": (0, 1)}

# Each dialect's data type precedence, as a family: SQL Server converts the
# lower to the higher (a date outranks a number, a number a text).
_PRECEDENCE = {_DATE: 3, _NUMBER: 2, _TEXT: 1}

# Binary operators by level (the lower binds last), as each manual orders them.
_LEVELS = {
    "oracle": {"||": 1, "+": 1, "-": 1, "*": 2, "/": 2},
    "sqlserver": {"+": 1, "-": 1, "&": 1, "|": 1, "^": 1, "*": 2, "/": 2, "%": 2},
}
_COMPARISONS = frozenset(("=", "<>", "!=", "<", ">", "<=", ">=", "(+)"))
# Words at an expression's own level that make it a condition, not a value.
_CONDITION_WORDS = frozenset(("AND", "OR", "NOT", "IS", "LIKE", "BETWEEN", "IN", "EXISTS", "ESCAPE"))
# Words after a table's name that are no alias of it.
_NO_ALIAS = _NOT_CALLS | frozenset("""
    INNER LEFT RIGHT FULL OUTER CROSS NATURAL JOIN WHERE GROUP ORDER HAVING CONNECT START FOR FETCH OFFSET
    LIMIT WINDOW PIVOT UNPIVOT SAMPLE TABLESAMPLE OPTION
""".split())
# Clause words that end a select's list or its FROM clause.
_BLOCK_END = frozenset(("FROM", "INTO", "WHERE", "GROUP", "ORDER", "HAVING", "UNION", "INTERSECT", "EXCEPT",
                        "MINUS", "CONNECT", "START", "FOR", "OFFSET", "FETCH", "WINDOW", "OPTION"))


def _combined(families, oracle):
    """The family of a CASE's or COALESCE's result: the first known one in
    Oracle (which refuses others, check_branches), the one of highest
    precedence in SQL Server; None where a branch is not known."""
    if any(family is None for family in families):
        return None
    known = [family for family in families if family not in (None, "null")]
    if not known:
        return "null"
    return known[0] if oracle else max(known, key=_PRECEDENCE.get)


class _Scope:
    """The names of one statement as the typing reads them: its tables and
    their aliases, its derived tables and the items of its select lists."""

    def __init__(self, gate, tokens):
        self.gate = gate
        self.tokens = tokens
        self.oracle = gate.oracle
        self.levels = _LEVELS[gate.dialect]
        self.sources = {}  # a name a column may be qualified by: ("table", NAME) or ("derived", SELECT index)
        self.named = []  # the sources of the statement, each once
        self.busy = set()
        self.missing = set()  # names no table of the statement has
        self.from_items = {}
        self.strange = False  # whether the statement names a table the schema has not
        for index, token in enumerate(tokens):
            if token.kind not in ("word", "quoted") and token.text != "(":
                continue
            if token.text == "(":
                inner = significant(tokens, index, 1)
                if inner >= len(tokens) or not tokens[inner].is_word("SELECT") or not self._in_from(index):
                    continue
                source = ("derived", inner)
                end = _closing(tokens, index)
            else:
                name = _bare(token.text)
                before = significant(tokens, index, -1)
                after = significant(tokens, index, 1)
                if before >= 0 and tokens[before].text == ".":
                    # A table named with its schema (dbo.T), not a column named with its table.
                    owner = significant(tokens, before, -1)
                    ahead = significant(tokens, owner, -1)
                    if ahead < 0 or not (tokens[ahead].text == "," or tokens[ahead].is_word(
                            "FROM", "JOIN", "INTO", "UPDATE", "DELETE", "TABLE")):
                        continue
                if name not in gate.tables or (after < len(tokens) and tokens[after].text == "."):
                    continue
                source = ("table", name)
                self.sources.setdefault(name, source)
                end = index
            if source not in self.named:
                self.named.append(source)
            alias = significant(tokens, end, 1)
            if alias < len(tokens) and tokens[alias].is_word("AS"):
                alias = significant(tokens, alias, 1)
            if alias < len(tokens) and tokens[alias].kind in ("word", "quoted") and \
                    tokens[alias].text.upper() not in _NO_ALIAS:
                self.sources[_bare(tokens[alias].text)] = source

    def _in_from(self, opening):
        """Whether the parenthesis at `opening` is an item of a FROM clause."""
        depth = 0
        for at in range(opening - 1, -1, -1):
            text = self.tokens[at].text
            if text == ")":
                depth += 1
            elif text == "(":
                if depth == 0:
                    return False
                depth -= 1
            elif depth == 0 and self.tokens[at].kind == "word" and text.upper() in (
                    "SELECT", "FROM", "JOIN", "WHERE", "ON", "SET", "HAVING", "GROUP", "ORDER", "VALUES", "USING"):
                return text.upper() in ("FROM", "JOIN")
        return False

    # ------------------------------------------------------------ names

    def column(self, qualifier, name, at):
        """The family of the column `name` (qualified by `qualifier`) named at token `at`."""
        if qualifier is not None:
            # The name of a table of the select it stands in, then of the selects around it.
            select = self._block_of(at)
            found = False
            while select is not None and not found:
                for item_name, source in self._from_items(select):
                    if item_name == qualifier:
                        found = True
                        break
                select = self._block_of(select)
            if not found:
                source = self.sources.get(qualifier)
            if source is None:
                return None
            family = self.of_source(source, name, missing=False)
            if family is False and source[0] == "table":
                # A column its table has not: the database refuses it by its name.
                if self.oracle:
                    self.gate.refuse('ORA-00904: "%s"."%s": invalid identifier' % (qualifier, name))
                written = next(token.text for token in self.tokens[at:] if _bare(token.text) == name)
                self.gate.refuse("Invalid column name '%s'." % written.strip('"[]'))
            return family if family is not False else None
        # The tables of the select the name stands in, then of the selects around it.
        select = self._block_of(at)
        while select is not None:
            found = set()
            for source in self._from_sources(select):
                family = self.of_source(source, name, missing=False) if source is not None else None
                if family is not False:
                    found.add(family)
            if len(found) == 1:
                return found.pop()
            if found:
                return None
            select = self._block_of(select)
        found = set()
        for source in self.named:
            family = self.of_source(source, name, missing=False)
            if family is not False:
                found.add(family)
        if len(found) == 1:
            return found.pop()
        if found:
            return None
        # No table of the statement has it: an alias of a select list, or a name of no table here.
        if ("alias", name) in self.busy:
            return None
        self.busy.add(("alias", name))
        try:
            aliases = {self.family(start, end) for select in self._selects()
                       for item_name, start, end in self.items(select) if item_name == name}
        finally:
            self.busy.discard(("alias", name))
        aliases.discard(None)
        if len(aliases) == 1:
            return aliases.pop()
        if aliases:
            return None
        if self.named and all(source[0] == "table" for source in self.named):
            # A name no table of the statement has: the database refuses it by its name.
            self.missing.add(name)
            return None
        return self.gate.columns.get(name)

    def _block_of(self, at):
        """The SELECT of the innermost select around token `at` (not `at` itself), or None."""
        depth = 0
        for index in range(at - 1, -1, -1):
            text = self.tokens[index].text
            if text == ")":
                depth += 1
            elif text == "(":
                depth = max(depth - 1, 0)
            elif depth == 0 and self.tokens[index].is_word("SELECT"):
                return index
        return None

    def of_source(self, source, name, missing=None):
        if source[0] == "table":
            return self.gate.tables[source[1]].get(name, missing)
        if source in self.busy:
            return missing
        self.busy.add(source)
        try:
            families = {self.family(start, end) for item_name, start, end in self.items(source[1])
                        if item_name == name}
        finally:
            self.busy.discard(source)
        if not families:
            return missing
        return families.pop() if len(families) == 1 else None

    def _selects(self):
        return [index for index, token in enumerate(self.tokens) if token.is_word("SELECT")]

    def items(self, select):
        """(output name or None, start, end) of each item of the select list
        that begins at the SELECT token `select`, a * spelled out as the
        columns it stands for (one item of unknown range where it cannot)."""
        tokens = self.tokens
        if select in self.busy:
            return []
        self.busy.add(select)
        try:
            at = significant(tokens, select, 1)
            while at < len(tokens) and tokens[at].is_word("DISTINCT", "ALL", "UNIQUE"):
                at = significant(tokens, at, 1)
            if at < len(tokens) and tokens[at].is_word("TOP"):
                at = significant(tokens, at, 1)
                at = _closing(tokens, at) + 1 if at < len(tokens) and tokens[at].text == "(" else at + 1
                at = significant(tokens, at - 1, 1)
                while at < len(tokens) and tokens[at].is_word("PERCENT", "WITH", "TIES"):
                    at = significant(tokens, at, 1)
            ranges = []
            depth = 0
            begin = at
            for position in range(at, len(tokens) + 1):
                token = tokens[position] if position < len(tokens) else None
                if token is None or (depth == 0 and (token.text == "," or (
                        token.kind == "word" and token.text.upper() in _BLOCK_END))) or (
                        token.text == ")" and depth == 0):
                    ranges.append((begin, position))
                    begin = position + 1
                    if token is None or token.text != ",":
                        break
                    continue
                depth += token.text == "("
                depth -= token.text == ")"
            found = []
            for start, end in ranges:
                found.extend(self._item(select, start, end))
            return found
        finally:
            self.busy.discard(select)

    def _item(self, select, start, end):
        tokens = self.tokens
        parts = [at for at in range(start, end) if tokens[at].kind not in ("ws", "comment")]
        if not parts:
            return []
        if tokens[parts[-1]].text == "*":
            qualifier = _bare(tokens[parts[0]].text) if len(parts) == 3 else None
            return self._star(select, qualifier)
        bare_start, bare_end = _without_alias(tokens, start, end)
        if (bare_start, bare_end) != (start, end) and tokens[parts[-1]].text.upper() not in _NO_ALIAS:
            return [(_bare(tokens[significant(tokens, end, -1)].text), bare_start, bare_end)]
        last = tokens[parts[-1]]
        name = _bare(last.text) if last.kind in ("word", "quoted") and (
            len(parts) == 1 or tokens[parts[-2]].text == ".") else None
        return [(name, start, end)]

    def _star(self, select, qualifier):
        """The items a * (or q.*) of the select at `select` stands for."""
        found = []
        for source in self._from_sources(select):
            if qualifier is not None and self.sources.get(qualifier) != source:
                continue
            if source is None:
                return [(None, None, None)]
            if source[0] == "table":
                found.extend((column, ("column", source[1], column), None)
                             for column in self.gate.tables[source[1]])
            else:
                found.extend(self.items(source[1]))
        return found or [(None, None, None)]

    def _from_sources(self, select):
        """The sources of the FROM clause of the select at `select` (None for one not known)."""
        return [source for _, source in self._from_items(select)]

    def _from_items(self, select):
        """(the name it goes by, source) of each item of the FROM clause of
        the select at `select`; the source None for one not known."""
        if select in self.from_items:
            return self.from_items[select]
        tokens = self.tokens
        depth = 0
        at = select + 1
        found = self.from_items[select] = []
        while at < len(tokens):
            text = tokens[at].text
            if text == "(":
                depth += 1
            elif text == ")":
                depth -= 1
                if depth < 0:
                    return found
            elif depth == 0 and tokens[at].is_word("FROM"):
                break
            elif depth == 0 and tokens[at].kind == "word" and text.upper() in _BLOCK_END:
                return found
            at += 1
        depth = 0
        expect = True
        for position in range(at + 1, len(tokens)):
            token = tokens[position]
            if token.kind in ("ws", "comment"):
                continue
            if depth == 0 and expect:
                expect = False
                name = None
                if token.text == "(":
                    inner = significant(tokens, position, 1)
                    source = ("derived", inner) if inner < len(tokens) and tokens[inner].is_word("SELECT") else None
                    last = _closing(tokens, position)
                elif token.kind in ("word", "quoted"):
                    name = token.text
                    last = position
                    following = significant(tokens, position, 1)
                    while following + 1 < len(tokens) and tokens[following].text == ".":
                        last = significant(tokens, following, 1)
                        name = tokens[last].text
                        following = significant(tokens, last, 1)
                    source = ("table", _bare(name)) if _bare(name) in self.gate.tables else None
                    if source is None:
                        self.strange = True  # a table the schema has not: refused by its name as it runs
                else:
                    continue
                alias = significant(tokens, last, 1)
                if alias < len(tokens) and tokens[alias].is_word("AS"):
                    alias = significant(tokens, alias, 1)
                if alias < len(tokens) and tokens[alias].kind in ("word", "quoted") and \
                        tokens[alias].text.upper() not in _NO_ALIAS:
                    name = tokens[alias].text
                found.append((_bare(name) if name else None, source))
            if token.text == "(":
                depth += 1
            elif token.text == ")":
                depth -= 1
                if depth < 0:
                    break
            elif depth == 0 and (token.text == "," or token.is_word("JOIN")):
                expect = True
            elif depth == 0 and token.kind == "word" and token.text.upper() in _BLOCK_END:
                break
        return found

    # ------------------------------------------------------------ expressions

    def family(self, start, end):
        if isinstance(start, tuple):
            # A column a * stands for.
            return self.gate.tables[start[1]].get(start[2])
        if start is None:
            return None
        tokens = self.tokens
        items = [at for at in range(start, end) if tokens[at].kind not in ("ws", "comment")]
        if not items:
            return None
        first = tokens[items[0]]
        split = self._split(items)
        if split == "condition":
            return None
        if split is not None:
            operator = tokens[items[split]].text
            left = self.family(start, items[split])
            right = self.family(items[split] + 1, end)
            return self.binary(operator, left, right)
        if first.kind == "op" and first.text in ("-", "+", "~") and len(items) > 1:
            operand = self.family(items[1], end)
            if operand in (_NUMBER, "null") or (operand == _TEXT and first.text != "~"):
                return _NUMBER if operand != "null" else "null"
            return None
        if first.text == "(" and _closing(tokens, items[0]) == items[-1]:
            inner = significant(tokens, items[0], 1)
            if tokens[inner].is_word("SELECT"):
                return self.subquery(items[0], items[-1])
            return self.family(items[0] + 1, items[-1])
        if first.is_word("CASE") and _case_end(tokens, items[0]) == items[-1]:
            return _combined([self.family(*branch) for branch in _case_branches(tokens, items[0])], self.oracle)
        if len(items) == 1:
            if first.kind == "string":
                return _TEXT
            if first.kind == "number":
                return _NUMBER
            if first.is_word("NULL"):
                return "null"
            if self.oracle and first.is_word("SYSDATE"):
                return _DATE
            if self.oracle and first.is_word("ROWNUM"):
                return _NUMBER
            if not self.oracle and first.is_word("@@ROWCOUNT"):
                return _NUMBER
            if first.kind in ("word", "quoted"):
                return self.column(None, _bare(first.text), items[0])
            return None
        if len(items) in (3, 5) and all(tokens[at].text == "." for at in items[1:-1:2]) and \
                all(tokens[at].kind in ("word", "quoted") for at in items[::2]):
            return self.column(_bare(tokens[items[-3]].text), _bare(tokens[items[-1]].text), items[0])
        if first.kind == "word" and tokens[items[1]].text == "(":
            closing = _closing(tokens, items[1])
            rest = [at for at in items if at > closing]
            window = next((at for at in rest if tokens[at].text == "("), None)
            if rest and not (tokens[rest[0]].is_word("OVER", "WITHIN") and window is not None and
                             _closing(tokens, window) == items[-1]):
                return None
            return self.call(first.text.upper(), items[1], closing)
        return None

    def numeric(self, start, end):
        """SQL Server's number type of an expression: ("whole", p, 0) for an
        integer type, ("decimal", p, s), ("float",), or None for no number or
        one not known."""
        tokens = self.tokens
        if isinstance(start, tuple):
            family = self.gate.tables[start[1]].get(start[2])
            return _sqlserver_column(self.gate.raw_types[start[1]].get(start[2]))
        items = [at for at in range(start, end) if tokens[at].kind not in ("ws", "comment")]
        if not items or self.family(start, end) != _NUMBER:
            return None
        first = tokens[items[0]]
        split = self._split(items)
        if split not in (None, "condition"):
            operator = tokens[items[split]].text
            left = self.numeric(start, items[split])
            right = self.numeric(items[split] + 1, end)
            # A text beside a number is converted to the number's type.
            if left is None and self.family(start, items[split]) == _TEXT:
                left = right
            if right is None and self.family(items[split] + 1, end) == _TEXT:
                right = left
            if operator in ("&", "|", "^"):
                return ("whole", 10, 0)
            return _sqlserver_arithmetic(operator, left, right)
        if first.kind == "op" and first.text in ("-", "+") and len(items) > 1:
            return self.numeric(items[1], end)
        if first.text == "(" and _closing(tokens, items[0]) == items[-1]:
            inner = significant(tokens, items[0], 1)
            if tokens[inner].is_word("SELECT"):
                found = [self.numeric(item[1], item[2]) for item in self.items(inner)]
                return found[0] if len(found) == 1 else None
            return self.numeric(items[0] + 1, items[-1])
        if first.is_word("CASE") and _case_end(tokens, items[0]) == items[-1]:
            return _sqlserver_merge([self.numeric(*branch) for branch in _case_branches(tokens, items[0])
                                     if self.family(*branch) not in ("null", _TEXT)])
        if len(items) == 1 and first.kind == "number":
            written = first.text
            if re.search(r"[eE]", written):
                return ("float",)
            if "." not in written:
                if abs(int(written)) < 2 ** 31:
                    return ("whole", 10, 0)
                return ("decimal", len(written.lstrip("0")) or 1, 0)  # a whole number past int's is a decimal
            whole, _, places = written.partition(".")
            return ("decimal", max(len(whole.lstrip("0")) + len(places), 1), len(places))
        if first.kind == "word" and len(items) > 1 and tokens[items[1]].text == "(":
            return self._numeric_call(first.text.upper(), items[1], _closing(tokens, items[1]))
        if first.kind in ("word", "quoted"):
            parts = [_bare(tokens[at].text) for at in items if tokens[at].text != "."]
            table = self._table_of(parts[-2] if len(parts) > 1 else None, parts[-1], items[0])
            if table is not None:
                return _sqlserver_column(self.gate.raw_types[table].get(parts[-1]))
        return None

    def _table_of(self, qualifier, name, at):
        """The schema table whose column `name` the name at `at` is, or None."""
        if qualifier is not None:
            source = self.sources.get(qualifier)
            return source[1] if source is not None and source[0] == "table" and \
                name in self.gate.tables[source[1]] else None
        select = self._block_of(at)
        tables = [source[1] for source in (self._from_sources(select) if select is not None else self.named)
                  if source is not None and source[0] == "table" and name in self.gate.tables[source[1]]]
        return tables[0] if len(tables) == 1 else None

    def _numeric_call(self, name, opening, closing):
        tokens = self.tokens
        arguments = _arguments(tokens, opening, closing)
        if name in ("CAST", "CONVERT", "TRY_CONVERT"):
            if name == "CAST":
                split = max((at for at in range(opening, closing) if tokens[at].is_word("AS")), default=None)
                if split is None:
                    return None
                written = "".join(token.text for token in tokens[split + 1:closing]).strip()
            else:
                written = "".join(token.text for token in tokens[arguments[0][0]:arguments[0][1]]).strip()
            kind = re.match(r"(\w+)\s*(?:\(\s*(\d+)\s*(?:,\s*(\d+)\s*)?\))?", written)
            if kind is None:
                return None
            type_name = kind.group(1).upper()
            if type_name in _SQLSERVER_WHOLE:
                return ("whole", _SQLSERVER_WHOLE[type_name], 0)
            if type_name in ("DECIMAL", "DEC", "NUMERIC"):
                return ("decimal", int(kind.group(2) or 18), int(kind.group(3) or 0))
            if type_name in ("FLOAT", "REAL"):
                return ("float",)
            return None
        numbers = [self.numeric(*argument) for argument in arguments]
        if name in ("ABS", "MAX", "MIN", "ROUND", "FLOOR", "CEILING", "ISNULL", "NULLIF"):
            return numbers[0] if numbers else None
        if name == "COALESCE":
            return _sqlserver_merge([number for number, argument in zip(numbers, arguments)
                                     if self.family(*argument) not in ("null", _TEXT)])  # a text is converted
        if name == "SUM":
            number = numbers[0] if numbers else None
            return ("decimal", 38, number[2]) if number and number[0] == "decimal" else number
        if name == "AVG":
            number = numbers[0] if numbers else None
            return ("decimal", 38, max(number[2], 6)) if number and number[0] == "decimal" else number
        result = self.gate.functions.get(name)
        if result is not None and result[2] == _NUMBER:
            return ("whole", 10, 0)  # the counting functions and the parts of dates
        return None

    def _split(self, items):
        """The position in `items` of the operator an expression is split at
        last (the rightmost of the lowest level), None for none, or
        "condition" where the expression is a condition."""
        tokens = self.tokens
        depth = 0
        cases = 0
        best = None
        for position, at in enumerate(items):
            token = tokens[at]
            if token.text == "(":
                depth += 1
            elif token.text == ")":
                depth -= 1
            elif token.is_word("CASE"):
                cases += 1
            elif token.is_word("END") and cases:
                cases -= 1
            elif depth or cases:
                continue
            elif token.kind == "word" and token.text.upper() in _CONDITION_WORDS:
                return "condition"
            elif token.kind == "op" and token.text in _COMPARISONS:
                return "condition"
            elif token.kind == "op" and token.text in self.levels and position > 0:
                previous = tokens[items[position - 1]]
                if previous.kind in ("number", "string", "quoted") or previous.text == ")" or \
                        previous.is_word("END") or (previous.kind == "word" and
                                                    previous.text.upper() not in _NOT_CALLS):
                    level = self.levels[token.text]
                    if best is None or level <= self.levels[tokens[items[best]].text]:
                        best = position
        return best

    def binary(self, operator, left, right):
        if operator == "||":
            return _TEXT
        if operator in ("&", "|", "^"):
            return _NUMBER
        if left is None or right is None:
            return None
        if left == "null" or right == "null":
            other = right if left == "null" else left
            return _NUMBER if other in ("null", _TEXT) and self.oracle else other
        if _TEXT in (left, right):
            other = right if left == _TEXT else left
            if not self.oracle and operator == "+" and other == _TEXT:
                return _TEXT  # SQL Server joins two texts
            if self.oracle:
                # Oracle reads a text as a number for arithmetic (ORA-01722 where it is none).
                left, right = (_NUMBER if left == _TEXT else left), (_NUMBER if right == _TEXT else right)
            elif other == _TEXT:
                return None  # refused by the database as it runs
            else:
                left = right = other  # converted to the side of higher precedence
        try:
            return self.gate.arithmetic(operator, left, right, judge=False)
        except self.gate.error:
            return None

    def subquery(self, opening, closing):
        tokens = self.tokens
        families = []
        for start, end in _compound_branches(tokens, opening + 1, closing):
            select = significant(tokens, start - 1, 1)
            while select < end and tokens[select].text == "(":
                select = significant(tokens, select, 1)
            items = self.items(select) if select < end and tokens[select].is_word("SELECT") else []
            if len(items) != 1:
                return None
            families.append(self.family(items[0][1], items[0][2]))
        return _combined(families, self.oracle)

    def call(self, name, opening, closing):
        gate = self.gate
        tokens = self.tokens
        known = gate.functions.get(name)
        if known is None:
            return None
        arguments = _arguments(tokens, opening, closing)
        if name == "CAST":
            split = None
            depth = 0
            for at in range(opening + 1, closing):
                depth += tokens[at].text == "("
                depth -= tokens[at].text == ")"
                if depth == 0 and tokens[at].is_word("AS"):
                    split = at
            return _HELD_TYPES[gate.dialect].get(_type_name(tokens, split + 1, closing)[0]) if split else None
        if name in ("CONVERT", "TRY_CONVERT"):
            return _HELD_TYPES[gate.dialect].get(_type_name(tokens, *arguments[0])[0]) if arguments else None
        families = [self.family(*argument) for argument in arguments]
        if name == "COALESCE":
            return _combined(families, self.oracle)
        if name == "CHOOSE":
            return _combined(families[1:], False)
        if name == "DECODE":
            # The first result's type; a text where it is NULL.
            first = families[2] if len(families) > 2 else None
            return _TEXT if first == "null" else first
        result = known[2]
        if isinstance(result, int):
            if result >= len(families):
                return None
            family = families[result]
            if family == "null" and name in ("NVL", "ISNULL") and len(families) > 1:
                return families[1]
            return family
        return result


# SQL Server's exact numeric types as (precision, scale); a float is None.
_SQLSERVER_WHOLE = {"TINYINT": 3, "SMALLINT": 5, "INT": 10, "BIGINT": 19}


def _sqlserver_cap(precision, scale, product):
    """(precision, scale) of a decimal result within SQL Server's 38 digits:
    the scale gives way so that the whole part keeps its places."""
    if precision <= 38:
        return precision, scale
    whole = precision - scale
    if not product:
        return 38, max(38 - whole, 0)
    if whole < 32:
        return 38, min(scale, 38 - whole)
    return 38, scale if scale < 6 else 6


def sqlserver_decimal(operator, left, right):
    """The (precision, scale) of `left operator right` where a side is a
    decimal and neither a float, by the rules of T-SQL's manual."""
    p1, s1 = left
    p2, s2 = right
    if operator in ("+", "-"):
        return _sqlserver_cap(max(s1, s2) + max(p1 - s1, p2 - s2) + 1, max(s1, s2), False)
    if operator == "*":
        return _sqlserver_cap(p1 + p2 + 1, s1 + s2, True)
    if operator == "/":
        scale = max(6, s1 + p2 + 1)
        return _sqlserver_cap(p1 - s1 + s2 + scale, scale, True)
    if operator == "%":
        return _sqlserver_cap(min(p1 - s1, p2 - s2) + max(s1, s2), max(s1, s2), False)
    # Branches of one result (CASE, COALESCE, UNION).
    return _sqlserver_cap(max(s1, s2) + max(p1 - s1, p2 - s2), max(s1, s2), False)


def _sqlserver_column(kind):
    """SQL Server's number type of a column of the schema's `kind`."""
    return {kvtypes.INTEGER: ("whole", 10, 0), kvtypes.FLAG: ("whole", 1, 0), kvtypes.REAL: ("float",)}.get(kind)


def _sqlserver_arithmetic(operator, left, right):
    if left is None or right is None:
        return None
    if left[0] == "float" or right[0] == "float":
        return ("float",)
    if left[0] == right[0] == "whole":
        return ("whole", max(left[1], right[1]), 0)  # an integer result, divided as integers
    return ("decimal",) + sqlserver_decimal(operator, left[1:], right[1:])


def _sqlserver_merge(numbers):
    """SQL Server's type of one result of several branches."""
    if not numbers or any(number is None for number in numbers):
        return None
    if any(number[0] == "float" for number in numbers):
        return ("float",)
    if all(number[0] == "whole" for number in numbers):
        return ("whole", max(number[1] for number in numbers), 0)
    merged = numbers[0][1:]
    for number in numbers[1:]:
        merged = sqlserver_decimal(None, merged, number[1:])
    return ("decimal",) + merged


def sqlserver_literal_text(written):
    """A number literal as SQL Server writes it as a text: a whole one as it
    is, a decimal with the places written (numeric(p, s)), one with an
    exponent as a float."""
    if re.search(r"[eE]", written):
        return sqlserver_float_text(float(written))
    whole, _, places = written.partition(".")
    return (whole.lstrip("0") or "0") + ("." + places if places else "")


def sqlserver_float_text(value):
    """A float as SQL Server converts it to a text (style 0): at most six
    digits, in scientific notation where those do not hold it."""
    written = "%.6g" % value
    mantissa, exponent, power = written.partition("e")
    if exponent:
        return "%se%s%03d" % (mantissa, power[0], int(power[1:]))
    return written


def _bare(name):
    """A name as the schema spells it: without its quotes, in capitals."""
    return name.strip('"[]').upper()


def _case_end(tokens, case_index):
    """The index of the END of the CASE at `case_index`."""
    depth = 0
    for at in range(case_index, len(tokens)):
        depth += tokens[at].is_word("CASE")
        depth -= tokens[at].is_word("END")
        if depth == 0:
            return at
    return len(tokens) - 1


def _set_lists(tokens):
    """The (start, end) ranges of the SET lists of an UPDATE."""
    found = []
    for index, token in enumerate(tokens):
        if not token.is_word("SET"):
            continue
        depth = 0
        end = len(tokens)
        for at in range(index + 1, len(tokens)):
            depth += tokens[at].text == "("
            depth -= tokens[at].text == ")"
            if depth < 0 or (depth == 0 and tokens[at].is_word("WHERE", "FROM", "RETURNING", "OUTPUT")):
                end = at
                break
        found.append((index, end))
    return found


def _operand(tokens, operator, step):
    """The (start, end) range of the operand beside an arithmetic operator:
    a literal, a (qualified) column, a call or a parenthesised expression."""
    at = significant(tokens, operator, step)
    if not 0 <= at < len(tokens):
        return None
    token = tokens[at]
    if step < 0:
        if token.text == ")":
            depth = 0
            for opening in range(at, -1, -1):
                depth += tokens[opening].text == ")"
                depth -= tokens[opening].text == "("
                if depth == 0:
                    break
            name = significant(tokens, opening, -1)
            if name >= 0 and tokens[name].is_word("OVER"):
                # An analytic call: its window belongs to the call before it.
                call = _operand(tokens, name, -1)
                return (call[0], at + 1) if call is not None else None
            start = name if name >= 0 and tokens[name].kind == "word" and \
                tokens[name].text.upper() not in _NOT_CALLS else opening
            return start, at + 1
        if token.kind in ("number", "string"):
            return at, at + 1
        if token.is_word("END"):
            depth = 0
            for case in range(at, -1, -1):
                depth += tokens[case].is_word("END")
                depth -= tokens[case].is_word("CASE")
                if depth == 0:
                    return case, at + 1
            return None
        if token.kind in ("word", "quoted") and token.text.upper() not in _NOT_CALLS:
            dot = significant(tokens, at, -1)
            if dot >= 1 and tokens[dot].text == ".":
                return significant(tokens, dot, -1), at + 1
            return at, at + 1
        return None
    if token.text == "(":
        return at, _closing(tokens, at) + 1
    if token.kind in ("number", "string"):
        return at, at + 1
    if token.is_word("CASE"):
        return at, _case_end(tokens, at) + 1
    if token.kind in ("word", "quoted") and token.text.upper() not in _NOT_CALLS:
        following = significant(tokens, at, 1)
        if following < len(tokens) and tokens[following].text == "(":
            return at, _closing(tokens, following) + 1
        if following + 1 < len(tokens) and tokens[following].text == ".":
            return at, significant(tokens, following, 1) + 1
        return at, at + 1
    return None


def _comparison_side(tokens, operator, step):
    """The (start, end) range of a side of the comparison at `operator`: the
    whole expression there (its sums, products and joined texts), not only
    the operand next to it."""
    side = _operand(tokens, operator, step)
    while side is not None:
        beyond = significant(tokens, side[1] - 1 if step > 0 else side[0], step)
        if not 0 <= beyond < len(tokens) or tokens[beyond].kind != "op" or \
                tokens[beyond].text not in ("+", "-", "*", "/", "%", "||"):
            break
        further = _operand(tokens, beyond, step)
        if further is None:
            if step < 0 and tokens[beyond].text in ("+", "-"):
                side = (beyond, side[1])  # a sign
            break
        side = (side[0], further[1]) if step > 0 else (further[0], side[1])
    return side


def _arithmetic_sides(tokens, operator):
    """The (start, end) ranges of the two sides of the arithmetic operator at
    `operator` as the databases group them (left to right, a product before
    a sum), or None where a side is no operand (a sign, a keyword)."""
    left = _operand(tokens, operator, -1)
    right = _operand(tokens, operator, 1)
    sign = significant(tokens, operator, 1)
    if right is None and sign < len(tokens) and tokens[sign].kind == "op" and tokens[sign].text in ("+", "-"):
        signed = _operand(tokens, sign, 1)  # a signed right side: 7.5 % -2
        right = (sign, signed[1]) if signed is not None else None
    if left is None or right is None:
        return None
    sum_operator = tokens[operator].text in "+-"
    start = left[0]
    before = significant(tokens, start, -1)
    while before >= 0 and tokens[before].kind == "op" and tokens[before].text in (
            "+-*/%" if sum_operator else "*/%"):
        earlier = _operand(tokens, before, -1)
        if earlier is None:
            break
        start = earlier[0]
        before = significant(tokens, start, -1)
    end = right[1]
    if sum_operator:
        after = significant(tokens, end - 1, 1)
        while after < len(tokens) and tokens[after].kind == "op" and tokens[after].text in ("*", "/", "%"):
            later = _operand(tokens, after, 1)
            if later is None:
                break
            end = later[1]
            after = significant(tokens, end - 1, 1)
    return (start, left[1]), (right[0], end)


_COMPOUND = ("UNION", "INTERSECT", "MINUS", "EXCEPT")


def _compound_branches(tokens, start, end):
    """The (start, end) ranges of the branches of a compound select that
    fills tokens[start:end] at its own level (one range for none)."""
    branches = []
    depth = 0
    begin = start
    for at in range(start, end):
        text = tokens[at].text
        if text == "(":
            depth += 1
        elif text == ")":
            depth -= 1
        elif depth == 0 and tokens[at].is_word(*_COMPOUND):
            branches.append((begin, at))
            following = significant(tokens, at, 1)
            begin = following + 1 if following < end and tokens[following].is_word("ALL") else at + 1
    branches.append((begin, end))
    return branches


def _without_alias(tokens, start, end):
    """An item of a select list without its alias (AS name, or a bare name after it)."""
    last = significant(tokens, end, -1)
    before = significant(tokens, last, -1)
    if before >= start and tokens[before].is_word("AS"):
        return start, before
    if before >= start and tokens[last].kind in ("word", "quoted") and tokens[before].kind in (
            "word", "quoted", "string", "number") and not tokens[before].is_word("NULL") and \
            tokens[before].text != ".":
        return start, last
    if before >= start and tokens[last].kind in ("word", "quoted") and tokens[before].text == ")":
        return start, last
    return start, end


def _case_branches(tokens, case_index):
    """The (start, end) ranges of a CASE's results (after THEN and ELSE)."""
    branches = []
    depth = 0
    start = None
    at = case_index + 1
    while at < len(tokens):
        token = tokens[at]
        if token.text == "(":
            depth += 1
        elif token.text == ")":
            depth -= 1
            if depth < 0:
                break
        elif depth == 0 and token.is_word("CASE"):
            # A nested CASE: its own branches are checked on their own.
            depth_case = 1
            at += 1
            while at < len(tokens) and depth_case:
                depth_case += tokens[at].is_word("CASE")
                depth_case -= tokens[at].is_word("END")
                at += 1
            continue
        elif depth == 0 and token.is_word("THEN", "ELSE", "WHEN", "END"):
            if start is not None:
                branches.append((start, at))
                start = None
            if token.is_word("THEN", "ELSE"):
                start = at + 1
            if token.is_word("END"):
                break
        at += 1
    return branches


def _own_item(tokens, branch, item):
    """Whether a select-list item of a compound's branch stands in the branch's own list (not in a derived
    table a * spells out), where a conversion of it touches that column alone."""
    if isinstance(item[1], tuple) or item[1] is None or not branch[0] <= item[1] < branch[1]:
        return False
    depth = 0
    for token in tokens[branch[0]:item[1]]:
        depth += (token.text == "(") - (token.text == ")")
    return depth == 0


def _simple_case_parts(tokens, case_index):
    """The (start, end) range of a simple CASE's operand and those of the
    values its WHENs compare it with; None for a searched CASE."""
    first = significant(tokens, case_index, 1)
    if first >= len(tokens) or tokens[first].is_word("WHEN"):
        return None
    parts = []
    depth = 0
    start = first
    at = first
    while at < len(tokens):
        token = tokens[at]
        if token.text == "(":
            depth += 1
        elif token.text == ")":
            depth -= 1
            if depth < 0:
                break
        elif depth == 0 and token.is_word("CASE") and at != first:
            at = _case_end(tokens, at) + 1
            continue
        elif depth == 0 and token.is_word("WHEN"):
            start = at + 1 if start is None else parts.append((start, at)) or at + 1
        elif depth == 0 and token.is_word("THEN"):
            parts.append((start, at))
            start = None
        elif depth == 0 and token.is_word("ELSE", "END"):
            break
        at += 1
    return (parts[0], parts[1:]) if len(parts) > 1 else None


def dialect_functions(dialect):
    """The built-in function names of the dialect's database (the grammar check's lists)."""
    return _DIALECT_FUNCTIONS[dialect]


def _grammar_lists():
    source = os.path.join(os.path.dirname(os.path.abspath(__file__)), "sqlgrammar", "check.js")
    with open(source, encoding="utf-8") as script:
        text = script.read()
    found = {}
    for dialect, constant in (("oracle", "ORACLE_FUNCTIONS"), ("sqlserver", "SQLSERVER_FUNCTIONS")):
        body = re.search(r"const %s = words\(`(.*?)`\)" % constant, text, re.S).group(1)
        found[dialect] = frozenset(body.split())
    return found


_DIALECT_FUNCTIONS = _grammar_lists()
