#pragma once
/// The one access point to the internet ads of the last search: every part
/// of the program reads and changes them here, by row index of the model's
/// current order (row i is item i of the internet-ad list). It also runs the
/// last search again, reads one ad again after an action, finds a row by its
/// campaign number and sorts the rows by a list column.
///
/// An internet ad's number, as shown and sent, is its campaign number, "-"
/// and its campaign unit id in decimal (C1001 with unit 57: C1001-57).
///
/// Accessors give a neutral value for an index outside the rows: 0, -1 for
/// the production group and status ids, an empty text or an unset date.
/// UI thread only.
#include "src/dblayer/AdLocks.h"
#include "src/internetads/CInternetAdModel.h"
#include "src/lists/AdReference.h"

#include "src/internetads/InternetAdRules.h"

#include <wx/arrstr.h>
#include <wx/datetime.h>
#include <wx/string.h>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

struct CAssociatedAdInfo;
class CUser;
class IInternetAdListView;
class CWorkerMailbox;

/// Where a Photoshop start's lock is given up, on the UI thread, when the
/// desktop gives up on the script after the start returned.
CWorkerMailbox& LaunchFailureMailbox();

/// What became of Restart Ad.
enum class InternetRestartOutcome
{
    Refused,       ///< no right, no row, locked, declined, a file not reachable: nothing touched
    Reverted,      ///< a removal failed; every file set aside is back
    Committed,     ///< the ad's files, outputs and proofs are gone, status applied
    StatusFailed   ///< the status or the restart's record not written (refused, not
                   ///< settled, the group's dialog cancelled); every file set aside is back
};

class CInternetAdController
{
public:
    /// The controller, made with the model on the first call; `view`, when
    /// given, becomes the window it asks (a later call only sets it).
    static CInternetAdController* Instance(IInternetAdListView* view = nullptr);
    /// Empties the model and forgets the window (tests, session reset).
    static void Reset();

    void SetView(IInternetAdListView* view) { m_view = view; }
    IInternetAdListView* GetView() const { return m_view; }
    /// Run after every SortByColumn (the all-ads list rebuilds itself from the
    /// print and internet rows); empty: nothing.
    static void SetRebuildAfterSort(std::function<void()> rebuild);

    CInternetAdModel& Model() { return m_model; }
    const CInternetAdModel& Model() const { return m_model; }

    void Clear() { m_model.Clear(); }
    int32_t GetRowCount() const { return m_model.GetRowCount(); }
    bool IsInside(int32_t i) const { return m_model.IsInside(i); }
    /// Row i, valid until the rows are next cleared, replaced, re-read or
    /// sorted; null outside the rows.
    const CInternetAdSearch* GetRow(int32_t i) const { return IsInside(i) ? &m_model.GetRow(i) : nullptr; }

    // ---- Row fields -----------------------------------------------------
    wxString GetCampaignNumber(int32_t i) const;
    int32_t GetCampaignUnitId(int32_t i) const;
    int32_t GetCampaignId(int32_t i) const;
    int32_t GetProdGroupId(int32_t i) const;   ///< -1 outside
    int32_t GetStatusId(int32_t i) const;      ///< -1 outside
    void SetStatusId(int32_t i, int32_t statusId);
    bool IsPublishable(int32_t i) const { return m_model.IsPublishable(i); }
    bool IsQuote(int32_t i) const { return m_model.IsQuote(i); }
    int32_t GetCustomerAccountId(int32_t i) const;
    wxString GetCustomerName(int32_t i) const;
    wxString GetCustomerNumber(int32_t i) const;
    wxString GetOrderNumber(int32_t i) const;
    int32_t GetSalesRepId(int32_t i) const;
    int32_t GetOrderTakerId(int32_t i) const;
    /// The internal-notes id: the key of the ad's order information.
    int32_t GetOrderKey(int32_t i) const;
    int32_t GetCampaignTypeId(int32_t i) const;
    int32_t GetInternetUnitId(int32_t i) const;
    /// The site.
    int32_t GetProductId(int32_t i) const;
    wxDateTime GetRowDate(int32_t i) const;
    wxDateTime GetCreateDate(int32_t i) const;
    /// Empty for every row the internet search delivers.
    wxString GetFirstRun(int32_t i) const;
    /// "campaign-unit".
    wxString GetAdNumber(int32_t i) const;
    static wxString AdNumberOf(const CInternetAdSearch& row);
    /// The snapshot of row i that the detail pages and commands take; no ad
    /// when i is outside.
    AdReference AdReferenceOf(int32_t i) const;

