"""The local test service holds each dialect to its real database: what Oracle
or SQL Server refuses is refused, and what they answer otherwise than SQLite
is answered as they answer it. One table per dialect: each row a statement
and either the rows it answers (flattened) or the start of the error the
service raises (naming the real database's error where it has one)."""

import os
import re
import shutil
import signal
import socket
import stat
import sys
import tempfile
import threading
import time
import unittest
from unittest import mock

SCRIPT = os.environ.get("KV_TESTSERVICE_SCRIPT") or os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "testservice", "kvservice.py")
sys.path.insert(0, os.path.dirname(os.path.abspath(SCRIPT)))

import kvgrammar  # noqa: E402
import kvheld  # noqa: E402
import kvsql  # noqa: E402


class Refused:
    """The statement is refused with an error that names `part`."""

    def __init__(self, part):
        self.part = part

    def __repr__(self):
        return "Refused(%r)" % self.part


# A user with a job function that names a zone, one whose does not, and one
# without (whose middle name is empty: NULL in Oracle, which holds no empty
# text); three zones, one of them named by nobody.
SETUP = [
    "INSERT INTO USRUSERS (USERID, LOGINNAME, USERFNAME, USERMNAME, USERLNAME, JOBFUNCTIONID) VALUES "
    "(1, 'ada', 'Ada', NULL, 'Lovelace', 5), (2, 'bob', 'Bob', 'J', 'Smith', 9), (3, 'cy', 'Cy', '', 'Young', NULL)",
    "INSERT INTO AOZONES (ID, NAME) VALUES (5, 'five'), (6, 'six'), (7, 'seven')",
    # Ada changed her password on 15 January 2026.
    "UPDATE USRUSERS SET LASTPASSWORDCHANGE = 2461055.5 WHERE USERID = 1",
]

