#pragma once
/// The checks the print list's ad commands run, as the main window's menus
/// and toolbar start them, before they hand an ad on (a dialog, a mail
/// queue): the user's right, the booking application's lock on each order,
/// the production groups of the selection, and which way the command takes.
/// The list fills a KvPrintSelection from its selection; tests from a table.
#include <wx/string.h>

#include <functional>
#include <vector>

/// The print list as these checks see it.
struct KvPrintSelection
{
    std::vector<int> rows;                                 ///< selected rows in list order
    std::function<wxString(int row, int field)> text;      ///< a row's column text
    std::function<bool()> noneOutsideGroups;               ///< no selected ad outside the user's groups
    std::function<bool()> oneProdGroup;                    ///< the selected ads share one production group
    int First() const { return rows.empty() ? -1 : rows.front(); }
    wxString Text(int row, int field) const { return text ? text(row, field) : wxString(); }
};

/// The selection of the print-ad controller's rows `rows`.
KvPrintSelection ControllerSelection(const std::vector<int>& rows);

/// What a dialog of a checked command does after the checks: nothing, run
/// for the one selected ad (with its value), or for the whole selection
/// (with an empty value).
enum class KvDialogMode
{
    None,
    OneRow,
    Selection
};

/// The booking-application lock of every selected row's order, one question
/// per locked order: a refusal or a No ends the command (false).
bool OrderLockCheckRows(const KvPrintSelection& selection);

/// Modify Status on the print list: the right, then every row's order lock.
KvDialogMode CheckModifyStatus(const KvPrintSelection& selection);
/// Modify AssignedTo on the print list: one production group, the right, the
/// ad not open in a layout application, every row's order lock.
KvDialogMode CheckModifyAssignedTo(const KvPrintSelection& selection);
/// Assign Complexity's right, asked first on every page.
bool CheckComplexityRight();
/// Assign Complexity on the print list after its right: every row's order lock.
KvDialogMode CheckAssignComplexity(const KvPrintSelection& selection);
/// Email as Eproof's right, asked first on every page.
bool CheckEproofRight();
/// Email as Eproof on the print list: the one row to mail, -1 for none.
int CheckEmailAsEproof(const KvPrintSelection& selection);
/// Restart Ad on the print list: the one row to restart, -1 for none.
/// `contentExists` tells whether the ad has a folder with a document or output.
int CheckRestartAd(const KvPrintSelection& selection, const std::function<bool(int row)>& contentExists);
/// Send (`send`) or Disable Reminder: the row to act on, -1 for none.
/// `settings` reads the row's reminder overrule and period (making its
/// group current); only an overrule of "0" acts. `period` gets the period.
int CheckReminder(const KvPrintSelection& selection, bool send,
                  const std::function<void(int row, wxString& overrule, wxString& period)>& settings,
                  wxString& period);
/// Email as CameraReady for the one selected ad: lock checks, the production
/// method, the ad's camera-ready row, the queue. True when a mail was queued
/// (and "Successfully queued" shown).
bool EmailAsCameraReady(const KvPrintSelection& selection);
