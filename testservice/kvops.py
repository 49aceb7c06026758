"""The eighteen operations the client calls, over the SQLite database."""

import hashlib
import hmac
import os
import threading

import kvprocs
import kvrows
import kvsql
from kvsoap import SoapFault, element, error_report, escape_text

OPERATIONS = (
    "WS_UserLogon", "WS_IsOracleDSN", "WS_ExecuteSelect", "WS_ExecuteInternetSelect",
    "WS_ExecuteDigitalSelect", "WS_ExecutePrePrintSelect", "WS_DoDatabaseWrite", "WS_GetPreview",
    "WS_SendMailForProofing", "WS_SendMailToSalesRep", "WS_SendMailToCustomer",
    "WS_SendMailToOutsourcer", "WS_ResetContactPersonPassword", "WS_HandleRestartAd",
    "WS_RevertStatus", "WS_DoCompPreflight", "WS_ExecuteProcedureRequest", "WS_GetAdBlobData",
)

# Results derived from the service's error report (isError can be set on them).
REPORTING = {
    "WS_ExecuteInternetSelect", "WS_ExecuteDigitalSelect", "WS_ExecutePrePrintSelect",
    "WS_ResetContactPersonPassword", "WS_HandleRestartAd", "WS_RevertStatus",
    "WS_DoCompPreflight", "WS_ExecuteProcedureRequest", "WS_GetAdBlobData",
}

# The log-on answer's return codes.
LOGON_OK, LOGON_WRONG, LOGON_REFUSED = 0, 1, 2

# Mail history id for an address the mail server refuses.
MAIL_RECIPIENT_NOT_FOUND = -7

BLOB_TEXTS = ("adOrderMsg", "adProdComment", "adKVProdComment", "adOrderNotes",
              "adKVOrderNotes", "adOrderInvText", "adContentText", "adManusText")
# NotesId of an update -> the text it replaces: the order-texts dialog writes
# production comments (1), the invoice text (2) and the manuscript (3).
BLOB_NOTES = {1: "adKVProdComment", 2: "adOrderInvText", 3: "adManusText"}

PBKDF2_ROUNDS = 20000


def hash_password(password, salt=None):
    salt = salt or os.urandom(16)
    digest = hashlib.pbkdf2_hmac("sha256", password.encode("utf-8"), salt, PBKDF2_ROUNDS)
    return "pbkdf2_sha256$%d$%s$%s" % (PBKDF2_ROUNDS, salt.hex(), digest.hex())


def check_password(password, stored):
    try:
        scheme, rounds, salt, digest = (stored or "").split("$")
    except ValueError:
        return False
    if scheme != "pbkdf2_sha256":
        return False
    candidate = hashlib.pbkdf2_hmac("sha256", password.encode("utf-8"), bytes.fromhex(salt), int(rounds))
    return hmac.compare_digest(candidate.hex(), digest)


def long_text(text):
    """Long texts are kept as characters and answered as UTF-8 text (the
    client reads them so), while the client writes them one character per
    UTF-8 byte like every other text: a note it wrote is decoded once."""
    try:
        return text.encode("latin-1").decode("utf-8")
    except (UnicodeEncodeError, UnicodeDecodeError):
        return text


def result_xml(names, rows):
    """The result XML of a select: Response, one Table per row, one element
    per column; a NULL leaves its element out, as the real service does."""
    out = ["<Response>"]
    for row in rows:
        out.append("<Table>")
        for name, value in zip(names, row):
            if value is not None:
                out.append("<%s>%s</%s>" % (name, escape_text(value), name))
        out.append("</Table>")
    out.append("</Response>")
    return "".join(out)


