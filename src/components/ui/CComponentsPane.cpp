/*
 * Shows the components of one ad as three notebook pages: two report grids and one icon view. The
 * model holds the rows and their order, while the panel holds the pictures; a row refers to its
 * picture by index, so sorting never moves the pictures themselves. Loading an ad sets the rows,
 * builds the pictures and then fills the page in front; the icon view is filled only when needed
 * and remembers that it was. Menu choices, keys and double clicks act on the current page's
 * selection, and posted commands add imported rows or apply a recorded status change.
 */
#include "src/components/ui/CComponentsPane.h"
#include "Common/DialogCommon/ControlNames.h"
#include "platform/AsciiCase.h"
#include "Common/Db/PrintAdFields.h"

#include "Common/Base/CommandIds.h"
#include "Common/Base/Prompt.h"
#include "Common/DialogCommon/CImageUtils.h"
#include "Common/DialogCommon/ImageLoading.h"
#include "Common/DialogCommon/ToolkitSizes.h"
#include "Common/Files/ShareFiles.h"
#include "Common/Log/CLogWriter.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/RefData/CGraphicTypeTbl.h"
#include "Common/Session/CUser.h"
#include "Common/Session/CUtilsDb.h"
#include "Common/Session/SharedLookups.h"
#include "src/Dialogs/CPrevDlg.h"
#include "src/components/ComponentFiles.h"
#include "src/components/ComponentQueries.h"
#include "src/components/ComponentStatusChange.h"
#include "src/components/DroppedFileImport.h"
#include "src/components/ImportIntake.h"
#include "src/components/ui/CDnDComponent.h"
#include "src/components/ui/CImportDlg.h"
#include "src/components/ui/ComponentPictures.h"
#include "src/lists/CommandNotAvailable.h"
#include "src/lists/ui/CKvListCtrl.h"
#include "src/lists/ui/DetailListColumns.h"
#include "src/lists/ui/StatusIcons.h"

#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/utils.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include <algorithm>

namespace
{
// The lists and the notebook have ids of their own, so that each event
// says where it came from.
const int kNotebookId = 10037;
const int kSmallId = 10038;
const int kMediumId = 10001;
const int kLargeId = 10039;
// The lists take no more room than this: they scroll beyond it, so the page
// (and the detail notebook) need not be as large as all their columns.
const wxSize kListLeast(300, 100);

// Edge length in pixels of a picture on each page, indexed by the page constants. The arrays here
// and in CreateControls rely on those constants running 0, 1, 2 in tab order.
const int kSizes[3] = {16, 48, 96};
/// Header pictures of the two report lists (blank, up, down) per size.
const int kHeaderIcons[2][3] = {{2, 4, 6}, {3, 5, 7}};

// The one live pane, set by Instance() and cleared by the destructor. It does not own the panel;
// the parent window does.
CComponentsPane* g_componentsPane = nullptr;

// The stored column layout, or an empty text when there are no preferences to read it from.
wxString LayoutText()
{
    const CReadPrefs* prefs = CReadPrefs::Instance();
    return prefs ? prefs->GetComponentsColSettings() : wxString();
}

// Takes the image by value so that scaling leaves the caller's picture alone. An invalid image
// becomes a blank of the wanted size, so an image list gets a usable entry for every row and its
// positions do not slip.
wxImage Fitted(wxImage image, int size)
{
    if (!image.IsOk())
        return BlankBitmap(size).ConvertToImage();
    ScaleImageToFit(image, size, size);
    return image;
}
} // namespace

// Creates the pane on the first call that has a parent. Later calls return the same pane and
// ignore both arguments; without a pane and without a parent the answer is null.
CComponentsPane* CComponentsPane::Instance(wxWindow* parent, SelectionInGroups selectionInGroups)
{
    if (!g_componentsPane && parent)
        g_componentsPane = new CComponentsPane(parent, std::move(selectionInGroups));
    return g_componentsPane;
}

// Never creates the pane, so callers must expect null before the first Instance() with a parent
// and after the pane is destroyed.
CComponentsPane* CComponentsPane::Get()
{
    return g_componentsPane;
}

