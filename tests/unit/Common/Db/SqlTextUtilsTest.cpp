#include "Common/Db/CUtilsSql.h"
#include "Common/Db/DbSession.h"

#include <gtest/gtest.h>
#include <wx/intl.h>

TEST(ConvertJoinsToOracle, RewritesJoinsAndKeepsLiterals)
{
    struct Case { const char* name; const char* in; const char* out; };
    const Case cases[] = {
        {"inner then last left outer join",
         "select a.x from aoadinfo a inner join kv_adinfo m on m.id = a.id left outer join usr u on "
         "m.uid = u.id where 1<>0 and a.y = 1",
         "select a.x from aoadinfo a, kv_adinfo m, usr u where 1<>0 and a.y = 1 and m.id = a.id and m.uid = u."
         "id(+)"},
        {"capital keywords, last inner join, literal kept as written",
         "SELECT A.X FROM AOADINFO A INNER JOIN KV_ADINFO M ON M.ID = A.ID WHERE 1<>0 AND "
         "A.NAME = 'Smith  O''Neil'",
         "select a.x from aoadinfo a, kv_adinfo m where 1<>0 and a.name = 'Smith  O''Neil' and m.id = a.id"},
        {"two-part outer condition and the other marker",
         "select a.x from aoadinfo a inner join kv_adinfo m on m.id = a.id left outer join usr u on "
         "m.uid = u.id and u.kind = 2 where 1<>1 and a.y = 1",
         "select a.x from aoadinfo a, kv_adinfo m, usr u where 1<>1 and a.y = 1 and m.id = a.id and m.uid = u."
         "id(+) and u.kind(+) = 2"},
        {"no join: only prepared",
         "SELECT\tA  FROM   T WHERE X = 'A\tB  C'",
         "select a from t where x = 'A\tB  C'"},
        {"sub-select after the joins",
         "select a.x from aoadinfo a left outer join usr u on a.uid = u.id where 1<>0 and a.id in "
         "(select id from kv_x)",
         "select a.x from aoadinfo a, usr u where 1<>0 and a.id in (select id from kv_x) and a.uid = u.id(+)"},
        {"keywords inside a literal are not seen",
         "SELECT A.X FROM AOADINFO A LEFT OUTER JOIN USR U ON A.UID = U.ID WHERE 1<>0 AND "
         "U.NOTE = 'X FROM Y INNER JOIN Z ON A=B'",
         "select a.x from aoadinfo a, usr u where 1<>0 and u.note = 'X FROM Y INNER JOIN Z ON A=B' and a.uid ="
         " u.id(+)"},
        {"literals holding private-use characters are kept as written",
         "SELECT A.X FROM AOADINFO A LEFT OUTER JOIN USR U ON A.UID = U.ID WHERE 1<>0 AND "
         "U.NOTE = 'P=Q\xEE\x80\x80  R\xEE\x80\x81' AND U.K\xEE\x80\x80 = '\xEE\x80\x81S'",
         "select a.x from aoadinfo a, usr u where 1<>0 and u.note = 'P=Q\xEE\x80\x80" "  R\xEE\x80\x81" "' and"
         " u.k\xEE\x80\x80" " = '\xEE\x80\x81" "S' and a.uid = u.id(+)"},
        {"no where marker, order kept",
         "select a.x from aoadinfo a inner join kv_adinfo m on m.id = a.id order by a.x",
         "select a.x from aoadinfo a, kv_adinfo m where m.id = a.id order by a.x"},
        {"no where at all",
         "select a.x from aoadinfo a left join usr u on a.uid = u.id",
         "select a.x from aoadinfo a, usr u where a.uid = u.id(+)"},
        {"left join without outer, after a comma list",
         "select a.x from aoadinfo a, kv_x x left join usr u on x.uid = u.id where x.id = a.id",
         "select a.x from aoadinfo a, kv_x x, usr u where x.id = a.id and x.uid = u.id(+)"},
        {"outer table's column written first, sub-selects in the select list",
         "select (select max(id) from kv_y where y = a.id) c, a.x from aoadinfo a inner join aoadrunschedule g on "
         "a.id = g.adid left outer join aostandbyrundates sb on sb.adrunscheduleid = g.id inner join aoadorder n on "
         "g.adorderid = n.id where 1<>0 ",
         "select (select max(id) from kv_y where y = a.id) c, a.x from aoadinfo a, aoadrunschedule g, aostandb"
         "yrundates sb, aoadorder n where 1<>0 and a.id = g.adid and sb.adrunscheduleid(+) = g.id and g.adorde"
         "rid = n.id "},
        {"a condition on the tables before the join gates the join",
         "select a.x from aoadinfo a inner join aoadrunschedule g on a.id = g.adid left outer join aostandbyrundates sb "
         "on sb.adrunscheduleid = g.id and a.id not in (select adid from kv_digitalarchivedads) where 1<>0 and a.y = 1",
         "select a.x from aoadinfo a, aoadrunschedule g, (select distinct adid from kv_digitalarchivedads) kv_"
         "notin1, aostandbyrundates sb where 1<>0 and a.y = 1 and a.id = g.adid and sb.adrunscheduleid(+) = de"
         "code(kv_notin1.adid, null, g.id) and kv_notin1.adid(+) = a.id"},
        {"rank-limit wrapper around the search",
         "select * from (select a.x, dense_rank() over(order by a.id) as rank from aoadinfo a inner join "
         "aoadorder n on n.id = a.oid where 1<>0 and (a.y = 1 or a.y = 2)) checktbl where rank < = 100 order by rank",
         "select * from (select a.x, dense_rank() over(order by a.id) as rank from aoadinfo a, aoadorder n whe"
         "re 1<>0 and (a.y = 1 or a.y = 2) and n.id = a.oid) checktbl where rank < = 100 order by rank"},
        {"or in a join condition and in the where",
         "select a.x from aoadinfo a inner join customer k on k.id = a.kid and (k.n like 'a%' or k.m = 1) or k.z = 2 "
         "where a.y = 1 or a.y = 2",
         "select a.x from aoadinfo a, customer k where (a.y = 1 or a.y = 2) and (k.id = a.kid and (k.n like 'a"
         "%' or k.m = 1) or k.z = 2)"},
        {"each select of a union",
         "select a.id from aoadinfo a inner join usr u on u.id = a.uid union select b.id from aoadorder b left join "
         "usr v on v.id = b.uid",
         "select a.id from aoadinfo a, usr u where u.id = a.uid union select b.id from aoadorder b, usr v wher"
         "e v.id(+) = b.uid"},
        {"an outer condition Oracle cannot mark stays as written",
         "select a.x from aoadinfo a left outer join usr u on a.uid = u.id and u.kind in (1, 2) where 1<>0",
         "select a.x from aoadinfo a left outer join usr u on a.uid = u.id and u.kind in (1, 2) where 1<>0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConvertJoinsToOracle(wxString::FromUTF8(c.in)), wxString::FromUTF8(c.out)) << c.name;
}

TEST(LowerCaseOutsideQuotes, LiteralsKeepTheirCase)
{
    struct Case { const char* in; const char* out; };
    const Case cases[] = {
        {"SELECT 'ABC' FROM T", "select 'ABC' from t"},
        {"WHERE N = 'O''NEIL' AND X = 'Y'", "where n = 'O''NEIL' and x = 'Y'"},
        {"WHERE N = 'OPEN", "where n = 'OPEN"},
        {"SELECT \xC3\x84X", "select \xC3\x84x"},  // only A to Z change
    };
    for (const Case& c : cases)
    {
        wxString text = wxString::FromUTF8(c.in);
        LowerCaseOutsideQuotes(text);
        EXPECT_EQ(text, wxString::FromUTF8(c.out)) << c.in;
    }
}

TEST(LocalizeDecimalSeparator, FollowsTheApplicationLanguage)
{
    struct Case { int language; const char* in; const char* out; int count; };
    const Case cases[] = {
        {wxLANGUAGE_GERMAN, "1.234,5", "1,234,5", 1},
        {wxLANGUAGE_SWEDISH_FINLAND, "0.5", "0,5", 1},
        {wxLANGUAGE_NORWEGIAN_NYNORSK, "2", "2", 0},
        {wxLANGUAGE_ENGLISH, "1.234,5", "1.234.5", 1},
        {wxLANGUAGE_FRENCH, "1,5,7", "1.5.7", 2},
    };
    const int saved = AppLocaleLanguage;
    for (const Case& c : cases)
    {
        AppLocaleLanguage = c.language;
        wxString text = c.in;
        EXPECT_EQ(LocalizeDecimalSeparator(text), c.count) << c.in;
        EXPECT_EQ(text, c.out) << c.in;
    }
    AppLocaleLanguage = saved;
}

TEST(JoinedLists, InListsAndCommaLists)
{
    EXPECT_EQ(JoinForInList({"12", "15", "19"}), "12,15,19");
    EXPECT_EQ(JoinForInList({"12"}), "12");
    EXPECT_EQ(JoinForInList({}), "");

    wxString target;
    EXPECT_EQ(JoinWithCommas(target, {"a@x.org", "b@x.org"}), "a@x.org,b@x.org");
    wxString none;
    EXPECT_EQ(JoinWithCommas(none, {}), "");
}

TEST(FormatSqlDateLiteral, BothDialects)
{
    const wxDateTime date(5, wxDateTime::Mar, 2014, 23, 30);
    const bool saved = IsOracleDialect;
    IsOracleDialect = true;
    EXPECT_EQ(FormatSqlDateLiteral(date), "TO_DATE('03/05/2014', 'MM/DD/YYYY')");
    IsOracleDialect = false;
    EXPECT_EQ(FormatSqlDateLiteral(date), "CONVERT(datetime, '03-05-2014', 110)");
    IsOracleDialect = saved;
}
