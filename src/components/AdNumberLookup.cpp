/*
 * Finds the ad behind a number by sending selects in turn and stopping at the first that returns a
 * row or gets no answer. The two public look-ups prepare the number differently, then share
 * PrintThenPreprint and InternetStep, which build the SQL and pass it to LookupStep. Dialect,
 * production groups, internet right and the query function all arrive in the context, so no state
 * is kept between calls. Callers test readFailed apart from found, because a failed read says
 * nothing about the number.
 */
#include "src/components/AdNumberLookup.h"

#include "Common/Base/Prompt.h"
#include "Common/Base/SessionState.h"
#include "Common/Db/QueryRunners.h"
#include "Common/Db/SqlText.h"
#include "Common/RefData/CKvProdGroupUsersTbl.h"
#include "Common/Session/CUser.h"
#include "Common/Log/CLogWriter.h"
#include "Common/Text/CUtils.h"
#include "webservice/WsSettlingCalls.h"

#include <wx/intl.h>

namespace
{
// ^1 stands between quotes and ^2 outside them: the first takes text from AdLookupInList, the
// second a list with its own parentheses. The LEFT JOIN keeps an ad that has no colour.
const char* const kPrintLookup =
    "SELECT A.Id AS COL1,A.ADNUMBER AS COL2,I.Name AS COL3  FROM AOADINFO A \t\t\t\t\t\t\t\t\t\t\tJOIN AOADCONTENT H "
    "ON A.Id = H.AdInfoId \t\t\t\t\t\t\t\t\t\t\tLEFT JOIN AOCOLORS I ON   H.ColorTypeId   = I.Id "
    "\t\t\t\t\t\t\t\t\t\t\tWHERE ADNUMBER IN ('^1') AND ASSIGNEDPRODUCTIONGROUP IN ^2 ";
const char* const kPreprintLookup =
    "SELECT A.ID AS COL1,A.Preprintnumber AS COL2 FROM AOPREPRINTINFO A WHERE A.preprintnumber IN ('^1') and id in "
    "(select preprintinfoid from kv_preprintinfo where assignedproductiongroup IN ^2)";
// The text ends in an ON condition and a space, so InternetLookupSql can append "AND AU.ID = 77"
// to the last join. Both dialect versions must give the same columns under the same names, since
// one reader serves both.
const char* const kInternetLookupOracle =
    "SELECT A.ID AS COL1, A.CAMPAIGNNUMBER || '-' || To_Char(AU.ID) AS COL2 \t\t\t\t\t\t\t\t\t\t\tFROM AOINCAMPAIGN A "
    "INNER JOIN KV_INTERNETADINFO KV ON KV.CAMPAIGNID = A.ID AND A.CAMPAIGNNUMBER IN ('^1') AND "
    "KV.ASSIGNEDPRODUCTIONGROUPID IN ^2 \t\t\t\t\t\t\t\t\t\t\tINNER JOIN AOINCAMPAIGNUNIT AU ON AU.CAMPAIGNID = A.ID "
    "AND KV.CAMPAIGNUNITID = AU.ID ";
const char* const kInternetLookupSqlServer =
    "SELECT A.ID AS COL1, A.CAMPAIGNNUMBER + '-' + CAST(AU.ID AS VARCHAR) AS COL2 \t\t\t\t\t\t\t\t\t\t\tFROM "
    "AOINCAMPAIGN A INNER JOIN KV_INTERNETADINFO KV ON KV.CAMPAIGNID = A.ID AND A.CAMPAIGNNUMBER IN ('^1') AND "
    "KV.ASSIGNEDPRODUCTIONGROUPID IN ^2 \t\t\t\t\t\t\t\t\t\t\tINNER JOIN AOINCAMPAIGNUNIT AU ON AU.CAMPAIGNID = A.ID "
    "AND KV.CAMPAIGNUNITID = AU.ID ";

// The unit goes into the SQL without quotes, so only the characters 0 to 9 pass. Empty text fails
// too, which is why InternetLookupSql tests for a missing unit first.
bool IsUnitIdText(const wxString& text)
{
    if (text.empty())
        return false;
    for (wxUniChar c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

enum class LookupRow
{
    Found,
    None,
    NotRead
};

/// Runs the statement and reads these columns of its first row. A statement
/// not sent (no such unit id) finds nothing; one without an answer is NotRead.
LookupRow FirstLookupRow(const CAdLookupContext& context, const wxString& sql, const std::vector<const char*>& names,
                         std::vector<wxString>& row)
{
    if (sql.empty() || !context.query)
        return LookupRow::None;
    std::vector<std::vector<wxString>> columns(names.size());
    if (!context.query(sql, names, columns))
        return LookupRow::NotRead;
    // No rows is an answer, unlike a failed call, so the chain may go on to the next kind of ad.
    if (columns.empty() || columns[0].empty())
        return LookupRow::None;
    row.clear();
    // A column that is missing or has no values becomes empty text, so the row has one value for
    // each name and LookupStep can index it directly.
    for (size_t i = 0; i < names.size(); ++i)
        row.push_back(i < columns.size() && !columns[i].empty() ? columns[i][0] : wxString());
    return LookupRow::Found;
}

enum class LookupKind
{
    Print,
    Preprint,
    Internet
};

/// One look-up: print rows bring a third column, the colour.
CAdLookupHit LookupStep(const CAdLookupContext& context, const wxString& sql, LookupKind kind)
{
    CAdLookupHit hit;
    std::vector<wxString> row;
    const std::vector<const char*> print = {"COL1", "COL2", "COL3"}, other = {"COL1", "COL2"};
    const LookupRow read = FirstLookupRow(context, sql, kind == LookupKind::Print ? print : other, row);
    hit.readFailed = read == LookupRow::NotRead;
    if (read != LookupRow::Found)
        return hit;
    hit.found = true;
    hit.id = row[0];
    hit.number = row[1];
    // The other kinds ask for two columns, so row[2] would read past the end of their row.
    if (kind == LookupKind::Print)
        hit.colour = row[2];
    hit.preprint = kind == LookupKind::Preprint;
    hit.internet = kind == LookupKind::Internet;
    return hit;
}

/// Whether the chain ends at this step: a hit, or no answer (a later step
/// would then tell of another kind of ad, or none, for a number unknown).
bool EndsChain(const CAdLookupHit& hit)
{
    return hit.found || hit.readFailed;
}

/// The print look-up, then the preprint one when it answered nothing.
CAdLookupHit PrintThenPreprint(const CAdLookupContext& context, const wxString& inList)
{
    CAdLookupHit hit = LookupStep(context, PrintAdLookupSql(inList, context.groupIdList), LookupKind::Print);
    if (!EndsChain(hit))
        hit = LookupStep(context, PreprintLookupSql(inList, context.groupIdList), LookupKind::Preprint);
    return hit;
}

CAdLookupHit InternetStep(const CAdLookupContext& context, const wxString& inList, const wxString& unit)
{
    return LookupStep(context, InternetLookupSql(inList, context.groupIdList, unit, context.oracle),
                      LookupKind::Internet);
}

/// Campaign part and unit part as the look-ups read them: two "-" or more
/// split at the last one; one "-" is all campaign; none is all unit.
void SplitCampaignAndUnit(const wxString& number, wxString& campaign, wxString& unit)
{
    campaign.clear();
    unit.clear();
    SplitAdNumberSuffix(number, campaign, unit);
}
} // namespace

AdLookupQuery DefaultAdLookupQuery()
{
    return [](const wxString& sql, const std::vector<const char*>& names,
              std::vector<std::vector<wxString>>& columns) { return RunNColumnQuery(sql, names, columns); };
}

CAdLookupContext CurrentAdLookupContext()
{
    CAdLookupContext context;
    context.groupIdList = wxString(CKvProdGroupUsersTbl::Instance()->GetGroupIdList());
    context.oracle = IsOracleDialect.load();
    const CUser* user = CUser::Get();
    context.internetAllowed = user && user->CanAccessInternetAds();
    context.query = DefaultAdLookupQuery();
    return context;
}

// The outer quotes come from the templates: 12345-01 and 0000012345-01 become
// 12345-01','0000012345-01. Each value is escaped before joining, so the joining quotes themselves
// stay as they are.
wxString AdLookupInList(const std::vector<wxString>& values)
{
    wxString list;
    for (size_t i = 0; i < values.size(); ++i)
    {
        if (i)
            list += "','";
        list += SqlEscape(values[i]);
    }
    return list;
}

wxString PrintAdLookupSql(const wxString& inList, const wxString& groupIdList)
{
    return FillSqlTemplate(kPrintLookup, {inList, groupIdList});
}

wxString PreprintLookupSql(const wxString& inList, const wxString& groupIdList)
{
    return FillSqlTemplate(kPreprintLookup, {inList, groupIdList});
}

wxString InternetLookupSql(const wxString& inList, const wxString& groupIdList, const wxString& unit, bool oracle)
{
    // Empty SQL marks a unit that cannot be an id; FirstLookupRow turns it into None.
    if (!unit.empty() && !IsUnitIdText(unit))
        return wxString();
    wxString sql = FillSqlTemplate(oracle ? kInternetLookupOracle : kInternetLookupSqlServer, {inList, groupIdList});
    if (!unit.empty())
        sql += "AND AU.ID = " + unit;
    return sql;
}

CAdLookupHit LookUpImportAdNumber(const wxString& number, const CAdLookupContext& context)
{
    if (!HasAdNumberSuffix(number))
    {
        const CAdLookupHit hit = PrintThenPreprint(context, AdLookupInList({number}));
        if (EndsChain(hit))
            return hit;
    }
    if (!context.internetAllowed)
        return CAdLookupHit();
    // 12345-01-77 gives campaign 12345-01 and unit 77. For 12345-01 the unit stays empty, and the
    // first unit row of the campaign counts.
    wxString campaign, unit;
    SplitCampaignAndUnit(number, campaign, unit);
    return InternetStep(context, AdLookupInList({campaign}), unit);
}

// Typed 12345 becomes 12345-01 and then 0000012345-01; the print and preprint steps ask for both.
// The variable itself is changed, so the internet step starts from the padded form.
CAdLookupHit ResolveAssociationAdNumber(const wxString& typed, const CAdLookupContext& context, bool& reportInvalid)
{
    reportInvalid = false;
    wxString number = typed;
    if (number.empty())
        return CAdLookupHit();
    if (!HasAdNumberSuffix(number))
    {
        // Print numbers are stored with a two-character suffix and padded to 13.
        std::vector<wxString> values;
        if (number.length() < 13)
        {
            if (!number.Contains("-") || number.AfterFirst('-').length() != 2)
                number += "-01";
            values.push_back(number);
            // The length is tested again because the suffix may have used up the room: 12345678901
            // becomes 12345678901-01 with 14 characters, and the unsigned 13 - 14 would wrap to a
            // huge count.
            if (number.length() < 13)
                number = wxString(13 - number.length(), '0') + number;
            // Named twice, as typed and padded, also when padding changed nothing.
            values.push_back(number);
        }
        else
            values.push_back(number);
        const CAdLookupHit hit = PrintThenPreprint(context, AdLookupInList(values));
        if (EndsChain(hit))
            return hit;
    }
    // reportInvalid is still false here, so a miss by a user without the internet right is not
    // reported as an invalid number.
    if (!context.internetAllowed)
        return CAdLookupHit();

    wxString campaign, unit;
    SplitCampaignAndUnit(number, campaign, unit);
    wxString suffix = campaign.AfterFirst('-');
    // A "0" suffix is read like a missing one.
    suffix = (suffix.empty() || suffix == "0") ? wxString("-01") : "-" + suffix;
    // Only the part before the suffix is measured against 10. For 12-5-77 the select asks for 12-5
    // and 0000000012-5 with unit 77; 0000012345-01 already has ten characters there and is asked
    // for once.
    const wxString base = campaign.BeforeFirst('-');
    wxString campaignNumber = base + suffix;
    std::vector<wxString> values;
    if (base.length() < 10)
    {
        values.push_back(campaignNumber);
        campaignNumber = wxString(10 - base.length(), '0') + campaignNumber;
    }
    values.push_back(campaignNumber);
    CAdLookupHit hit = InternetStep(context, AdLookupInList(values), unit);
    // A unit that is not all digits also counts as invalid here, although no select was sent for
    // it.
    reportInvalid = !hit.found && !hit.readFailed;
    return hit;
}

void TellAdLookupNotRead()
{
    if (!CWsSettlingCalls::WorkCancelled())
        return;
    KVLOG("Ad number look-up not done", "the user ended the wait");
    ShowMessage(_("The look-up of the ad number was cancelled: nothing was added."), _("Kestrovan"),
                wxOK | wxCENTRE | wxICON_INFORMATION);
}
