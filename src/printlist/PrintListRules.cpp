/*
 * Works out how rows look and what the ad popup offers, mostly by separating facts from decisions.
 * Row questions go to the shared controller by index, and the answers land in plain structs; the
 * colour, title and menu functions then decide from those structs alone. Menu decisions come out
 * as an ordered list of id and state pairs, which IsEnabled reads with the last entry winning. The
 * row checks turn a change value into an image index first and judge by that index.
 */
#include "src/printlist/PrintListRules.h"

#include "Common/Prefs/CReadPrefs.h"
#include "Common/RefData/CAoAdProdStatusTbl.h"
#include "Common/Session/LoginState.h"
#include "platform/Clock.h"
#include "src/printlist/CPrintAdController.h"

#include <wx/intl.h>

// ---- Colours ----------------------------------------------------------------

CPrintRowColourSettings CurrentRowColourSettings()
{
    CPrintRowColourSettings settings;
    // Without preferences every flag stays false, so rows get only the white or joint-child
    // background.
    if (const CReadPrefs* prefs = CReadPrefs::Instance())
    {
        settings.preprintColour = prefs->Flag(CReadPrefs::PrefsPreprintsBGColor);
        settings.standbyColour = prefs->Flag(CReadPrefs::PrefsStandbyBGColor);
        settings.unpublishableColour = prefs->GetUnPublishableAds() == "1";
        settings.quoteColour = prefs->GetQuoteAds() == "1";
    }
    return settings;
}

CPrintRowLook RowLookOf(int32_t i)
{
    // The pointer is used unchecked, so the controller must exist before rows are asked about.
    const CPrintAdController* rows = CPrintAdController::Instance();
    CPrintRowLook look;
    look.preprint = rows->IsPreprint(i);
    look.child = rows->IsJointChild(i);
    look.publishable = rows->IsPublishable(i);
    look.quote = rows->IsQuote(i);
    look.standby = rows->IsStandby(i);
    return look;
}

CKvColour RowBackgroundColour(const CPrintRowLook& row, const CPrintRowColourSettings& settings)
{
    // Returning here puts preprints above every other kind: a standby preprint keeps this colour
    // even with the standby colour on. With the preprint setting off it is coloured like any other
    // row.
    if (settings.preprintColour && row.preprint)
        return CKvColour(243, 241, 163);
    CKvColour colour = row.child ? CKvColour(204, 233, 157) : CKvColour(255, 255, 255);
    // Each kind below outranks the ones before it.
    if (settings.unpublishableColour && !row.publishable)
        colour = CKvColour(255, 174, 174);
    // With all settings on, an unpublishable quote child goes from green to red to this orange; if
    // it is also standby, the next test replaces that too.
    if (settings.quoteColour && row.quote)
        colour = CKvColour(255, 213, 170);
    if (settings.standbyColour && row.standby)
        colour = CKvColour(237, 200, 247);
    return colour;
}

CCellColours StatusCellColours(int32_t red, int32_t green, int32_t blue)
{
    CCellColours colours;
    // The casts keep only the low eight bits while the brightness sum uses the full values, so
    // each part must lie in 0 to 255 for text and background to match.
    colours.back = CKvColour(static_cast<unsigned char>(red), static_cast<unsigned char>(green),
                             static_cast<unsigned char>(blue));
    // 127 + 128 + 128 = 383 gives white text; 128 three times gives 384 and black text.
    colours.text = red + green + blue < 384 ? CKvColour(255, 255, 255) : CKvColour(0, 0, 0);
    return colours;
}

CCellColours StatusCellColours(const wxString& statusName)
{
    const CAoAdProdStatusTbl* statuses = CAoAdProdStatusTbl::Instance();
    // A missing table counts as an unknown status, so the return below also guards the later use
    // of the pointer.
    const int32_t id = statuses ? statuses->GetIndexedId(statusName) : -1;
    if (id == -1)
        return CCellColours{CKvColour(0, 0, 0), CKvColour(255, 255, 255)};
    int32_t red = 255, green = 255, blue = 255;
    statuses->GetColour(id, red, green, blue);
    return StatusCellColours(red, green, blue);
}

