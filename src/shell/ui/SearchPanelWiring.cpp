#include "src/shell/ui/SearchPanelWiring.h"

#include "src/search/ui/CSearchPanel.h"
#include "src/shell/ui/ShellPanes.h"

namespace
{
/// The panel as a page of the detail notebook. It lives as long as the
/// panel: the notebook keeps the page until the panel goes with the frame.
class CSearchPanelPage : public IDetailPage
{
public:
    explicit CSearchPanelPage(CSearchPanel* panel) : m_panel(panel)
    {
        panel->Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent& event) {
            event.Skip();
            if (event.GetWindow() == m_panel)
                delete this;
        });
    }
    wxWindow* GetWindow() override { return m_panel; }
    void LoadAd(const AdReference&) override {}

private:
    CSearchPanel* m_panel;
};
}  // namespace

void WireSearchPanel()
{
    KvShellPanes().detailPages[kDetailSearch] = [](wxWindow* parent) -> IDetailPage* {
        CSearchPanel* panel = CSearchPanel::Instance(parent);
        return panel ? new CSearchPanelPage(panel) : nullptr;
    };
    KvShellPanes().services.searchFiltersHeight = [] {
        const CSearchPanel* panel = CSearchPanel::Instance();
        return panel ? panel->GetFiltersHeight() : 0;
    };
}
