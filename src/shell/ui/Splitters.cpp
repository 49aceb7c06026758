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

#include <algorithm>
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

int AlongSplit(const wxSplitterWindow& splitter, const wxSize& size)
{
    return splitter.GetSplitMode() == wxSPLIT_VERTICAL ? size.x : size.y;
}

// The least size of a notebook page: what GTK draws it in, and for a page
// that does not scroll, the height its controls need (GTK stacks a page
// under the tabs and cannot give it less; a page's width is cut at the
// right as in any narrow window).
wxSize PageLeast(wxWindow* page)
{
    wxSize least = ToolkitMinimumSize(page);
    if (page->GetSizer() && !dynamic_cast<wxScrollHelperBase*>(page))
        least.y = std::max(least.y, page->GetSizer()->GetMinSize().y);
    return least;
}

// The least size of a pane's window. GTK's own answer for a window placed
// in a splitter is the size it was last given, so it is taken once, before
// the first layout; a notebook's is its tabs and its largest page.
wxSize WindowLeast(wxWindow* window, const wxSize& beforeLayout)
{
    wxSize least = beforeLayout;
    if (auto* book = dynamic_cast<wxBookCtrlBase*>(window))
    {
        wxSize pages;
        for (size_t i = 0; i < book->GetPageCount(); ++i)
            if (wxWindow* page = book->GetPage(i))
                pages.IncTo(PageLeast(page));
        least.IncTo(book->CalcSizeFromPage(pages));
    }
    return least;
}

// Keeps a splitter's panes at least as large as GTK draws their windows (a
// notebook's tabs and its largest page, a tree's scrollbars): below that GTK
// prints a critical warning for every layout and the pane is cut. A sash
// that a smaller window pushed back goes back to where it stood once the
// window is large enough again; one that was moved since stays.
class CSashKeeper
{
public:
    /// The windows that make up each pane, measured whenever a sash moves:
    /// a notebook's least size changes with its pages.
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
                                    m_splitter.GetSashSize(), Least(m_first), Least(m_second));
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
        const int before = m_splitter.GetSashPosition();
        if (m_wanted != 0 && before != m_pushedTo)
            m_wanted = 0;
        m_splitter.wxSplitterWindow::OnSize(event);
        if (!m_splitter.IsSplit())
            return;
        const int after = m_splitter.GetSashPosition();
        const int kept = Within(after);
        if (kept < before)
        {
            m_wanted = std::max(m_wanted, before);
            if (kept != after)
                m_splitter.SetSashPosition(kept);
            m_pushedTo = kept;
            return;
        }
        if (kept != after)
            m_splitter.SetSashPosition(kept);
        if (m_wanted <= kept)
            return;
        const int target = Within(m_wanted);
        if (target > kept)
            m_splitter.SetSashPosition(target);
        if (target >= m_wanted)
            m_wanted = 0;
        else
            m_pushedTo = target;
    }

private:
    int Least(const Windows& windows) const
    {
        int least = m_splitter.GetMinimumPaneSize();
        for (wxWindow* window : windows())
        {
            if (!window)
                continue;
            const auto measured = m_beforeLayout.find(window);
            const wxSize beforeLayout = measured != m_beforeLayout.end() ? measured->second : wxSize();
            least = std::max(least, AlongSplit(m_splitter, WindowLeast(window, beforeLayout)));
        }
        return least;
    }

    wxSplitterWindow& m_splitter;
    std::map<const wxWindow*, wxSize> m_beforeLayout;
    Windows m_first;
    Windows m_second;
    int m_wanted = 0;  // 0: the sash stands where it was put
    int m_pushedTo = 0;
};

std::map<const wxSplitterWindow*, std::unique_ptr<CSashKeeper>>& Keepers()
{
    static std::map<const wxSplitterWindow*, std::unique_ptr<CSashKeeper>> keepers;
    return keepers;
}

CSashKeeper* KeeperOf(const wxSplitterWindow* splitter)
{
    const auto found = Keepers().find(splitter);
    return found != Keepers().end() ? found->second.get() : nullptr;
}

void Prepare(wxSplitterWindow& splitter, int minimumPaneSize, CSashKeeper::Windows first,
             CSashKeeper::Windows second)
{
    splitter.SetMinimumPaneSize(minimumPaneSize);
    splitter.SetSashGravity(0.0);
    CSashKeeper* keeper =
        (Keepers()[&splitter] = std::make_unique<CSashKeeper>(splitter, std::move(first), std::move(second))).get();
    splitter.Bind(wxEVT_SIZE, &CSashKeeper::OnSize, keeper);
    // The user drags the sash no further than the panes can be drawn.
    splitter.Bind(wxEVT_SPLITTER_SASH_POS_CHANGING, [&splitter](wxSplitterEvent& event) {
        if (CSashKeeper* kept = KeeperOf(&splitter))
            event.SetSashPosition(kept->Within(event.GetSashPosition()));
    });
}

void Forget(wxSplitterWindow* splitter)
{
    if (CSashKeeper* keeper = KeeperOf(splitter))
        splitter->Unbind(wxEVT_SIZE, &CSashKeeper::OnSize, keeper);
    Keepers().erase(splitter);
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
    // The saved searches and the preview on the left, the notebooks on the right.
    Prepare(
        *this, 1,
        [] {
            CPreviewPaneSplitter* column = CPreviewPaneSplitter::Instance();
            return column ? std::vector<wxWindow*>{column->GetTreeWindow(), column->GetPreviewPane()->GetWindow()}
                          : std::vector<wxWindow*>();
        },
        [] {
            CCatalogNoteBook* catalog = CCatalogNoteBook::Instance();
            return std::vector<wxWindow*>{CMainPropertySheet::Instance(), catalog ? catalog->GetNotebook() : nullptr};
        });
    SplitVertically(left, right, kInitialSash);
}

CVerticalSplitter::~CVerticalSplitter()
{
    if (CReadPrefs* prefs = CReadPrefs::Instance())
        prefs->SetVerSashPos(GetSashPosition());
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
    if (CReadPrefs* prefs = CReadPrefs::Instance())
        prefs->SetPreviewSashPos(GetSashPosition());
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
    if (CReadPrefs* prefs = CReadPrefs::Instance())
        prefs->SetSearchSashPos(SashToStore(GetSashPosition(), m_startupShift));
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
