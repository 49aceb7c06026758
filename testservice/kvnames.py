"""Names as each database resolves them, where SQLite resolves them otherwise.

The grammar's walk (sqlgrammar/check.js) gives, block by block, the select
list, every column each clause names and, where the block groups, the columns
named outside an aggregate and outside the grouped expressions; here they are
resolved against the schema. SQLite takes a select-list alias in WHERE,
GROUP BY and HAVING, answers a column that is neither grouped nor aggregated
from some row of its group, takes the first table's column for a name two
tables have, and sorts a DISTINCT select by what it does not select; Oracle
and SQL Server refuse each.
"""


class _Scope:
    """The columns each block's tables give: None where not known here (a
    view of the catalogue, a derived table's `*`)."""

    def __init__(self, facts, tables):
        self.blocks = facts.get("blocks") or []
        self.tables = tables
        self.names = {entry["b"]: entry for entry in facts.get("names", [])}
        self.cache = {}

    def of(self, block):
        if block not in self.cache:
            scope = []
            for entry in self.blocks[block]["tables"]:
                name, alias = entry[0], entry[1]
                columns = None
                if name is not None and name.upper() in self.tables:
                    columns = set(self.tables[name.upper()])
                elif name is None and len(entry) > 2 and entry[2] in self.names:
                    columns = _exposed(self.names[entry[2]])
                scope.append(((alias or name or "").upper(), (name or "").upper(), columns))
            self.cache[block] = scope
        return self.cache[block]

    def resolve(self, ref, block):
        """("found", block, table key), ("ambiguous",), ("unknown",), ("none",)
        or ("unbound",): a qualifier no table of the block or around it is
        known by (a table with an alias is known by the alias alone)."""
        column = ref["c"].upper()
        qualifier = ref["q"].upper() if ref.get("q") else None
        while block is not None and 0 <= block < len(self.blocks):
            scope = self.of(block)
            if qualifier is not None:
                for key, name, columns in scope:
                    if qualifier == key:
                        return ("found", block, key) if columns is None or column in columns else ("none",)
            else:
                hits = [key for key, _, columns in scope if columns is not None and column in columns]
                if len(hits) > 1:
                    return ("ambiguous",)
                if hits:
                    return ("found", block, hits[0])
                if any(columns is None for _, _, columns in scope):
                    return ("unknown",)
            block = self.blocks[block]["up"]
        if qualifier is not None and column not in ("NEXTVAL", "CURRVAL"):
            return ("unbound",)
        return ("none",)


def _exposed(entry):
    """The column names a derived table's block gives, or None when not all are known."""
    names = set()
    for item in entry.get("sel", []):
        if item.get("star"):
            return None
        if item.get("a"):
            names.add(item["a"].upper())
        elif item.get("c"):
            names.add(item["c"]["c"].upper())
    return names


def _refuse(error, dialect, oracle, sqlserver):
    raise error(oracle if dialect == "oracle" else sqlserver)


def check(facts, dialect, tables, error):
    """Raises `error` with the database's words where it resolves a name
    otherwise than SQLite would."""
    if not facts.get("names"):
        return
    scope = _Scope(facts, tables)
    # A name no table has is refused before any rule that reads the names.
    for entry in facts["names"]:
        _check_tables(entry, scope, dialect, error)
        _check_known(entry, scope, dialect, error)
    for entry in facts["names"]:
        _check_block(entry, scope, dialect, error)
    for compound in facts.get("compounds", []):
        _check_compound_order(compound, scope, dialect, error)


def _check_known(entry, scope, dialect, error):
    """Each column a block names is a column of one of its tables (or of a
    block around it), or an alias of its select list where one may stand;
    the database refuses any other by its name (SQLite would take some of
    them for values of its own)."""
    block = entry["b"]
    selected = entry.get("sel", [])
    aliases = {item["a"].upper() for item in selected if item.get("a")}
    outputs = aliases | {item["c"]["c"].upper() for item in selected if item.get("c") and not item.get("a")}
    for ref in entry.get("refs", []):
        name = ref["c"].upper()
        if ref.get("q") and name in ("NEXTVAL", "CURRVAL"):
            continue  # a sequence's, in Oracle
        if ref["k"] == "order" and not ref.get("q") and name in outputs:
            continue  # judged with the block's other rules
        if scope.resolve(ref, block)[0] != "none":
            continue
        if not ref.get("q") and name in aliases:
            continue  # an alias out of its place: refused in its own words
        if dialect == "oracle":
            shown = ('"%s".' % ref["q"].upper() if ref.get("q") else "") + '"%s"' % name
            raise error("ORA-00904: %s: invalid identifier" % shown)
        raise error("Invalid column name '%s'." % ref["c"])