    // ---- Names of the row's ids (empty or 0 for an unknown id) -------------
    int32_t GetUnitWidth(int32_t i) const;
    int32_t GetUnitHeight(int32_t i) const;
    wxString GetComplexityName(int32_t i) const;
    wxString GetAssignedToFullName(int32_t i) const;

    // ---- Names by id (empty for an id the table does not hold) -------------
    static wxString GetProductName(int32_t productId);
    static wxString GetProdGroupName(int32_t groupId);
    static wxString GetPageName(int32_t pageId);
    static wxString GetSectionName(int32_t sectionId);
    static wxString GetStatusName(int32_t statusId);
    static wxString GetBookingStatusName(int32_t statusId);
    static wxString GetUserLogin(int32_t userId);
    static wxString GetUserFullName(int32_t userId);
    /// The status's colour; the outputs stay as they are for an unknown status.
    static void GetStatusColour(int32_t statusId, int32_t& red, int32_t& green, int32_t& blue);

    /// Selected items of the internet-ad list; 0 without a list.
    int32_t GetSelectedCount();

    // ---- Filling ----------------------------------------------------------
    /// The rows become copies of `rows`, in their order.
    void CopyRows(const std::vector<CInternetAdSearch>& rows);
    /// The same without copying (the search's own vector after it ended).
    void TakeRows(std::vector<CInternetAdSearch>&& rows);
    /// The rows become what the internet search with `where` finds. False
    /// when the service did not answer: the rows stay as they were.
    bool RerunSearch(const wxString& where);
    /// Reads ad i again from the database into `out` and, when it came back,
    /// replaces row i with it (the row keeps its place). False when the
    /// service did not answer (the row stays); `out` tells whether the ad
    /// was found.
    bool RereadRow(int32_t i, std::vector<CInternetAdSearch>& out);
    /// The WHERE text that finds only campaign unit `unitId` of the campaign
    /// numbered `campaignNumber`.
    static wxString UnitSearchWhere(const wxString& campaignNumber, int32_t unitId);

    /// First row whose campaign number equals `number` exactly; -1 when none.
    int32_t FindRowByCampaign(const wxString& number) const { return m_model.FindRowByCampaign(number); }
    /// The row of campaign unit `unitId` (an ad's identity: its row moves
    /// when a search refills or a sort reorders the rows); -1 when none.
    int32_t FindRowByUnit(int32_t unitId) const { return m_model.FindRowByUnit(unitId); }

    /// Stable sort by the column with this (translated) header; a header that
    /// sorts nothing leaves the order. The all-ads list is rebuilt in every case.
    void SortByColumn(const wxString& header, bool ascending);

    // ---- Commands on the selection ------------------------------------------------
    // The selection is the list window's, in ascending item order; without a
    // window nothing is selected.
    std::vector<int> GetSelectedRows();
    void SetComplexityId(int32_t i, int32_t complexityId);
    void SetOrderStatusId(int32_t i, int32_t orderStatusId);
    void SetAssignedToId(int32_t i, int32_t userId);
    void SetPriority(int32_t i, int32_t priority);
    /// True when all selected rows share one production group (or none is selected).
    bool SelectionHasOneProdGroup();
    /// True when no selected row comes from outside the user's groups.
    bool NoSelectedRowWithThirdFlag();
    /// The first selected row's Photoshop document exists in its ad folder or
    /// its archived one; makes the row's group current.
    bool IsAdFolderPresent();
    /// The same for row a.
    bool HasAdDocument(int a);
    /// A proof or final output of the first selected row exists; makes the
    /// row's group current.
    bool HasProofFile();
    /// The ad's Photoshop document in the current group's ad folder, else in
    /// its archive; empty when neither exists.
    static wxString FindAdPsdFile(const wxString& adNumber, const wxString& customerName, int32_t groupId);
    /// What the context menu shows for the selection.
    InternetMenuState GetMenuState();

