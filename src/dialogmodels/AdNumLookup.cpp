/*
 * Builds, runs and sorts the ad number search over print ads, preprints and internet campaigns.
 * BuildLookupSearch (a chosen field) and BuildLookupEntry (an ad number) start from the same three
 * SQL templates, fit them to Oracle or SQL Server and fill in the typed text and the user's
 * production groups. ReadLookupStatements runs the result into one row vector, which is kept only
 * if each statement run was answered. CAdLookupListData takes such rows through SetRows and from
 * then on sorts positions, not rows; Fill has to follow a change before the list shows it.
 */
#include "src/dialogmodels/AdNumLookup.h"

#include "Common/Base/Prompt.h"
#include "Common/Db/SpecialisedQueries.h"
#include "Common/Db/WebserviceErrors.h"
#include "Common/Db/SqlText.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/RefData/CKvProdGroupUsersTbl.h"
#include "Common/Session/CUser.h"
#include "Common/Text/CUtils.h"
#include "webservice/WsSettlingCalls.h"
#include "platform/WallTime.h"

#include <wx/datetime.h>
#include <wx/intl.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <numeric>

// BuildLookupSearch compares the field with entries 0 to 2 and treats anything else as the last
// one, so the order here matters.
const char* const kLookupSearchFields[4] = {"Ad Number", "Customer", "Customer No.", "Sales Representative"};

// LookupCellText pairs these columns by index with its own list of row fields, and SortLookupOrder
// compares against the same English words. A column added, renamed or moved here needs the same
// change in both.
const CAdLookupColumn kAdLookupColumns[7] = {
    {"Ad Number", 80}, {"Customer", 100}, {"Customer No.", 80}, {"Start Date", 80},
    {"Colors", 80},    {"Sales Representative", 110}, {"Product", 80}};

