/*
 * Builds the notebook of result lists and keeps the windows around it in step with the page on
 * show. A page turned by the user, by SetSelection or after a search comes in through
 * OnPageChanged and ends in PageChanged, which records the page, settles on a row and then updates
 * the detail notebook, the ad count and the preview. One panel exists at a time, reached through
 * Instance(). The page numbers, the order in which pages are added and the order of the tab images
 * must agree.
 */
#include "src/shell/ui/CCatalogNoteBook.h"
#include "Common/Base/SessionState.h"
#include "Common/Base/CommandIds.h"
#include "Common/DialogCommon/ToolkitSizes.h"
#include "src/shell/ShellRules.h"
#include "src/shell/ui/CMainPropertySheet.h"
#include "src/shell/ui/CStatusBar.h"
#include "Common/DialogCommon/ImageLoading.h"
#include "src/shell/ui/ShellPanes.h"
#include "src/shell/ui/Splitters.h"
#include "src/search/SearchState.h"

#include <wx/imaglist.h>
#include <wx/notebook.h>
#include <wx/sizer.h>

namespace
{
CCatalogNoteBook* g_catalog = nullptr;

// Kept for the program's life, as the notebook may outlive none of it.
wxImageList* CatalogImages()
{
    // Built on the first call only. The notebook does not own a list given with SetImageList, so
    // destroying the panel leaves it usable for a later one.
    static wxImageList* images = [] {
        auto* list = new wxImageList(16, 16, true);
        // The position here is the image index passed to AddPage: 0 all ads, 1 print, 2 internet.
        for (const char* name : {"lensWithPlus.gif", "lens.gif", "lensWithi.gif"})
            list->Add(LoadProgramBitmap(name, 16));
        return list;
    }();
    return images;
}
}  // namespace

wxBEGIN_EVENT_TABLE(CCatalogNoteBook, wxPanel)
    EVT_NOTEBOOK_PAGE_CHANGED(KV_ID_CATALOG_NOTEBOOK, CCatalogNoteBook::OnPageChanged)
wxEND_EVENT_TABLE()

CCatalogNoteBook* CCatalogNoteBook::Instance(wxWindow* parent)
{
    if (!g_catalog && parent)
        g_catalog = new CCatalogNoteBook(parent);
    return g_catalog;
}

CCatalogNoteBook::CCatalogNoteBook(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER)
{
    // Set before the controls are built, so that code they call which asks Instance() finds this
    // panel instead of creating a second one.
    g_catalog = this;
    CreateControls();
}

CCatalogNoteBook::~CCatalogNoteBook()
{
    g_catalog = nullptr;
}

void CCatalogNoteBook::CreateControls()
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);
    m_notebook = new wxNotebook(this, KV_ID_CATALOG_NOTEBOOK, wxDefaultPosition, wxDefaultSize,
                                wxNB_LEFT | wxNO_BORDER);
    KeepPagesAtBookSize(m_notebook);
    m_notebook->SetImageList(CatalogImages());

    // Each pointer is stored before its AddPage, because adding the selected page can already run
    // PageChanged, which looks the list up.
    m_allAdsPage = CreateAllAdsPane(m_notebook);
    m_notebook->AddPage(m_allAdsPage->GetWindow(), _("All Ads"), true, 0);
    m_printPage = CreatePrintAdsPane(m_notebook);
    m_notebook->AddPage(m_printPage->GetWindow(), _("Print Ads"), false, 1);
    m_internetPage = CreateInternetAdsPane(m_notebook);
    m_notebook->AddPage(m_internetPage->GetWindow(), _("Internet Ads"), false, 2);

    sizer->Add(m_notebook, 1, wxEXPAND, 0);
    Layout();
    // The toolkit may select the first page without telling; the page is then
    // taken as changed here, as if it had.
    if (m_currentPage == -1 && m_notebook->GetSelection() != wxNOT_FOUND)
        PageChanged(m_notebook->GetSelection());
}

// May return null while the pages are still being created, so callers check the result.
IAdListView* CCatalogNoteBook::ListOfPage(int page) const
{
    if (page == kCatalogPrintAds)
        return m_printPage;
    if (page == kCatalogInternetAds)
        return m_internetPage;
    return m_allAdsPage;
}

int CCatalogNoteBook::GetCurrentAdKind() const
{
    // These stay -1 unless All Ads is on show. There, one selected row gives 1 and that row's
    // kind, while three rows give 3 and a kind still of -1.
    int selected = -1;
    long kind = -1;
    if (m_currentPage == kCatalogAllAds && m_allAdsPage)
    {
        const std::vector<int> rows = m_allAdsPage->GetSelectedRows();
        selected = static_cast<int>(rows.size());
        if (selected == 1)
            kind = m_allAdsPage->GetAdReference(rows.front()).kind;
    }
    return AdKindOfPage(m_currentPage, selected, kind);
}

void CCatalogNoteBook::SetSelection(int page)
{
    m_notebook->SetSelection(page);
}

void CCatalogNoteBook::SelectPageForResults()
{
    SetSelection(PageForResults(CSearchState::Instance().GetListStateBits()));
    CSearchState::Instance().ClearListStateBits();
}

void CCatalogNoteBook::OnPageChanged(wxBookCtrlEvent& event)
{
    // Book events travel up from child windows, so one sent by another control is passed on
    // untouched.
    if (event.GetEventObject() != m_notebook)
    {
        event.Skip();
        return;
    }
    PageChanged(event.GetSelection());
}

void CCatalogNoteBook::PageChanged(int page)
{
    // Stored first, so that whatever the calls below set off reads the new page from
    // GetCurrentPage.
    m_currentPage = page;
    // The list's selection loads the detail page on show (once); only a page
    // without a row to select has it loaded here, which empties it.
    bool selects = false;
    if (IAdListView* list = ListOfPage(page))
    {
        const std::vector<int> selected = list->GetSelectedRows();
        if (!selected.empty())
        {
            // With rows 4 and 7 selected, row 4 is reported again by hand, as it is already
            // selected.
            const int row = selected.front();
            list->OnRowSelected(row);
            list->FocusRow(row);
            selects = true;
        }
        else if (list->GetItemCount() > 0)
        {
            list->SelectRow(0);
            list->FocusRow(0);
            selects = true;
        }
    }
    // This can run while the panel is still being built, so each neighbouring window is checked
    // for existence.
    if (CMainPropertySheet* details = CMainPropertySheet::Instance())
    {
        if (selects)
            details->RetitleSchedulePage();
        else
            details->UpdateScheduleTabTitle(-1);
    }
    if (CStatusBar* status = CStatusBar::Instance())
        status->UpdateAdCount();
    if (CPreviewPaneSplitter* previewSplitter = CPreviewPaneSplitter::Instance())
        if (IPreviewPane* preview = previewSplitter->GetPreviewPane())
            preview->ShowNoPreview();
}
