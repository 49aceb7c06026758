#!/usr/bin/env python3
"""Cases of unsent_statements.py: which literals are statements, which
dialects they belong to and in what form, and how a trace is read."""

import json
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import unsent_statements as lister  # noqa: E402


def texts_of(source):
    """(text's first form per dialect) of each statement text of `source`."""
    out = []
    for text in lister.file_texts(os.path.join(lister.ROOT, "src", "x.cpp"), source):
        out.append({d: lister.normal(forms[0]) for d, forms in text.forms.items()})
    return out


BOTH = ("oracle", "sqlserver")


class Statements(unittest.TestCase):
    def test_labels_patterns_and_comments_are_no_statements(self):
        source = r'''
            #include "select from.h"
            {M::Item, 1, "Select All Ads\tCtrl-A", "Selects all of the ads\n"},
            ShowMessage(_("Select from the list"));
            LogQuery("Delete Rows Query ", statement);
            static const std::regex lock("Delete from LOCKOBJECT WHERE objectid = -?[0-9]+");
            // "SELECT A AS COL FROM T" in a comment
            /* "DELETE FROM T WHERE A = 1" */
            const char* version = "Select version to revert :";
        '''
        self.assertEqual(texts_of(source), [])

    def test_adjacent_literals_are_one_text_and_each_shape_is_known(self):
        source = r'''
            f("SELECT A AS COL "
              "FROM T WHERE ID = ^1");
            f("Insert Into T (A) VALUES (1)");
            f("UPDATE T SET A = 1 WHERE ID = ^1");
            f("DELETE FROM T WHERE ID = 2");
            f("Delete T where ID = 3");
            f(wxString("DELETE ") + table + where);
        '''
        self.assertEqual([t["oracle"] for t in texts_of(source)], [
            "select a as col from t where id = ^1", "insert into t (a) values (1)",
            "update t set a = 1 where id = ^1", "delete from t where id = 2", "delete t where id = 3"])


class Dialects(unittest.TestCase):
    def test_each_text_belongs_to_the_dialects_it_is_sent_in(self):
        cases = [
            ("sql = IsOracleDialect ? \"SELECT A AS COL FROM T1\" : \"SELECT A AS COL FROM T2\";",
             [("oracle",), ("sqlserver",)]),
            ("sql = !IsOracleDialect ? \"SELECT A AS COL FROM T1\" : \"SELECT A AS COL FROM T2\";",
             [("sqlserver",), ("oracle",)]),
            ("run(IsOracleDialect.load() ? wxString(\"SELECT A AS COL FROM T1\") : kOther, x);", [("oracle",)]),
            ("if (IsOracleDialect) { run(\"SELECT A AS COL FROM T1\"); } else run(\"SELECT A AS COL FROM T2\");",
             [("oracle",), ("sqlserver",)]),
            ("if (!IsOracleDialect)\n run(\"SELECT A AS COL FROM T1\");\nrun(\"SELECT A AS COL FROM T2\");",
             [("sqlserver",), BOTH]),
            ("if (a) { if (IsOracleDialect) x(); } else { run(\"SELECT A AS COL FROM T1\"); }", [BOTH]),
            ("const char* const kPrintSelectSqlServer = \"SELECT A AS COL FROM T1\";", [("sqlserver",)]),
            ("f(\"SELECT SYSDATE AS COL FROM DUAL\", \"SELECT GETDATE() AS COL\");", [("oracle",), ("sqlserver",)]),
            ("f(\"SELECT A.N + '-' + B.M AS COL FROM T\");", [("sqlserver",)]),
            ("f(\"SELECT A AS COL FROM T\");", [BOTH]),
        ]
        for source, expected in cases:
            with self.subTest(source=source):
                self.assertEqual([tuple(sorted(t)) for t in texts_of(source)], [tuple(e) for e in expected])

    def test_a_rewrite_for_one_dialect_is_that_dialects_form(self):
        source = r'''
            wxString sql = "Select S.VarName as COL1, S.VarValue as COL2 from ShappSettings S WHERE P.ID = ^1";
            if (IsOracleDialect)
                sql.Replace("S.VarValue", "nvl(S.VarValue,-1)");
        '''
        self.assertEqual(texts_of(source), [{
            "oracle": "select s.varname as col1, nvl(s.varvalue,-1) as col2 from shappsettings s where p.id = ^1",
            "sqlserver": "select s.varname as col1, s.varvalue as col2 from shappsettings s where p.id = ^1"}])

    def test_a_constant_rewritten_through_a_copy_and_a_loop(self):
        source = r'''
            const wxString kUsers = "select COALESCE(u.a, '') + ' ' + COALESCE(u.b, '') AS COL1 from usrusers u";
            void Users() {
                wxString sql = FillSqlTemplate(kUsers, {x});
                if (IsOracleDialect) {
                    sql.Replace("+", "||");
                    for (const char* part : {"u.a", "u.b"})
                        sql.Replace(wxString("COALESCE(") + part + ", '')", part);
                }
            }
        '''
        self.assertEqual(texts_of(source), [{
            "oracle": "select u.a || ' ' || u.b as col1 from usrusers u",
            "sqlserver": "select coalesce(u.a, '') + ' ' + coalesce(u.b, '') as col1 from usrusers u"}])

    def test_a_rewrite_on_another_condition_is_a_form_it_may_take(self):
        source = r'''
            wxString sql = "SELECT id as COL1,x as COL4 FROM S Order By Lower(Name) ";
            if (count < 1)
                sql.Replace(",x as COL4", " ");
        '''
        [text] = lister.file_texts(os.path.join(lister.ROOT, "src", "x.cpp"), source)
        self.assertEqual([lister.normal(f) for f in text.forms["sqlserver"]],
                         ["select id as col1,x as col4 from s order by lower(name)",
                          "select id as col1 from s order by lower(name)"])