// ---- The ad popup menu ----------------------------------------------------

bool CPrintAdMenuChanges::IsEnabled(int32_t id, bool fallback) const
{
    bool state = fallback;
    // No early exit, because an id can be listed twice: for several ads, 22 is first set false and
    // then to reminderPossible, and the second must win.
    for (const auto& [item, enabled] : enable)
        if (item == id)
            state = enabled;
    return state;
}

wxString AdMenuTitle(const CPrintAdMenuFacts& f)
{
    // The order of tests ranks the kinds: a standby quote that is also a child becomes "Quote
    // Child Ad", since quote is tested before standby and child before joint.
    const char* kind = "Normal Ad";
    if (f.preprint)
        kind = "Preprint Ad";
    else if (f.quote && f.child)
        kind = "Quote Child Ad";
    else if (f.quote && f.joint)
        kind = "Quote Joint Ad";
    else if (f.quote)
        kind = "Quote Ad";
    else if (f.standby)
        kind = "Standby Ad";
    else if (!f.publishable && f.child)
        kind = "Unpublishable Child Ad";
    else if (!f.publishable && f.joint)
        kind = "Unpublishable Joint Ad";
    else if (!f.publishable)
        kind = "Unpublishable Ad";
    else if (f.child)
        kind = "Child Ad";
    else if (f.joint)
        kind = "Joint Ad";
    // The text is looked up at run time, so the catalogue needs each literal above exactly as
    // spelled; the application suffix is added untranslated.
    wxString title = wxGetTranslation(kind);
    if (f.documentApplication == 0)
        title += " (Quark)";
    else if (f.documentApplication == 1)
        title += " (InDesign)";
    return title;
}

CPrintAdMenuChanges DecideAdMenu(const CPrintAdMenuFacts& f)
{
    CPrintAdMenuChanges out;
    const auto set = [&out](std::initializer_list<int32_t> ids, bool enabled) {
        for (int32_t id : ids)
            out.enable.emplace_back(id, enabled);
    };

    // Several ads switch off the single-ad items first, then list again those that depend on the
    // whole selection. This path leaves refreshDetailPanes false.
    if (f.selectedCount > 1)
    {
        out.title = _("Multiple Ads...");
        out.startAdLabel = _("Start Ad\tAlt-B");
        set({5, 8, 9, 10, 11, 14, 15, 16, 22, 23, 21, 24, 25, 26, 27, 28}, false);
        set({2}, f.sameProdGroup && f.noLockOut);
        set({3}, f.noLockOut);
        set({12}, f.showComplexity && f.noLockOut);
        set({15}, false);
        set({13}, true);
        set({16}, false);
        set({18}, f.showPriority && f.noLockOut);
        set({17}, f.finalOutputAllowed && f.noLockOut);
        set({22, 23}, f.reminderPossible);
        return out;
    }

    // These states serve both no selection and one row; the one-row part below appends further
    // entries that override them.
    out.refreshDetailPanes = true;
    set({5}, true);
    out.startAdLabel = f.documentExists ? _("Open Ad\tAlt-B") : _("Start Ad\tAlt-B");
    set({8}, f.pluginsInUse);
    set({10}, f.documentExists);
    set({27, 28}, f.versionFolders);
    set({9}, f.anyAdFiles);
    set({11}, !f.preprint);
    set({14}, f.changesToResolve);
    set({13, 15}, true);
    set({16}, f.bleedInfoAvailable);
    set({17}, f.finalOutputAllowed);
    set({22, 23}, f.reminderPossible);
    set({21, 24, 25, 26}, true);
    // With nothing selected the title stays empty and items 2, 3, 12, 18 and 19 are not listed.
    if (f.selectedCount == 0)
        return out;

    // Item 5 is absent from the locked list, so it stays enabled from above. For an unlocked row,
    // 22 and 23 are narrowed: a possible reminder in a group that does not allow it ends disabled.
    if (f.lockedOut)
    {
        set({8, 27, 28, 10, 9, 2, 3, 11, 14, 12, 13, 15, 16, 17, 18, 19, 22, 23, 25, 26, 24, 21}, false);
    }
    else
    {
        set({8}, f.pluginsInUse);
        set({2, 3}, true);
        set({12}, f.showComplexity);
        set({11}, !f.preprint);
        set({13}, true);
        set({14}, f.changesToResolve);
        set({15}, true);
        set({16}, f.bleedInfoAvailable);
        set({17}, f.finalOutputAllowed);
        set({18}, f.showPriority);
        set({19}, true);
        set({22, 23}, f.reminderPossible && f.groupAllowsReminder);
    }
    out.title = AdMenuTitle(f);
    return out;
}

