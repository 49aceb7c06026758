"""Stored procedures of the ad-production database, as Python functions over
the same SQLite tables.

Adding one: write a function taking (ctx, values) and decorate it with
@procedure("NAME", count). `values` holds the texts by position with "DBNull"
already turned into None; return a list of (output name, value text) pairs.
Raise ProcedureError for a failure the procedure itself reports (the answer
then carries isError 1).
"""

import re

import kvsql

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


def number(value, position):
    """A decimal value (a whole one stays an integer)."""
    if value is None:
        return None
    try:
        read = float(value.strip())
    except ValueError:
        raise ProcedureError("value %d: '%s' is not a number" % (position, value))
    return int(read) if read.is_integer() else read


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
    # A saved search is a run of rows of one name: its pieces are always added.
    saved_search = name.lower().endswith(".kvx")
    if len(matching) == 1 and not saved_search:
        ctx.db.raw("UPDATE SHAPPSETTINGS SET VARVALUE = ? WHERE ID = ?", (value, matching[0][0]))
        return [("p_Id", str(matching[0][0]))]
    ctx.db.raw("INSERT INTO SHAPPSETTINGS (USERID, PROGRAMID, VARNAME, VARVALUE) VALUES (?, ?, ?, ?)",
               (user, program, name, value))
    return [("p_Id", str(ctx.one("SELECT last_insert_rowid()")[0]))]


@procedure("PI_KV_CONTACTPERSONIDASROLES", 2)
def grant_contact_role(ctx, values):
    person = integer(values[0], 1)
    role = integer(values[1], 2)
    ctx.db.raw("INSERT INTO KV_CONTACTPERSONIDASROLES (CONTACTPERSONID, CONTACTPERSONROLEID) VALUES (?, ?)", (person, role))
    return [("p_Result", "1")]


@procedure("PI_KV_CUSTOMERPROOFEMAIL", 2)
def add_customer_proof_emails(ctx, values):
    customer = integer(values[0], 1)
    added = 0
    for address in (values[1] or "").split(","):
        address = address.strip()
        if address:
            ctx.db.raw("INSERT INTO KV_CUSTOMERPROOFEMAIL (CUST_ID, PROOFEMAILADDRESS) VALUES (?, ?)", (customer, address))
            added += 1
    return [("p_Result", str(added if added else 1))]


@procedure("PI_KV_ALLOWSALESREPTOAPPROVE", 2)
def allow_sales_rep_to_approve(ctx, values):
    choice = integer(values[0], 1)
    customer = integer(values[1], 2)
    ctx.db.raw("DELETE FROM KV_ALLOWSALESREPTOAPPROVE WHERE CUSTOMERID = ?", (customer,))
    ctx.db.raw("INSERT INTO KV_ALLOWSALESREPTOAPPROVE (CUSTOMERID, SALESREPAPPROVE) VALUES (?, ?)", (customer, choice))
    return [("p_Result", str(ctx.one("SELECT last_insert_rowid()")[0]))]



# ------------------------------------------------------------ shared pieces

# History kinds of KV_HISTORY.OBJECTKIND.
PRINT_AD, PREPRINT, INTERNET_AD, COMPONENT = 0, 1, 2, 3


def unquoted(ctx, text):
    """A free text as the SQL Server procedures store it: they run it through
    dynamic SQL, which turns the doubled apostrophes back into single ones."""
    if text is not None and ctx.dialect == "sqlserver":
        return text.replace("''", "'")
    return text


def julian(value, position):
    """A "%m-%d-%Y" date value as the stored Julian number."""
    if value is None:
        return None
    try:
        return kvsql.to_julian(value)
    except kvsql.SqlError:
        raise ProcedureError("value %d: '%s' is not a date" % (position, value))


def parallel(first, second, what):
    if len(first) != len(second):
        raise ProcedureError("%s: %d and %d entries" % (what, len(first), len(second)))
    return list(zip(first, second))


def history(ctx, procedure, kind, object_id, unit=None, status=None, action=None, user=None, workstation=None,
            comments=None, shown=1):
    ctx.db.raw("INSERT INTO KV_HISTORY (PROCEDURENAME, OBJECTKIND, OBJECTID, CAMPAIGNUNITID, STATUSID, ACTIONID, "
               "USERID, WORKSTATION, COMMENTS, SHOWINHISTORY) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
               (procedure, kind, object_id, unit, status, action, user, workstation, comments, shown))
    return ctx.one("SELECT last_insert_rowid()")[0]


# Where the production status and priority of a print ad or preprint live.
_AD_TABLES = {PRINT_AD: ("AOADINFO", "ID"), PREPRINT: ("KV_PREPRINTINFO", "PREPRINTINFOID")}


def ad_kind(value, position):
    kind = integer(value, position)
    if kind not in _AD_TABLES:
        raise ProcedureError("value %d: %s is no ad kind" % (position, value))
    return kind


def require_ad(ctx, kind, ad):
    table, key = _AD_TABLES[kind]
    if ctx.one("SELECT 1 FROM %s WHERE %s = ?" % (table, key), (ad,)) is None:
        raise ProcedureError("no %s %d" % ("preprint" if kind == PREPRINT else "ad", ad))


def require_status(ctx, table, status):
    if status is not None and ctx.one("SELECT 1 FROM %s WHERE ID = ?" % table, (status,)) is None:
        raise ProcedureError("no status %d" % status)


def revert_status(ctx, kind, ad):
    """Takes the ad's last status change back; answers the status it has
    then (unchanged when no change is recorded), None for an unknown ad."""
    table, key = _AD_TABLES[kind]
    row = ctx.one("SELECT PRODSTATUSID FROM %s WHERE %s = ?" % (table, key), (ad,))
    if row is None:
        return None
    last = ctx.one("SELECT ID, PREVSTATUSID FROM KV_STATUSCHANGES WHERE OBJECTKIND = ? AND OBJECTID = ? "
                   "ORDER BY ID DESC LIMIT 1", (kind, ad))
    if last is None:
        return row[0]
    ctx.db.raw("UPDATE %s SET PRODSTATUSID = ? WHERE %s = ?" % (table, key), (last[1], ad))
    ctx.db.raw("DELETE FROM KV_STATUSCHANGES WHERE ID = ?", (last[0],))
    return last[1]


def internet_ads(ctx, campaigns, units):
    """The (campaign, unit) pairs of two parallel id lists; each must be an internet ad."""
    pairs = parallel(id_list(campaigns), id_list(units), "campaign and unit ids")
    if not pairs:
        raise ProcedureError("no internet ad given")
    for campaign, unit in pairs:
        if ctx.one("SELECT 1 FROM KV_INTERNETADINFO WHERE CAMPAIGNID = ? AND CAMPAIGNUNITID = ?",
                   (campaign, unit)) is None:
            raise ProcedureError("no internet ad %d/%d" % (campaign, unit))
    return pairs


