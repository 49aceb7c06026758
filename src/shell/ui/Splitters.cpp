#include "src/shell/ui/Splitters.h"
#include "Common/DialogCommon/ToolkitSizes.h"
#include "src/shell/ShellRules.h"
#include "src/shell/ui/CCatalogNoteBook.h"
#include "src/shell/ui/CMainPropertySheet.h"
#include "src/shell/ui/ShellPanes.h"
#include "Common/Prefs/CReadPrefs.h"

#include <wx/settings.h>

#include <algorithm>
#include <memory>

namespace
{
// Cleared when the window goes, so that no one reaches a destroyed splitter.
CVerticalSplitter* g_vertical = nullptr;
CPreviewPaneSplitter* g_preview = nullptr;
CSearchPaneSplitter* g_search = nullptr;

// A sash that a smaller window pushed back goes back to where it stood once
// the window is large enough again; one that was moved since stays.
void KeepSashThroughShrinking(wxSplitterWindow& splitter)
{
    struct State
    {
        int wanted = 0;  // 0: the sash stands where it was put
        int pushedTo = 0;
    };
    auto state = std::make_shared<State>();
    splitter.Bind(wxEVT_SIZE, [&splitter, state](wxSizeEvent& event) {
        const int before = splitter.GetSashPosition();
        if (state->wanted != 0 && before != state->pushedTo)
            state->wanted = 0;
        splitter.wxSplitterWindow::OnSize(event);
        if (!splitter.IsSplit())
            return;
        const int after = splitter.GetSashPosition();
        if (after < before)
        {
            state->wanted = std::max(state->wanted, before);
            state->pushedTo = after;
            return;
        }
        if (state->wanted <= after)
            return;
        const wxSize size = splitter.GetClientSize();
        const int length = splitter.GetSplitMode() == wxSPLIT_VERTICAL ? size.x : size.y;
        const int room = std::min(length - splitter.GetSashSize() - splitter.GetMinimumPaneSize(), length - 6);
        const int target = std::min(state->wanted, room);
        if (target > after)
            splitter.SetSashPosition(target);
        if (target >= state->wanted)
            state->wanted = 0;
        else
            state->pushedTo = splitter.GetSashPosition();
    });
}

void Prepare(wxSplitterWindow& splitter, int minimumPaneSize)
{
    splitter.SetMinimumPaneSize(minimumPaneSize);
    splitter.SetSashGravity(0.0);
    KeepSashThroughShrinking(splitter);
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
    // The user drags the sash no further than this toolkit can draw the
    // saved-search tree on the left and the notebooks on the right.
    const int leftLeast = ToolkitMinimumSize(CPreviewPaneSplitter::Instance()->GetTreeWindow()).x;
    const int rightLeast = std::max(ToolkitMinimumSize(CMainPropertySheet::Instance()).x,
                                    ToolkitMinimumSize(CCatalogNoteBook::Instance()->GetNotebook()).x);
    Bind(wxEVT_SPLITTER_SASH_POS_CHANGING, [this, leftLeast, rightLeast](wxSplitterEvent& event) {
        const int right = GetClientSize().x - GetSashSize() - rightLeast;
        event.SetSashPosition(std::max(leftLeast, std::min(event.GetSashPosition(), right)));
    });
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
    // No pane lower than either notebook's tabs: this toolkit cannot draw a
    // notebook below that height (the catalog's tabs stand one above another).
    const int details = std::max(CMainPropertySheet::Instance()->CalcSizeFromPage(wxSize(0, 0)).y,
                                 ToolkitMinimumSize(CMainPropertySheet::Instance()).y);
    const int catalog = ToolkitMinimumSize(CCatalogNoteBook::Instance()->GetNotebook()).y;
    SetMinimumPaneSize(std::max({GetMinimumPaneSize(), details, catalog}));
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
    {
        // With nothing stored, the saved-search tree is as wide as its
        // labels need, and never narrower than the stated width.
        int initial = CVerticalSplitter::kInitialSash;
        if (auto* left = CPreviewPaneSplitter::Instance())
            if (wxWindow* tree = left->GetTreeWindow())
                initial = std::max(initial, tree->GetBestSize().x + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, tree));
        s->SetSashPosition(SashToRestore(prefs->GetVerSashPos(), initial));
    }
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
