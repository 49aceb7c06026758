#include "src/shell/ui/ComponentsPaneWiring.h"

#include "src/components/ui/CComponentsPane.h"
#include "src/shell/ui/ShellPanes.h"

void WireComponentsPane()
{
    KvShellPanes().detailPages[kDetailComponents] = [](wxWindow* parent) -> IDetailPage* {
        return CComponentsPane::Instance(parent);
    };
}