# ------------------------------------------------------------ print ads and preprints

@procedure("PDU_KV_CHANGESTATUS", 8)
def change_ad_status(ctx, values):
    """Ads or preprints get the new status (NULL keeps it) and an entry in
    their history (AOADHISTORY with its KV_AOADHISTORY link, or
    KV_AOPREPRINTHISTORY), whose id is answered: the History page reads the
    entry back by it. The eighth value is the manual-change flag; each change
    is logged in KV_HISTORY too."""
    ids, status, comment, workstation, action, user, kind, shown = values
    status = integer(status, 2)
    kind = ad_kind(kind, 7)
    action = integer(action, 5)
    user = integer(user, 6)
    ads = id_list(ids)
    if not ads:
        raise ProcedureError("no ad given")
    require_status(ctx, "AOADPRODSTATUS", status)
    reason = unquoted(ctx, comment)
    last = None
    for ad in ads:
        require_ad(ctx, kind, ad)
        previous, new = set_ad_status(ctx, kind, ad, status)
        history(ctx, "PDU_KV_CHANGESTATUS", kind, ad, status=status, action=action, user=user,
                workstation=workstation, comments=comment, shown=integer(shown, 8))
        last = ad_history(ctx, kind, ad, action, user, workstation, reason, previous, new)
    return [("p_HistoryId", str(last))]


def set_ad_status(ctx, kind, ad, status):
    """Gives the ad the status (None keeps it) and remembers the change for a
    later revert; answers the status before and after."""
    table, key = _AD_TABLES[kind]
    previous = ctx.one("SELECT PRODSTATUSID FROM %s WHERE %s = ?" % (table, key), (ad,))[0]
    if status is None:
        return previous, previous
    ctx.db.raw("INSERT INTO KV_STATUSCHANGES (OBJECTKIND, OBJECTID, PREVSTATUSID, NEWSTATUSID) "
               "VALUES (?, ?, ?, ?)", (kind, ad, previous, status))
    ctx.db.raw("UPDATE %s SET PRODSTATUSID = ? WHERE %s = ?" % (table, key), (status, ad))
    return previous, status


def ad_history(ctx, kind, ad, action, user, workstation, reason, previous, new):
    """One entry in the ad's own history, as the History page reads it
    (AOADHISTORY with its KV_AOADHISTORY link, or KV_AOPREPRINTHISTORY);
    answers its id."""
    if kind == PREPRINT:
        ctx.db.raw("INSERT INTO KV_AOPREPRINTHISTORY (PREPRINTINFOID, USERID, ACTIONID, TIMESTAMP, REASON, "
                   "REVISIONNO, WORKSTATIONADDRESS, PREVPRODSTATUSID, NEWPRODSTATUSID) VALUES (?, ?, ?, ?, ?, 1, ?, ?, ?)",
                   (ad, user, action, kvsql.now_julian(), reason, workstation, previous, new))
        return _new_id(ctx)
    named = ctx.one("SELECT NAME FROM AOPRODACTION WHERE ID = ?", (action,)) if action is not None else None
    ctx.db.raw("INSERT INTO AOADHISTORY (ADINFOID, USERID, ACTION, TIMESTAMP, REASON, REVISIONNO, "
               "WORKSTATIONADDRESS) VALUES (?, ?, ?, ?, ?, 1, ?)",
               (ad, user, named[0] if named else None, kvsql.now_julian(), reason, workstation))
    last = _new_id(ctx)
    ctx.db.raw("INSERT INTO KV_AOADHISTORY (AOADHISTORYID, PREVPRODSTATUSID, NEWPRODSTATUSID, ACTIONID) "
               "VALUES (?, ?, ?, ?)", (int(last), previous, new, action))
    return last


def action_id(ctx, name):
    """The id of this program's production action of that name, None when there is none."""
    row = ctx.one("SELECT ID FROM AOPRODACTION WHERE NAME = ? AND PROGRAM = 161 ORDER BY ID", (name,))
    return row[0] if row else None


def own_history(ctx, kind, ad, action_name, user, workstation, reason, action=None):
    """An entry of an action that changes no status in the ad's own history
    (named by `action_name`, else by the action id); answers its id. A
    preprint's entry holds the action's id, which its History page joins
    on: a named action is looked up."""
    if kind == PREPRINT:
        if action is None and action_name is not None:
            action = action_id(ctx, action_name)
        ctx.db.raw("INSERT INTO KV_AOPREPRINTHISTORY (PREPRINTINFOID, USERID, ACTIONID, TIMESTAMP, REASON, "
                   "REVISIONNO, WORKSTATIONADDRESS) VALUES (?, ?, ?, ?, ?, 1, ?)",
                   (ad, user, action, kvsql.now_julian(), reason, workstation))
        return _new_id(ctx)
    if action_name is None and action is not None:
        named = ctx.one("SELECT NAME FROM AOPRODACTION WHERE ID = ?", (action,))
        action_name = named[0] if named else None
    ctx.db.raw("INSERT INTO AOADHISTORY (ADINFOID, USERID, ACTION, TIMESTAMP, REASON, REVISIONNO, "
               "WORKSTATIONADDRESS) VALUES (?, ?, ?, ?, ?, 1, ?)",
               (ad, user, action_name, kvsql.now_julian(), reason, workstation))
    return _new_id(ctx)


def restart_ad(ctx, kind, ad, status, comment, action, user, workstation):
    """The service's restart of a print ad or preprint: the restart status (a
    status id below 1 keeps the status), nobody assigned, no layout document
    type, and an entry in the ad's history, whose id is answered; a restart
    without a status (its group names no restart status) answers -1."""
    require_ad(ctx, kind, ad)
    status = status if status and status > 0 else None
    require_status(ctx, "AOADPRODSTATUS", status)
    table, key = _AD_TABLES[kind]
    previous, new = set_ad_status(ctx, kind, ad, status)
    ctx.db.raw("UPDATE %s SET ASSIGNEDTO = NULL, FILECREATORID = NULL WHERE %s = ?" % (table, key), (ad,))
    history(ctx, "WS_HandleRestartAd", kind, ad, status=status, action=action, user=user, workstation=workstation,
            comments=comment)
    entry = ad_history(ctx, kind, ad, action, user, workstation, comment, previous, new)
    return entry if status is not None else -1


@procedure("PI_KV_AUDITDETAIL", 8)
def insert_audit_detail(ctx, values):
    user, program, record, description, kind, old, new, column = values
    ctx.db.raw("INSERT INTO KV_AUDITDETAIL (USERID, PROGRAMID, RECORDID, DESCRIPTION, CHANGEKIND, OLDVALUE, NEWVALUE, "
               "COLUMNID) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
               (integer(user, 1), integer(program, 2), integer(record, 3), description, integer(kind, 5), old, new,
                integer(column, 8)))
    return [("p_Id", str(ctx.one("SELECT last_insert_rowid()")[0]))]