namespace
{
// The statements are kept as the database administrators wrote them: pieces
// separated by runs of tabs, which the databases read as blanks.
const wxString kGap = "\t\t\t";

// Joins the pieces with kGap. Because a gap follows each piece, one may end right before the next
// word, as "RD ON" does before "G.Id".
wxString Pieces(std::initializer_list<const char*> pieces)
{
    wxString text;
    for (const char* piece : pieces)
    {
        if (!text.empty())
            text += kGap;
        text += piece;
    }
    return text;
}

// In this template ^1 stands for the ad number and ^2 for the group filter. The subselects at the
// end narrow an ad to its lowest schedule id and to the primary orderer. The shared text is built
// on first use and handed out as a constant, so the builders work on copies. The names COL1 to
// COL9 must mean the same in all three templates, because one runner reads them all.
const wxString& PrintStatement()
{
    static const wxString text = Pieces(
        {"SELECT A.ADNUMBER as COL1, G.RUNDATEFIRST as COL2, I.NAME AS COL3, ",
         "K.ACCOUNTNUMBER AS COL4, K.NAME1 as COL5, ",
         "Z.USERFNAME || ' ' || Z.USERMNAME || ' ' || Z.USERLNAME as COL6, ",
         "K.ACCOUNTID as COL7,A.ID as COL8, ",
         "G.PRODUCTID AS COL9 FROM AOADINFO A ",
         "JOIN AOADRUNSCHEDULE G ON A.Id = G.AdId  INNER JOIN AoAdRunDates RD ON",
         "G.Id  = RD.adrunscheduleid  JOIN AOADCONTENT H ON ",
         "A.Id = H.AdInfoId ",
         "LEFT JOIN AOCOLORS I ON   H.ColorTypeId   = I.Id JOIN AOORDERCUSTOMERS J ",
         "ON G.AdOrderId    = J.AdOrderId ",
         "JOIN CUSTOMER K ON J.CustomerId = K.AccountId JOIN AOADORDER N ",
         "ON N.Id = G.AdOrderId ",
         "JOIN USRUSERS Z ON Z.UserId = N.SellerId WHERE A.ADNUMBER LIKE '%^1%' ^2 ",
         "AND H.VersionNum=1 AND N.ProductionRequiredFlag <> 0 ",
         "AND g.id  IN (SELECT MIN(id) FROM AOADRUNSCHEDULE WHERE adid = g.adid) ",
         "AND k.ACCOUNTID IN (SELECT accountid FROM CUSTOMER WHERE accountid IN ",
         "(SELECT MIN(CustomerId) FROM AOORDERCUSTOMERS WHERE adorderid = G.AdOrderId ",
         "AND orderedby = 1 and primaryordererflag = 1))"});
    return text;
}

// Has the same places ^1 and ^2 as the print template. The outer joins keep preprints without a
// colour or without a KV_PREPRINTINFO record, and "G.StartDate IS NULL" keeps those without a
// start date. The production group sits in that joined table, alias MA, which is why the builders
// rename the column in the group filter.
const wxString& PreprintStatement()
{
    static const wxString text = Pieces(
        {"SELECT A.Preprintnumber AS COL1 , G.StartDate AS COL2, I.Name AS COL3, ",
         "K.AccountNumber AS COL4, K.Name1 AS COL5, ",
         "Z.UserFname|| ' ' || Z.USERMNAME || ' ' || Z.UserLname   AS COL6, ",
         "K.AccountId AS COL7,A.ID as COL8, G1.PRODUCTID as COL9 FROM AOPREPRINTINFO A ",
         "INNER JOIN AOPRPRUNSCHEDULE G1 ON A.Id = G1.PreprintId ",
         "INNER JOIN AOPRPRUNDATES G ON G.Prprunscheduleid = G1.id ",
         "INNER JOIN AOORDERCUSTOMERS J ON G1.AdOrderId = J.AdOrderId AND J.orderedby = 1 AND "
         "J.primaryordererflag = 1 ",
         "INNER JOIN AOADORDER N ON G1.AdOrderId = N.Id ",
         "INNER JOIN CUSTOMER K ON J.CustomerId = K.AccountId ",
         "JOIN USRUSERS Z ON Z.UserId = N.SellerId LEFT OUTER JOIN AOPREPRINTCOLORS I ON A.PREPRINTCOLORID = I.ID ",
         "LEFT OUTER JOIN KV_PREPRINTINFO MA ON MA.PREPRINTINFOID = A.ID ",
         "WHERE A.Preprintnumber like '%^1%' ^2 AND (G.StartDate IN ",
         "(SELECT Min(StartDate) From AOPRPRUNDATES WHERE G.PreprintId = preprintId ",
         "AND Prprunscheduleid = G.Prprunscheduleid) OR G.StartDate IS NULL)",
         "AND G1.ID in (SELECT min(ID) From AOPRPRUNSCHEDULE WHERE G1.PreprintId = PreprintId)"});
    return text;
}

// The part both dialects share. Here ^2 is only the bracketed group list, not a whole filter as in
// the other two templates. The closing "WHERE 1<>0" is true for each row and lets the builders
// append conditions that begin with AND.
wxString InternetFrom(const char* flightJoinEnd)
{
    return Pieces({"FROM AOINCAMPAIGN A ",
                   "INNER JOIN KV_INTERNETADINFO KV ON KV.CAMPAIGNID = A.ID AND KV.ASSIGNEDPRODUCTIONGROUPID IN ^2 ",
                   flightJoinEnd, "INNER JOIN AOADORDER AO ON AO.ID = A.ADORDERID ",
                   "INNER JOIN AOORDERCUSTOMERS J ON A.ADORDERID = J.ADORDERID ",
                   "AND J.ORDEREDBY = 1 and J.PRIMARYORDERERFLAG = 1 ",
                   "INNER JOIN CUSTOMER K ON J.CUSTOMERID = K.ACCOUNTID ",
                   "JOIN USRUSERS Z ON Z.USERID = AO.SELLERID WHERE 1<>0 "});
}

// The shown number is the campaign number, a dash and the unit id, so campaign 12345-01 with unit
// 678 reads 12345-01-678. RANK is dense over campaign and unit: several flights of one unit share
// a rank, and a limit on it counts units, not rows. The SQL Server text already guards its name
// parts with COALESCE, so this statement does not go through ForDialect.
const wxString& InternetStatement(bool oracle)
{
    static const wxString oracleText =
        Pieces({"SELECT A.CAMPAIGNNUMBER || '-' || To_Char(AU.ID) AS COL1, A.STARTDATE AS COL2, NULL AS COL3,",
                "K.ACCOUNTNUMBER AS COL4, K.NAME1 AS COL5, ",
                "Z.USERFNAME || ' ' || Z.USERMNAME || ' ' || Z.USERLNAME   AS COL6, ",
                "K.ACCOUNTID AS COL7, A.ID AS COL8, AF.SITEID AS COL9,DENSE_RANK() over(order by A.Id,AU.ID) as RANK"}) +
        kGap +
        InternetFrom("INNER JOIN AOINCAMPAIGNUNIT AU ON AU.CAMPAIGNID = A.ID AND KV.CAMPAIGNUNITID = AU.ID LEFT OUTER "
                     "JOIN AOINFLIGHT AF ON AF.CAMPAIGNID = A.ID AND AU.INTERNETUNITID = AF.INTERNETUNITID  ");
    static const wxString serverText =
        Pieces({"SELECT  A.CAMPAIGNNUMBER + '-' + CAST(AU.ID AS VARCHAR) AS COL1, A.STARTDATE AS COL2, NULL AS COL3,",
                "K.ACCOUNTNUMBER AS COL4, K.NAME1 AS COL5, ",
                " COALESCE(Z.UserFName,'')  +' ' + COALESCE(Z.UserMName, '') +' ' + COALESCE(Z.UserLName,'')   AS "
                "COL6, ",
                "K.ACCOUNTID AS COL7, A.ID AS COL8, AF.SITEID AS COL9,DENSE_RANK() over(order by A.Id,AU.ID) as RANK"}) +
        kGap +
        InternetFrom("INNER JOIN AOINCAMPAIGNUNIT AU ON AU.CAMPAIGNID = A.ID AND KV.CAMPAIGNUNITID = AU.ID LEFT OUTER "
                     "JOIN AOINFLIGHT AF ON AF.CAMPAIGNID = A.ID AND AU.INTERNETUNITID = AF.INTERNETUNITID ");
    return oracle ? oracleText : serverText;
}

// Has no leading blank because it is put behind print text that ends in a bracket or a closing
// quote.
const char* const kProdMethodFilter = "AND A.ProdMethodId Not In (Select ID from AoProdmethod where  internaltype < 3 )";
// The typed text is folded by the service, as the columns are (the
// client's locale may fold no "Ü").
const char* const kCustomerFilter = " AND Lower(K.NAME1) LIKE lower('%^3%')";
// An account number holds "_" and "%" as characters of its own: the typed
// number is matched as it stands (SqlLikeLiteral).
const char* const kCustomerNumberFilter = " AND Lower(K.ACCOUNTNUMBER) LIKE lower('%^3%') escape '\\'";
// The name parts are compared joined without blanks: Ann Lee with no middle name is matched as
// "annlee".
const char* const kSalesRepFilter =
    " AND Lower(Z.USERFNAME) || Lower(Z.USERMNAME) || Lower(Z.USERLNAME) LIKE lower('%^3%')";

/// SQL Server concatenates with "+", which makes the whole text NULL when
/// one part is: a seller's missing name part is left out there, as Oracle's
/// "||" leaves it out.
wxString ForDialect(wxString text, bool oracle)
{
    // Call this before any typed text is filled in. Otherwise a "||" the user typed would be
    // turned into "+" as well.
    if (oracle)
        return text;
    // Replace minds letter case, so both spellings found in the templates are listed. A template
    // that spells a name part in a third way needs an entry here. Running the function twice over
    // one text would nest the COALESCE calls.
    for (const char* part : {"Z.USERFNAME", "Z.USERMNAME", "Z.USERLNAME", "Z.UserFname", "Z.UserLname"})
        text.Replace(part, wxString("COALESCE(") + part + ", '')");
    text.Replace("||", "+");
    return text;
}

// Guards the values that go into a statement without quotes. Only the ASCII digits pass, and an
// empty text does not.
bool AllDigits(const wxString& text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](wxUniChar c) { return c >= '0' && c <= '9'; });
}


