#pragma once
/// "Import Component": one file about to become a component (dropped on the
/// Components page, mode 0, or named in a plug-in's import request, mode 2),
/// or an existing component's properties (mode 5, read-only). The rules live
/// in src/components (ImportIntake, ImportAssociations, ImportSave,
/// AdNumberLookup); this window shows the fields and routes the buttons.
#include "Common/Db/CAssociatedAdInfo.h"
#include "Common/Db/CComponentFileInfo.h"
#include "src/components/DroppedFileImport.h"
#include "src/components/ImportAssociations.h"

#include <wx/dialog.h>
#include <wx/image.h>

#include <cstdint>
#include <vector>

class CImportRequest;
class CScrolledControls;
class wxBitmapButton;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxComboBox;
class wxStaticBitmap;
class wxStaticText;
class wxTextCtrl;

class CImportDlg : public wxDialog, public IImportAssocOwner
{
public:
    /// `listeners` get command 7777 after an import; `kind` is the mode
    /// (0 drop, 2 ad import, 5 properties).
    CImportDlg(wxWindow* parent, std::vector<wxEvtHandler*> listeners, int kind, long style);
    ~CImportDlg() override;

    /// Ad import: the request's ad, its group and customer. False when they
    /// could not be read (the box told why): the file is not to be imported.
    bool LoadAdContext(const CImportRequest& request);
    /// Drop: the selected ads' numbers, customers (names and account ids as
    /// collected), their group and entries.
    void SetupForDrop(const CDropTargets& targets);
    /// Properties: shows the component read-only and runs the dialog.
    int RunForComponent(const CComponentFileInfo& component, int rowIndex);

    /// Checks the file, may settle it without showing the dialog, else runs
    /// the dialog. 5100 imported, 5 the checksum is known (the id names the
    /// component), 0 an existing component was reused, 2 Cancel All, 3
    /// Import All, -1 refused, -98 declined, -99 missing or not associated,
    /// 5101 cancelled.
    int LoadFile(const wxString& path, wxString& componentIdText, wxString& fileServerPath, long userId,
                 std::vector<CAssociatedAdInfo>& adContexts, int moreFiles);
    /// Offers an existing component of the same checksum for association
    /// with `ads`: -98 declined, -99 nothing to associate or a link failed,
    /// else 5 (`wantFive`) or 0. A link's failure is told by its own box,
    /// and `failureTold` (when given) is set then.
    static int CheckDuplicateCrc(const wxString& fileName, const wxString& componentId, const wxString& groupId,
                                 const wxString& graphicTypeId, wxString& filePath,
                                 const std::vector<CAssociatedAdInfo>& ads, bool wantFive,
                                 bool* failureTold = nullptr);
    /// After LoadFile answered -99: whether a box already told why (a link
    /// that failed), so that the caller adds none.
    bool LinkFailureTold() const { return m_linkFailureTold; }
    /// Whether LoadFile's -99 meant that nothing stood at the path.
    bool SourceGone() const { return m_sourceGone; }

    /// Size, times, width and depth of a file for its component record: EPS
    /// and PDF boxes in points, pictures in pixels (a CMYK JPEG or a PSD
    /// measured on its preview JPEG), "0" when unknown. False when the file
    /// is of a kind whose picture is read (ImportReadsPicture) and its
    /// picture cannot be read: no component is made of it. False also when
    /// the user ended its reading (ShareCancelled), which is no damage.
    static bool MeasureFile(const wxString& filePath, const wxString& extension, int colourContent,
                            const wxString& previewPath, CComponentFileInfo& record);

    /// The temporary JPEG a component of this kind is previewed from (PDF
    /// and EPS rendered, an EPS's own TIFF preview when that fails, PSD and
    /// CMYK JPEG converted); `previewPath` stays empty for other kinds or on failure.
    /// A page too large to draw (TooLarge, with its line) or a drawing the
    /// user ended (Cancelled) makes no preview, and no stand-in is taken.
    static ImportMeasure MakeImportPreview(const wxString& filePath, const wxString& extension, int colourContent,
                                           wxString& previewPath);
    /// Both of the above, as an import without the dialog needs them:
    /// Unreadable where MeasureFile answers false.
    static ImportMeasure MeasureWithPreview(const wxString& filePath, const wxString& extension, int colourContent,
                                            CComponentFileInfo& record, wxString& previewPath);

    /// False when what the dialog would show could not be read.
    bool ShowComponent(const CComponentFileInfo& component);
    void SetReadOnly();
    /// False when the ad's camera-ready mark could not be read.
    bool ShowPreview();

    // IImportAssocOwner
    CImportAssocData& AssocData() override { return m_assoc; }
    void ShowFirstAssociation() override;