@procedure("PDU_KV_UPDATEPRINTADPRIORITY", 6)
def update_print_ad_priority(ctx, values):
    """Ad ids with a parallel list of preprint flags; print ads keep their
    priority in KV_DIGITALADINFO, preprints in KV_PREPRINTINFO. Each ad's
    own history gets an "Assign Priority" entry (the one the list shows)."""
    ids, flags, workstation, text, user, priority = values
    priority = integer(priority, 6)
    last = None
    for ad, flag in parallel(id_list(ids), id_list(flags), "ad ids and preprint flags"):
        kind = PREPRINT if flag else PRINT_AD
        require_ad(ctx, kind, ad)
        if kind == PREPRINT:
            ctx.db.raw("UPDATE KV_PREPRINTINFO SET PRIORITY = ? WHERE PREPRINTINFOID = ?", (priority, ad))
        elif ctx.db.raw("UPDATE KV_DIGITALADINFO SET PRIORITY = ? WHERE ADINFOID = ?", (priority, ad)) == 0:
            ctx.db.raw("INSERT INTO KV_DIGITALADINFO (ADINFOID, PRIORITY) VALUES (?, ?)", (ad, priority))
        last = history(ctx, "PDU_KV_UPDATEPRINTADPRIORITY", kind, ad, user=integer(user, 5), workstation=workstation,
                       comments=text)
        own_history(ctx, kind, ad, "Assign Priority", integer(user, 5), workstation, unquoted(ctx, text))
    if last is None:
        raise ProcedureError("no ad given")
    return [("p_HistoryId", str(last))]


@procedure("PDU_KV_ABORTPREFLIGHT", 5)
def abort_preflight(ctx, values):
    """Ends a preflight: its lock passes to the user who ended it, and the
    ad's own history gets an "Abort Preflight" entry, whose id is answered
    (the History page reads the entry back by it). With no preflight lock
    left it answers 0, which the caller takes as not done."""
    ad, flag, user, workstation, comment = values
    ad = integer(ad, 1)
    user = integer(user, 3)
    kind = PREPRINT if integer(flag, 2) else PRINT_AD
    require_ad(ctx, kind, ad)
    if ctx.db.raw("UPDATE KV_LOCKOBJECT SET USERID = ?, REASON = 'Ad is Opened' WHERE OBJECTTYPE = 2 AND "
                  "OBJECTID = ? AND IFNULL(ISPREPRINT, 0) = ? AND REASON = 'Preflight'", (user, ad, kind)) == 0:
        # No preflight left to end (it finished, or someone ended it first):
        # nothing ended, nothing recorded, and no entry to answer.
        return [("p_HistoryId", "0")]
    history(ctx, "PDU_KV_ABORTPREFLIGHT", kind, ad, user=user, workstation=workstation, comments=comment)
    return [("p_HistoryId", own_history(ctx, kind, ad, "Abort Preflight", user, workstation, unquoted(ctx, comment)))]


@procedure("PDU_KV_UPDATESESSIONANDUNLOCK", 5)
def update_session_and_unlock(ctx, values):
    """Ends the editing session of the ad or preprint with that number: the
    session its lock row stands for is recorded (its user and start are the
    lock's, its end now, with its duration and the idle time in seconds) and
    the lock goes. Answers the session's id, which the Sessions list reads
    back by; 0 when the ad had no lock, so no session to record."""
    number, flag, _, forced, idle = values
    kind = PREPRINT if integer(flag, 2) else PRINT_AD
    table, column = ("AOPREPRINTINFO", "PREPRINTNUMBER") if kind == PREPRINT else ("AOADINFO", "ADNUMBER")
    row = ctx.one("SELECT ID FROM %s WHERE %s = ?" % (table, column), (number,))
    if row is None:
        raise ProcedureError("no %s numbered '%s'" % ("preprint" if kind == PREPRINT else "ad", number))
    lock = ctx.one("SELECT USERID, LOCKTIME FROM KV_LOCKOBJECT WHERE OBJECTTYPE = 2 AND OBJECTID = ? AND "
                   "IFNULL(ISPREPRINT, 0) = ? ORDER BY ID LIMIT 1", (row[0], kind))
    if lock is None:
        return [("p_HistoryId", "0")]
    ctx.db.raw("DELETE FROM KV_LOCKOBJECT WHERE OBJECTTYPE = 2 AND OBJECTID = ? AND IFNULL(ISPREPRINT, 0) = ?",
               (row[0], kind))
    comment = ("Forced check-in" if integer(forced, 4) else "Session closed") + \
        ("" if idle is None else ", idle time " + idle)
    history(ctx, "PDU_KV_UPDATESESSIONANDUNLOCK", kind, row[0], comments=comment)
    start, end = kvsql.to_julian(lock[1]), kvsql.now_julian()
    duration = max(0, int(round((end - start) * 86400))) if start is not None else None
    try:
        idle_seconds = int(idle.strip()) if idle is not None else None
    except ValueError:
        idle_seconds = None
    sessions, key = ("KV_PREPRINTSESSIONHISTORY", "PREPRINTINFOID") if kind == PREPRINT else \
        ("KV_SESSIONHISTORY", "ADINFOID")
    ctx.db.raw("INSERT INTO %s (%s, USERID, STARTDATE, ENDDATE, DURATION, IDLETIME) VALUES (?, ?, ?, ?, ?, ?)"
               % (sessions, key), (row[0], lock[0], start, end, duration, idle_seconds))
    return [("p_HistoryId", str(ctx.one("SELECT last_insert_rowid()")[0]))]


# ------------------------------------------------------------ components