/// The two statements of print ads and preprints with their ad-number
/// condition made exact for "Equal".
void ExactAdNumber(wxString& print, wxString& preprint)
{
    // The two templates write LIKE in different letter case, and Replace finds only the exact
    // spelling. It also looks for the unfilled ^1, so this has to run before FillSqlTemplate.
    print.Replace(" LIKE '%^1%'", " = '^1' ");
    preprint.Replace(" like '%^1%'", " = '^1' ");
}

}  // namespace

// Reads the leading digits as a number: "0012345-01" gives 12345, and a text that starts with no
// digit gives 0. A digit is added only while the result surely fits; digits past that point are
// skipped, so a very long number can't overflow into a negative key.
int64_t LookupNumberKey(const wxString& text)
{
    int64_t value = 0;
    // The string's own characters, read without a copy: this runs for every
    // row of a long answer.
    for (const wxStringCharType* c = text.wx_str(); *c >= '0' && *c <= '9'; ++c)
        if (value < INT64_MAX / 10 - 9)
            value = value * 10 + (*c - '0');
    return value;
}

CAdNumLookupItem CAdNumLookupItem::FromRow(const CAdLookupRow& row)
{
    CAdNumLookupItem item;
    item.adNumber = row.number;
    item.accountId = row.accountId;
    item.recordId = row.adId;
    item.colour = row.colour;
    item.isPreprint = row.isPreprint;
    item.isInternet = row.isInternet;
    return item;
}