    void OnSaveImport(wxCommandEvent& event);
    void OnImportAll(wxCommandEvent& event);
    void OnCancelAll(wxCommandEvent& event);
    void OnAdvancedAssociation(wxCommandEvent& event);
    void OnAdLookup(wxCommandEvent& event);
    void OnCustomerLookup(wxCommandEvent& event);
    void OnProductionGroupChanged(wxCommandEvent& event);
    void OnCameraReady(wxCommandEvent& event);
    bool IsCustomerAssociated(const wxString& customerId) const { return m_assoc.IsCustomerAssociated(customerId); }

    // For tests and the association dialog.
    int Mode() const { return m_mode; }
    wxTextCtrl* NameText() const { return m_nameText; }
    wxTextCtrl* DescriptionText() const { return m_descriptionText; }
    wxTextCtrl* NotesText() const { return m_notesText; }
    wxTextCtrl* AdNumberText() const { return m_adNumberText; }
    wxTextCtrl* CustomerText() const { return m_customerText; }
    wxCheckBox* CameraReadyCheck() const { return m_cameraReadyCheck; }
    wxChoice* ProductionGroupChoice() const { return m_productionGroupChoice; }
    wxComboBox* StatusCombo() const { return m_statusCombo; }
    wxButton* ImportButton() const { return m_importButton; }
    wxButton* ImportAllButton() const { return m_importAllButton; }
    wxButton* CancelAllButton() const { return m_cancelAllButton; }
    wxButton* AdvancedAssociationButton() const { return m_advancedAssociationButton; }
    wxStaticBitmap* PreviewBitmap() const { return m_previewBitmap; }
    wxStaticText* SizeLabel() const { return m_sizeLabel; }
    const wxString& FilePath() const { return m_filePath; }
    /// What a message calls the file being imported: what the user gave.
    wxString ShownFileName() const;
    const wxString& PreviewFilePath() const { return m_previewFilePath; }
    const wxString& ComponentId() const { return m_assoc.componentId; }
    const wxString& ContextProdGroupId() const { return m_contextProdGroupId; }

private:
    void CreateControls();
    /// Sizes the dialog to its page, within the screen's work area, and centres it.
    void FitToScreen();
    void SelectGroupById(const wxString& groupId);
    void PresetStatus();
    void SelectStatusById(int32_t statusId);
    /// The id carried by the selected status; -1 for "None" or none.
    int32_t SelectedStatusId() const;
    wxString SelectedGroupId() const;
    /// The ad a plug-in's request named, as an association.
    CAssociatedAdInfo ContextAd() const;
    void ShowPicture(const wxImage& picture);
    void MoveToSingleFileButtons();

    std::vector<wxEvtHandler*> m_listeners;
    wxButton* m_importButton = nullptr;
    wxButton* m_cancelButton = nullptr;
    wxButton* m_advancedAssociationButton = nullptr;
    wxButton* m_importAllButton = nullptr;
    wxButton* m_cancelAllButton = nullptr;
    wxBitmapButton* m_adLookupButton = nullptr;
    wxBitmapButton* m_customerLookupButton = nullptr;
    wxString m_filePath;
    /// What the user named the file by (a web address for its download).
    wxString m_shownName;
    /// The name of the file as it came (the one its web address names).
    wxString m_cameBy;
    wxString m_previewFilePath;
    wxString m_fileExtension;
    wxStaticText* m_dateCreatedLabel = nullptr;
    wxStaticText* m_dateModifiedLabel = nullptr;
    wxStaticText* m_dateAccessedLabel = nullptr;
    wxStaticText* m_userCreatedLabel = nullptr;
    wxStaticText* m_userModifiedLabel = nullptr;
    wxStaticText* m_userAccessedLabel = nullptr;
    wxStaticText* m_sizeLabel = nullptr;
    wxStaticText* m_fileSizeLabel = nullptr;
    wxComboBox* m_statusCombo = nullptr;
    wxTextCtrl* m_adNumberText = nullptr;
    wxTextCtrl* m_customerText = nullptr;
    wxTextCtrl* m_notesText = nullptr;
    wxTextCtrl* m_descriptionText = nullptr;
    wxTextCtrl* m_nameText = nullptr;
    wxChoice* m_productionGroupChoice = nullptr;
    wxCheckBox* m_cameraReadyCheck = nullptr;
    wxCheckBox* m_neverDeleteCheck = nullptr;
    wxStaticBitmap* m_previewBitmap = nullptr;
    CScrolledControls* m_page = nullptr;
    CImportAssocData m_assoc;
    uint32_t m_fileCrc = 0;
    wxString m_contextProdGroupId;
    wxString m_contextAdId;
    wxString m_contextAdNumber;
    wxString m_contextColourTypeId;
    wxString m_contextCustomerId;
    wxString m_importedFilePath;
    int m_contextIsPreprint = 0;
    int m_contextIsInternet = 0;
    int m_colourContent = -2;
    CComponentFileInfo m_componentFile;
    int m_componentRowIndex = -1;
    int m_fileUserId = -1;
    int m_result = -1;
    bool m_linkFailureTold = false;
    bool m_sourceGone = false;
    int m_mode = 0;
    wxImage m_noPreview;
};