@procedure("PI_KV_GRAPHICADLOGO", 46)
def save_component(ctx, values):
    """Writes a component's row: the row of the same external name, checksum
    and production group when there is one (its details were reloaded), else
    a new one (a copy into another group is a component of its own)."""
    v = [None] + values  # by position, as the procedure's parameters are numbered
    row = {
        "DESCRIPTION": unquoted(ctx, v[1]), "NOTES": unquoted(ctx, v[4]), "DATECREATED": julian(v[5], 5),
        "DATELASTMODIFIED": julian(v[6], 6), "COLORCONTENTTYPE": integer(v[7], 7), "GRAPHICTYPE": integer(v[8], 8),
        "XPIXELCOUNT": number(v[10], 10), "YPIXELCOUNT": number(v[12], 12), "EXTERNALNAME": unquoted(ctx, v[15]),
        "DATELASTACCESSED": julian(v[22], 22),
        "CREATINGUSERID": integer(v[23], 23), "CHECKSUM": integer(v[28], 28),
        "ASSIGNEDPRODUCTIONGROUP": integer(v[39], 39), "STATUSID": integer(v[40], 40),
        "ATTRIBUTEID": integer(v[41], 41), "COMPSIZE": integer(v[43], 43), "NEVERDELETEFLAG": integer(v[46], 46),
    }
    if row["EXTERNALNAME"] is None:
        raise ProcedureError("the external name is required")
    existing = ctx.one("SELECT GRAPHICADLOGOID FROM KV_GRAPHICADLOGO WHERE EXTERNALNAME = ? AND CHECKSUM = ? AND "
                       "ASSIGNEDPRODUCTIONGROUP IS ?",
                       (row["EXTERNALNAME"], row["CHECKSUM"], row["ASSIGNEDPRODUCTIONGROUP"]))
    names = list(row)
    if existing is not None:
        ctx.db.raw("UPDATE KV_GRAPHICADLOGO SET %s WHERE GRAPHICADLOGOID = ?" % ", ".join(n + " = ?" for n in names),
                   tuple(row[n] for n in names) + (existing[0],))
        return [("p_Id", str(existing[0]))]
    ctx.db.raw("INSERT INTO KV_GRAPHICADLOGO (%s) VALUES (%s)" % (", ".join(names), ", ".join("?" for _ in names)),
               tuple(row[n] for n in names))
    return [("p_Id", str(ctx.one("SELECT last_insert_rowid()")[0]))]


def require_component(ctx, component):
    if ctx.one("SELECT 1 FROM KV_GRAPHICADLOGO WHERE GRAPHICADLOGOID = ?", (component,)) is None:
        raise ProcedureError("no component %d" % component)


@procedure("PDU_KV_CLCHANGESTATUS", 9)
def change_component_status(ctx, values):
    ids, status, comment, workstation, action, user, _, _, _ = values
    status = integer(status, 2)
    components = id_list(ids)
    if not components:
        raise ProcedureError("no component given")
    require_status(ctx, "KV_COMPONENTSTATUS", status)
    last = None
    for component in components:
        require_component(ctx, component)
        if status is not None:
            ctx.db.raw("UPDATE KV_GRAPHICADLOGO SET STATUSID = ? WHERE GRAPHICADLOGOID = ?", (status, component))
        last = history(ctx, "PDU_KV_CLCHANGESTATUS", COMPONENT, component, status=status, action=integer(action, 5),
                       user=integer(user, 6), workstation=workstation, comments=comment)
    return [("p_HistoryId", str(last))]


def link_internet_ad(ctx, component, campaign, unit, camera_ready):
    """Inserts the link of a component with an internet ad, or sets its camera-ready flag."""
    if ctx.db.raw("UPDATE KV_GRAPHICASINTERNETADINFO SET ISCAMERAREADY = ? WHERE GRAPHICADLOGOID = ? AND "
                  "CAMPAIGNID = ? AND CAMPAIGNUNIT = ?", (camera_ready, component, campaign, unit)) == 0:
        ctx.db.raw("INSERT INTO KV_GRAPHICASINTERNETADINFO (CAMPAIGNID, CAMPAIGNUNIT, GRAPHICADLOGOID, ISCAMERAREADY) "
                   "VALUES (?, ?, ?, ?)", (campaign, unit, component, camera_ready))


@procedure("PDU_KV_MANAGEASSOCIATIONUSAGE", 15)
def manage_association_usage(ctx, values):
    """Links of components with print ads and preprints (the component ids
    run parallel to the targets, or one component goes with all of them) or,
    when a unit list is given, of one component with internet ads.
    Modes: 0 write the links (internet: the component's whole list),
    1 remove the listed links (internet: write them), 2 remove the listed
    internet links, 3 set the camera-ready flag of the links of the ads or
    preprints given by number. Answers the number of links written or removed."""
    # The camera-ready flags come third, the preprint flags fourth.
    components, targets, camera_flags, preprint_flags = values[0:4]
    mode = integer(values[6], 7)
    units = values[14]
    if units is not None:
        component = integer(values[8], 9)
        require_component(ctx, component)
        wanted = parallel(id_list(targets), id_list(units), "campaign and unit ids")
        flags = id_list(camera_flags) or [0] * len(wanted)
        flags = [flag for _, flag in parallel(wanted, flags, "internet ads and camera-ready flags")]
        if mode == 0:
            ctx.db.raw("DELETE FROM KV_GRAPHICASINTERNETADINFO WHERE GRAPHICADLOGOID = ?", (component,))
        if mode in (0, 1):
            for (campaign, unit), flag in zip(wanted, flags):
                link_internet_ad(ctx, component, campaign, unit, flag)
        elif mode == 2:
            for campaign, unit in wanted:
                ctx.db.raw("DELETE FROM KV_GRAPHICASINTERNETADINFO WHERE GRAPHICADLOGOID = ? AND CAMPAIGNID = ? AND "
                           "CAMPAIGNUNIT = ?", (component, campaign, unit))
        else:
            raise ProcedureError("mode %d is not one for internet ads" % mode)
        return [("p_Result", str(len(wanted)))]

    customers = [c.strip() for c in (values[10] or "").split(",") if c.strip()]
    owner = integer(values[8], 9) if values[8] not in (None, "0") else None
    if mode == 0 and owner and customers:
        # The component's customers: the list given replaces the one stored.
        require_component(ctx, owner)
        ctx.db.raw("DELETE FROM KV_GRAPHICASCUSTOMER WHERE GRAPHICADLOGOID = ?", (owner,))
        for customer in customers:
            ctx.db.raw("INSERT INTO KV_GRAPHICASCUSTOMER (GRAPHICADLOGOID, CUSTOMERACCOUNTID) VALUES (?, ?)",
                       (owner, customer))

    ads = [t.strip() for t in (targets or "").split(",") if t.strip()]
    kinds = id_list(preprint_flags)
    crs = id_list(camera_flags) or [0] * len(ads)
    comps = id_list(components)
    if len(comps) == 1:
        comps = comps * len(ads)
    parallel(ads, kinds, "ad ids and preprint flags")
    links = [(c, a, k, f) for (c, a), (k, f) in zip(parallel(comps, ads, "component and ad ids"),
                                                     parallel(kinds, crs, "preprint and camera-ready flags"))]
    touched = 0
    for component, ad, kind, flag in links:
        require_component(ctx, component)
        if mode == 3:
            table, column = ("AOPREPRINTINFO", "PREPRINTNUMBER") if kind else ("AOADINFO", "ADNUMBER")
            touched += ctx.db.raw("UPDATE KV_GRAPHICASADINFO SET ISCAMERAREADY = ? WHERE GRAPHICADLOGOID = ? AND "
                                  "ISPREPRINT = ? AND ADINFOID IN (SELECT ID FROM %s WHERE %s = ?)" % (table, column),
                                  (flag, component, kind, ad))
            continue
        ad = integer(ad, 2)
        if mode == 1:
            touched += ctx.db.raw("DELETE FROM KV_GRAPHICASADINFO WHERE GRAPHICADLOGOID = ? AND ADINFOID = ? AND "
                                  "ISPREPRINT = ?", (component, ad, kind))
        elif mode == 0:
            require_ad(ctx, PREPRINT if kind else PRINT_AD, ad)
            if ctx.db.raw("UPDATE KV_GRAPHICASADINFO SET ISCAMERAREADY = ? WHERE GRAPHICADLOGOID = ? AND ADINFOID = ? "
                          "AND ISPREPRINT = ?", (flag, component, ad, kind)) == 0:
                ctx.db.raw("INSERT INTO KV_GRAPHICASADINFO (ADINFOID, ISPREPRINT, GRAPHICADLOGOID, ISCAMERAREADY) "
                           "VALUES (?, ?, ?, ?)", (ad, kind, component, flag))
            touched += 1
        else:
            raise ProcedureError("mode %d is not one for print ads" % mode)
    return [("p_Result", str(touched))]