// Without a settings object the struct's own defaults stay, and without a user there is no
// internet access. The group list goes straight behind IN in the statements, so its text must
// bring its own brackets.
CAdLookupSettings CAdLookupSettings::Current(bool oracle)
{
    CAdLookupSettings settings;
    settings.oracle = oracle;
    if (const CReadPrefs* prefs = CReadPrefs::Instance())
    {
        settings.quickSearchOperator = prefs->GetQuickSearchOperator();
        settings.removeLeadZero = prefs->GetPrefsAppIsRemoveLeadZero();
        settings.maxResults = prefs->GetMaxResults();
    }
    settings.groupIdList = wxString(CKvProdGroupUsersTbl::Instance()->GetGroupIdList());
    const CUser* user = CUser::Get();
    settings.internetAccess = user && user->CanAccessInternetAds();
    return settings;
}

// Brings a typed number to the stored form used for "Equal" searches, for example "12345" to
// "0000012345-01" when leading zeros are kept.
wxString NormaliseLookupAdNumber(const wxString& typed, const wxString& removeLeadZero)
{
    wxString text = typed;
    // A number of ten characters with a two-character first part gets the missing ending:
    // "12-3456789" becomes "12-3456789-01". One that already ends in "-01" is left alone.
    if (text.BeforeFirst('-').length() == 2 && text.length() == 10 && text.AfterLast('-') != "01")
        text += "-01";
    // No suffix and the suffix "0" both become "-01"; any other is kept whole, further dashes
    // included.
    const wxString after = text.AfterFirst('-');
    const wxString suffix = (after.empty() || after == "0") ? wxString("-01") : "-" + after;
    wxString base = text.BeforeFirst('-');
    const size_t n = base.length();
    base += suffix;
    // Fills the part before the first dash up to ten characters, so "12345-02" becomes
    // "0000012345-02". The test on n also keeps 10 - n from wrapping round, as both are unsigned.
    if (text.length() < 13 && removeLeadZero == "0" && n < 10)
        base.Prepend(wxString(10 - n, '0'));
    return base;
}

wxString LookupInternetLimit(const wxString& maxResults)
{
    // The setting's leading number only: what follows it is never SQL.
    const int64_t limit = LookupNumberKey(maxResults.Strip(wxString::leading));
    // 99999 is the lowest limit used: "500" and an empty setting both give 99999, while "250000"
    // stays 250000.
    return limit < 99999 ? wxString("99999") : wxString::Format("%lld", static_cast<long long>(limit));
}

