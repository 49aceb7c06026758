#include "src/search/QuickPanelSearches.h"

#include "Common/Base/Prompt.h"
#include "Common/RefData/LookupTables.h"
#include "platform/Clock.h"
#include "src/search/AdvancedSearchModel.h"
#include "src/search/SavedSearch.h"
#include "src/search/SearchPanelModel.h"
#include "src/search/SearchState.h"
#include "platform/WallTime.h"
#include "Common/Text/NumberText.h"

#include <wx/intl.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace
{
using Panel = CSearchPanelModel;

/// A number of a restored criterion read whole; none when it is no whole
/// number ("12x" is no id 12), and the criterion is then not restored.
std::optional<int32_t> CriterionNumber(const wxString& text)
{
    int32_t value = 0;
    if (!ParseDbInteger(text, value))
        return std::nullopt;
    return value;
}

/// Selects `name` in a filter list; a name the list lacks leaves the blank entry.
void SelectName(Panel& model, Panel::Filter filter, const wxString* name)
{
    const std::vector<wxString>& entries = model.GetEntries(filter);
    const auto it = name ? std::find(entries.begin(), entries.end(), *name) : entries.end();
    model.Select(filter, it == entries.end() ? 0 : static_cast<int>(it - entries.begin()));
}

void SelectGroupById(Panel& model, int32_t id)
{
    const wxString* name = CKvProdGroupUsersTbl::Instance()->GetName(id);
    const std::vector<wxString>& groups = model.GetProdGroupEntries();
    // Index 0 is "All": only the user's group names are looked for.
    if (name)
        for (size_t i = 1; i < groups.size(); ++i)
            if (groups[i] == *name)
            {
                model.SelectProdGroup(static_cast<int>(i));
                return;
            }
}
}  // namespace

SaveSearchOutcome SaveQuickSearch(CSearchPanelModel& model, bool searchRunning, bool hasRight9, SaveSearchHooks hooks)
{
    if (!model.ValidateDates(searchRunning))
    {
        ShowMessage(_("Search From should be less than or equal to Search To"), _("Message"), wxOK | wxCENTRE);
        return SaveSearchOutcome::Cancelled;
    }
    SaveSearchInput input;
    input.type = kSaveNormalSearch;
    input.loadedName = model.m_loadedSearchName;
    input.loadedGeneral = model.m_isGeneralSearch;
    input.loadedFolder = model.m_ownerLabel;
    input.groupIndex = model.GetProdGroupSelection();
    const std::vector<wxString>& groups = model.GetProdGroupEntries();
    if (input.groupIndex >= 0 && static_cast<size_t>(input.groupIndex) < groups.size())
        input.groupText = groups[static_cast<size_t>(input.groupIndex)];
    input.ignorePG = model.IsChecked(Panel::IgnorePG);
    input.hasRight9 = hasRight9;
    hooks.collectCriteria = [&model] { CSearchState::Instance().SetSearchCriteria(model.CollectCriteria()); };
    return SaveSearch(input, hooks);
}