@procedure("PDU_KV_MANAGEINTERNETASSOC", 7)
def manage_internet_association(ctx, values):
    """One link of a component with an internet ad: campaign, unit and
    camera-ready flag as one-entry lists, the component id; mode 1 writes it,
    2 removes it."""
    campaigns, units, flags, _, component, mode, _ = values
    component = integer(component, 5)
    mode = integer(mode, 6)
    require_component(ctx, component)
    pairs = internet_ads(ctx, campaigns, units)
    camera = id_list(flags) or [0] * len(pairs)
    for (campaign, unit), flag in zip(pairs, [f for _, f in parallel(pairs, camera, "units and flags")]):
        if mode == 1:
            link_internet_ad(ctx, component, campaign, unit, flag)
        elif mode == 2:
            ctx.db.raw("DELETE FROM KV_GRAPHICASINTERNETADINFO WHERE GRAPHICADLOGOID = ? AND CAMPAIGNID = ? AND "
                       "CAMPAIGNUNIT = ?", (component, campaign, unit))
        else:
            raise ProcedureError("mode %d is unknown" % mode)
    return [("p_Result", str(len(pairs)))]


@procedure("PDU_KV_CRISPROCESSEDANDHISTORY", 8)
def mark_camera_ready_processed(ctx, values):
    """Sets the camera-ready state of one link to the number sent (2:
    processed) and writes the history of the ad."""
    ad, unit, component, internet, preprint, user, workstation, state = values
    ad, component, state = integer(ad, 1), integer(component, 3), integer(state, 8)
    if integer(internet, 4):
        unit = integer(unit, 2)
        changed = ctx.db.raw("UPDATE KV_GRAPHICASINTERNETADINFO SET ISCAMERAREADY = ? WHERE CAMPAIGNID = ? AND "
                             "CAMPAIGNUNIT = ? AND GRAPHICADLOGOID = ?", (state, ad, unit, component))
        kind = INTERNET_AD
    else:
        unit = None
        kind = PREPRINT if integer(preprint, 5) else PRINT_AD
        changed = ctx.db.raw("UPDATE KV_GRAPHICASADINFO SET ISCAMERAREADY = ? WHERE ADINFOID = ? AND ISPREPRINT = ? "
                             "AND GRAPHICADLOGOID = ?", (state, ad, kind, component))
    if changed == 0:
        raise ProcedureError("component %d is not linked with that ad" % component)
    return [("p_HistoryId", str(history(ctx, "PDU_KV_CRISPROCESSEDANDHISTORY", kind, ad, unit=unit,
                                         user=integer(user, 6), workstation=workstation,
                                         comments="Camera-ready component %d processed" % component)))]


# ------------------------------------------------------------ internet ads

def update_internet_ads(ctx, procedure, campaigns, units, column, value, **recorded):
    """Sets one column of each internet ad (none: records the action only)
    and writes a history row per ad; answers the last one's id."""
    last = None
    for campaign, unit in internet_ads(ctx, campaigns, units):
        if column is not None:
            ctx.db.raw("UPDATE KV_INTERNETADINFO SET %s = ? WHERE CAMPAIGNID = ? AND CAMPAIGNUNITID = ?" % column,
                       (value, campaign, unit))
        last = history(ctx, procedure, INTERNET_AD, campaign, unit=unit, **recorded)
    return [("p_HistoryId", str(last))]


@procedure("PDU_KV_CHANGEINTERNETSTATUS", 7)
def change_internet_status(ctx, values):
    campaigns, units, comment, action, workstation, user, status = values
    status = integer(status, 7)
    require_status(ctx, "AOADPRODSTATUS", status)
    previous = {}
    for campaign, unit in internet_ads(ctx, campaigns, units):
        previous[(campaign, unit)] = ctx.one("SELECT STATUSID FROM KV_INTERNETADINFO WHERE CAMPAIGNID = ? AND "
                                             "CAMPAIGNUNITID = ?", (campaign, unit))[0]
    update_internet_ads(ctx, "PDU_KV_CHANGEINTERNETSTATUS", campaigns, units,
                        None if status is None else "STATUSID", status, status=status,
                        action=integer(action, 4), user=integer(user, 6), workstation=workstation, comments=comment)
    # The internet ad's own history, as the history page reads it: the id
    # answered is the last entry's, which the page reads back by.
    last = None
    for (campaign, unit), before in previous.items():
        ctx.db.raw("INSERT INTO KV_INTERNETADHISTORY (CAMPAIGNID, CAMPAIGNUNITID, USERID, WORKSTATION, ACTIONID, "
                   "TIMESTAMP, REASON, PREVPRODSTATUSID, NEWPRODSTATUSID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                   (campaign, unit, integer(user, 6), workstation, integer(action, 4), kvsql.now_julian(),
                    unquoted(ctx, comment), before, before if status is None else status))
        last = _new_id(ctx)
    return [("p_HistoryId", last)]


@procedure("PDU_KV_RESTARTINTAD", 4)
def restart_internet_ad(ctx, values):
    """Records the restart of each internet ad (the lists come without their
    final comma): an entry of the action "Restart an Ad" in the ad's own
    history, as the History page reads it, changing no status; answers the
    last entry's id. Each restart is logged in KV_HISTORY too."""
    campaigns, units, workstation, user = values
    user = integer(user, 4)
    update_internet_ads(ctx, "PDU_KV_RESTARTINTAD", campaigns, units, None, None, user=user,
                        workstation=workstation, comments="Restart an Ad")
    action = action_id(ctx, "Restart an Ad")
    last = None
    for campaign, unit in internet_ads(ctx, campaigns, units):
        last = internet_entry(ctx, campaign, unit, user, workstation, action, None)
    return [("p_HistoryId", last)]


