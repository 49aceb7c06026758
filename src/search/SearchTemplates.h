#pragma once
/// The query texts every search starts from. Builders find their anchors in
/// them by exact search, so the texts keep every blank and tab. The first
/// CSearchAdsHelper adapts them once to the database, the dialect and the
/// application settings; everyone else reads copies.
#include <wx/string.h>

/// Normal print ads, ranked by ad.
wxString PrintSearchTemplate();
/// Preprints of the types named by the application setting prefspreprinttype.
wxString PreprintSearchTemplate();
/// Internet campaign units, ranked by campaign and unit.
wxString InternetSearchTemplate();
/// The joint-ad numbers of the orders that match an All-Ads search.
wxString JointSearchTemplate();
/// The joint-ad numbers that belong to a quick-search value, in the dialect's form.
wxString QuickJointAdTemplate(bool oracle);

/// The SQL Server forms of the date columns of the detail panes' queries
/// (component details, run dates, stand-by run dates, e-proof deliveries);
/// each pane passes its query once when the dialect is SQL Server.
void ConvertPaneQueryForSqlServer(wxString& query);

/// Whether the one-time adaptation has been done in this process.
bool AreSearchTemplatesPatched();
/// Adapts the templates once (see CSearchAdsHelper); later calls do nothing.
void PatchSearchTemplatesOnce();
/// The templates as defined, not yet adapted; tests start from here.
void ResetSearchTemplates();
