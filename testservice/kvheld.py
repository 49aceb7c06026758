"""What the service holds of each dialect, checked before SQLite runs anything.

Each function a statement calls, each type it casts to and each operator it
writes is one whose meaning in that dialect the service has written down
(kvsql's functions and rewrites), with its number of arguments; SQLite's own
function of the same name answers otherwise (its ROUND, CAST, TRIM ...). A
name or type the dialect's database does not have is refused in that
database's words; one it has that the service does not hold is refused as not
held. The types of the branches of a conditional expression are checked as
the database checks them, where the service knows them (literals, columns of
the schema, the results of held functions).
"""

import os
import re

import kvtypes

NOT_HELD = "not held by the test service: "

_NUMBER, _TEXT, _DATE = "number", "text", "date"
_FAMILY = {kvtypes.INTEGER: _NUMBER, kvtypes.REAL: _NUMBER, kvtypes.TEXT: _TEXT, kvtypes.DATE: _DATE}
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

# The ranking functions are held as analytic ones only (with OVER).
_ANALYTIC_ONLY = frozenset(("DENSE_RANK", "RANK", "ROW_NUMBER"))

# Words followed by "(" that call nothing.
_NOT_CALLS = frozenset("""
    IN EXISTS VALUES AS ON AND OR NOT OVER FROM SELECT WHERE JOIN USING ANY ALL SOME WITH TOP THEN ELSE WHEN
    CASE BY UNION INTERSECT EXCEPT MINUS SET INTO WITHIN GROUP KEEP IS LIKE BETWEEN RETURNING HAVING ORDER
    DISTINCT UPDATE TABLE ESCAPE PRIOR OUTPUT END NULL PARTITION ROWS RANGE
""".split())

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
               "VARCHAR": _TEXT, "CHAR": _TEXT, "DATE": _DATE},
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

    def refuse(self, message):
        raise self.error(message)

    def not_held(self, what):
        raise self.error(NOT_HELD + what)

    # ------------------------------------------------------------ the gate

    def check(self, tokens):
        """Refuses the first function, cast or operator of `tokens` the
        service does not hold for the dialect (the database's words where
        the database itself has no such thing)."""
        skip = set()
        for index, token in enumerate(tokens):
            if token.kind == "op" and token.text not in _HELD_OPERATORS[self.dialect] and token.text != ";":
                self.not_held("the operator %s" % token.text)
            if token.kind != "word" or index in skip:
                continue
            self.check_clause(tokens, index)
            opening = significant(tokens, index, 1)
            if opening >= len(tokens) or tokens[opening].text != "(":
                before = significant(tokens, index, -1)
                if token.text.upper() in _NILADIC and token.text.upper() not in self.columns and not (
                        before >= 0 and tokens[before].text == "."):
                    self.not_held("%s (the database's clock or session)" % token.text.upper())
                continue
            name = token.text.upper()
            before = significant(tokens, index, -1)
            previous = tokens[before].text.upper() if before >= 0 else ""
            if name in _NOT_CALLS or previous in ("INTO", "UPDATE", "FROM", "JOIN", "TABLE", "WITH", "."):
                continue
            closing = _closing(tokens, opening)
            after = significant(tokens, closing, 1)
            if previous == "," and after < len(tokens) and tokens[after].is_word("AS"):
                body = significant(tokens, after, 1)
                if body < len(tokens) and tokens[body].text == "(":
                    continue  # a common table expression's column list
            self.check_call(tokens, index, name, opening, closing, skip)
        self.check_branches(tokens)
        self.check_compounds(tokens)
        self.check_arithmetic(tokens)

    def check_clause(self, tokens, index):
        word = tokens[index].text.upper()
        before = significant(tokens, index, -1)
        if before >= 0 and tokens[before].text == ".":
            return
        after = significant(tokens, index, 1)
        following = tokens[after].text.upper() if after < len(tokens) else ""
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
                self.check_type(*_type_name(tokens, start, end))
        after = significant(tokens, closing, 1)
        if name in _ANALYTIC_ONLY and not (after < len(tokens) and tokens[after].is_word("OVER")):
            self.not_held("%s other than as an analytic function (with OVER)" % name)
        fewest, most, _ = known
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
        """The family (number, text, date) of the expression tokens[start:end],
        _NULL for NULL, or None where the service does not know it."""
        items = [at for at in range(start, end) if tokens[at].kind not in ("ws", "comment")]
        if not items:
            return None
        first = tokens[items[0]]
        if first.text == "(" and _closing(tokens, items[0]) == items[-1]:
            return self.family_of(tokens, items[0] + 1, items[-1])
        split = _additive_split(tokens, items)
        if split is not None:
            left = self.family_of(tokens, start, split)
            right = self.family_of(tokens, split + 1, end)
            try:
                return self.arithmetic(tokens[split].text, left, right, judge=False)
            except self.error:
                return None  # refused where it stands (check_arithmetic)
        if len(items) == 1:
            if first.kind == "string":
                return _TEXT
            if first.kind == "number":
                return _NUMBER
            if first.is_word("NULL"):
                return "null"
            if first.is_word("SYSDATE") and self.oracle:
                return _DATE
            if first.kind in ("word", "quoted"):
                return self.columns.get(first.text.strip('"[]').upper())
            return None
        if len(items) == 2 and first.text in ("-", "+") and tokens[items[1]].kind == "number":
            return _NUMBER
        if len(items) == 3 and tokens[items[1]].text == "." and tokens[items[2]].kind in ("word", "quoted"):
            return self.columns.get(tokens[items[2]].text.strip('"[]').upper())
        if first.kind == "word" and len(items) > 2 and tokens[items[1]].text == "(" and \
                _closing(tokens, items[1]) == items[-1]:
            known = self.functions.get(first.text.upper())
            if known is None:
                return None
            result = known[2]
            if isinstance(result, int):
                arguments = _arguments(tokens, items[1], items[-1])
                if result < len(arguments):
                    return self.family_of(tokens, *arguments[result])
                return None
            if first.is_word("CAST"):
                return None
            if first.is_word("CONVERT", "TRY_CONVERT"):
                arguments = _arguments(tokens, items[1], items[-1])
                return _HELD_TYPES[self.dialect].get(_type_name(tokens, *arguments[0])[0]) if arguments else None
            return result
        return None

    def _branch_lists(self, tokens):
        """(name, [(start, end)...]) of each CASE's results and each
        COALESCE's (NVL's, ISNULL's, NULLIF's) arguments."""
        for index, token in enumerate(tokens):
            if token.is_word("CASE"):
                yield "CASE", _case_branches(tokens, index)
            elif token.is_word("COALESCE", "NVL", "ISNULL", "NULLIF") and token.text.upper() in self.functions:
                opening = significant(tokens, index, 1)
                if opening < len(tokens) and tokens[opening].text == "(":
                    yield token.text.upper(), _arguments(tokens, opening, _closing(tokens, opening))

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
            if self.oracle and not (name == "NVL" and families[0] == _NUMBER):
                continue
            if not self.oracle and name == "ISNULL" and families[0] != _NUMBER and families[0] != _DATE:
                continue
            target = _DATE if _DATE in known else _NUMBER
            number_type = "NUMBER" if self.oracle else "int"
            if target == _NUMBER and not self.oracle:
                for (start, end), family in zip(branches, families):
                    written = "".join(token.text for token in tokens[start:end])
                    if family == _NUMBER and "." in written:
                        number_type = "numeric(38, 10)"
            for (start, end), family in zip(branches, families):
                if family == _TEXT:
                    wraps[start] = (end, "datetime" if target == _DATE else number_type)
        # A text compared with a number is read as a number, in both databases
        # (an UPDATE's SET writes, it compares nothing: kvtypes judges it).
        assignments = _set_lists(tokens)
        for index, token in enumerate(tokens):
            if token.kind != "op" or token.text not in ("=", "<>", "!=", "<", ">", "<=", ">=") or any(
                    start <= index < end for start, end in assignments):
                continue
            sides = [_operand(tokens, index, -1), _operand(tokens, index, 1)]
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
        if not wraps:
            return None
        out = []
        ends = {}
        for index, token in enumerate(tokens):
            if index in ends:
                out.append(" AS %s) " % ends.pop(index))
            if index in wraps:
                end, kind = wraps[index]
                out.append(" CAST(")
                ends[end] = kind
            out.append(token.text)
        if len(tokens) in ends:
            out.append(" AS %s)" % ends.pop(len(tokens)))
        return "".join(out)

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
            lists = [_select_list(tokens, *branch) for branch in branches]
            if any(items is None for items in lists):
                continue
            for column, items in enumerate(zip(*lists)):
                families = [self.family_of(tokens, *item) for item in items]
                known = [family for family in families if family not in (None, "null")]
                if not known or all(family == known[0] for family in known):
                    continue
                if self.oracle:
                    self.refuse("ORA-01790: expression must have same datatype as corresponding expression "
                                "(column %d)" % (column + 1))
                self.not_held("a UNION whose column %d is of a number or date in one branch and a text in "
                              "another (converted by precedence, row by row)" % (column + 1))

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
            token = tokens[index]
            left = _operand(tokens, index, -1)
            right = _operand(tokens, index, 1)
            if left is None or right is None:
                continue
            if token.text in "+-":
                # Only a sum whose sides stand alone: a - b - c is (a - b) - c, a - b * c is a - (b * c).
                after = significant(tokens, right[1] - 1, 1)
                if after < len(tokens) and tokens[after].text in ("*", "/", "%"):
                    continue
                start = left[0]
                before = significant(tokens, start, -1)
                while before >= 0 and tokens[before].kind == "op" and tokens[before].text in "+-*/%":
                    earlier = _operand(tokens, before, -1)
                    if earlier is None:
                        break
                    start = earlier[0]
                    before = significant(tokens, start, -1)
                left = (start, left[1])
            self.arithmetic(token.text, self.family_of(tokens, *left), self.family_of(tokens, *right))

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