ORACLE = [
    # (+): the old outer join, answered as the ANSI form answers it.
    ("SELECT u.USERID, z.NAME FROM USRUSERS u, AOZONES z WHERE u.JOBFUNCTIONID = z.ID(+) ORDER BY u.USERID",
     ["1", "five", "2", None, "3", None]),
    ("SELECT u.USERID, z.NAME FROM USRUSERS u LEFT OUTER JOIN AOZONES z ON u.JOBFUNCTIONID = z.ID ORDER BY u.USERID",
     ["1", "five", "2", None, "3", None]),
    ("SELECT u.USERID, z.NAME FROM AOZONES z, USRUSERS u WHERE z.ID(+) = u.JOBFUNCTIONID ORDER BY u.USERID",
     ["1", "five", "2", None, "3", None]),
    # A marked condition on a constant belongs to the join, an unmarked one filters.
    ("SELECT u.USERID, z.NAME FROM USRUSERS u, AOZONES z WHERE u.JOBFUNCTIONID = z.ID(+) AND z.NAME (+)= 'six' "
     "ORDER BY u.USERID", ["1", None, "2", None, "3", None]),
    ("SELECT u.USERID FROM USRUSERS u, AOZONES z WHERE u.JOBFUNCTIONID = z.ID(+) AND z.NAME = 'five'", ["1"]),
    # A chain: the second outer-joined table hangs on the first, listed before it.
    ("SELECT u.USERID, z.NAME, w.LOGINNAME FROM USRUSERS w, USRUSERS u, AOZONES z "
     "WHERE u.JOBFUNCTIONID = z.ID(+) AND z.ID = w.JOBFUNCTIONID(+) AND u.USERID BETWEEN 1 AND 2 ORDER BY u.USERID",
     ["1", "five", "ada", "2", None, None]),
    # In a sub-select and under a ROWNUM limit.
    ("SELECT * FROM (SELECT z.ID, (SELECT COUNT(*) FROM AOZONES y, USRUSERS v WHERE y.ID = v.JOBFUNCTIONID(+)) AS N "
     "FROM AOZONES z, USRUSERS u WHERE z.ID = u.JOBFUNCTIONID(+) ORDER BY z.ID) WHERE ROWNUM <= 2",
     ["5", "3", "6", "3"]),
    ("SELECT u.USERID FROM USRUSERS u, AOZONES z WHERE u.JOBFUNCTIONID = z.ID(+) OR u.USERID = 1",
     Refused("ORA-01719")),
    ("SELECT u.USERID FROM USRUSERS u, AOZONES z WHERE u.JOBFUNCTIONID(+) = z.ID(+)", Refused("ORA-01468")),
    ("SELECT u.USERID FROM USRUSERS u, AOZONES z WHERE u.JOBFUNCTIONID(+) = z.ID AND z.ID(+) = u.USERID",
     Refused("ORA-01416")),
    ("SELECT u.USERID FROM USRUSERS u INNER JOIN AOZONES y ON y.ID = u.USERID, AOZONES z "
     "WHERE u.JOBFUNCTIONID = z.ID(+)", Refused("ORA-25156")),
    # At most 1000 expressions in an IN list; a sub-select is no list.
    ("SELECT COUNT(*) FROM USRUSERS WHERE USERID IN (%s)" % ",".join(str(n) for n in range(1, 1001)), ["3"]),
    ("SELECT COUNT(*) FROM USRUSERS WHERE USERID IN (%s)" % ",".join(str(n) for n in range(1, 1002)),
     Refused("ORA-01795")),
    ("SELECT COUNT(*) FROM USRUSERS WHERE USERID IN (SELECT USERID FROM USRUSERS) AND USERID NOT IN (%s)"
     % ",".join(str(n) for n in range(4, 1004)), ["3"]),
    # '' is NULL: it equals nothing, differs from nothing, and is no value for a NOT NULL column.
    ("SELECT COUNT(*) FROM USRUSERS WHERE USERMNAME <> ''", ["0"]),
    ("SELECT COUNT(*) FROM USRUSERS WHERE USERMNAME = ''", ["0"]),
    ("SELECT USERID FROM USRUSERS WHERE USERMNAME IS NULL ORDER BY USERID", ["1", "3"]),
    ("SELECT USERFNAME || '' || USERMNAME || '.' FROM USRUSERS ORDER BY USERID", ["Ada.", "BobJ.", "Cy."]),
    ("SELECT NVL(USERMNAME, '-') FROM USRUSERS ORDER BY USERID", ["-", "J", "-"]),
    ("SELECT REPLACE(LOGINNAME, 'b', ''), REPLACE(LOGINNAME, '', 'x'), REPLACE(LOGINNAME, 'o') FROM USRUSERS "
     "WHERE USERID = 2", ["o", "bob", "bb"]),
    ("INSERT INTO USRUSERS (USERID, LOGINNAME) VALUES (4, '')", Refused("ORA-01400")),
    ("INSERT INTO USRUSERS (USERID, LOGINNAME) VALUES (4, TRIM(' '))", Refused("ORA-01400")),
    ("UPDATE USRUSERS SET USERMNAME = '' WHERE USERID = 2", 1),
    ("SELECT COUNT(*) FROM USRUSERS WHERE USERMNAME IS NULL", ["3"]),
    # NULL sorts after every value ascending, before them descending.
    ("SELECT USERID FROM USRUSERS ORDER BY JOBFUNCTIONID", ["1", "2", "3"]),
    ("SELECT USERID FROM USRUSERS ORDER BY JOBFUNCTIONID ASC, USERID", ["1", "2", "3"]),
    ("SELECT USERID FROM USRUSERS ORDER BY JOBFUNCTIONID DESC", ["3", "2", "1"]),
    ("SELECT USERID FROM USRUSERS ORDER BY JOBFUNCTIONID NULLS FIRST", ["3", "1", "2"]),
    ("SELECT * FROM (SELECT USERID FROM USRUSERS ORDER BY NVL(JOBFUNCTIONID, NULL) DESC) WHERE ROWNUM = 1", ["3"]),
    ("SELECT USERID, RANK() OVER (ORDER BY JOBFUNCTIONID) FROM USRUSERS ORDER BY USERID",
     ["1", "1", "2", "2", "3", "3"]),
    # Two text literals are CHAR and compared blank-padded; where a VARCHAR2
    # (a column, or what is made of one) stands on a side, trailing blanks count.
    ("SELECT COUNT(*) FROM AOZONES WHERE 'a ' = 'a' AND 'a' || ' ' = ('a') AND 'a' <> 'b ' AND NOT 'a ' > 'a' "
     "AND 'a ' IN ('b', 'a') AND 'a  ' BETWEEN 'a' AND 'a ' AND ID = 5", ["1"]),
    ("SELECT COUNT(*) FROM AOZONES WHERE 'a ' NOT IN ('a', NULL) OR 'a ' <> 'a'", ["0"]),
    ("SELECT COUNT(*) FROM AOZONES WHERE NAME = 'five ' OR 'five ' = NAME OR NAME || ' ' = 'five' "
     "OR 'five ' IN (SELECT NAME FROM AOZONES)", ["0"]),
    ("SELECT COUNT(*) FROM AOZONES WHERE 'five ' IN (NAME, 'x')",
     Refused("not held by the test service: a text literal compared with both literals and other texts")),
    # LIKE minds case.
    ("SELECT COUNT(*) FROM USRUSERS WHERE USERLNAME LIKE 'smith'", ["0"]),
    ("SELECT USERID FROM USRUSERS WHERE LOWER(USERLNAME) LIKE '%smith%'", ["2"]),
    # A date column takes a date, not a number nor a text.
    ("INSERT INTO KV_LOCKOBJECT (ID, OBJECTID, LOCKTIME) VALUES (1, 1, TO_DATE('12/16/2026', 'MM/DD/YYYY'))", 1),
    ("INSERT INTO KV_LOCKOBJECT (ID, OBJECTID, LOCKTIME) VALUES (2, 1, 12-16-2026)", Refused("ORA-00932")),
    ("INSERT INTO KV_LOCKOBJECT (ID, OBJECTID, LOCKTIME) VALUES (2, 1, '12-16-2026')", Refused("ORA-01843")),
    ("UPDATE KV_LOCKOBJECT SET LOCKTIME = 0 WHERE ID = 1", Refused("ORA-00932")),
    ("UPDATE KV_LOCKOBJECT SET LOCKTIME = LOCKTIME + 1 WHERE ID = 1", 1),
    ("SELECT TO_CHAR(LOCKTIME, 'yyyy-mm-dd') FROM KV_LOCKOBJECT", ["2026-12-17"]),
    # SQL Server's functions and syntax, and what SQLite alone takes.
    ("SELECT COUNT(*) FROM USRUSERS;", Refused("ORA-00911")),
    ("SELECT ISNULL(USERMNAME, 'x') FROM USRUSERS", Refused("ISNULL")),
    ("SELECT COUNT(*) FROM USRUSERS WHERE LASTPASSWORDCHANGE < GETDATE()", Refused("GETDATE")),
    ("SELECT LEN(LOGINNAME) FROM USRUSERS", Refused("ORA-00904")),
    ("SELECT CONVERT(varchar(10), USERID) FROM USRUSERS", Refused("ORA-00904")),
    ("SELECT SUBSTRING(LOGINNAME, 1, 1) FROM USRUSERS", Refused("ORA-00904")),
    ("SELECT DATEDIFF(dd, LASTPASSWORDCHANGE, SYSDATE) FROM USRUSERS", Refused("ORA-00904")),
    ("SELECT IFNULL(USERMNAME, 'x') FROM USRUSERS", Refused("ORA-00904")),
    ("SELECT LOGINNAME FROM USRUSERS ORDER BY USERID LIMIT 1", Refused("ORA-00933")),
    ("SELECT COUNT(*) FROM USRUSERS WHERE USERMNAME NOTNULL", Refused("ORA-00933")),
    ("SELECT TOP 1 LOGINNAME FROM USRUSERS", Refused("ORA-00923")),
    ("SELECT COUNT(*) FROM USRUSERS WITH (NOLOCK)", Refused("ORA-00936")),
    ("SELECT [LOGINNAME] FROM USRUSERS", Refused("ORA-00936")),
    ("SELECT 1", Refused("ORA-00923")),
    ("SELECT LOGINNAME FROM USRUSERS WHERE USERID = (SELECT 1)", Refused("ORA-009")),
    ("SELECT U.LOGINNAME FROM USRUSERS AS U", Refused("ORA-00933")),
    ("SELECT U.LOGINNAME FROM USRUSERS U INNER JOIN AOZONES AS Z ON Z.ID = U.JOBFUNCTIONID", Refused("ORA-00933")),
    ("SELECT USERFNAME + ' ' + USERLNAME FROM USRUSERS", Refused("ORA-01722")),
    ("SELECT USERFNAME + USERLNAME FROM USRUSERS", Refused("ORA-01722")),
    ("SELECT USERID FROM USRUSERS WHERE LOGINNAME = \"ada\"", Refused("ORA-00904")),
    ("SELECT USERID FROM USRUSERS WHERE LOGINNAME = \"ADA\"", Refused('ORA-00904: "ADA": invalid identifier')),
    ("SELECT LOGINNAME, COUNT(*) FROM USRUSERS", Refused("ORA-00937")),
    ("SELECT COUNT(*), MAX(U.USERID) FROM USRUSERS U WHERE U.USERID IN (SELECT USERID FROM USRUSERS)", ["3", "3"]),
    ("SELECT LOGINNAME, COUNT(*) AS N FROM USRUSERS GROUP BY LOGINNAME ORDER BY LOGINNAME",
     ["ada", "1", "bob", "1", "cy", "1"]),
    ("SELECT CASE WHEN COUNT(*) > 2 THEN 'many' ELSE 'few' END AS C FROM USRUSERS", ["many"]),
    ("SELECT U.USERID, COUNT(*) OVER (PARTITION BY U.JOBFUNCTIONID) FROM USRUSERS U WHERE U.USERID = 1", ["1", "1"]),
    ("SELECT COUNT(*) FROM SYSOBJECTS", Refused("ORA-00942: table or view does not exist")),
    ("SELECT u.NOSUCH FROM USRUSERS u", Refused('ORA-00904: "U"."NOSUCH": invalid identifier')),
    # A name no table of the statement has is refused by the service, wherever it stands (SQLite would
    # take TRUE and FALSE for 1 and 0, and a derived table's or a grouped block's names by rules of its own).
    ("SELECT ID FROM (SELECT ID, NAME FROM AOZONES) d WHERE NOSUCH = 1", Refused('ORA-00904: "NOSUCH": invalid')),
    ("SELECT ID FROM AOZONES GROUP BY NOSUCH", Refused('ORA-00904: "NOSUCH": invalid identifier')),
    ("SELECT ID FROM AOZONES WHERE ID = TRUE", Refused('ORA-00904: "TRUE": invalid identifier')),
    ("INSERT INTO AOZONES (ID, NAME) VALUES (31, FALSE)", Refused('ORA-00904: "FALSE": invalid identifier')),
    ("UPDATE USRUSERS SET NOSUCH = 1", Refused('ORA-00904: "NOSUCH": invalid identifier')),
    ("INSERT INTO NOSUCH (ID) VALUES (1)", Refused("ORA-00942: table or view does not exist")),
    # Oracle's own.
    ("SELECT COUNT(*) FROM USER_TAB_COLUMNS WHERE TABLE_NAME = 'USRUSERS' AND COLUMN_NAME = 'LOGINNAME'", ["1"]),
    ("SELECT \"LOGINNAME\" FROM USRUSERS WHERE USERID = 1", ["ada"]),
    ("SELECT NVL(USERMNAME, 'x'), DECODE(USERID, 1, 'one', 'other'), SUBSTR(LOGINNAME, 1, 2), LENGTH(LOGINNAME), "
     "INSTR(LOGINNAME, 'd') FROM USRUSERS WHERE USERID = 1", ["x", "one", "ad", "3", "2"]),
    ("SELECT COUNT(*) FROM DUAL", ["1"]),
    ("SELECT USERID FROM USRUSERS MINUS SELECT USERID FROM USRUSERS WHERE USERID > 1", ["1"]),
    ("SELECT * FROM (SELECT USERID FROM USRUSERS) WHERE USERID = 2", ["2"]),
    # Its grammar: a statement it cannot read is refused, whatever its words.
    ("SELECT LOGINNAME FROM USRUSERS WHERE LOGINNAME == 'ada'", Refused("ORA-00")),
    ("SELECT LOGINNAME FROM USRUSERS WHERE LOGINNAME = 'ada' COLLATE NOCASE", Refused("ORA-00933")),
    ("SELECT `LOGINNAME` FROM USRUSERS", Refused("ORA-00911")),
    ("SELECT LOGINNAME FROM USRUSERS WHERE USERID IN ()", Refused("ORA-00936")),
    ("SELECT LOGINNAME FROM USRUSERS WHERE LOGINNAME = 'ada", Refused("ORA-01756")),
    ("SELECT IIF(USERID = 1, 'a', 'b') FROM USRUSERS", Refused("ORA-00904")),
    ("SELECT CHARINDEX('a', LOGINNAME) FROM USRUSERS", Refused("ORA-00904")),
    ("SELECT DBMS_RANDOM.VALUE(1, 2) FROM DUAL", Refused("ORA-00904")),
    ("SELECT \"LoginName\" FROM USRUSERS", Refused("ORA-00904")),
    ("SELECT COUNT(*) FROM USRUSERS; SELECT COUNT(*) FROM AOZONES", Refused("ORA-00911")),
    ("DROP TABLE USRUSERS", Refused("ORA-009")),
    # An alias is a name, not a text.
    ("SELECT LOGINNAME 'Login' FROM USRUSERS", Refused("ORA-00923")),
    ("SELECT LOGINNAME AS 'Login' FROM USRUSERS", Refused("ORA-00923")),
    # A condition is a comparison or a test, not a value.
    ("SELECT USERID FROM USRUSERS WHERE USERID", Refused("ORA-00920")),
    ("SELECT USERID FROM USRUSERS WHERE USERID = 1 AND (LOGINNAME)", Refused("ORA-00920")),
    ("SELECT CASE WHEN USERID THEN 1 END FROM USRUSERS", Refused("ORA-00920")),
    ("SELECT COUNT(*) FROM USRUSERS u INNER JOIN AOZONES z ON 1 WHERE u.USERID = 1", Refused("ORA-00920")),
    ("SELECT COUNT(*) FROM USRUSERS GROUP BY USERID HAVING COUNT(*)", Refused("ORA-00920")),
    ("SELECT COUNT(*) FROM USRUSERS WHERE NOT (USERID = 1 OR JOBFUNCTIONID IS NULL) AND EXISTS (SELECT 1 FROM DUAL) "
     "AND LOGINNAME LIKE 'b%' AND USERID BETWEEN 1 AND 5 AND USERID IN (2) AND ((USERID > 0))", ["1"]),
    # A sub-select of a condition or an expression has no order; a select of a FROM clause may.
    ("SELECT USERID FROM USRUSERS WHERE USERID IN (SELECT USERID FROM USRUSERS ORDER BY USERID)", Refused("ORA-00907")),
    ("SELECT COUNT(*) FROM USRUSERS WHERE EXISTS (SELECT 1 FROM AOZONES ORDER BY 1)", Refused("ORA-00907")),
    ("SELECT (SELECT MAX(ID) FROM AOZONES ORDER BY 1) FROM DUAL", Refused("ORA-00907")),
    ("SELECT USERID FROM USRUSERS WHERE USERID IN (SELECT USERID FROM USRUSERS ORDER BY USERID FETCH FIRST 1 ROWS ONLY)",
     ["1"]),
    ("SELECT * FROM (SELECT USERID FROM USRUSERS ORDER BY USERID DESC) WHERE ROWNUM = 1", ["3"]),
    # What Oracle takes, it takes, and answers as Oracle does.
    ("SELECT 'x' || CASE WHEN USERID = 1 THEN 'one' END || '.' FROM USRUSERS ORDER BY USERID", ["xone.", "x.", "x."]),
    ("SELECT NVL(USERMNAME, NULL) || '.' || (USERFNAME) FROM USRUSERS ORDER BY USERID", [".Ada", ".Bob", ".Cy"]),
    ("SELECT TO_CHAR(ADD_MONTHS(TO_DATE('2026-01-31', 'yyyy-mm-dd'), 1), 'yyyy-mm-dd'), "
     "TO_CHAR(ADD_MONTHS(TO_DATE('2026-02-28', 'yyyy-mm-dd'), 1), 'yyyy-mm-dd') FROM DUAL",
     ["2026-02-28", "2026-03-31"]),
    ("SELECT LPAD(USERID, 3, '0'), RPAD(LOGINNAME, 5, '*'), LPAD(LOGINNAME, 2) FROM USRUSERS WHERE USERID = 1",
     ["001", "ada**", "ad"]),
    ("SELECT CONCAT(USERFNAME, USERMNAME), CONCAT(USERMNAME, NULL) FROM USRUSERS WHERE USERID = 1", ["Ada", None]),
    ("SELECT INSTR('CORPORATE FLOOR', 'OR', 3, 2), INSTR('CORPORATE FLOOR', 'OR', -3, 2), INSTR('ab', 'c') "
     "FROM DUAL", ["14", "2", "0"]),
    ("SELECT BITAND(6, 3), BITAND(USERID, 1) FROM USRUSERS WHERE USERID = 3", ["2", "1"]),
    ("SELECT USERID FROM USRUSERS ORDER BY USERID OFFSET 1 ROWS FETCH NEXT 1 ROWS ONLY", ["2"]),
    ("SELECT USERID FROM USRUSERS ORDER BY USERID FETCH FIRST 2 ROWS ONLY", ["1", "2"]),
    ("SELECT USERID FROM USRUSERS ORDER BY USERID OFFSET 2 ROWS", ["3"]),
    ("SELECT USERID FROM USRUSERS WHERE ROWNUM > 1", []),
    ("SELECT COUNT(*) FROM USRUSERS WHERE ROWNUM > 0", ["3"]),
    ("SELECT LOGINNAME \"Login name\" FROM USRUSERS WHERE USERID = 1 ORDER BY \"Login name\"", ["ada"]),
    # An empty text is NULL also when it is computed; integers divide exactly;
    # SUBSTR counts 0 as 1 and a negative place from the end.
    ("SELECT COUNT(*) FROM USRUSERS WHERE TRIM(' ') IS NULL AND SUBSTR(LOGINNAME, 9) IS NULL "
     "AND LTRIM('xx', 'x') IS NULL", ["3"]),
    ("SELECT 7 / 2, USERID / 2 FROM USRUSERS WHERE USERID = 3", ["3.5", "1.5"]),
    # Nothing is divided by zero; MOD by zero is the dividend.
    ("SELECT USERID / (USERID - 1) FROM USRUSERS", Refused("ORA-01476")),
    ("SELECT u.USERID / NVL(u.JOBFUNCTIONID, 0) FROM USRUSERS u", Refused("ORA-01476")),
    ("SELECT MOD(5, 0), MOD(-7, 3), USERID / NVL(JOBFUNCTIONID, 1) FROM USRUSERS WHERE USERID = 3", ["5", "-1", "3"]),
    ("SELECT SUBSTR('ABCDEFG', -5, 4), SUBSTR('ABC', 0, 2), SUBSTR('ABC', 2, 0) FROM DUAL", ["CDEF", "AB", None]),
    # A text against a number is read as a number; one that is none is refused.
    ("SELECT USERID FROM USRUSERS WHERE USERID = '1'", ["1"]),
    ("SELECT USERID FROM USRUSERS WHERE USERID = ' 2.0 '", ["2"]),
    ("SELECT USERID FROM USRUSERS WHERE USERID = 'x1'", Refused("ORA-01722")),
    ("SELECT u.USERID FROM USRUSERS u WHERE u.JOBFUNCTIONID IN (5, 'five')", Refused("ORA-01722")),
    ("SELECT USERID FROM USRUSERS WHERE JOBFUNCTIONID BETWEEN '1' AND 'nine'", Refused("ORA-01722")),
    ("SELECT z.NAME FROM AOZONES z WHERE z.ID = (SELECT MAX(u.USERID) FROM USRUSERS u WHERE u.USERID < '1e1')",
     []),
    ("UPDATE USRUSERS SET JOBFUNCTIONID = '7a' WHERE USERID = 1", Refused("ORA-01722")),
    ("INSERT INTO AOZONES (ID, NAME) VALUES ('x8', 'eight')", Refused("ORA-01722")),
    ("INSERT INTO AOZONES (ID, NAME) VALUES ('8', 8)", 1),
    # A text column against a number is read as a number, row by row.
    ("SELECT USERID FROM USRUSERS WHERE LOGINNAME = 1", Refused("ORA-01722")),
    ("SELECT USERID FROM USRUSERS u WHERE 5 < u.LOGINNAME", Refused("ORA-01722")),
    ("UPDATE USRUSERS SET BUSINESSTELEPHONE = '0712' WHERE USERID = 1", 1),
    ("SELECT USERID FROM USRUSERS WHERE BUSINESSTELEPHONE = 712 OR 712.0 = BUSINESSTELEPHONE", ["1"]),
    # CAST to a number refuses a text that is none; INTEGER rounds.
    ("SELECT CAST(LOGINNAME AS NUMBER) FROM USRUSERS", Refused("ORA-01722")),
    ("SELECT CAST(' 12.5 ' AS NUMBER), CAST(12.5 AS INTEGER), CAST('2.555' AS NUMBER(5,2)) FROM DUAL",
     ["12.5", "13", "2.56"]),
    # A text against a date is read by the default format DD-MON-RR, leniently
    # (any punctuation, the month's full name, four digits of the year); TO_DATE
    # names another format; a number is no date.
    ("SELECT USERID FROM USRUSERS WHERE LASTPASSWORDCHANGE = '15-JAN-26'", ["1"]),
    # A date made a text without a format has the default one.
    ("SELECT TO_CHAR(LASTPASSWORDCHANGE), 'since ' || LASTPASSWORDCHANGE, TO_CHAR(USERID) FROM USRUSERS WHERE USERID = 1",
     ["15-JAN-26", "since 15-JAN-26", "1"]),
    ("SELECT USERID FROM USRUSERS WHERE LASTPASSWORDCHANGE BETWEEN '14-January-2026' AND '15/jan/26'", ["1"]),
    ("SELECT USERID FROM USRUSERS WHERE LASTPASSWORDCHANGE > TO_DATE('2026-01-14', 'YYYY-MM-DD')", ["1"]),
    ("SELECT USERID FROM USRUSERS WHERE LASTPASSWORDCHANGE > '2026-01-14'", Refused("ORA-01843")),
    ("SELECT USERID FROM USRUSERS WHERE LASTPASSWORDCHANGE > '14-XYZ-26'", Refused("ORA-01843")),
    ("SELECT USERID FROM USRUSERS WHERE LASTPASSWORDCHANGE > '32-JAN-26'", Refused("ORA-01847")),
    ("SELECT USERID FROM USRUSERS WHERE LASTPASSWORDCHANGE > '14-JAN-26 10:00'", Refused("ORA-01830")),
    ("SELECT USERID FROM USRUSERS WHERE LASTPASSWORDCHANGE > 5", Refused("ORA-00932")),
    ("UPDATE USRUSERS SET LASTPASSWORDCHANGE = '16-JAN-26' WHERE USERID = 2", 1),
    ("SELECT USERID FROM USRUSERS WHERE LASTPASSWORDCHANGE > '15-JAN-2026'", ["2"]),
    ("UPDATE USRUSERS SET LASTPASSWORDCHANGE = '2026-01-16' WHERE USERID = 2", Refused("ORA-01843")),
    # Names as Oracle resolves them: an alias of the select list names nothing
    # outside it but in ORDER BY; a name two tables have is named with its table.
    ("SELECT LOGINNAME AS L FROM USRUSERS WHERE L = 'ada'", Refused("ORA-00904")),
    ("SELECT JOBFUNCTIONID AS J, COUNT(*) FROM USRUSERS GROUP BY J", Refused("ORA-00904")),
    ("SELECT USERID AS N, COUNT(*) FROM USRUSERS GROUP BY USERID HAVING N > 1", Refused("ORA-00904")),
    ("SELECT LOGINNAME AS L FROM USRUSERS ORDER BY L DESC", ["cy", "bob", "ada"]),
    ("SELECT USERID FROM USRUSERS u, USRUSERS v WHERE u.USERID = v.USERID", Refused("ORA-00918")),
    ("SELECT u.USERID FROM USRUSERS u INNER JOIN USRUSERS v ON v.USERID = u.USERID WHERE LOGINNAME = 'ada'",
     Refused("ORA-00918")),
    ("SELECT USERID FROM USRUSERS WHERE EXISTS (SELECT 1 FROM AOZONES z WHERE z.ID = JOBFUNCTIONID)", ["1"]),
    ("SELECT USERID FROM USRUSERS u INNER JOIN USRUSERS v USING (USERID) WHERE USERID = 2", ["2"]),
    ("SELECT X.N FROM (SELECT USERID AS N, LOGINNAME FROM USRUSERS) X, USRUSERS u WHERE u.USERID = X.N "
     "AND LOGINNAME = 'bob'", Refused("ORA-00918")),
    # DISTINCT sorts by what it selects, or by an expression of it.
    ("SELECT DISTINCT LOGINNAME FROM USRUSERS ORDER BY USERID", Refused("ORA-01791")),
    ("SELECT DISTINCT u.JOBFUNCTIONID FROM USRUSERS u ORDER BY NVL(JOBFUNCTIONID, 0)", [None, "5", "9"]),
    ("SELECT DISTINCT JOBFUNCTIONID AS J FROM USRUSERS ORDER BY J DESC, 1", [None, "9", "5"]),
    # Grouped: every column outside an aggregate is grouped, in the select
    # list, HAVING and ORDER BY; a column of an outer select is one value.
    ("SELECT JOBFUNCTIONID, LOGINNAME, COUNT(*) FROM USRUSERS GROUP BY JOBFUNCTIONID", Refused("ORA-00979")),
    ("SELECT JOBFUNCTIONID FROM USRUSERS GROUP BY JOBFUNCTIONID ORDER BY USERID", Refused("ORA-00979")),
    ("SELECT JOBFUNCTIONID FROM USRUSERS GROUP BY JOBFUNCTIONID HAVING MAX(USERID) > 1 AND LOGINNAME <> 'x'",
     Refused("ORA-00979")),
    ("SELECT LOGINNAME, MAX(USERID) FROM USRUSERS", Refused("ORA-00937")),
    ("SELECT u.JOBFUNCTIONID, COUNT(*) AS N FROM USRUSERS u GROUP BY JOBFUNCTIONID ORDER BY N DESC, u.JOBFUNCTIONID",
     ["5", "1", "9", "1", None, "1"]),
    ("SELECT NVL(JOBFUNCTIONID, 0) + 1, UPPER(MAX(LOGINNAME)) FROM USRUSERS GROUP BY NVL(JOBFUNCTIONID, 0) + 1 "
     "ORDER BY 1", ["1", "CY", "6", "ADA", "10", "BOB"]),
    ("SELECT z.ID FROM AOZONES z WHERE 3 < (SELECT COUNT(*) + z.ID - 4 FROM USRUSERS u) ORDER BY z.ID", ["5", "6", "7", "8"]),
    ("SELECT z.NAME, (SELECT COUNT(*) FROM USRUSERS u WHERE u.JOBFUNCTIONID = z.ID) FROM AOZONES z GROUP BY z.NAME",
     Refused("ORA-00979")),
    ("SELECT z.ID, (SELECT COUNT(*) FROM USRUSERS u WHERE u.JOBFUNCTIONID = z.ID) AS N FROM AOZONES z GROUP BY z.ID "
     "HAVING MAX(z.NAME) <> 'six' ORDER BY z.ID", ["5", "1", "7", "0", "8", "0"]),
    # A column assigned twice, in SET or in an insert's list.
    ("UPDATE USRUSERS SET LOGINNAME = 'x', USERFNAME = 'y', loginname = 'z' WHERE USERID = 1", Refused("ORA-00957")),
    ("INSERT INTO AOZONES (ID, NAME, ID) VALUES (9, 'x', 10)", Refused("ORA-00957")),
    # A sub-select where one value is meant gives at most one row, for the rows read.
    ("SELECT USERID FROM USRUSERS WHERE JOBFUNCTIONID = (SELECT ID FROM AOZONES)", Refused("ORA-01427")),
    ("SELECT USERID FROM USRUSERS WHERE JOBFUNCTIONID = (SELECT ID FROM AOZONES WHERE NAME = 'five')", ["1"]),
    ("SELECT z.ID, (SELECT u.LOGINNAME FROM USRUSERS u WHERE u.USERID > z.ID - 5) FROM AOZONES z ORDER BY z.ID",
     Refused("ORA-01427")),
    ("SELECT z.ID, (SELECT u.LOGINNAME FROM USRUSERS u WHERE u.USERID > z.ID - 5) AS L FROM AOZONES z "
     "WHERE z.ID >= 7 ORDER BY z.ID", ["7", "cy", "8", None]),
    ("UPDATE AOZONES SET NAME = (SELECT LOGINNAME FROM USRUSERS WHERE USERID > 1) WHERE ID = 7", Refused("ORA-01427")),
    ("UPDATE AOZONES SET NAME = (SELECT LOGINNAME FROM USRUSERS WHERE USERID > 1) WHERE ID = 70", 0),
    # A text column against a number is read as a number, row by row: a text
    # that is none is refused only when a row holding it is read.
    ("SELECT ID FROM AOZONES WHERE ID > 7 AND NAME = 8", ["8"]),
    ("SELECT ID FROM AOZONES WHERE NAME = 8.0 AND ID = 8", ["8"]),
    ("SELECT ID FROM AOZONES WHERE NAME IN (1, 8)", Refused("ORA-01722")),
    ("SELECT COUNT(*) FROM USRUSERS u INNER JOIN AOZONES z ON z.NAME = u.USERID", Refused("ORA-01722")),
    # Oracle's own forms and functions, answered as Oracle answers them.
    ("SELECT q'[it's]', Q'{a'b}', nq'!x!', 'q''x' FROM DUAL", ["it's", "a'b", "x", "q'x"]),
    ("SELECT TO_CHAR(DATE '2026-12-17', 'yyyy-mm-dd'), "
     "TO_CHAR(TIMESTAMP '2026-12-17 10:11:12.5', 'yyyy-mm-dd hh24:mi:ss') FROM DUAL",
     ["2026-12-17", "2026-12-17 10:11:12"]),
    ("SELECT USERID FROM USRUSERS WHERE LASTPASSWORDCHANGE = DATE '2026-01-15'", ["1"]),
    ("SELECT COUNT(*) FROM USRUSERS WHERE LOGINNAME IN ('Start Date','x')", ["0"]),
    ("SELECT COUNT(*) FROM DUAL WHERE DATE '2026-02-30' IS NULL", Refused("ORA-01847")),
    ("SELECT COUNT(*) FROM DUAL WHERE DATE '17-DEC-26' IS NULL", Refused("ORA-01861")),
    ("SELECT USERID FROM USRUSERS WHERE USERID < 3 ORDER BY USERID FOR UPDATE", ["1", "2"]),
    ("SELECT LOGINNAME FROM USRUSERS WHERE USERID = 1 FOR UPDATE OF LOGINNAME NOWAIT", ["ada"]),
    ("SELECT EXTRACT(YEAR FROM LASTPASSWORDCHANGE), EXTRACT(MONTH FROM LASTPASSWORDCHANGE), "
     "EXTRACT(DAY FROM DATE '2026-12-17') FROM USRUSERS WHERE USERID = 1", ["2026", "1", "17"]),
    # LISTAGG passes over NULLs (all NULL: NULL); its order is its own, of any column.
    ("SELECT LISTAGG(LOGINNAME, ', ') WITHIN GROUP (ORDER BY LOGINNAME DESC), "
     "LISTAGG(USERMNAME, '-') WITHIN GROUP (ORDER BY USERID) FROM USRUSERS", ["cy, bob, ada", None]),
    ("SELECT JOBFUNCTIONID, LISTAGG(LOGINNAME) WITHIN GROUP (ORDER BY USERID) FROM USRUSERS GROUP BY JOBFUNCTIONID "
     "ORDER BY 1", ["5", "ada", "9", "bob", None, "cy"]),
    ("SELECT USERID FROM USRUSERS WHERE REGEXP_LIKE(LOGINNAME, '^[[:alpha:]]{3}$') AND NOT REGEXP_LIKE(LOGINNAME, 'B') "
     "AND REGEXP_LIKE(LOGINNAME, 'B', 'i')", ["2"]),
    ("SELECT COUNT(*) FROM USRUSERS WHERE REGEXP_LIKE(LOGINNAME, '(a')", Refused("ORA-12725")),
    # LAST_DAY keeps the time of day; MONTHS_BETWEEN counts whole months between
    # like days or month ends, else the rest in months of 31 days.
    ("SELECT TO_CHAR(LAST_DAY(DATE '2024-02-03'), 'yyyy-mm-dd'), "
     "TO_CHAR(LAST_DAY(TO_DATE('2026-12-17 13:14', 'yyyy-mm-dd hh24:mi')), 'yyyy-mm-dd hh24:mi') FROM DUAL",
     ["2024-02-29", "2026-12-31 13:14"]),
    ("SELECT MONTHS_BETWEEN(DATE '1995-02-02', DATE '1995-01-01'), MONTHS_BETWEEN(DATE '2026-03-31', DATE '2026-02-28'), "
     "MONTHS_BETWEEN(DATE '2026-01-15', DATE '2026-03-15') FROM DUAL", ["1.032258064516129", "1", "-2"]),
    ("SELECT TO_CHAR(TRUNC(TO_DATE('2026-12-17 10:30', 'yyyy-mm-dd hh24:mi'), 'MM'), 'yyyy-mm-dd hh24:mi'), "
     "TO_CHAR(TRUNC(DATE '2026-12-17', 'YEAR'), 'yyyy-mm-dd'), TO_CHAR(TRUNC(DATE '2026-12-17', 'Q'), 'yyyy-mm-dd'), "
     "TO_CHAR(TRUNC(DATE '2026-12-17', 'DAY'), 'yyyy-mm-dd'), TRUNC(15.79, 1), TRUNC(-15.79), TRUNC(15.79, -1) "
     "FROM DUAL", ["2026-12-01 00:00", "2026-01-01", "2026-10-01", "2026-12-13", "15.7", "-15", "10"]),
    ("SELECT TRUNC(DATE '2026-12-17', 'XX') FROM DUAL", Refused("ORA-01821")),
    # A number's format: a blank for the sign unless FM; 0 keeps zeros, 9 does not.
    ("SELECT TO_CHAR(7, 'FM000'), TO_CHAR(7, '000'), TO_CHAR(-7, '999'), TO_CHAR(1234.5, '9,999.99'), "
     "TO_CHAR(0.5, 'FM990.00'), TO_CHAR(1234, '99'), TO_CHAR(1.5, 'FM9.99'), TO_CHAR(0, '999'), TO_CHAR(5, 'S99') "
     "FROM DUAL", ["007", " 007", "  -7", " 1,234.50", "0.50", "###", "1.5", "   0", " +5"]),
    # TO_DATE without a format reads the default one, DD-MON-RR.
    ("SELECT TO_CHAR(TO_DATE('15-JAN-26'), 'yyyy-mm-dd'), TO_CHAR(TO_DATE('1-February-2026'), 'yyyy-mm-dd') FROM DUAL",
     ["2026-01-15", "2026-02-01"]),
    ("SELECT TO_DATE('2026-01-15') FROM DUAL", Refused("ORA-01843")),
    ("SELECT USERID FROM USRUSERS WHERE USERID = ANY (1, 3) OR LOGINNAME = SOME ('bob') ORDER BY USERID",
     ["1", "2", "3"]),
    ("SELECT USERID FROM USRUSERS WHERE USERID <> ALL (SELECT ID FROM AOZONES) AND USERID != ALL (2)", ["1", "3"]),
    # ORDER BY a name two items of the select list go by; a derived table's
    # name that two of its columns go by.
    ("SELECT USERID AS X, LOGINNAME AS X FROM USRUSERS WHERE USERID = 1", ["1", "ada"]),
    ("SELECT USERID AS X, LOGINNAME AS X FROM USRUSERS ORDER BY X", Refused("ORA-00960")),
    ("SELECT USERID AS LOGINNAME, LOGINNAME FROM USRUSERS ORDER BY LOGINNAME", Refused("ORA-00960")),
    ("SELECT USERID, USERID FROM USRUSERS WHERE USERID < 3 ORDER BY USERID DESC", ["2", "2", "1", "1"]),
    ("SELECT * FROM (SELECT USERID AS X, LOGINNAME AS X FROM USRUSERS)", Refused("ORA-00918")),
    # A compound select is ordered by its first branch's names or by number.
    ("SELECT LOGINNAME FROM USRUSERS UNION SELECT NAME FROM AOZONES WHERE ID < 7 ORDER BY LOGINNAME DESC",
     ["six", "five", "cy", "bob", "ada"]),
    ("SELECT LOGINNAME FROM USRUSERS UNION SELECT NAME FROM AOZONES ORDER BY NAME", Refused("ORA-00904")),
    ("SELECT LOGINNAME FROM USRUSERS MINUS SELECT NAME FROM AOZONES ORDER BY 2", Refused("ORA-01785")),
    # A column a USING or NATURAL join names is the join's: no qualifier, and
    # no ambiguity; every other column two tables have is ambiguous.
    ("SELECT u.USERID FROM USRUSERS u JOIN USRGROUPUSERS g USING (USERID)", Refused("ORA-25154")),
    ("SELECT z.ID FROM AOZONES z NATURAL JOIN AOEDITIONS e", Refused("ORA-25155")),
    ("SELECT NAME FROM AOZONES z JOIN AOEDITIONS e USING (ID)", Refused("ORA-00918")),
    ("SELECT ID, NAME FROM AOZONES NATURAL JOIN AOEDITIONS", []),
    ("SELECT AOZONES.ID FROM AOZONES INNER JOIN AOEDITIONS ON AOZONES.ID = AOEDITIONS.ID", []),
    # SELECT * of a grouped select names every column of its tables.
    ("SELECT * FROM AOZONES WHERE ID < 7 GROUP BY ID, NAME ORDER BY ID", ["5", "five", "6", "six"]),
    ("SELECT * FROM AOZONES GROUP BY ID", Refused("ORA-00979")),
    ("SELECT z.*, COUNT(*) FROM AOZONES z GROUP BY z.ID", Refused("ORA-00979")),
    # The target of an UPDATE or DELETE has an alias without AS.
    ("UPDATE AOZONES z SET z.NAME = (SELECT y.NAME FROM AOZONES y WHERE y.ID = z.ID) WHERE z.ID = 5", 1),
    ("UPDATE AOZONES z SET (z.NAME) = (SELECT y.NAME FROM AOZONES y WHERE y.ID = z.ID) WHERE z.ID = 6", 1),
    ("DELETE FROM AOZONES z WHERE z.ID = 99", 0),
    # A written table named by its alias.
    ("UPDATE AOZONES z SET z.NAME = UPPER(z.NAME) WHERE z.ID = 6", 1),
    ("SELECT NAME FROM AOZONES WHERE ID = 6", ["SIX"]),
    ("DELETE FROM AOZONES z WHERE z.ID = 8", 1),
    ("DELETE AOZONES z WHERE z.ID > 100", 0),
    # What SQLite refuses too, in Oracle's words.
    ("SELECT LOGINNAME FROM USRUSERS ORDER BY 2", Refused("ORA-01785")),
    ("INSERT INTO AOZONES (ID, NAME) SELECT USERID + 10 FROM USRUSERS", Refused("ORA-00947")),
    ("INSERT INTO AOZONES VALUES (9, 'x', 1)", Refused("ORA-00913")),
    ("SELECT USERID FROM USRUSERS WHERE USERID IN (SELECT ID, NAME FROM AOZONES)", Refused("ORA-00913")),
    ("SELECT USERID FROM USRUSERS WHERE COUNT(*) > 1", Refused("ORA-00934")),
    ("SELECT MAX(COUNT(*)) FROM USRUSERS", Refused("ORA-00978")),
    # An aggregate in ORDER BY makes the select one of groups; none in a SET or a join's condition.
    ("SELECT USERID FROM USRUSERS ORDER BY COUNT(*)", Refused("ORA-00937: not a single-group group function")),
    ("UPDATE USRUSERS SET USERID = MAX(USERID)", Refused("ORA-00934")),
    ("SELECT u.USERID FROM USRUSERS u JOIN AOZONES z ON COUNT(*) > 1", Refused("ORA-00934")),
    ("SELECT MAX(COUNT(*)) FROM USRUSERS GROUP BY JOBFUNCTIONID",
     Refused("not held by the test service: a group function of a group function")),
    ("SELECT USERID FROM USRUSERS WHERE ROW_NUMBER() OVER (ORDER BY USERID) = 1", Refused("ORA-30483")),
    ("INSERT INTO AOZONES (ID, NOSUCH) VALUES (9, 1)", Refused('ORA-00904: "NOSUCH"')),
]