class Trace(unittest.TestCase):
    def run_lister(self, folder, *args):
        return subprocess.run([sys.executable, os.path.join(HERE, "unsent_statements.py"), folder] + list(args),
                              capture_output=True, text=True)

    def test_lines_cut_or_broken_are_counted_and_the_rest_read(self):
        with tempfile.TemporaryDirectory() as folder:
            with open(os.path.join(folder, "oracle.sql"), "w", encoding="utf-8") as trace:
                trace.write(json.dumps("SELECT A  AS COL\tFROM T") + "\n")
                trace.write('"SELECT B AS COL FR\n')
                trace.write(json.dumps("SELECT C AS COL FROM T")[:10])
            statements, unread = lister.received(folder, "oracle")
            self.assertEqual(statements, {"select a as col from t"})
            self.assertEqual(unread, 2)
            self.assertEqual(lister.received(folder, "sqlserver"), (set(), 0))

    def test_a_text_counts_as_sent_by_its_head_in_its_own_dialect(self):
        sent = {"oracle": lister.Sent({"select x from (select a as col from t where id = 5) q"}),
                "sqlserver": lister.Sent({"select a as col from t where id = 7"})}
        texts = [lister.ClientText("x", 1, "SELECT A AS COL FROM T WHERE ID = ^1", BOTH),
                 lister.ClientText("x", 2, "SELECT B AS COL FROM T", ("oracle",))]
        missing = lister.unsent(texts, sent)
        self.assertEqual([t.line for t in missing["oracle"]], [2])
        self.assertEqual(missing["sqlserver"], [])

    def test_the_check_fails_on_an_empty_trace_and_clear_empties_it(self):
        with tempfile.TemporaryDirectory() as folder:
            result = self.run_lister(folder, "--check")
            self.assertEqual(result.returncode, 1, result.stdout)
            self.assertIn("no statement was received", result.stdout)
            with open(os.path.join(folder, "oracle.sql"), "w") as trace:
                trace.write(json.dumps("SELECT 1") + "\n")
            self.assertEqual(self.run_lister(folder, "--clear").returncode, 0)
            self.assertEqual(os.listdir(folder), [])


if __name__ == "__main__":
    unittest.main()