    /// The user holds the right; otherwise an information box and false.
    static bool CheckRight(bool (CUser::*right)() const, const wxString& message, const wxString& caption);
    /// The booking application's lock on the rows' orders, in row order.
    bool BookingCheck(const std::vector<int>& rows);
    /// The holder of row i's editing lock; true when there is one. `lock`,
    /// when given, gets the lock itself (what a take-over names), or none
    /// when its holder could not be read (the user was told).
    bool GetInternetAdLockHolder(int32_t i, wxString& name, wxString& phone, wxString& lockTime, wxString& userId,
                                 wxString& reason, std::optional<CAdLock>* lock = nullptr);
    static wxString LockHolderSql(int32_t campaignId, int32_t unitId);
    /// Asks for a priority and gives it to every selected ad; false only when
    /// nothing is selected.
    bool AssignPriority();
    /// The selected ads for a component import; true when they share one
    /// group and it is one of the user's.
    bool CollectImportAds(std::vector<CAssociatedAdInfo>& ads, wxArrayString& adNumbers,
                          wxArrayString& customerNames, wxString& groupId);
    /// Shows the first selected ad's folder (right 9, a usable root, its
    /// Photoshop document in the ad folder or the archive).
    void OnLocateAd();

    // ---- Start Ad ----------------------------------------------------------------------
    /// The current group's output folders and naming rules.
    static OutputPathSettings CurrentOutputSettings();
    void BuildProofPaths(const wxString& adNumber, const wxString& customerName, wxString& eproof,
                         wxString& proofBW, wxString& proofColor, wxString& proofAdFolder, wxString& proofFinal,
                         const wxString& adFolder);
    void BuildFinalPaths(const wxString& adNumber, wxString& archive, wxString& finalBW, wxString& finalColor,
                         wxString& finalAdFolder, const wxString& adFolder);
    /// The addresses the plug-in is handed for row i; false when the
    /// deliveries or the customer's addresses could not be read (the user
    /// has seen why; the lists say nothing then).
    bool GetProofMailLists(int32_t i, int32_t customerAccountId, std::vector<wxString>& addressIds,
                           std::vector<wxString>& customerMails, std::vector<wxString>& eproofMails,
                           std::vector<wxString>& additionalMails);
    /// The settings document's values for row i (the current group's
    /// settings); `adFolder` gets the ad folder, created when missing. No
    /// value when the addresses could not be read.
    std::optional<InternetAdSettings> GatherInternetAdSettings(int32_t i, wxString& adFolder);
    /// Lock check, settings document, then Photoshop (0) or Flash (1).
    /// True when an application was launched.
    bool BuildInternetAd(int32_t i, int launchChoice);
    /// The whole Start Ad command on the one selected row.
    void OnStartAdLaunch();
    /// The group's status rule for opening (`restart` false) or restarting
    /// row i; false when the status or the restart's record was refused or
    /// is not known (a status that landed shows on the row; the user has
    /// been told). The group's status dialog cancelled is no failure.
    bool ApplyOpenRestartStatus(int32_t i, bool restart);

    // ---- Restart Ad --------------------------------------------------------------------
    /// Restart Ad on the selected ad: the right, its lock, the booking lock
    /// and the question, then the ad's own lock for the whole restart.
    InternetRestartOutcome OnRestartAd();

private:
    static void RunRebuildAfterSort();
    /// The first selected row after making its group current; -1 when none
    /// is selected or the group's root path is no usable folder.
    int FirstRowWithUsableRoot();
    /// Row a after making its group current; -1 when a is outside the rows
    /// or the group's root path is no usable folder.
    int RowWithUsableRoot(int a);
    explicit CInternetAdController(CInternetAdModel& model) : m_model(model) {}

    CInternetAdModel& m_model;
    IInternetAdListView* m_view = nullptr;
};