// Builds the statements for one search field and text. The order of steps counts: dialect first,
// then the group list, then the typed text, so that the earlier replacements never touch what the
// user typed.
CAdLookupStatements BuildLookupSearch(const wxString& field, const wxString& text, const CAdLookupSettings& settings)
{
    const bool equal = settings.IsEqual();
    // Only the ad number branch uses this normalised text; the other fields search for the text as
    // it was typed.
    const wxString typed = equal ? NormaliseLookupAdNumber(text, settings.removeLeadZero) : text;

    CAdLookupStatements out;
    wxString print = ForDialect(PrintStatement(), settings.oracle);
    wxString preprint = ForDialect(PreprintStatement(), settings.oracle);
    wxString internet = InternetStatement(settings.oracle);

    const wxString groupFilter = " AND A.ASSIGNEDPRODUCTIONGROUP IN " + settings.groupIdList;
    wxString preprintGroupFilter = groupFilter;
    preprintGroupFilter.Replace("A.ASSIGNEDPRODUCTIONGROUP", "MA.ASSIGNEDPRODUCTIONGROUP");
    // Fills the only ^2 of the internet text now, before the typed number is put in below.
    internet.Replace("^2", settings.groupIdList);

    bool internetPossible = true;
    if (field == kLookupSearchFields[0])
    {
        // The wildcards are dealt with first and the quotes last, so the escaping for the SQL
        // literal covers the finished pattern.
        const wxString number = SqlEscape(equal ? typed : SqlLikeTyped(typed, settings.oracle));
        if (equal)
            ExactAdNumber(print, preprint);
        print = FillSqlTemplate(print, {number, groupFilter}) + kProdMethodFilter;
        preprint = FillSqlTemplate(preprint, {number, preprintGroupFilter});

        wxString condition = equal ? "ON KV.CAMPAIGNID = A.ID AND A.CAMPAIGNNUMBER = '^1'"
                                   : "ON KV.CAMPAIGNID = A.ID AND A.CAMPAIGNNUMBER LIKE '%^1%'";
        wxString campaign = typed;
        // Only a number with two or more dashes carries a unit id. "0000012345-01-678" splits into
        // campaign "0000012345-01" and unit 678, whereas "0000012345-01" is a campaign number as a
        // whole.
        if (typed.Contains("-") && typed.AfterFirst('-') != typed.AfterLast('-'))
        {
            campaign = typed.BeforeLast('-');
            const wxString unit = typed.AfterLast('-');
            // An ending dash leaves the unit empty, and the search then covers all units of the
            // campaign. A unit that is not all digits can match no unit id, so the internet
            // statement is dropped instead of being sent.
            if (!unit.empty())
            {
                // The unit id goes into the statement bare: only a number may.
                if (AllDigits(unit))
                    condition += "  AND KV.CAMPAIGNUNITID = " + unit;
                else
                    internetPossible = false;
            }
        }
        condition = FillSqlTemplate(condition, {SqlEscape(equal ? campaign : SqlLikeTyped(campaign, settings.oracle))});
        // The search string occurs once in the template, in the join to KV_INTERNETADINFO, so the
        // number condition lands there. Rewording that join would make this replacement do
        // nothing, and the number would no longer narrow the search.
        internet.Replace("ON KV.CAMPAIGNID = A.ID", condition);
    }
    else
    {
        const char* filter = field == kLookupSearchFields[1]   ? kCustomerFilter
                             : field == kLookupSearchFields[2] ? kCustomerNumberFilter
                                                               : kSalesRepFilter;
        // Compares pointers, not texts, which works because filter was set from these very
        // constants just above.
        const wxString lower = SqlEscape(filter == kCustomerNumberFilter ? SqlLikeLiteral(text, settings.oracle)
                                                                         : SqlLikeTyped(text, settings.oracle));
        // Only the added filter is converted here, since the print and preprint texts have been
        // through ForDialect already.
        const wxString dialectFilter = ForDialect(filter, settings.oracle);
        // The empty first value turns the number condition into LIKE '%%', which lets any ad
        // number through, so the field's own filter does the narrowing.
        print = FillSqlTemplate(print + dialectFilter, {wxString(), groupFilter, lower}) + kProdMethodFilter;
        preprint = FillSqlTemplate(preprint + dialectFilter, {wxString(), preprintGroupFilter, lower});
        internet = FillSqlTemplate(internet + dialectFilter, {wxString(), wxString(), lower});
    }
    out.print = print;
    out.preprint = preprint;
    // An empty internet text tells ReadLookupStatements to leave that search out. The outer select
    // is needed because a WHERE clause can't refer to RANK at the level where it is computed.
    if (settings.internetAccess && internetPossible)
        out.internet = "select * from (" + internet + ") checktbl where Rank < = " +
                       LookupInternetLimit(settings.maxResults) + " ";
    return out;
}

