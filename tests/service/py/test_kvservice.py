"""Checks of the local ad-production service over raw HTTP, as a SOAP client
on the wire sees it (the client's own code is not used here)."""

import datetime
import http.client
import os
import re
import socket
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import urllib.parse
import xml.etree.ElementTree as ET
from xml.sax.saxutils import escape

SCRIPT = os.environ.get("KV_TESTSERVICE_SCRIPT") or os.path.join(
    os.path.dirname(__file__), "..", "..", "..", "testservice", "kvservice.py")
sys.path.insert(0, os.path.dirname(os.path.abspath(SCRIPT)))

import kvsql  # noqa: E402

ENV = "http://schemas.xmlsoap.org/soap/envelope/"
NS = "KestrovanVelt"
XSI = "http://www.w3.org/2001/XMLSchema-instance"


def q(name):
    return "{%s}%s" % (NS, name)


# The client's stored normal-ads search statement.
PRINT_SEARCH = (
    'SELECT A.AdNumber as C1, A.ProdComments as C2, A.ProdStatusId as C3, A.AssignedTo as C7, G.ProductId '
    "as C9,TO_CHAR(G.RunDateFirst, 'yyyy-mm-dd') as C10, TO_CHAR(G.RunDateLast, 'yyyy-mm-dd') as "
    "C11,G.AdId as C12, G.AdOrderId as C13, 1 as C14, TO_CHAR(H.ProdDeadline, 'yyyy-mm-dd hh24:mi:ss') as "
    'C15,H.NumColumns as C16, H.ProdAdDepth as C17,H.ColorTypeId as C18, K.ACCOUNTNUMBER AS C19,K.NAME1 '
    'AS C20,K.AccountId as C21, G.EditionId as C22, G.ZoneId as C23,N.AdOrderNumber as C24, '
    'N.OrderStatusId as C25, H.ProdAdWidth as C27,A.FileCreatorId as C28,A.PickUpNumber as '
    'C30,N.JointAdNumber as C31,G.PlacementId as C32 ,Q.ID as C33,N.SellerId as C34, (select userid from '
    'KV_LOCKOBJECT WHERE OBJECTID = G.AdId AND ObjectType=2 AND ISPREPRINT = 0) as C37,(SELECT COUNT(ID) '
    'FROM KV_PARENTJOINTADS WHERE AOADINFOID = A.Id) AS C40, A.AssignedProductionGroup as C41 , H.AdWidth '
    'as C42,H.AdDepth as C43, N.IsPublishable as C45, abs(N.QuoteFlag-N.Quotetoorderflag) as C46, '
    'round((H.ProdDeadline - SysDate)*24*60) as C47, (select COMPLEXITYID from KV_AOADPRODCOMPLEXITY '
    'WHERE AdInfoId = a.id) AS C48, A.AdTypeID as C49, (SELECT HASHADCHANGES FROM KV_ADCHANGES WHERE '
    "AoAdInfoId = A.Id AND ISDIGITALAD = 1) AS C50, TO_CHAR(H.PROOFDEADLINE, 'yyyy-mm-dd hh24:mi:ss') AS "
    'C51, G.PositionId as C52,A.DoubleTruckFlag as C53, N.REPId as C55, (Select '
    "TO_CHAR(MC.TIMESTAMPSTATUS, 'yyyy-mm-dd hh24:mi:ss') from KV_ADLATESTCHANGES MC WHERE MC.ADINFOID = "
    'a.id) as C62, (SELECT MS.ISMANUSCRIPT FROM KV_ADASMANUSCRIPT MS WHERE A.ID = MS.ADINFOID) AS C56 , '
    'G.SortText as C57, A.BleedFlag as C58 ,A.EXTERNALADNUMBER as C59 ,CU.ACCOUNTXREFNUMBER as C60 , '
    '(Select MC.COMMENTHISTORYID from KV_ADLATESTCHANGES MC WHERE MC.ADINFOID = a.id) AS C61 , (SELECT '
    "MIN(TO_CHAR(DELIVERYDATE, 'yyyy-mm-dd hh24:mi:ss')) FROM AODOCUMENTS WHERE ADORDERID = N.ID and "
    'DELIVERYDATE >= SysDate ) AS C64,K1.Name1 as C68,N.REBILLSOURCEORDERID as C77,TO_CHAR(N.CREATEDATE, '
    "'yyyy-mm-dd hh24:mi:ss') as C78, (select PRIORITY from KV_DIGITALADINFO WHERE ADINFOID = a.id) AS "
    'C76, G.ISSTANDBY AS C79, round((sb.ENDDATE - SysDate)*24*60) as C100 ,TO_CHAR(sb.STARTDATE, '
    "'yyyy-mm-dd') as C101, TO_CHAR(sb.ENDDATE, 'yyyy-mm-dd') as C102, TO_CHAR(sb.ENDDATE, 'yyyy-mm-dd "
    "hh24:mi:ss') AS C103 ,DENSE_RANK() over(order by A.Id) as Rank FROM AoAdInfo A INNER JOIN "
    'AoAdRunSchedule G ON A.Id = G.AdId INNER JOIN AoAdRunDates RD ON G.Id = RD.adrunscheduleid LEFT '
    'OUTER join AOSTANDBYRUNDATES sb on sb.ADRUNSCHEDULEID = G.ID AND A.ID NOT IN (SELECT ADID FROM '
    'KV_DIGITALARCHIVEDADS) INNER JOIN AoAdOrder N ON G.AdOrderId = N.Id AND N.ProductionRequiredFlag <> '
    '0 INNER JOIN AoAdContent H ON A.Id = H.AdInfoId AND H.VersionNum = 1 LEFT OUTER JOIN '
    'AOORDERCUSTOMERS J ON G.AdOrderId = J.AdOrderId AND J.primaryordererflag = 1 INNER JOIN AoProdMethod '
    'Q ON A.ProdMethodId = Q.Id LEFT OUTER JOIN CUSTOMER K ON J.CUSTOMERID = K.ACCOUNTID LEFT OUTER JOIN '
    'customeraccxref CU ON K.AccountId = CU.CUSTACCID LEFT OUTER JOIN AOORDERCUSTOMERS J1 ON G.ADORDERID '
    '= J1.ADORDERID AND J1.PrimaryPayorFlag=1 LEFT OUTER JOIN Customer K1 ON J1.CustomerId= K1.AccountId '
    'WHERE 1<>0 '
)


def in_dialect(sql, dialect):
    """An Oracle statement of the tests as the client writes it for SQL Server."""
    if dialect == "oracle":
        return sql
    sql = re.sub(r"to_char\(([\w.]+), 'yyyy-mm-dd hh24:mi:ss'\)", r"convert(varchar(19), \1, 120)", sql, flags=re.I)
    sql = re.sub(r"to_char\(([\w.]+), 'yyyy-mm-dd'\)", r"convert(varchar(10), \1, 120)", sql, flags=re.I)
    # Minutes until a date: SQL Server's ROUND takes two arguments, and a date minus a date is a date there.
    sql = re.sub(r"round\(\(([\w.]+) - sysdate\)\*24\*60\)", r"datediff(mi, GETDATE(), \1)", sql, flags=re.I)
    return re.sub(r"\bsysdate\b", "GETDATE()", sql, flags=re.I)


def envelope(body, header=None):
    """A request as the client writes it: prefixes, header with mustUnderstand."""
    if header is None:
        header = ('<Kestrovan:KVUserAuthInfo SOAP-ENV:mustUnderstand="1">'
                  '<Kestrovan:m_strUser>Kestrovan</Kestrovan:m_strUser></Kestrovan:KVUserAuthInfo>')
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<SOAP-ENV:Envelope xmlns:SOAP-ENV="%s" xmlns:SOAP-ENC="http://schemas.xmlsoap.org/soap/encoding/" '
            'xmlns:xsi="%s" xmlns:xsd="http://www.w3.org/2001/XMLSchema" xmlns:Kestrovan="%s">'
            '<SOAP-ENV:Header>%s</SOAP-ENV:Header><SOAP-ENV:Body>%s</SOAP-ENV:Body></SOAP-ENV:Envelope>'
            % (ENV, XSI, NS, header, body)).encode("utf-8")


def text_request(op, **children):
    """A request of text children; the texts are escaped here unless they
    hold a character reference already."""
    inner = "".join("<Kestrovan:%s>%s</Kestrovan:%s>" % (k, v if "&" in v else escape(v), k)
                    for k, v in children.items())
    return "<Kestrovan:%s>%s</Kestrovan:%s>" % (op, inner, op)


def record_request(op, xsi_type, fields):
    inner = "".join("<Kestrovan:%s>%s</Kestrovan:%s>" % (k, v, k) for k, v in fields)
    return ('<Kestrovan:%s><Kestrovan:objRequest xsi:type="Kestrovan:%s">%s</Kestrovan:objRequest></Kestrovan:%s>'
            % (op, xsi_type, inner, op))


