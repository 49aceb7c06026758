#pragma once
/// The file drop target of the Components page: each dropped file goes
/// through the import dialog for the ads selected in the current list.
#include <wx/dnd.h>

class CComponentsPane;

class CDnDComponent : public wxFileDropTarget
{
public:
    explicit CDnDComponent(CComponentsPane* pane) : m_pane(pane) {}
    /// True when the drop was processed (also when nothing was imported).
    bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& files) override;

private:
    bool ImportDroppedFiles(const wxArrayString& files);

    CComponentsPane* m_pane;
};
