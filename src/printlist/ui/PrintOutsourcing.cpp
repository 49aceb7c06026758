/*
 * Lets the print list's outsourcing command open the real dialog: the install call hands
 * IOutsourcingDlg a factory, and the adapter it builds runs the dialog for one ad row. What the
 * dialog reports as stored then goes back to the list as a row change.
 */
#include "src/printlist/ui/PrintOutsourcing.h"

#include "src/importing/ui/COutsourcingDlg.h"
#include "src/printlist/AdFileCommands.h"
#include "src/printlist/OutsourceRows.h"
#include "src/lists/AdRowChange.h"
#include "src/printlist/ui/CPrintAdView.h"

#include <wx/app.h>

#include <optional>

namespace
{
class CPrintOutsourcingDlg : public IOutsourcingDlg
{
public:
    void Run(const wxString& groupId, const wxString& adId, const wxString& adNumber, const wxString& customerName,
             const wxString& kind, int32_t row, int32_t flag) override
    {
        COutsourcingDlg dialog(wxTheApp ? wxTheApp->GetTopWindow() : nullptr);
        dialog.SetAd(PrintOutsourceAd(row));
        dialog.Run(groupId, adId, adNumber, customerName, kind, row, flag != 0);
        // The row shows what another workstation stored meanwhile.
        CPrintAdView* view = CPrintAdView::Instance();
        // The list is looked up only after the dialog has ended, so no pointer to it is held
        // across the dialog. Without a stored booking nothing is changed.
        if (const std::optional<int32_t> stored = dialog.StoredBooking(); stored && view)
        {
            CAdRowChange change;
            change.adNumber = adNumber;
            change.preprint = kind == "1";
            change.adChanges = *stored;
            view->ApplyRowChanges({change});
        }
    }
};
}  // namespace

void InstallOutsourcingDialog()
{
    IOutsourcingDlg::Replace([] { return std::make_unique<CPrintOutsourcingDlg>(); });
}
