#include "src/components/ui/CDnDCompDropOnSelectedAd.h"

#include "Common/Db/PrintAdFields.h"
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
std::function<AdReference()>& SelectedPrintAd()
{
    static std::function<AdReference()> selected;
    return selected;
}
std::function<void(const AdReference&)>& ShowPrintAdAlone()
{
    static std::function<void(const AdReference&)> show;
    return show;
}
} // namespace

CDnDCompDropOnSelectedAd::CDnDCompDropOnSelectedAd(wxWindow* owner) : m_owner(owner) {}

void CDnDCompDropOnSelectedAd::SetCatalogKind(std::function<int()> kind)
{
    std::lock_guard<std::mutex> hold(catalogKindLock);
    CatalogKind() = std::move(kind);
}

void CDnDCompDropOnSelectedAd::SetPrintList(std::function<AdReference()> selectedAd,
                                            std::function<void(const AdReference&)> showAlone)
{
    std::lock_guard<std::mutex> hold(catalogKindLock);
    SelectedPrintAd() = std::move(selectedAd);
    ShowPrintAdAlone() = std::move(showAlone);
}

wxDragResult CDnDCompDropOnSelectedAd::OnDragOver(wxCoord, wxCoord, wxDragResult)
{
    return wxDragCopy;
}

bool CDnDCompDropOnSelectedAd::OnDropText(wxCoord, wxCoord, const wxString& text)
{
    std::function<int()> kind;
    std::function<AdReference()> selected;
    std::function<void(const AdReference&)> showAlone;
    {
        std::lock_guard<std::mutex> hold(catalogKindLock);
        kind = CatalogKind();
        selected = SelectedPrintAd();
        showAlone = ShowPrintAdAlone();
    }
    const int current = kind ? kind() : -1;
    if (current != 0 && current != 1)
        return false;
    const AdReference ad = selected ? selected() : AdReference();
    if (!ad.IsAd() || ad.print.Field(PrintAdField::OutsideUserGroups) == "1")
        return true;
    RunComponentDrop(
        text,
        [this, &ad, &showAlone](const wxString& entry, bool several, int& cameraReady) {
            CCLDropHandlerDlg dialog(m_owner, showAlone);
            return dialog.Init(entry, ad, several, cameraReady);
        },
        [&ad](const wxString& remaining, int cameraReady) {
            AssociateComponentEntries(remaining, DropTargetOf(ad), cameraReady);
        });
    return true;
}
