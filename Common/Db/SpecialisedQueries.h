#pragma once
/// Runners that serve one caller each and hand back typed rows: ad keys for
/// the import dialog, ad sizes and page margins for the size checks, the
/// ad-number lookup, component details, contact persons and the users an ad
/// may be assigned to.
#include "Common/Db/CAdLookupRow.h"
#include "Common/Db/CAdSizeRow.h"
#include "Common/Db/CComponentFileInfo.h"
#include "Common/Db/CContactPersonRow.h"
#include "Common/Db/CPageMarginRow.h"
#include "Common/Db/WriteResult.h"
#include <wx/string.h>
#include <vector>

/// Ad id, group, customer and colour type of an ad: COL2 to `first`, COL1 to
/// `second`, COL3 to `third`, COL4 to `fourth`, each from the last row that
/// has it. Always false; `answered`, when given, tells a failed call (its
/// box shown) from an answer without rows.
bool RunFourValueQuery(const wxString& sql, wxString& first, wxString& second, wxString& third, wxString& fourth,
                       bool* answered = nullptr);
/// Appends one row per result row; true when the vector then holds rows.
/// A failed call is silent; `answered`, when given, tells it from an answer
/// without rows.
bool RunAdSizeQuery(const wxString& sql, std::vector<CAdSizeRow>& rows, bool* answered = nullptr);
bool RunPageMarginQuery(const wxString& sql, std::vector<CPageMarginRow>& rows, bool* answered = nullptr);
/// Appends the lookup rows; in rank mode a campaign unit that comes in
/// several rows keeps only its last. A failed call writes "Query Failed" to
/// the main log instead of showing a box. Always false; `answered`, when
/// given, tells a failed call from an answer without rows.
bool RunAdLookupQuery(const wxString& sql, std::vector<CAdLookupRow>& rows, bool rankMode, bool isPreprint,
                      bool* answered = nullptr);
/// Updates the three free texts of a component. The component id must be a
/// decimal integer; anything else sends nothing and is refused. Quiet: the
/// caller tells the result.
WriteResult UpdateComponentTexts(wxString externalName, wxString description, wxString notes,
                                 const wxString& componentId);
/// Replaces the vector with one record per row; the number of records, or
/// -1 after a failed call (the vector then keeps what it held).
int RunComponentDetailsQuery(const wxString& sql, std::vector<CComponentFileInfo>& components);
/// The first row's name, description, graphic type, id and production group
/// (COL2, COL3, COL4, COL1, COL5); untouched when there is no row.
bool RunComponentListQuery(const wxString& sql, wxString& name, wxString& description, wxString& graphicType,
                           wxString& id, wxString& productionGroup);
/// Appends one contact person per row.
bool RunContactPersonQuery(const wxString& sql, std::vector<CContactPersonRow>& rows);
/// The enabled users of a production group an ad may be assigned to, limited
/// as the application settings say; names and ids appended.
void GetAssignedToUserQuery(const wxString& productionGroupId, std::vector<wxString>& names,
                            std::vector<wxString>& userIds);
/// Works out the logged-in user's specific job-function list into `limit`
/// and SpecificJobFunctionList; leaves `limit` alone when there is none.
/// False when what it rests on could not be read (no limit is no answer).
bool GetUserJobFunctionLimit(wxString& limit);
