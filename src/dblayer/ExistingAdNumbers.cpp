/*
 * Looks a typed number up by building its suffixed and zero-padded forms, then asking each table
 * that `kind` allows, ads first, until one returns a row or a read fails.
 */
#include "src/dblayer/ExistingAdNumbers.h"

#include "Common/Db/QueryRunners.h"
#include "Common/Db/SqlText.h"

#include <vector>

void ExistingNumberCandidates(const wxString& number, wxString& candidate, wxString& padded)
{
    // Only the first "-" splits: "12345" and "12345-0" both become "12345-01", while "12345-2-3"
    // stays as it is.
    const wxString base = number.BeforeFirst('-');
    const wxString rest = number.Find('-') == wxNOT_FOUND ? wxString() : number.AfterFirst('-');
    const wxString suffix = rest.empty() || rest == "0" ? wxString("-01") : "-" + rest;
    candidate = base + suffix;
    padded.clear();
    // "12345-01" has 8 characters, so five zeros go in front.
    if (candidate.length() < 13)
        padded = wxString('0', 13 - candidate.length()) + candidate;
}

bool FetchExistingAdNumbers(wxString& number, uint8_t& isPreprint, int kind, bool* unread)
{
    wxString candidate, padded;
    ExistingNumberCandidates(number, candidate, padded);
    wxString list = SqlEscape(candidate);
    // These quotes close and reopen the pair in IN ('^1'), giving two values; each candidate is
    // escaped before the join so that they stay bare.
    if (!padded.empty())
        list += "','" + SqlEscape(padded);
    const struct
    {
        const char* select;
        uint8_t preprint;
    } tables[] = {{"SELECT ADNUMBER as COL FROM AOADINFO WHERE  ADNUMBER IN ('^1')", 0},
                  {"SELECT PREPRINTNUMBER as COL FROM AOPREPRINTINFO WHERE  PREPRINTNUMBER IN ('^1')", 1}};
    for (const auto& table : tables)
    {
        if ((table.preprint == 0 && kind == kExistingPreprintsOnly) ||
            (table.preprint == 1 && kind == kExistingAdsOnly))
            continue;
        std::vector<wxString> found;
        if (!RunListQuery(FillSqlTemplate(table.select, {list}), found))
        {
            // Not read is neither found nor missing: the other table is not asked instead.
            if (unread)
                *unread = true;
            return false;
        }
        if (!found.empty())
        {
            // The caller's text becomes the stored form, which may be the padded one.
            number = found.front();
            isPreprint = table.preprint;
            return true;
        }
    }
    return false;
}
