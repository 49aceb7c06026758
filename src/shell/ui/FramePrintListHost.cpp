#include "src/shell/ui/FramePrintListHost.h"

#include "src/printlist/PrintListHost.h"
#include "src/shell/ui/CFrame.h"
#include "src/shell/ui/CMainFrameHost.h"

namespace
{
class CFramePrintListHost : public IPrintListHost
{
public:
    int GetAdKindSelection() const override
    {
        const CFrame* frame = CFrame::Get();
        return frame ? frame->GetAdKindSelection() : -1;
    }
    bool IsSearchRunning() const override { return MainFrameHost::IsSearchRunning(); }
};
}  // namespace

IPrintListHost& MainFramePrintListHost()
{
    static CFramePrintListHost host;
    return host;
}