SQLSERVER = [
    ("SELECT u.USERID FROM USRUSERS u, AOZONES z WHERE u.JOBFUNCTIONID = z.ID(+)", Refused("Incorrect syntax near ')'")),
    ("SELECT u.USERID, z.NAME FROM USRUSERS u LEFT OUTER JOIN AOZONES z ON u.JOBFUNCTIONID = z.ID ORDER BY u.USERID",
     ["1", "five", "2", None, "3", None]),
    # No limit on an IN list.
    ("SELECT COUNT(*) FROM USRUSERS WHERE USERID IN (%s)" % ",".join(str(n) for n in range(1, 1002)), ["3"]),
    # '' is a text of its own; '+' joins texts, and a NULL part makes the whole NULL.
    ("SELECT COUNT(*) FROM USRUSERS WHERE USERMNAME <> ''", ["1"]),
    ("SELECT COUNT(*) FROM USRUSERS WHERE USERMNAME = ''", ["1"]),
    ("SELECT USERFNAME + ' ' + USERMNAME FROM USRUSERS ORDER BY USERID", [None, "Bob J", "Cy "]),
    ("SELECT USERFNAME + USERLNAME, USERFNAME + USERMNAME FROM USRUSERS ORDER BY USERID",
     ["AdaLovelace", None, "BobSmith", "BobJ", "CyYoung", "Cy"]),
    ("SELECT USERID + JOBFUNCTIONID FROM USRUSERS ORDER BY USERID", ["6", "11", None]),
    # NULL sorts before every value ascending; LIKE minds no case.
    ("SELECT USERID FROM USRUSERS ORDER BY JOBFUNCTIONID", ["3", "1", "2"]),
    ("SELECT USERID FROM USRUSERS ORDER BY JOBFUNCTIONID DESC", ["2", "1", "3"]),
    ("SELECT USERID FROM USRUSERS WHERE USERLNAME LIKE 'smith'", ["2"]),
    # A date column stores a number as that many days after 1900-01-01, and a date text as its date.
    # (The key is an identity: each row is told by its OBJECTID.)
    ("INSERT INTO KV_LOCKOBJECT (OBJECTID, LOCKTIME) VALUES (1, 12-16-2026)", 1),
    ("INSERT INTO KV_LOCKOBJECT (OBJECTID, LOCKTIME) VALUES (2, '12-16-2026')", 1),
    ("INSERT INTO KV_LOCKOBJECT (OBJECTID, LOCKTIME) VALUES (3, 'not a date')", Refused("Conversion failed")),
    ("INSERT INTO KV_LOCKOBJECT (OBJECTID, LOCKTIME) VALUES (3, 6000000)", Refused("Arithmetic overflow")),
    ("INSERT INTO KV_LOCKOBJECT (OBJECTID, LOCKTIME) VALUES (3, GETDATE())", 1),
    ("UPDATE KV_LOCKOBJECT SET LOCKTIME = 0 WHERE OBJECTID = 3", 1),
    ("SELECT OBJECTID, Convert(varchar(20), LOCKTIME, 120) FROM KV_LOCKOBJECT ORDER BY OBJECTID",
     ["1", "1894-06-11 00:00:00", "2", "2026-12-16 00:00:00", "3", "1900-01-01 00:00:00"]),
    # Oracle's functions and syntax, and what SQLite alone takes.
    ("SELECT COUNT(*) FROM DUAL", Refused("Invalid object name 'DUAL'.")),
    ("SELECT COUNT(*) FROM USER_TAB_COLUMNS", Refused("Invalid object name 'USER_TAB_COLUMNS'.")),
    ("SELECT u.NOSUCH FROM USRUSERS u", Refused("Invalid column name 'NOSUCH'.")),
    ("SELECT ID FROM (SELECT ID, NAME FROM AOZONES) d WHERE NOSUCH = 1", Refused("Invalid column name 'NOSUCH'.")),
    ("SELECT ID FROM AOZONES GROUP BY NOSUCH", Refused("Invalid column name 'NOSUCH'.")),
    ("UPDATE AOZONES SET NAME = 'a' WHERE ID = true", Refused("Invalid column name 'true'.")),
    ("UPDATE AOZONES SET NAME = z.NAME FROM AOZONES z WHERE z.NoSuch = 1", Refused("Invalid column name 'NoSuch'.")),
    ("UPDATE USRUSERS SET NoSuch = 1", Refused("Invalid column name 'NoSuch'.")),
    ("DELETE FROM NOSUCH WHERE ID = 1", Refused("Invalid object name 'NOSUCH'.")),
    ("SELECT COUNT(*) FROM USRUSERS WHERE LASTPASSWORDCHANGE < SYSDATE", Refused("SYSDATE")),
    ("SELECT NVL(USERMNAME, 'x') FROM USRUSERS", Refused("NVL")),
    ("SELECT TO_CHAR(USERID) FROM USRUSERS", Refused("TO_CHAR")),
    ("SELECT COUNT(*) FROM USRUSERS WHERE LASTPASSWORDCHANGE < TO_DATE('2026-12-16', 'yyyy-mm-dd')",
     Refused("TO_DATE")),
    ("SELECT DECODE(USERID, 1, 'one', 'other') FROM USRUSERS", Refused("DECODE")),
    ("SELECT USERFNAME || USERLNAME FROM USRUSERS", Refused("Incorrect syntax near '|'")),
    ("SELECT LOGINNAME FROM USRUSERS ORDER BY USERID LIMIT 1", Refused("Incorrect syntax near")),
    ("SELECT COUNT(*) FROM USRUSERS WHERE LOGINNAME GLOB 'a*'", Refused("GLOB")),
    ("SELECT INSTR(LOGINNAME, 'a') FROM USRUSERS", Refused("INSTR")),
    ("SELECT SUBSTR(LOGINNAME, 1, 1) FROM USRUSERS", Refused("SUBSTR")),
    ("SELECT LENGTH(LOGINNAME) FROM USRUSERS", Refused("LENGTH")),
    ("SELECT TRUNC(LASTPASSWORDCHANGE) FROM USRUSERS", Refused("TRUNC")),
    ("SELECT USERID FROM USRUSERS MINUS SELECT USERID FROM USRUSERS", Refused("Incorrect syntax near 'SELECT'")),
    ("SELECT USERID FROM USRUSERS WHERE ROWNUM = 1", Refused("ROWNUM")),
    ("SELECT UNIQUE USERID FROM USRUSERS", Refused("UNIQUE")),
    ("SELECT * FROM (SELECT USERID FROM USRUSERS) WHERE USERID = 2", Refused("derived table")),
    ("SELECT COUNT(*) FROM USRUSERS U INNER JOIN (SELECT ID FROM AOZONES) ON 1 = 1", Refused("derived table")),
    ("SELECT USERID FROM USRUSERS WHERE LOGINNAME = \"ada\"", Refused("Invalid column name 'ada'.")),
    ("SELECT LOGINNAME, COUNT(*) FROM USRUSERS", Refused("not contained in either an aggregate")),
    # SQL Server's own.
    ("SELECT X.USERID FROM (SELECT USERID FROM USRUSERS) X WHERE X.USERID = 2", ["2"]),
    ("SELECT TOP 1 LEN(LOGINNAME), SUBSTRING(LOGINNAME, 1, 2), ISNULL(USERMNAME, 'x') FROM USRUSERS U WITH (NOLOCK) "
     "ORDER BY USERID", ["3", "ad", "x"]),
    ("SELECT COUNT(*) FROM SYSOBJECTS WHERE NAME = 'USRUSERS'", ["1"]),
    ("SELECT 1", ["1"]),
    ("SELECT U.LOGINNAME FROM USRUSERS AS U WHERE U.USERID = 1;", ["ada"]),
    # Its grammar: a statement it cannot read is refused, whatever its words.
    ("SELECT LOGINNAME FROM USRUSERS WHERE LOGINNAME == 'ada'", Refused("Incorrect syntax near")),
    ("SELECT `LOGINNAME` FROM USRUSERS", Refused("Incorrect syntax near")),
    ("SELECT LOGINNAME FROM USRUSERS WHERE USERID IN ()", Refused("Incorrect syntax near ')'")),
    ("SELECT LOGINNAME FROM USRUSERS WHERE LOGINNAME = 'ada", Refused("Unclosed quotation mark")),
    ("SELECT LOGINNAME FROM USRUSERS; SELECT LOGINNAME FROM USRUSERS", Refused("Incorrect syntax near 'SELECT'")),
    ("SELECT USERID FROM USRUSERS OFFSET 1 ROWS", Refused("Incorrect syntax near")),
    # SQL Server 2016 has neither TRIM nor CONCAT_WS (2017), nor SQLite's IFNULL.
    ("SELECT TRIM(LOGINNAME) FROM USRUSERS", Refused("'TRIM' is not a recognized built-in function name")),
    ("SELECT CONCAT_WS(',', LOGINNAME, USERFNAME) FROM USRUSERS", Refused("not a recognized built-in function")),
    ("SELECT IFNULL(USERMNAME, 'x') FROM USRUSERS", Refused("not a recognized built-in function")),
    ("DROP TABLE USRUSERS", Refused("Incorrect syntax near 'DROP'")),
    # Derived tables, sub-selects and common table expressions have no order, unless it picks their rows.
    ("SELECT X.USERID FROM (SELECT USERID FROM USRUSERS ORDER BY USERID) X", Refused("The ORDER BY clause is invalid")),
    ("SELECT USERID FROM USRUSERS WHERE USERID IN (SELECT USERID FROM USRUSERS ORDER BY USERID)",
     Refused("The ORDER BY clause is invalid")),
    ("WITH Q AS (SELECT USERID FROM USRUSERS ORDER BY USERID) SELECT COUNT(*) FROM Q",
     Refused("The ORDER BY clause is invalid")),
    ("SELECT X.USERID FROM (SELECT TOP 1 USERID FROM USRUSERS ORDER BY USERID DESC) X", ["3"]),
    ("SELECT (SELECT USERID FROM USRUSERS ORDER BY USERID OFFSET 1 ROWS FETCH NEXT 1 ROWS ONLY)", ["2"]),
    # What SQL Server takes, it takes, and answers as SQL Server does.
    ("SELECT CHARINDEX('SMITH', USERLNAME), CHARINDEX('i', USERLNAME, 4), CHARINDEX('z', USERLNAME) FROM USRUSERS "
     "WHERE USERID = 2", ["1", "0", "0"]),
    ("SELECT STUFF('abcdef', 2, 3, 'ijklmn'), STUFF('abc', 5, 1, 'x')", ["aijklmnef", None]),
    ("SELECT ISNUMERIC('12'), ISNUMERIC('1e5'), ISNUMERIC('$1,000.50'), ISNUMERIC('ab'), ISNUMERIC(NULL)",
     ["1", "1", "1", "0", "0"]),
    ("SELECT YEAR('2026-12-16'), MONTH('2026-12-16'), DAY('2026-12-16')", ["2026", "12", "16"]),
    ("SELECT LEFT(LOGINNAME, 2), RIGHT(LOGINNAME, 2) FROM USRUSERS U LEFT JOIN AOZONES Z ON Z.ID = U.JOBFUNCTIONID "
     "WHERE U.USERID = 1", ["ad", "da"]),
    ("SELECT DATEPART(month, '2026-12-16'), DATENAME(month, '2026-12-16'), DATEPART(weekday, '2026-12-16'), "
     "DATENAME(weekday, '2026-12-16')", ["12", "December", "4", "Wednesday"]),
    ("SELECT USERID FROM USRUSERS ORDER BY USERID OFFSET 1 ROWS", ["2", "3"]),
    ("SELECT USERID FROM USRUSERS ORDER BY USERID OFFSET 1 ROWS FETCH NEXT 1 ROWS ONLY", ["2"]),
    # The server's collation minds neither case nor trailing blanks, for literals and expressions too.
    ("SELECT USERID FROM USRUSERS WHERE LOGINNAME = 'ADA  '", ["1"]),
    ("SELECT U.USERID FROM USRUSERS U INNER JOIN AOZONES Z ON Z.ID = U.JOBFUNCTIONID AND U.LOGINNAME = 'ada'INNER JOIN "
     "AOZONES Y ON Y.ID = Z.ID", ["1"]),
    ("SELECT CASE WHEN 'abc' = 'ABC  ' THEN 1 ELSE 0 END, CASE WHEN USERFNAME + 'x' = 'ADAX' THEN 1 ELSE 0 END "
     "FROM USRUSERS WHERE USERID = 1", ["1", "1"]),
    ("SELECT COUNT(*) FROM (SELECT 'a' AS X UNION SELECT 'A ') U", ["1"]),
    ("SELECT COUNT(DISTINCT X) FROM (SELECT 'b' AS X UNION ALL SELECT 'B') U", ["1"]),
    ("SELECT COUNT(*) FROM (SELECT LOGINNAME + '' AS X FROM USRUSERS UNION ALL SELECT 'ADA') U GROUP BY X "
     "ORDER BY COUNT(*) DESC", ["2", "1", "1"]),
    # CASE nests ten deep at most.
    ("SELECT %s1%s" % ("CASE WHEN USERID > 0 THEN " * 10, " END" * 10) + " FROM USRUSERS WHERE USERID = 1", ["1"]),
    ("SELECT %s1%s" % ("CASE WHEN USERID > 0 THEN " * 11, " END" * 11) + " FROM USRUSERS WHERE USERID = 1",
     Refused("Case expressions may only be nested to level 10.")),
    # A collation named is one of the server's, minding case or not as its name says; SQLite's are none.
    ("SELECT USERID FROM USRUSERS WHERE LOGINNAME = 'ADA' COLLATE NOCASE", Refused("Invalid collation 'NOCASE'.")),
    ("SELECT USERID FROM USRUSERS WHERE LOGINNAME = 'ADA' COLLATE Latin1_General_CS_AS", []),
    ("SELECT USERID FROM USRUSERS WHERE LOGINNAME = 'ADA  ' COLLATE SQL_Latin1_General_CP1_CI_AS", ["1"]),
    ("SELECT X FROM (SELECT 'b' AS X UNION ALL SELECT 'A' UNION ALL SELECT 'C') T ORDER BY X", ["A", "b", "C"]),
    ("SELECT X FROM (SELECT 'b' AS X UNION ALL SELECT 'A' UNION ALL SELECT 'C') T ORDER BY X COLLATE Latin1_General_BIN2",
     ["A", "C", "b"]),
    # REPLACE finds what it replaces whatever its case; LIKE passes over the trailing blanks of what it matches.
    ("SELECT REPLACE('ABC abc', 'b', 'x'), REPLACE(LOGINNAME, 'A', '') FROM USRUSERS WHERE USERID = 1", ["AxC axc", "d"]),
    ("SELECT CASE WHEN 'ab  ' LIKE 'ab' THEN 1 ELSE 0 END, CASE WHEN 'ab' LIKE 'ab ' THEN 1 ELSE 0 END", ["1", "0"]),
    # Integers stay integers: AVG of integers and integer division truncate;
    # AVG of a decimal is a decimal of at least six places.
    ("SELECT AVG(USERID), AVG(USERID * 1.0), 7 / 2 FROM USRUSERS WHERE USERID < 3", ["1", "1.500000", "3"]),
    # Nothing is divided by zero.
    ("SELECT COUNT(*) / (SELECT COUNT(*) FROM AOZONES WHERE ID < 0) FROM USRUSERS", Refused("Divide by zero error encountered.")),
    ("SELECT U.USERID % ISNULL(U.JOBFUNCTIONID, 0) FROM USRUSERS U", Refused("Divide by zero error encountered.")),
    ("SELECT 7 % 3, USERID / ISNULL(JOBFUNCTIONID, 1) FROM USRUSERS WHERE USERID = 3", ["1", "3"]),
    # LIKE reads [...] as a class of characters, under a collation that minds no case.
    ("SELECT USERID FROM USRUSERS WHERE LOGINNAME LIKE '[ab]%' ORDER BY USERID", ["1", "2"]),
    ("SELECT USERID FROM USRUSERS WHERE LOGINNAME LIKE '[^ab]%'", ["3"]),
    ("SELECT USERID FROM USRUSERS WHERE LOGINNAME LIKE 'A[c-e]A'", ["1"]),
    ("SELECT CASE WHEN 'Smith [Jr]' LIKE 'Smith [Jr]' THEN 1 ELSE 0 END, "
     "CASE WHEN 'Smith [Jr]' LIKE 'smith [[]jr]' THEN 1 ELSE 0 END, "
     "CASE WHEN '50%' LIKE '50!%' ESCAPE '!' THEN 1 ELSE 0 END", ["0", "1", "1"]),
    # Data type precedence: a text against a number converts to the number's type, or fails.
    ("SELECT USERID FROM USRUSERS WHERE USERID = '1'", ["1"]),
    ("SELECT USERID FROM USRUSERS WHERE USERID = 'x1'",
     Refused("Conversion failed when converting the varchar value 'x1' to data type int.")),
    ("SELECT USERID FROM USRUSERS WHERE USERID IN (1, N'1.0')",
     Refused("Conversion failed when converting the nvarchar value '1.0' to data type int.")),
    ("UPDATE USRUSERS SET JOBFUNCTIONID = 'abc' WHERE USERID = 1",
     Refused("Conversion failed when converting the varchar value 'abc' to data type int.")),
    ("INSERT INTO AOCOLUMNDEF (ID, COLUMNWIDTH) VALUES (1, '2,5')", Refused("Error converting data type varchar to float.")),
    ("INSERT INTO AOCOLUMNDEF (ID, COLUMNWIDTH) VALUES (2, '2.5')", 1),
    # A text column against a number is converted to the number's type, row by row.
    ("SELECT USERID FROM USRUSERS WHERE LOGINNAME = 1",
     Refused("Conversion failed when converting the varchar value 'ada' to data type int.")),
    ("SELECT USERID FROM USRUSERS u WHERE 5 < u.LOGINNAME", Refused("Conversion failed")),
    ("UPDATE USRUSERS SET BUSINESSTELEPHONE = '0712' WHERE USERID = 1", 1),
    ("SELECT USERID FROM USRUSERS WHERE BUSINESSTELEPHONE = 712", ["1"]),
    ("SELECT USERID FROM USRUSERS WHERE BUSINESSTELEPHONE = 712.5", []),
    # '+' beside a text and a number converts the text to the number (or date), which a name is not.
    ("SELECT LOGINNAME + USERID FROM USRUSERS", Refused("Conversion failed")),
    ("SELECT 'No. ' + 1", Refused("Conversion failed")),
    ("SELECT U.USERFNAME + ' ' + U.JOBFUNCTIONID FROM USRUSERS U", Refused("Conversion failed")),
    ("SELECT 'since ' + LASTPASSWORDCHANGE FROM USRUSERS WHERE USERID = 1",
     Refused("Conversion failed when converting date and/or time from character string.")),
    ("SELECT 'No. ' + CAST(U.USERID AS varchar(10)) + U.LOGINNAME FROM USRUSERS U WHERE U.USERID = 1", ["No. 1ada"]),
    # By data type precedence, not by names: a text beside an int is read as an int, two texts are joined.
    ("SELECT '5' + 1, USERID + '2', '1' + '2', LOGINNAME + '!', 1 + 2 + '3', 'x' + 'y' + LOGINNAME, "
     "'3' * USERID FROM USRUSERS WHERE USERID = 1", ["6", "3", "12", "ada!", "6", "xyada", "3"]),
    ("SELECT USERID + LOGINNAME FROM USRUSERS",
     Refused("Conversion failed when converting the varchar value 'ada' to data type int.")),
    ("SELECT 1 + 2 + 'x' + 'y' FROM USRUSERS",
     Refused("Conversion failed when converting the varchar value 'x' to data type int.")),
    ("SELECT 1e0 + LOGINNAME FROM USRUSERS", Refused("Error converting data type varchar to float.")),
    ("SELECT LOGINNAME - LOGINNAME FROM USRUSERS", Refused("Operand data type varchar is invalid for subtract operator.")),
    # CAST and CONVERT to a number refuse a text that is none; int cuts a number's fraction off.
    ("SELECT CAST(LOGINNAME AS int) FROM USRUSERS",
     Refused("Conversion failed when converting the varchar value 'ada' to data type int.")),
    ("SELECT CONVERT(int, '12.5')", Refused("Conversion failed when converting the varchar value '12.5' to data type int.")),
    ("SELECT CAST('1e5' AS decimal(9, 2))", Refused("Error converting data type varchar to numeric.")),
    ("SELECT CAST(' 12 ' AS int), CAST(12.7 AS int), CONVERT(int, 12.7), CAST('2.5' AS float)", ["12", "12", "12", "2.5"]),
    # A date text is read month first (us_english), or by CONVERT's style.
    ("SELECT USERID FROM USRUSERS WHERE LASTPASSWORDCHANGE = '01/15/2026'", ["1"]),
    # A date made a text without a style has style 0.
    ("SELECT CAST(LASTPASSWORDCHANGE AS varchar(30)), CONVERT(varchar(30), LASTPASSWORDCHANGE), "
     "CONVERT(varchar(10), LASTPASSWORDCHANGE, 101), CAST(LOGINNAME AS nvarchar(2)) FROM USRUSERS WHERE USERID = 1",
     ["Jan 15 2026 12:00AM", "Jan 15 2026 12:00AM", "01/15/2026", "ad"]),
    ("SELECT USERID FROM USRUSERS WHERE LASTPASSWORDCHANGE BETWEEN '2026-01-15' AND 'Jan 15 2026'", ["1"]),
    ("SELECT USERID FROM USRUSERS WHERE LASTPASSWORDCHANGE = '20260115'", ["1"]),
    ("SELECT USERID FROM USRUSERS WHERE LASTPASSWORDCHANGE = CONVERT(datetime, '15/01/2026', 103)", ["1"]),
    ("SELECT USERID FROM USRUSERS WHERE LASTPASSWORDCHANGE = '15/01/2026'",
     Refused("Conversion failed when converting date and/or time from character string.")),
    ("SELECT USERID FROM USRUSERS WHERE LASTPASSWORDCHANGE < '2026-13-01'",
     Refused("Conversion failed when converting date and/or time from character string.")),
    ("UPDATE USRUSERS SET LASTPASSWORDCHANGE = '31.01.2026' WHERE USERID = 2",
     Refused("Conversion failed when converting date and/or time from character string.")),
    # The collation holds for computed texts too: compared, sorted, grouped, least and greatest.
    ("SELECT COUNT(*) FROM USRUSERS WHERE RTRIM(LOGINNAME) = UPPER(LOGINNAME) + '  '", ["3"]),
    ("SELECT COUNT(*) FROM USRUSERS WHERE RTRIM(LOGINNAME) = UPPER(LOGINNAME)", ["3"]),
    ("SELECT COUNT(*) FROM USRUSERS U WHERE USERFNAME + USERLNAME = LOGINNAME + U.USERLNAME", ["3"]),
    ("SELECT COUNT(*) FROM USRUSERS U WHERE USERFNAME + 'x' + U.USERLNAME = LOGINNAME + 'X' + USERLNAME + ' '", ["3"]),
    ("SELECT USERID FROM USRUSERS ORDER BY CASE WHEN USERID = 2 THEN UPPER(LOGINNAME) ELSE LOGINNAME END",
     ["1", "2", "3"]),
    ("SELECT MAX(CASE WHEN USERID = 3 THEN UPPER(LOGINNAME) ELSE LOGINNAME END), "
     "MIN(LTRIM(CASE WHEN USERID = 1 THEN LOGINNAME ELSE USERFNAME END)) FROM USRUSERS", ["CY", "ada"]),
    ("SELECT COUNT(DISTINCT X) FROM (SELECT UPPER(LOGINNAME) AS X FROM USRUSERS UNION ALL "
     "SELECT CASE WHEN USERID > 0 THEN LOGINNAME END FROM USRUSERS) U", ["3"]),
    # Names as SQL Server resolves them.
    ("SELECT LOGINNAME AS L FROM USRUSERS WHERE L = 'ada'", Refused("Invalid column name 'L'.")),
    ("SELECT JOBFUNCTIONID AS J, COUNT(*) FROM USRUSERS GROUP BY J", Refused("Invalid column name 'J'.")),
    ("SELECT USERID AS N FROM USRUSERS ORDER BY N + 1", Refused("Invalid column name 'N'.")),
    ("SELECT USERID AS N FROM USRUSERS ORDER BY N DESC", ["3", "2", "1"]),
    ("SELECT USERID FROM USRUSERS u INNER JOIN USRUSERS v ON v.USERID = u.USERID",
     Refused("Ambiguous column name 'USERID'.")),
    ("SELECT DISTINCT LOGINNAME FROM USRUSERS ORDER BY USERID",
     Refused("ORDER BY items must appear in the select list if SELECT DISTINCT is specified.")),
    ("SELECT DISTINCT LOGINNAME FROM USRUSERS ORDER BY UPPER(LOGINNAME)",
     Refused("ORDER BY items must appear in the select list if SELECT DISTINCT is specified.")),
    ("SELECT DISTINCT u.LOGINNAME AS L FROM USRUSERS u ORDER BY LOGINNAME DESC", ["cy", "bob", "ada"]),
    ("SELECT JOBFUNCTIONID, LOGINNAME, COUNT(*) FROM USRUSERS GROUP BY JOBFUNCTIONID",
     Refused("Column 'LOGINNAME' is invalid in the select list because it is not contained in either an aggregate "
             "function or the GROUP BY clause.")),
    ("SELECT JOBFUNCTIONID FROM USRUSERS GROUP BY JOBFUNCTIONID HAVING MAX(USERID) > 1 AND LOGINNAME <> 'x'",
     Refused("Column 'LOGINNAME' is invalid in the HAVING clause")),
    ("SELECT JOBFUNCTIONID FROM USRUSERS GROUP BY JOBFUNCTIONID ORDER BY USERID",
     Refused('Column "USERID" is invalid in the ORDER BY clause')),
    ("SELECT u.JOBFUNCTIONID, COUNT(*) AS N FROM USRUSERS u GROUP BY JOBFUNCTIONID ORDER BY N DESC, u.JOBFUNCTIONID",
     [None, "1", "5", "1", "9", "1"]),
    ("SELECT z.NAME FROM AOZONES z GROUP BY z.NAME "
     "HAVING EXISTS (SELECT 1 FROM USRUSERS u WHERE u.JOBFUNCTIONID = z.ID)",
     Refused("Column 'z.ID' is invalid in the HAVING clause")),
    ("UPDATE USRUSERS SET LOGINNAME = 'x', USERFNAME = 'y', loginname = 'z' WHERE USERID = 1",
     Refused("The column name 'loginname' is specified more than once in the SET clause")),
    ("INSERT INTO AOZONES (ID, NAME, [ID]) VALUES (9, 'x', 10)", Refused("is specified more than once")),
    ("SELECT USERID FROM USRUSERS WHERE JOBFUNCTIONID = (SELECT ID FROM AOZONES)",
     Refused("Subquery returned more than 1 value.")),
    ("SELECT z.ID, (SELECT u.LOGINNAME FROM USRUSERS u WHERE u.USERID > z.ID - 5) AS L FROM AOZONES z "
     "WHERE z.ID >= 7 ORDER BY z.ID", ["7", "cy"]),
    ("SELECT COUNT(*) FROM AOZONES z WHERE z.ID = (SELECT TOP 1 u.JOBFUNCTIONID FROM USRUSERS u ORDER BY u.USERID)",
     ["1"]),
    # A text column against an int is read as an int, row by row.
    ("UPDATE AOZONES SET NAME = ' 07' WHERE ID = 7", 1),
    ("SELECT ID FROM AOZONES WHERE ID > 6 AND NAME = 7", ["7"]),
    ("SELECT ID FROM AOZONES WHERE NAME = 7",
     Refused("Conversion failed when converting the varchar value 'five' to data type int.")),
    # SQL Server's own forms and functions, answered as SQL Server answers them.
    ("SELECT TOP (1) WITH TIES LOGINNAME FROM USRUSERS ORDER BY LEN(LOGINNAME) DESC", ["ada", "bob"]),
    ("SELECT TOP 2 WITH TIES USERID AS U FROM USRUSERS WHERE USERID > 0 ORDER BY JOBFUNCTIONID", ["3", "1"]),
    ("SELECT TOP (1) WITH TIES USERID FROM USRUSERS", Refused("The TOP N WITH TIES clause is not allowed")),
    ("SELECT REPLICATE('ab', 3), REPLICATE('x', 0), REPLICATE('x', -1), REPLICATE(NULL, 2), REPLICATE(7, 2)",
     ["ababab", "", None, None, "77"]),
    ("SELECT CHOOSE(2, 'a', 'b', 'c'), CHOOSE(4, 'a', 'b', 'c'), CHOOSE(0, 'a'), CHOOSE(2.9, 'a', 'b', 'c'), "
     "CHOOSE(NULL, 'a')", ["b", None, None, "b", None]),
    # STR: ten places and no decimals unless told; fewer decimals where the
    # whole part needs the room; stars where even that does not fit.
    ("SELECT STR(123.45, 6, 1), STR(123.45), STR(123.456, 5, 2), STR(12345, 3), STR(-1.5), STR(NULL)",
     [" 123.5", "       123", "123.5", "***", "        -2", None]),
    ("SELECT CONVERT(varchar(10), EOMONTH('2026-02-10'), 120), CONVERT(varchar(10), EOMONTH('01/31/2026', 1), 120), "
     "CONVERT(varchar(10), EOMONTH(LASTPASSWORDCHANGE, -2), 120) FROM USRUSERS WHERE USERID = 1",
     ["2026-02-28", "2026-02-28", "2025-11-30"]),
    ("SELECT CONVERT(varchar(10), DATEFROMPARTS(2026, 12, 17), 120), DATEFROMPARTS(2026, NULL, 1)",
     ["2026-12-17", None]),
    ("SELECT DATEFROMPARTS(2026, 2, 30)", Refused("Cannot construct data type date")),
    ("SELECT TRY_CONVERT(int, 'x'), TRY_CONVERT(int, '12'), TRY_CONVERT(datetime, '15/01/2026'), "
     "CONVERT(varchar(10), TRY_CONVERT(datetime, '15/01/2026', 103), 120), TRY_CONVERT(varchar(2), 'abc')",
     [None, "12", None, "2026-01-15", "ab"]),
    # Outside a call that inserted into an identity column there is no identity of this scope.
    ("SELECT SCOPE_IDENTITY()", [None]),
    # An identity column is the database's to number: no value is given for it
    # while IDENTITY_INSERT is off, and a list-less INSERT leaves it out.
    ("INSERT INTO SHAPPSETTINGS (ID, USERID, VARNAME) VALUES (50, 1, 'x')",
     Refused("Cannot insert explicit value for identity column in table 'SHAPPSETTINGS' when IDENTITY_INSERT is "
             "set to OFF.")),
    ("INSERT INTO dbo.[LOCKOBJECT] (USERID, [ID]) SELECT 1, 60", Refused("Cannot insert explicit value for identity")),
    ("INSERT INTO KV_ADINFOASGUTTERSIZE VALUES (1, 7, 8)",
     Refused("An explicit value for the identity column in table 'KV_ADINFOASGUTTERSIZE' can only be specified when a "
             "column list is used and IDENTITY_INSERT is ON.")),
    ("INSERT INTO KV_ADINFOASGUTTERSIZE VALUES (7, 8)", Refused("not held by the test service: an INSERT without a column list")),
    ("UPDATE SHAPPSETTINGS SET VARVALUE = 'v', ID = 4 WHERE ID = 1", Refused("Cannot update identity column 'ID'.")),
    ("UPDATE SHAPPSETTINGS SET VARVALUE = 'v' WHERE ID = 1", 0),
    ("SELECT DATALENGTH(LOGINNAME), DATALENGTH('ab  '), DATALENGTH(USERID), DATALENGTH(USERMNAME), "
     "DATALENGTH(LASTPASSWORDCHANGE) FROM USRUSERS WHERE USERID = 1", ["3", "4", "4", None, "8"]),
    # An nvarchar takes two bytes a character, trailing blanks too; LEN
    # counts characters without the trailing blanks, whatever the type.
    ("SELECT DATALENGTH(N'abc'), DATALENGTH('abc'), DATALENGTH(N'ab  '), LEN(N'ab  '), LEN('ab  '), DATALENGTH(N''), "
     "DATALENGTH( N'it''s' )", ["6", "3", "8", "2", "2", "0", "8"]),
    ("SELECT DATALENGTH(CAST(LOGINNAME AS nvarchar(10))) FROM USRUSERS",
     Refused("not held by the test service: DATALENGTH of an nvarchar")),
    # ORDER BY a name two items of the select list go by; a derived table's
    # columns each named, once.
    ("SELECT USERID AS X, LOGINNAME AS X FROM USRUSERS ORDER BY X", Refused("Ambiguous column name 'X'.")),
    ("SELECT USERID AS LOGINNAME, LOGINNAME FROM USRUSERS ORDER BY LOGINNAME",
     Refused("Ambiguous column name 'LOGINNAME'.")),
    ("SELECT USERID, USERID FROM USRUSERS WHERE USERID < 3 ORDER BY USERID DESC", ["2", "2", "1", "1"]),
    ("SELECT COUNT(*) FROM (SELECT USERID AS X, LOGINNAME AS X FROM USRUSERS) d",
     Refused("The column 'X' was specified multiple times for 'd'.")),
    ("SELECT COUNT(*) FROM (SELECT USERID, USERID + 1 FROM USRUSERS) d",
     Refused("No column name was specified for column 2 of 'd'.")),
    # A compound select is ordered by its first branch's names or by number.
    ("SELECT LOGINNAME FROM USRUSERS UNION SELECT NAME FROM AOZONES WHERE ID < 7 ORDER BY LOGINNAME DESC",
     ["six", "five", "cy", "bob", "ada"]),
    ("SELECT LOGINNAME FROM USRUSERS UNION SELECT NAME FROM AOZONES ORDER BY NAME",
     Refused("ORDER BY items must appear in the select list if the statement contains a UNION")),
    # Each table of a FROM clause goes by one name; one with an alias by that alone.
    ("SELECT u.USERID FROM USRUSERS u, AOZONES u",
     Refused("The correlation name 'u' is specified multiple times in a FROM clause.")),
    ("SELECT COUNT(*) FROM USRUSERS, USRUSERS", Refused("have the same exposed names")),
    ("SELECT USRUSERS.USERID FROM USRUSERS u", Refused('The multi-part identifier "USRUSERS.USERID" could not be bound.')),
    ("SELECT u.USERID FROM USRUSERS u ORDER BY v.USERID", Refused('The multi-part identifier "v.USERID" could not be bound.')),
    ("SELECT dbo.USRUSERS.USERID FROM dbo.USRUSERS WHERE USERID = 2", ["2"]),
    ("SELECT u.USERID FROM [dbo].USRUSERS u WHERE u.USERID = 2", ["2"]),
    ("SELECT USERID FROM nosuch.USRUSERS", Refused("Invalid object name 'nosuch.USRUSERS'.")),
    # SELECT * of a grouped select names every column of its tables.
    ("SELECT * FROM AOZONES WHERE ID < 7 GROUP BY ID, NAME ORDER BY ID", ["5", "five", "6", "six"]),
    ("SELECT * FROM AOZONES GROUP BY ID", Refused("is invalid in the select list")),
    ("SELECT z.*, COUNT(*) FROM AOZONES z GROUP BY z.ID", Refused("is invalid in the select list")),
    # A GROUP BY item of no column: a number is no position there.
    ("SELECT JOBFUNCTIONID FROM USRUSERS GROUP BY 1",
     Refused("Each GROUP BY expression must contain at least one column that is not an outer reference.")),
    # Written tables named by their aliases, as SQL Server names them.
    ("UPDATE z SET z.NAME = u.LOGINNAME + '!' FROM AOZONES AS z JOIN USRUSERS u ON u.JOBFUNCTIONID = z.ID "
     "WHERE z.ID < 7", 1),
    ("SELECT @@ROWCOUNT", ["1"]),
    ("SELECT ID, NAME FROM AOZONES ORDER BY ID", ["5", "ada!", "6", "six", "7", " 07"]),
    ("DELETE z FROM AOZONES z INNER JOIN USRUSERS u ON u.JOBFUNCTIONID = z.ID WHERE u.USERID = 1", 1),
    ("DELETE FROM AOZONES FROM AOZONES LEFT JOIN USRUSERS u ON u.JOBFUNCTIONID = AOZONES.ID "
     "WHERE u.USERID IS NULL AND AOZONES.ID = 7", 1),
    ("SELECT ID FROM AOZONES", ["6"]),
    # What SQLite refuses too, in SQL Server's words.
    ("SELECT LOGINNAME, USERID FROM USRUSERS ORDER BY USERID, 3",
     Refused("The ORDER BY position number 3 is out of range of the number of items in the select list.")),
    ("INSERT INTO AOZONES (ID, NAME) SELECT USERID + 10 FROM USRUSERS",
     Refused("The select list for the INSERT statement contains fewer items than the insert list.")),
    ("INSERT INTO AOZONES (ID) SELECT USERID + 10, LOGINNAME FROM USRUSERS",
     Refused("The select list for the INSERT statement contains more items than the insert list.")),
    ("INSERT INTO AOZONES (ID, NAME) VALUES (9)",
     Refused("There are more columns in the INSERT statement than values specified in the VALUES clause.")),
    ("INSERT INTO AOZONES VALUES (9)", Refused("Column name or number of supplied values does not match table definition.")),
    ("SELECT USERID FROM USRUSERS WHERE USERID IN (SELECT ID, NAME FROM AOZONES)",
     Refused("Only one expression can be specified in the select list when the subquery is not introduced with EXISTS.")),
    ("SELECT USERID FROM USRUSERS WHERE COUNT(*) > 1", Refused("An aggregate may not appear in the WHERE clause")),
    ("SELECT USERID FROM USRUSERS ORDER BY COUNT(*)",
     Refused("Column 'USRUSERS.USERID' is invalid in the select list because it is not contained in either an "
             "aggregate function or the GROUP BY clause.")),
    ("UPDATE USRUSERS SET USERID = MAX(USERID)",
     Refused("An aggregate may not appear in the set list of an UPDATE statement.")),
    ("SELECT u.USERID FROM USRUSERS u JOIN AOZONES z ON COUNT(*) > 1",
     Refused("An aggregate cannot appear in an ON clause unless it is in a subquery contained in a HAVING clause")),
    ("SELECT MAX(COUNT(*)) FROM USRUSERS GROUP BY JOBFUNCTIONID",
     Refused("Cannot perform an aggregate function on an expression containing an aggregate or a subquery.")),
    ("SELECT COUNT(*) FROM USRUSERS GROUP BY COUNT(*)",
     Refused("Cannot use an aggregate or a subquery in an expression used for the group by list of a GROUP BY clause.")),
    ("SELECT USERID FROM USRUSERS WHERE ROW_NUMBER() OVER (ORDER BY USERID) = 1",
     Refused("Windowed functions can only appear in the SELECT or ORDER BY clauses.")),
    ("INSERT INTO AOZONES (ID, NOSUCH) VALUES (9, 1)", Refused("Invalid column name 'NOSUCH'.")),
]