// Builds the statements for an ad number alone. Unlike BuildLookupSearch, it appends the campaign
// condition at the end of the internet statement, takes the unit id from SplitAdNumberSuffix and
// sets no limit on the rank.
CAdLookupStatements BuildLookupEntry(const wxString& adNumber, const CAdLookupSettings& settings)
{
    const bool equal = settings.IsEqual();
    const wxString typed = equal ? NormaliseLookupAdNumber(adNumber, settings.removeLeadZero) : adNumber;

    CAdLookupStatements out;
    wxString print = ForDialect(PrintStatement(), settings.oracle);
    wxString preprint = ForDialect(PreprintStatement(), settings.oracle);
    wxString internet = InternetStatement(settings.oracle);
    internet += equal ? " AND A.CAMPAIGNNUMBER = '^1'" : " AND A.CAMPAIGNNUMBER LIKE '%^1%'";

    bool internetPossible = true;
    wxString campaign = typed;
    wxString unitCondition;
    if (HasAdNumberSuffix(typed))
    {
        wxString base;
        wxString suffix;
        SplitAdNumberSuffix(typed, base, suffix);
        // Pads the base to 13 characters, so an eight-character "12345-01" gets five zeros and
        // becomes "0000012345-01". The upper bound of 12 keeps the unsigned subtraction from
        // wrapping round.
        if (!base.empty() && base.length() <= 12 && settings.removeLeadZero == "0")
            base.Prepend(wxString(13 - base.length(), '0'));
        campaign = base;
        if (!suffix.empty())
        {
            // The unit id is compared without quotes, so only digits may pass; with anything else
            // the internet search is left out.
            if (AllDigits(suffix))
                unitCondition = " AND KV.CAMPAIGNUNITID = " + suffix;
            else
                internetPossible = false;
        }
    }
    // The unit condition can follow at the end because the template closes with its WHERE clause.
    internet = FillSqlTemplate(internet, {SqlEscape(equal ? campaign : SqlLikeTyped(campaign, settings.oracle)),
                                          settings.groupIdList}) +
               unitCondition;

    const wxString groupFilter = "AND A.ASSIGNEDPRODUCTIONGROUP IN " + settings.groupIdList;
    wxString preprintGroupFilter = groupFilter;
    preprintGroupFilter.Replace("A.ASSIGNEDPRODUCTIONGROUP", "MA.ASSIGNEDPRODUCTIONGROUP");
    // Has to come before the filling below, as it searches for the unfilled ^1.
    if (equal)
        ExactAdNumber(print, preprint);
    const wxString number = SqlEscape(equal ? typed : SqlLikeTyped(typed, settings.oracle));
    out.print = FillSqlTemplate(print, {number, groupFilter}) + kProdMethodFilter;
    out.preprint = FillSqlTemplate(preprint, {number, preprintGroupFilter});
    if (settings.internetAccess && internetPossible)
        out.internet = internet;
    return out;
}

// True with no rows means that nothing was found; false means that a statement failed and the user
// has been told.
bool ReadLookupStatements(const CAdLookupStatements& statements, std::vector<CAdLookupRow>& rows)
{
    rows.clear();
    // The rows are added to the shared vector. Success is read from the separate flag, because an
    // empty answer is a valid one.
    const auto run = [&rows](const wxString& sql, bool rankMode, bool isPreprint) {
        bool answered = false;
        RunAdLookupQuery(sql, rows, rankMode, isPreprint, &answered);
        return answered;
    };
    // The first failure ends the chain, and the remaining statements are not sent.
    if (run(statements.print, false, false) && run(statements.preprint, false, true) &&
        (statements.internet.empty() || run(statements.internet, true, false)))
        return true;
    // Rows from the statements that did succeed are dropped, so a partial list can't pass for the
    // full result.
    rows.clear();
    // The runner only logged the failure: the search's one box tells it
    // (quiet when the user ended the wait, which is told as his).
    ShowWebserviceError();
    if (CWsSettlingCalls::WorkCancelled())
        ShowMessage(_("The ad number search was cancelled: no ads are listed."), _("Kestrovan"),
                    wxOK | wxCENTRE | wxICON_INFORMATION);
    return false;
}

// Gives an empty vector both for no match and for a failure; use ReadLookupStatements where the
// difference matters.
std::vector<CAdLookupRow> RunLookupStatements(const CAdLookupStatements& statements)
{
    std::vector<CAdLookupRow> rows;
    ReadLookupStatements(statements, rows);
    return rows;
}

