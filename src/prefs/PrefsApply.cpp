#include "src/prefs/PrefsApply.h"

#include "Common/Base/Prompt.h"
#include "Common/Base/SessionState.h"
#include "Common/Log/CLogWriter.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/Prefs/ListColumnSets.h"
#include "Common/Prefs/PrefsState.h"
#include "Common/Session/StartupLoaders.h"
#include "src/prefs/ColumnWorkingCopy.h"
#include "src/prefs/PrefsRules.h"

#include <wx/translation.h>

#include <algorithm>

namespace
{
const char* OneOrZero(bool on)
{
    return on ? "1" : "0";
}

CReadPrefs& Prefs()
{
    return *CReadPrefs::Instance();
}

/// Stores `text` under `key` when it differs; true when it did.
bool StoreWhenChanged(CReadPrefs::Key key, const wxString& text)
{
    if (Prefs().Text(key) == text)
        return false;
    Prefs().SetText(key, text);
    return true;
}
}  // namespace

bool IsDepthUnitsChanged(const CPrefsUserValues& values)
{
    return values.depthUnits != Prefs().GetDepthUnits();
}

bool IsDecimalPosChanged(const CPrefsUserValues& values)
{
    return values.decimalPos != Prefs().GetDecimalPos();
}

bool AreListOptionsChanged(const CPrefsUserValues& values)
{
    const CReadPrefs& prefs = Prefs();
    return OneOrZero(values.quoteAds) != prefs.GetQuoteAds() ||
           OneOrZero(values.unpublishableAds) != prefs.GetUnPublishableAds() ||
           values.preprintBackground != prefs.Flag(CReadPrefs::PrefsPreprintsBGColor) ||
           values.standbyBackground != prefs.Flag(CReadPrefs::PrefsStandbyBGColor);
}

bool SaveToDoSearchOn(const CPrefsUserValues& values)
{
    return StoreWhenChanged(CReadPrefs::TodoSearchOn, values.toDoSearch);
}

void SaveQuickSearchOperator(const CPrefsUserValues& values)
{
    StoreWhenChanged(CReadPrefs::QuickSearchOperator, values.quickSearchOperator);
}

void SaveSearchOrderByOperator(const CPrefsUserValues& values)
{
    StoreWhenChanged(CReadPrefs::SearchOrderByOperator, values.searchOrderBy);
}

bool SavePreprintSearchFlag(const CPrefsUserValues& values)
{
    const bool changed = Prefs().Flag(CReadPrefs::PrefsIsSearchPreprints) != values.searchPreprints;
    Prefs().SetFlag(CReadPrefs::PrefsIsSearchPreprints, values.searchPreprints);
    return changed;
}

AutoRefreshChange SaveAutoRefresh(CPrefsUserValues& values, int& minutes)
{
    const wxString flag = OneOrZero(values.autoRefresh);
    wxString interval = values.refreshInterval;
    int n = PrefsRules::NumberOf(interval);
    const bool changed = flag != Prefs().GetPrefsIsAutoRefresh() || interval != Prefs().GetPrefsRefreshInterval();
    AutoRefreshChange change = AutoRefreshChange::None;
    if (changed && !values.autoRefresh)
        change = AutoRefreshChange::Stop;
    else if (changed)
    {
        if (n <= 0)
        {
            n = 1;
            interval = "1";
        }
        minutes = n;
        change = AutoRefreshChange::Restart;
    }
    values.refreshInterval = interval;
    Prefs().SetText(CReadPrefs::PrefsIsAutoRefresh, flag);
    Prefs().SetText(CReadPrefs::PrefsRefreshInterval, interval);
    return change;
}

