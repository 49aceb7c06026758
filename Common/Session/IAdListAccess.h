#pragma once
/// What the shared ad operations (locks, open documents, component checks,
/// proof headers) need of the result lists and detail panes, which live in
/// the layers above. The print-ad list, the internet-ad list and the detail
/// notebook install their implementation when they are built; until then
/// (and in tests without windows) no row is listed and nothing is shown.
///
/// Calls may come from plug-in threads: an implementation that touches
/// windows posts the change to the UI thread.
#include "Common/Db/CHistoryRow.h"

#include <wx/string.h>
#include <cstdint>
#include <memory>

class IAdListAccess
{
public:
    virtual ~IAdListAccess() = default;

    // ---- Print-ad list --------------------------------------------------
    /// Index of the print row with that ad or preprint number; -1 when none.
    virtual int FindRowByAdNumber(const wxString& adNumber);
    /// One field of a print row (1 ad number, 27 group id, 30 database id,
    /// ...); empty when the row is out of range.
    virtual wxString GetColumnText(int row, int field);
    virtual bool IsPreprint(int row);
    /// Sets the cell of the column with that header; nothing when the column
    /// isn't shown or the row doesn't exist.
    virtual void SetCellText(int row, const wxString& header, const wxString& text);
    virtual int GetSelectedCount();
    /// -1 when nothing is selected.
    virtual int GetFirstSelected();

    // ---- Internet-ad list -------------------------------------------------
    /// The campaign id of an internet row; empty when the row is out of range.
    virtual wxString GetCampaignId(int row);
    virtual uint32_t GetCampaignUnitId(int row);
    virtual int GetInternetSelectedCount();
    /// -1 when nothing is selected.
    virtual int GetInternetFirstSelected();

    // ---- Detail panes and actions -------------------------------------------
    /// The detail notebook shows its "History" page.
    virtual bool IsHistoryPageShown();
    /// The history pane reloads the editing sessions.
    virtual void LoadSessions(int32_t sessionKey, bool preprint);
    /// After an automated status change of a closing ad: the new status into
    /// the print list and the history row.
    virtual void UpdateStatusInList(const wxString& adNumber, const wxString& adId, bool preprint);
    /// A write that concerned one ad: the history pane shows `row` at its
    /// top while it is the notebook's current page.
    virtual void InsertLatestHistoryRow(const CHistoryRow& row);
    /// The history pane reads the entry `historyId` of the ad or preprint
    /// with database id `recordId` and shows it at its top.
    virtual void AppendLatestHistory(int32_t historyId, bool preprint, const wxString& recordId);

    /// The lists in use: none until the windows install theirs.
    static std::shared_ptr<IAdListAccess> Instance();
    /// Replaces them (null: none) and returns the previous.
    static std::shared_ptr<IAdListAccess> Replace(std::shared_ptr<IAdListAccess> access);
};
