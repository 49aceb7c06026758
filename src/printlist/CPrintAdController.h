#pragma once
/// The model behind the print-ad list: the rows of the last print search in
/// the order the list shows them (row i is list item i) with the joint-ad
/// child rows of the open parents, the texts of a row's fields,
/// the sort by column, the refresh of one row and the production-method
/// change. One controller per process.
///
/// Threads: everything runs on the UI thread. A search hands its rows over
/// with TakeRows when its results arrive on the UI thread (command 3333), so
/// the list never reads rows that are being replaced.
#include "Common/Db/CPrintAdSearch.h"
#include "Common/Db/PrintAdFields.h"
#include "Common/Db/WriteResult.h"
#include "src/dblayer/HistoryEntries.h"
#include "src/lists/AdReference.h"

#include <wx/string.h>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class IPrintAdListView;

/// The layout applications the quit request goes to when the program ends:
/// 0 QuarkXPress, then 1 InDesign, each when it runs with documents open.
std::vector<int> PluginQuitTargets(bool quarkRunning, bool quarkDocuments, bool inDesignRunning,
                                   bool inDesignDocuments);
/// What sends the quit request (kind 6) to a layout application's plug-in:
/// the plug-in client unless replaced (empty: nothing is sent).
std::function<void(int target)>& PluginQuitSender();

class CPrintAdController
{
public:
    static CPrintAdController* Instance();
    /// Deletes the controller; the next Instance() starts empty (tests).
    /// While a list window is attached (SetView) it is only emptied, as the
    /// window holds on to it.
    static void Reset();

    /// The window that answers the list's questions; null when none.
    void SetView(IPrintAdListView* view) { m_view = view; }
    IPrintAdListView* GetView() const { return m_view; }
    /// Run after every change of which rows are held or of their order: rows
    /// taken over or fetched again, a sort, a joint parent opened or closed,
    /// the child rows removed (the all-ads list and the ad count follow the
    /// rows); empty: nothing.
    static void SetRowsChanged(std::function<void()> changed);

    // ---- Rows ------------------------------------------------------------
    int32_t GetRowCount() const { return static_cast<int32_t>(m_rows.size()); }
    bool IsInside(int32_t i) const { return i >= 0 && i < GetRowCount(); }
    /// Row i for reading and writing in place; i must be inside.
    CPrintAdSearch& GetRow(int32_t i);
    const CPrintAdSearch& GetRow(int32_t i) const;
    /// The snapshot of row i that the detail pages and commands take (its
    /// named fields and ids); no ad when i is outside.
    AdReference AdReferenceOf(int32_t i) const;

    // Getters give row i's value, or the stated value when i is outside;
    // setters do nothing when i is outside.
    int32_t GetPriority(int32_t i) const;        ///< 0 outside
    void SetPriority(int32_t i, int32_t value);
    void SetStatusId(int32_t i, int32_t id);
    int32_t GetStatusId(int32_t i) const;        ///< -1 outside
    void SetAdChangesFlag(int32_t i, int32_t code);
    int32_t GetAdChanges(int32_t i) const;       ///< -1 outside
    int32_t GetProdGroupId(int32_t i) const;     ///< -1 outside
    bool IsPreprint(int32_t i) const;
    wxString GetAdNumber(int32_t i) const;       ///< empty outside
    int32_t GetProdMethodId(int32_t i) const;    ///< -1 outside
    int32_t GetPageCount(int32_t i) const;       ///< -1 outside
    void SetDocumentType(int32_t i, const wxString& type);
    void SetAssignedTo(int32_t i, int32_t userId);
    /// The user who holds the row's ad's lock (0: nobody).
    void SetLockedBy(int32_t i, int32_t userId);
    void SetProdWidth(int32_t i, double twips);
    void SetProdDepth(int32_t i, double twips);
    /// The complexity whose name equals `name` regardless of case; -1 when none does.
    void SetComplexityByName(int32_t i, const wxString& name);
    void SetPickupNumber(int32_t i, const wxString& number);
    bool IsPublishable(int32_t i) const;
    bool IsQuote(int32_t i) const;
    bool IsStandby(int32_t i) const;
    bool IsJointChild(int32_t i) const;
    bool IsBleed(int32_t i) const;
    bool HasJointAds(int32_t i) const;
    void SetArchived(int32_t i, bool archived);
    void SetJointRowsShown(int32_t i, int32_t count);

    /// First row whose ad number equals `adNumber` exactly; -1 when none.
    int32_t FindRowByAdNumber(const wxString& adNumber) const;
    /// The same, limited to ads (false) or preprints (true).
    int32_t FindRowByAdNumberAndKind(const wxString& adNumber, bool preprint) const;
    /// Row i's ad as a key that tells a print ad and a preprint of one
    /// number apart: its kind and database id. Empty outside.
    wxString AdKeyOf(int32_t i) const;
    /// First row whose AdKeyOf is `key`; -1 when none (or `key` is empty).
    int32_t FindRowByAdKey(const wxString& key) const;
    /// No row shows joint child rows (true for no rows).
    bool NoJointRowsExpanded() const;