def internet_entry(ctx, campaign, unit, user, workstation, action, reason):
    """An entry of an action that changes no status in the internet ad's own
    history, as the History page reads it; answers its id."""
    ctx.db.raw("INSERT INTO KV_INTERNETADHISTORY (CAMPAIGNID, CAMPAIGNUNITID, USERID, WORKSTATION, ACTIONID, "
               "TIMESTAMP, REASON, PREVPRODSTATUSID, NEWPRODSTATUSID) VALUES (?, ?, ?, ?, ?, ?, ?, NULL, NULL)",
               (campaign, unit, user, workstation, action, kvsql.now_julian(), reason))
    return _new_id(ctx)


@procedure("PDU_KV_INTERNETASSIGNTEDTO", 6)
def assign_internet_ads(ctx, values):
    """Assigns the internet ads to a user (NULL: to nobody). Each ad's own
    history gets a "Change Assigned To" entry with the comment; the last
    one's id is answered, which the History page reads the entry back by.
    The procedure is given no action: it names its own."""
    campaigns, units, comment, assigned, workstation, user = values
    user = integer(user, 6)
    action = action_id(ctx, "Change Assigned To")
    update_internet_ads(ctx, "PDU_KV_INTERNETASSIGNTEDTO", campaigns, units, "ASSIGNEDTO", integer(assigned, 4),
                        action=action, user=user, workstation=workstation, comments=comment)
    last = None
    for campaign, unit in internet_ads(ctx, campaigns, units):
        last = internet_entry(ctx, campaign, unit, user, workstation, action, unquoted(ctx, comment))
    return [("p_HistoryId", last)]


@procedure("PDU_KV_UPDATEINTERNETPRIORITY", 6)
def update_internet_priority(ctx, values):
    """The twin of PDU_KV_UPDATEPRINTADPRIORITY, with the campaign units in
    place of the preprint flags: each unit's priority, and an "Assign
    Priority" entry with the text in its own history (the one the History
    page shows). Answers the last logged call's id, as its twin does."""
    campaigns, units, workstation, text, user, priority = values
    user = integer(user, 5)
    answer = update_internet_ads(ctx, "PDU_KV_UPDATEINTERNETPRIORITY", campaigns, units, "PRIORITY",
                                 integer(priority, 6), user=user, workstation=workstation, comments=text)
    action = action_id(ctx, "Assign Priority")
    for campaign, unit in internet_ads(ctx, campaigns, units):
        internet_entry(ctx, campaign, unit, user, workstation, action, unquoted(ctx, text))
    return answer


# ------------------------------------------------------------ history entries

def _new_id(ctx):
    return str(ctx.one("SELECT last_insert_rowid()")[0])


def _unescaped(text):
    """The reason of an ad history entry comes with "&" and "<" as entities."""
    if text is None:
        return None
    return text.replace("&lt;", "<").replace("&amp;", "&")


@procedure("Pi_Aoadhistory", 8)
def insert_ad_history(ctx, values):
    ad, user, action, time, reason, revision, workstation, customer = values
    ad = integer(ad, 1)
    require_ad(ctx, PRINT_AD, ad)
    ctx.db.raw("INSERT INTO AOADHISTORY (ADINFOID, USERID, ACTION, TIMESTAMP, REASON, REVISIONNO, WORKSTATIONADDRESS, "
               "CUSTOMERID) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
               (ad, integer(user, 2), action, julian(time or None, 4), _unescaped(unquoted(ctx, reason)),
                integer(revision, 6), workstation, integer(customer, 8)))
    return [("p_Id", _new_id(ctx))]


@procedure("Pi_KV_AoAdHistory", 4)
def link_ad_history(ctx, values):
    history_id, previous, new, action = values
    history_id = integer(history_id, 1)
    if ctx.one("SELECT 1 FROM AOADHISTORY WHERE ID = ?", (history_id,)) is None:
        raise ProcedureError("no ad history entry %d" % history_id)
    ctx.db.raw("INSERT INTO KV_AOADHISTORY (AOADHISTORYID, PREVPRODSTATUSID, NEWPRODSTATUSID, ACTIONID) VALUES (?, ?, ?, ?)",
               (history_id, integer(previous, 2), integer(new, 3), integer(action, 4)))
    return [("p_Id", _new_id(ctx))]


@procedure("PI_KV_AOPREPRINTHISTORY", 9)
def insert_preprint_history(ctx, values):
    """The procedure stamps the entry with the server's time itself."""
    preprint, user, action, reason, revision, workstation, customer, previous, new = values
    preprint = integer(preprint, 1)
    require_ad(ctx, PREPRINT, preprint)
    ctx.db.raw("INSERT INTO KV_AOPREPRINTHISTORY (PREPRINTINFOID, USERID, ACTIONID, TIMESTAMP, REASON, REVISIONNO, "
               "WORKSTATIONADDRESS, CUSTOMERID, PREVPRODSTATUSID, NEWPRODSTATUSID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
               (preprint, integer(user, 2), integer(action, 3), kvsql.now_julian(), reason, integer(revision, 5),
                workstation, integer(customer, 7), integer(previous, 8), integer(new, 9)))
    return [("p_Id", _new_id(ctx))]


# ------------------------------------------------------------ single operations of the panes and dialogs

def _upsert(ctx, table, key_columns, keys, columns, row):
    """Updates the row with these keys or inserts it; answers its id."""
    where = " AND ".join("%s = ?" % c for c in key_columns)
    found = ctx.one("SELECT ID FROM %s WHERE %s" % (table, where), keys)
    if found is not None:
        ctx.db.raw("UPDATE %s SET %s WHERE ID = ?" % (table, ", ".join("%s = ?" % c for c in columns)),
                   tuple(row) + (found[0],))
        return str(found[0])
    ctx.db.raw("INSERT INTO %s (%s) VALUES (%s)" % (table, ", ".join(key_columns + columns),
                                                   ", ".join("?" for _ in key_columns + columns)),
               tuple(keys) + tuple(row))
    return _new_id(ctx)


@procedure("PI_KV_ADINFOASGUTTERSIZE", 2)
def set_ad_gutter_size(ctx, values):
    ad, gutter = integer(values[0], 1), integer(values[1], 2)
    require_ad(ctx, PRINT_AD, ad)
    if ctx.one("SELECT 1 FROM KV_GUTTERSIZE WHERE ID = ?", (gutter,)) is None:
        raise ProcedureError("no gutter size %s" % gutter)
    return [("p_Id", _upsert(ctx, "KV_ADINFOASGUTTERSIZE", ["AOADINFOID"], (ad,), ["GUTTERSIZEID"], (gutter,)))]