def _output_name(item):
    if item.get("a"):
        return item["a"].upper()
    return item["c"]["c"].upper() if item.get("c") else None


def _check_tables(entry, scope, dialect, error):
    """The tables of a FROM clause: each known by one name, and a derived
    table's columns each named, once."""
    block = entry["b"]
    seen = {}
    for position, table in enumerate(scope.blocks[block]["tables"]):
        name, alias = table[0], table[1]
        key = (alias or name or "").upper()
        if dialect == "sqlserver" and key and key in seen:
            if alias:
                raise error("The correlation name '%s' is specified multiple times in a FROM clause." % alias)
            raise error('The objects "%s" and "%s" in the FROM clause have the same exposed names. Use correlation '
                        'names to distinguish them.' % (seen[key], name))
        seen[key] = alias or name
        if name is not None or len(table) < 3 or table[2] not in scope.names:
            continue
        items = scope.names[table[2]].get("sel", [])
        if any(item.get("star") for item in items):
            continue
        named = set()
        for number, item in enumerate(items, 1):
            column = _output_name(item)
            if column is None and dialect == "sqlserver":
                raise error("No column name was specified for column %d of '%s'." % (number, alias))
            if column in named:
                if dialect == "sqlserver":
                    raise error("The column '%s' was specified multiple times for '%s'." % (item.get("a") or column,
                                                                                           alias))
                # Oracle refuses the name where the outer select reads it.
                outer = entry.get("sel", [])
                if any(item.get("star") and (not item.get("q") or item["q"].upper() == key) for item in outer) or \
                        any(ref["c"].upper() == column for ref in entry.get("refs", [])):
                    raise error("ORA-00918: column ambiguously defined (%s)" % column)
            named.add(column)


def _check_compound_order(compound, scope, dialect, error):
    """A compound select is ordered by the names its first branch gives its
    columns, or by their numbers."""
    first = scope.names.get(compound["b"], {}).get("sel", [])
    if any(item.get("star") for item in first):
        return
    outputs = {_output_name(item) for item in first}
    for order in compound["order"]:
        whole = order.get("c")
        if order.get("n") or not whole:
            continue
        if whole.get("q") or whole["c"].upper() not in outputs:
            shown = ('"%s".' % whole["q"].upper() if whole.get("q") else "") + '"%s"' % whole["c"].upper()
            _refuse(error, dialect, "ORA-00904: %s: invalid identifier" % shown,
                    "ORDER BY items must appear in the select list if the statement contains a UNION, INTERSECT or "
                    "EXCEPT operator.")