    // ---- Texts and order ----------------------------------------------------
    /// The text of field `fieldId` (a PrintAdField) of row i as the user sees
    /// it; empty for a row outside or an unknown field id.
    wxString GetColumnText(int32_t i, int32_t fieldId) const;
    /// Production size, "W x D" and the unit's suffix; makes the row's
    /// production group current. Empty when a double truck's page gutter
    /// could not be read: no width without it.
    wxString GetSizeText(const CPrintAdSearch& row) const;
    /// GetSizeText for what goes out of the program (the open-ad request): a
    /// page type the painting list could not read is asked again; no value
    /// when it still cannot be (the box shown).
    std::optional<wxString> SizeTextAskingAgain(const CPrintAdSearch& row) const;
    /// Booked size in the current group's unit; empty for a preprint, a
    /// booked width of 0 or less, or a page gutter that could not be read.
    wxString GetBookedSizeText(const CPrintAdSearch& row) const;
    /// Full name of row i's assigned user; i must be inside.
    wxString GetAssignedUserFullName(int32_t i) const;
    /// Stable sort by the column with this (translated) header, direction 1
    /// or 0; a header that sorts nothing leaves the order. Always true.
    bool SortByColumn(const wxString& header, uint8_t direction);

    // ---- Fetching and hand-over ------------------------------------------
    /// The print ads of the query into `target` (emptied first).
    /// False when the rows could not be read (the box shown).
    bool FetchRowsInto(const wxString& query, std::vector<CPrintAdSearch>& target);
    /// The rows become a copy of `rows`.
    void TakeRows(const std::vector<CPrintAdSearch>& rows);
    /// Takes `rows` over without copying (the search's own vector after it ended).
    void TakeRows(std::vector<CPrintAdSearch>&& rows);
    /// The joint children of the ad with this number as the database holds
    /// them, whichever form it keeps their joint ad number in; restricted as
    /// the user's search is when PrefsShowExactChildAd is on. The search's
    /// own state is left as it was. False when they could not be read (the
    /// box shown).
    bool FetchJointChildren(const wxString& parentNumber, std::vector<CPrintAdSearch>& children);

    // ---- Joint rows -------------------------------------------------------
    /// Erases rows i + 1 to i + n.
    void EraseRowsAfter(int32_t i, int32_t n);
    /// Inserts a copy of `row` as row i + 1, marked as a joint child.
    void InsertJointRow(int32_t i, const CPrintAdSearch& row);
    /// Appends copies of rows i + 1 to i + n to `target`.
    void CopyRowsAfter(int32_t i, int32_t n, std::vector<CPrintAdSearch>& target) const;
    /// Erases every joint child row (one list item less each) and marks
    /// every parent collapsed.
    void RemoveJointChildRows();

    /// What ToggleJointRows did below the parent row.
    struct JointToggle
    {
        int32_t removed = 0;  ///< child rows taken away after it
        int32_t inserted = 0; ///< child rows put in after it
    };
    /// Opens or closes the joint children of row i. An open parent's
    /// children leave the rows; a closed one's are read again
    /// (FetchJointChildren) and follow it as child rows. Nothing changes for
    /// a row outside, a parent without children or children that could not
    /// be read. The current search stops counting as an all-ads search.
    JointToggle ToggleJointRows(int32_t i);
    /// The ad numbers of the parents whose children are shown, in row order.
    std::vector<wxString> ExpandedParents() const;

    /// Re-runs the last search's fetches: the normal ads with the kept print
    /// WHERE text, then the preprints with the
    /// kept preprint WHERE text; the rows become what they found. When a
    /// fetch fails the rows stay as they were and the answer is false; when
    /// the search asked for neither the rows are emptied. True when
    /// something was fetched.
    bool RefetchRows();

    /// Re-reads row i (inside) from the database by its ad number into
    /// `scratch` (passed empty) and replaces it, keeping its joint state.
    /// False when the service did not answer; true also when nothing was
    /// found. The row stays as it was in both.
    bool RefreshRow(int32_t i, std::vector<CPrintAdSearch>& scratch);

    // ---- Questions passed to the list window ------------------------------
    bool IsReminderCandidate(int32_t i);
    bool GetReminderSettings(int32_t i, wxString& overrule, wxString& period);
    bool IsStationActionAllowed();
    bool CreateFinalOutput();
    bool CheckAdOutput(int32_t i);
    bool HasAdChangeCode(int32_t i);
    bool IsChangeIconActive(int32_t i);
    int32_t GetSelectedCount();
    int32_t GetFirstSelected();
    int32_t GetItemCount();
    bool AnySelectedPreprint();
    /// True unless a selected row, the first row of the list among them, has
    /// field 47 set ("1").
    bool AnySelectedDoubleTruck();
    bool NoSelectedOutsideUserGroups();
    bool HasAdDocument(int32_t i);
    bool IsVersioningAvailable(int32_t i);
    bool CanImportJobJacket(int32_t i);

