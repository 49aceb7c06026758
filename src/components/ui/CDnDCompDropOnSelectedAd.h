#pragma once
/// The ad preview's drop target for component texts: each dropped component
/// is confirmed in its own dialog and associated with the ad selected in the
/// print-ad list.
#include "Common/DialogCommon/DropGate.h"
#include "src/components/ComponentDrop.h"
#include "src/lists/AdReference.h"

#include <functional>
#include <memory>

class CDnDCompDropOnSelectedAd : public CGatedDropTarget<wxTextDropTarget>
{
public:
    /// `owner` parents every dialog of the drop.
    explicit CDnDCompDropOnSelectedAd(wxWindow* owner);

    bool OnDropText(wxCoord x, wxCoord y, const wxString& text) override;

    /// The kind of ad the catalog shows (0 print, 1 preprint, 2 internet, -1
    /// none); the windowed program installs the catalog's answer.
    static void SetCatalogKind(std::function<int()> kind);
    /// The print list the drop goes to (without one a drop takes nothing),
    /// and what shows an ad as the list's only selected row.
    static void SetPrintList(std::shared_ptr<IPreviewDropPrintList> list,
                             std::function<void(const AdReference& ad)> showAlone);

protected:
    wxDragResult Offered(wxCoord x, wxCoord y, wxDragResult suggested) override;

private:
    wxWindow* m_owner;
};