// The order matters: the controls must exist before the model, which is built on the data of the
// two grids, and the model must exist before the thumbnails, which are made from its rows.
CComponentsPane::CComponentsPane(wxWindow* parent, SelectionInGroups selectionInGroups)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER),
      m_selectionInGroups(std::move(selectionInGroups))
{
    CreateControls();
    m_model = std::make_unique<CComponentsModel>(m_lists[kComponentsSmall]->Data(),
                                                 m_lists[kComponentsMedium]->Data(), LayoutText());
    // Remembers the layout as the model writes it out, not as the preferences held it. The
    // destructor compares like with like and saves only what the user really changed.
    m_model->GetColumnSettings(m_layoutAsMade);
    for (int page = kComponentsSmall; page <= kComponentsMedium; ++page)
    {
        // The grids only borrow these lists, as SetImageList takes no ownership; the panel keeps
        // them and detaches them in its destructor.
        m_images[page] = std::make_unique<wxImageList>(kSizes[page], kSizes[page], true, 1);
        UpdateRowThumbnails(page);
        m_lists[page]->SetImageList(m_images[page].get());
        m_lists[page]->KeepPictureTextsWhole();
        m_lists[page]->UseFreeRoomForCutTexts();
        BindHeaderClicks(*m_lists[page], [this, page](int col) { OnColumnClick(page, col); });
        m_lists[page]->Bind(wxEVT_GRID_COL_SIZE, &CComponentsPane::OnColumnEndDrag, this);
        m_lists[page]->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, &CComponentsPane::OnGridActivated, this);
        m_lists[page]->Bind(wxEVT_GRID_CELL_RIGHT_CLICK, &CComponentsPane::OnGridRightClick, this);
        m_lists[page]->Bind(wxEVT_KEY_DOWN, &CComponentsPane::OnListKeyDown, this);
    }
    // AssignImageList hands this list over to the control, which deletes it. The raw pointer is
    // for adding and removing pictures and must not be deleted here.
    m_largeImages = new wxImageList(kSizes[kComponentsLarge], kSizes[kComponentsLarge], true, 1);
    m_large->AssignImageList(m_largeImages, wxIMAGE_LIST_NORMAL);
    m_large->Bind(wxEVT_LIST_ITEM_ACTIVATED, &CComponentsPane::OnLargeActivated, this);
    m_large->Bind(wxEVT_LIST_ITEM_RIGHT_CLICK, &CComponentsPane::OnLargeRightClick, this);
    m_large->Bind(wxEVT_KEY_DOWN, &CComponentsPane::OnListKeyDown, this);
    m_notebook->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, &CComponentsPane::OnPageChanged, this);

    m_menu = std::make_unique<wxMenu>();
    for (const CComponentMenuItem& item : ComponentMenuItems())
        m_menu->Append(item.id, wxGetTranslation(item.text), wxGetTranslation(item.help));
    // One handler serves the whole id range, so the menu ids must stay contiguous from
    // kCompMenuProperties to kCompMenuLast. UpdateMenuEnabling walks the same range.
    Bind(wxEVT_MENU, &CComponentsPane::OnMenu, this, kCompMenuProperties, kCompMenuLast);
    Bind(wxEVT_MENU, &CComponentsPane::OnMoveColumnCommand, this, KV_ID_COLUMN_MOVED);
    Bind(wxEVT_MENU, &CComponentsPane::OnComponentImported, this, KV_ID_COMPONENT_IMPORT_DONE);
    Bind(wxEVT_MENU, &CComponentsPane::OnStatusChanged, this, KV_ID_COMPONENT_ASSOCIATE_DONE);

    // Files dropped anywhere on the page are imported. On GTK a child
    // window takes drops only through a target of its own.
    SetDropTarget(new CDnDComponent(this));
    // A window owns and deletes its drop target, so each one gets a new object; sharing one would
    // delete it twice. The grids take it on their inner cell window, which is where the mouse is
    // during a drop.
    for (CKvListCtrl* list : m_lists)
        list->GetGridWindow()->SetDropTarget(new CDnDComponent(this));
    m_large->SetDropTarget(new CDnDComponent(this));
}

CComponentsPane::~CComponentsPane()
{
    // From here on Get() answers null, and Instance() may build a new pane.
    if (g_componentsPane == this)
        g_componentsPane = nullptr;
    // The layout is read from the model while the grids still exist: child windows are deleted
    // only by the base class, after this body and the members are gone.
    if (CReadPrefs* prefs = CReadPrefs::Instance())
    {
        wxString layout;
        m_model->GetColumnSettings(layout);
        if (layout != m_layoutAsMade)
            prefs->SetText(CReadPrefs::KV_COMPONENTS_COL_SETTINGS, layout);
    }
    // The lists go before their image lists.
    for (CKvListCtrl* list : m_lists)
        list->SetImageList(nullptr);
}