# Expressions by their types, from each database's manual: casts to each
# type, the branches of CASE, COALESCE and NVL (ISNULL), the columns of a
# UNION, and what the service does not hold, refused as not held.
NOT_HELD = "not held by the test service: "

ORACLE_TYPES = [
    # A CASE's results are of one type: a text and a number are refused.
    ("SELECT CASE WHEN ID = 5 THEN 'x' ELSE 1 END FROM AOZONES", Refused("ORA-00932: inconsistent datatypes")),
    ("SELECT CASE WHEN ID = 5 THEN NAME ELSE ID END FROM AOZONES", Refused("expected CHAR got NUMBER")),
    ("SELECT CASE WHEN ID = 5 THEN NAME END FROM AOZONES ORDER BY ID", ["five", None, None]),
    ("SELECT COALESCE(NAME, 0) FROM AOZONES", Refused("ORA-00932")),
    # NVL converts its second argument to the first's type: a text that is
    # no number fails as it is read; a number is written as a text.
    ("SELECT NVL(JOBFUNCTIONID, 'x') FROM USRUSERS ORDER BY USERID", Refused("ORA-01722")),
    ("SELECT NVL(JOBFUNCTIONID, '-1') FROM USRUSERS ORDER BY USERID", ["5", "9", "-1"]),
    ("SELECT NVL(USERMNAME, 0) FROM USRUSERS ORDER BY USERID", ["0", "J", "0"]),
    # A text compared with a number is read as a number, also between literals.
    ("SELECT ID FROM AOZONES WHERE '5' = 5 AND ID = 5", ["5"]),
    ("SELECT ID FROM AOZONES WHERE 'x' = 5", Refused("ORA-01722")),
    ("SELECT ID FROM AOZONES UNION SELECT NAME FROM AOZONES", Refused("ORA-01790")),
    # No column stands among an INSERT's VALUES, known or not.
    ("INSERT INTO AOZONES (ID, NAME) VALUES (20, NAME)", Refused("ORA-00984: column not allowed here")),
    ("INSERT INTO AOZONES (ID, NAME) VALUES (20, NOSUCH)", Refused("ORA-00984: column not allowed here")),
    # SUM and AVG read a text as a number and take no date; no date is compared with a number.
    ("SELECT SUM(DISTINCT ID), AVG('4') FROM AOZONES", ["18", "4"]),
    ("SELECT SUM(NAME) FROM AOZONES", Refused("ORA-01722")),
    ("SELECT AVG(LASTPASSWORDCHANGE) FROM USRUSERS", Refused("ORA-00932: inconsistent datatypes: expected NUMBER got DATE")),
    ("SELECT COUNT(*) FROM USRUSERS WHERE LASTPASSWORDCHANGE = USERID",
     Refused("ORA-00932: inconsistent datatypes: expected DATE got NUMBER")),
    ("SELECT COUNT(*) FROM USRUSERS WHERE USERID IN (LASTPASSWORDCHANGE)", Refused("ORA-00932")),
    ("SELECT COUNT(*) FROM USRUSERS WHERE USERID NOT BETWEEN LASTPASSWORDCHANGE AND 5", Refused("ORA-00932")),
    ("SELECT COUNT(*) FROM USRUSERS WHERE USERID BETWEEN LASTPASSWORDCHANGE - LASTPASSWORDCHANGE AND 5 "
     "AND LASTPASSWORDCHANGE BETWEEN SYSDATE - 400 AND SYSDATE", ["1"]),
    # An ESCAPE is one character, followed by %, _ or itself only; [ is no class in Oracle.
    ("SELECT COUNT(*) FROM AOZONES WHERE 'a_%' LIKE 'a!_!%' ESCAPE '!' AND NAME LIKE 'f%' ESCAPE '!' "
     "AND NAME NOT LIKE '[f]%'", ["1"]),
    ("SELECT COUNT(*) FROM AOZONES WHERE NAME LIKE 'f!x' ESCAPE '!'",
     Refused("ORA-01424: missing or illegal character following the escape character")),
    ("SELECT COUNT(*) FROM AOZONES WHERE NAME LIKE 'f%' ESCAPE '!!'",
     Refused("ORA-01425: escape character must be character string of length 1")),
    ("SELECT COUNT(*) FROM USRUSERS WHERE LASTPASSWORDCHANGE NOT LIKE '%2026%'", Refused(NOT_HELD + "LIKE of a date")),
    ("SELECT ID, NAME FROM AOZONES WHERE ID = 5 UNION ALL SELECT 8, NULL FROM AOZONES WHERE ID = 5",
     ["5", "five", "8", None]),
    # Casts: to a number as Oracle reads the text, to a text in Oracle's
    # form and within its length, to a type Oracle lacks refused.
    ("SELECT CAST('12.50' AS NUMBER(5,1)), CAST(0.5 AS VARCHAR2(5)), TO_NUMBER('7') FROM AOZONES WHERE ID = 5",
     ["12.5", ".5", "7"]),
    ("SELECT CAST('x' AS NUMBER) FROM AOZONES", Refused("ORA-01722")),
    ("SELECT TO_NUMBER('abc') FROM AOZONES", Refused("ORA-01722")),
    ("SELECT CAST(NAME AS VARCHAR2(3)) FROM AOZONES WHERE ID = 7", Refused("ORA-25137")),
    ("SELECT CAST(ID AS VARCHAR2) FROM AOZONES", Refused("ORA-00906")),
    ("SELECT CAST(ID AS datetime) FROM AOZONES", Refused("ORA-00902: invalid datatype")),
    ("SELECT CAST(ID AS DATE) FROM AOZONES", Refused("ORA-00932: inconsistent datatypes: expected DATE got NUMBER")),
    ("SELECT CAST('2026-01-02' AS DATE) FROM AOZONES", Refused(NOT_HELD + "a cast of a text to DATE")),
    ("SELECT CAST(ID AS TIMESTAMP) FROM AOZONES", Refused(NOT_HELD + "a cast to TIMESTAMP")),
    ("SELECT CAST(12345.6 AS NUMBER(5,2)) FROM AOZONES", Refused("ORA-01438: value larger than specified precision")),
    # CHAR is filled out with blanks and compared so: not held.
    ("SELECT CAST(ID AS CHAR(3)) FROM AOZONES", Refused(NOT_HELD + "a cast to CHAR(3)")),
    # A date written by its format's elements (a name in the element's case, filled out to the longest), an
    # element the service does not hold refused; a text where a number is taken is read as one.
    ("SELECT TO_CHAR(LASTPASSWORDCHANGE, 'Day'), TO_CHAR(LASTPASSWORDCHANGE, 'DD Mon YYYY \"at\" HH24:MI'), "
     "TO_CHAR(LASTPASSWORDCHANGE, 'MONTH') || '|', ABS('-2'), MOD('7', 2), SUBSTR('abc', '2') FROM USRUSERS "
     "WHERE USERID = 1", ["Thursday ", "15 Jan 2026 at 00:00", "JANUARY  |", "2", "1", "bc"]),
    ("SELECT TO_CHAR(LASTPASSWORDCHANGE, 'Q') FROM USRUSERS", Refused(NOT_HELD + "the date format element Q")),
    ("SELECT TO_DATE('2026-02-30', 'YYYY-MM-DD') FROM AOZONES", Refused("ORA-01839: date not valid for month")),
    # An element out of its range is refused by that element.
    ("SELECT TO_DATE('2026-13-02', 'YYYY-MM-DD') FROM AOZONES", Refused("ORA-01843: not a valid month")),
    ("SELECT TO_DATE('2026-12-32', 'YYYY-MM-DD') FROM AOZONES", Refused("ORA-01847: day of month must be between")),
    ("SELECT TO_DATE('2026-12-02 24:00', 'YYYY-MM-DD HH24:MI') FROM AOZONES",
     Refused("ORA-01850: hour must be between 0 and 23")),
    ("SELECT ABS(NAME) FROM AOZONES", Refused("ORA-01722")),
    # ROWNUM numbers the rows as they are read, before ORDER BY sorts them: which come first is not held.
    ("SELECT ID FROM AOZONES WHERE ROWNUM <= 1 ORDER BY ID DESC", Refused(NOT_HELD + "ROWNUM in a select that sorts")),
    ("SELECT ID FROM AOZONES WHERE ROWNUM <> 1", Refused(NOT_HELD + "ROWNUM <> 1")),
    # A limit with a fraction; under OR or NOT ROWNUM numbers rows the others keep, which is not held.
    ("SELECT ID FROM AOZONES WHERE ROWNUM < 2.5", ["5", "6"]),
    ("SELECT ID FROM AOZONES WHERE ID > 5 OR ROWNUM <= 1", Refused(NOT_HELD + "ROWNUM under OR")),
    ("SELECT ID FROM AOZONES WHERE NOT ROWNUM > 1", Refused(NOT_HELD + "ROWNUM under NOT")),
    ("SELECT ROWNUM, ID FROM AOZONES", Refused(NOT_HELD + "ROWNUM other than ROWNUM compared with a number")),
    # A quoted alias keeps its case; a name without quotes is in capitals.
    ("SELECT ID AS \"x\" FROM AOZONES ORDER BY x", Refused('ORA-00904: "X": invalid identifier')),
    # DECODE compares in the type of its first search; a cast rounds a half away from zero; a date is no number.
    ("SELECT DECODE(ID, '5', 'five', 'other'), CAST(1.25 AS NUMBER(4,1)), CAST(-0.5 AS NUMBER(3)) FROM AOZONES "
     "ORDER BY ID", ["five", "1.3", "-1", "other", "1.3", "-1", "other", "1.3", "-1"]),
    ("SELECT DECODE(NAME, 5, 'a', 'b') FROM AOZONES", Refused("ORA-01722")),
    ("SELECT CAST(SYSDATE AS NUMBER) FROM AOZONES", Refused("ORA-00932: inconsistent datatypes: expected NUMBER got DATE")),
    ("SELECT TO_NUMBER(SYSDATE) FROM AOZONES", Refused("ORA-01722")),
    ("SELECT -NAME FROM AOZONES", Refused("ORA-01722")),
    # Functions: by their signature; the dialect's others refused as not held.
    ("SELECT NVL(ID) FROM AOZONES", Refused("ORA-00909: invalid number of arguments")),
    ("SELECT SUBSTR(NAME, 1, 2, 3) FROM AOZONES", Refused("ORA-00909")),
    ("SELECT GREATEST(ID, 6) FROM AOZONES", Refused(NOT_HELD + "the function GREATEST")),
    ("SELECT ROUND(1234.5, -2) FROM AOZONES", Refused(NOT_HELD + "ROUND to -2 places")),
    ("SELECT ROUND(ID / 2), ROUND(2.345, 2) FROM AOZONES WHERE ID = 5", ["3", "2.35"]),
    ("SELECT ROUND(SYSDATE) FROM AOZONES", Refused(NOT_HELD + "ROUND of a date")),
    ("SELECT TRIM(LEADING 'f' FROM NAME) FROM AOZONES", Refused(NOT_HELD + "TRIM(... LEADING ...)")),
    ("SELECT DENSE_RANK(5) WITHIN GROUP (ORDER BY ID) FROM AOZONES", Refused(NOT_HELD + "DENSE_RANK")),
    ("SELECT ID FROM AOZONES WHERE ID ^= 5", Refused(NOT_HELD + "the operator ^")),
    ("SELECT CURRENT_DATE FROM AOZONES", Refused(NOT_HELD + "CURRENT_DATE")),
    # A row's address is no number (SQLite's own key would answer).
    ("SELECT ID FROM AOZONES WHERE ROWID = 1", Refused(NOT_HELD + "the pseudo-column ROWID")),
    # Arithmetic on dates: a number of days added or between two dates; no other.
    ("SELECT TRUNC(LASTPASSWORDCHANGE + 1), LASTPASSWORDCHANGE - LASTPASSWORDCHANGE FROM USRUSERS WHERE USERID = 1",
     ["2026-01-16 00:00:00", "0"]),
    ("SELECT LASTPASSWORDCHANGE + LASTPASSWORDCHANGE FROM USRUSERS", Refused("ORA-00975: date + date not allowed")),
    ("SELECT (LASTPASSWORDCHANGE - 1) * 2 FROM USRUSERS", Refused("ORA-00932: inconsistent datatypes: expected NUMBER "
                                                               "got DATE")),
    ("SELECT 1 - LASTPASSWORDCHANGE FROM USRUSERS", Refused("ORA-00932")),
    # Clauses SQLite has not, or runs otherwise: refused as not held, not by another rule.
    ("SELECT ID FROM AOZONES START WITH ID = 5 CONNECT BY PRIOR ID = ID - 1", Refused(NOT_HELD + "the clause")),
    ("SELECT ID, COUNT(*) FROM AOZONES GROUP BY ROLLUP(ID)", Refused(NOT_HELD + "the clause ROLLUP")),
    # A SET writes a number into a text column as a text (and compares nothing).
    ("UPDATE AOZONES SET NAME = 8 WHERE ID = '7'", 1),
    ("SELECT NAME FROM AOZONES WHERE ID = 7", ["8"]),
    # Arithmetic reads a text as a number, row by row.
    ("SELECT NAME + 1, '2' * ID FROM AOZONES WHERE ID = 7", ["9", "14"]),
    ("SELECT NAME * 2 FROM AOZONES WHERE ID = 5", Refused("ORA-01722")),
    # Every expression has its type: a product, a call's result, a
    # sub-select, a CASE within a CASE, a column a * stands for.
    ("SELECT CASE WHEN ID = 5 THEN NAME ELSE ID * 2 END FROM AOZONES", Refused("expected CHAR got NUMBER")),
    ("SELECT COALESCE(SUBSTR(NAME, 1, 1), (SELECT MAX(USERID) FROM USRUSERS)) FROM AOZONES",
     Refused("ORA-00932")),
    ("SELECT NVL(CASE WHEN ID = 5 THEN LASTPASSWORDCHANGE END, ID - 1) FROM AOZONES, USRUSERS",
     Refused("expected DATE got NUMBER")),
    ("SELECT CASE WHEN ID = 5 THEN NAME ELSE TO_CHAR(ID * 2) || '!' END FROM AOZONES ORDER BY ID",
     ["five", "12!", "14!"]),
    ("SELECT * FROM AOZONES UNION SELECT NAME, ID FROM AOZONES", Refused("ORA-01790")),
    # DECODE and NVL2 give the type of their first result: the others are converted to it.
    ("SELECT DECODE(ID, 5, 'a', 0.5), NVL2(NAME, 'x', 0.25), DECODE(ID, 6, 0.5, '7') FROM AOZONES "
     "WHERE ID IN (5, 6) ORDER BY ID", ["a", "x", "7", ".5", "x", "0.5"]),
    ("SELECT DECODE(ID, 6, 0.5, 'b') FROM AOZONES", Refused("ORA-01722")),
    # A NULL first result makes DECODE's answer a text: the numbers after it are written as Oracle writes them.
    ("SELECT DECODE(ID, 5, NULL, 0.5), DECODE(ID, 5, NULL, ID / 4) || '!' FROM AOZONES ORDER BY ID",
     [None, "!", ".5", "1.5!", ".5", "1.75!"]),
    ("SELECT DECODE(ID, 5, NULL, SYSDATE) FROM AOZONES", Refused(NOT_HELD + "a date written as a text by DECODE")),
    # A name is typed from the select it stands in (a and A are one alias, of two selects), a flag as a number.
    ("SELECT COUNT(*) FROM USRUSERS a WHERE a.JOBFUNCTIONID = (SELECT MAX(A.ID) FROM AOZONES A WHERE A.NAME = 'five') "
     "AND NOT EXISTS (SELECT 1 FROM AOORDERCUSTOMERS J WHERE J.ORDEREDBY = 1)", ["1"]),
    ("SELECT d.* FROM (SELECT ID, NAME FROM AOZONES) d WHERE d.ID = 5 UNION SELECT 1, DUMMY FROM DUAL",
     ["1", "X", "5", "five"]),
    # A number written as a text is Oracle's text of it (TO_CHAR's default):
    # into a text column, joined, or given to a text function.
    ("UPDATE AOZONES SET NAME = 0.5 WHERE ID = 6", 1),
    ("INSERT INTO AOZONES (ID, NAME) SELECT 9, ID / -8 FROM AOZONES WHERE ID = 6", 1),
    ("SELECT NAME, NAME || 0.25, CONCAT(-0.5, 'y'), TO_CHAR(0.125), UPPER(0.5), LENGTH(0.5), NVL(USERMNAME, 0.5), "
     "SUBSTR(10.75, 3) FROM AOZONES, USRUSERS WHERE ID IN (6, 9) AND USERID = 1 ORDER BY ID",
     [".5", ".5.25", "-.5y", ".125", ".5", "2", ".5", ".75", "-.75", "-.75.25", "-.5y", ".125", ".5", "2", ".5",
      ".75"]),
    # A number is shown as a number whatever its size (dates are numbers of days here too), and a
    # sum of decimals as the decimal it is, not with a double's error.
    ("SELECT 2450000.5, SUM(2450000.5), TO_CHAR(2450000.5), 'x' || 2450000.5, 0.1 + 0.2, 1 / 4 FROM DUAL",
     ["2450000.5", "2450000.5", "2450000.5", "x2450000.5", "0.3", "0.25"]),
    # || binds as + and - do, after * and /: a product beside it is its operand whole.
    ("SELECT 'x' || USERID / 2 || 'y', USERID * 3 || 'a', -1 || 'a' FROM USRUSERS WHERE USERID = 1",
     ["x.5y", "3a", "-1a"]),
    ("SELECT 1 + 2 || 3 FROM DUAL", Refused(NOT_HELD)),
    # Written out in full, never with an exponent; past a double's 15 digits not held.
    ("SELECT 9999999999999999999 + 1, 1E-7, 1.1 * 1.1 FROM DUAL", ["10000000000000000000", "0.0000001", "1.21"]),
    ("SELECT 123456789012345678901234567890 FROM DUAL", Refused(NOT_HELD + "a number of more than 15")),
    # A comparison's side is its whole expression: a joined text is a text, a sum a number.
    ("SELECT ID FROM AOZONES WHERE 'x' || ID = 'x5' AND ID + 1 = '6' AND '10' = ID * 2", ["5"]),
    ("SELECT ID FROM AOZONES WHERE NAME || ID = 5", Refused("ORA-01722")),
    # A simple CASE's operand and the values it is compared with are of one type.
    ("SELECT CASE ID WHEN 5 THEN 'five' WHEN '6' THEN 'six' END FROM AOZONES",
     Refused("ORA-00932: inconsistent datatypes: expected NUMBER got CHAR")),
    ("SELECT CASE NAME WHEN 5 THEN 'five' END FROM AOZONES", Refused("expected CHAR got NUMBER")),
    ("SELECT CASE NAME WHEN 'x' THEN 1 ELSE CASE ID WHEN 5 THEN 2 END END FROM AOZONES WHERE ID = 5", ["2"]),
    ("SELECT ID, NAME FROM AOZONES UNION SELECT ID FROM AOZONES",
     Refused("ORA-01789: query block has incorrect number of result columns")),
    # NVL and NVL2 convert to their first result's type: a text after a date is read by the session's
    # format, after a number as a number; a date beside a number is refused.
    ("SELECT NVL(LASTPASSWORDCHANGE, 'x') FROM USRUSERS", Refused("ORA-01858")),
    ("SELECT TO_CHAR(NVL(LASTPASSWORDCHANGE, '01-FEB-26'), 'YYYY-MM-DD'), NVL2(USERMNAME, 1, '2') FROM USRUSERS "
     "WHERE USERID IN (1, 3) ORDER BY USERID", ["2026-01-15", "2", "2026-02-01", "2"]),
    ("SELECT NVL2(USERMNAME, 1, 'x') FROM USRUSERS", Refused("ORA-01722")),
    ("SELECT NVL2(USERMNAME, SYSDATE, 2) FROM USRUSERS", Refused("ORA-00932: inconsistent datatypes: expected DATE")),
    # A precision without a scale bounds the whole places too.
    ("SELECT CAST(999.4 AS NUMBER(3)) FROM DUAL", ["999"]),
    ("SELECT CAST(12345 AS NUMBER(3)) FROM DUAL", Refused("ORA-01438")),
    # A DATE has no hour for EXTRACT; a TIMESTAMP has.
    ("SELECT EXTRACT(HOUR FROM LASTPASSWORDCHANGE) FROM USRUSERS", Refused("ORA-30076")),
    ("SELECT EXTRACT(HOUR FROM TIMESTAMP '2026-01-02 10:11:12'), EXTRACT(YEAR FROM DATE '2026-01-02') FROM DUAL",
     ["10", "2026"]),
    # TO_DATE gives a DATE whatever its format (the same as a timestamp literal's).
    ("SELECT EXTRACT(HOUR FROM TO_DATE('2026-01-02 10:11:12', 'YYYY-MM-DD HH24:MI:SS')) FROM DUAL",
     Refused("ORA-30076")),
    ("SELECT EXTRACT(MINUTE FROM TIMESTAMP '2026-01-02 10:11:12'), EXTRACT(SECOND FROM SYSDATE) FROM DUAL",
     Refused("ORA-30076")),
    # A timestamp in arithmetic or behind a derived column, and a call after
    # EXTRACT's FROM, are held to the same rules as anywhere else.
    ("SELECT EXTRACT(HOUR FROM TIMESTAMP '2026-01-02 10:11:12' + 1) FROM DUAL",
     Refused(NOT_HELD + "EXTRACT(HOUR FROM a timestamp")),
    ("SELECT EXTRACT(HOUR FROM T) FROM (SELECT TIMESTAMP '2026-01-02 10:11:12' T FROM DUAL)",
     Refused(NOT_HELD + "EXTRACT(HOUR FROM a timestamp")),
    ("SELECT EXTRACT(HOUR FROM CAST(SYSDATE AS TIMESTAMP)) FROM DUAL", Refused(NOT_HELD + "a cast to TIMESTAMP")),
    ("SELECT EXTRACT(YEAR FROM TO_TIMESTAMP('2026', 'YYYY')) FROM DUAL", Refused(NOT_HELD + "the function TO_TIMESTAMP")),
    # A number is a decimal: TRUNC and MOD of a product or of decimals are
    # exact (a double's 1.005 * 1000 is 1004.99...).
    ("SELECT TRUNC(1.005 * 1000), TRUNC(-0.29 * 100), TRUNC(1 / 3, 5), MOD(0.3, 0.1), MOD(4.35 * 100, 7), "
     "MOD(-7.5, 2), MOD(-7, 2), MOD(7, 0) FROM DUAL", ["1005", "-29", "0.33333", "0", "1", "-1.5", "-1", "7"]),
    # REGEXP_LIKE is a condition, no value; a form of a function the database has and the service does not
    # hold is not held, not too many arguments; an occurrence below 1 is out of range.
    ("SELECT REGEXP_LIKE(NAME, 'f') FROM AOZONES", Refused('ORA-00904: "REGEXP_LIKE": invalid identifier')),
    ("SELECT CASE WHEN REGEXP_LIKE(NAME, '^f') THEN 1 ELSE 0 END FROM AOZONES WHERE ID = 5 AND (REGEXP_LIKE(NAME, "
     "'e$') OR NOT REGEXP_LIKE(NAME, 'x'))", ["1"]),
    ("SELECT TO_NUMBER('1,234', '9,999') FROM DUAL", Refused(NOT_HELD + "TO_NUMBER with 2 arguments")),
    ("SELECT TO_NUMBER('1', '9', 'x', 'y') FROM DUAL", Refused("ORA-00909")),
    ("SELECT INSTR('abc', 'b', 1, 0) FROM DUAL", Refused("ORA-01428: argument '0' is out of range")),
    # An argument given as NULL (or an empty text) is no argument left out: the answer is NULL.
    ("SELECT TO_CHAR(SYSDATE, NULL), TO_CHAR(5, ''), TO_DATE('2026', NULL), TRUNC(5.5, NULL), SUBSTR('abc', 1, NULL), "
     "SUBSTR('abc', 2, 1) FROM DUAL", [None, None, None, None, None, "b"]),
    # A quoted alias may be a reserved word; the statement's own keywords are no names.
    ("SELECT USERID AS \"select\", LOGINNAME \"from\" FROM USRUSERS WHERE USERID = 1 ORDER BY \"from\"",
     ["1", "ada"]),
]