class Service:
    def __init__(self, db, dialect, canned):
        self.db = db
        self.dialect = dialect
        self.canned = dict((kvsql.normalise(k), v) for k, v in canned.items())
        self.lock = threading.Lock()

    # ------------------------------------------------------------ helpers

    def add_canned(self, sql, names, rows):
        with self.lock:
            self.canned[kvsql.normalise(sql)] = (list(names), [list(r) for r in rows])

    def _select(self, sql):
        if sql is None:
            raise SoapFault("Client", "strQuery is missing")
        with self.lock:
            canned = self.canned.get(kvsql.normalise(sql))
        if canned is not None:
            return canned
        try:
            return self.db.query(sql)
        except kvsql.SqlError as error:
            raise SoapFault("Server", "Statement failed: %s. Statement: %s" % (error, sql))

    def _record(self, table, **columns):
        names = ", ".join(columns)
        marks = ", ".join("?" for _ in columns)
        with self.db.lock:  # the new id must be this insert's, not another thread's
            self.db.raw("INSERT INTO %s (%s) VALUES (%s)" % (table, names, marks), tuple(columns.values()))
            return self.db.raw("SELECT last_insert_rowid()")[0][0]

    # ------------------------------------------------------------ operations

    def WS_UserLogon(self, request):
        user = request.text("strUser") or ""
        password = request.text("strPassword") or ""
        rows = self.db.raw("SELECT U.LOGINNAME, P.PASSWORDHASH, U.LOGINDISABLEDFLAG FROM USRUSERS U "
                           "LEFT JOIN KV_SERVICEPASSWORDS P ON P.USERID = U.USERID "
                           "WHERE LOWER(U.LOGINNAME) = LOWER(?)", (user,))
        if not rows or not check_password(password, rows[0][1]):
            return [element("m_nRetCode", str(LOGON_WRONG))]
        if rows[0][2]:
            return [element("m_nRetCode", str(LOGON_REFUSED))]
        return [element("m_nRetCode", str(LOGON_OK)), element("m_strUser", rows[0][0])]

    def WS_IsOracleDSN(self, request):
        return "true" if self.dialect == "oracle" else "false"

    def WS_ExecuteSelect(self, request):
        names, rows = self._select(request.text("strQuery"))
        return [element("m_strXML", result_xml(names, rows))]

    def WS_GetPreview(self, request):
        names, rows = self._select(request.text("strQuery"))
        return [element("m_strXML", result_xml(names, rows))]

    def _typed_select(self, request):
        row_element, layout = kvrows.TYPED_SELECTS[request.operation]
        names, rows = self._select(request.text("strQuery"))
        try:
            typed = kvrows.typed_rows(layout, names, rows)
        except kvrows.RowValueError as error:
            raise SoapFault("Server", str(error))
        out = error_report()
        for fields in typed:
            out.append(element(row_element, [element(name, value) for name, value in fields]))
        return out

    WS_ExecuteDigitalSelect = _typed_select
    WS_ExecutePrePrintSelect = _typed_select
    WS_ExecuteInternetSelect = _typed_select

    def WS_DoDatabaseWrite(self, request):
        sql = request.text("strQuery")
        if sql is None:
            raise SoapFault("Client", "strQuery is missing")
        try:
            self.db.execute(sql)
        except kvsql.SqlError as error:
            raise SoapFault("Server", "Statement failed: %s. Statement: %s" % (error, sql))
        return [element("m_bUpdate", "true")]

    def _mail(self, request, to, cc=(), bcc=(), ad_number=None, body=None):
        history = self._record("KV_SERVICEMAILS", OPERATION=request.operation, ADNUMBER=ad_number,
                               TOLIST=";".join(a or "" for a in to), CCLIST=";".join(a or "" for a in cc),
                               BCCLIST=";".join(a or "" for a in bcc), BODY=body)
        if any("@" not in (address or "") for address in list(to) + list(cc) + list(bcc)):
            return MAIL_RECIPIENT_NOT_FOUND
        return history

    def WS_SendMailForProofing(self, request):
        record = request.record()
        history = self._mail(request, request.texts("toEmailIdList", record), request.texts("ccEmailIdList", record),
                             request.texts("bccEmailIdList", record), request.text("adNumber", record),
                             request.text("notes", record))
        return [element("m_nHistoryId", str(history))]

    def WS_SendMailToSalesRep(self, request):
        xml = request.text("strXML")
        if xml is None:
            raise SoapFault("Client", "strXML is missing")
        return [element("m_nHistoryId", str(self._mail(request, ["sales-rep@localhost"], body=xml)))]

    def WS_SendMailToCustomer(self, request):
        record = request.record()
        history = self._mail(request, request.texts("toEmailIdList", record), request.texts("ccEmailIdList", record),
                             request.texts("bccEmailIdList", record), request.text("adNumber", record),
                             request.text("notes", record))
        return [element("m_nHistoryId", str(history))]

    _AD_GROUP = {
        "print": "SELECT ASSIGNEDPRODUCTIONGROUP FROM AOADINFO WHERE ADNUMBER = ?",
        "preprint": "SELECT K.ASSIGNEDPRODUCTIONGROUP FROM KV_PREPRINTINFO K JOIN AOPREPRINTINFO P ON "
                    "P.ID = K.PREPRINTINFOID WHERE P.PREPRINTNUMBER = ?",
        "internet": "SELECT I.ASSIGNEDPRODUCTIONGROUPID FROM KV_INTERNETADINFO I JOIN AOINCAMPAIGN C ON "
                    "C.ID = I.CAMPAIGNID WHERE C.CAMPAIGNNUMBER || '-' || I.CAMPAIGNUNITID = ?",
    }

    def _outsourcer_of(self, ad_number, kind):
        """The outsourcer's address ("OSEmailAddress") of the ad's production
        group: a mail that names no recipient (the job jacket's) goes there."""
        rows = self.db.raw(
            "SELECT S.VARVALUE FROM SHAPPSETTINGS S JOIN KV_PRODGROUPSHAPPSETTINGS G ON G.SHAPPSETTINGID = S.ID "
            "WHERE S.VARNAME = 'OSEmailAddress' AND G.PRODUCTIONGROUPID IN (%s)" % self._AD_GROUP[kind],
            (ad_number,))
        return "".join(row[0] or "" for row in rows)

    def WS_SendMailToOutsourcer(self, request):
        record = request.record()
        ad_number = request.text("adNumber", record)
        to = request.text("ToEmailId", record)
        if not to:
            kind = "internet" if request.flag("isInternet", record) else (
                "preprint" if request.flag("isPreprint", record) else "print")
            to = self._outsourcer_of(ad_number, kind)
        history = self._mail(request, [to], ad_number=ad_number, body=request.text("manualcomments", record))
        return [element("m_nHistoryId", str(history))]

    def WS_ResetContactPersonPassword(self, request):
        record = request.record()
        ids = request.texts("arrContactPersonId", record)
        password = request.text("password", record) or ""
        out = error_report()
        for contact in ids:
            self._record("KV_SERVICEPASSWORDRESETS", CONTACTPERSONID=contact, PASSWORDHASH=hash_password(password),
                         CORVEXCHANGE=1 if request.flag("bCorvexChangePassword", record) else 0)
            out.append(element("retVal", "1"))
        return out

    def _action(self, request, ad, status, comment):
        return self._record("KV_SERVICEACTIONS", OPERATION=request.operation, ADID=ad, STATUSID=status,
                            USERID=request.text("userId", request.record()), COMMENTS=comment)

    def WS_HandleRestartAd(self, request):
        record = request.record()
        ad = request.number("AdInfoId", record)
        kind = kvprocs.PREPRINT if request.number("IsPreprint", record) else kvprocs.PRINT_AD
        user = request.text("userId", record)
        context = kvprocs.ProcedureContext(self.db, self.dialect, request.user)
        try:
            with self.db.unit():  # one unit, as the service's own procedure: a failure writes nothing
                history = kvprocs.restart_ad(context, kind, ad, request.number("NewStatusId", record),
                                             request.text("Comments", record), request.number("ActionId", record),
                                             kvprocs.integer(user, 0), request.text("WorkStation", record))
        except kvprocs.ProcedureError as error:
            return error_report(True, "WS_HandleRestartAd: %s" % error, 1) + [element("retVal", "-1")]
        return error_report() + [element("retVal", str(history))]

    def WS_RevertStatus(self, request):
        record = request.record()
        ad = request.number("adInfoId", record)
        kind = kvprocs.PREPRINT if request.number("preprintFlag", record) else kvprocs.PRINT_AD
        context = kvprocs.ProcedureContext(self.db, self.dialect, request.user)
        with self.db.lock:
            status = kvprocs.revert_status(context, kind, ad)
        history = self._action(request, str(ad), None, None)
        # An ad the database doesn't hold gets the first status, unchanged.
        return error_report() + [element("historyId", str(history)),
                                 element("statusId", "1" if status is None else str(status))]

    def WS_DoCompPreflight(self, request):
        record = request.record()
        history = self._action(request, str(request.number("componentId", record)),
                               request.number("preflightStatus", record), request.text("actionName", record))
        return error_report() + [element("isUpdated", "true"), element("historyId", str(history))]

    def WS_ExecuteProcedureRequest(self, request):
        record = request.record()
        name = request.text("procedureName", record)
        values = request.texts("parameterValue", record)
        wanted = request.number("noOfOutputParams", record)
        context = kvprocs.ProcedureContext(self.db, self.dialect, request.user)
        try:
            # A procedure runs as one unit, as in the database: one that
            # reports its failure has written nothing.
            with self.db.unit():
                outputs = kvprocs.run(context, name or "", values)
        except KeyError:
            raise SoapFault("Server", "Unknown stored procedure: %s" % name)
        except ValueError as error:
            raise SoapFault("Server", str(error))
        except kvprocs.ProcedureError as error:
            return error_report(True, "%s: %s" % (name, error), 1)
        out = error_report()
        for output_name, value in outputs[:max(wanted, 0)]:
            out.append(element("parameters", [element("parameterName", output_name),
                                              element("parameterValue", value)]))
        return out

    def WS_GetAdBlobData(self, request):
        record = request.record()
        ad_number = request.text("adNumber", record)
        internet = 1 if request.flag("IsInternet", record) else 0
        where = "ADNUMBER = ? AND ISINTERNET = ?"
        with self.db.lock:
            return self._blob_texts(request, record, ad_number, internet, where)

    def _blob_texts(self, request, record, ad_number, internet, where):
        if request.flag("IsUpdate", record):
            column = BLOB_NOTES.get(request.number("NotesId", record))
            if column is None:
                return error_report(True, "NotesId %d names no text" % request.number("NotesId", record), 1)
            if not self.db.raw("SELECT 1 FROM KV_SERVICEADTEXTS WHERE " + where, (ad_number, internet)):
                self.db.raw("INSERT INTO KV_SERVICEADTEXTS (ADNUMBER, ISINTERNET) VALUES (?, ?)", (ad_number, internet))
            self.db.raw("UPDATE KV_SERVICEADTEXTS SET %s = ? WHERE %s" % (column.upper(), where),
                        (long_text(request.text("Notes", record) or ""), ad_number, internet))
        rows = self.db.raw("SELECT %s FROM KV_SERVICEADTEXTS WHERE %s" % (", ".join(BLOB_TEXTS), where),
                           (ad_number, internet))
        texts = list(rows[0] if rows else ("",) * len(BLOB_TEXTS))
        # This system's order notes are the order's, as PI_KV_ORDERNOTES
        # stored them under the order's number (or id): every ad of the order
        # reads the text saved last.
        if internet:
            orders = self.db.raw("SELECT O.ID, O.ADORDERNUMBER FROM AOINCAMPAIGN C JOIN AOADORDER O ON O.ID = "
                                 "C.ADORDERID WHERE C.CAMPAIGNNUMBER = ?", (ad_number,))
        elif request.flag("IsDigital", record):
            orders = self.db.raw("SELECT O.ID, O.ADORDERNUMBER FROM AOADINFO A JOIN AOADRUNSCHEDULE G ON G.ADID = "
                                 "A.ID JOIN AOADORDER O ON O.ID = G.ADORDERID WHERE A.ADNUMBER = ?", (ad_number,))
        else:
            orders = self.db.raw("SELECT O.ID, O.ADORDERNUMBER FROM AOPREPRINTINFO P JOIN AOPRPRUNSCHEDULE G ON "
                                 "G.PREPRINTID = P.ID JOIN AOADORDER O ON O.ID = G.ADORDERID WHERE P.PREPRINTNUMBER = ?",
                                 (ad_number,))
        keys = [str(key) for order in orders for key in order if key is not None]
        if keys:
            notes = self.db.raw("SELECT NOTES FROM KV_ORDERNOTES WHERE ORDERKEY IN (%s)" % ", ".join("?" * len(keys)),
                                tuple(keys))
            if notes:
                texts[BLOB_TEXTS.index("adKVOrderNotes")] = notes[0][0] or ""
        if not internet:
            # The booking system's production comments are the ad's own, the
            # text its row in the ad lists shows: a print ad's, else a preprint's.
            table, comments, number = (("AOADINFO", "PRODCOMMENTS", "ADNUMBER") if request.flag("IsDigital", record)
                                       else ("AOPREPRINTINFO", "PRINTERNOTES", "PREPRINTNUMBER"))
            ad = self.db.raw("SELECT %s FROM %s WHERE %s = ?" % (comments, table, number), (ad_number,))
            texts[BLOB_TEXTS.index("adProdComment")] = ad[0][0] if ad else ""
        return error_report() + [element(name, value or "") for name, value in zip(BLOB_TEXTS, texts)]
