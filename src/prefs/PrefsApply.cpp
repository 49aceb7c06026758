/*
 * Moves preference values between a dialog's value structs, the stored preferences behind
 * CReadPrefs and the shared state that searches and lists read. Most functions compare two or
 * three CPrefsUserValues: the current values, those the dialog showed and those stored now, and
 * the differences decide what is written. UserValuesAsStored builds such a struct and
 * ApplyPrefsSettings writes one back together with both column sets. The questions about changes
 * compare with the live store, so they need asking before the values are applied. The last two
 * functions bring the lists up to date and find the user's rows again.
 */
#include "src/prefs/PrefsApply.h"

#include "Common/Base/Prompt.h"
#include "Common/Base/SessionState.h"
#include "Common/Log/CLogWriter.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/Prefs/ListColumnSets.h"
#include "Common/Prefs/PrefsState.h"
#include "Common/Session/StartupLoaders.h"
#include "src/prefs/ColumnWorkingCopy.h"
#include "src/prefs/PrefsControlIds.h"
#include "src/prefs/PrefsRules.h"

#include <wx/translation.h>

#include <algorithm>
#include <set>

namespace
{
// Gives a flag in the text form the store uses, so that it can be both written and compared as
// text.
const char* OneOrZero(bool on)
{
    return on ? "1" : "0";
}

// Dereferences the instance without a check, so it has to exist before anything here is called.
CReadPrefs& Prefs()
{
    return *CReadPrefs::Instance();
}

/// Names in the log, once a run, a stored value out of range and the value
/// used in its place; the stored text stays as it is.
void NameStoredValueOnce(const char* key, const wxString& stored, const wxString& used)
{
    // The set holds key and value together, so a second bad value under the same key is logged as
    // well. It lives until the program ends; the insert reports whether the pair was new.
    static std::set<wxString> named;
    if (named.insert(wxString(key) + "=" + stored).second)
        KVLOG(wxString::Format("The stored %s is out of range and kept as stored; %s is used", key, used), stored);
}

/// Stores `text` under `key` when it differs; true when it did.
bool StoreWhenChanged(CReadPrefs::Key key, const wxString& text)
{
    // Equal text returns before SetText, so an unchanged value causes no write.
    if (Prefs().Text(key) == text)
        return false;
    Prefs().SetText(key, text);
    return true;
}
}  // namespace

// Compares with the store as it is now, not with what the dialog showed. Once ApplyPrefsSettings
// has stored the new units the difference is gone, so ask first and keep the answer.
bool IsDepthUnitsChanged(const CPrefsUserValues& values)
{
    return values.depthUnits != Prefs().GetDepthUnits();
}

bool IsDecimalPosChanged(const CPrefsUserValues& values)
{
    return values.decimalPos != Prefs().GetDecimalPos();
}

// One answer for four options: the two ad options are compared as "1" or "0" text, the two
// backgrounds as flags. A single difference is enough for true.
bool AreListOptionsChanged(const CPrefsUserValues& values)
{
    const CReadPrefs& prefs = Prefs();
    return OneOrZero(values.quoteAds) != prefs.GetQuoteAds() ||
           OneOrZero(values.unpublishableAds) != prefs.GetUnPublishableAds() ||
           values.preprintBackground != prefs.Flag(CReadPrefs::PrefsPreprintsBGColor) ||
           values.standbyBackground != prefs.Flag(CReadPrefs::PrefsStandbyBGColor);
}

// The result tells whether the stored text differed; the two savers after this one drop it.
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
    // Has to be read before SetFlag, which would make both sides equal. Unlike the text savers,
    // the flag is then written even when it did not change.
    const bool changed = Prefs().Flag(CReadPrefs::PrefsIsSearchPreprints) != values.searchPreprints;
    Prefs().SetFlag(CReadPrefs::PrefsIsSearchPreprints, values.searchPreprints);
    return changed;
}