SQLSERVER_TYPES = [
    # A date text cast to datetime is that moment (not the leading number).
    ("SELECT CAST('2026-01-02 10:00:00' AS datetime), CAST('2026-01-02 10:00:00' AS date) FROM AOZONES "
     "WHERE ID = 5", ["2026-01-02 10:00:00", "2026-01-02 00:00:00"]),
    ("SELECT CAST('garbage' AS datetime) FROM AOZONES", Refused("Conversion failed when converting date and/or time")),
    ("SELECT CAST(ID AS number) FROM AOZONES", Refused("Type number is not a defined system type.")),
    ("SELECT CONVERT(varchar2(5), ID) FROM AOZONES", Refused("Type varchar2(5) is not a defined system type.")),
    ("SELECT CAST(ID AS datetime2) FROM AOZONES", Refused(NOT_HELD + "a cast to datetime2")),
    # Number literals are decimals, exact: cut to an int, 4.35 * 100 is 435; a float (E) is a double.
    ("SELECT CAST(4.35 * 100 AS int), CONVERT(int, 1.005 * 1000), TRY_CONVERT(int, -(0.29 * 100)), "
     "CAST(4.35E0 * 100 AS int), CAST(7.9 AS int)", ["435", "1005", "-29", "434", "7"]),
    ("SELECT CONVERT(money, ID) FROM AOZONES", Refused(NOT_HELD + "a cast to money")),
    # CASE, COALESCE and ISNULL take the type of highest precedence: a
    # number's, to which a text is converted as it is reached.
    ("SELECT CASE WHEN ID = 5 THEN '7' ELSE 1 END FROM AOZONES ORDER BY ID", ["7", "1", "1"]),
    ("SELECT CASE WHEN ID = 9 THEN 'x' ELSE 1 END FROM AOZONES ORDER BY ID", ["1", "1", "1"]),
    ("SELECT CASE WHEN ID = 5 THEN 'x' ELSE 1 END FROM AOZONES ORDER BY ID",
     Refused("Conversion failed when converting the varchar value 'x' to data type int.")),
    ("SELECT COALESCE(USERMNAME, 0) FROM USRUSERS ORDER BY USERID",
     Refused("Conversion failed when converting the varchar value 'J' to data type int.")),
    ("SELECT ISNULL(JOBFUNCTIONID, '-1'), COALESCE(USERMNAME, '') FROM USRUSERS ORDER BY USERID",
     ["5", "", "9", "J", "-1", ""]),
    ("SELECT ISNULL(JOBFUNCTIONID, 'none') FROM USRUSERS ORDER BY USERID",
     Refused("Conversion failed when converting the varchar value 'none' to data type int.")),
    ("SELECT CASE ID WHEN 5 THEN '2026-01-02' ELSE LASTPASSWORDCHANGE END FROM USRUSERS, AOZONES "
     "WHERE USERID = 1 ORDER BY ID", ["2026-01-02 00:00:00", "2026-01-15 00:00:00", "2026-01-15 00:00:00"]),
    # A compound's column has the type of highest precedence among its branches': a text is converted to it.
    ("SELECT ID FROM AOZONES UNION SELECT NAME FROM AOZONES",
     Refused("Conversion failed when converting the varchar value 'five' to data type int.")),
    ("SELECT 1 UNION SELECT '2' UNION SELECT 3 ORDER BY 1 DESC", ["3", "2", "1"]),
    ("SELECT MAX(LASTPASSWORDCHANGE) FROM USRUSERS UNION SELECT '2020-01-01' ORDER BY 1", ["2020-01-01 00:00:00",
                                                                                          "2026-01-15 00:00:00"]),
    ("SELECT '3' UNION ALL SELECT 1.5", Refused(NOT_HELD + "a UNION whose column 1")),
    ("INSERT INTO AOZONES (ID, NAME) VALUES (20, NAME)",
     Refused('The name "NAME" is not permitted in this context.')),
    # The bitwise operators take integers only: no text is read as a number for them, nor is a decimal taken;
    # ABS and a sign hold to the integer's type (a literal past int's range is a decimal).
    ("SELECT ID & 4, ID | 2, ID ^ 1, ~ID, ABS(-2147483648) FROM AOZONES WHERE ID = 5", ["4", "7", "4", "-6",
                                                                                     "2147483648"]),
    ("SELECT 'a' & 1 FROM AOZONES", Refused("The data types varchar and int are incompatible in the '&' operator.")),
    ("SELECT NAME | 1 FROM AOZONES", Refused("The data types varchar and int are incompatible in the '|' operator.")),
    ("SELECT 1.5 ^ ID FROM AOZONES", Refused("The data types numeric and int are incompatible in the '^' operator.")),
    ("SELECT ~NAME FROM AOZONES", Refused("Operand data type varchar is invalid for ~ operator.")),
    # SUM and AVG take no text nor date, whatever the text holds; a number compared with a date is not held.
    ("SELECT AVG('5') FROM AOZONES", Refused("Operand data type varchar is invalid for avg operator.")),
    ("SELECT SUM(NAME) FROM AOZONES", Refused("Operand data type varchar is invalid for sum operator.")),
    ("SELECT SUM(LASTPASSWORDCHANGE) FROM USRUSERS", Refused("Operand data type datetime is invalid for sum operator.")),
    ("SELECT COUNT(*) FROM USRUSERS WHERE LASTPASSWORDCHANGE > 20260101",
     Refused(NOT_HELD + "a number compared with a date")),
    ("SELECT COUNT(*) FROM USRUSERS WHERE LASTPASSWORDCHANGE NOT IN (1, 2)",
     Refused(NOT_HELD + "a number compared with a date")),
    ("SELECT COUNT(*) FROM USRUSERS WHERE USERID BETWEEN 1 AND LASTPASSWORDCHANGE",
     Refused(NOT_HELD + "a number compared with a date")),
    ("SELECT TOP 50 PERCENT ID FROM AOZONES ORDER BY ID", Refused(NOT_HELD + "TOP ... PERCENT")),
    # % keeps a decimal's fraction and the dividend's sign; a datetime begins in 1753 (the service holds 1900 on).
    ("SELECT -7 % -3, 7.5 % 2, -7.5 % 2, 1 + ID % 1.5 * 2 FROM AOZONES WHERE ID = 5", ["-1", "1.5", "-1.5", "2.0"]),
    ("SELECT 0.3 % 0.1, 4.35 * 100 % 7, 7.5 % -2", ["0.0", "1.00", "1.5"]),
    ("SELECT 7.5 % 0 FROM AOZONES", Refused("Divide by zero error encountered.")),
    ("SELECT CAST('1752-12-31' AS datetime) FROM AOZONES",
     Refused("The conversion of a varchar data type to a datetime data type resulted in an out-of-range value.")),
    ("SELECT CAST('1800-01-01' AS datetime) FROM AOZONES", Refused(NOT_HELD + "a datetime before 1900")),
    ("SELECT COUNT(*) FROM USRUSERS WHERE LASTPASSWORDCHANGE LIKE '%2026%'", Refused(NOT_HELD + "LIKE of a date")),
    ("SELECT ABS(CAST(-2147483648 AS int)) FROM AOZONES",
     Refused("Arithmetic overflow error converting expression to data type int.")),
    ("SELECT -CAST(-2147483648 AS int) FROM AOZONES",
     Refused("Arithmetic overflow error converting expression to data type int.")),
    ("SELECT ID FROM AOZONES WHERE '5' = 5 AND ID = 5", ["5"]),
    ("SELECT ID FROM AOZONES WHERE 'x' = 5",
     Refused("Conversion failed when converting the varchar value 'x' to data type int.")),
    # Functions: by their signature; the dialect's others refused as not held.
    ("SELECT LEN(NAME, 1) FROM AOZONES", Refused("The len function requires 1 argument(s).")),
    ("SELECT CHARINDEX('a') FROM AOZONES", Refused("The charindex function requires 2 to 3 arguments.")),
    ("SELECT IIF(ID = 5, 1, 0) FROM AOZONES", Refused(NOT_HELD + "the function IIF")),
    ("SELECT ROUND(ID, 1) FROM AOZONES", Refused(NOT_HELD + "the function ROUND")),
    ("SELECT ROW_NUMBER() OVER (ORDER BY ID DESC) FROM AOZONES ORDER BY ID", ["3", "2", "1"]),
    ("SELECT CURRENT_TIMESTAMP FROM AOZONES", Refused(NOT_HELD + "CURRENT_TIMESTAMP")),
    ("SELECT z.ROWID, ID AS OID FROM AOZONES z", Refused("Invalid column name 'ROWID'.")),
    # Arithmetic on dates: days added; a date minus a date is a date there, not held.
    ("SELECT LASTPASSWORDCHANGE + 1 FROM USRUSERS WHERE USERID = 1", ["2026-01-16 00:00:00"]),
    ("SELECT GETDATE() - 1 - LASTPASSWORDCHANGE FROM USRUSERS", Refused(NOT_HELD + "a date minus a date")),
    ("SELECT (LASTPASSWORDCHANGE - GETDATE()) * 24 FROM USRUSERS",
     Refused("Operand data type datetime is invalid for multiply operator.")),
    ("SELECT ID FROM AOZONES FOR XML PATH", Refused(NOT_HELD + "the clause FOR XML")),
    ("SELECT z.ID FROM AOZONES z CROSS APPLY (SELECT TOP 1 USERID FROM USRUSERS) u",
     Refused(NOT_HELD + "the clause CROSS APPLY")),
    # Every expression has its type: a product, a sub-select, a column a * stands for.
    ("SELECT CASE WHEN ID = 5 THEN 'x' ELSE ID * 2 END FROM AOZONES ORDER BY ID",
     Refused("Conversion failed when converting the varchar value 'x' to data type int.")),
    ("SELECT COALESCE(NAME, (SELECT MAX(USERID) FROM USRUSERS)) FROM AOZONES",
     Refused("Conversion failed when converting the varchar value 'five' to data type int.")),
    ("SELECT ID FROM AOZONES UNION SELECT * FROM (SELECT NAME FROM AOZONES) d",
     Refused(NOT_HELD + "a UNION whose column 1")),
    ("SELECT COUNT(*) FROM USRUSERS a WHERE a.JOBFUNCTIONID = (SELECT MAX(A.ID) FROM AOZONES A WHERE A.NAME = 'five') "
     "AND NOT EXISTS (SELECT 1 FROM AOORDERCUSTOMERS J WHERE J.ORDEREDBY = 1)", ["1"]),
    ("SELECT CASE WHEN ID = 5 THEN NAME ELSE CONVERT(varchar(5), ID * 2) + '!' END FROM AOZONES ORDER BY ID",
     ["five", "12!", "14!"]),
    # A decimal is answered with the places of its type, by T-SQL's rules of
    # precision and scale for each operator, cast, branch and aggregate.
    ("SELECT 1.50 * 2, 10 / 4, 10 / 4.0, 0.1 + 0.25, CAST(5 AS decimal(5,2)), CAST(ID AS numeric(6, 3)) / 3, "
     "ID * 1.5, 1e0 * 1.5, ID % 4.00, SUM(ID * 0.10) FROM AOZONES WHERE ID = 5 GROUP BY ID",
     ["3.00", "2", "2.500000", "0.35", "5.00", "1.66666666666667", "7.5", "1.5", "1.00", "0.50"]),
    ("SELECT CASE WHEN ID = 5 THEN 1.5 ELSE 2 END, COALESCE(NULL, 0.125) FROM AOZONES ORDER BY ID",
     ["1.5", "0.125", "2.0", "0.125", "2.0", "0.125"]),
    ("SELECT 2.5 UNION SELECT 1.125 ORDER BY 1", ["1.125", "2.500"]),
    # A number written into a text column is SQL Server's text of its type:
    # a decimal with the places written, a float in six digits.
    ("UPDATE AOZONES SET NAME = 0.50 WHERE ID = 6", 1),
    ("INSERT INTO AOZONES (ID, NAME) VALUES (9, 1234567e0), (10, 12)", 2),
    ("SELECT NAME FROM AOZONES WHERE ID IN (6, 9, 10) ORDER BY ID", ["0.50", "1.23457e+006", "12"]),
    ("SELECT CONVERT(varchar(10), 1.50), CAST(ID * 0.5 AS varchar(10)), CONVERT(varchar(12), ID * 1e0 / 7), "
     "CAST(ID AS varchar(5)) FROM AOZONES WHERE ID = 5", ["1.50", "2.5", "0.714286", "5"]),
    ("INSERT INTO AOZONES (ID, NAME) SELECT 11, ID / 4.0 FROM AOZONES WHERE ID = 6", 1),
    ("INSERT INTO AOZONES (ID, NAME) SELECT 12, ID * 1e0 / 7 FROM AOZONES WHERE ID = 6", 1),
    ("SELECT NAME FROM AOZONES WHERE ID > 10 ORDER BY ID", ["1.500000", "0.857143"]),
    # A cast holds its type's range and length (an integer too long for a char or varchar shows as *), a
    # float divides as one; text functions by their own rules, a number given to one written by its type
    # first; DATEADD cuts a fraction off; no constant sorts, and COALESCE has a value that is no NULL constant.
    ("SELECT CAST(ID * 2 AS char(1)), CAST(ID * 2 AS varchar(1)), CAST(ID AS char(3)) + '|', CAST(ID AS float) / 2, "
     "LEN(12.50), LEN(ID * 1.50), CHARINDEX('', NAME), RIGHT(NAME, 9), SUBSTRING(NAME, -1, 3), "
     "DATEADD(day, 1.7, '2026-01-31') FROM AOZONES WHERE ID = 5",
     ["*", "*", "5  |", "2.5", "5", "4", "0", "five", "f", "2026-02-01 00:00:00"]),
    ("SELECT CAST(12345.6 AS decimal(5,2)) FROM AOZONES",
     Refused("Arithmetic overflow error converting numeric to data type numeric.")),
    ("SELECT CAST('1234' AS numeric(4,1)) FROM AOZONES",
     Refused("Arithmetic overflow error converting varchar to data type numeric.")),
    ("SELECT CAST(300 AS tinyint) FROM AOZONES", Refused("Arithmetic overflow error for data type tinyint, value = 300.")),
    ("SELECT CAST(3000000000 AS int) FROM AOZONES",
     Refused("Arithmetic overflow error converting expression to data type int.")),
    ("SELECT CAST(ID * 2 AS nvarchar(1)) FROM AOZONES",
     Refused("Arithmetic overflow error converting expression to data type nvarchar.")),
    ("SELECT CAST(12.5 AS varchar(2)) FROM AOZONES", Refused("Arithmetic overflow error converting numeric to data type varchar.")),
    ("SELECT LEFT(NAME, -1) FROM AOZONES", Refused("Invalid length parameter passed to the left function.")),
    ("SELECT SUBSTRING(NAME, 1, -1) FROM AOZONES", Refused("Invalid length parameter passed to the substring function.")),
    ("SELECT DATEADD(day, 'x', '2026-01-31') FROM AOZONES",
     Refused("Conversion failed when converting the varchar value 'x' to data type int.")),
    ("SELECT COALESCE(NULL, NULL) FROM AOZONES",
     Refused("At least one of the arguments to COALESCE must be an expression that is not the NULL constant.")),
    ("SELECT ID FROM AOZONES ORDER BY ID, 'x'",
     Refused("A constant expression was encountered in the ORDER BY list, position 2.")),
    ("SELECT ABS(NAME) FROM AOZONES", Refused("Error converting data type varchar to float.")),
    ("SELECT DATEDIFF(day, NAME, GETDATE()) FROM AOZONES",
     Refused("Conversion failed when converting date and/or time from character string.")),
    ("SELECT DATEADD(week, 1, GETDATE()) FROM AOZONES", Refused(NOT_HELD + "DATEADD by the part week")),
    ("SELECT CONVERT(decimal(4,1), '1.25'), CAST(-1.25 AS decimal(4,1)) FROM AOZONES WHERE ID = 5", ["1.3", "-1.3"]),
    ("SELECT CONVERT(int, GETDATE()) FROM AOZONES", Refused(NOT_HELD + "a cast of a datetime to a number")),
    # An integer's arithmetic holds to its type.
    ("SELECT ID * 1000000000 FROM AOZONES", Refused("Arithmetic overflow error converting expression to data type int.")),
    ("SELECT -NAME FROM AOZONES", Refused("Operand data type varchar is invalid for minus operator.")),
    # A text among a COALESCE's numbers is converted to their type (an int here), not by how the names are written.
    ("SELECT LEN(COALESCE(u.JOBFUNCTIONID, '-1')), COALESCE(u.JOBFUNCTIONID, '-1') + 0.5 FROM USRUSERS u "
     "ORDER BY u.USERID", ["1", "5.5", "1", "9.5", "2", "-0.5"]),
    ("SELECT CAST(2450000.5 AS float) FROM AOZONES WHERE ID = 5", ["2450000.5"]),
    # A simple CASE and NULLIF compare as = does: a text beside a number is read as a number.
    ("SELECT CASE 1 WHEN '1' THEN 'a' END, CASE ID WHEN '6' THEN 'six' ELSE 'other' END, NULLIF(ID, '5') "
     "FROM AOZONES WHERE ID < 8 ORDER BY ID", ["a", "other", None, "a", "six", "6", "a", "other", "7"]),
    ("SELECT CASE NAME WHEN 5 THEN 'five' END FROM AOZONES",
     Refused("Conversion failed when converting the varchar value 'five' to data type int.")),
    ("SELECT NULLIF(ID, 'x') FROM AOZONES",
     Refused("Conversion failed when converting the varchar value 'x' to data type int.")),
    ("SELECT NULLIF('5', ID) FROM AOZONES", Refused(NOT_HELD)),
    ("SELECT ID FROM AOZONES UNION ALL SELECT ID, NAME FROM AOZONES",
     Refused("All queries combined using a UNION, INTERSECT or EXCEPT operator must have an equal number")),
    # A text function reads a date as its default text, as CAST to a text writes it.
    ("SELECT LEN(LASTPASSWORDCHANGE), LEFT(LASTPASSWORDCHANGE, 3), UPPER(LASTPASSWORDCHANGE), "
     "CHARINDEX('2026', LASTPASSWORDCHANGE) FROM USRUSERS WHERE USERID = 1", ["19", "Jan", "JAN 15 2026 12:00AM", "8"]),
    ("SELECT ISNULL(USERMNAME, LASTPASSWORDCHANGE) FROM USRUSERS", Refused(NOT_HELD)),
    # An empty text is 1 January 1900; a form of a date the service does not read is not held.
    ("SELECT CAST('' AS datetime), CONVERT(date, ' ') FROM AOZONES WHERE ID = 5",
     ["1900-01-01 00:00:00", "1900-01-01 00:00:00"]),
    ("SELECT CAST('May 6 2026' AS datetime) FROM AOZONES", Refused(NOT_HELD)),
    ("SELECT CAST('2026-13-01' AS datetime) FROM AOZONES",
     Refused("Conversion failed when converting date and/or time from character string.")),
    ("SELECT CAST(1234 AS decimal(3)) FROM AOZONES", Refused("Arithmetic overflow error converting")),
    # CHOOSE's index and STR's length are converted to an int as the database converts them.
    ("SELECT CHOOSE('2', 'a', 'b'), STR(5, '4') FROM AOZONES WHERE ID = 5", ["b", "   5"]),
    ("SELECT CHOOSE(NAME, 'a') FROM AOZONES",
     Refused("Conversion failed when converting the varchar value 'five' to data type int.")),
    # The week of the year, weeks beginning on Sunday.
    ("SELECT DATEPART(week, '2026-01-03'), DATEPART(wk, '2026-01-04'), DATEPART(ww, '2026-12-31') FROM AOZONES "
     "WHERE ID = 5", ["1", "2", "53"]),
    ("SELECT DATEPART(ms, GETDATE()) FROM AOZONES", Refused(NOT_HELD)),
]

