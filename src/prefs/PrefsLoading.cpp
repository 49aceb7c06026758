#include "src/prefs/PrefsLoading.h"

#include "Common/Base/SessionState.h"
#include "src/prefs/PrefsControlIds.h"
#include "src/prefs/PrefsRules.h"

#include <wx/translation.h>

namespace
{
using K = CReadPrefs;
using R = PrefsLoadRule;

void ApplyRow(const PrefsLoadRow& row, const CReadPrefs& prefs, const PrefsLoadContext& context,
              IPrefsControlSink& sink, std::vector<CUnlistedSetting>& unlisted)
{
    const wxString value = prefs.Text(row.key);
    const bool set = !value.empty();
    const int id = row.controlId;
    // A stored text no entry holds: the entry the program works with for it
    // is shown, or, where it works with the text itself, that text; and the
    // text is named.
    const auto unlistedItem = [&] {
        const wxString used = PrefsRules::UsedChoiceOf(row.key, value);
        if (used.empty() || !sink.SelectItem(id, used))
            sink.ShowUnlistedText(id, value);
        unlisted.push_back({id, value});
    };
    const auto indexed = [&] {
        if (PrefsRules::IsIndexText(value) && sink.SelectIndex(id, PrefsRules::NumberOf(value)))
            return;
        const int used = PrefsRules::UsedIndexOf(row.key, value);
        if (used < 0 || !sink.SelectIndex(id, used))
            sink.ShowUnlistedText(id, value);
        unlisted.push_back({id, value});
    };
    switch (row.rule)
    {
    case R::ItemWhenSet:
        if (set && !sink.SelectItem(id, value))
            unlistedItem();
        break;
    case R::MatchOperator:
        // The quick search matches exactly for "Equal" alone; showing its
        // list's first item for an empty setting made OK store "Equal".
        sink.SelectItem(id, value == "Equal" ? wxString("Equal") : wxString("Like"));
        if (set && value != "Equal" && value != "Like")
            unlisted.push_back({id, value});
        break;
    case R::TextWhenSet:
        if (set)
            sink.ShowText(id, value);
        break;
    case R::TextAlways:
        sink.ShowText(id, value);
        break;
    case R::IndexWhenSet:
        if (set)
            indexed();
        break;
    case R::IndexAlways:
        // An empty text counts as the first entry.
        if (!set)
            sink.SelectIndex(id, 0);
        else
            indexed();
        break;
    case R::CheckUnlessZero:
        sink.SetChecked(id, PrefsRules::UnlessZero(value));
        break;
    case R::CheckUnlessZeroWhenSet:
        if (set)
            sink.SetChecked(id, PrefsRules::UnlessZero(value));
        break;
    case R::FlagWhenSet:
        if (set)
            sink.SetChecked(id, PrefsRules::FlagValue(value));
        break;
    case R::CheckExactlyOne:
        sink.SetChecked(id, PrefsRules::ExactlyOne(value));
        break;
    // A status the list does not hold shows the first entry, never the
    // previous group's status.
    case R::StatusNameOrFirst:
    {
        const bool listed = set && sink.SelectItem(id, value);
        if (!listed)
            sink.SelectIndex(id, 0);
        if (set && !listed)
            unlisted.push_back({id, value});
        break;
    }
    case R::StatusIdOrFirst:
    {
        const wxString name =
            set && context.statusName ? context.statusName(PrefsRules::NumberOf(value)) : wxString();
        if (!set || !sink.SelectItem(id, name))
        {
            sink.SelectIndex(id, 0);
            if (set)
                unlisted.push_back({id, value});
        }
        break;
    }
    case R::GroupByWhenSet:
        // The list, its sample and the ad folders read the value alike.
        if (set)
        {
            sink.SelectIndex(id, PrefsRules::NumberOf(value) != 0 ? 1 : 0);
            if (value != "0" && value != "1")
                unlisted.push_back({id, value});
        }
        break;
    case R::AdScenario:
    case R::CompScenario:
    {
        if (value == "-1")
        {
            sink.SelectIndex(id, 0);
            break;
        }
        const auto& lookUp = row.rule == R::AdScenario ? context.adScenarioNameOrNone : context.compScenarioNameOrNone;
        sink.SelectItem(id, lookUp ? lookUp(value) : wxString());
        break;
    }
    case R::RoundMillimetres:
    {
        // The rounding works with the whole number the text is.
        const wxString number = wxString::Format("%d", static_cast<int>(PrefsRules::NumberOf(value)));
        const bool listed = sink.SelectItem(id, number);
        if (!listed)
            sink.SelectIndex(id, -1);
        if (set && (number != value || !listed))
            unlisted.push_back({id, value});
        break;
    }
    case R::AdPreview:
        if (set)
        {
            const bool fileServer = PrefsRules::FlagValue(value);
            sink.SetChecked(fileServer ? PREFS_ID_PICK_FROM_FILESERVER : PREFS_ID_PICK_FROM_DATABASE, true);
        }
        break;
    case R::GroupBySample:
        sink.UpdateGroupBySample();
        break;
    case R::MaxResults:
        if (set)
        {
            sink.ShowText(id, value);
            if (prefs.Flag(CReadPrefs::PrefsOverWriteMaxSrchReslt))
                EffectiveMaxResults.Set(PrefsRules::CorrectedMaxResults(value));
        }
        break;
    case R::LastPage:
    {
        const int page = PrefsRules::StoredPageToRestore(value, sink.PageCount());
        if (page >= 0)
            sink.SelectPage(page);
        break;
    }
    case R::AutoRefresh:
        if (set)
        {
            const bool on = PrefsRules::UnlessZero(value);
            sink.SetChecked(id, on);
            sink.EnableControl(PREFS_ID_REFRESH_INTERVAL, on);
        }
        break;
    case R::UserFlag:
        sink.SetChecked(id, prefs.Flag(row.key));
        break;
    case R::InternetFlag:
        sink.SetChecked(id, prefs.Flag(row.key));
        sink.EnableControl(id, context.canAccessInternetAds);
        break;
    case R::OverrideSwitch:
    {
        const bool on = prefs.Flag(row.key);
        sink.SetChecked(id, on);
        sink.EnableControl(PREFS_ID_MAX_RESULTS, on);
        break;
    }
    }
}
}  // namespace

