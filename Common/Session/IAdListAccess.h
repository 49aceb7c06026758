#pragma once
/// What the shared ad operations (locks, open documents, component checks,
/// proof headers) need of the print-ad list, which lives in the layers
/// above. The list installs its implementation when it is built; until then
/// (and in tests without windows) no row is listed and nothing is shown.
///
/// Calls may come from plug-in threads: an implementation that touches
/// windows posts the change to the UI thread.
#include "Common/Db/CHistoryRow.h"
#include <wx/datetime.h>

#include <wx/string.h>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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
    /// True unless a selected print row is a double truck (field 47 "1").
    virtual bool AnySelectedDoubleTruck();

    // ---- Detail panes and actions -------------------------------------------
    /// After an automated status change of a closing ad: the new status into
    /// the print list and the history row.
    virtual void UpdateStatusInList(const wxString& adNumber, const wxString& adId, bool preprint);

    // ---- Status changes ---------------------------------------------------
    /// The selected print rows in list order.
    virtual std::vector<int> GetSelectedRows();
    /// The production status id of a print row; -1 when out of range.
    virtual int32_t GetStatusId(int row);
    virtual void SetStatusId(int row, int32_t statusId);
    /// A restarted row has no document type and nobody assigned: the row's
    /// values, its "Assigned To" cell and its "Prod Icon".
    virtual void ClearRestartedRow(int row);

    // ---- Assignment and comment markers -------------------------------------
    /// A print row's assigned user (below 0: the stored one stays) and its
    /// "Assigned To" cell.
    virtual void SetAssignedTo(int row, int32_t userId, const wxString& cellText);
    /// Runs the print list's last search again, keeping its open joint ads,
    /// and selects the rows at `selectedRows` again (row 0 when none).
    virtual void RerunSearchKeepingSelection(const std::vector<int>& selectedRows);

    /// The lists in use: none until the windows install theirs.
    static std::shared_ptr<IAdListAccess> Instance();
    /// Replaces them (null: none) and returns the previous.
    static std::shared_ptr<IAdListAccess> Replace(std::shared_ptr<IAdListAccess> access);
};

/// One area's share of the access: what it doesn't answer goes on to the
/// access installed before it, so the lists and panes can install theirs in
/// any order, each as `Replace(std::make_shared<X>(Instance()))`.
class CAdListAccessLink : public IAdListAccess
{
public:
    explicit CAdListAccessLink(std::shared_ptr<IAdListAccess> next);

    int FindRowByAdNumber(const wxString& adNumber) override;
    wxString GetColumnText(int row, int field) override;
    bool IsPreprint(int row) override;
    void SetCellText(int row, const wxString& header, const wxString& text) override;
    int GetSelectedCount() override;
    int GetFirstSelected() override;
    bool AnySelectedDoubleTruck() override;
    void UpdateStatusInList(const wxString& adNumber, const wxString& adId, bool preprint) override;

    std::vector<int> GetSelectedRows() override;
    int32_t GetStatusId(int row) override;
    void SetStatusId(int row, int32_t statusId) override;
    void ClearRestartedRow(int row) override;
    void SetAssignedTo(int row, int32_t userId, const wxString& cellText) override;
    void RerunSearchKeepingSelection(const std::vector<int>& selectedRows) override;

private:
    std::shared_ptr<IAdListAccess> m_next;
};