// Builds the note for a failed read and, below it, the notebook with its three pages. The pages
// are added in the order of the page constants, because the notebook's selection is used directly
// as the page number.
void CComponentsPane::CreateControls()
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);
    m_notRead = MakeNotReadNote(this);
    sizer->Add(m_notRead, 0, wxLEFT | wxTOP, 10);
    m_notebook = new wxNotebook(this, kNotebookId, wxDefaultPosition, wxDefaultSize, wxNB_LEFT);
    KeepPagesAtBookSize(m_notebook);
    const int ids[2] = {kSmallId, kMediumId};
    const char* const titles[2] = {"Small", "Medium"};
    for (int page = kComponentsSmall; page <= kComponentsMedium; ++page)
    {
        m_lists[page] = new CKvListCtrl(m_notebook, ids[page], wxDefaultPosition, wxDefaultSize, nullptr,
                                        wxBORDER_SUNKEN);
        m_lists[page]->EnableGridLines(true);
        // Leaves 4 pixels beside the picture: 16 + 4 = 20 on the Small page and 48 + 4 = 52 on the
        // Medium page, unless the grid's default height is already larger.
        m_lists[page]->SetDefaultRowSize(std::max(m_lists[page]->GetDefaultRowSize(), kSizes[page] + 4), true);
        m_notebook->AddPage(m_lists[page], wxGetTranslation(titles[page]), false);
    }
    m_large = new wxListCtrl(m_notebook, kLargeId, wxDefaultPosition, wxDefaultSize, wxLC_ICON);
    m_notebook->AddPage(m_large, _("Large"), false);
    NameControl(m_large, _("Large Components"));
    // The tabs as GTK draws them count too; its answer is the notebook's
    // own until the notebook is first laid out.
    wxSize least = m_notebook->CalcSizeFromPage(kListLeast);
    least.IncTo(ToolkitMinimumSize(m_notebook));
    m_notebook->SetMinSize(least);
    sizer->Add(m_notebook, 1, wxEXPAND | wxALL, 5);
}

// Null for the Large page, which is no grid, and for any number that is not a page.
CKvListCtrl* CComponentsPane::List(int page) const
{
    return page == kComponentsSmall || page == kComponentsMedium ? m_lists[page] : nullptr;
}

// A notebook without a selection counts as the Small page, so callers can use the answer as an
// index without a check.
int CComponentsPane::CurrentPage() const
{
    const int page = m_notebook->GetSelection();
    return page == wxNOT_FOUND ? kComponentsSmall : page;
}

CPictureSet& CComponentsPane::PictureSet()
{
    if (!m_pictureSet)
        m_pictureSet = std::make_unique<CPictureSet>(CPictureSet::Load());
    return *m_pictureSet;
}

// ---- Loading -----------------------------------------------------------------------

void CComponentsPane::ShowForAd(const AdReference& ad)
{
    m_ad = ad;
    // Without an ad the work goes on below with no rows and a successful read, which leaves empty
    // lists and no note.
    if (!ad.IsAd())
        ClearLists();
    m_model->InsertListColumns();
    // The campaign unit counts for internet ads only; any other ad is loaded with 0.
    const uint32_t unit = ad.IsInternet() ? static_cast<uint32_t>(ad.internet.campaignUnitId) : 0;
    // A list that could not be read shows no rows and says so: after the
    // user ended the wait no box has told it, and an empty list alone would
    // read as an ad without components.
    bool read = true;
    std::vector<CComponentRow> rows;
    if (ad.IsAd())
        rows = LoadComponents(ad, unit, &read);
    // The model is given the outcome of the read along with the rows, because the note, the menu
    // and a later ReloadShownAd all ask it whether the rows can be relied on.
    m_model->SetRows(rows, read);
    if (!read)
        KVLOG("The components of the ad could not be read", ad.adNumber);
    ShowNotReadNote(m_notRead, m_model->NotReadText());
    RefreshLists();
}

// Empties the model, the icon view and the note together, so no note about an earlier ad stays
// behind. The pictures remain until the next BuildThumbnails.
void CComponentsPane::ClearLists()
{
    m_model->Clear();
    m_large->ClearAll();
    m_largeFilled = false;
    ShowNotReadNote(m_notRead, wxString());
}

// Pictures first, then the list, since the rows refer to them. Only the page in front is filled;
// OnPageChanged fills another when it is opened.
void CComponentsPane::RefreshLists()
{
    BuildThumbnails();
    m_largeFilled = false;
    switch (CurrentPage())
    {
    case kComponentsSmall: FillSmallList(); break;
    case kComponentsMedium: FillMediumList(); break;
    default: FillLargeList(); break;
    }
}

