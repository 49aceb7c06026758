#pragma once
/// The "Components" page of the detail notebook: the components of the
/// selected print ad, preprint or internet campaign unit on three pages,
/// "Small" and "Medium" report lists and "Large" pictures. A thin window
/// over CComponentsModel, which holds the rows and every rule; the pictures
/// live here, one per loaded row, and go with their rows when a page sorts.
///
/// Dialogs of other areas post two commands to the page: 7777 after a
/// component was imported (text: its id, "#" and its picture's source file)
/// and 8888 after a status change (text: the new status's name).
#include "src/components/ui/ComponentPictures.h"
#include "Common/Session/CUtilsDb.h"
#include "src/components/ComponentsModel.h"
#include "src/lists/DetailColumns.h"
#include "src/lists/ui/DetailPage.h"

#include <wx/image.h>
#include <wx/panel.h>

#include <functional>
#include <memory>
#include <vector>

class CKvListCtrl;
class wxBookCtrlEvent;
class wxGridEvent;
class wxGridSizeEvent;
class wxImageList;
class wxKeyEvent;
class wxListCtrl;
class wxListEvent;
class wxMenu;
class wxNotebook;
class wxStaticText;

class CComponentsPane : public wxPanel, public IDetailPage, public IDetailColumnMover
{
public:
    /// Whether no ad selected in the print list lies outside the user's
    /// groups; the list's owner answers.
    using SelectionInGroups = std::function<bool()>;
    /// The page, created on the first call as a child of `parent`.
    static CComponentsPane* Instance(wxWindow* parent, SelectionInGroups selectionInGroups);
    /// The page; null before it is made and after it is gone.
    static CComponentsPane* Get();
    /// Stores the column layout in the preferences.
    ~CComponentsPane() override;

    // IDetailPage
    wxWindow* GetWindow() override { return this; }
    void LoadAd(const AdReference& ad) override { ShowForAd(ad); }

    /// Loads and shows the components of the ad; a reference that names no
    /// ad empties the page.
    void ShowForAd(const AdReference& ad);
    void ClearLists();
    /// Rebuilds the pictures and the Medium rows and fills the page in view.
    void RefreshLists();
    void FillSmallList();
    void FillMediumList();
    /// Fills the "Large" page once per rebuild.
    void FillLargeList();
    /// Reads the components of the ad shown again, after work on it that may
    /// have changed them. A read that fails keeps the rows shown, which an
    /// empty page would deny; the read's box has said why.
    void ReloadShownAd();
    /// Adds a component just imported, its picture made from `source`.
    void AddComponentRow(const CComponentFileInfo& info, const wxString& source);
    /// Takes a component away (after an unassociation) and refreshes.
    void RemoveRowById(const wxString& id);
    /// Whether the ad shown lists component `id` as the page's own load reads
    /// it; false also when that read failed.
    bool ShownAdListsComponent(const wxString& id) const;
    void MoveColumn(int from, int to) override;

    /// The notebook's page in view: 0 Small, 1 Medium, 2 Large.
    int CurrentPage() const;
    /// The selected items of the page in view, ascending.
    std::vector<int> SelectedItems() const;
    std::vector<CComponentRow> GetSelectedComponents() const;
    std::vector<wxString> GetSelectedComponentIds() const;
    bool SelectionInUserGroups() const;

    /// Sets the popup menu's items as the rules say for the selection.
    void UpdateMenuEnabling();
    /// The one place the popup menu's commands (and the Delete key) arrive.
    void RunMenuCommand(int id);
    void ShowFullView();
    /// The selected component's properties, read-only, in the import dialog.
    void OnProperties();
    /// Imports one dropped file without the dialog: with the remembered
    /// settings (`useDialogSettings`) or with its own name and the selection.
    void ImportDroppedFile(const wxString& path, bool useDialogSettings, PreflightSkipAnswer* preflightAnswer = nullptr);
    void LocateComponent();
    void OnOpenComponent();

    // The component actions (each selected row, or the first one).
    /// Removes the selected components from the shown ad, when none is placed.
    void UnassociateSelected();
    void UnassociateFromInternetAd();
    void UnassociateFromPrintAd();
    void SendSelectedForPreflight();
    void OnUseOriginal();
    void OpenPreflightLog();
    /// The status dialog for Mark Art Usable or Reactivate.
    void OnMarkArtUsable();
    void OnReactivate();
    void OnAutoProcessCameraReady();
    void OnRegeneratePreview();

    CComponentsModel& Model() { return *m_model; }
    wxNotebook* Notebook() const { return m_notebook; }
    CKvListCtrl* List(int page) const;
    wxListCtrl* LargeList() const { return m_large; }
    wxMenu* Menu() const { return m_menu.get(); }
    const AdReference& ShownAd() const { return m_ad; }

private:
    /// A row's picture at the three pages' sizes, read from its file once.
    struct Picture
    {
        CPictureSource source;
        wxImage small, medium, large;
    };

    CComponentsPane(wxWindow* parent, SelectionInGroups selectionInGroups);
    void CreateControls();
    CPictureSet& PictureSet();
    void BuildThumbnails();
    /// Image list of page 0 or 1: the three header pictures, then the page's rows' pictures.
    void UpdateRowThumbnails(int page);
    int AddPicture(const CPictureSource& source, const wxImage& image);

    void OnColumnClick(int page, int col);
    void OnColumnEndDrag(wxGridSizeEvent& event);
    void OnGridActivated(wxGridEvent& event);
    void OnGridRightClick(wxGridEvent& event);
    void OnLargeActivated(wxListEvent& event);
    void OnLargeRightClick(wxListEvent& event);
    void OnListKeyDown(wxKeyEvent& event);
    void OnPageChanged(wxBookCtrlEvent& event);
    void OnMenu(wxCommandEvent& event);
    void OnMoveColumnCommand(wxCommandEvent& event);
    void OnComponentImported(wxCommandEvent& event);
    void OnStatusChanged(wxCommandEvent& event);
    void PopUpMenu();

    wxNotebook* m_notebook = nullptr;
    CKvListCtrl* m_lists[2] = {nullptr, nullptr};
    wxListCtrl* m_large = nullptr;
    std::unique_ptr<wxImageList> m_images[2];
    wxImageList* m_largeImages = nullptr;
    std::unique_ptr<wxMenu> m_menu;
    std::unique_ptr<CComponentsModel> m_model;
    wxStaticText* m_notRead = nullptr;
    // The layout as made from the stored text: written back only when it
    // differs, so a layout the user never changed keeps its stored text.
    wxString m_layoutAsMade;
    std::vector<Picture> m_pictures;
    std::unique_ptr<CPictureSet> m_pictureSet;
    AdReference m_ad;
    SelectionInGroups m_selectionInGroups;
    bool m_largeFilled = false;
};