const std::vector<PrefsLoadRow>& PrefsLoadTable()
{
    static const std::vector<PrefsLoadRow> rows = {
        {PREFS_ID_AD_FOLDER_STRUCT, K::AdFolderStruct, R::ItemWhenSet},                 // 1
        {PREFS_ID_TEMPLATE, K::Template, R::ItemWhenSet},                               // 2
        {PREFS_ID_WORKFLOW, K::WorkFlow, R::ItemWhenSet},                               // 3
        {PREFS_ID_AD_SCENARIO, K::ADSCENARIOID, R::AdScenario},                         // 4
        {PREFS_ID_COMP_SCENARIO, K::COMPSCENARIOID, R::CompScenario},                   // 5
        {PREFS_ID_APPLICATION, K::Application, R::ItemWhenSet},                         // 6
        {PREFS_ID_USE_COLUMN_DEF, K::PrefsIsUseColDef, R::CheckUnlessZero},             // 7
        {PREFS_ID_ROUND_MM, K::PrefsRoundMM, R::RoundMillimetres},                      // 8
        {PREFS_ID_ZOOM, K::Zoom, R::IndexWhenSet},                                      // 9
        {PREFS_ID_POSTSCRIPT, K::PostScript, R::ItemWhenSet},                           // 10
        {PREFS_ID_PICK_FROM_DATABASE, K::AdPreview, R::AdPreview},                      // 11
        {PREFS_ID_SEARCH_SUBFOLDER, K::PrefsIsSrchSubfolderCheck, R::CheckUnlessZero},  // 12
        {PREFS_ID_PREVIEW_PATH, K::AdPreviewPath, R::TextAlways},                       // 13
        {PREFS_ID_MANUSCRIPT_PATH, K::PrefsManuscriptPath, R::TextAlways},              // 14
        {PREFS_ID_APPROVE_SALES_REP, K::PrefsIsApproveSalesRep, R::FlagWhenSet},        // 15
        {PREFS_ID_DEPTH_UNITS, K::DepthUnits, R::ItemWhenSet},                          // 16
        {PREFS_ID_DECIMAL_POS, K::DecimalPos, R::ItemWhenSet},                          // 17
        {PREFS_ID_TODO_SEARCH, K::TodoSearchOn, R::ItemWhenSet},                        // 18
        {PREFS_ID_QUICK_SEARCH_OPERATOR, K::QuickSearchOperator, R::MatchOperator},      // 19
        {PREFS_ID_SEARCH_ORDER_BY, K::SearchOrderByOperator, R::ItemWhenSet},           // 20
        {PREFS_ID_TIFF_PREVIEW, K::SpecsPrev, R::FlagWhenSet},                          // 21
        {PREFS_ID_EMBED_FONTS, K::IsEmbedFont, R::FlagWhenSet},                         // 22
        {PREFS_ID_OUTPUT_TO_AD_FOLDER, K::IsAdFolderStruct, R::FlagWhenSet},            // 23
        {PREFS_ID_ROOT_PATH, K::RootPath, R::TextAlways},                               // 24
        {PREFS_ID_ARCHIVE_PATH, K::Specified, R::TextAlways},                           // 25
        {PREFS_ID_GROUP_BY_DIGITS, K::GroupBy, R::ItemWhenSet},                         // 26
        {PREFS_ID_PROOF_SENT, K::ProofSentStatus, R::StatusNameOrFirst},                // 27
        {PREFS_ID_PROOF_APPROVED, K::ProofApprovedStatus, R::StatusNameOrFirst},        // 28
        {PREFS_ID_PROOF_DISAPPROVED, K::ProofDisapprovedStatus, R::StatusNameOrFirst},  // 29
        {PREFS_ID_PROOF_EDIT, K::ProofEditStatus, R::StatusNameOrFirst},                // 30
        {PREFS_ID_OPEN_AD_STATUS, K::PrefsOpenAdStatus, R::StatusNameOrFirst},          // 31
        {PREFS_ID_CLOSE_AD_STATUS, K::PrefsCloseAdStatus, R::StatusNameOrFirst},        // 32
        {PREFS_ID_RESIZE_AD_STATUS, K::PrefsResizeAdStatus, R::StatusNameOrFirst},      // 33
        {PREFS_ID_CREATE_OUTPUT_STATUS, K::PrefsCreateAdStatus, R::StatusNameOrFirst},  // 34
        {PREFS_ID_ASSIGN_STATUS, K::PrefsAssignToAdStatus, R::StatusIdOrFirst},         // 35
        {PREFS_ID_RESTART_STATUS, K::PrefsRestartAdStatus, R::StatusNameOrFirst},       // 36
        {PREFS_ID_AUTO_PICKUP_FAIL, K::PrefsAutoPickupFailAdStatus, R::StatusNameOrFirst},  // 37
        {PREFS_ID_OPEN_AD_CHECK, K::PrefsIsOpenAdCheck, R::FlagWhenSet},                // 38
        {PREFS_ID_CLOSE_AD_CHECK, K::PrefsIsCloseAdCheck, R::FlagWhenSet},              // 39
        {PREFS_ID_RESIZE_AD_CHECK, K::PrefsIsResizeAdCheck, R::FlagWhenSet},            // 40
        {PREFS_ID_CREATE_OUTPUT_CHECK, K::PrefsIsCreateAdCheck, R::FlagWhenSet},        // 41
        {PREFS_ID_STOP_AUTO_STATUS, K::PrefsIsStopAutoStatusAfterCrtOpt, R::FlagWhenSet},   // 42
        {PREFS_ID_AUTO_ASSIGNED_TO, K::PrefsIsAutoAssignedToCheck, R::FlagWhenSet},     // 43
        {PREFS_ID_AUTO_CHANGE_STATUS, K::PrefsIsAutoChangeStatusCheck, R::FlagWhenSet}, // 44
        {PREFS_ID_ASSIGN_CHECK, K::PrefsIsAutoStatusAssignToCheck, R::FlagWhenSet},     // 45
        {PREFS_ID_RESTART_CHECK, K::PrefsIsRestartAdCheck, R::FlagWhenSet},             // 46
        {PREFS_ID_GROUP_BY, K::GroupByAdNumber, R::GroupByWhenSet},                     // 47
        {PREFS_ID_GROUP_BY_SAMPLE, K::GroupByAdNumber, R::GroupBySample},               // 48
        {PREFS_ID_MAX_RESULTS, K::MaxResults, R::MaxResults},                           // 49
        {PREFS_ID_VALIDATE_CALENDAR, K::ValidateCalender, R::IndexWhenSet},             // 50
        {PREFS_ID_UNPUBLISHABLE_ADS, K::UnPublishableAds, R::CheckUnlessZeroWhenSet},   // 51
        {PREFS_ID_QUOTE_ADS, K::QuoteAds, R::CheckUnlessZeroWhenSet},                   // 52
        {PREFS_ID_NOTEBOOK, K::PreferenceLastPageSelected, R::LastPage},                // 53
        {PREFS_ID_PROOF_TO_AD_FOLDER, K::PrefsProofOP2AdFolder, R::CheckExactlyOne},    // 54
        {PREFS_ID_PROOF_FORMAT, K::PrefsProofFormat, R::TextWhenSet},                   // 55
        {PREFS_ID_PROOF_STATUS, K::PrefsProofStatus, R::StatusNameOrFirst},             // 56
        {PREFS_ID_PROOF_NAMING, K::PrefsProofNamingConvn, R::TextWhenSet},              // 57
        {PREFS_ID_PROOF_BW_PATH, K::PrefsProofBWPath, R::TextAlways},                   // 58
        {PREFS_ID_PROOF_COLOR_PATH, K::PrefsProofColorPath, R::TextAlways},             // 59
        {PREFS_ID_EPROOF_PATH, K::PrefsEProofPath, R::TextAlways},                      // 60
        {PREFS_ID_AUTO_REFRESH, K::PrefsIsAutoRefresh, R::AutoRefresh},                 // 61
        {PREFS_ID_REFRESH_INTERVAL, K::PrefsRefreshInterval, R::TextWhenSet},           // 62
        {PREFS_ID_SEARCH_PREPRINTS, K::PrefsIsSearchPreprints, R::UserFlag},            // 63
        {PREFS_ID_SEARCH_INTERNET_ADS, K::PrefsIsSearchInternetAd, R::InternetFlag},
        {PREFS_ID_PREPRINT_BG, K::PrefsPreprintsBGColor, R::UserFlag},
        {PREFS_ID_STANDBY_BG, K::PrefsStandbyBGColor, R::UserFlag},
        {PREFS_ID_LOCALE_ERROR, K::ShowLocaleErr, R::UserFlag},
        {PREFS_ID_GHOSTSCRIPT_ERROR, K::ShowGhostScriptErr, R::UserFlag},
        {PREFS_ID_PROMPT_MORE_RESULTS, K::PrefsShowMaxResultMsg, R::UserFlag},
        {PREFS_ID_ARCHIVED_ADS, K::ShowArchivedAds, R::UserFlag},
        {PREFS_ID_EXACT_CHILD_AD, K::PrefsShowExactChildAd, R::UserFlag},
        {PREFS_ID_FINAL_NAMING, K::PrefsFinalNamingConvn, R::ItemWhenSet},              // 64
        {PREFS_ID_FINAL_BW_PATH, K::PrefsFinalBWPath, R::TextAlways},                   // 65
        {PREFS_ID_FINAL_COLOR_PATH, K::PrefsFinalColorPath, R::TextAlways},             // 66
        {PREFS_ID_INDESIGN_VERSION, K::PrefsInDesignVersion, R::IndexAlways},           // 67
        {PREFS_ID_QUARK_VERSION, K::PrefsQuarkVersion, R::IndexAlways},                 // 68
        {PREFS_ID_PHOTOSHOP_VERSION, K::PrefsPhotoshopVersion, R::IndexAlways},         // 69
        {PREFS_ID_OVERRIDE_MAX_RESULTS, K::PrefsOverWriteMaxSrchReslt, R::OverrideSwitch},  // 70
    };
    return rows;
}