int ApplyPrefsSettings(CPrefsUserValues& values, const CColumnWorkingCopy& print, const CColumnWorkingCopy& internet)
{
    CReadPrefs& prefs = Prefs();
    PrintColumnSet = print.Columns();
    InternetColumnSet = internet.Columns();
    // A reset copy carries no column ids yet.
    AssignPrintColumnIds();
    AssignInternetColumnIds();

    prefs.SetText(CReadPrefs::ValidateCalender, wxString::Format("%d", values.validateCalendar));
    prefs.SetText(CReadPrefs::QuoteAds, OneOrZero(values.quoteAds));
    prefs.SetFlag(CReadPrefs::PrefsPreprintsBGColor, values.preprintBackground);
    prefs.SetFlag(CReadPrefs::PrefsStandbyBGColor, values.standbyBackground);
    prefs.SetText(CReadPrefs::UnPublishableAds, OneOrZero(values.unpublishableAds));
    prefs.SetText(CReadPrefs::PreferenceLastPageSelected, wxString::Format("%d", values.currentPage));
    prefs.SetText(CReadPrefs::DepthUnits, values.depthUnits);
    prefs.SetText(CReadPrefs::DecimalPos, values.decimalPos);
    const wxString maxResults = PrefsRules::CorrectedMaxResults(values.maxResults);
    if (maxResults != values.maxResults)
        KVLOG("The maximum results are no number above 0; the default is used", values.maxResults);
    values.maxResults = maxResults;
    prefs.SetText(CReadPrefs::MaxResults, values.maxResults);

    prefs.SetFlag(CReadPrefs::PrefsIsSearchPreprints, values.searchPreprints);
    prefs.SetFlag(CReadPrefs::PrefsIsSearchInternetAd, values.searchInternetAds);
    prefs.SetFlag(CReadPrefs::ShowLocaleErr, values.localeError);
    prefs.SetFlag(CReadPrefs::ShowGhostScriptErr, values.ghostscriptError);
    prefs.SetFlag(CReadPrefs::ShowArchivedAds, values.showArchivedAds);
    prefs.SetFlag(CReadPrefs::PrefsShowMaxResultMsg, values.promptMoreResults);
    prefs.SetFlag(CReadPrefs::PrefsShowExactChildAd, values.exactChildAd);
    prefs.SetFlag(CReadPrefs::PrefsOverWriteMaxSrchReslt, values.overrideMaxResults);

    EffectiveMaxResults.Set(values.overrideMaxResults ? values.maxResults : prefs.GetGlobalMaxResults());

    prefs.SetInDesignVersion(values.inDesignVersion);
    prefs.SetQuarkVersion(values.quarkVersion);
    prefs.SetPhotoshopVersion(values.photoshopVersion);
    SelectedInDesignVersion.Set(PrefsRules::InDesignVersionNumber(values.inDesignVersion));
    SelectedQuarkVersion.Set(PrefsRules::QuarkVersionNumber(values.quarkVersion));
    PhotoshopVersionIndex.Set(values.photoshopVersion);

    prefs.CreateXML();
    return 0;
}

CPrefsUserValues UserValuesAsStored()
{
    const CReadPrefs& prefs = Prefs();
    const auto checkedWhenSet = [&prefs](CReadPrefs::Key key) {
        const wxString text = prefs.Text(key);
        return !text.empty() && PrefsRules::UnlessZero(text);
    };
    CPrefsUserValues v;
    v.overrideMaxResults = prefs.Flag(CReadPrefs::PrefsOverWriteMaxSrchReslt);
    v.maxResults = prefs.GetMaxResults();
    v.toDoSearch = prefs.GetTodoSearchOn();
    v.quickSearchOperator = prefs.GetQuickSearchOperator();
    v.searchOrderBy = prefs.GetSearchOrderByOperator();
    v.searchPreprints = prefs.Flag(CReadPrefs::PrefsIsSearchPreprints);
    v.searchInternetAds = prefs.Flag(CReadPrefs::PrefsIsSearchInternetAd);
    v.promptMoreResults = prefs.Flag(CReadPrefs::PrefsShowMaxResultMsg);
    v.exactChildAd = prefs.Flag(CReadPrefs::PrefsShowExactChildAd);
    v.autoRefresh = checkedWhenSet(CReadPrefs::PrefsIsAutoRefresh);
    v.refreshInterval = prefs.GetPrefsRefreshInterval();
    v.inDesignVersion = prefs.GetInDesignVersion();
    v.quarkVersion = prefs.GetQuarkVersion();
    v.photoshopVersion = prefs.GetPhotoshopVersion();
    v.depthUnits = prefs.GetDepthUnits();
    v.decimalPos = prefs.GetDecimalPos();
    v.validateCalendar = PrefsRules::NumberOf(prefs.GetValidateCalender()) == 1 ? 1 : 0;
    v.unpublishableAds = checkedWhenSet(CReadPrefs::UnPublishableAds);
    v.quoteAds = checkedWhenSet(CReadPrefs::QuoteAds);
    v.preprintBackground = prefs.Flag(CReadPrefs::PrefsPreprintsBGColor);
    v.standbyBackground = prefs.Flag(CReadPrefs::PrefsStandbyBGColor);
    v.showArchivedAds = prefs.Flag(CReadPrefs::ShowArchivedAds);
    v.localeError = prefs.Flag(CReadPrefs::ShowLocaleErr);
    v.ghostscriptError = prefs.Flag(CReadPrefs::ShowGhostScriptErr);
    v.currentPage = std::max(0, PrefsRules::StoredPageToRestore(prefs.GetPreferenceLastPageSelected(), 9));
    return v;
}