class Service:
    """One service process on a free port with a fresh seeded database."""

    def __init__(self, dialect):
        self.folder = tempfile.TemporaryDirectory()
        self.process = subprocess.Popen(
            [sys.executable, SCRIPT, "--port", "0", "--db", os.path.join(self.folder.name, "kv.sqlite"),
             "--dialect", dialect, "--seed", "demo"],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.url = self.process.stdout.readline().strip()
        if not self.url:
            self.stop()
            raise RuntimeError("the service did not start")
        parts = urllib.parse.urlsplit(self.url)
        self.port = parts.port
        self.path = parts.path

    def stop(self):
        self.process.terminate()
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
        self.process.stdout.close()
        self.folder.cleanup()

    def post(self, path, body, headers=None, timeout=20):
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=timeout)
        connection.request("POST", path, body=body, headers=headers or {})
        response = connection.getresponse()
        data = response.read()
        connection.close()
        return response.status, data

    def call(self, op, body, action=None, header=None):
        status, data = self.post(self.path, envelope(body, header), {
            "Content-Type": "text/xml; charset=utf-8",
            "SOAPAction": '"KestrovanVelt/%s"' % (action or op)})
        return status, data

    def result(self, op, body):
        """The result element of a successful call."""
        status, data = self.call(op, body)
        if status != 200:
            raise AssertionError("%s answered %d: %s" % (op, status, data[:400]))
        root = ET.fromstring(data)
        response = root.find("{%s}Body/%s" % (ENV, q(op + "Response")))
        return response.find(q(op + "Result"))

    def control(self, path, **form):
        if path in ("log", "mails", "held"):
            connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=10)
            connection.request("GET", "/_test/" + path)
            data = connection.getresponse().read().decode("utf-8")
            connection.close()
            return data
        status, data = self.post("/_test/" + path, urllib.parse.urlencode(form, doseq=True).encode())
        if status != 200:
            raise AssertionError("%s: %d %s" % (path, status, data))
        return data.decode("utf-8")

    def log(self):
        return [line.split("\t") for line in self.control("log").splitlines()]

    def sql(self, statement):
        return [line.split("\t") for line in self.control("sql", sql=statement).splitlines()]


def select_rows(result):
    xml = result.find(q("m_strXML")).text
    return [{child.tag: child.text or "" for child in table} for table in ET.fromstring(xml)]


def fault_of(data):
    fault = ET.fromstring(data).find("{%s}Body/{%s}Fault" % (ENV, ENV))
    return fault.findtext("faultcode"), fault.findtext("faultstring")


class BothDialects(unittest.TestCase):
    services = {}

    @classmethod
    def setUpClass(cls):
        cls.services = {dialect: Service(dialect) for dialect in ("oracle", "sqlserver")}

    @classmethod
    def tearDownClass(cls):
        for service in cls.services.values():
            service.stop()

    def each(self):
        """(dialect, service) pairs, Oracle first."""
        return sorted(self.services.items())


