"""Types as each database gives them: every column typed as the schema
declares it, and a literal compared with a column or written into one
converted or refused as Oracle or SQL Server converts or refuses it.

The grammar's walk (sqlgrammar/check.js) names each comparison and each
value written whose sides are a column and a literal, and the tables of each
statement block; the columns are resolved here against the schema. SQLite
would compare a number with a text silently (never equal) and take a date
text it cannot read as a text; the databases convert the text to the
column's type first, and refuse the statement when it does not convert.
"""

import datetime
import re

import kvgrammar

INTEGER = "int"
REAL = "float"
TEXT = "varchar"
DATE = "datetime"

# A flag column: SQL Server's bit, Oracle's NUMBER(1). Its literals are
# compared as each database compares them (schema_types leaves it out).
FLAG = "bit"

_KINDS = {"INTEGER": INTEGER, "REAL": REAL, "TEXT": TEXT, "DATE": DATE, "DATETIME": DATE}


def schema_flags(schema_text):
    """{TABLE: {COLUMN: FLAG}} of the schema's flag columns."""
    tables = {}
    for table, body in re.findall(r"CREATE\s+TABLE\s+(\w+)\s*\((.*?)\);", schema_text, re.I | re.S):
        for column, kind in re.findall(r"(?:^|,)\s*(\w+)\s+(\w+)", body):
            if kind.upper() == "FLAG":
                tables.setdefault(table.upper(), {})[column.upper()] = FLAG
    return tables


def schema_types(schema_text):
    """{TABLE: {COLUMN: kind}} of the schema's tables, upper-cased."""
    tables = {}
    for table, body in re.findall(r"CREATE\s+TABLE\s+(\w+)\s*\((.*?)\);", schema_text, re.I | re.S):
        columns = tables.setdefault(table.upper(), {})
        for column, kind in re.findall(r"(?:^|,)\s*(\w+)\s+(\w+)", body):
            if kind.upper() in _KINDS and column.upper() not in ("PRIMARY", "UNIQUE", "FOREIGN", "CHECK"):
                columns[column.upper()] = _KINDS[kind.upper()]
    for table, column, kind in re.findall(r"ALTER\s+TABLE\s+(\w+)\s+ADD\s+(?:COLUMN\s+)?(\w+)\s+(\w+)",
                                          schema_text, re.I):
        if kind.upper() in _KINDS:
            tables.setdefault(table.upper(), {})[column.upper()] = _KINDS[kind.upper()]
    return tables


class _Unknown(Exception):
    """The column's type is not known here (a derived table's, an outer one's)."""


def _column_kind(side, block, blocks, tables):
    """The kind of the column `side` names, seen from statement block `block`."""
    name = side["col"].upper()
    qualifier = side["q"].upper() if side.get("q") else None
    while block is not None and block >= 0:
        scope = blocks[block]["tables"]
        if qualifier is not None:
            for table, alias, *_ in scope:
                if (alias or table or "").upper() == qualifier or (table or "").upper() == qualifier:
                    if table is None or table.upper() not in tables:
                        raise _Unknown()
                    kind = tables[table.upper()].get(name)
                    if kind is None:
                        raise _Unknown()
                    return kind
        else:
            found = [tables[table.upper()][name] for table, *_ in scope
                     if table and table.upper() in tables and name in tables[table.upper()]]
            if found:
                return found[0]
            if any(table is None or table.upper() not in tables for table, *_ in scope):
                raise _Unknown()  # a derived table's column may be it
        block = blocks[block]["up"]
    raise _Unknown()


def _literal(side, found):
    """(is text, value, N prefix) of a literal side, or None."""
    if "n" in side:
        if side["n"] >= len(found):
            return None
        text = found[side["n"]].group(0)
    elif "text" in side and side["text"] is not None:
        text = side["text"]
    else:
        return None
    if text.endswith("'"):
        national = text[:1] in "Nn"
        return True, text[text.index("'") + 1:-1].replace("''", "'"), national
    return False, text, False


_NUMBER = re.compile(r"\s*[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?\s*\Z")
_WHOLE = re.compile(r"\s*[+-]?\d+\s*\Z")
NUMBER_TEXT = NUMBER = _NUMBER
WHOLE_TEXT = WHOLE = _WHOLE
_MONTHS = ["JANUARY", "FEBRUARY", "MARCH", "APRIL", "MAY", "JUNE", "JULY", "AUGUST", "SEPTEMBER", "OCTOBER",
           "NOVEMBER", "DECEMBER"]