@procedure("PI_KV_PRODGROUPSHAPPSETTINGS", 2)
def link_group_setting(ctx, values):
    group, setting = integer(values[0], 1), integer(values[1], 2)
    if ctx.one("SELECT 1 FROM SHAPPSETTINGS WHERE ID = ?", (setting,)) is None:
        raise ProcedureError("no settings row %s" % setting)
    ctx.db.raw("INSERT INTO KV_PRODGROUPSHAPPSETTINGS (PRODUCTIONGROUPID, SHAPPSETTINGID) VALUES (?, ?)",
               (group, setting))
    return [("p_Id", _new_id(ctx))]


@procedure("PI_KV_AOADPRODCOMPLEXITY", 2)
def set_ad_complexity(ctx, values):
    ad, complexity = integer(values[0], 1), integer(values[1], 2)
    require_ad(ctx, PRINT_AD, ad)
    if ctx.one("SELECT 1 FROM KV_PRODUCTIONCOMPLEXITY WHERE ID = ?", (complexity,)) is None:
        raise ProcedureError("no complexity %s" % complexity)
    return [("p_Id", _upsert(ctx, "KV_AOADPRODCOMPLEXITY", ["ADINFOID"], (ad,), ["COMPLEXITYID"], (complexity,)))]


@procedure("PDU_KV_CHANGEASSIGNTO", 7)
def change_assigned_to(ctx, values):
    """Assigns print ads (kind 0) or preprints (kind 1) to a user, NULL to
    nobody; one history row each, in the ad's own history too, whose id is
    answered: the History page reads the entry back by it."""
    ids, comment, workstation, action, user, assignee, kind = values
    kind = ad_kind(kind, 7)
    assignee = integer(assignee, 6)
    ads = id_list(ids)
    if not ads:
        raise ProcedureError("no ad given")
    table, key = _AD_TABLES[kind]
    last = None
    for ad in ads:
        require_ad(ctx, kind, ad)
        ctx.db.raw("UPDATE %s SET ASSIGNEDTO = ? WHERE %s = ?" % (table, key), (assignee, ad))
        history(ctx, "PDU_KV_CHANGEASSIGNTO", kind, ad, action=integer(action, 4), user=integer(user, 5),
                workstation=workstation, comments=comment)
        last = own_history(ctx, kind, ad, None, integer(user, 5), workstation, unquoted(ctx, comment),
                           integer(action, 4))
    return [("p_HistoryId", str(last))]


def _text_or_null(value):
    return "null" if value is None else str(value)


@procedure("PI_KV_FetchOrderInfo", 6)
def fetch_order_info(ctx, values):
    """Order information of a print ad, a preprint (kind "2") or an internet
    ad (kind "3"), as the Order Info page reads it: 1 the ad's production
    colour, 2 and 3 the phone and name of the order's primary contact person,
    4 "1" when there is one, 5 the order number, 6 the order status, 7 not
    used; a missing value answers "null"."""
    ad, _, order_number, _, _, kind = values

    def contact(where, key):
        row = ctx.one("SELECT CP.PRIMARYTELEPHONE, TRIM(CP.FIRSTNAME || ' ' || CP.LASTNAME) FROM AOADORDER O "
                      "JOIN AOORDERCUSTOMERS OC ON OC.ADORDERID = O.ID AND OC.PRIMARYORDERERFLAG = 1 "
                      "JOIN CONTACTPERSON CP ON CP.ACCOUNTID = OC.CUSTOMERID "
                      "WHERE " + where + " ORDER BY CP.PRIMARYCONTACTFLAG DESC, CP.CONTACTPERSONID", (key,))
        return row if row else (None, None)

    if kind == "3":
        phone, name = contact("O.ADORDERNUMBER = ?", order_number)
        return [("p_Out1", "null"), ("p_Out2", _text_or_null(phone)), ("p_Out3", _text_or_null(name)),
                ("p_Out4", "1" if name else "0"), ("p_Out5", "null"), ("p_Out6", "null"), ("p_Out7", "null")]
    ad = integer(ad, 1)
    if kind == "2":
        row = ctx.one("SELECT NULL, O.ID, O.ADORDERNUMBER, S.NAME "
                      "FROM AOPREPRINTINFO P LEFT JOIN AOPRPRUNSCHEDULE R ON R.PREPRINTID = P.ID "
                      "LEFT JOIN AOADORDER O ON O.ID = R.ADORDERID LEFT JOIN AOADORDERSTATUS S ON S.ID = O.ORDERSTATUSID "
                      "WHERE P.ID = ?", (ad,))
    else:
        row = ctx.one("SELECT A.PRODUCTIONCOLORS, O.ID, O.ADORDERNUMBER, S.NAME "
                      "FROM AOADINFO A LEFT JOIN AOADRUNSCHEDULE R ON R.ADID = A.ID "
                      "LEFT JOIN AOADORDER O ON O.ID = R.ADORDERID LEFT JOIN AOADORDERSTATUS S ON S.ID = O.ORDERSTATUSID "
                      "WHERE A.ID = ?", (ad,))
    if row is None:
        raise ProcedureError("no ad %d" % ad)
    colour, order_id, number, status = row
    phone, name = contact("O.ID = ?", order_id) if order_id is not None else (None, None)
    return [("p_Out1", _text_or_null(colour)), ("p_Out2", _text_or_null(phone)), ("p_Out3", _text_or_null(name)),
            ("p_Out4", "1" if name else "0"), ("p_Out5", _text_or_null(number)), ("p_Out6", _text_or_null(status)),
            ("p_Out7", "null")]


@procedure("PI_KV_CAMERAREADYQUEUE", 3)
def queue_camera_ready(ctx, values):
    ad, recipients, comment = values
    ad = integer(ad, 1)
    if ad is not None:
        require_ad(ctx, PRINT_AD, ad)
    ctx.db.raw("INSERT INTO KV_CAMERAREADYQUEUE (ADID, RECIPIENTS, COMMENTS) VALUES (?, ?, ?)", (ad, recipients, comment))
    return [("p_Id", _new_id(ctx))]


@procedure("PI_KV_OUTSOURCEQUEUE", 8)
def queue_outsourcing(ctx, values):
    if values[0] is None:
        raise ProcedureError("no ad given")
    ctx.db.raw("INSERT INTO KV_OUTSOURCEQUEUE (OBJECTID, CAMPAIGNUNITID, ADKIND, PROOFREQUESTED, RESERVED, "
               "PRODUCTIONGROUPID, OUTSOURCER, COMMENTS) VALUES (?, ?, ?, ?, ?, ?, ?, ?)", tuple(values))
    return [("p_Id", _new_id(ctx))]


