#include "src/shell/ui/Splitters.h"
#include "src/shell/ShellRules.h"
#include "src/shell/ui/CCatalogNoteBook.h"
#include "src/shell/ui/CMainPropertySheet.h"
#include "src/shell/ui/ShellPanes.h"
#include "Common/Prefs/CReadPrefs.h"

namespace
{
// Cleared when the window goes, so that no one reaches a destroyed splitter.
CVerticalSplitter* g_vertical = nullptr;
CPreviewPaneSplitter* g_preview = nullptr;
CSearchPaneSplitter* g_search = nullptr;

void Prepare(wxSplitterWindow& splitter, int minimumPaneSize)
{
    splitter.SetMinimumPaneSize(minimumPaneSize);
    splitter.SetSashGravity(0.0);
}
}  // namespace

CVerticalSplitter* CVerticalSplitter::Instance(wxWindow* parent)
{
    if (!g_vertical && parent)
        g_vertical = new CVerticalSplitter(parent);
    return g_vertical;
}

CVerticalSplitter::CVerticalSplitter(wxWindow* parent)
    : wxSplitterWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_3DSASH, "SplitterWnd")
{
    g_vertical = this;
    Prepare(*this, 1);
    wxWindow* right = CSearchPaneSplitter::Instance(this);
    wxWindow* left = CPreviewPaneSplitter::Instance(this);
    SplitVertically(left, right, kInitialSash);
}

CVerticalSplitter::~CVerticalSplitter()
{
    if (CReadPrefs* prefs = CReadPrefs::Instance())
        prefs->SetVerSashPos(GetSashPosition());
    g_vertical = nullptr;
}

CPreviewPaneSplitter* CPreviewPaneSplitter::Instance(wxWindow* parent)
{
    if (!g_preview && parent)
        g_preview = new CPreviewPaneSplitter(parent);
    return g_preview;
}

CPreviewPaneSplitter::CPreviewPaneSplitter(wxWindow* parent)
    : wxSplitterWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_3DSASH, "SplitterWnd2")
{
    g_preview = this;
    Prepare(*this, 5);
    m_preview = CreatePreviewPane(this);
    m_tree = CreateSavedSearchTree(this);
    SplitHorizontally(m_tree, m_preview->GetWindow(), kInitialSash);
}

CPreviewPaneSplitter::~CPreviewPaneSplitter()
{
    if (CReadPrefs* prefs = CReadPrefs::Instance())
        prefs->SetPreviewSashPos(GetSashPosition());
    g_preview = nullptr;
}

void CPreviewPaneSplitter::Resplit(int position)
{
    Unsplit();
    if (!IsSplit())
        SplitHorizontally(m_tree, m_preview->GetWindow(), position);
    else
        SetSashPosition(position);
    Refresh(true);
}

CSearchPaneSplitter* CSearchPaneSplitter::Instance(wxWindow* parent)
{
    if (!g_search && parent)
        g_search = new CSearchPaneSplitter(parent);
    return g_search;
}

CSearchPaneSplitter::CSearchPaneSplitter(wxWindow* parent)
    : wxSplitterWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_3DSASH, "SplitterWnd")
{
    g_search = this;
    Prepare(*this, 28);
    m_catalog = CCatalogNoteBook::Instance(this);
    m_details = CMainPropertySheet::Instance(this);
    SplitHorizontally(m_catalog, m_details, kInitialSash);
}

CSearchPaneSplitter::~CSearchPaneSplitter()
{
    if (CReadPrefs* prefs = CReadPrefs::Instance())
        prefs->SetSearchSashPos(SashToStore(GetSashPosition(), m_startupShift));
    g_search = nullptr;
}

void CSearchPaneSplitter::Resplit(int position)
{
    Unsplit();
    if (!IsSplit())
        SplitHorizontally(m_catalog, m_details, position);
    else
        SetSashPosition(position);
    Refresh(true);
}

void CSearchPaneSplitter::RestoreSash(int stored)
{
    m_restored = SashToRestore(stored, kInitialSash);
    SetSashPosition(m_restored + m_startupShift);
}

void CSearchPaneSplitter::ApplyStartupShift()
{
    // From the restored position when there is one: before the first layout
    // the splitter may still report a clamped one.
    const int standing = m_restored != 0 ? m_restored + m_startupShift : GetSashPosition();
    m_startupShift += kSearchSashStartupShift;
    SetSashPosition(standing + kSearchSashStartupShift);
}

void RestoreSplitterSashes()
{
    CReadPrefs* prefs = CReadPrefs::Instance();
    if (!prefs)
        return;
    if (auto* s = CVerticalSplitter::Instance())
        s->SetSashPosition(SashToRestore(prefs->GetVerSashPos(), CVerticalSplitter::kInitialSash));
    if (auto* s = CPreviewPaneSplitter::Instance())
        s->SetSashPosition(SashToRestore(prefs->GetPreviewSashPos(), CPreviewPaneSplitter::kInitialSash));
    const auto& filtersHeight = KvShellPanes().services.searchFiltersHeight;
    const int filters = prefs->GetSearchSashPos() == 0 && filtersHeight ? filtersHeight() : 0;
    if (filters > 0)
    {
        // No stored position: both sashes leave room for the search filters.
        if (auto* s = CSearchPaneSplitter::Instance())
            s->Resplit(-(filters + 50));
        if (auto* s = CPreviewPaneSplitter::Instance())
            s->Resplit(-(filters + 50));
    }
    else if (auto* s = CSearchPaneSplitter::Instance())
        s->RestoreSash(prefs->GetSearchSashPos());
}

void NudgeSearchSash()
{
    if (auto* s = CSearchPaneSplitter::Instance())
        s->ApplyStartupShift();
}