def _month(word):
    word = word.upper()
    for number, name in enumerate(_MONTHS, 1):
        if word == name[:3] or word == name:
            return number
    return None


def oracle_default_date(text, today):
    """A text read as Oracle reads it by its default format DD-MON-RR (its
    lenient rules: any punctuation between the fields, MON also as the
    month's full name, RR also as four digits); the error it gives
    otherwise."""
    at = 0
    size = len(text)

    def skip_blanks():
        nonlocal at
        while at < size and text[at].isspace():
            at += 1

    def skip_punctuation():
        nonlocal at
        while at < size and not text[at].isalnum():
            at += 1

    def digits(most):
        nonlocal at
        start = at
        while at < size and at - start < most and text[at].isdigit():
            at += 1
        return text[start:at]

    skip_blanks()
    if at >= size:
        return None  # '' is NULL in Oracle
    day = digits(2)
    if not day:
        raise SqlErrorText("ORA-01858: a non-numeric character was found where a numeric was expected")
    skip_punctuation()
    start = at
    while at < size and text[at].isalpha():
        at += 1
    if at == start and at >= size:
        raise SqlErrorText("ORA-01840: input value not long enough for date format")
    month = _month(text[start:at]) if at > start else None
    if month is None:
        raise SqlErrorText("ORA-01843: not a valid month")
    skip_punctuation()
    if at >= size:
        raise SqlErrorText("ORA-01840: input value not long enough for date format")
    year_text = digits(4)
    if not year_text:
        raise SqlErrorText("ORA-01858: a non-numeric character was found where a numeric was expected")
    skip_blanks()
    if at < size:
        raise SqlErrorText("ORA-01830: date format picture ends before converting entire input string")
    year = int(year_text)
    if len(year_text) <= 2:
        # RR: the century that brings the year nearest to this one.
        century = today.year // 100 * 100
        this = today.year % 100
        if year < 50 <= this:
            century += 100
        elif year >= 50 > this:
            century -= 100
        year += century
    if year == 0:
        raise SqlErrorText("ORA-01841: (full) year must be between -4713 and +9999, and not be 0")
    try:
        return datetime.datetime(year, month, int(day))
    except ValueError:
        raise SqlErrorText("ORA-01847: day of month must be between 1 and last day of month")


# How SQL Server (us_english: month before day) reads a date text as datetime.
_SQLSERVER_DATE_FORMS = (
    "%Y-%m-%d", "%Y-%m-%d %H:%M", "%Y-%m-%d %H:%M:%S", "%Y-%m-%d %H:%M:%S.%f", "%Y-%m-%dT%H:%M:%S",
    "%Y-%m-%dT%H:%M:%S.%f", "%Y%m%d", "%Y%m%d %H:%M", "%Y%m%d %H:%M:%S", "%Y%m%d %H:%M:%S.%f",
    "%m/%d/%Y", "%m/%d/%Y %H:%M", "%m/%d/%Y %H:%M:%S", "%m/%d/%Y %H:%M:%S.%f", "%m-%d-%Y", "%m-%d-%Y %H:%M:%S",
    "%m.%d.%Y", "%m/%d/%y", "%m-%d-%y", "%Y/%m/%d", "%Y/%m/%d %H:%M:%S",
    "%b %d %Y", "%b %d %Y %H:%M", "%b %d %Y %I:%M%p", "%B %d %Y", "%B %d, %Y", "%d %b %Y", "%d %B %Y",
    "%b %d, %Y",
)


def sqlserver_date(text):
    """A text read as SQL Server reads it into a datetime; None when it does not convert."""
    text = " ".join(text.split())
    if not text:
        return datetime.datetime(1900, 1, 1)  # '' is 1900-01-01 as a datetime
    for form in _SQLSERVER_DATE_FORMS:
        try:
            moment = datetime.datetime.strptime(text, form)
        except ValueError:
            continue
        if moment.year < 1753:
            return None
        return moment
    return None


class SqlErrorText(Exception):
    """A conversion refused, in the database's words."""