namespace
{
/// Orders positions by a key worked out once per row; ties keep their order.
template <class Key, class Before>
void OrderByKey(std::vector<uint32_t>& order, const std::function<Key(uint32_t)>& key, Before before)
{
    std::vector<std::pair<Key, uint32_t>> keyed;
    keyed.reserve(order.size());
    for (uint32_t position : order)
        keyed.emplace_back(key(position), position);
    // Compares the keys alone. Ties therefore keep the order they came in, so sorting by one
    // column and then by another leaves the first order intact within equal values.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [&before](const auto& a, const auto& b) { return before(a.first, b.first); });
    for (size_t i = 0; i < keyed.size(); ++i)
        order[i] = keyed[i].second;
}

/// Orders positions by an integer key, ascending or descending; ties keep
/// their order. Where the keys' spread leaves room, each key and its place
/// are packed into one number: the sort then moves and compares plain
/// integers, and the place keeps ties in order.
void OrderByNumber(std::vector<uint32_t>& order, const std::function<int64_t(uint32_t)>& key, bool ascending)
{
    const size_t n = order.size();
    // Besides saving work, this keeps the minimum and maximum below from being read out of an
    // empty list.
    if (n < 2)
        return;
    std::vector<int64_t> keys(n);
    for (size_t i = 0; i < n; ++i)
        keys[i] = key(order[i]);
    // Finds the bits needed to hold any place from 0 to n - 1: 4 rows need 2 bits, 5 rows need 3.
    int placeBits = 1;
    while (placeBits < 32 && (uint64_t(1) << placeBits) < n)
        ++placeBits;
    const auto range = std::minmax_element(keys.begin(), keys.end());
    // The spread is worked out unsigned, so it comes out right even when it is too wide for a
    // signed number. If it doesn't fit beside the place bits, the plain key sort takes over.
    const uint64_t low = static_cast<uint64_t>(*range.first);
    const uint64_t high = static_cast<uint64_t>(*range.second);
    if (high - low > (UINT64_MAX >> placeBits))
    {
        OrderByKey<int64_t>(order, key, [ascending](int64_t a, int64_t b) { return ascending ? a < b : a > b; });
        return;
    }
    std::vector<uint64_t> packed(n);
    for (size_t i = 0; i < n; ++i)
    {
        const uint64_t k = static_cast<uint64_t>(keys[i]);
        // The key goes into the upper bits and the place into the lower ones. Keys 30, 10, 30, 20
        // ascending give 80, 1, 82 and 43; sorted, these are 1, 43, 80, 82, and their low two bits
        // read 1, 3, 0, 2. Descending takes the distance from the highest key instead, so ties
        // still keep their order.
        packed[i] = ((ascending ? k - low : high - k) << placeBits) | i;
    }
    // A merge sort: it takes the runs already in order that answers and
    // re-sorted lists hold in its stride, where a quicksort does not.
    std::stable_sort(packed.begin(), packed.end());
    // The places refer to the order as it was on entry, so that has to be copied before order is
    // overwritten.
    const std::vector<uint32_t> before = order;
    const uint64_t placeMask = (uint64_t(1) << placeBits) - 1;
    for (size_t i = 0; i < n; ++i)
        order[i] = before[packed[i] & placeMask];
}

/// A start date as a sortable number; -1 when the row has none.
double DateKey(const CAdLookupRow& row)
{
    wxDateTime date;
    // A value below 0 means "no date" to the sort. The offset added below keeps that range free,
    // turning a day number of -100 into 2440488.
    if (!WallTime::ParseAnyDate(row.date, date))
        return -1;
    // Counted from the Julian days' start, as every date is later than that.
    return static_cast<double>(WallTime::DayNumber(date)) + 2440588.0;
}
}  // namespace

// Rearranges only the positions in order and leaves the rows alone. The header is the English
// column word; an unknown one changes nothing. When numberKeys is given, it must hold one key for
// each row.
void SortLookupOrder(const std::vector<CAdLookupRow>& rows, std::vector<uint32_t>& order, const wxString& header,
                     bool ascending, const std::vector<int64_t>* numberKeys)
{
    // Both the keys and the rows are indexed by row position, not by the place in the sorted
    // order.
    const auto byNumber = [&](wxString CAdLookupRow::*field, const std::vector<int64_t>* keys) {
        OrderByNumber(
            order, [&rows, field, keys](uint32_t i) { return keys ? (*keys)[i] : LookupNumberKey(rows[i].*field); },
            ascending);
    };
    // The lower-cased text is made once for each row rather than at each comparison, and is then
    // compared by character code.
    const auto byText = [&](wxString CAdLookupRow::*field) {
        OrderByKey<wxString>(
            order, [&rows, field](uint32_t i) { return (rows[i].*field).Lower(); },
            [ascending](const wxString& a, const wxString& b) {
                return ascending ? a.compare(b) < 0 : a.compare(b) > 0;
            });
    };
    if (header == "Ad Number")
        byNumber(&CAdLookupRow::number, numberKeys);
    else if (header == "Customer No.")
        byNumber(&CAdLookupRow::accountNumber, nullptr);
    else if (header == "Customer")
        byText(&CAdLookupRow::customerName);
    else if (header == "Colors")
        byText(&CAdLookupRow::colour);
    else if (header == "Sales Representative")
        byText(&CAdLookupRow::salesRep);
    else if (header == "Product")
        byText(&CAdLookupRow::product);
    else if (header == "Start Date")
        // Undated rows come first ascending and last descending.
        OrderByKey<double>(order, [&rows](uint32_t i) { return DateKey(rows[i]); }, [ascending](double a, double b) {
            // Two undated rows compare as equal in both directions, which the sort requires and
            // which keeps them in their previous order.
            if (ascending)
                return (a < 0 && b >= 0) || (a >= 0 && b >= 0 && a < b);
            return (a >= 0 && b < 0) || (a >= 0 && b >= 0 && a > b);
        });
}