class OperationTests(BothDialects):
    def test_dialect_and_logon(self):
        for dialect, service in self.each():
            status, data = service.post(service.path, envelope(""), {
                "SOAPAction": '"KestrovanVelt/WS_IsOracleDSN"'})
            self.assertEqual(200, status)
            result = ET.fromstring(data).find(".//" + q("WS_IsOracleDSNResult"))
            self.assertEqual("true" if dialect == "oracle" else "false", result.text)
            cases = [("admin", "admin", "0", "admin"), ("ADMIN", "admin", "0", "admin"),
                     ("admin", "wrong", "1", None), ("admin", "", "1", None), ("nobody", "admin", "1", None),
                     ("olduser", "demo", "2", None)]
            for user, password, code, name in cases:
                result = service.result("WS_UserLogon", text_request(
                    "WS_UserLogon", strUser=user, strPassword=password))
                self.assertEqual(code, result.findtext(q("m_nRetCode")), (user, password))
                self.assertEqual(name, result.findtext(q("m_strUser")), (user, password))

    def test_passwords_are_stored_salted_and_hashed(self):
        service = self.services["oracle"]
        hashes = [row[0] for row in service.sql("SELECT P.PASSWORDHASH FROM KV_SERVICEPASSWORDS P JOIN USRUSERS U ON "
                                                "U.USERID = P.USERID WHERE U.LOGINNAME IN ('jdoe','msmith')")]
        self.assertEqual(2, len(hashes))
        self.assertNotEqual(hashes[0].split("$")[-1], hashes[1].split("$")[-1])  # same password, other salt
        self.assertTrue(all(h.startswith("pbkdf2_sha256$") and "demo" not in h for h in hashes))

    def test_select_write_and_preview(self):
        for dialect, service in self.each():
            sql = "SELECT ID AS COL1, Name as col2, RGBCOLOR FROM AOADPRODSTATUS WHERE ID < 3 ORDER BY ID"
            rows = select_rows(service.result("WS_ExecuteSelect", text_request("WS_ExecuteSelect", strQuery=sql)))
            second = "COL2" if dialect == "oracle" else "col2"  # Oracle names unquoted aliases in capitals
            rgb = "RGBCOLOR"
            self.assertEqual([{"COL1": "1", second: "New", rgb: "FFFFFF"},
                              {"COL1": "2", second: "In Production", rgb: "00FFFF"}], rows)
            write = service.result("WS_DoDatabaseWrite", text_request(
                "WS_DoDatabaseWrite", strQuery="UPDATE AOADPRODSTATUS SET RGBCOLOR = '1' WHERE ID = 5"))
            self.assertEqual("true", write.findtext(q("m_bUpdate")))
            preview = service.result("WS_GetPreview", text_request(
                "WS_GetPreview", strQuery="SELECT RGBCOLOR AS COL FROM AOADPRODSTATUS WHERE ID = 5"))
            self.assertEqual([{"COL": "1"}], select_rows(preview))
            # A NULL column is left out of its row; an empty select is an empty Response.
            rows = select_rows(service.result("WS_ExecuteSelect", text_request(
                "WS_ExecuteSelect", strQuery="SELECT USERMNAME AS COL1, USERID AS COL2 FROM USRUSERS WHERE USERID = 1")))
            self.assertEqual([{"COL2": "1"}], rows)
            self.assertEqual([], select_rows(service.result("WS_ExecuteSelect", text_request(
                "WS_ExecuteSelect", strQuery="SELECT ID AS COL FROM AOZONES WHERE ID = -1"))))

    def test_non_ascii_text_round_trips_byte_for_byte(self):
        # The client writes each UTF-8 byte of "é" as one character reference.
        for dialect, service in self.each():
            name = "T%s&#195;&#169;" % dialect
            service.result("WS_DoDatabaseWrite", text_request(
                "WS_DoDatabaseWrite", strQuery="INSERT INTO AOZONES (ID, NAME) VALUES (77, '%s')" % name))
            status, data = service.call("WS_ExecuteSelect", text_request(
                "WS_ExecuteSelect", strQuery="SELECT NAME AS COL FROM AOZONES WHERE ID = 77"))
            self.assertEqual(200, status)
            # On the wire: UTF-8 of U+00C3 U+00A9; the client keeps one byte per character.
            self.assertIn(b"\xc3\x83\xc2\xa9", data)
            value = select_rows(ET.fromstring(data).find(".//" + q("WS_ExecuteSelectResult")))[0]["COL"]
            self.assertEqual("T" + dialect + "é", value.encode("latin-1").decode("utf-8"))

    def test_typed_selects_fill_rows_from_aliases(self):
        search = {
            "WS_ExecuteDigitalSelect": ("Digital_Table", "SELECT A.AdNumber as c1, 2.5 as C16, G.AdId AS C12, "
                                        "round((H.ProdDeadline - SysDate)*24*60) as C47, 1 as Rank "
                                        "FROM AoAdInfo A INNER JOIN AoAdRunSchedule G ON A.Id = G.AdId INNER JOIN "
                                        "AoAdContent H ON A.Id = H.AdInfoId WHERE A.Id = 1000 ORDER BY G.Id",
                                        "ADNUMBER", "A1000", 60),
            "WS_ExecutePrePrintSelect": ("PrePrint_Table", "SELECT PreprintNumber AS C1, Sides AS C28, 1 AS Rank "
                                         "FROM AOPREPRINTINFO", "PREPRINTNUMBER", "PP3000", 46),
            "WS_ExecuteInternetSelect": ("Internet_Table", "SELECT CampaignNumber AS C7, ID AS C32, 1 AS RANK "
                                         "FROM AOINCAMPAIGN", "CAMPAIGNNUMBER", "W4000", 41),
        }
        for dialect, service in self.each():
            for op, (row_name, sql, key, value, width) in search.items():
                result = service.result(op, text_request(op, strQuery=in_dialect(sql, dialect)))
                self.assertEqual(["errorCode", "isError"], [c.tag.split("}")[1] for c in result][:2]
                                 if result.find(q("errorDescription")) is None else None)
                rows = result.findall(q(row_name))
                self.assertTrue(rows, op)
                self.assertEqual(width, len(rows[0]), op)  # every element, NULL texts empty
                self.assertEqual(value, rows[0].findtext(q(key)))
                self.assertEqual("1", rows[0].findtext(q("RANK")))
            digital = service.result("WS_ExecuteDigitalSelect", text_request(
                "WS_ExecuteDigitalSelect", strQuery=in_dialect(search["WS_ExecuteDigitalSelect"][1], dialect)))
            rows = digital.findall(q("Digital_Table"))
            self.assertEqual(2, len(rows))  # the ad runs twice
            self.assertEqual("2.5", rows[0].findtext(q("NUMCOLUMNS")))
            self.assertEqual("", rows[0].findtext(q("PRODUCEDADDEPTH")))
            self.assertEqual("0", rows[0].findtext(q("USERID")))
            self.assertGreater(int(rows[0].findtext(q("DATEDIFFERENCE"))), 0)

    def test_print_search_as_the_client_sends_it(self):
        # Wrapped in the rank limit and lower-cased outside quotes, as the
        # normal-ads fetch sends it; the demo ad that runs twice keeps one rank.
        sql = ("select * from (" + PRINT_SEARCH + ") checktbl where Rank < = 100 order by Rank").lower()
        for dialect, service in self.each():
            result = service.result("WS_ExecuteDigitalSelect", text_request("WS_ExecuteDigitalSelect",
                                                                            strQuery=in_dialect(sql, dialect)))
            rows = result.findall(q("Digital_Table"))
            # The first demo ads; the ads seeded for the search criteria follow them.
            self.assertEqual([("A1000", "1"), ("A1000", "1"), ("A1001", "2"), ("A1002", "3")],
                             [(r.findtext(q("ADNUMBER")), r.findtext(q("RANK"))) for r in rows
                              if r.findtext(q("ADNUMBER")).startswith("A")], dialect)
            first = rows[0]
            self.assertEqual(("Harbour Bakery", "BAKERY", "2", "1"),
                             (first.findtext(q("NAME")), first.findtext(q("ACCOUNTXREFNUMBER")),
                              first.findtext(q("COMPLEXITYID")), first.findtext(q("PRODMETHODID"))))
            self.assertRegex(first.findtext(q("PRODDEADLINE")), r"^\d{4}-\d{2}-\d{2} 12:00:00$")
            self.assertRegex(first.findtext(q("RUNDATEFIRST")), r"^\d{4}-\d{2}-\d{2}$")

    def test_stored_procedures(self):
        for dialect, service in self.each():
            def call(name, values, outputs=1):
                fields = [("procedureName", name)] + [("parameterValue", v) for v in values]
                fields.append(("noOfOutputParams", str(outputs)))
                # parameterValue precedes procedureName on the wire
                fields = fields[1:-1] + [fields[0], fields[-1]]
                return service.result("WS_ExecuteProcedureRequest", record_request(
                    "WS_ExecuteProcedureRequest", "ExecuteProcedureReq", fields))

            first = call("PI_KV_SHAPPSETTINGS", ["2", "161", "MaxResults", "O''Neil"])
            row_id = first.find(q("parameters")).findtext(q("parameterValue"))
            self.assertEqual("0", first.findtext(q("isError")))
            again = call("PI_KV_SHAPPSETTINGS", ["2", "161", "MaxResults", "300"])
            self.assertEqual(row_id, again.find(q("parameters")).findtext(q("parameterValue")))
            call("PI_KV_SHAPPSETTINGS", ["DBNull", "163", "PrefsProofHeader1", "O''Neil"])
            stored = service.sql("SELECT IFNULL(USERID,'null'), VARVALUE FROM SHAPPSETTINGS "
                                 "WHERE VARNAME IN ('MaxResults','PrefsProofHeader1') ORDER BY ID")
            expected_quote = "O'Neil" if dialect == "sqlserver" else "O''Neil"
            self.assertEqual([["2", "300"], ["null", expected_quote]], stored)
            self.assertIsNone(call("PI_KV_SHAPPSETTINGS", ["2", "161", "X", "1"], outputs=0).find(q("parameters")))
            # A procedure's own failure is an error report, not a fault.
            failed = call("PI_KV_SHAPPSETTINGS", ["x", "161", "Y", "1"])
            self.assertEqual("1", failed.findtext(q("isError")))
            self.assertIsNone(failed.find(q("parameters")))
            for name, values, message in (("PX_NOSUCH", ["1"], "PX_NOSUCH"),
                                          ("PI_KV_SHAPPSETTINGS", ["1", "2"], "takes 4 values")):
                fields = [("parameterValue", v) for v in values] + [("procedureName", name)]
                status, data = service.call("WS_ExecuteProcedureRequest", record_request(
                    "WS_ExecuteProcedureRequest", "ExecuteProcedureReq", fields))
                self.assertEqual(500, status)
                self.assertIn(message, fault_of(data)[1])

    def test_procedures_record_what_they_are_described_to(self):
        for dialect, service in self.each():
            def call(name, values):
                fields = [("parameterValue", v) for v in values]
                result = service.result("WS_ExecuteProcedureRequest", record_request(
                    "WS_ExecuteProcedureRequest", "ExecuteProcedureReq",
                    fields + [("procedureName", name), ("noOfOutputParams", "1")]))
                return result.findtext(q("isError")), result.findtext(".//" + q("parameterValue"))

            def entry(sql, answered):
                return service.sql(sql.replace("^", answered))

            service.control("script", sql="DELETE FROM KV_LOCKOBJECT WHERE OBJECTID IN (1001, 3000); "
                            "INSERT INTO KV_LOCKOBJECT (USERID, OBJECTID, OBJECTTYPE, ISPREPRINT, REASON) "
                            "VALUES (1, 3000, 2, 1, 'Preflight')")
            # name, values, what the answered entry holds (^ the id answered)
            cases = [
                # A preprint's entry holds the action its History page joins on.
                ("PDU_KV_ABORTPREFLIGHT", ["3000", "1", "2", "WS", "Preflight Aborted by : B"],
                 "SELECT A.NAME, H.USERID FROM KV_AOPREPRINTHISTORY H JOIN AOPRODACTION A ON A.ID = H.ACTIONID "
                 "WHERE H.ID = ^", [["Abort Preflight", "2"]]),
                ("PDU_KV_UPDATEPRINTADPRIORITY", ["3000,", "1,", "WS", "High", "2", "3"],
                 "SELECT A.NAME FROM KV_AOPREPRINTHISTORY H JOIN AOPRODACTION A ON A.ID = H.ACTIONID "
                 "WHERE H.ID = (SELECT MAX(ID) FROM KV_AOPREPRINTHISTORY)", [["Assign Priority"]]),
                # The internet Assign To is given no action: it records its own.
                ("PDU_KV_INTERNETASSIGNTEDTO", ["4000,", "4100,", "Yours", "3", "WS", "2"],
                 "SELECT A.NAME, H.REASON, I.ASSIGNEDTO FROM KV_INTERNETADHISTORY H JOIN AOPRODACTION A ON "
                 "A.ID = H.ACTIONID JOIN KV_INTERNETADINFO I ON I.CAMPAIGNID = H.CAMPAIGNID AND "
                 "I.CAMPAIGNUNITID = H.CAMPAIGNUNITID WHERE H.ID = ^", [["Change Assigned To", "Yours", "3"]]),
                # The internet priority, as its print twin: an entry in the unit's own history.
                ("PDU_KV_UPDATEINTERNETPRIORITY", ["4000,", "4100,", "WS", "Urgent", "2", "7"],
                 "SELECT A.NAME, H.REASON, H.USERID, I.PRIORITY FROM KV_INTERNETADHISTORY H JOIN AOPRODACTION A ON "
                 "A.ID = H.ACTIONID JOIN KV_INTERNETADINFO I ON I.CAMPAIGNID = H.CAMPAIGNID AND "
                 "I.CAMPAIGNUNITID = H.CAMPAIGNUNITID WHERE H.ID = (SELECT MAX(ID) FROM KV_INTERNETADHISTORY)",
                 [["Assign Priority", "Urgent", "2", "7"]]),
                # No lock, so no session to end: nothing recorded.
                ("PDU_KV_UPDATESESSIONANDUNLOCK", ["A1002", "0", "0", "0", "DBNull"],
                 "SELECT ^, (SELECT COUNT(*) FROM KV_HISTORY WHERE OBJECTID = 1002 AND PROCEDURENAME = "
                 "'PDU_KV_UPDATESESSIONANDUNLOCK'), (SELECT COUNT(*) FROM KV_SESSIONHISTORY WHERE ADINFOID = 1002)",
                 [["0", "0", "0"]]),
                # No preflight left to end: nothing ended, nothing recorded.
                ("PDU_KV_ABORTPREFLIGHT", ["1001", "0", "2", "WS", "Preflight Aborted by : B"],
                 "SELECT ^, (SELECT COUNT(*) FROM AOADHISTORY WHERE ADINFOID = 1001 AND ACTION = 'Abort Preflight'),"
                 " (SELECT COUNT(*) FROM KV_LOCKOBJECT WHERE OBJECTID = 1001)", [["0", "0", "0"]]),
            ]
            for name, values, sql, expected in cases:
                error, answered = call(name, values)
                self.assertEqual("0", error, (dialect, name))
                self.assertEqual(expected, entry(sql, answered), (dialect, name, values))

            # A procedure that reports its failure has written nothing: the
            # first ad of the list keeps its status.
            before = service.sql("SELECT PRODSTATUSID, (SELECT COUNT(*) FROM KV_HISTORY) FROM AOADINFO WHERE ID = 1000")
            self.assertEqual("1", call("PDU_KV_CHANGESTATUS", ["1000,999999,", "3", "DBNull", "WS", "1", "2", "0",
                                                               "1"])[0])
            self.assertEqual(before, service.sql(
                "SELECT PRODSTATUSID, (SELECT COUNT(*) FROM KV_HISTORY) FROM AOADINFO WHERE ID = 1000"))

    def test_demo_settings_hold_what_the_demo_roads_need(self):
        service = self.services["oracle"]
        # Start Ad is offered only with the plug-ins in use.
        self.assertEqual([["0"]], service.sql(
            "SELECT VARVALUE FROM SHAPPSETTINGS WHERE PROGRAMID = 163 AND VARNAME = 'PrefsAppIsDisablePlugins'"))
        # Status settings hold ids of existing statuses, or the cell goes blank.
        unknown = service.sql(
            "SELECT S.VARNAME, S.VARVALUE FROM SHAPPSETTINGS S WHERE S.PROGRAMID = 161 AND S.VARNAME IN "
            "('PrefsOpenAdStatus', 'PrefsRestartAdStatus', 'PrefsCreateAdStatus') AND NOT EXISTS "
            "(SELECT 1 FROM AOADPRODSTATUS P WHERE CAST(P.ID AS TEXT) = S.VARVALUE)")
        self.assertEqual([], [row for row in unknown if row != [""]])
        named = service.sql("SELECT COUNT(*) FROM SHAPPSETTINGS S JOIN KV_PRODGROUPSHAPPSETTINGS G ON "
                            "G.SHAPPSETTINGID = S.ID WHERE S.VARNAME = 'PrefsProofNamingConvn' AND "
                            "S.VARVALUE = 'AdNumber'")
        self.assertEqual([["2"]], named)
        # The ad column in points comes to the 2340 twips the demo ads are wide.
        width, unit = service.sql("SELECT COLUMNWIDTH, UNITMEASURE FROM AOCOLUMNDEF WHERE ID = 1")[0]
        self.assertEqual("5", unit)
        self.assertAlmostEqual(2340, float(width) / 72 * 1440, places=2)

    def test_typed_requests(self):
        for dialect, service in self.each():
            def call(op, xsi_type, fields):
                return service.result(op, record_request(op, xsi_type, fields))

            proof = call("WS_SendMailForProofing", "SendMailProofRequest", [
                ("adNumber", "A1000"), ("isPreprint", "0"), ("sides", "0"), ("toEmailIdList", "a@x.invalid"),
                ("ccEmailIdList", "b@x.invalid"), ("strCustNum", ""), ("IsCustLinkLogin", "0")])
            self.assertGreater(int(proof.findtext(q("m_nHistoryId"))), 0)
            refused = call("WS_SendMailToCustomer", "SendMailCustomerRequest", [
                ("appId", "1"), ("adNumber", "A1000"), ("isPreprint", "0"), ("sides", "1"), ("notes", ""),
                ("toEmailIdList", "nobody")])
            self.assertEqual("-7", refused.findtext(q("m_nHistoryId")))
            rep = service.result("WS_SendMailToSalesRep", text_request(
                "WS_SendMailToSalesRep", strXML="&lt;Mail&gt;hi&lt;/Mail&gt;"))
            self.assertGreater(int(rep.findtext(q("m_nHistoryId"))), 0)
            out = call("WS_SendMailToOutsourcer", "SendMailOutsourceRequest", [
                ("appId", "1"), ("userId", "2"), ("adNumber", "A1001"), ("isPreprint", "0"),
                ("isftpUploadSuccess", "1"), ("ToEmailId", "studio@x.invalid"), ("isInternet", "0")])
            self.assertGreater(int(out.findtext(q("m_nHistoryId"))), 0)
            # The job jacket's mail names no recipient: it goes to the
            # outsourcer of the ad's production group.
            for number, internet in (("A1000", "0"), ("W4000-4100", "1")):
                jacket = call("WS_SendMailToOutsourcer", "SendMailOutsourceRequest", [
                    ("appId", "2"), ("userId", "1"), ("outsourceaction", "JJ Proof"), ("adNumber", number),
                    ("isPreprint", "0"), ("isftpUploadSuccess", "1"), ("isInternet", internet)])
                self.assertGreater(int(jacket.findtext(q("m_nHistoryId"))), 0, number)
            self.assertEqual([["studio@example.invalid"]] * 2, service.sql(
                "SELECT TOLIST FROM KV_SERVICEMAILS WHERE OPERATION = 'WS_SendMailToOutsourcer' AND "
                "ADNUMBER IN ('A1000', 'W4000-4100')"))
            mails = service.control("mails")
            self.assertIn("a@x.invalid", mails)
            self.assertIn("studio@x.invalid", mails)

            reset = call("WS_ResetContactPersonPassword", "ResetPasswordRequest", [
                ("arrContactPersonId", "12"), ("password", "secret"), ("bCorvexChangePassword", "false")])
            self.assertEqual(["1"], [e.text for e in reset.findall(q("retVal"))])
            self.assertNotIn("secret", "".join(sum(service.sql(
                "SELECT PASSWORDHASH FROM KV_SERVICEPASSWORDRESETS"), [])))
            restart = call("WS_HandleRestartAd", "RestartAdRequest", [
                ("userId", "1"), ("AdInfoId", "1000"), ("NewStatusId", "1"), ("ActionId", "6"), ("IsPreprint", "0")])
            self.assertGreater(int(restart.findtext(q("retVal"))), 0)
            # Without a restart status the ad is restarted all the same, answered -1.
            service.sql("UPDATE AOADINFO SET ASSIGNEDTO = 2 WHERE ID = 1001")
            restart = call("WS_HandleRestartAd", "RestartAdRequest", [
                ("userId", "1"), ("AdInfoId", "1001"), ("NewStatusId", "-1"), ("ActionId", "6"), ("IsPreprint", "0")])
            self.assertEqual("-1", restart.findtext(q("retVal")))
            self.assertEqual([["none"]], service.sql("SELECT IFNULL(ASSIGNEDTO, 'none') FROM AOADINFO WHERE ID = 1001"))
            revert = call("WS_RevertStatus", "RevertStatusRequest", [("adInfoId", "1000"), ("preprintFlag", "0")])
            self.assertGreater(int(revert.findtext(q("historyId"))), 0)
            preflight = call("WS_DoCompPreflight", "CompPreflightRequest", [
                ("componentId", "9"), ("applicationId", "1"), ("preflightStatus", "7")])
            self.assertEqual("true", preflight.findtext(q("isUpdated")))
            blob_fields = [("adNumber", "A1000"), ("IsDigital", "true"), ("IsInternet", "false"),
                           ("InternalNotesId", "0"), ("IsUpdate", "true"), ("NotesId", "2"),
                           ("Notes", "Call &#195;&#169;"), ("IsKVRequest", "true")]
            call("WS_GetAdBlobData", "BlobDataRequest", blob_fields)
            blob_fields[4] = ("IsUpdate", "false")
            blob = call("WS_GetAdBlobData", "BlobDataRequest", blob_fields)
            # Long texts are answered as UTF-8 text: the note written byte by byte reads back whole.
            self.assertEqual("Call \u00e9", blob.findtext(q("adOrderInvText")))
            self.assertEqual("", blob.findtext(q("adOrderMsg")))
            # Production comments are the ad's own, as its row in the lists shows them.
            for number, digital, comments in (("A1000", "true", "Logo top left"),
                                              ("PP3000", "false", "Deliver to dock 2")):
                blob_fields[0], blob_fields[1] = ("adNumber", number), ("IsDigital", digital)
                blob = call("WS_GetAdBlobData", "BlobDataRequest", blob_fields)
                self.assertEqual(comments, blob.findtext(q("adProdComment")), number)