    bool GetRebillSourceOrderInfo(wxString& adNumber, wxString& customerName, int32_t& productionGroupId,
                                  int32_t orderId, const wxString& suffix, bool preprint, bool* answered = nullptr);

    /// Gives the ads (or preprints) of `idList` ("12,34,": database ids,
    /// each followed by ",") the production method, marks their orders
    /// edited with an audit entry and records the change with `comment`.
    /// Stops after a failed first update; an id list that is not made of
    /// ids changes nothing. True when the method was written; `recorded`
    /// then says what became of its records, nothing told yet: the caller
    /// tells it once.
    struct ProdMethodRecords
    {
        /// The order's audit entry: none when the ads have no order. It
        /// is written only from its values as read; when a read of them
        /// failed it is not sent.
        std::optional<WriteResult> audit;
        WriteResult history;  ///< the ads' history entry
    };
    bool UpdateProdMethod(bool preprint, const wxString& idList, int32_t methodId, int32_t actionId,
                          const wxString& comment, ProdMethodRecords& recorded);

    // ---- Commands on the selected rows -------------------------------------
    /// Gives the selected ads and preprints the priority and comment the user
    /// picks; on success their "Priority" cells follow, and for one ad the
    /// history pane gets the entry. No order lock check.
    void AssignPriority();
    /// Gives the selected ads and preprints the production method and
    /// comment the user picks, after the order lock check over the selected
    /// rows: print rows first, then preprints; only the rows of a kind whose
    /// update went through change their "Prod Method" cells.
    void ChangeProdMethod();

    // ---- Resize follow-up, reminders and collectors -------------------------
    /// After a stored resize of the ad of row i: its change markers are read
    /// again, then the group's rule for a resize applies (status changed at
    /// once, chosen in the change-status dialog, or the sizes only recorded).
    /// False only when the automatic status change failed.
    bool UpdateRowAfterResize(int32_t i, double oldWidth, double oldDepth, double newWidth, double newDepth);
    /// Records "Resize Ad" with `comment` for the ad with database id `adId`. Always true.
    bool AddResizeHistory(const wxString& adId, const wxString& oldStatusId, const wxString& newStatusId,
                          const wxString& comment);
    /// Records the gutter size used for the ad with database id `adId` ("Gutter Size Used").
    void AddGutterSizeHistory(const wxString& gutterName, const wxString& gutterTwips, const wxString& adId);
    /// Send Reminder (`send`) or Disable Reminder: for exactly one selected
    /// row, after the order lock check (`lockCheck`), when the group's
    /// reminders are not overruled.
    void RunReminderCommand(bool send, bool lockCheck = true);
    /// Queues a manual reminder for the one selected ad.
    void SendReminder(const wxString& period);
    /// Switches the reminder of the one selected ad off or on, as the user confirms.
    void ToggleReminder();
    /// Append to `numbers`, never clearing it: the ad numbers of the open
    /// joint parents in row order; the order and ad numbers of the selected rows.
    void CollectJointParents(std::vector<wxString>& numbers) const;
    void CollectSelectedOrderNumbers(std::vector<wxString>& numbers) const;
    void CollectSelectedAdNumbers(std::vector<wxString>& numbers) const;

    /// Tells the layout applications' plug-ins that the program quits:
    /// QuarkXPress, then InDesign, each only while it runs with documents
    /// open. The application calls it once as it shuts down; nothing is
    /// reported.
    static void SendQuitToLayoutApps();

    virtual ~CPrintAdController();

private:
    CPrintAdController() = default;
    /// The rows become (or, with `append`, gain) `rows`.
    void AdoptRows(std::vector<CPrintAdSearch>&& rows, bool append);
    static void RunRowsChanged();
    /// The selected rows that are inside, in list order.
    std::vector<int32_t> SelectedRows() const;
    /// The history pane's entry for a change of row i by `action`, with the
    /// workstation and comment as the procedure recorded them.
    void AddHistoryRow(int32_t i, const wxString& action, const wxString& workStation, const wxString& comment) const;
    /// The page type of the ad with this database id, asked of the database
    /// once and then kept: the list builds its size texts while painting.
    /// No value when it could not be read; that too is kept until the row is
    /// read again, so a painting list does not ask (and box) over and over.
    std::optional<int32_t> PageTypeIdOf(int32_t adId) const;
    /// The double-truck page gutter in twips that the row's width gets, 0
    /// unless the row is double truck and the setting adds it; no value when
    /// the page type could not be read.
    std::optional<double> DoubleTruckGutter(const CPrintAdSearch& row) const;

    // Rows are values owned here; each sits behind its own pointer so that a
    // sort or an insertion moves pointers, not whole rows.
    std::vector<std::unique_ptr<CPrintAdSearch>> m_rows;
    IPrintAdListView* m_view = nullptr;
    /// Page type id by ad id; emptied when rows are taken over, one entry
    /// dropped when its row is re-read.
    mutable std::map<int32_t, std::optional<int32_t>> m_pageTypeIds;
};