_CONTACT_COLUMNS = ("ACCOUNTID", "TITLE", "FIRSTNAME", "MIDDLEINITIAL", "LASTNAME", "PRIMARYTELEPHONE",
                    "PRIMARYEXTENSION", "CELLPHONENUMBER", "EMAILADDRESS", "SEX", "PRIMARYCONTACTFLAG",
                    "BUSINESSAREAID")


def _save_contact_person(ctx, values, check_email):
    """Inserts (id -1) or updates a contact person, replaces its roles and
    adds the new note. With the check, an e-mail address another person of
    the account has answers -1 and saves nothing."""
    account, person, title, first, middle, last, phone, ext, cell, email, sex, primary, roles, note, area = values
    account, person = integer(account, 1), integer(person, 2)
    if check_email and email is not None and ctx.one(
            "SELECT 1 FROM CONTACTPERSON WHERE LOWER(EMAILADDRESS) = LOWER(?) AND CONTACTPERSONID <> ?",
            (email, person if person is not None else -1)) is not None:
        return [("p_Result", "-1")]
    row = (account, title, first, middle, last, phone, ext, cell, email, sex, integer(primary, 12), integer(area, 15))
    if person is None or person < 0:
        ctx.db.raw("INSERT INTO CONTACTPERSON (%s) VALUES (%s)" % (", ".join(_CONTACT_COLUMNS),
                                                                  ", ".join("?" for _ in _CONTACT_COLUMNS)), row)
        person = ctx.one("SELECT last_insert_rowid()")[0]
    elif ctx.db.raw("UPDATE CONTACTPERSON SET %s WHERE CONTACTPERSONID = ?" %
                    ", ".join("%s = ?" % c for c in _CONTACT_COLUMNS), row + (person,)) == 0:
        raise ProcedureError("no contact person %d" % person)
    ctx.db.raw("DELETE FROM KV_CONTACTPERSONIDASROLES WHERE CONTACTPERSONID = ?", (person,))
    for role in id_list(roles):
        ctx.db.raw("INSERT INTO KV_CONTACTPERSONIDASROLES (CONTACTPERSONID, CONTACTPERSONROLEID) VALUES (?, ?)", (person, role))
    if note is not None:
        ctx.db.raw("INSERT INTO contactPersonNotes (OwnerLinkId, NoteText) VALUES (?, ?)", (person, note))
    return [("p_Result", str(person))]


@procedure("PDU_CONTACTPERSONDETAILS", 15)
def save_contact_person(ctx, values):
    return _save_contact_person(ctx, values, True)


@procedure("PDU_CONTACTPERSONDETEMAILEXIST", 15)
def save_contact_person_email_exists(ctx, values):
    return _save_contact_person(ctx, values, False)


@procedure("PD_CONTACTPERSON", 2)
def delete_contact_person(ctx, values):
    person = integer(values[1], 2)
    ctx.db.raw("DELETE FROM KV_CONTACTPERSONIDASROLES WHERE CONTACTPERSONID = ?", (person,))
    ctx.db.raw("DELETE FROM contactPersonNotes WHERE OwnerLinkId = ?", (person,))
    return [("p_Result", str(ctx.db.raw("DELETE FROM CONTACTPERSON WHERE CONTACTPERSONID = ?", (person,))))]


_ACCOUNT_NOTES = ("CUSTOMER_NOTES", "ADMATERIAL_CONTACT", "GRAPHICAL_PROFILES", "PROOFING_CONTACT", "IMAGE_BANK")


@procedure("PI_KV_ACCOUNTNOTES", 7)
def save_account_notes(ctx, values):
    """Selector 0 writes all five notes, 1 to 5 only the note at that place."""
    account, notes, selector = integer(values[0], 1), values[1:6], integer(values[6], 7)
    if account is None:
        raise ProcedureError("no account given")
    if selector is None or not 0 <= selector <= 5:
        raise ProcedureError("note selector %s" % values[6])
    columns = _ACCOUNT_NOTES if selector == 0 else (_ACCOUNT_NOTES[selector - 1],)
    chosen = notes if selector == 0 else [notes[selector - 1]]
    if ctx.one("SELECT 1 FROM KV_ACCOUNTNOTES WHERE ACCOUNTID = ?", (account,)) is None:
        ctx.db.raw("INSERT INTO KV_ACCOUNTNOTES (ACCOUNTID) VALUES (?)", (account,))
    ctx.db.raw("UPDATE KV_ACCOUNTNOTES SET %s WHERE ACCOUNTID = ?" % ", ".join("%s = ?" % c for c in columns),
               tuple(chosen) + (account,))
    return [("p_Result", str(account))]


@procedure("PI_KV_ORDERNOTES", 2)
def save_order_notes(ctx, values):
    key, notes = values
    if key is None:
        raise ProcedureError("no order given")
    if ctx.db.raw("UPDATE KV_ORDERNOTES SET NOTES = ? WHERE ORDERKEY = ?", (notes, key)) == 0:
        ctx.db.raw("INSERT INTO KV_ORDERNOTES (ORDERKEY, NOTES) VALUES (?, ?)", (key, notes))
    return [("p_Result", "1")]


@procedure("PU_KV_REMINDERQUEUE", 1)
def queue_manual_reminder(ctx, values):
    """1 when the ad's reminder was queued, -2 when it is disabled, 0 when the ad has none."""
    row = ctx.one("SELECT Q.ID, Q.REMINDEROVERRULE FROM KV_REMINDERQUEUE Q, AOADINFO A "
                  "WHERE Q.AOADINFOID = A.ID AND A.ADNUMBER = ?", (values[0],))
    if row is None:
        return [("p_Result", "0")]
    if row[1]:
        return [("p_Result", "-2")]
    ctx.db.raw("INSERT INTO KV_SERVICEREMINDERS (QUEUEID) VALUES (?)", (row[0],))
    return [("p_Result", "1")]


@procedure("PS_KV_ExternalCategory", 1)
def external_category(ctx, values):
    row = ctx.one("SELECT ID, NAME FROM KV_EXTERNALCATEGORY ORDER BY ID")
    if row is None:
        return [("p_Id", "0"), ("p_Name", "")]
    return [("p_Id", str(row[0])), ("p_Name", row[1] or "")]


def run(ctx, name, values):
    """Runs a procedure by name; KeyError for an unknown one, ValueError when
    the number of values is not the procedure's."""
    count, function = REGISTRY[name.upper()]
    if len(values) != count:
        raise ValueError("%s takes %d values, %d were sent" % (name, count, len(values)))
    return function(ctx, [None if v == "DBNull" else v for v in values])