// Loads the picture of every row anew and numbers the rows accordingly, so it must run after the
// model's rows were replaced or removed. It reads files for each row, hence the busy cursor.
void CComponentsPane::BuildThumbnails()
{
    wxBusyCursor busy;
    // The no-preview picture is read once per build.
    m_pictureSet.reset();
    // All picture indexes kept in the rows are stale from here until the loop has numbered them
    // again.
    m_pictures.clear();
    // The set's pictures stand in for many rows; each is fitted once.
    const CPictureSet& set = PictureSet();
    // Every row's pictures lie below the group's store: its folders are
    // opened once for the whole fill.
    const CShareWalkScope oneWalk;
    // Index in m_pictures of the first fitted copy of the no-preview, PDF and EPS picture, or -1
    // while none was needed. With three rows lacking a preview, the first fits the picture and
    // stores index 0; the second and third copy entry 0 and become entries 1 and 2.
    int shared[3] = {-1, -1, -1};
    for (CComponentItem& item : m_model->Rows(kComponentsSmall))
    {
        const CPictureSource source = RowPictureSource(item.row);
        const wxImage image = LoadPicture(source, set);
        int* const fitted = image.IsSameAs(set.noPreview) ? &shared[0]
                            : image.IsSameAs(set.pdfType) ? &shared[1]
                            : image.IsSameAs(set.epsType) ? &shared[2]
                                                          : nullptr;
        if (fitted && *fitted >= 0 && image.IsOk())
        {
            // The copy is cheap, as wxImage shares its pixels. Each row still gets an entry of its
            // own, because the source differs from row to row.
            Picture copy = m_pictures[*fitted];
            copy.source = source;
            m_pictures.push_back(copy);
            item.picture = static_cast<int>(m_pictures.size()) - 1;
            continue;
        }
        item.picture = AddPicture(source, image);
        if (fitted)
            *fitted = item.picture;
    }
    // Must come after the loop: the Medium rows take over the picture numbers just given to the
    // Small ones, and the second UpdateRowThumbnails below reads them.
    m_model->CopySmallToMedium();
    UpdateRowThumbnails(kComponentsSmall);
    UpdateRowThumbnails(kComponentsMedium);
    // The icon view's pictures are gone now, so m_largeFilled must be false before FillLargeList
    // runs; RefreshLists sees to that.
    m_largeImages->RemoveAll();
}

// Fits one image to all three sizes at once, so that changing pages or sorting needs no file
// again. Returns the index that a row keeps as its picture.
int CComponentsPane::AddPicture(const CPictureSource& source, const wxImage& image)
{
    m_pictures.push_back({source, Fitted(image, kSizes[kComponentsSmall]), Fitted(image, kSizes[kComponentsMedium]),
                          Fitted(image, kSizes[kComponentsLarge])});
    return static_cast<int>(m_pictures.size()) - 1;
}

// Lays out a grid's image list by position: three header pictures at 0 to 2, then one picture per
// row in the model's present order, so row 0 is image 3 and row 4 is image 7. Any change of the
// row order therefore needs this call again.
void CComponentsPane::UpdateRowThumbnails(int page)
{
    wxImageList& images = *m_images[page];
    images.RemoveAll();
    for (int code : kHeaderIcons[page])
        images.Add(GetStatusBitmap(code));
    for (const CComponentItem& item : m_model->Rows(page))
    {
        // A row without a valid picture number still adds a blank; leaving it out would shift the
        // pictures of all rows after it.
        const bool known = item.picture >= 0 && item.picture < static_cast<int>(m_pictures.size());
        const wxImage& image = !known                        ? BlankBitmap(kSizes[page]).ConvertToImage()
                               : page == kComponentsSmall ? m_pictures[item.picture].small
                                                          : m_pictures[item.picture].medium;
        images.Add(wxBitmap(image));
    }
    m_lists[page]->Refresh();
}

void CComponentsPane::FillSmallList()
{
    m_model->FillList(kComponentsSmall);
}

void CComponentsPane::FillMediumList()
{
    m_model->FillList(kComponentsMedium);
}

// Does nothing while m_largeFilled is set, so whoever changes the rows or their order must clear
// the flag first. The icons follow the Medium rows.
void CComponentsPane::FillLargeList()
{
    if (m_largeFilled)
        return;
    wxBusyCursor busy;
    m_large->DeleteAllItems();
    m_largeImages->RemoveAll();
    const std::vector<CComponentItem>& rows = m_model->Rows(kComponentsMedium);
    for (const CComponentItem& item : rows)
    {
        const bool known = item.picture >= 0 && item.picture < static_cast<int>(m_pictures.size());
        m_largeImages->Add(wxBitmap(known ? m_pictures[item.picture].large : Fitted(wxImage(), kSizes[kComponentsLarge])));
    }
    // Here item number, row number and image number are all the same, since this list has no
    // header pictures in front. The images are added first so that each item finds its own.
    for (size_t i = 0; i < rows.size(); ++i)
        m_large->InsertItem(static_cast<long>(i), rows[i].row.name, static_cast<int>(i));
    m_largeFilled = true;
}

// Adds one row without rebuilding the others. This relies on the model putting the new row last:
// its pictures are appended to the image lists, and only there do they match the position that
// UpdateRowThumbnails would give them.
void CComponentsPane::AddComponentRow(const CComponentFileInfo& info, const wxString& source)
{
    const CPictureSource picture = ImportedPictureSource(info, source);
    const wxImage image = LoadPicture(picture, PictureSet());
    const int index = AddPicture(picture, image);
    m_model->AddRow(RowFromImportedComponent(info), index);
    m_images[kComponentsSmall]->Add(wxBitmap(m_pictures[index].small));
    m_images[kComponentsMedium]->Add(wxBitmap(m_pictures[index].medium));
    // An icon view not filled yet is left alone, because its first fill takes in the new row
    // anyway; inserting here as well would list it twice.
    if (m_largeFilled)
    {
        const int added = m_largeImages->Add(wxBitmap(m_pictures[index].large));
        m_large->InsertItem(static_cast<long>(m_model->Rows(kComponentsMedium).size()) - 1,
                            m_model->Rows(kComponentsMedium).back().row.name, added);
    }
}

