#pragma once
/// Loading the preferences dialog from the preferences object: the table of
/// seventy controls in the order they are loaded, each with the setting it
/// shows and the rule by which the stored text becomes the control's state.
/// The dialog stands behind IPrefsControlSink; a test puts a recorder there.
#include "Common/Prefs/CReadPrefs.h"

#include <wx/string.h>

#include <functional>
#include <vector>

/// A stored setting that no entry of its choice holds. Its choice shows the
/// entry the program works with for it (none when it works with none of
/// them), and the stored text is named; OK stores nothing for it unless the
/// user chooses an entry.
struct CUnlistedSetting
{
    int controlId = 0;
    wxString stored;

    bool operator==(const CUnlistedSetting& other) const
    {
        return controlId == other.controlId && stored == other.stored;
    }
};

/// What loading does to the dialog's controls, by window id.
class IPrefsControlSink
{
public:
    virtual ~IPrefsControlSink() = default;
    /// A list, also one that can be typed into, selects the item with this
    /// text; a text that names no item leaves the selection as it was.
    virtual bool SelectItem(int id, const wxString& text) = 0;
    /// A text box, or a list that can be typed into, shows the text itself.
    virtual void ShowText(int id, const wxString& text) = 0;
    /// A list shows a stored text that none of its entries is, as it is,
    /// and selects it (choosing it again keeps it).
    virtual void ShowUnlistedText(int id, const wxString& text) = 0;
    /// Selects the item at `index` (a list without it has no selection; -1
    /// none); false when the control has no such item.
    virtual bool SelectIndex(int id, int index) = 0;
    virtual void SetChecked(int id, bool checked) = 0;
    virtual void EnableControl(int id, bool enabled) = 0;
    /// Rebuilds the "Files" page's sample text from its two lists.
    virtual void UpdateGroupBySample() = 0;
    /// Names, once and beside the choices, the stored settings that no entry
    /// of their choice holds (none: the naming goes).
    virtual void NameUnlistedSettings(const std::vector<CUnlistedSetting>& settings) = 0;
    /// Notebook pages.
    virtual int PageCount() const = 0;
    virtual void SelectPage(int page) = 0;
};

/// What the load rules look up outside the preferences object.
struct PrefsLoadContext
{
    /// A production status's name by its id; empty when unknown.
    std::function<wxString(int32_t statusId)> statusName;
    /// A scenario's name by its id, or the translated "None" when unknown.
    std::function<wxString(const wxString& id)> adScenarioNameOrNone;
    std::function<wxString(const wxString& id)> compScenarioNameOrNone;
    /// The user may work with internet ads.
    bool canAccessInternetAds = false;
};

/// How one control shows its setting.
enum class PrefsLoadRule
{
    ItemWhenSet,        ///< selects the item of that text, when not empty
    MatchOperator,      ///< "Equal" as itself; anything else (empty too) matches anywhere: "Like"
    TextWhenSet,        ///< shows the text, when not empty
    TextAlways,         ///< shows the text, also an empty one
    IndexWhenSet,       ///< selects the item whose index is the number, when set
    IndexAlways,        ///< the same; an empty text counts as 0
    CheckUnlessZero,    ///< checked unless exactly "0" (empty checks)
    CheckUnlessZeroWhenSet,
    FlagWhenSet,        ///< checked when the number is not 0, when set
    CheckExactlyOne,    ///< checked exactly for "1"
    StatusNameOrFirst,  ///< the status of that name, or the first entry when empty or not listed
    StatusIdOrFirst,    ///< the same from a status id (one not in the table: the first entry)
    GroupByWhenSet,     ///< "Order Number" for any number but 0, as the ad folders read it, when set
    AdScenario,
    CompScenario,
    RoundMillimetres,   ///< shows the text of its number
    AdPreview,          ///< number 0: database; other: file server; when set
    GroupBySample,
    MaxResults,         ///< text when set; also the effective limit while overridden
    LastPage,
    AutoRefresh,        ///< check and interval field, when set
    UserFlag,           ///< a flag the object holds as true or false
    InternetFlag,       ///< the same, enabled only for users with internet ads
    OverrideSwitch      ///< flag; the maximum-results field follows it
};

struct PrefsLoadRow
{
    int controlId;
    CReadPrefs::Key key;
    PrefsLoadRule rule;
};

/// The naming of unlisted settings: one paragraph, each setting's label (a
/// trailing ":" dropped), the stored text in quotes and, when its choice
/// shows another entry, that entry; empty for none.
wxString UnlistedSettingsText(const std::vector<CUnlistedSetting>& settings,
                              const std::function<wxString(int controlId)>& labelOf,
                              const std::function<wxString(int controlId)>& shownOf);

/// The rows in loading order.
const std::vector<PrefsLoadRow>& PrefsLoadTable();

/// Shows every control's setting (the group that is current in `prefs`).
/// Sets EffectiveMaxResults when the stored limit is set and overridden.
void LoadPrefsControls(const CReadPrefs& prefs, const PrefsLoadContext& context, IPrefsControlSink& sink);