void KeepUntouchedValues(CPrefsUserValues& values, const CPrefsUserValues& shown, const CPrefsUserValues& stored)
{
    using Text = wxString CPrefsUserValues::*;
    for (Text text : {&CPrefsUserValues::maxResults, &CPrefsUserValues::toDoSearch,
                      &CPrefsUserValues::quickSearchOperator, &CPrefsUserValues::searchOrderBy,
                      &CPrefsUserValues::refreshInterval, &CPrefsUserValues::depthUnits,
                      &CPrefsUserValues::decimalPos})
        if (values.*text == shown.*text)
            values.*text = stored.*text;
    using Index = int CPrefsUserValues::*;
    for (Index index : {&CPrefsUserValues::inDesignVersion, &CPrefsUserValues::quarkVersion,
                        &CPrefsUserValues::photoshopVersion})
        if (values.*index == shown.*index)
            values.*index = stored.*index;
}

bool ShowPreferencesIfSettingsRead(const std::function<void()>& show)
{
    if (StartupPartMissing(wxGetTranslation("your settings")))
    {
        KVLOG("Refused for want of a start-up part", "your settings");
        ShowMessage(wxGetTranslation("Preferences need your settings, which the service did not send when Kestrovan "
                                     "started. They can be changed after the next start."),
                    wxGetTranslation("Message"), wxOK | wxICON_INFORMATION);
        return false;
    }
    show();
    return true;
}

void ResetAndApplyColumns(bool internet)
{
    CColumnWorkingCopy print(false);
    CColumnWorkingCopy internetCopy(true);
    print.CopyFrom(PrintColumnSet);
    internetCopy.CopyFrom(InternetColumnSet);
    (internet ? internetCopy : print).Reset();
    CPrefsUserValues values = UserValuesAsStored();
    ApplyPrefsSettings(values, print, internetCopy);
}

void RefreshListsAfterPrefs(const CPrefsChanges& c, const CPrefsListRefresh& lists)
{
    const bool printRefill = c.depthUnits || c.printColumns || c.decimalPos || c.listOptions;
    std::vector<wxString> printNumbers;
    std::vector<wxString> internetNumbers;
    if (printRefill)
    {
        if (lists.collectPrintSelection)
            printNumbers = lists.collectPrintSelection();
        if (lists.collectInternetSelection)
            internetNumbers = lists.collectInternetSelection();
        if (c.printColumns && lists.setupPrintColumns)
            lists.setupPrintColumns();
    }
    if (c.internetColumns)
    {
        if (!printRefill && lists.collectInternetSelection)
            internetNumbers = lists.collectInternetSelection();
        if (lists.insertInternetColumns)
            lists.insertInternetColumns();
        if (lists.fillInternetList)
            lists.fillInternetList();
        if (!printRefill && lists.reselectInternetRows)
            lists.reselectInternetRows(internetNumbers);
    }
    if (!printRefill)
        return;
    if (lists.refillPrintRows)
        lists.refillPrintRows();
    if (lists.fillInternetList)
        lists.fillInternetList();
    if (lists.reselectPrintRows)
        lists.reselectPrintRows(printNumbers);
    if (lists.reselectInternetRows)
        lists.reselectInternetRows(internetNumbers);
}

void ReselectRows(const std::vector<wxString>& numbers, const std::function<int(const wxString&)>& findRow,
                  const std::function<void()>& clearSelection, const std::function<void(int)>& selectRow)
{
    clearSelection();
    bool any = false;
    for (const wxString& number : numbers)
    {
        const int row = findRow(number);
        if (row < 0)
            continue;
        selectRow(row);
        any = true;
    }
    if (!any)
        selectRow(0);
}