// ---- Ad-changes image and row checks ------------------------------------

int32_t GetAdChangesImage(int32_t value)
{
    if (value <= 0)
        return 2;
    // Only exact single-bit values match; a combination such as 3 (1 and 2 together) falls to the
    // default, 31.
    switch (value)
    {
    case 0x100000: case 0x200000: case 0x400000: return 30;
    case 0x20000: case 0x40000: case 0x80000: return 29;
    case 0x10000: return 27;
    case 1: case 2: case 4: return 22;
    case 16: case 32: case 64: return 21;
    case 128: case 256: case 512: return 23;
    case 1024: case 2048: case 4096: return 24;
    case 8192: case 16384: case 32768: return 26;
    default: return 31;
    }
}

bool HasAdChangeK(int32_t i)
{
    return GetAdChangesImage(CPrintAdController::Instance()->GetAdChanges(i)) == 23;
}

bool HasChangesToResolve(int32_t i)
{
    const int32_t image = GetAdChangesImage(CPrintAdController::Instance()->GetAdChanges(i));
    // The default image 31 counts as a change to resolve, so a combined value such as 129 answers
    // true here and false in HasAdChangeK.
    return image != 2 && image != 23;
}

bool CheckNoLockOut(const std::vector<int32_t>& selected)
{
    const CPrintAdController* rows = CPrintAdController::Instance();
    // An empty selection passes, as no row objects.
    for (int32_t i : selected)
        if (rows->GetColumnText(i, PrintAdField::OutsideUserGroups) == "1")
            return false;
    return true;
}

bool IsRowLockedOut(int32_t i)
{
    // The -1 test comes first so that the controller is not asked for a row that does not exist.
    return i != -1 && CPrintAdController::Instance()->GetColumnText(i, PrintAdField::OutsideUserGroups) == "1";
}

bool HaveSameProdGroup(const std::vector<int32_t>& selected)
{
    // Also keeps front() below from being called on an empty selection.
    if (selected.size() < 2)
        return true;
    const CPrintAdController* rows = CPrintAdController::Instance();
    const wxString first = rows->GetColumnText(selected.front(), PrintAdField::ProdGroupId);
    for (int32_t i : selected)
        if (rows->GetColumnText(i, PrintAdField::ProdGroupId) != first)
            return false;
    return true;
}

bool IsReminderPossible(int32_t i)
{
    const CPrintAdController* rows = CPrintAdController::Instance();
    // The index is checked before GetRow is reached.
    if (!SorwickSettingsEnabled || !rows->IsInside(i) || rows->IsPreprint(i))
        return false;
    // Validity is tested first because wxDateTime must not compare an invalid date; a start equal
    // to the present moment does not count.
    const wxDateTime& start = rows->GetRow(i).m_dtStart;
    return start.IsValid() && start.IsLaterThan(CClock::Now());
}

bool IsBleedInfoAvailable(const std::vector<int32_t>& selected)
{
    return selected.size() == 1 && CPrintAdController::Instance()->IsBleed(selected.front());
}

int32_t GetPageCount(int32_t i)
{
    const CPrintAdController* rows = CPrintAdController::Instance();
    if (!rows->IsPreprint(i))
        return 0;
    const CPrintAdSearch& row = rows->GetRow(i);
    // 8 pages with 2 sides give 16; 0 pages with 2 sides give 2.
    return (row.m_nPageCount == 0 ? 1 : row.m_nPageCount) * (row.m_nSides == 0 ? 1 : row.m_nSides);
}