// Reads the ad's rows again from the database, for when the shown ones are out of date. Does
// nothing when no ad is shown.
void CComponentsPane::ReloadShownAd()
{
    if (!m_ad.IsAd())
        return;
    const uint32_t unit = m_ad.IsInternet() ? static_cast<uint32_t>(m_ad.internet.campaignUnitId) : 0;
    bool read = true;
    const std::vector<CComponentRow> rows = LoadComponents(m_ad, unit, &read);
    // Good rows are not thrown away for a failed read. Only when the shown rows were themselves
    // not read does the failure go on to the model and the note.
    if (!read && m_model->RowsRead())
    {
        KVLOG("The components of the ad could not be read again; the page keeps what it showed", m_ad.adNumber);
        return;
    }
    m_model->SetRows(rows, read);
    ShowNotReadNote(m_notRead, m_model->NotReadText());
    RefreshLists();
}

// Asks the database rather than the model, because a component just imported is not among the
// shown rows yet. A failed read is logged, and only the rows it did return are searched.
bool CComponentsPane::ShownAdListsComponent(const wxString& id) const
{
    if (!m_ad.IsAd())
        return false;
    const uint32_t unit = m_ad.IsInternet() ? static_cast<uint32_t>(m_ad.internet.campaignUnitId) : 0;
    bool read = true;
    const std::vector<CComponentRow> rows = LoadComponents(m_ad, unit, &read);
    if (!read)
        KVLOG("The components of the ad could not be read", m_ad.adNumber);
    return std::any_of(rows.begin(), rows.end(), [&id](const CComponentRow& row) { return row.id == id; });
}

// An id that is not listed changes nothing and spares the rebuilding of all pictures.
void CComponentsPane::RemoveRowById(const wxString& id)
{
    if (m_model->RemoveRowById(id))
        RefreshLists();
}

// ---- Columns ------------------------------------------------------------------------

void CComponentsPane::OnColumnClick(int page, int col)
{
    if (page != CurrentPage())
        return;
    // Cleared before the sort, since FillLargeList would otherwise return at once and keep the old
    // order.
    m_largeFilled = false;
    m_model->OnColumnClick(page, col);
    // The pictures go by row position, so they are laid out again after the sort.
    UpdateRowThumbnails(page);
    // The Large page shows the Medium rows: it is filled again in their new order.
    if (page == kComponentsMedium)
        FillLargeList();
}

void CComponentsPane::OnColumnEndDrag(wxGridSizeEvent& event)
{
    // Both grids share this handler; the event's object tells which page's column width the model
    // should store.
    for (int page = kComponentsSmall; page <= kComponentsMedium; ++page)
        if (event.GetEventObject() == m_lists[page])
            m_model->OnColumnEndDrag(page, event.GetRowOrCol(), m_lists[page]->GetColumnWidth(event.GetRowOrCol()));
    event.Skip();
}

// Moves a column in the model first, then in the grid, and fills the rows again to match. The
// Large page has no columns, so a move made there goes to the Medium grid. A move the model
// refuses leaves the grid untouched.
void CComponentsPane::MoveColumn(int from, int to)
{
    const int page = CurrentPage() == kComponentsSmall ? kComponentsSmall : kComponentsMedium;
    if (!m_model->MoveColumn(page, from, to))
        return;
    wxBusyCursor busy;
    MoveListColumn(*m_lists[page], from, to);
    m_model->FillList(page);
}

void CComponentsPane::OnMoveColumnCommand(wxCommandEvent& event)
{
    ::OnMoveColumnCommand(event, *this);
}

void CComponentsPane::OnPageChanged(wxBookCtrlEvent& event)
{
    event.Skip();
    // Page events of other book controls inside this one can travel up to this handler; their page
    // numbers mean nothing here.
    if (event.GetEventObject() != m_notebook)
        return;
    switch (event.GetSelection())
    {
    case kComponentsSmall: FillSmallList(); break;
    case kComponentsMedium: FillMediumList(); break;
    case kComponentsLarge: FillLargeList(); break;
    default: break;
    }
}

// ---- Selection ----------------------------------------------------------------------