// Tells the caller what to do with its refresh timer. `minutes` is written only for Restart and
// keeps its old value for None and Stop. With refresh on and the interval retyped from "10" to
// "15", only the interval is stored, `minutes` becomes 15 and the answer is Restart.
AutoRefreshChange SaveAutoRefresh(const CPrefsUserValues& values, const CPrefsUserValues& shown, int& minutes)
{
    const bool switched = values.autoRefresh != shown.autoRefresh;
    const bool retyped = values.refreshInterval != shown.refreshInterval;
    if (!switched && !retyped)
        return AutoRefreshChange::None;
    // Only what the user changed is stored: a flag or an interval left as
    // shown keeps its stored text, whatever another client wrote there.
    if (switched)
        Prefs().SetText(CReadPrefs::PrefsIsAutoRefresh, OneOrZero(values.autoRefresh));
    if (retyped)
        Prefs().SetText(CReadPrefs::PrefsRefreshInterval, values.refreshInterval);
    // Comes after both writes, so an interval retyped while refresh is off is still stored.
    if (!values.autoRefresh)
        return AutoRefreshChange::Stop;
    minutes = PrefsRules::NumberOf(values.refreshInterval);
    if (minutes <= 0)
    {
        // Only a stored interval gets here: a typed one is corrected first.
        NameStoredValueOnce("PrefsRefreshInterval", values.refreshInterval, "1");
        // Only the running interval is replaced; the store keeps its text, so the timer never gets
        // zero or negative minutes.
        minutes = 1;
    }
    return AutoRefreshChange::Restart;
}

