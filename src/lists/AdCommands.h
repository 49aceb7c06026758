#pragma once
/// The ad commands of the lists, one entry per command: its id, the pages it
/// serves, what it does and when it is enabled for the current selection.
/// The list that owns a command adds its entries when it is made and takes
/// them out when it goes. The main window's handlers and its menu-open rules
/// ask here for the owner of the page in view, and the popup menus read the
/// same rules, so a command has one rule wherever it is offered.
#include <cstdint>
#include <functional>
#include <vector>

/// The pages a command serves (bits): the print list's, the internet list's
/// and any other (All Ads, none).
enum KvAdPage : unsigned
{
    kPrintAdPage = 1,
    kInternetAdPage = 2,
    kOtherAdPage = 4,
    kEveryAdPage = 7
};

struct KvAdCommand
{
    int id = 0;
    unsigned pages = kEveryAdPage;
    std::function<void()> run;      ///< empty for a submenu that only has a rule
    std::function<bool()> enabled;  ///< for the current selection; empty: always
};

/// What a list tells about its selection, beside its commands' rules.
struct KvAdSelectionRules
{
    std::function<std::vector<int>()> selectedRows;
    std::function<int()> rowCount;
    std::function<bool()> noSelectedRowOutsideGroups;
    std::function<bool()> firstRowOutsideGroups;
    std::function<bool()> firstRowIsPreprint;
    std::function<bool()> anySelectedPreprint;
    /// The first row's ad document is open in a layout application.
    std::function<bool()> firstRowDocumentOpen;
    /// The first row's group allows reminders (makes that group current).
    std::function<bool()> firstRowReminderSettings;
};

/// What the command `id` works from that start-up may have gone without
/// (the parts as start-up names them): without one of them it refuses,
/// naming it, rather than write or make anything from a table it lacks.
const std::vector<const char*>& StartupPartsNeeded(int id);

/// A list whose selection moves to a row makes that row's production group
/// current, so that what is read next is the row's. Work going on keeps the
/// group it chose: a selection that moves inside another event handler (a
/// search that ends, a refresh, while a command's box is open) has its row's
/// group made current once the outermost handler has returned, and a command
/// reads its own group's settings after its box.
void SelectRowGroup(int32_t groupId);
/// The application's handler dispatch (UI thread): a handler starts, one
/// within another, and returns.
void RowGroupHandlerStarted();
void RowGroupHandlerReturned();

class CAdCommands
{
public:
    static CAdCommands& Instance();
    /// Empties the table (tests).
    static void Reset();

    /// Adds `command` for `owner`; while both exist, a later entry of the
    /// same id serves the pages they share.
    void Add(const void* owner, KvAdCommand command);
    void SetSelectionRules(const void* owner, KvAdPage page, KvAdSelectionRules rules);
    /// Takes out everything `owner` added.
    void Remove(const void* owner);

    /// The entry of `id` that serves `page`; null when none.
    const KvAdCommand* Find(KvAdPage page, int id) const;
    /// Runs that entry, unless a start-up part it needs is missing (the user
    /// is told); false when there is none to run.
    bool Run(KvAdPage page, int id) const;
    /// That entry's rule; empty when no entry serves the page.
    std::function<bool()> Rule(KvAdPage page, int id) const;
    /// The entry exists and its rule holds (no rule: it does).
    bool IsEnabled(KvAdPage page, int id) const;
    /// The selection rules of the list on `page`; all empty when none.
    KvAdSelectionRules SelectionRules(KvAdPage page) const;

private:
    struct Entry
    {
        const void* owner;
        KvAdCommand command;
    };
    struct Selection
    {
        const void* owner;
        KvAdPage page;
        KvAdSelectionRules rules;
    };
    std::vector<Entry> m_entries;
    std::vector<Selection> m_selections;
};