def _check_block(entry, scope, dialect, error):
    block = entry["b"]
    selected = entry.get("sel", [])
    aliases = {item["a"].upper() for item in selected if item.get("a")}
    # The names ORDER BY may use: aliases and the names of selected columns.
    outputs = aliases | {item["c"]["c"].upper() for item in selected if item.get("c") and not item.get("a")}

    def same(one, other):
        first, second = scope.resolve(one, block), scope.resolve(other, block)
        if first[0] == "found" and second[0] == "found":
            return first[1:] == second[1:] and one["c"].upper() == other["c"].upper()
        return one["c"].upper() == other["c"].upper() and (
            not one.get("q") or not other.get("q") or one["q"].upper() == other["q"].upper())

    for order in entry.get("order", []):
        whole = order.get("c")
        if not whole or whole.get("q") or order.get("n"):
            continue
        named = {item["e"] for item in selected if "e" in item and _output_name(item) == whole["c"].upper()}
        if len(named) > 1:
            # Two items of the select list go by the name ORDER BY uses.
            _refuse(error, dialect, "ORA-00960: ambiguous column naming in select list (%s)" % whole["c"],
                    "Ambiguous column name '%s'." % whole["c"])

    # A column a USING or NATURAL join names once is the join's, of neither table.
    joined = set(entry.get("using") or [])
    if entry.get("natural"):
        known = [columns for _, _, columns in scope.of(block) if columns is not None]
        joined |= {column for columns in known for column in columns if sum(column in other for other in known) > 1}
    for ref in entry.get("refs", []):
        name = ref["c"].upper()
        if ref["k"] == "order" and not ref.get("q") and name in outputs:
            # An alias or a selected column of the list; SQL Server reads an
            # alias there only as a whole item, not within an expression.
            if dialect != "oracle" and not ref.get("w") and name in aliases and \
                    scope.resolve(ref, block)[0] == "none":
                raise error("Invalid column name '%s'." % ref["c"])
            continue
        found = scope.resolve(ref, block)
        if found[0] == "unbound":
            _refuse(error, dialect, 'ORA-00904: "%s"."%s": invalid identifier' % (ref["q"].upper(), name),
                    'The multi-part identifier "%s.%s" could not be bound.' % (ref["q"], ref["c"]))
        if joined and name in joined and (not ref.get("q") or found[0] == "found" and found[1] == block):
            if ref.get("q"):
                _refuse(error, dialect, "ORA-25155: column used in NATURAL join cannot have qualifier (%s.%s)" %
                        (ref["q"], ref["c"]) if entry.get("natural") else
                        "ORA-25154: column part of USING clause cannot have qualifier (%s.%s)" % (ref["q"], ref["c"]),
                        "")
            continue
        if found[0] == "ambiguous" and not entry.get("natural"):
            _refuse(error, dialect, "ORA-00918: column ambiguously defined (%s)" % ref["c"],
                    "Ambiguous column name '%s'." % ref["c"])
        if found[0] == "none" and not ref.get("q") and name in aliases and ref["k"] != "order":
            # A select-list alias names nothing outside the select list and ORDER BY.
            _refuse(error, dialect, 'ORA-00904: "%s": invalid identifier (an alias of the select list)' % name,
                    "Invalid column name '%s'." % ref["c"])

    if entry.get("distinct"):
        expressions = {item["e"] for item in selected if "e" in item}
        columns = [item["c"] for item in selected if item.get("c")]
        for order in entry.get("order", []):
            if order.get("n") or order["e"] in expressions:
                continue
            whole = order.get("c")
            if whole and ((not whole.get("q") and whole["c"].upper() in outputs) or
                          any(same(whole, column) for column in columns)):
                continue
            # Oracle sorts by an expression of the selected columns; SQL Server only by what it selects.
            if dialect == "oracle" and not order.get("agg") and order.get("cols") and all(
                    (not ref.get("q") and ref["c"].upper() in outputs) or any(same(ref, column) for column in columns)
                    for ref in order["cols"]):
                continue
            _refuse(error, dialect, "ORA-01791: not a SELECTed expression (%s)" % order["e"],
                    "ORDER BY items must appear in the select list if SELECT DISTINCT is specified.")

    if entry.get("grouped"):
        groups = entry.get("group", [])
        has_group_by = bool(entry.get("gb"))
        if dialect == "sqlserver" and entry.get("constant"):
            raise error("Each GROUP BY expression must contain at least one column that is not an outer reference.")
        loose = list(entry.get("loose", []))
        for sub, kind in entry.get("subs", []):
            # A sub-select's columns of this block are named outside an aggregate too.
            for ref in scope.names.get(sub, {}).get("refs", []):
                found = scope.resolve(ref, sub)
                if found[0] == "found" and found[1] == block:
                    loose.append(dict(ref, k=kind, w=False))
        for item in selected:
            if not item.get("star"):
                continue
            for key, _, columns in scope.of(block):
                if columns is None or (item.get("q") and item["q"].upper() != key):
                    continue
                for column in sorted(columns):
                    loose.append({"k": "select", "q": key, "c": column})
        for ref in loose:
            if ref["k"] == "order" and ref.get("w") and not ref.get("q") and ref["c"].upper() in outputs:
                continue
            found = scope.resolve(ref, block)
            if found[0] != "found" or found[1] != block:
                continue  # an outer block's column is one value per group; an unknown one is left alone
            if any(same(ref, group) for group in groups):
                continue
            shown = ("%s.%s" % (ref["q"], ref["c"])) if ref.get("q") else ref["c"]
            clause = {"select": "select list", "having": "HAVING clause", "order": "ORDER BY clause"}[ref["k"]]
            if dialect == "oracle":
                raise error("ORA-00979: not a GROUP BY expression (%s)" % shown if has_group_by else
                            "ORA-00937: not a single-group group function (%s)" % shown)
            quote = '"' if ref["k"] == "order" else "'"
            raise error("Column %s%s%s is invalid in the %s because it is not contained in either an aggregate "
                        "function or the GROUP BY clause." % (quote, shown, quote, clause))
