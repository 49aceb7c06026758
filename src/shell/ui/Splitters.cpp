#include "src/shell/ui/Splitters.h"
#include "Common/DialogCommon/ToolkitSizes.h"
#include "src/shell/ShellRules.h"
#include "src/shell/ui/CCatalogNoteBook.h"
#include "src/shell/ui/CMainPropertySheet.h"
#include "src/shell/ui/ShellPanes.h"
#include "Common/Prefs/CReadPrefs.h"

#include <wx/bookctrl.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace
{
// Cleared when the window goes, so that no one reaches a destroyed splitter.
CVerticalSplitter* g_vertical = nullptr;
CPreviewPaneSplitter* g_preview = nullptr;
CSearchPaneSplitter* g_search = nullptr;

// How far the toolkit's reckoning of a notebook's tabs falls short at most.
constexpr int kTabRoomShortfall = 8;

int AlongSplit(const wxSplitterWindow& splitter, const wxSize& size)
{
    return splitter.GetSplitMode() == wxSPLIT_VERTICAL ? size.x : size.y;
}

// The least size of a notebook page: what GTK draws it in; a page that does
// not scroll needs room for its controls too (its lists scroll themselves),
// one that scrolls only for its scrollbars.
wxSize PageLeast(wxWindow* page)
{
    wxSize least = ToolkitMinimumSize(page);
    if (page->GetSizer() && !dynamic_cast<wxScrollHelperBase*>(page))
        least.IncTo(page->GetSizer()->GetMinSize());
    return least;
}

// The least size of a pane's window. GTK's own answer for a window placed
// in a splitter is the size it was last given, so it is taken once, before
// the first layout; a window may state a least size of its own; a
// notebook's is its tabs and its largest page.
wxSize WindowLeast(wxWindow* window, const wxSize& beforeLayout)
{
    wxSize least = beforeLayout;
    least.IncTo(window->GetMinSize());
    if (auto* book = dynamic_cast<wxBookCtrlBase*>(window))
    {
        wxSize pages;
        for (size_t i = 0; i < book->GetPageCount(); ++i)
            if (wxWindow* page = book->GetPage(i))
                pages.IncTo(PageLeast(page));
        const wxSize reckoned = book->CalcSizeFromPage(pages);
        least.IncTo(reckoned);
        // The toolkit's reckoning of the tabs' room falls a few pixels short
        // of what a laid out notebook shows. A page the book has not laid out
        // yet (just shown, or the book just resized) says nothing of the
        // tabs: taken for them, its stale size made the least size grow with
        // the layout.
        const wxWindow* shown = book->GetCurrentPage();
        if (shown && shown->GetSize().x > 0 && shown->GetSize().y > 0)
        {
            const wxSize tabs = book->GetSize() - shown->GetSize();
            const wxSize reckonedTabs = reckoned - pages;
            if (tabs.x <= reckonedTabs.x + kTabRoomShortfall && tabs.y <= reckonedTabs.y + kTabRoomShortfall)
                least.IncTo(pages + tabs);
        }
    }
    return least;
}

class CSashKeeper;
CSashKeeper* KeeperOf(const wxWindow* splitter);

// Keeps a splitter's panes at least as large as GTK draws their windows (a
// notebook's tabs and its largest page, a tree's scrollbars) and as their
// windows need: below that GTK prints a critical warning for every layout
// and the pane is cut. A sash that a smaller window pushed back goes back to
// where it stood once the window is large enough again; one that was moved
// since stays. Only the user's drag is a new choice of position.
class CSashKeeper
{
public:
    /// The windows that make up each pane, measured whenever a sash moves:
    /// a notebook's least size changes with its pages. A pane that is a
    /// splitter kept too needs no list: its own panes are measured.
    using Windows = std::function<std::vector<wxWindow*>()>;

    CSashKeeper(wxSplitterWindow& splitter, Windows first, Windows second)
        : m_splitter(splitter), m_first(std::move(first)), m_second(std::move(second))
    {
        for (const Windows* windows : {&m_first, &m_second})
            for (wxWindow* window : (*windows)())
                if (window)
                    m_beforeLayout[window] = ToolkitMinimumSize(window);
    }

    /// `wanted` as far as both panes keep their least sizes now.
    int Within(int wanted) const
    {
        return SashWithinLeastSizes(wanted, AlongSplit(m_splitter, m_splitter.GetClientSize()),
                                    m_splitter.GetSashSize(), AlongSplit(m_splitter, PaneLeast(1)),
                                    AlongSplit(m_splitter, PaneLeast(2)));
    }

    /// The least size of the whole splitter: both panes at their least
    /// sizes and the sash between them.
    wxSize Least() const
    {
        const wxSize one = PaneLeast(1);
        const wxSize two = PaneLeast(2);
        const int sash = m_splitter.GetSashSize();
        if (m_splitter.GetSplitMode() == wxSPLIT_VERTICAL)
            return wxSize(one.x + sash + two.x, std::max(one.y, two.y));
        return wxSize(std::max(one.x, two.x), one.y + sash + two.y);
    }

    /// Puts the sash at `wanted`, or as near as the panes allow; a position
    /// held back by a small window is taken up again when it grows.
    void Place(int wanted)
    {
        const int placed = Within(wanted);
        m_splitter.SetSashPosition(placed);
        const int length = AlongSplit(m_splitter, m_splitter.GetClientSize());
        const int asked = wanted < 0 && length > 0 ? length + wanted : wanted;
        m_wanted = placed < asked ? asked : 0;
        m_pushedTo = placed;
    }

    void OnSize(wxSizeEvent& event)
    {
        if (!m_splitter.IsSplit())
        {
            m_splitter.wxSplitterWindow::OnSize(event);
            return;
        }
        const int before = m_splitter.GetSashPosition();
        if (m_wanted != 0 && before != m_pushedTo)
            m_wanted = 0;
        // The sash goes where it stands in the new size before the panes are
        // laid out at all: a pane laid out below its least size even for a
        // moment makes GTK complain (it lays out the windows on the spot).
        int target = Within(before);
        if (target < before)
        {
            m_wanted = std::max(m_wanted, before);
            m_pushedTo = target;
        }
        else if (m_wanted > target)
        {
            target = std::max(target, Within(m_wanted));
            if (target >= m_wanted)
                m_wanted = 0;
            else
                m_pushedTo = target;
        }
        if (target != before)
            m_splitter.SetSashPosition(target, false);
        m_splitter.wxSplitterWindow::OnSize(event);
    }

    // The toolkit asks while the user drags the sash (and only then): no
    // further than the panes can be drawn.
    void OnChanging(wxSplitterEvent& event)
    {
        if (!m_dragging)
            m_dragFrom = m_splitter.GetSashPosition();
        event.SetSashPosition(Within(event.GetSashPosition()));
        m_dragging = true;
    }

    // Sent when a drag ends, and also when the toolkit itself moves the sash
    // as the window shrinks: only the first is the user's choice, and only
    // when it moved the sash (a click on it asks the same questions).
    void OnChanged(wxSplitterEvent& event)
    {
        event.Skip();
        if (!m_dragging)
            return;
        m_dragging = false;
        if (event.GetSashPosition() == m_dragFrom)
            return;
        m_chosen = event.GetSashPosition();
        m_userChose = true;
        m_wanted = 0;
    }

    // A drag that ends without a new position leaves nothing pending.
    void OnLeftUp(wxMouseEvent& event)
    {
        event.Skip();
        m_splitter.CallAfter([this] { m_dragging = false; });
    }

    /// Where the user dragged the sash last; false when the user did not.
    bool UserChoice(int* position) const
    {
        if (m_userChose)
            *position = m_chosen;
        return m_userChose;
    }

private:
    // The least size of pane 1 or 2: of its kept splitter, else of its
    // windows, and never below the splitter's minimum pane size.
    wxSize PaneLeast(int pane) const;

    wxSplitterWindow& m_splitter;
    std::map<const wxWindow*, wxSize> m_beforeLayout;
    Windows m_first;
    Windows m_second;
    int m_wanted = 0;  // 0: the sash stands where it was put
    int m_pushedTo = 0;
    bool m_dragging = false;
    int m_dragFrom = 0;  // where the sash stood when the drag began
    bool m_userChose = false;
    int m_chosen = 0;
};

std::map<const wxWindow*, std::unique_ptr<CSashKeeper>>& Keepers()
{
    static std::map<const wxWindow*, std::unique_ptr<CSashKeeper>> keepers;
    return keepers;
}

CSashKeeper* KeeperOf(const wxWindow* splitter)
{
    const auto found = Keepers().find(splitter);
    return found != Keepers().end() ? found->second.get() : nullptr;
}

wxSize CSashKeeper::PaneLeast(int pane) const
{
    wxWindow* window = pane == 1 ? m_splitter.GetWindow1() : m_splitter.GetWindow2();
    wxSize least;
    if (const CSashKeeper* inner = window ? KeeperOf(window) : nullptr)
        least = inner->Least();
    for (wxWindow* part : (pane == 1 ? m_first : m_second)())
    {
        if (!part)
            continue;
        const auto measured = m_beforeLayout.find(part);
        least.IncTo(WindowLeast(part, measured != m_beforeLayout.end() ? measured->second : wxSize()));
    }
    if (m_splitter.GetSplitMode() == wxSPLIT_VERTICAL)
        least.x = std::max(least.x, m_splitter.GetMinimumPaneSize());
    else
        least.y = std::max(least.y, m_splitter.GetMinimumPaneSize());
    return least;
}

void Prepare(wxSplitterWindow& splitter, int minimumPaneSize, CSashKeeper::Windows first,
             CSashKeeper::Windows second)
{
    splitter.SetMinimumPaneSize(minimumPaneSize);
    splitter.SetSashGravity(0.0);
    CSashKeeper* keeper =
        (Keepers()[&splitter] = std::make_unique<CSashKeeper>(splitter, std::move(first), std::move(second))).get();
    splitter.Bind(wxEVT_SIZE, &CSashKeeper::OnSize, keeper);
    splitter.Bind(wxEVT_SPLITTER_SASH_POS_CHANGING, &CSashKeeper::OnChanging, keeper);
    splitter.Bind(wxEVT_SPLITTER_SASH_POS_CHANGED, &CSashKeeper::OnChanged, keeper);
    splitter.Bind(wxEVT_LEFT_UP, &CSashKeeper::OnLeftUp, keeper);
}

void Forget(wxSplitterWindow* splitter)
{
    if (CSashKeeper* keeper = KeeperOf(splitter))
    {
        splitter->Unbind(wxEVT_SIZE, &CSashKeeper::OnSize, keeper);
        splitter->Unbind(wxEVT_SPLITTER_SASH_POS_CHANGING, &CSashKeeper::OnChanging, keeper);
        splitter->Unbind(wxEVT_SPLITTER_SASH_POS_CHANGED, &CSashKeeper::OnChanged, keeper);
        splitter->Unbind(wxEVT_LEFT_UP, &CSashKeeper::OnLeftUp, keeper);
    }
    Keepers().erase(splitter);
}

/// Stores where the user dragged the sash of `splitter`; a sash the user did
/// not move keeps the position stored (one shown held back by a smaller
/// window, or moved at start-up, is no one's choice).
void StoreUserChoice(const wxSplitterWindow& splitter, void (CReadPrefs::*store)(int32_t))
{
    int position = 0;
    const CSashKeeper* keeper = KeeperOf(&splitter);
    CReadPrefs* prefs = CReadPrefs::Instance();
    if (keeper && prefs && keeper->UserChoice(&position))
        (prefs->*store)(position);
}

/// Puts the sash of `splitter` at `wanted` as far as its panes allow.
void PlaceSash(wxSplitterWindow& splitter, int wanted)
{
    if (CSashKeeper* keeper = KeeperOf(&splitter))
        keeper->Place(wanted);
    else
        splitter.SetSashPosition(wanted);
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
    wxWindow* right = CSearchPaneSplitter::Instance(this);
    wxWindow* left = CPreviewPaneSplitter::Instance(this);
    // The saved searches and the preview on the left, the notebooks on the
    // right: both columns are splitters kept themselves.
    Prepare(
        *this, 1, [] { return std::vector<wxWindow*>(); }, [] { return std::vector<wxWindow*>(); });
    SplitVertically(left, right, kInitialSash);
}

CVerticalSplitter::~CVerticalSplitter()
{
    StoreUserChoice(*this, &CReadPrefs::SetVerSashPos);
    Forget(this);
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
    m_preview = CreatePreviewPane(this);
    m_tree = CreateSavedSearchTree(this);
    Prepare(
        *this, 5, [this] { return std::vector<wxWindow*>{m_tree}; },
        [this] { return std::vector<wxWindow*>{m_preview->GetWindow()}; });
    SplitHorizontally(m_tree, m_preview->GetWindow(), kInitialSash);
}

CPreviewPaneSplitter::~CPreviewPaneSplitter()
{
    StoreUserChoice(*this, &CReadPrefs::SetPreviewSashPos);
    Forget(this);
    g_preview = nullptr;
}

void CPreviewPaneSplitter::Resplit(int position)
{
    Unsplit();
    if (!IsSplit())
        SplitHorizontally(m_tree, m_preview->GetWindow(), position);
    PlaceSash(*this, position);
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
    m_catalog = CCatalogNoteBook::Instance(this);
    m_details = CMainPropertySheet::Instance(this);
    // No notebook lower than its tabs and its largest page need (the
    // catalog's tabs stand one above another).
    Prepare(
        *this, 28,
        [] {
            CCatalogNoteBook* catalog = CCatalogNoteBook::Instance();
            return std::vector<wxWindow*>{catalog ? catalog->GetNotebook() : nullptr};
        },
        [] { return std::vector<wxWindow*>{CMainPropertySheet::Instance()}; });
    const int details = std::max(CMainPropertySheet::Instance()->CalcSizeFromPage(wxSize(0, 0)).y,
                                 ToolkitMinimumSize(CMainPropertySheet::Instance()).y);
    const int catalog = ToolkitMinimumSize(CCatalogNoteBook::Instance()->GetNotebook()).y;
    SetMinimumPaneSize(std::max({GetMinimumPaneSize(), details, catalog}));
    SplitHorizontally(m_catalog, m_details, kInitialSash);
}

CSearchPaneSplitter::~CSearchPaneSplitter()
{
    StoreUserChoice(*this, &CReadPrefs::SetSearchSashPos);
    Forget(this);
    g_search = nullptr;
}

void CSearchPaneSplitter::Resplit(int position)
{
    Unsplit();
    if (!IsSplit())
        SplitHorizontally(m_catalog, m_details, position);
    PlaceSash(*this, position);
    Refresh(true);
}

void CSearchPaneSplitter::RestoreSash(int stored)
{
    m_restored = SashToRestore(stored, kInitialSash);
    PlaceSash(*this, m_restored + m_startupShift);
}

void CSearchPaneSplitter::ApplyStartupShift()
{
    // From the restored position when there is one: before the first layout
    // the splitter may still report a clamped one.
    const int standing = m_restored != 0 ? m_restored + m_startupShift : GetSashPosition();
    m_startupShift += kSearchSashStartupShift;
    PlaceSash(*this, standing + kSearchSashStartupShift);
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
        PlaceSash(*s, SashToRestore(prefs->GetVerSashPos(), initial));
    }
    if (auto* s = CPreviewPaneSplitter::Instance())
        PlaceSash(*s, SashToRestore(prefs->GetPreviewSashPos(), CPreviewPaneSplitter::kInitialSash));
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

wxSize PanesLeastSize()
{
    const CSashKeeper* keeper = KeeperOf(CVerticalSplitter::Instance());
    return keeper ? keeper->Least() : wxSize();
}
