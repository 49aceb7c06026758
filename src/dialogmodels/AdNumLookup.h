#pragma once
/// The rules of the ad-number lookup, without its window: how a typed ad
/// number is completed, the three statements (print ads, preprints, internet
/// campaign units) for each dialect, the order of the rows by any column,
/// and the list data that shows them under their headers wherever the
/// columns have been moved.
#include "Common/Db/CAdLookupRow.h"
#include "src/lists/CKvListData.h"

#include <wx/string.h>

#include <vector>

/// One chosen row as the calling dialog receives it.
struct CAdNumLookupItem
{
    wxString adNumber;
    wxString accountId;
    wxString recordId;
    wxString colour;
    bool isPreprint = false;
    bool isInternet = false;

    static CAdNumLookupItem FromRow(const CAdLookupRow& row);
};

/// The search fields of the lookup's choice, in their order there.
extern const char* const kLookupSearchFields[4];
/// The result columns' headers and widths, in their first order.
struct CAdLookupColumn
{
    const char* header;
    int width;
};
extern const CAdLookupColumn kAdLookupColumns[7];

/// What one search needs from the preferences, the user and the session.
struct CAdLookupSettings
{
    /// QuickSearchOperator: "Equal" compares whole numbers, anything else
    /// searches by substring.
    wxString quickSearchOperator;
    /// PrefsAppIsRemoveLeadZero: "0" pads short ad numbers with zeros.
    wxString removeLeadZero;
    /// The user's group ids as "(3,7,12)".
    wxString groupIdList;
    /// MaxResults (per user).
    wxString maxResults;
    bool oracle = true;
    bool internetAccess = false;

    bool IsEqual() const { return quickSearchOperator == "Equal"; }
    /// From CReadPrefs, CUser, the user's groups and the dialect flag.
    static CAdLookupSettings Current(bool oracle);
};

/// The statements of one search; the internet one is empty when the user
/// may not see internet ads or the typed text can name no campaign unit.
struct CAdLookupStatements
{
    wxString print;
    wxString preprint;
    wxString internet;
};

/// Completes a typed ad number the way the "Equal" operator compares them:
/// 982 -> 982-01, or 0000000982-01 when `removeLeadZero` is "0".
wxString NormaliseLookupAdNumber(const wxString& typed, const wxString& removeLeadZero);

/// The statements of a search typed into the dialog: `field` is one of
/// kLookupSearchFields, `text` as typed (not empty).
CAdLookupStatements BuildLookupSearch(const wxString& field, const wxString& text, const CAdLookupSettings& settings);
/// The statements of the search the calling dialog starts with its ad number
/// (not empty). No limit on internet units.
CAdLookupStatements BuildLookupEntry(const wxString& adNumber, const CAdLookupSettings& settings);

/// The MaxResults limit of internet units: at least 99999.
wxString LookupInternetLimit(const wxString& maxResults);

/// Runs the statements through RunAdLookupQuery: print ads, preprints, then
/// internet units; the rows of all three.
std::vector<CAdLookupRow> RunLookupStatements(const CAdLookupStatements& statements);

/// Stable sort by the column with `header`; an unknown header changes nothing.
void SortLookupRows(std::vector<CAdLookupRow>& rows, const wxString& header, bool ascending);

/// The text of `row` under the column headed `header` (the untranslated
/// header); empty for a header the lookup does not know.
wxString LookupCellText(const CAdLookupRow& row, const wxString& header);
/// Preprints and internet units have their own background; print ads none.
CKvColour LookupRowColour(const CAdLookupRow& row);

/// The list's data: the found rows, each cell worked out as it is painted
/// from its column's header, so a long answer costs only what is on screen.
class CAdLookupListData : public CKvListData
{
public:
    std::vector<CAdLookupRow>& Rows() { return m_rows; }
    const std::vector<CAdLookupRow>& Rows() const { return m_rows; }
    /// One list item per row, in vector order.
    void Fill();
    CKvListCell GetCell(int row, int col) const override;

private:
    std::vector<CAdLookupRow> m_rows;
};