wxString RestoreQuickSearch(CSearchPanelModel& model, const wxString& folder)
{
    model.m_restored = true;
    model.m_ownerLabel = folder;
    const std::vector<CSearchCriterion> criteria = CSearchState::Instance().GetSearchCriteria();
    const auto group = std::find_if(criteria.begin(), criteria.end(),
                                    [](const CSearchCriterion& c) { return c.key == "ProductionGroup"; });
    if (group != criteria.end())
        if (const std::optional<int32_t> id = CriterionNumber(group->value))
            SelectGroupById(model, *id);
    model.SetChecked(Panel::IgnorePG, group == criteria.end());
    model.LoadGroupLists();

    // The value of a filter is one id in parentheses; one that is no whole
    // number is -1, which no table row has: the filter shows blank.
    auto idOf = [](const wxString& value) {
        return CriterionNumber(value.Mid(1, value.length() >= 2 ? value.length() - 2 : 0)).value_or(-1);
    };
    auto setDate = [&model](const wxString& offset, bool from) {
        const std::optional<int32_t> days = CriterionNumber(offset);
        if (!days)
            return;
        const wxDateTime date = WallTime::AddDays(CClock::Now(), *days);
        if (from)
            model.SetFromDate(date);
        else
            model.SetToDate(date);
        model.SetChecked(from ? Panel::SearchFrom : Panel::SearchTo, true);
    };
    bool colour = false;
    bool jointOrResized = false;
    for (const CSearchCriterion& c : criteria)
    {
        const wxString& key = c.key;
        if (key == "AdNumber")
            model.SetText(Panel::AdNumber, c.value);
        else if (key == "CustomerName")
            model.SetText(Panel::CustomerName, c.value);
        else if (key == "CustomerNumber")
            model.SetText(Panel::CustomerNumber, c.value);
        else if (key == "ProductionGroup")
        {
            if (const std::optional<int32_t> id = CriterionNumber(c.value))
                SelectGroupById(model, *id);
        }
        else if (key == "AllAds")
        {
            model.RestoreCheck(Panel::AllAds, true, model.IsEnabled(Panel::AllAds));
            for (Panel::Check off : {Panel::OnlyInternet, Panel::OnlyPrePrint, Panel::JointAds, Panel::ResizeAds})
                model.RestoreCheck(off, false, false);
        }
        else if (key == "ColorAds")
        {
            model.RestoreCheck(Panel::ColorAds, true, model.IsEnabled(Panel::ColorAds));
            colour = true;
        }
        else if (key == "CollectionAds" || key == "ResizedAds")
        {
            const Panel::Check check = key == "CollectionAds" ? Panel::JointAds : Panel::ResizeAds;
            model.RestoreCheck(check, true, model.IsEnabled(check));
            jointOrResized = true;
        }
        else if (key == "IsMyAds")
            model.SetChecked(Panel::MyAds, true);
        else if (key == "ProductId")
            SelectName(model, Panel::Product, CAoProductsTbl::Instance()->GetName(idOf(c.value)));
        else if (key == "Status")
            SelectName(model, Panel::Status, CAoAdProdStatusTbl::Instance()->GetName(idOf(c.value)));
        else if (key == "Zone")
            SelectName(model, Panel::Zone, CAoZonesTbl::Instance()->GetName(idOf(c.value)));
        else if (key == "LoginName")
            SelectName(model, Panel::AssignedTo, CUsrUsersTbl::Instance()->GetName(idOf(c.value)));
        else if (key == "AdType")
            SelectName(model, Panel::AdType, CAoAdTypeTbl::Instance()->GetName(idOf(c.value)));
        else if (key == "BookingStatus")
            SelectName(model, Panel::BookingStatus, CAoAdOrderStatusTbl::Instance()->GetNameById(idOf(c.value)));
        else if (key == "ProdMethod")
            SelectName(model, Panel::ProdMethod, CAoProdMethodTbl::Instance()->GetName(idOf(c.value)));
        else if (key == "Preprint")
            model.SetChecked(Panel::OnlyPrePrint, true);
        else if (key == "Internet")
            model.SetChecked(Panel::OnlyInternet, true);
        else if (key == "RecentAds")
            model.SetChecked(Panel::RecentAds, true);
        else if (key == "Deadline")
        {
            const std::optional<int32_t> by = CriterionNumber(c.value);
            if (by && *by >= 0 && *by <= 3)
                model.SetSearchBy(*by);
        }
        else if (key == "Dates")
        {
            setDate(c.value.BeforeFirst(','), true);
            if (c.value.Find(',') != wxNOT_FOUND)
                setDate(c.value.AfterFirst(','), false);
        }
    }
    if (colour || jointOrResized)
        model.RestoreCheck(Panel::OnlyInternet, model.IsChecked(Panel::OnlyInternet), false);
    if (jointOrResized)
        model.RestoreCheck(Panel::OnlyPrePrint, model.IsChecked(Panel::OnlyPrePrint), false);
    model.SetProdGroupEnabled(false);
    model.RestoreCheck(Panel::IgnorePG, model.IsChecked(Panel::IgnorePG), false);
    model.UpdateButtons(model.HasCriteria());
    return LoadedSearchLabel(model.m_loadedSearchName);
}
