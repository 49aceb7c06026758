"""The local test service holds each dialect to its real database: what Oracle
or SQL Server refuses is refused, and what they answer otherwise than SQLite
is answered as they answer it. One table per dialect: each row a statement
and either the rows it answers (flattened) or the start of the error the
service raises (naming the real database's error where it has one)."""

import os
import sys
import unittest

SCRIPT = os.environ.get("KV_TESTSERVICE_SCRIPT") or os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "testservice", "kvservice.py")
sys.path.insert(0, os.path.dirname(os.path.abspath(SCRIPT)))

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
    # LIKE minds case.
    ("SELECT COUNT(*) FROM USRUSERS WHERE USERLNAME LIKE 'smith'", ["0"]),
    ("SELECT USERID FROM USRUSERS WHERE LOWER(USERLNAME) LIKE '%smith%'", ["2"]),
    # A date column takes a date, not a number nor a text.
    ("INSERT INTO KV_LOCKOBJECT (ID, OBJECTID, LOCKTIME) VALUES (1, 1, TO_DATE('12/16/2026', 'MM/DD/YYYY'))", 1),
    ("INSERT INTO KV_LOCKOBJECT (ID, OBJECTID, LOCKTIME) VALUES (2, 1, 12-16-2026)", Refused("ORA-00932")),
    ("INSERT INTO KV_LOCKOBJECT (ID, OBJECTID, LOCKTIME) VALUES (2, 1, '12-16-2026')", Refused("ORA-01861")),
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
    ("SELECT TOP 1 LOGINNAME FROM USRUSERS", Refused("TOP")),
    ("SELECT COUNT(*) FROM USRUSERS WITH (NOLOCK)", Refused("NOLOCK")),
    ("SELECT [LOGINNAME] FROM USRUSERS", Refused("ORA-00936")),
    ("SELECT 1", Refused("ORA-00923")),
    ("SELECT LOGINNAME FROM USRUSERS WHERE USERID = (SELECT 1)", Refused("ORA-00923")),
    ("SELECT U.LOGINNAME FROM USRUSERS AS U", Refused("ORA-00933")),
    ("SELECT U.LOGINNAME FROM USRUSERS U INNER JOIN AOZONES AS Z ON Z.ID = U.JOBFUNCTIONID", Refused("ORA-00933")),
    ("SELECT USERFNAME + ' ' + USERLNAME FROM USRUSERS", Refused("ORA-01722")),
    ("SELECT USERFNAME + USERLNAME FROM USRUSERS", Refused("ORA-01722")),
    ("SELECT USERID FROM USRUSERS WHERE LOGINNAME = \"ada\"", Refused("ORA-00904")),
    ("SELECT USERID FROM USRUSERS WHERE LOGINNAME = \"ADA\"", Refused("no such column")),
    ("SELECT LOGINNAME, COUNT(*) FROM USRUSERS", Refused("ORA-00937")),
    ("SELECT COUNT(*), MAX(U.USERID) FROM USRUSERS U WHERE U.USERID IN (SELECT USERID FROM USRUSERS)", ["3", "3"]),
    ("SELECT LOGINNAME, COUNT(*) AS N FROM USRUSERS GROUP BY LOGINNAME ORDER BY LOGINNAME",
     ["ada", "1", "bob", "1", "cy", "1"]),
    ("SELECT CASE WHEN COUNT(*) > 2 THEN 'many' ELSE 'few' END AS C FROM USRUSERS", ["many"]),
    ("SELECT U.USERID, COUNT(*) OVER (PARTITION BY U.JOBFUNCTIONID) FROM USRUSERS U WHERE U.USERID = 1", ["1", "1"]),
    ("SELECT COUNT(*) FROM SYSOBJECTS", Refused("no such table")),
    # Oracle's own.
    ("SELECT COUNT(*) FROM USER_TAB_COLUMNS WHERE TABLE_NAME = 'USRUSERS' AND COLUMN_NAME = 'LOGINNAME'", ["1"]),
    ("SELECT \"LOGINNAME\" FROM USRUSERS WHERE USERID = 1", ["ada"]),
    ("SELECT NVL(USERMNAME, 'x'), DECODE(USERID, 1, 'one', 'other'), SUBSTR(LOGINNAME, 1, 2), LENGTH(LOGINNAME), "
     "INSTR(LOGINNAME, 'd') FROM USRUSERS WHERE USERID = 1", ["x", "one", "ad", "3", "2"]),
    ("SELECT COUNT(*) FROM DUAL", ["1"]),
    ("SELECT USERID FROM USRUSERS MINUS SELECT USERID FROM USRUSERS WHERE USERID > 1", ["1"]),
    ("SELECT * FROM (SELECT USERID FROM USRUSERS) WHERE USERID = 2", ["2"]),
]