# SQLite's own words: never a database's.
SQLITE_WORDS = ("no such function", "user-defined function raised exception", "syntax error",
                "wrong number of arguments", "no such column", "no such table", "constraint failed")


class DialectRulesTests(unittest.TestCase):
    def make_db(self, dialect):
        with open(os.path.join(os.path.dirname(os.path.abspath(SCRIPT)), "schema.sql")) as schema:
            db = kvsql.Database(":memory:", dialect, schema.read())
        for sql in SETUP:
            db.raw(sql)
        return db

    def run_table(self, dialect, table):
        db = self.make_db(dialect)
        for sql, expected in table:
            with self.subTest(dialect=dialect, sql=sql):
                if isinstance(expected, Refused):
                    with self.assertRaises(kvsql.SqlError) as caught:
                        if sql.lstrip().upper().startswith("SELECT"):
                            db.query(sql)
                        else:
                            db.execute(sql)
                    self.assertIn(expected.part, str(caught.exception))
                elif sql.lstrip().upper().startswith("SELECT"):
                    names, rows = db.query(sql)
                    self.assertEqual(expected, [v for row in rows for v in row])
                    if '"Login name"' in sql:
                        self.assertEqual(["Login_x0020_name"], names)
                else:
                    self.assertEqual(expected, db.execute(sql))

    def test_oracle(self):
        self.run_table("oracle", ORACLE)

    def test_sqlserver(self):
        self.run_table("sqlserver", SQLSERVER)

    def test_expressions_by_their_types_in_oracle(self):
        self.run_table("oracle", ORACLE_TYPES)

    def test_expressions_by_their_types_in_sqlserver(self):
        self.run_table("sqlserver", SQLSERVER_TYPES)

    def test_every_function_is_held_or_refused_without_sqlites_words(self):
        # Each built-in function name of the dialect's database, and each of
        # SQLite's, called as a client would: a name the service holds runs
        # by its rule or is refused in the database's words; any other is
        # refused as not held (the dialect has it) or as the database refuses
        # an unknown name; none reaches SQLite's own function of that name.
        sqlite_names = {row[0].upper() for row in kvsql.sqlite3.connect(":memory:").execute(
            "SELECT name FROM pragma_function_list")}
        for dialect in ("oracle", "sqlserver"):
            db = self.make_db(dialect)
            held = kvheld.HELD_FUNCTIONS[dialect]
            for name in sorted((kvheld.dialect_functions(dialect) | sqlite_names) - set(held)):
                if not re.match(r"^[A-Z_][A-Z0-9_]*$", name) or name in ("CAST", "EXTRACT", "TRIM", "CURRENT_TIMESTAMP"):
                    continue
                with self.subTest(dialect=dialect, name=name):
                    with self.assertRaises(kvsql.SqlError) as caught:
                        db.query("SELECT %s(ID) FROM AOZONES" % name)
                    message = str(caught.exception)
                    if name in kvheld.dialect_functions(dialect):
                        self.assertIn(NOT_HELD, message)
                    for words in SQLITE_WORDS:
                        self.assertNotIn(words, message)

    def test_an_expression_whose_type_is_not_known_is_refused_as_not_held(self):
        # Where the answer depends on a type the service cannot work out, it
        # refuses; a name no table has is the database's own refusal first.
        gate = kvheld.Gate("sqlserver", {"T": {"A": "int"}}, kvsql.SqlError)
        for sql in ("SELECT CASE WHEN A = 1 THEN x.B ELSE 1 END FROM T", "SELECT x.B + 1 FROM T",
                    "SELECT A FROM T UNION SELECT x.B FROM T", "SELECT CAST(x.B AS int) FROM T",
                    "SELECT A FROM T WHERE x.B = 'x'"):
            with self.subTest(sql=sql):
                refusal = gate.check(kvsql._join_split_operators(kvsql.tokenize(sql)))
                self.assertTrue(refusal and refusal.startswith(NOT_HELD + "the type of "), refusal)
                self.assertIn("B", refusal)
        self.assertIsNone(gate.check(kvsql.tokenize("SELECT CASE WHEN A = 1 THEN A * 2 ELSE -A END FROM T")))
        for dialect, words in (("oracle", "ORA-00904"), ("sqlserver", "Invalid column name 'NOSUCH'.")):
            with self.assertRaises(kvsql.SqlError) as caught:
                self.make_db(dialect).query("SELECT CASE WHEN ID = 5 THEN NOSUCH ELSE 1 END FROM AOZONES")
            self.assertIn(words, str(caught.exception))

    def test_what_sqlite_alone_refuses_is_never_told_in_its_words(self):
        db = self.make_db("sqlserver")
        with mock.patch.object(kvsql, "translate", return_value="SELECT NOSUCHFN(1)"):
            with self.assertRaises(kvsql.SqlError) as caught:
                db.query("SELECT ID FROM AOZONES")
        self.assertTrue(str(caught.exception).startswith(NOT_HELD), caught.exception)
        for dialect, words in (("oracle", "ORA-00001: unique constraint (AOZONES.ID) violated"),
                               ("sqlserver", "Cannot insert duplicate key in object 'dbo.AOZONES'")):
            with self.assertRaises(kvsql.SqlError) as caught:
                self.make_db(dialect).execute("INSERT INTO AOZONES (ID, NAME) VALUES (5, 'again')")
            self.assertIn(words, str(caught.exception))

    def test_a_writes_unknown_name_is_refused_before_sqlite_reads_it(self):
        for dialect, words in (("oracle", 'ORA-00904: "NOSUCH": invalid identifier'),
                               ("sqlserver", "Invalid column name 'NOSUCH'.")):
            db = self.make_db(dialect)
            for sql in ("UPDATE AOZONES SET NAME = 'x' WHERE NOSUCH = 1", "UPDATE AOZONES SET NOSUCH = 'x'",
                        "UPDATE AOZONES SET NAME = NOSUCH", "DELETE FROM AOZONES WHERE NOSUCH = 1",
                        "INSERT INTO AOZONES (ID, NOSUCH) VALUES (20, 'x')"):
                with self.subTest(dialect=dialect, sql=sql):
                    with self.assertRaises(kvsql.SqlError) as caught:
                        db.check(sql)
                    self.assertIn(words, str(caught.exception))
            self.assertEqual(1, db.execute("UPDATE AOZONES SET NAME = UPPER(NAME) WHERE ID = 5 AND NAME IS NOT NULL"))

    def test_a_key_the_database_does_not_number_is_never_null(self):
        # SQLite numbers an INTEGER PRIMARY KEY left out or NULL; the databases refuse the NULL, and number
        # only an identity column (SQL Server's).
        for dialect, words in (("oracle", "ORA-01400: cannot insert NULL into (AOZONES.ID)"),
                               ("sqlserver", "Cannot insert the value NULL into column 'ID', table 'AOZONES'")):
            db = self.make_db(dialect)
            for sql in ("INSERT INTO AOZONES (NAME) VALUES ('n')", "INSERT INTO AOZONES (ID, NAME) VALUES (NULL, 'n')",
                        "INSERT INTO AOZONES VALUES (NULL, 'n')", "INSERT INTO AOZONES (NAME) SELECT NAME FROM AOZONES"):
                with self.subTest(dialect=dialect, sql=sql):
                    with self.assertRaises(kvsql.SqlError) as caught:
                        db.execute(sql)
                    self.assertIn(words, str(caught.exception))
            self.assertEqual(1, db.execute("INSERT INTO AOZONES (NAME, ID) SELECT 'x', 40 FROM AOZONES WHERE ID = 5"))
            self.assertEqual(1, db.execute("INSERT INTO SHAPPSETTINGS (USERID, VARNAME) VALUES (1, 'x')"))
            # The locks' keys are the database's to number, as the client's inserts leave them out.
            self.assertEqual(1, db.execute("INSERT INTO LOCKOBJECT (OBJECTTYPE, OBJECTID, USERID) VALUES (1, 2, 3)"))
            self.assertEqual([["3"]], db.query("SELECT COUNT(*) FROM AOZONES WHERE ID < 8")[1])

    def test_a_compounds_converted_column_keeps_its_name(self):
        db = self.make_db("sqlserver")
        db.raw("INSERT INTO AOZONES (ID, NAME) VALUES (8, '12')")
        self.assertEqual((["NAME", "ID"], [["12", "8"], ["13", "1"]]),
                         db.query("SELECT NAME, ID FROM AOZONES WHERE ID = 8 UNION SELECT 13, 1 ORDER BY 1"))

    def test_the_identity_of_this_scope(self):
        # One call of the service is one scope: its insert into an identity
        # column gives SCOPE_IDENTITY(), an insert into another table does not.
        db = self.make_db("sqlserver")
        with db.unit():
            db.execute("INSERT INTO SHAPPSETTINGS (USERID, VARNAME) VALUES (1, 'x')")
            db.execute("INSERT INTO AOZONES (ID, NAME) VALUES (70, 'x')")
            self.assertEqual([["1", "1"]], db.query("SELECT SCOPE_IDENTITY(), @@ROWCOUNT")[1])
        self.assertEqual([[None]], db.query("SELECT SCOPE_IDENTITY()")[1])