class DemoSeedTests(unittest.TestCase):
    """The demo department on a later day: its dates follow the calendar."""

    def test_a_demo_seeded_days_ago_has_its_dates_moved_on_and_keeps_what_was_done(self):
        import seed_demo
        with open(os.path.join(os.path.dirname(os.path.abspath(SCRIPT)), "schema.sql")) as schema:
            db = kvsql.Database(":memory:", "oracle", schema.read())
        seed_demo.seed(db)
        first = "SELECT RUNDATEFIRST, RUNDATELAST FROM AOADRUNSCHEDULE ORDER BY ID"
        seeded = db.raw(first)
        deadlines = db.raw("SELECT PRODDEADLINE FROM AOADCONTENT ORDER BY ADINFOID, VERSIONNUM")
        # What a road did, then two days pass.
        db.raw("UPDATE AOADINFO SET PRODSTATUSID = 4 WHERE ID = 1001")
        db.raw("UPDATE KV_DEMOSEED SET SEEDDAY = SEEDDAY - 2")
        seed_demo.seed(db)
        moved = [tuple(None if v is None else v + 2 for v in row) for row in seeded]
        self.assertEqual(moved, db.raw(first))
        self.assertEqual([(d + 2 if d is not None else None,) for (d,) in deadlines],
                         db.raw("SELECT PRODDEADLINE FROM AOADCONTENT ORDER BY ADINFOID, VERSIONNUM"))
        self.assertEqual([(4,)], db.raw("SELECT PRODSTATUSID FROM AOADINFO WHERE ID = 1001"))
        # The same day again moves nothing.
        seed_demo.seed(db)
        self.assertEqual(moved, db.raw(first))


