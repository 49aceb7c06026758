"""Stored procedures of the ad-production database, as Python functions over
the same SQLite tables.

Adding one: write a function taking (ctx, values) and decorate it with
@procedure("NAME", count). `values` holds the texts by position with "DBNull"
already turned into None; return a list of (output name, value text) pairs.
Raise ProcedureError for a failure the procedure itself reports (the answer
then carries isError 1).
"""

import re

REGISTRY = {}


class ProcedureError(Exception):
    pass


class ProcedureContext:
    """What a procedure may use: the database, the dialect, the header user."""

    def __init__(self, db, dialect, user):
        self.db = db
        self.dialect = dialect
        self.user = user

    def one(self, sql, params=()):
        rows = self.db.raw(sql, params)
        return rows[0] if rows else None


def procedure(name, value_count):
    def register(function):
        REGISTRY[name.upper()] = (value_count, function)
        return function
    return register


def integer(value, position):
    if value is None:
        return None
    try:
        return int(value.strip())
    except ValueError:
        raise ProcedureError("value %d: '%s' is not a number" % (position, value))


def id_list(text):
    """"12,15," -> [12, 15]"""
    if not text:
        return []
    out = []
    for part in text.split(","):
        part = part.strip()
        if part:
            if not re.fullmatch(r"-?\d+", part):
                raise ProcedureError("'%s' is not an id" % part)
            out.append(int(part))
    return out


_MARKER = re.compile(r"#[A-Z]+#")


@procedure("PI_KV_SHAPPSETTINGS", 4)
def save_setting(ctx, values):
    """Inserts or updates one settings row: user id, program id, name, value.
    A row of the same user, program and name is updated when it is the only
    one and holds the same kind of value (column layouts carry a #LIST# mark,
    so the print and internet layouts of one header stay apart)."""
    user_id, program_id, name, value = values
    if program_id is None or name is None:
        raise ProcedureError("program id and name are required")
    if value is not None and ctx.dialect == "sqlserver":
        # The SQL Server procedure runs the value through dynamic SQL.
        value = value.replace("''", "'")
    user = integer(user_id, 1)
    program = integer(program_id, 2)
    rows = ctx.db.raw("SELECT ID, VARVALUE FROM SHAPPSETTINGS WHERE PROGRAMID = ? AND VARNAME = ? AND "
                      "(USERID = ? OR (USERID IS NULL AND ? IS NULL))", (program, name, user, user))
    marker = _MARKER.search(value or "")

    def same_kind(existing):
        old = _MARKER.search(existing or "")
        return old is None if marker is None else (old is not None and old.group(0) == marker.group(0))

    matching = [row for row in rows if same_kind(row[1])]
    if len(matching) == 1:
        ctx.db.raw("UPDATE SHAPPSETTINGS SET VARVALUE = ? WHERE ID = ?", (value, matching[0][0]))
        return [("p_Id", str(matching[0][0]))]
    ctx.db.raw("INSERT INTO SHAPPSETTINGS (USERID, PROGRAMID, VARNAME, VARVALUE) VALUES (?, ?, ?, ?)",
               (user, program, name, value))
    return [("p_Id", str(ctx.one("SELECT last_insert_rowid()")[0]))]


@procedure("PI_KV_CONTACTPERSONIDASROLES", 2)
def grant_contact_role(ctx, values):
    person = integer(values[0], 1)
    role = integer(values[1], 2)
    ctx.db.raw("INSERT INTO KV_CONTACTPERSONIDASROLES (CONTACTPERSONID, ROLEID) VALUES (?, ?)", (person, role))
    return [("p_Result", "1")]


@procedure("PI_KV_CUSTOMERPROOFEMAIL", 2)
def add_customer_proof_emails(ctx, values):
    customer = integer(values[0], 1)
    added = 0
    for address in (values[1] or "").split(","):
        address = address.strip()
        if address:
            ctx.db.raw("INSERT INTO KV_CUSTOMERPROOFEMAIL (CUST_ID, EMAILID) VALUES (?, ?)", (customer, address))
            added += 1
    return [("p_Result", str(added if added else 1))]


@procedure("PI_KV_ALLOWSALESREPTOAPPROVE", 2)
def allow_sales_rep_to_approve(ctx, values):
    choice = integer(values[0], 1)
    customer = integer(values[1], 2)
    ctx.db.raw("DELETE FROM KV_SALESREPAPPROVAL WHERE CUST_ID = ?", (customer,))
    ctx.db.raw("INSERT INTO KV_SALESREPAPPROVAL (CUST_ID, ALLOWAPPROVE) VALUES (?, ?)", (customer, choice))
    return [("p_Result", str(ctx.one("SELECT last_insert_rowid()")[0]))]


def run(ctx, name, values):
    """Runs a procedure by name; KeyError for an unknown one, ValueError when
    the number of values is not the procedure's."""
    count, function = REGISTRY[name.upper()]
    if len(values) != count:
        raise ValueError("%s takes %d values, %d were sent" % (name, count, len(values)))
    return function(ctx, [None if v == "DBNull" else v for v in values])