def _additive_split(tokens, items):
    """The index of the last + or - at the top level of the expression made
    of the tokens `items` that joins two operands (not a sign); None for none."""
    depth = 0
    found = None
    for position, at in enumerate(items):
        text = tokens[at].text
        if text == "(":
            depth += 1
        elif text == ")":
            depth -= 1
        elif depth == 0 and tokens[at].kind == "word" and tokens[at].text.upper() in _NOT_CALLS:
            return None  # a condition, a CASE, a sub-select: no sum
        elif depth == 0 and text in ("+", "-") and position > 0 and (
                tokens[items[position - 1]].kind in ("word", "quoted", "number", "string") or
                tokens[items[position - 1]].text == ")"):
            found = at
        elif depth == 0 and tokens[at].kind == "op" and text not in (".", "*", "/", "%", "+", "-"):
            return None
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
            start = name if name >= 0 and tokens[name].kind == "word" and \
                tokens[name].text.upper() not in _NOT_CALLS else opening
            return start, at + 1
        if token.kind in ("number", "string"):
            return at, at + 1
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
    if token.kind in ("word", "quoted") and token.text.upper() not in _NOT_CALLS:
        following = significant(tokens, at, 1)
        if following < len(tokens) and tokens[following].text == "(":
            return at, _closing(tokens, following) + 1
        if following + 1 < len(tokens) and tokens[following].text == ".":
            return at, significant(tokens, following, 1) + 1
        return at, at + 1
    return None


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


def _select_list(tokens, start, end):
    """The (start, end) ranges of the items of the select list of the
    select in tokens[start:end]; None where it is no plain select."""
    first = significant(tokens, start - 1, 1)
    while first < end and tokens[first].text == "(":
        first = significant(tokens, first, 1)
    if first >= end or not tokens[first].is_word("SELECT"):
        return None
    begin = significant(tokens, first, 1)
    if begin < end and tokens[begin].is_word("DISTINCT", "ALL", "UNIQUE", "TOP"):
        return None
    items = []
    depth = 0
    for at in range(begin, end):
        text = tokens[at].text
        if text == "(":
            depth += 1
        elif text == ")":
            depth -= 1
            if depth < 0:
                break
        elif depth == 0 and text == ",":
            items.append((begin, at))
            begin = at + 1
        elif depth == 0 and tokens[at].is_word("FROM", "INTO", "WHERE", "ORDER", "GROUP"):
            break
    else:
        at = end
    items.append((begin, at))
    return [_without_alias(tokens, *item) for item in items]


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