def _running(pid):
    try:
        with open("/proc/%d/stat" % pid) as status:
            return status.read().split()[2] != "Z"
    except OSError:
        return False


class GrammarVerdictTests(unittest.TestCase):
    """Each statement text is parsed once on a machine, by one parser per
    dialect that every service shares: its verdict is kept beside the
    installed parsers for every later service; without the parsers the
    service does not start; the parser outlives a killed peer, a socket left
    behind and services starting at once, and ends once none is connected."""

    def setUp(self):
        self.folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.folder)
        installed = kvgrammar.install_folder()
        os.symlink(os.path.join(installed, "node_modules"), os.path.join(self.folder, "node_modules"))
        open(os.path.join(self.folder, "installed"), "w").close()
        sockets = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, sockets)
        environment = mock.patch.dict(os.environ, {
            "KV_SQL_GRAMMAR_DIR": self.folder, "KV_SQL_GRAMMAR_SOCKETS": sockets, "KV_SQL_GRAMMAR_IDLE": "1"})
        environment.start()
        self.addCleanup(environment.stop)
        no_start_ahead = mock.patch.object(kvgrammar, "WARM_VERDICTS", 0)
        no_start_ahead.start()
        self.addCleanup(no_start_ahead.stop)

    def grammar(self, dialect="sqlserver"):
        grammar = kvgrammar.Grammar(dialect, kvsql.SqlError)
        self.addCleanup(grammar.close)
        return grammar

    def end_of(self, process):
        self.addCleanup(lambda: process.poll() is None and (process.kill(), process.wait()))

    def test_a_verdict_is_kept_for_the_next_service(self):
        first = self.grammar()
        first.check("SELECT LOGINNAME FROM USRUSERS WHERE USERID = 1")
        with self.assertRaises(kvsql.SqlError) as refused:
            first.check("SELECT NVL(LOGINNAME, 'x') FROM USRUSERS")
        self.assertIsNotNone(first.started)
        self.end_of(first.started)

        second = self.grammar()
        second.check("SELECT LOGINNAME FROM USRUSERS WHERE USERID = 2")
        with self.assertRaises(kvsql.SqlError) as again:
            second.check("SELECT NVL(LOGINNAME, 'y') FROM USRUSERS")
        self.assertEqual(str(refused.exception).replace("'x'", "'y'"), str(again.exception))
        self.assertIsNone(second.connection, "the kept verdicts answered without the parser")

    def test_a_damaged_kept_verdict_is_parsed_again(self):
        # Kept verdicts are decoded only when their statement comes: a line
        # cut short or holding no verdict is then as none.
        first = self.grammar()
        read = "SELECT LOGINNAME FROM USRUSERS WHERE USERID = 1"
        refused = "SELECT NVL(LOGINNAME, 'x') FROM USRUSERS"
        with open(first.verdict_file, "w") as kept:
            kept.write('%s\t{"ok": tr\n' % first._key(read))
            kept.write('%s\t["error"]\n' % first._key(refused))
        second = self.grammar()
        second.check(read)
        with self.assertRaises(kvsql.SqlError):
            second.check(refused)
        self.assertIsNotNone(second.started, "the damaged verdicts were asked of the parser")
        self.end_of(second.started)
        # Kept anew, whole: the next service reads both without the parser.
        third = self.grammar()
        third.check(read)
        with self.assertRaises(kvsql.SqlError):
            third.check(refused)
        self.assertIsNone(third.connection)

    def test_one_parser_serves_every_service_and_ends_when_none_is_connected(self):
        # A socket a killed parser left behind answers nobody.
        first = self.grammar()
        left = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        left.bind(first.socket_path)
        left.close()

        # Services starting at once start one parser between them.
        services = [first] + [self.grammar() for _ in range(3)]
        answers = {}

        def ask(number, service):
            answers[number] = service.check("SELECT USERID FROM USRUSERS WHERE LOGINNAME = 'u%d'" % number)

        threads = [threading.Thread(target=ask, args=(n, s)) for n, s in enumerate(services)]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()
        self.assertEqual(4, len(answers))
        started = [service.started for service in services if service.started is not None]
        self.assertEqual(1, len(started), "one parser for every service")
        for process in started:
            self.end_of(process)

        # A parser killed under its services is started again at the next statement.
        os.kill(started[0].pid, signal.SIGKILL)
        started[0].wait()
        with self.assertRaises(kvsql.SqlError):
            services[1].check("SELECT NVL(LOGINNAME, 'z') FROM USRUSERS")
        self.assertIsNotNone(services[1].started)
        again = services[1].started
        self.end_of(again)
        self.assertNotEqual(started[0].pid, again.pid)

        # Once no service is connected, it ends and takes its socket with it.
        for service in services:
            service.close()
        deadline = time.monotonic() + 30
        while again.poll() is None and time.monotonic() < deadline:
            time.sleep(0.1)
        self.assertIsNotNone(again.poll(), "the parser ended once idle")
        self.assertFalse(os.path.exists(first.socket_path))

    def test_a_parser_that_gives_no_answer_is_left_for_a_new_one(self):
        first = self.grammar()
        first.check("SELECT USERID FROM USRUSERS WHERE USERID = 1")
        stuck = first.started
        self.end_of(stuck)
        os.kill(stuck.pid, signal.SIGSTOP)
        self.addCleanup(lambda: stuck.poll() is None and os.kill(stuck.pid, signal.SIGCONT))
        with mock.patch.dict(os.environ, {"KV_SQL_GRAMMAR_ANSWER": "2"}):
            began = time.monotonic()
            with self.assertRaises(kvgrammar.GrammarError) as caught:
                first.check("SELECT USERID FROM USRUSERS WHERE USERID = 2 AND LOGINNAME = 'x'")
            self.assertLess(time.monotonic() - began, 30)
        self.assertIn("no verdict", str(caught.exception))
        # The next statement, of this service or another, is read by a parser that answers.
        second = self.grammar()
        with self.assertRaises(kvsql.SqlError):
            second.check("SELECT NVL(LOGINNAME, 'x') FROM USRUSERS")
        self.assertIsNotNone(second.started)
        self.end_of(second.started)
        first.check("SELECT USERID FROM USRUSERS WHERE USERID = 3 AND USERFNAME = 'y'")

    def test_a_parser_past_its_memory_bound_is_ended_and_nothing_is_refused(self):
        # Bound below any parser's size: each one ends once it has answered.
        # Two services asking at once are both answered, by fresh parsers.
        services = [self.grammar(), self.grammar()]
        pids = set()
        with mock.patch.dict(os.environ, {"KV_SQL_GRAMMAR_MEMORY_MB": "1"}):
            for round_ in range(2):
                answers = {}

                def ask(number, service):
                    # A statement of its own shape, so that no kept verdict answers it.
                    columns = ("LOGINNAME", "USERFNAME", "USERLNAME", "USERMNAME")[:round_ * 2 + number + 1]
                    answers[number] = service.check("SELECT %s FROM USRUSERS" % ", ".join(columns))
                    pids.add(service.parser_pid)

                threads = [threading.Thread(target=ask, args=(n, s)) for n, s in enumerate(services)]
                for thread in threads:
                    thread.start()
                for thread in threads:
                    thread.join()
                self.assertEqual(2, len(answers), "every statement answered")
        for service in services:
            if service.started is not None:
                self.end_of(service.started)
        pids.discard(None)
        self.assertGreater(len(pids), 1, "the parser was started again past its bound")
        # Under the usual bound, a parser serves on.
        services[0].check("SELECT USERID FROM USRUSERS WHERE USERID = 9")
        serving = services[0].parser_pid
        services[0].check("SELECT USERID FROM USRUSERS WHERE USERID = 9 AND LOGINNAME = 'z'")
        self.assertEqual(serving, services[0].parser_pid)
        self.assertEqual([], [pid for pid in pids if pid and pid != serving and _running(pid)],
                         "the parsers past their bound ended")

    def test_the_sockets_folder_is_the_machines_not_a_test_programs(self):
        with mock.patch.dict(os.environ, {"XDG_RUNTIME_DIR": self.folder}):
            del os.environ["KV_SQL_GRAMMAR_SOCKETS"]
            folder = kvgrammar.socket_folder()
        self.assertFalse(folder.startswith(self.folder), folder)
        self.assertEqual(0o700, stat.S_IMODE(os.lstat(folder).st_mode))

    def test_without_the_parsers_no_service_starts(self):
        os.remove(os.path.join(self.folder, "installed"))
        with self.assertRaises(kvgrammar.GrammarError) as caught:
            kvgrammar.Grammar("oracle", kvsql.SqlError)
        self.assertIn("scripts/install-deps.sh", str(caught.exception))

    def test_a_source_folder_whose_name_is_not_utf8_gets_its_parser(self):
        # A clone under a home whose name is Latin-1: node opens no script there.
        source = os.path.join(self.folder, os.fsdecode(b"caf\xe9"))
        os.mkdir(source)
        for name in ("check.js", "package-lock.json"):
            shutil.copy(os.path.join(kvgrammar.SOURCE, name), source)
        with mock.patch.object(kvgrammar, "SOURCE", source):
            grammar = self.grammar()
            grammar.check("SELECT LOGINNAME FROM USRUSERS WHERE USERID = 1")
            with self.assertRaises(kvsql.SqlError):
                grammar.check("SELECT NVL(LOGINNAME, 'x') FROM USRUSERS")
        self.assertIsNotNone(grammar.started)
        self.end_of(grammar.started)

    def test_a_sockets_folder_node_cannot_open_is_refused(self):
        latin1 = os.path.join(os.environ["KV_SQL_GRAMMAR_SOCKETS"], os.fsdecode(b"caf\xe9"))
        os.mkdir(latin1, 0o700)
        with mock.patch.dict(os.environ, {"KV_SQL_GRAMMAR_SOCKETS": latin1}):
            with self.assertRaises(kvgrammar.GrammarError) as caught:
                kvgrammar.Grammar("oracle", kvsql.SqlError)
        self.assertIn("not UTF-8", str(caught.exception))

    def test_a_sockets_folder_others_may_enter_is_refused(self):
        os.chmod(os.environ["KV_SQL_GRAMMAR_SOCKETS"], 0o777)
        with self.assertRaises(kvgrammar.GrammarError) as caught:
            kvgrammar.Grammar("oracle", kvsql.SqlError)
        self.assertIn("not this user's alone", str(caught.exception))


if __name__ == "__main__":
    unittest.main()
