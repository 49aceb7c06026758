#pragma once
/// The rules of the ad-number lookup, without its window: how a typed ad
/// number is completed, the three statements (print ads, preprints, internet
/// campaign units) for each dialect, the order of the rows by any column,
/// and the list data that shows them under their headers wherever the
/// columns have been moved.
#include "Common/Db/CAdLookupRow.h"
#include "src/lists/CKvListData.h"

#include <wx/string.h>

#include <cstdint>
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
/// internet units; the rows of all three. A statement without an answer
/// ends the search with no rows (a part of the list is no answer), told as
/// the service's failure, or as the user's Cancel when he ended its wait:
/// false then.
bool ReadLookupStatements(const CAdLookupStatements& statements, std::vector<CAdLookupRow>& rows);
/// The same, for the dialog: the rows, none when the search was not read.
std::vector<CAdLookupRow> RunLookupStatements(const CAdLookupStatements& statements);

/// Puts `order` (positions in `rows`) in the order of the column with
/// `header`, keeping the order of rows that compare equal; an unknown header
/// changes nothing. `numberKeys`, when given, holds each row's ad number read
/// as a number (LookupNumberKey), so that a long list is not read again.
void SortLookupOrder(const std::vector<CAdLookupRow>& rows, std::vector<uint32_t>& order, const wxString& header,
                     bool ascending, const std::vector<int64_t>* numberKeys = nullptr);
/// The same on the rows themselves.
void SortLookupRows(std::vector<CAdLookupRow>& rows, const wxString& header, bool ascending);
/// The base-10 number an ad number starts with ("0000000982-02" reads 982);
/// 0 when it starts with none.
int64_t LookupNumberKey(const wxString& text);

/// The text of `row` under the column headed `header` (the untranslated
/// header); empty for a header the lookup does not know.
wxString LookupCellText(const CAdLookupRow& row, const wxString& header);
/// Preprints and internet units have their own background; print ads none.
CKvColour LookupRowColour(const CAdLookupRow& row);

/// The list's data: the found rows, each cell worked out as it is painted
/// from its column's header, so a long answer costs only what is on screen.
/// A sort orders positions, not the rows themselves.
class CAdLookupListData : public CKvListData
{
public:
    /// The rows of a search, in the order they came.
    void SetRows(std::vector<CAdLookupRow> rows);
    size_t RowCount() const { return m_rows.size(); }
    /// The row that list item `item` shows.
    const CAdLookupRow& RowAt(int item) const { return m_rows[m_order.at(static_cast<size_t>(item))]; }
    /// The rows in the order they came.
    void ShowArrivalOrder();
    /// Stable sort of the shown order by the column with `header`.
    void Sort(const wxString& header, bool ascending);
    /// One list item per row, in the shown order.
    void Fill();
    CKvListCell GetCell(int row, int col) const override;

private:
    std::vector<CAdLookupRow> m_rows;
    std::vector<int64_t> m_numberKeys;
    std::vector<uint32_t> m_order;
};