void SortLookupRows(std::vector<CAdLookupRow>& rows, const wxString& header, bool ascending)
{
    std::vector<uint32_t> order(rows.size());
    std::iota(order.begin(), order.end(), 0u);
    SortLookupOrder(rows, order, header, ascending);
    std::vector<CAdLookupRow> sorted;
    sorted.reserve(rows.size());
    // The order holds each position exactly once, so no row is moved from twice.
    for (uint32_t position : order)
        sorted.push_back(std::move(rows[position]));
    rows.swap(sorted);
}

wxString LookupCellText(const CAdLookupRow& row, const wxString& header)
{
    // The fields stand in the order of kAdLookupColumns, as the loop below uses one index for
    // both.
    static const wxString CAdLookupRow::*const fields[7] = {
        &CAdLookupRow::number, &CAdLookupRow::customerName, &CAdLookupRow::accountNumber, &CAdLookupRow::date,
        &CAdLookupRow::colour, &CAdLookupRow::salesRep,     &CAdLookupRow::product};
    // Matches the translated caption, as the list columns carry it, whereas the sort takes the
    // English word. An unknown caption gives an empty text.
    for (size_t i = 0; i < 7; ++i)
        if (header == wxGetTranslation(kAdLookupColumns[i].header))
            return row.*fields[i];
    return wxString();
}

// A preprint is tested for first, then an internet ad; a plain print ad gets the default colour.
CKvColour LookupRowColour(const CAdLookupRow& row)
{
    if (row.isPreprint)
        return CKvColour(243, 241, 163);
    if (row.isInternet)
        return CKvColour(237, 242, 247);
    return CKvColour();
}

void CAdLookupListData::SetRows(std::vector<CAdLookupRow> rows)
{
    m_rows = std::move(rows);
    // The keys run parallel to the rows and are worked out once here, so re-sorting by ad number
    // parses no text. Any change to m_rows has to renew both the keys and the order.
    m_numberKeys.resize(m_rows.size());
    for (size_t i = 0; i < m_rows.size(); ++i)
        m_numberKeys[i] = LookupNumberKey(m_rows[i].number);
    ShowArrivalOrder();
}

// Undoes any sorting by listing the positions 0, 1, 2 and so on again.
void CAdLookupListData::ShowArrivalOrder()
{
    m_order.resize(m_rows.size());
    std::iota(m_order.begin(), m_order.end(), 0u);
}

// Starts from the order now shown, so rows equal in this column keep the arrangement of the
// previous sort.
void CAdLookupListData::Sort(const wxString& header, bool ascending)
{
    SortLookupOrder(m_rows, m_order, header, ascending, &m_numberKeys);
}

// Inserts only a number of items; their texts and colours come from GetCell when asked for. With
// no rows the list is just emptied.
void CAdLookupListData::Fill()
{
    DeleteAllItems();
    if (!m_order.empty())
        InsertItems(0, static_cast<int>(m_order.size()));
}

CKvListCell CAdLookupListData::GetCell(int row, int col) const
{
    CKvListCell cell = CKvListData::GetCell(row, col);
    // The row is checked against m_order, which is what RowAt goes through; outside the range the
    // base class's cell is returned unchanged.
    if (row < 0 || static_cast<size_t>(row) >= m_order.size() || col < 0 || col >= GetColumnCount())
        return cell;
    const CAdLookupRow& data = RowAt(row);
    cell.text = LookupCellText(data, GetColumn(col).header);
    // A background already set by the base class wins over the colour for the kind of ad.
    if (!cell.backColour.set)
        cell.backColour = LookupRowColour(data);
    return cell;
}
