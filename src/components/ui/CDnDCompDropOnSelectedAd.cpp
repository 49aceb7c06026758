#include "src/components/ui/CDnDCompDropOnSelectedAd.h"

#include "Common/Db/PrintAdFields.h"
#include "Common/Session/IAdListAccess.h"
#include "src/components/ComponentDrop.h"
#include "src/components/ui/CCLDropHandlerDlg.h"

#include <mutex>

namespace
{
std::mutex catalogKindLock;
std::function<int()>& CatalogKind()
{
    static std::function<int()> kind;
    return kind;
}
} // namespace

CDnDCompDropOnSelectedAd::CDnDCompDropOnSelectedAd(wxWindow* owner) : m_owner(owner) {}

void CDnDCompDropOnSelectedAd::SetCatalogKind(std::function<int()> kind)
{
    std::lock_guard<std::mutex> hold(catalogKindLock);
    CatalogKind() = std::move(kind);
}

wxDragResult CDnDCompDropOnSelectedAd::OnDragOver(wxCoord, wxCoord, wxDragResult)
{
    return wxDragCopy;
}

bool CDnDCompDropOnSelectedAd::OnDropText(wxCoord, wxCoord, const wxString& text)
{
    std::function<int()> kind;
    {
        std::lock_guard<std::mutex> hold(catalogKindLock);
        kind = CatalogKind();
    }
    const int current = kind ? kind() : -1;
    if (current != 0 && current != 1)
        return false;
    auto lists = IAdListAccess::Instance();
    const int row = lists->GetFirstSelected();
    if (row < 0 || lists->GetColumnText(row, PrintAdField::OutsideUserGroups) == "1")
        return true;
    RunComponentDrop(
        text,
        [this, row](const wxString& entry, bool several, int& cameraReady) {
            CCLDropHandlerDlg dialog(m_owner);
            return dialog.Init(entry, row, several, cameraReady);
        },
        [row](const wxString& remaining, int cameraReady) {
            AssociateComponentEntries(remaining, DropTargetForPrintRow(row), cameraReady);
        });
    return true;
}
