#pragma once
/// The print list's commands on an ad's files: Create Final Output, Restart
/// Ad, Export PDF, Locate Ad and the outsourcing request. Each works on
/// controller rows (the selection in list order), asks through the prompt
/// seam and shows its steps through ICommandProgress; the list's window only
/// routes the menu commands here.
#include "src/printlist/AdCommandChecks.h"

#include <wx/string.h>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// ---- Create Final Output ------------------------------------------------------
/// Delivers the "_Final" outputs of the selected ads to the group's Specified
/// and final folders, gives each plain name in the ad folder, and sets the
/// create-output status of every ad whose required files were all delivered.
/// A file the share module declined (a link, a folder in its place) is named
/// in one message. False when the command was refused or its status write
/// failed.
bool CreateFinalOutput(const std::vector<int32_t>& selectedRows);

// ---- Restart Ad -----------------------------------------------------------------
/// The status step of a committed restart (the group's restart status, with
/// its dialog when the group asks for one); true when it went through.
using RestartStatusStep = std::function<bool(int32_t row)>;
/// Installs the step (empty: the restart changes no status) and returns the
/// previous one.
RestartStatusStep SetRestartStatusStep(RestartStatusStep step);

/// Outcome of one restart.
enum class RestartOutcome
{
    Refused,    ///< open, locked, or some of the ad's files not reachable: no file touched
    Reverted,   ///< every set-aside file put back
    Committed,  ///< the ad's files, outputs and proofs are gone
    StatusFailed  ///< the status step failed: every set-aside file put back
};
/// Takes the ad's lock (nobody may open it while its files go), sets the
/// ad's files aside (renamed, so a revert puts back the very files), removes
/// its delivered outputs and proofs, writes the restart status, then deletes
/// what was set aside (and the version folders) or puts it all back, with a
/// progress box. The lock goes at the end. While any of it cannot be reached
/// (the ad folder a link, a link or a name that is not plain among its files)
/// nothing is taken and the message says why.
RestartOutcome RestartAd(int32_t row);
/// The whole command on the selection: CheckRestartAd's checks (one row
/// whose ad has content, the right, the order lock, the question), the
/// restart, then the ad's gutter-size choice is removed. `row` gets the
/// restarted row. True when the restart ran and the group wants its preview
/// shown again.
bool RunRestartAd(const KvPrintSelection& selection, int32_t& row);

// ---- Export PDF and Locate Ad -------------------------------------------------------
/// Copies the ad's PDFs (ad folder, else archive) into the local folder
/// `destination`; failed copies are reported. True when something was copied.
bool ExportPdfSelected(int32_t row, const wxString& destination);
/// Shows the folder of the ad's layout document in the file manager (the
/// default place when the ad has none). Needs right 9 and a usable root.
void LocateAd(int32_t row);

// ---- Outsourcing ------------------------------------------------------------------------
/// The outsourcing dialog of the import and outsourcing area, as this list
/// calls it. Until that dialog exists the stand-in says it is not available.
class IOutsourcingDlg
{
public:
    virtual ~IOutsourcingDlg() = default;
    /// `kind` "0" print ad, "1" preprint; `row` the list row; `flag` 0.
    virtual void Run(const wxString& groupId, const wxString& adId, const wxString& adNumber,
                     const wxString& customerName, const wxString& kind, int32_t row, int32_t flag) = 0;

    using Factory = std::function<std::unique_ptr<IOutsourcingDlg>()>;
    /// Installs the maker of the dialog (empty: the stand-in); returns the previous.
    static Factory Replace(Factory factory);
    static std::unique_ptr<IOutsourcingDlg> Make();
};
/// Order lock, then the ad-folder check, then the outsourcing dialog.
void OutsourceAd(int32_t row);