wxString UnlistedSettingsText(const std::vector<CUnlistedSetting>& settings,
                              const std::function<wxString(int controlId)>& labelOf,
                              const std::function<wxString(int controlId)>& shownOf)
{
    if (settings.empty())
        return wxString();
    wxString text = wxGetTranslation("Stored settings that no choice here holds (kept as stored unless you choose "
                                     "another entry):");
    // One paragraph: a line each would make the dialog outgrow the screen.
    const char* separator = " ";
    for (const CUnlistedSetting& setting : settings)
    {
        wxString label = labelOf ? labelOf(setting.controlId) : wxString();
        label.Trim();
        if (label.EndsWith(":"))
            label.RemoveLast().Trim();
        const wxString shown = shownOf ? shownOf(setting.controlId) : wxString();
        text << separator << label << ": \"" << setting.stored << "\"";
        separator = "; ";
        if (!shown.empty() && shown != setting.stored)
            text << wxString::Format(wxGetTranslation(", shown as \"%s\""), shown);
    }
    return text;
}

void LoadPrefsControls(const CReadPrefs& prefs, const PrefsLoadContext& context, IPrefsControlSink& sink)
{
    std::vector<CUnlistedSetting> unlisted;
    for (const PrefsLoadRow& row : PrefsLoadTable())
        ApplyRow(row, prefs, context, sink, unlisted);
    sink.NameUnlistedSettings(unlisted);
}