def _convert(dialect, kind, literal, today):
    """The value the database compares or stores for `literal` against a
    column of `kind`: None to leave it as written, a date to write as the
    stored date; raises SqlErrorText where the database refuses."""
    is_text, value, national = literal
    oracle = dialect == "oracle"
    if kind in (INTEGER, REAL):
        if not is_text:
            return None
        if oracle:
            if value.strip() and not NUMBER.match(value):
                raise SqlErrorText("ORA-01722: invalid number ('%s' read as a number)" % value)
            return None
        source = "nvarchar" if national else "varchar"
        if kind == INTEGER and value.strip() and not WHOLE.match(value):
            raise SqlErrorText("Conversion failed when converting the %s value '%s' to data type int."
                               % (source, value))
        if kind == REAL and value.strip() and not NUMBER.match(value):
            raise SqlErrorText("Error converting data type %s to float." % source)
        return None
    if kind == DATE:
        if not is_text:
            if oracle:
                raise SqlErrorText("ORA-00932: inconsistent datatypes: expected DATE got NUMBER")
            return None
        if oracle:
            return oracle_default_date(value, today)
        moment = sqlserver_date(value)
        if moment is None:
            raise SqlErrorText("Conversion failed when converting date and/or time from character string.")
        return moment
    return None


def _numbers_of(column, other, block, blocks, tables, found):
    """The numeric type a text column is read as when compared with `other`
    (a number literal or a number column), or None."""
    if "n" in other or "text" in other:
        literal = _literal(other, found)
        if literal is None or literal[0]:
            return None
        return REAL if "." in literal[1] else INTEGER
    if "col" in other:
        try:
            kind = _column_kind(other, block, blocks, tables)
        except _Unknown:
            return None
        return kind if kind in (INTEGER, REAL) else None
    return None


def typed(sql, facts, dialect, tables, today, error, julian):
    """The statement as SQLite must run it (each date text compared with or
    written into a date column as the date the database reads; a text column
    compared with a number read as a number, row by row; a sub-select where
    one value is meant counted), or `error` raised with the database's words
    where it refuses a conversion."""
    blocks = facts.get("blocks") or []
    found = kvgrammar.literals(sql)
    dates = {}
    edits = []  # (start, end, text): the text put in place of sql[start:end]
    checks = [(c["l"], c["r"], c["b"]) for c in facts.get("compares", [])]
    checks += [(c["r"], c["l"], c["b"]) for c in facts.get("compares", [])]
    for write in facts.get("writes", []):
        if write.get("t"):
            checks.append(({"col": write["c"], "q": write["t"]}, write["v"], write["b"]))
    wrapped = set()
    for column, other, block in checks:
        if "col" not in column:
            continue
        try:
            kind = _column_kind(column, block, blocks, tables)
        except _Unknown:
            continue
        if kind == TEXT and "at" in column:
            # Both databases read the text as a number, each row's as it
            # comes (SQLite would compare them as texts, never failing).
            number = _numbers_of(column, other, block, blocks, tables, found)
            if number is not None and tuple(column["at"]) not in wrapped:
                wrapped.add(tuple(column["at"]))
                edits.append((kvgrammar.offset(found, column["at"]), None, "KV_AS_NUMBER("))
                edits.append((kvgrammar.offset(found, column["end"]), None, ", '%s')" % number))
            continue
        if "n" not in other and "text" not in other:
            continue
        literal = _literal(other, found)
        if literal is None:
            continue
        try:
            converted = _convert(dialect, kind, literal, today)
        except SqlErrorText as refused:
            raise error(str(refused))
        if converted is not None and "n" in other:
            dates[other["n"]] = converted
    for ordinal, moment in dates.items():
        edits.append((found[ordinal].start(), found[ordinal].end(), repr(julian(moment))))
    for edit in facts.get("edits", []):
        edits.append((kvgrammar.offset(found, edit["at"]), None, edit["ins"]))
    if not edits:
        return sql
    out = []
    last = 0
    # In order of place; inserts at one place keep the order they were made in.
    for start, end, text in sorted(edits, key=lambda edit: edit[0]):
        out.append(sql[last:start])
        out.append(text)
        last = start if end is None else end
    out.append(sql[last:])
    return "".join(out)