std::vector<int> CComponentsPane::SelectedItems() const
{
    // The answer is row positions on the current page, in that page's own order. They hold only
    // until the next sort or refill and must be passed to the model together with the same page.
    const int page = CurrentPage();
    if (page == kComponentsSmall || page == kComponentsMedium)
        return m_lists[page]->GetSelectedItems();
    std::vector<int> items;
    // Starting from -1 finds the first selected icon; each further search starts after the item
    // found last, and -1 ends the loop.
    for (long item = m_large->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); item != -1;
         item = m_large->GetNextItem(item, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        items.push_back(static_cast<int>(item));
    return items;
}

std::vector<CComponentRow> CComponentsPane::GetSelectedComponents() const
{
    return m_model->GetSelectedComponents(CurrentPage(), SelectedItems());
}

std::vector<wxString> CComponentsPane::GetSelectedComponentIds() const
{
    return m_model->GetSelectedComponentIds(CurrentPage(), SelectedItems());
}

bool CComponentsPane::SelectionInUserGroups() const
{
    return m_model->SelectionInUserGroups(CurrentPage(), SelectedItems());
}

// ---- Popup menu -----------------------------------------------------------------------

void CComponentsPane::UpdateMenuEnabling()
{
    const int page = CurrentPage();
    const std::vector<int> items = SelectedItems();
    const std::vector<wxString> ids = m_model->GetSelectedComponentIds(page, items);
    CComponentMenuFacts facts;
    // Without a callback the selection counts as lying in the user's groups, as it does for the
    // Delete key in OnListKeyDown.
    facts.clear = !m_selectionInGroups || m_selectionInGroups();
    facts.read = m_model->RowsRead();
    facts.inGroup = m_model->SelectionInUserGroups(page, items);
    facts.selectedCount = static_cast<int>(items.size());
    facts.allNotPlaced = m_model->AllSelectedNotPlaced(page, items);
    facts.allCameraReadyUnprocessed = m_model->AllSelectedCameraReadyUnprocessed(page, items);
    facts.allEProof = m_model->AllSelectedEProof(page, items);
    // Not read counts as running: the command is not offered on a guess.
    facts.anyRunningPreflight = [ids] { return AnyPreflightRunning(ids).value_or(true); };
    // The costly questions are passed as functions, so a database query or file check runs only if
    // ComponentMenuEnabling calls for it. They hold copies of the ids and rows chosen, not
    // references.
    facts.anyFinishedPreflight = [ids] { return AnyPreflightFinished(ids); };
    facts.archivedRestorable = [this, page, items] {
        return m_model->AllSelectedArchivedRestorable(
            page, items, [](const std::vector<CComponentRow>& rows) { return AllComponentFilesPresent(rows); });
    };
    const auto enabled = ComponentMenuEnabling(facts);
    for (int id = kCompMenuProperties; id <= kCompMenuLast; ++id)
        m_menu->Enable(id, enabled[id]);
}

void CComponentsPane::PopUpMenu()
{
    // Done anew for each popup, because the entries depend on the selection and on what the
    // database says at that moment.
    UpdateMenuEnabling();
    PopupMenu(m_menu.get());
}

void CComponentsPane::OnGridRightClick(wxGridEvent& event)
{
    // The cast also rules out events from anything but one of the grids; a negative row means that
    // the click was on no row.
    CKvListCtrl* list = dynamic_cast<CKvListCtrl*>(event.GetEventObject());
    if (!list || event.GetRow() < 0)
        return;
    // A right click on a row outside the selection selects that row alone.
    const std::vector<int> selected = list->GetSelectedItems();
    if (std::find(selected.begin(), selected.end(), event.GetRow()) == selected.end())
        list->SelectOnly(event.GetRow());
    PopUpMenu();
}

void CComponentsPane::OnLargeRightClick(wxListEvent& event)
{
    if (event.GetIndex() < 0)
        return;
    PopUpMenu();
}

void CComponentsPane::OnMenu(wxCommandEvent& event)
{
    RunMenuCommand(event.GetId());
}

// The one way in for menu entries, also used by the Delete key. An id with no case of its own
// falls through to the loop, which tells the user by the entry's text that the command is not
// available; an id that is not in the menu does nothing.
void CComponentsPane::RunMenuCommand(int id)
{
    switch (id)
    {
    case kCompMenuFullView: ShowFullView(); return;
    case kCompMenuLocate: LocateComponent(); return;
    case kCompMenuOpen: OnOpenComponent(); return;
    case kCompMenuUnassociate: UnassociateSelected(); return;
    case kCompMenuSendForPreflight: SendSelectedForPreflight(); return;
    case kCompMenuUseOriginal: OnUseOriginal(); return;
    case kCompMenuPreflightLog: OpenPreflightLog(); return;
    case kCompMenuReactivate: OnReactivate(); return;
    case kCompMenuMarkArtUsable: OnMarkArtUsable(); return;
    case kCompMenuAutoProcess: OnAutoProcessCameraReady(); return;
    case kCompMenuRegenerate: OnRegeneratePreview(); return;
    case kCompMenuProperties: OnProperties(); return;
    default: break;
    }
    for (const CComponentMenuItem& item : ComponentMenuItems())
        if (item.id == id)
            ShowCommandNotAvailable(wxGetTranslation(item.text));
}

void CComponentsPane::OnListKeyDown(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    // The menu's enabling is not consulted for the key, so the group check is made here. When it
    // fails, the key goes on to the list as usual.
    if ((key == WXK_DELETE || key == WXK_NUMPAD_DELETE) && (!m_selectionInGroups || m_selectionInGroups()))
    {
        RunMenuCommand(kCompMenuUnassociate);
        return;
    }
    event.Skip();
}

// ---- Actions of this page --------------------------------------------------------------

void CComponentsPane::ShowFullView()
{
    // With several components selected only the first is shown.
    const std::vector<CComponentRow> selected = GetSelectedComponents();
    if (selected.empty())
        return;
    const CComponentRow& row = selected.front();
    CPictureSet& pictures = PictureSet();
    wxImage picture;
    bool asset = true;
    const int32_t type = CGraphicTypeTbl::Instance()->FindByExtension(row.extension, asset);
    // These types are shown by the icon of their file type; no file on the server is looked for.
    if (type != 0 && (asset || type == -1))
    {
        if (!GetFileTypeIcon(row.extension, picture))
            picture = pictures.noPreview;
    }
    else if (type != 0)
    {
        wxString preview, archived;
        const wxString original = GetComponentFilePaths(row, preview, archived, true);
        // Not read is not "deleted": the failure box told why.
        const std::optional<bool> exists = ComponentStillExists(row.id);
        if (!exists)
            return;
        if (!*exists)
        {
            ShowMessage(_("Component might have been deleted by Quenmark."), _("Component Error"),
                        wxOK | wxICON_ERROR);
            return;
        }
        wxString notFollowed;
        // The first file found wins, with the preview before the original and the archived copy
        // last. If none is found, notFollowed tells apart a path that could not be followed from a
        // file that is not there.
        const wxString found = FirstComponentFile({preview, original, archived}, &notFollowed);
        if (found.empty())
        {
            ShowMessage(notFollowed.empty() ? wxString(_("Component does not exist on File Server.")) : notFollowed,
                        _("Component Error"), wxOK | wxICON_ERROR);
            return;
        }
        // Made before the picture is loaded, because the loader fits the image to the room this
        // dialog offers.
        CPrevDlg dialog(this);
        wxString tooLarge;
        if (!LoadShareImageToFit(found, dialog.PictureRoom(), picture, &tooLarge))
        {
            const wxString e = AsciiLower(row.extension);
            // A preview too large to be shown says so, in a window of the
            // no-preview picture's size rather than of a type icon's.
            picture = !tooLarge.empty() ? pictures.noPreview
                      : e == "pdf"      ? pictures.pdfType
                      : e == "eps"      ? pictures.epsType
                                        : pictures.noPreview;
            dialog.GetPicture()->SetToolTip(tooLarge);
        }
        dialog.ShowFile(picture, wxString(), 1);
        return;
    }
    CPrevDlg dialog(this);
    dialog.ShowFile(picture, wxString(), 1);
}

void CComponentsPane::OnProperties()
{
    const std::vector<CComponentRow> selected = GetSelectedComponents();
    if (selected.empty())
        return;
    CComponentFileInfo info;
    // The record is read afresh from the database, so the dialog does not depend on what the row
    // shows. The ad's own details are then filled in from the shown ad.
    if (!ReadImportedComponent(selected.front().id, info))
        return;
    info.adNumber = m_ad.adNumber;
    info.adIsPreprint = m_ad.kind == kAdRefPreprint ? 1 : 0;
    if (m_ad.IsPrint())
        info.printColumnText12 = m_ad.print.Field(PrintAdField::Customer);
    const std::vector<int> items = SelectedItems();
    CImportDlg dialog(this, {}, kImportModeProperties, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
    dialog.RunForComponent(info, items.empty() ? -1 : items.front());
}

// Collects the target ads and the shared import settings, then hands the import itself to the free
// function of the same name. The callbacks in ops let that function reach the dialogs and this
// page.
void CComponentsPane::ImportDroppedFile(const wxString& path, bool useDialogSettings, PreflightSkipAnswer* preflightAnswer)
{
    CComponentImportSettings settings;
    GetSharedImportRecord(settings);
    CDropTargets current;
    // The call stands first in the condition because it also fills `current`, which is needed
    // below in either case. Targets that are not ready stop the import only when the dialog's
    // settings are not used.
    if (CollectDropTargets(current) != DropTargetVerdict::Ready && !useDialogSettings)
        return;
    CDroppedFileOps ops;
    ops.measure = [](const wxString& file, const wxString& extension, int colourContent, CComponentFileInfo& record,
                     wxString& preview) {
        return CImportDlg::MeasureWithPreview(file, extension, colourContent, record, preview);
    };
    ops.offerDuplicate = [](const wxString& id, const wxString& type, const wxString& group, const wxString&,
                            const std::vector<CAssociatedAdInfo>& ads) {
        wxString serverPath;
        CImportDlg::CheckDuplicateCrc(wxString(), id, group, type, serverPath, ads, false);
    };
    // The page shows the one ad the drop went to; with several it shows none.
    ops.showImported = [this, single = current.ads.size() == 1](const CComponentFileInfo& record,
                                                                const wxString& source) {
        // The flag was captured by value when the callback was made, so it tells how many ads the
        // drop had at the start.
        if (single)
            AddComponentRow(record, source);
    };
    ops.preflightAnswer = preflightAnswer;
    wxBusyCursor busy;
    ::ImportDroppedFile(path, useDialogSettings, settings, current, ops);
}

void CComponentsPane::LocateComponent()
{
    const std::vector<CComponentRow> selected = GetSelectedComponents();
    if (selected.empty())
        return;
    const CUser* user = CUser::Get();
    // The user's right is checked before the folder is looked up, so a user without it learns
    // nothing about the folder.
    if (!user || !user->HasRight9())
    {
        ShowMessage(_("User don't have sufficient Privileges to Locate Component"), _("Locate Component"),
                    wxOK | wxICON_INFORMATION);
        return;
    }
    wxString notFollowed;
    const wxString folder = ComponentFolderToLocate(selected.front(), &notFollowed);
    if (folder.empty())
    {
        ShowMessage(notFollowed.empty() ? wxString(_("Component Folder Not Exist.")) : notFollowed,
                    _("Component Error"), wxOK);
        return;
    }
    LocateComponentShareFolder(folder);
}

void CComponentsPane::OnOpenComponent()
{
    const std::vector<CComponentRow> selected = GetSelectedComponents();
    if (selected.empty())
        return;
    wxString notFollowed;
    const wxString file = ComponentFileToOpen(selected.front(), &notFollowed);
    if (file.empty())
    {
        // Nothing there is no message; something not followed is told.
        if (!notFollowed.empty())
            ShowMessage(notFollowed, _("Component Error"), wxOK);
        return;
    }
    OpenComponentShareFile(file);
}

void CComponentsPane::OnGridActivated(wxGridEvent& event)
{
    CKvListCtrl* list = dynamic_cast<CKvListCtrl*>(event.GetEventObject());
    // Makes the row under the mouse the whole selection, since ShowFullView takes the first
    // selected component, which could be another row.
    if (list && event.GetRow() >= 0)
        list->SelectOnly(event.GetRow());
    ShowFullView();
}

void CComponentsPane::OnLargeActivated(wxListEvent&)
{
    ShowFullView();
}

// ---- Posted commands -----------------------------------------------------------------

void CComponentsPane::OnComponentImported(wxCommandEvent& event)
{
    // The event's text carries both the component's id and the path it was imported from. The
    // record itself is read from the database, and without it nothing is added or asked.
    wxString id, source;
    SplitImportedText(event.GetString(), id, source);
    CComponentFileInfo info;
    if (!ReadImportedComponent(id, info))
        return;
    // An import may be for another ad than the one shown (a plug-in's
    // request names its own): the row is this page's only when the
    // component is linked to its ad.
    if (ShownAdListsComponent(info.id))
        AddComponentRow(info, source);
    bool asset = false;
    // Asks when the graphic type is unknown or is not an asset type. This is done even if the
    // component was not added to this page.
    if (!CGraphicTypeTbl::Instance()->GetExtension(info.graphicTypeId, asset) || !asset)
        AskSkipPreflight(info.id, info.productionGroupId, 162);
}

void CComponentsPane::OnStatusChanged(wxCommandEvent& event)
{
    // The event names no components: the change is applied to what is selected when it arrives, on
    // the current page.
    const int page = CurrentPage();
    const std::vector<int> items = SelectedItems();
    // A status the database refused is not shown on the rows; rows that are
    // not what is stored are read again.
    const bool recorded = event.GetInt() == 0;
    // The event carries the result in its int, the new status's name in its string and the status
    // id in its extra long.
    const int32_t statusId = static_cast<int32_t>(event.GetExtraLong());
    if (m_model->markUsablePending && recorded)
        m_model->MarkSelectedUsable(page, items, event.GetString(), statusId);
    if (m_model->reactivatePending && recorded)
        m_model->MarkSelectedReactivated(page, items, event.GetString(), statusId, IsComponentRestored);
    // Both marks are cleared whatever the result was; one left over from a refused change would be
    // applied to the rows by the next recorded one.
    m_model->markUsablePending = false;
    m_model->reactivatePending = false;
    // Checked after the marks are cleared, so this early return leaves none behind. The reload
    // replaces the rows, which makes the fills below needless.
    if (event.GetInt() == kComponentStatusReadAgain)
    {
        ReloadShownAd();
        return;
    }
    // Both grids are filled, not just the one in front, so that their texts agree. The icon view
    // is filled only if it was not filled before.
    FillSmallList();
    FillMediumList();
    FillLargeList();
}
