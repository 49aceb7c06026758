#include "src/shell/ui/ComponentsPaneWiring.h"

#include "src/components/ui/CComponentsPane.h"
#include "src/components/ui/CDnDCompDropOnSelectedAd.h"
#include "src/components/ui/ComponentImportUi.h"
#include "src/panes/ui/CPreviewPane.h"
#include "src/printlist/CPrintAdController.h"
#include "src/printlist/ComponentDrops.h"
#include "src/printlist/ui/PrintListDrops.h"
#include "src/shell/ui/CCatalogNoteBook.h"
#include "src/shell/ui/ShellPanes.h"

void WireComponentsPane()
{
    KvShellPanes().detailPages[kDetailComponents] = [](wxWindow* parent) -> IDetailPage* {
        return CComponentsPane::Instance(parent, [] {
            CPrintAdController* rows = CPrintAdController::Instance();
            return !rows || rows->AnySelectedDoubleTruck();
        });
    };
    InstallComponentImportUi();
    // Component texts dropped on the ad preview are associated with the print
    // ad selected; the catalog says whether a print ad is shown.
    CPreviewPane::SetDropTargetFactory([](CPreviewPane* pane) { return new CDnDCompDropOnSelectedAd(pane); });
    CDnDCompDropOnSelectedAd::SetCatalogKind([] {
        CCatalogNoteBook* catalog = CCatalogNoteBook::Instance();
        return catalog ? catalog->GetCurrentAdKind() : -1;
    });
    CDnDCompDropOnSelectedAd::SetPrintList(PreviewDropPrintList(), ShowDropAdAlone);
}