class ShimTests(unittest.TestCase):
    """The dialect functions, run on a bare database."""

    def make_db(self, dialect):
        with open(os.path.join(os.path.dirname(os.path.abspath(SCRIPT)), "schema.sql")) as schema:
            return kvsql.Database(":memory:", dialect, schema.read())

    def run_table(self, dialect, cases):
        db = self.make_db(dialect)
        db.raw("INSERT INTO USRUSERS (USERID, LOGINNAME, USERFNAME, USERLNAME, LASTPASSWORDCHANGE) "
               "VALUES (1, 'Admin', 'Ada', 'Lovelace', ?)", (kvsql.julian_from_datetime(
                   kvsql.parse_date_text("2007-03-05 14:30:00")),))
        for sql, expected in cases:
            with self.subTest(dialect=dialect, sql=sql):
                self.assertEqual(expected, [v for row in db.query(sql)[1] for v in row])

    def test_oracle(self):
        self.run_table("oracle", [
            ("SELECT NVL(USERMNAME, 'x') FROM USRUSERS", ["x"]),
            ("SELECT DECODE(USERID, 2, 'two', 1, 'one', 'other') FROM USRUSERS", ["one"]),
            ("SELECT TO_CHAR(LASTPASSWORDCHANGE, 'yyyy-mm-dd hh24:mi:ss') FROM USRUSERS", ["2007-03-05 14:30:00"]),
            ("SELECT TO_CHAR(TRUNC(LASTPASSWORDCHANGE), 'yyyy-mm-dd hh24:mi') FROM USRUSERS", ["2007-03-05 00:00"]),
            ("SELECT round((TO_DATE('2007-03-06 14:30', 'yyyy-mm-dd hh24:mi') - LASTPASSWORDCHANGE)*24*60) FROM USRUSERS",
             ["1440"]),
            ("SELECT LASTPASSWORDCHANGE FROM USRUSERS", ["2007-03-05 14:30:00"]),
            ("SELECT COUNT(*) FROM USRUSERS WHERE LASTPASSWORDCHANGE < SYSDATE", ["1"]),
            ("SELECT COUNT(*) FROM USER_TAB_COLUMNS WHERE TABLE_NAME = 'AOPAGETYPE' AND COLUMN_NAME = 'LEFTADTRIMMARGIN' ",
             ["1"]),
            ("SELECT LOGINNAME FROM USRUSERS WHERE LOGINNAME = 'admin'", []),  # Oracle compares case-sensitively
            ("SELECT USERFNAME||' '||USERLNAME FROM USRUSERS WHERE ROWNUM = 1", ["Ada Lovelace"]),
            ("select * from (SELECT USERID AS C1, DENSE_RANK() over(order by USERID) as Rank FROM USRUSERS) "
             "checktbl where Rank < = 5 order by Rank", ["1", "1"]),
        ])

    def test_oracle_sysdate_is_now(self):
        db = self.make_db("oracle")
        before = kvsql.format_date_value(kvsql.now_julian())
        got = [v for row in db.query("Select SYSDATE as COL from dual")[1] for v in row]
        after = kvsql.format_date_value(kvsql.now_julian())
        # The clock may tick between the reads: either side of it is right.
        self.assertEqual(1, len(got))
        self.assertIn(got[0], {before, after})

    def test_sqlserver(self):
        self.run_table("sqlserver", [
            ("SELECT ISNULL(USERMNAME, 'x') FROM USRUSERS", ["x"]),
            ("SELECT COALESCE(USERFNAME,'')  +' ' + COALESCE(USERMNAME, '') +' ' + USERLNAME FROM USRUSERS",
             ["Ada  Lovelace"]),
            ("SELECT USERID + 1 FROM USRUSERS", ["2"]),
            ("SELECT USERFNAME + COALESCE(USERMNAME, '') + USERLNAME FROM USRUSERS", ["AdaLovelace"]),
            ("SELECT Convert(varchar(20), LASTPASSWORDCHANGE, 120) FROM USRUSERS", ["2007-03-05 14:30:00"]),
            ("SELECT CONVERT(VARCHAR(10), LASTPASSWORDCHANGE, 101) FROM USRUSERS", ["03/05/2007"]),
            ("SELECT DATEDIFF(mi, LASTPASSWORDCHANGE, DATEADD(dd, 1, LASTPASSWORDCHANGE)) FROM USRUSERS", ["1440"]),
            ("SELECT Convert(varchar(20), DATEADD(dd, 0, DATEDIFF(dd, 0, LASTPASSWORDCHANGE)), 120) FROM USRUSERS",
             ["2007-03-05 00:00:00"]),
            ("SELECT COUNT(*) FROM USRUSERS WHERE LASTPASSWORDCHANGE > '03-04-2007'", ["1"]),
            ("SELECT COUNT(*) FROM USRUSERS WITH (NOLOCK) WHERE LASTPASSWORDCHANGE < GETDATE()", ["1"]),
            ("SELECT COUNT(*) FROM USRUSERS WITH (UPDLOCK, HOLDLOCK) WHERE LOGINNAME = 'admin'", ["1"]),
            ("SELECT TOP 1 LOGINNAME FROM USRUSERS WHERE LOGINNAME = 'admin'", ["Admin"]),  # case-insensitive
            ("SELECT COUNT(*) FROM SYSCOLUMNS A INNER JOIN SYSOBJECTS B ON A.ID = B.ID "
             "AND A.NAME = 'DOUBLETRUCKPAGEGUTTER' AND B.NAME = 'AOPAGETYPE' ", ["1"]),
            # A date column against a styled date text compares as dates.
            ("SELECT COUNT(*) FROM USRUSERS WHERE LASTPASSWORDCHANGE >= CONVERT(VARCHAR(10), '2007-03-05', 101)", ["1"]),
            ("SELECT COUNT(*) FROM USRUSERS WHERE LASTPASSWORDCHANGE BETWEEN CONVERT(VARCHAR(10),GETDATE()-9000, 101) "
             "AND CONVERT(VARCHAR(10),GETDATE(), 101)", ["1"]),
            ("SELECT COUNT(*) FROM USRUSERS WHERE CONVERT(VARCHAR(10),LASTPASSWORDCHANGE, 101) < GETDATE()", ["1"]),
            ("SELECT (USERID  ^ JOBFUNCTIONID ), USERID ^ 3 FROM USRUSERS", [None, "2"]),
        ])

    def test_a_date_stored_at_noon_reads_back_as_a_date(self):
        # Noon is a whole Julian day: stored in a DATE column it must still
        # read, convert and truncate as the time it is.
        noon, other = "2026-12-16 12:00:00", "2026-12-16 11:59:59"
        for dialect, as_date, as_text in (
                ("oracle", "TO_DATE('%s', 'yyyy-mm-dd hh24:mi:ss')", "TO_CHAR(%s, 'yyyy-mm-dd hh24:mi:ss')"),
                ("sqlserver", "CONVERT(datetime, '%s', 120)", "Convert(varchar(20), %s, 120)")):
            db = self.make_db(dialect)
            for index, moment in enumerate((noon, other)):
                # (The key is an identity, the database's to number.)
                db.execute("INSERT INTO KV_LOCKOBJECT (OBJECTID, LOCKTIME) VALUES (%d, %s)"
                           % (index + 1, as_date % moment))
            for sql, expected in (
                    ("SELECT %s FROM KV_LOCKOBJECT ORDER BY OBJECTID" % (as_text % "LOCKTIME"), [noon, other]),
                    ("SELECT LOCKTIME FROM KV_LOCKOBJECT ORDER BY OBJECTID", [noon, other]),
                    ("SELECT MAX(LOCKTIME) FROM KV_LOCKOBJECT", [noon]),
                    ("SELECT COUNT(*) FROM KV_LOCKOBJECT WHERE %s = '%s'" % (as_text % "LOCKTIME", noon), ["1"]),
                    ("SELECT %s FROM KV_LOCKOBJECT WHERE OBJECTID = 1" % (as_text % (
                        "TRUNC(LOCKTIME)" if dialect == "oracle" else "DATEADD(dd, 0, DATEDIFF(dd, 0, LOCKTIME))")),
                     ["2026-12-16 00:00:00"])):
                with self.subTest(dialect=dialect, sql=sql):
                    self.assertEqual(expected, [v for row in db.query(sql)[1] for v in row])

    def test_letters_beyond_ascii_fold_in_both_dialects(self):
        for dialect in ("oracle", "sqlserver"):
            db = self.make_db(dialect)
            db.raw("INSERT INTO CUSTOMER (ACCOUNTID, NAME1) VALUES (1, ?)",
                   ("SM\u00d8RREBR\u00d8D".encode("utf-8").decode("latin-1"),))
            lowered = "sm\u00f8rrebr\u00f8d".encode("utf-8").decode("latin-1")
            with self.subTest(dialect=dialect):
                self.assertEqual([[lowered]], db.query("SELECT LOWER(NAME1) FROM CUSTOMER")[1])
                self.assertEqual([["1"]], db.query("SELECT ACCOUNTID FROM CUSTOMER WHERE LOWER(NAME1) LIKE '%%%s%%'"
                                                   % lowered)[1])

    def test_unsupported_and_unknown_statements_name_themselves(self):
        with open(os.path.join(os.path.dirname(os.path.abspath(SCRIPT)), "schema.sql")) as schema:
            db = kvsql.Database(":memory:", "oracle", schema.read())
        for sql, part in (("SELECT X FROM NOSUCHTABLE", "NOSUCHTABLE"),
                          ("SELECT a.userid FROM usrusers a, aozones b WHERE a.userid = b.id(+) OR a.userid = 1",
                           "ORA-01719"),
                          ("SELECT 'open", "string")):
            # Asked again (the rewrite of a text is kept), the same error.
            for attempt in range(2):
                with self.subTest(sql=sql, attempt=attempt):
                    with self.assertRaises(kvsql.SqlError) as caught:
                        db.query(sql)
                    self.assertIn(part, str(caught.exception))