// Writes the changed values to the store, then sets the shared search limit and program versions
// from the same values, changed or not. `shown` has to be what the dialog was filled with, since
// it alone decides what counts as changed. The result is always 0.
int ApplyPrefsSettings(const CPrefsUserValues& values, const CPrefsUserValues& shown, const CColumnWorkingCopy& print,
                       const CColumnWorkingCopy& internet)
{
    CReadPrefs& prefs = Prefs();
    // Both sets are replaced before the ids are assigned, as the assignment works on the shared
    // sets and not on the copies.
    PrintColumnSet = print.Columns();
    InternetColumnSet = internet.Columns();
    // A reset copy carries no column ids yet.
    AssignPrintColumnIds();
    AssignInternetColumnIds();

    // Only what the user changed is stored; a value left as the dialog showed
    // it keeps its stored text, also one out of range (its default is used).
    const auto changed = [&values, &shown](auto CPrefsUserValues::*field) { return values.*field != shown.*field; };
    using V = CPrefsUserValues;
    if (changed(&V::validateCalendar))
        prefs.SetText(CReadPrefs::ValidateCalender, wxString::Format("%d", values.validateCalendar));
    if (changed(&V::quoteAds))
        prefs.SetText(CReadPrefs::QuoteAds, OneOrZero(values.quoteAds));
    if (changed(&V::preprintBackground))
        prefs.SetFlag(CReadPrefs::PrefsPreprintsBGColor, values.preprintBackground);
    if (changed(&V::standbyBackground))
        prefs.SetFlag(CReadPrefs::PrefsStandbyBGColor, values.standbyBackground);
    if (changed(&V::unpublishableAds))
        prefs.SetText(CReadPrefs::UnPublishableAds, OneOrZero(values.unpublishableAds));
    if (changed(&V::currentPage))
        prefs.SetText(CReadPrefs::PreferenceLastPageSelected, wxString::Format("%d", values.currentPage));
    if (changed(&V::depthUnits))
        prefs.SetText(CReadPrefs::DepthUnits, values.depthUnits);
    if (changed(&V::decimalPos))
        prefs.SetText(CReadPrefs::DecimalPos, values.decimalPos);
    // The maximum is stored as the searches use it: one that is no positive
    // number, typed or left as stored, becomes 100 (the dialog shows it).
    const wxString maxResults = PrefsRules::CorrectedMaxResults(values.maxResults);
    // The second condition also catches an untouched value: with "0" both shown and kept, nothing
    // changed, yet the corrected "100" differs from "0" and is stored.
    if (changed(&V::maxResults) || maxResults != values.maxResults)
        prefs.SetText(CReadPrefs::MaxResults, maxResults);

    // Each row pairs a member of the values with the key it is stored under, so another plain flag
    // needs only another row. Options stored as "1" or "0" text are handled above instead.
    const struct
    {
        bool V::*field;
        CReadPrefs::Key key;
    } flags[] = {{&V::searchPreprints, CReadPrefs::PrefsIsSearchPreprints},
                 {&V::searchInternetAds, CReadPrefs::PrefsIsSearchInternetAd},
                 {&V::localeError, CReadPrefs::ShowLocaleErr},
                 {&V::ghostscriptError, CReadPrefs::ShowGhostScriptErr},
                 {&V::showArchivedAds, CReadPrefs::ShowArchivedAds},
                 {&V::promptMoreResults, CReadPrefs::PrefsShowMaxResultMsg},
                 {&V::exactChildAd, CReadPrefs::PrefsShowExactChildAd},
                 {&V::overrideMaxResults, CReadPrefs::PrefsOverWriteMaxSrchReslt}};
    for (const auto& flag : flags)
        if (changed(flag.field))
            prefs.SetFlag(flag.key, values.*flag.field);

    // Runs even when nothing changed. With the override on, the limit is the corrected text and
    // not the typed one; with it off, the global maximum applies and the user's own number is
    // merely stored.
    EffectiveMaxResults.Set(values.overrideMaxResults ? maxResults : prefs.GetGlobalMaxResults());

    // The versions go through their own setters rather than SetText, hence a table of member
    // functions beside the one of keys.
    const struct
    {
        int V::*field;
        void (CReadPrefs::*set)(int32_t);
    } versions[] = {{&V::inDesignVersion, &CReadPrefs::SetInDesignVersion},
                    {&V::quarkVersion, &CReadPrefs::SetQuarkVersion},
                    {&V::photoshopVersion, &CReadPrefs::SetPhotoshopVersion}};
    for (const auto& version : versions)
        if (changed(version.field))
            (prefs.*version.set)(values.*version.field);
    // InDesign and Quark are converted from the dialog's value to a version number, while
    // Photoshop is passed on as it is.
    SelectedInDesignVersion.Set(PrefsRules::InDesignVersionNumber(values.inDesignVersion));
    SelectedQuarkVersion.Set(PrefsRules::QuarkVersionNumber(values.quarkVersion));
    PhotoshopVersionIndex.Set(values.photoshopVersion);

    // Comes last, so that it runs with every value above already set.
    prefs.CreateXML();
    return 0;
}

// Changes neither the values nor the store: it fills only the fields that need another text and
// leaves it to the caller to take them over. Run it before SaveAutoRefresh, which counts on a
// typed interval being corrected.
UserValueCorrections CorrectUserValues(const CPrefsUserValues& values, const CPrefsUserValues& shown)
{
    UserValueCorrections corrections;
    const wxString corrected = PrefsRules::CorrectedMaxResults(values.maxResults);
    if (corrected != values.maxResults)
        corrections.maxResults = corrected;
    const bool refreshChanged =
        values.autoRefresh != shown.autoRefresh || values.refreshInterval != shown.refreshInterval;
    // An interval is corrected only when refresh is on and one of its two settings was changed.
    // Switching refresh on over a stored "0" gives "1"; a "0" left alone, or with refresh off,
    // stays.
    if (refreshChanged && values.autoRefresh && PrefsRules::NumberOf(values.refreshInterval) <= 0)
        corrections.refreshInterval = wxString("1");
    return corrections;
}