SQLSERVER = [
    ("SELECT u.USERID FROM USRUSERS u, AOZONES z WHERE u.JOBFUNCTIONID = z.ID(+)", Refused("(+)")),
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
    ("INSERT INTO KV_LOCKOBJECT (ID, OBJECTID, LOCKTIME) VALUES (1, 1, 12-16-2026)", 1),
    ("INSERT INTO KV_LOCKOBJECT (ID, OBJECTID, LOCKTIME) VALUES (2, 1, '12-16-2026')", 1),
    ("INSERT INTO KV_LOCKOBJECT (ID, OBJECTID, LOCKTIME) VALUES (3, 1, 'not a date')", Refused("Conversion failed")),
    ("INSERT INTO KV_LOCKOBJECT (ID, OBJECTID, LOCKTIME) VALUES (3, 1, 6000000)", Refused("Arithmetic overflow")),
    ("INSERT INTO KV_LOCKOBJECT (ID, OBJECTID, LOCKTIME) VALUES (3, 1, GETDATE())", 1),
    ("UPDATE KV_LOCKOBJECT SET LOCKTIME = 0 WHERE ID = 3", 1),
    ("SELECT ID, Convert(varchar(20), LOCKTIME, 120) FROM KV_LOCKOBJECT ORDER BY ID",
     ["1", "1894-06-11 00:00:00", "2", "2026-12-16 00:00:00", "3", "1900-01-01 00:00:00"]),
    # Oracle's functions and syntax, and what SQLite alone takes.
    ("SELECT COUNT(*) FROM DUAL", Refused("no such table")),
    ("SELECT COUNT(*) FROM USER_TAB_COLUMNS", Refused("no such table")),
    ("SELECT COUNT(*) FROM USRUSERS WHERE LASTPASSWORDCHANGE < SYSDATE", Refused("SYSDATE")),
    ("SELECT NVL(USERMNAME, 'x') FROM USRUSERS", Refused("NVL")),
    ("SELECT TO_CHAR(USERID) FROM USRUSERS", Refused("TO_CHAR")),
    ("SELECT COUNT(*) FROM USRUSERS WHERE LASTPASSWORDCHANGE < TO_DATE('2026-12-16', 'yyyy-mm-dd')",
     Refused("TO_DATE")),
    ("SELECT DECODE(USERID, 1, 'one', 'other') FROM USRUSERS", Refused("DECODE")),
    ("SELECT USERFNAME || USERLNAME FROM USRUSERS", Refused("Incorrect syntax near '|'")),
    ("SELECT LOGINNAME FROM USRUSERS ORDER BY USERID LIMIT 1", Refused("LIMIT")),
    ("SELECT COUNT(*) FROM USRUSERS WHERE LOGINNAME GLOB 'a*'", Refused("GLOB")),
    ("SELECT INSTR(LOGINNAME, 'a') FROM USRUSERS", Refused("INSTR")),
    ("SELECT SUBSTR(LOGINNAME, 1, 1) FROM USRUSERS", Refused("SUBSTR")),
    ("SELECT LENGTH(LOGINNAME) FROM USRUSERS", Refused("LENGTH")),
    ("SELECT TRUNC(LASTPASSWORDCHANGE) FROM USRUSERS", Refused("TRUNC")),
    ("SELECT USERID FROM USRUSERS MINUS SELECT USERID FROM USRUSERS", Refused("MINUS")),
    ("SELECT USERID FROM USRUSERS WHERE ROWNUM = 1", Refused("ROWNUM")),
    ("SELECT UNIQUE USERID FROM USRUSERS", Refused("UNIQUE")),
    ("SELECT * FROM (SELECT USERID FROM USRUSERS) WHERE USERID = 2", Refused("derived table")),
    ("SELECT COUNT(*) FROM USRUSERS U INNER JOIN (SELECT ID FROM AOZONES) ON 1 = 1", Refused("derived table")),
    ("SELECT USERID FROM USRUSERS WHERE LOGINNAME = \"ada\"", Refused("no such column")),
    ("SELECT LOGINNAME, COUNT(*) FROM USRUSERS", Refused("not contained in either an aggregate")),
    # SQL Server's own.
    ("SELECT X.USERID FROM (SELECT USERID FROM USRUSERS) X WHERE X.USERID = 2", ["2"]),
    ("SELECT TOP 1 LEN(LOGINNAME), SUBSTRING(LOGINNAME, 1, 2), ISNULL(USERMNAME, 'x') FROM USRUSERS U WITH (NOLOCK) "
     "ORDER BY USERID", ["3", "ad", "x"]),
    ("SELECT COUNT(*) FROM SYSOBJECTS WHERE NAME = 'USRUSERS'", ["1"]),
    ("SELECT 1", ["1"]),
    ("SELECT U.LOGINNAME FROM USRUSERS AS U WHERE U.USERID = 1;", ["ada"]),
]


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
                    self.assertEqual(expected, [v for row in db.query(sql)[1] for v in row])
                else:
                    self.assertEqual(expected, db.execute(sql))

    def test_oracle(self):
        self.run_table("oracle", ORACLE)

    def test_sqlserver(self):
        self.run_table("sqlserver", SQLSERVER)


if __name__ == "__main__":
    unittest.main()
