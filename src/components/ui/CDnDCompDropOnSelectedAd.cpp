#include "src/components/ui/CDnDCompDropOnSelectedAd.h"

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
std::shared_ptr<IPreviewDropPrintList>& PrintList()
{
    static std::shared_ptr<IPreviewDropPrintList> list;
    return list;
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

void CDnDCompDropOnSelectedAd::SetPrintList(std::shared_ptr<IPreviewDropPrintList> list,
                                            std::function<void(const AdReference&)> showAlone)
{
    std::lock_guard<std::mutex> hold(catalogKindLock);
    PrintList() = std::move(list);
    ShowPrintAdAlone() = std::move(showAlone);
}

wxDragResult CDnDCompDropOnSelectedAd::Offered(wxCoord, wxCoord, wxDragResult)
{
    return wxDragCopy;
}

bool CDnDCompDropOnSelectedAd::OnDropText(wxCoord, wxCoord, const wxString& text)
{
    std::function<int()> kind;
    std::shared_ptr<IPreviewDropPrintList> list;
    std::function<void(const AdReference&)> showAlone;
    {
        std::lock_guard<std::mutex> hold(catalogKindLock);
        kind = CatalogKind();
        list = PrintList();
        showAlone = ShowPrintAdAlone();
    }
    const int current = kind ? kind() : -1;
    const auto dialog = [this, &showAlone](const wxString& entry, const AdReference& ad, bool several,
                                           int& cameraReady) {
        CCLDropHandlerDlg shown(m_owner, showAlone);
        return shown.Init(entry, ad, several, cameraReady);
    };
    bool taken = false;
    return RunDropWork([&] {
               taken = list ? DropComponentsOnSelectedAd(text, current, *list, dialog) : current == 0 || current == 1;
           }) &&
           taken;
}