// Reads the store afresh on each call, so the result can serve as the `shown` or the `stored` side
// of the other functions.
CPrefsUserValues UserValuesAsStored()
{
    const CReadPrefs& prefs = Prefs();
    // The empty test comes first, so a setting without text reads as unchecked whatever UnlessZero
    // would answer for it.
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
    // Only a stored 1 selects the second choice; 0, 2 or any other number reads as 0.
    v.validateCalendar = PrefsRules::NumberOf(prefs.GetValidateCalender()) == 1 ? 1 : 0;
    v.unpublishableAds = checkedWhenSet(CReadPrefs::UnPublishableAds);
    v.quoteAds = checkedWhenSet(CReadPrefs::QuoteAds);
    v.preprintBackground = prefs.Flag(CReadPrefs::PrefsPreprintsBGColor);
    v.standbyBackground = prefs.Flag(CReadPrefs::PrefsStandbyBGColor);
    v.showArchivedAds = prefs.Flag(CReadPrefs::ShowArchivedAds);
    v.localeError = prefs.Flag(CReadPrefs::ShowLocaleErr);
    v.ghostscriptError = prefs.Flag(CReadPrefs::ShowGhostScriptErr);
    // A negative answer, meaning no page to restore, becomes page 0, so the value can be used as
    // an index.
    v.currentPage = std::max(0, PrefsRules::StoredPageToRestore(prefs.GetPreferenceLastPageSelected(), 9));
    return v;
}

// Merges the dialog's values with a newer reading of the store. With "100" shown and "250" stored
// meanwhile, a field still at "100" becomes "250", while one the user set to "300" stays. Only the
// texts and versions listed here are merged; flags, the calendar choice and the page keep the
// dialog's values.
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

// Returns true once `show` has run and false when it was not called. `show` is called without a
// test, so it must hold a function.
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
    // Both sets are copied although only one is reset, because ApplyPrefsSettings replaces both;
    // the other passes through with its columns as they were.
    CColumnWorkingCopy print(false);
    CColumnWorkingCopy internetCopy(true);
    print.CopyFrom(PrintColumnSet);
    internetCopy.CopyFrom(InternetColumnSet);
    (internet ? internetCopy : print).Reset();
    // Nothing of the user's other preferences changes: all are as stored.
    const CPrefsUserValues values = UserValuesAsStored();
    // The same struct serves as values and shown, so no setting counts as changed.
    ApplyPrefsSettings(values, values, print, internetCopy);
}

// Each callback may be empty and is then skipped. The order matters: selections are collected
// before rows are replaced, columns are set up before rows are filled, and rows are selected again
// last.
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
        // With a print refill the Internet selection was already collected above, before its
        // columns and rows are touched.
        if (!printRefill && lists.collectInternetSelection)
            internetNumbers = lists.collectInternetSelection();
        if (lists.insertInternetColumns)
            lists.insertInternetColumns();
        if (lists.fillInternetList)
            lists.fillInternetList();
        // With a print refill this waits for the end, as the Internet list is filled once more
        // below.
        if (!printRefill && lists.reselectInternetRows)
            lists.reselectInternetRows(internetNumbers);
    }
    if (!printRefill)
        return;
    if (lists.refillPrintRows)
        lists.refillPrintRows();
    // A change of units, decimals or list options refills the Internet list too, not just the
    // print list.
    if (lists.fillInternetList)
        lists.fillInternetList();
    if (lists.reselectPrintRows)
        lists.reselectPrintRows(printNumbers);
    if (lists.reselectInternetRows)
        lists.reselectInternetRows(internetNumbers);
}

// Finds rows by number rather than by position, since a refill may move or drop them. For "101"
// and "205" with only "205" found, at row 3, the selection is cleared and row 3 selected.
void ReselectRows(const std::vector<wxString>& numbers, const std::function<int(const wxString&)>& findRow,
                  const std::function<void()>& clearSelection, const std::function<void(int)>& selectRow)
{
    clearSelection();
    bool any = false;
    for (const wxString& number : numbers)
    {
        const int row = findRow(number);
        // A negative row means the number is no longer listed; it is skipped and the rest still
        // get their turn.
        if (row < 0)
            continue;
        selectRow(row);
        any = true;
    }
    // Row 0 is the fallback when no number was found, which includes an empty `numbers`.
    if (!any)
        selectRow(0);
}
