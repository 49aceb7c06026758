#pragma once
/// The file drop target of the Components page: each dropped file goes
/// through the import dialog for the ads selected in the current list.
#include "Common/DialogCommon/DropGate.h"

class CComponentsPane;

class CDnDComponent : public CGatedDropTarget<wxFileDropTarget>
{
public:
    explicit CDnDComponent(CComponentsPane* pane) : m_pane(pane) {}
    /// True when the drop was processed (also when nothing was imported);
    /// false when refused, also while a dialog is open or other work runs.
    bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& files) override;

private:
    bool ImportDroppedFiles(const wxArrayString& files);

    CComponentsPane* m_pane;
};