class SchemaTests(unittest.TestCase):
    """What the schema holds: the production database's tables and columns
    under their own names, and the service's own stores apart."""

    def test_no_column_is_a_copy_of_another_under_a_second_name(self):
        with open(os.path.join(os.path.dirname(os.path.abspath(SCRIPT)), "schema.sql")) as schema:
            text = schema.read()
        db = kvsql.Database(":memory:", "oracle", text)
        tables = [name for (name,) in db.raw("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                                            "'sqlite%'")]
        # pragma_table_xinfo marks generated columns hidden (2 virtual, 3 stored).
        generated = [(table, column) for table in tables for (column, hidden) in
                     db.raw("SELECT name, hidden FROM pragma_table_xinfo(?)", (table,)) if hidden in (2, 3)]
        self.assertEqual([], generated)
        # The only triggers give a column its database's type (a date column's
        # value, Oracle's empty text as NULL) in its own row: none copies a value.
        self.assertEqual([], db.raw("SELECT name FROM sqlite_master WHERE type = 'trigger' AND name NOT LIKE "
                                    "'KV!_DATE!_%' ESCAPE '!' AND name NOT LIKE 'KV!_EMPTY!_%' ESCAPE '!'"))
        # The one view is the customer table under its second name, which the
        # searches use as it stands.
        self.assertEqual([("CUSTOMERS",)], db.raw("SELECT name FROM sqlite_master WHERE type = 'view' AND name NOT IN "
                                                  "('USER_TAB_COLUMNS', 'SYSOBJECTS', 'SYSCOLUMNS')"))
        own = kvsql.own_stores(text)
        for store in ("KV_HISTORY", "KV_STATUSCHANGES", "KV_CAMERAREADYQUEUE", "KV_OUTSOURCEQUEUE", "KV_SERVICEMAILS",
                      "KV_SERVICEPASSWORDS", "KV_SERVICEREMINDERS", "KV_DEMOSEED", "KV_SERVICEMETA"):
            self.assertIn(store, own)
        for table in ("AOADHISTORY", "KV_AOADHISTORY", "KV_AOPREPRINTHISTORY", "KV_REMINDERQUEUE", "KV_SERVICES",
                      "USRUSERS", "CONTACTPERSONNOTES"):
            self.assertNotIn(table, own)


class PipeTests(unittest.TestCase):
    """The service answering over its standard input and output: the same
    answers as over HTTP, the test hooks, and the watch every answer carries."""

    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.process = subprocess.Popen(
            [sys.executable, SCRIPT, "--pipe", "--db", os.path.join(self.folder.name, "kv.sqlite"),
             "--dialect", "sqlserver"], stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.assertEqual(b"pipe\n", self.process.stdout.readline())

    def tearDown(self):
        self.process.stdin.close()
        self.assertEqual(0, self.process.wait(10))
        self.process.stdout.close()
        self.folder.cleanup()

    def exchange(self, message):
        self.process.stdin.write(b"%d\n" % len(message) + message)
        self.process.stdin.flush()
        reply = self.process.stdout.read(int(self.process.stdout.readline()))
        head, _, body = reply.partition(b"\r\n\r\n")
        lines = head.decode("latin-1").split("\r\n")
        headers = dict((name.lower(), value.strip()) for name, _, value in (line.partition(":") for line in lines[1:]))
        return int(lines[0].split(" ")[1]), headers, body

    def call(self, op, body):
        data = envelope(body)
        return self.exchange(b"POST /x HTTP/1.1\r\nSOAPAction: \"KestrovanVelt/%s\"\r\nContent-Length: %d\r\n\r\n"
                             % (op.encode(), len(data)) + data)

    def control(self, path, **form):
        data = urllib.parse.urlencode(form).encode()
        status, _, body = self.exchange(b"POST /_test/%s HTTP/1.1\r\nContent-Length: %d\r\n\r\n"
                                        % (path.encode(), len(data)) + data)
        self.assertEqual(200, status, body)
        return body.decode("utf-8")

    def test_answers_hooks_and_watch(self):
        self.assertEqual("ok\n", self.control("script", sql="INSERT INTO AOZONES (ID, NAME) VALUES (1, 'East'); "
                                                           "INSERT INTO AOZONES (ID, NAME) VALUES (2, 'West')"))
        self.assertEqual("1\tEast\n2\tWest\n", self.control("sql", sql="SELECT ID, NAME FROM AOZONES ORDER BY ID"))
        select = text_request("WS_ExecuteSelect", strQuery="SELECT NAME AS COL FROM AOZONES WITH (NOLOCK) ORDER BY ID")
        status, headers, body = self.call("WS_ExecuteSelect", select)
        self.assertEqual(200, status)
        self.assertNotIn("x-watch", headers)
        result = ET.fromstring(body).find("{%s}Body/%s/%s" % (ENV, q("WS_ExecuteSelectResponse"),
                                                               q("WS_ExecuteSelectResult")))
        self.assertEqual(["East", "West"], [r["COL"] for r in select_rows(result)])
        # A statement that fails is a fault, as over HTTP.
        status, _, body = self.call("WS_DoDatabaseWrite", text_request("WS_DoDatabaseWrite", strQuery="DELETE FROM NOPE"))
        self.assertEqual((500, "soap:Server"), (status, fault_of(body)[0]))
        # Watched: every answer carries the rows right after its statement ran.
        self.control("watch", sql="SELECT COUNT(*), MAX(NAME) FROM AOZONES")
        status, headers, _ = self.call("WS_DoDatabaseWrite", text_request(
            "WS_DoDatabaseWrite", strQuery="INSERT INTO AOZONES (ID, NAME) VALUES (3, 'Zenith')"))
        self.assertEqual((200, "3\tZenith\n"), (status, urllib.parse.unquote(headers["x-watch"])))
        self.control("watch", sql="")
        self.assertNotIn("x-watch", self.call("WS_ExecuteSelect", select)[1])
        # Faults are set and worn off the same way.
        self.control("fault", op="WS_ExecuteSelect", mode="truncate", count="1")
        status, headers, body = self.call("WS_ExecuteSelect", select)
        self.assertLess(len(body), int(headers["content-length"]))
        self.assertEqual(int(self.call("WS_ExecuteSelect", select)[1]["content-length"]),
                         len(self.call("WS_ExecuteSelect", select)[2]))

    def test_the_clock_runs_ahead_until_a_reset(self):
        # As for a statement that arrives after its caller's time-out.
        day = 86400.0
        before = kvsql.now_julian()
        self.assertEqual("ok\n", self.control("clock", advance="3600"))
        ahead = float(self.control("sql", sql="SELECT GETDATE()"))
        self.assertGreaterEqual(ahead - before, 3599 / day)
        self.assertLess(ahead - before, 3660 / day)
        self.control("reset")
        self.assertLess(float(self.control("sql", sql="SELECT GETDATE()")) - before, 60 / day)


    def test_the_clock_set_to_a_wall_time_runs_through_its_zones_summer_time(self):
        # A server's clock in New York a minute before its summer time: two
        # minutes on it reads an hour more; a reset gives the clock back.
        def clock():
            return kvsql.datetime_from_julian(float(self.control("sql", sql="SELECT GETDATE()")))

        self.assertEqual("ok\n", self.control("clock", at="2027-03-14 01:59:00", zone="America/New_York"))
        self.assertLess(abs((clock() - datetime.datetime(2027, 3, 14, 1, 59)).total_seconds()), 60)
        self.control("clock", advance="120")
        self.assertLess(abs((clock() - datetime.datetime(2027, 3, 14, 3, 1)).total_seconds()), 60)
        # Back from summer time in the autumn, the same hour comes twice.
        self.control("clock", at="2027-11-07 00:59:00", zone="America/New_York")
        self.control("clock", advance="7200")
        self.assertLess(abs((clock() - datetime.datetime(2027, 11, 7, 1, 59)).total_seconds()), 60)
        self.control("reset")
        self.assertLess(abs(float(self.control("sql", sql="SELECT GETDATE()")) - kvsql.now_julian()), 60 / 86400.0)


class WatchOverHttpTests(unittest.TestCase):
    def test_an_answer_carries_the_watched_rows(self):
        service = Service("oracle")
        try:
            def watched():
                connection = http.client.HTTPConnection("127.0.0.1", service.port, timeout=20)
                data = envelope(FaultAndHookTests.SELECT)
                connection.request("POST", service.path, body=data, headers={
                    "Content-Type": "text/xml; charset=utf-8", "SOAPAction": '"KestrovanVelt/WS_ExecuteSelect"'})
                response = connection.getresponse()
                response.read()
                connection.close()
                self.assertEqual(200, response.status)
                return response.getheader("X-Watch")

            service.control("watch", sql="SELECT COUNT(*) FROM AOZONES WHERE ID = 1")
            self.assertEqual("1\n", urllib.parse.unquote(watched()))
            # A reset ends it, as it ends faults: the next test starts without.
            service.control("reset")
            self.assertIsNone(watched())
        finally:
            service.stop()


class HoldTests(unittest.TestCase):
    def test_a_held_call_runs_once_released_and_never_after_a_reset(self):
        service = Service("oracle")
        try:
            write = text_request("WS_DoDatabaseWrite", strQuery="INSERT INTO SHAPPSETTINGS (USERID, PROGRAMID, "
                                 "VARNAME, VARVALUE) VALUES (2, 161, 'Held', 'x')")

            def rows():
                return service.sql("SELECT COUNT(*) FROM SHAPPSETTINGS WHERE VARNAME = 'Held'")[0][0]

            # The reset takes the database back to its seed, which has none.
            for ending, status, after in (("release", 200, "1"), ("reset", 503, "0")):
                before = rows()
                service.control("fault", op="WS_DoDatabaseWrite", mode="hold", count="1")
                answers = []
                caller = threading.Thread(target=lambda: answers.append(service.call("WS_DoDatabaseWrite", write)[0]))
                caller.start()
                deadline = time.monotonic() + 60
                while service.control("held") != "1\n" and time.monotonic() < deadline:
                    time.sleep(0.02)
                self.assertEqual("1\n", service.control("held"), ending)
                self.assertEqual(before, rows(), ending)
                service.control(ending)
                caller.join(60)
                self.assertEqual([status], answers, ending)
                self.assertEqual(after, rows(), ending)
                self.assertEqual("0\n", service.control("held"), ending)
        finally:
            service.stop()


class DemoMailsTests(unittest.TestCase):
    """What testservice/demo_mails.py prints of the running demo's recorded mails."""

    def test_recorded_mails_are_printed_whole_and_a_stopped_service_is_said(self):
        service = Service("oracle")
        try:
            service.sql("INSERT INTO KV_SERVICEMAILS (OPERATION, ADNUMBER, TOLIST, CCLIST, BCCLIST, BODY) VALUES "
                        "('SendEProof', 'A1000', 'proof@example.invalid', '', 'desk@example.invalid', "
                        "'Dear customer,' || char(10) || 'your proof' || char(9) || 'is ready.')")
            with tempfile.TemporaryDirectory() as state:
                with open(os.path.join(state, "testservice.url"), "w", encoding="ascii") as f:
                    f.write(service.url + "\n")
                script = os.path.join(os.path.dirname(os.path.abspath(SCRIPT)), "demo_mails.py")
                run = subprocess.run([sys.executable, script, state], capture_output=True, text=True, timeout=60)
                self.assertEqual(run.returncode, 0, run.stderr)
                self.assertIn("Mail 1 (SendEProof) of ad A1000", run.stdout)
                self.assertIn("  To: proof@example.invalid\n  Bcc: desk@example.invalid\n", run.stdout)
                self.assertNotIn("Cc:", run.stdout.replace("Bcc:", ""))
                self.assertIn("  | Dear customer,\n  | your proof\tis ready.\n", run.stdout)
                service.stop()
                service = None
                run = subprocess.run([sys.executable, script, state], capture_output=True, text=True, timeout=60)
                self.assertEqual(run.returncode, 1)
                self.assertIn("does not answer", run.stderr)
        finally:
            if service:
                service.stop()


class FaultAndHookTests(BothDialects):
    SELECT = text_request("WS_ExecuteSelect", strQuery="SELECT ID AS COL FROM AOZONES WHERE ID = 1")

    def tearDown(self):
        for service in self.services.values():
            service.control("fault/clear")

    def test_statement_errors_are_faults_and_logged(self):
        for dialect, service in self.each():
            for op in ("WS_ExecuteSelect", "WS_ExecuteDigitalSelect", "WS_DoDatabaseWrite", "WS_GetPreview"):
                status, data = service.call(op, text_request(op, strQuery="SELECT X FROM NOSUCHTABLE"))
                self.assertEqual(500, status, op)
                code, text = fault_of(data)
                self.assertEqual("soap:Server", code)
                self.assertIn("NOSUCHTABLE", text)
            self.assertIn("NOSUCHTABLE", service.log()[-1][-1])

    def test_statements_naming_the_services_own_stores_are_refused_and_logged(self):
        # A real database has none of them: the client reaches each only
        # through its procedure, never by name.
        for dialect, service in self.each():
            for op, sql in (("WS_ExecuteSelect", "SELECT COUNT(*) AS COL FROM KV_CAMERAREADYQUEUE"),
                            ("WS_ExecuteSelect", "SELECT MAX(ID) AS COL FROM kv_outsourcequeue WHERE ADKIND = '0'"),
                            ("WS_ExecuteDigitalSelect", "SELECT A.ID FROM AOADINFO A WHERE A.ID IN "
                                                        "(SELECT OBJECTID FROM KV_HISTORY)"),
                            ("WS_GetPreview", 'SELECT BODY AS COL FROM "KV_SERVICEMAILS"'),
                            ("WS_DoDatabaseWrite", "DELETE FROM KV_STATUSCHANGES"),
                            ("WS_DoDatabaseWrite", "UPDATE KV_SERVICEPASSWORDS SET PASSWORDHASH = NULL"),
                            ("WS_ExecuteSelect", "SELECT NAME FROM sqlite_master")):
                with self.subTest(dialect=dialect, sql=sql):
                    status, data = service.call(op, text_request(op, strQuery=sql))
                    self.assertEqual(500, status)
                    code, text = fault_of(data)
                    self.assertEqual("soap:Server", code)
                    unknown = "ORA-00942: table or view does not exist" if dialect == "oracle" else "Invalid object name"
                    self.assertIn(unknown, text)
                    self.assertIn(unknown, service.log()[-1][-1])
            self.assertEqual([["5"]], service.sql("SELECT COUNT(*) FROM KV_SERVICEPASSWORDS"))
            # A store's name inside a text is only a text; the catalogue does
            # not show the stores either.
            rows = select_rows(service.result("WS_ExecuteSelect", text_request(
                "WS_ExecuteSelect", strQuery="SELECT 'KV_HISTORY' AS COL FROM AOZONES WHERE ID = 1")))
            self.assertEqual([{"COL": "KV_HISTORY"}], rows)
            catalogue = ("SELECT COUNT(*) AS COL FROM USER_TAB_COLUMNS WHERE TABLE_NAME IN ('KV_HISTORY', "
                         "'KV_CAMERAREADYQUEUE', 'KV_SERVICEPASSWORDS')" if dialect == "oracle" else
                         "SELECT COUNT(*) AS COL FROM SYSOBJECTS WHERE NAME IN ('KV_HISTORY', 'KV_CAMERAREADYQUEUE', "
                         "'KV_SERVICEPASSWORDS')")
            self.assertEqual([{"COL": "0"}], select_rows(service.result("WS_ExecuteSelect", text_request(
                "WS_ExecuteSelect", strQuery=catalogue))))

    def test_request_log_keeps_order_user_and_values(self):
        service = self.services["oracle"]
        service.control("log/clear")
        service.call("WS_ExecuteSelect", self.SELECT)
        service.call("WS_ExecuteProcedureRequest", record_request(
            "WS_ExecuteProcedureRequest", "ExecuteProcedureReq",
            [("parameterValue", "a\tb"), ("parameterValue", "DBNull"), ("procedureName", "PX_NONE")]))
        log = service.log()
        self.assertEqual(["1", "WS_ExecuteSelect", "Kestrovan", "SELECT ID AS COL FROM AOZONES WHERE ID = 1", "ok"],
                         log[0])
        self.assertEqual(["2", "WS_ExecuteProcedureRequest", "Kestrovan", "PX_NONE", "a\\tb", "DBNull"], log[1][:6])

    def test_fault_modes(self):
        service = self.services["sqlserver"]
        service.control("fault", op="WS_ExecuteSelect", mode="http500", count="1")
        self.assertEqual((500, b""), service.call("WS_ExecuteSelect", self.SELECT))
        self.assertEqual(200, service.call("WS_ExecuteSelect", self.SELECT)[0])  # count wore off
        # A fault set to meet a later call lets the ones before it pass.
        service.control("fault", op="WS_ExecuteSelect", mode="http500", count="1", after="2")
        self.assertEqual([200, 200, 500, 200], [service.call("WS_ExecuteSelect", self.SELECT)[0] for _ in range(4)])
        service.control("fault", op="*", mode="http404")
        self.assertEqual(404, service.call("WS_UserLogon", text_request(
            "WS_UserLogon", strUser="admin", strPassword="admin"))[0])
        service.control("fault/clear")
        service.control("fault", op="WS_ExecuteSelect", mode="soapfault")
        status, data = service.call("WS_ExecuteSelect", self.SELECT)
        self.assertEqual((500, "soap:Server"), (status, fault_of(data)[0]))
        service.control("fault", op="WS_ExecuteSelect", mode="delay", seconds="0.6")
        started = time.monotonic()
        self.assertEqual(200, service.call("WS_ExecuteSelect", self.SELECT)[0])
        self.assertGreaterEqual(time.monotonic() - started, 0.6)
        service.control("fault", op="WS_ExecuteProcedureRequest", mode="iserror")
        result = service.result("WS_ExecuteProcedureRequest", record_request(
            "WS_ExecuteProcedureRequest", "ExecuteProcedureReq",
            [("parameterValue", "1"), ("parameterValue", "161"), ("parameterValue", "A"), ("parameterValue", "B"),
             ("procedureName", "PI_KV_SHAPPSETTINGS"), ("noOfOutputParams", "1")]))
        self.assertEqual(("1", None), (result.findtext(q("isError")), result.find(q("parameters"))))
        # An answer with its error report committed nothing: neither the
        # procedure's row nor a typed operation's record is there.
        service.control("fault", op="WS_ResetContactPersonPassword", mode="iserror")
        reset = service.result("WS_ResetContactPersonPassword", record_request(
            "WS_ResetContactPersonPassword", "ResetPasswordRequest",
            [("arrContactPersonId", "77"), ("password", "x"), ("bCorvexChangePassword", "false")]))
        self.assertEqual("1", reset.findtext(q("isError")))
        self.assertEqual([["0", "0"]], service.sql(
            "SELECT (SELECT COUNT(*) FROM SHAPPSETTINGS WHERE VARNAME = 'A' AND PROGRAMID = 161), "
            "(SELECT COUNT(*) FROM KV_SERVICEPASSWORDRESETS WHERE CONTACTPERSONID = '77')"))
        # A write answered "not updated" ran nothing.
        service.control("fault", op="WS_DoDatabaseWrite", mode="notupdated", count="1")
        write = text_request("WS_DoDatabaseWrite",
                             strQuery="INSERT INTO SHAPPSETTINGS (USERID, PROGRAMID, VARNAME, VARVALUE) "
                                      "VALUES (2, 161, 'NotUpdated', 'x')")
        self.assertEqual("false", service.result("WS_DoDatabaseWrite", write).findtext(q("m_bUpdate")))
        self.assertEqual([["0"]], service.sql("SELECT COUNT(*) FROM SHAPPSETTINGS WHERE VARNAME = 'NotUpdated'"))
        self.assertEqual("true", service.result("WS_DoDatabaseWrite", write).findtext(q("m_bUpdate")))
        self.assertEqual([["1"]], service.sql("SELECT COUNT(*) FROM SHAPPSETTINGS WHERE VARNAME = 'NotUpdated'"))
        # A truncated answer announces its full length and ends early.
        service.control("fault", op="WS_ExecuteSelect", mode="truncate")
        body = envelope(self.SELECT)
        with socket.create_connection(("127.0.0.1", service.port), timeout=10) as raw:
            raw.sendall(("POST %s HTTP/1.1\r\nHost: x\r\nContent-Length: %d\r\n"
                         "SOAPAction: \"KestrovanVelt/WS_ExecuteSelect\"\r\n\r\n" % (service.path, len(body))).encode()
                        + body)
            answer = b""
            while True:
                chunk = raw.recv(65536)
                if not chunk:
                    break
                answer += chunk
        head, _, rest = answer.partition(b"\r\n\r\n")
        length = int(re.search(rb"Content-Length: (\d+)", head).group(1))
        self.assertLess(len(rest), length)
        # A write that changed no row: it answers so, and runs nothing.
        service.control("fault", op="WS_DoDatabaseWrite", mode="notupdated", count="1")
        write = service.result("WS_DoDatabaseWrite", text_request(
            "WS_DoDatabaseWrite", strQuery="UPDATE AOADPRODSTATUS SET RGBCOLOR = 'nu' WHERE ID = 5"))
        self.assertEqual("false", write.findtext(q("m_bUpdate")))
        self.assertEqual([["0"]], service.sql("SELECT COUNT(*) FROM AOADPRODSTATUS WHERE RGBCOLOR = 'nu'"))
        # Bad settings are refused.
        for form in ({"op": "WS_ExecuteSelect", "mode": "iserror"}, {"op": "WS_Nothing", "mode": "http500"},
                     {"op": "*", "mode": "explode"}, {"op": "WS_ExecuteSelect", "mode": "notupdated"}):
            status, _ = service.post("/_test/fault", urllib.parse.urlencode(form).encode())
            self.assertEqual(400, status, form)

    def test_bad_input_gets_a_fault_or_400_and_service_goes_on(self):
        service = self.services["oracle"]
        good = envelope(self.SELECT)
        other_header = '<x:Other xmlns:x="urn:other" SOAP-ENV:mustUnderstand="1"/>'
        cases = [
            ("malformed XML", good[:-20], '"KestrovanVelt/WS_ExecuteSelect"', 500, "soap:Client"),
            ("unknown action", good, '"KestrovanVelt/WS_DropEverything"', 500, "soap:Client"),
            ("action of an operation never called", good, '"KestrovanVelt/WS_GetVersionInfo"', 500, "soap:Client"),
            ("no action", good, None, 500, "soap:Client"),
            ("action and body differ", good, '"KestrovanVelt/WS_DoDatabaseWrite"', 500, "soap:Client"),
            ("unknown must-understand header", envelope(self.SELECT, other_header),
             '"KestrovanVelt/WS_ExecuteSelect"', 500, "soap:MustUnderstand"),
            ("document type", b'<?xml version="1.0"?><!DOCTYPE x [<!ENTITY a "b">]>' + good[40:],
             '"KestrovanVelt/WS_ExecuteSelect"', 500, "soap:Client"),
            ("not SOAP", b"<html/>", '"KestrovanVelt/WS_ExecuteSelect"', 500, "soap:VersionMismatch"),
            ("oversize", b"<x>" + b"a" * (9 * 1024 * 1024) + b"</x>", '"KestrovanVelt/WS_ExecuteSelect"', 400,
             "soap:Client"),
        ]
        for name, body, action, status, code in cases:
            with self.subTest(name):
                headers = {"Content-Type": "text/xml"}
                if action:
                    headers["SOAPAction"] = action
                got_status, data = service.post(service.path, body, headers)
                self.assertEqual((status, code), (got_status, fault_of(data)[0]))
        with socket.create_connection(("127.0.0.1", service.port), timeout=10) as raw:
            raw.sendall(b"POST / HTTP/1.1\r\nHost: x\r\nSOAPAction: \"KestrovanVelt/WS_IsOracleDSN\"\r\n\r\n")
            self.assertIn(b" 400 ", raw.recv(4096).split(b"\r\n")[0] + b" ")
        self.assertEqual(200, service.call("WS_ExecuteSelect", self.SELECT)[0])


class LargeSeedTests(unittest.TestCase):
    def test_large_seed_holds_the_demo_department_and_thousands_of_ads(self):
        import seed_large
        with tempfile.TemporaryDirectory() as folder:
            with open(os.path.join(os.path.dirname(os.path.abspath(SCRIPT)), "schema.sql"), encoding="utf-8") as f:
                db = kvsql.Database(os.path.join(folder, "kv.sqlite"), "oracle", f.read())
            seed_large.seed(db)
            seed_large.seed(db)  # a seeded database is left alone
            count = lambda sql: db.raw(sql)[0][0]  # noqa: E731
            self.assertEqual(5, count("SELECT COUNT(*) FROM USRUSERS"))
            self.assertEqual(seed_large.PRINT_ADS, count(
                "SELECT COUNT(*) FROM AOADINFO WHERE ADNUMBER LIKE '00002%'"))
            self.assertEqual(seed_large.PRINT_ADS, count(
                "SELECT COUNT(DISTINCT ADID) FROM AOADRUNSCHEDULE WHERE ADID >= 200000"))
            self.assertEqual(seed_large.CAMPAIGNS, count("SELECT COUNT(*) FROM AOINCAMPAIGN WHERE ID >= 500000"))
            db.close()


if __name__ == "__main__":
    unittest.main()
