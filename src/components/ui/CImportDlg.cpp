#include "src/components/ui/CImportDlg.h"
#include "Common/DialogCommon/ControlNames.h"
#include "platform/AsciiCase.h"
#include "Common/Db/WebserviceErrors.h"

#include "Common/Base/CommandIds.h"
#include "Common/Base/Prompt.h"
#include "Common/Base/SessionState.h"
#include "Common/DialogCommon/CImageUtils.h"
#include "Common/DialogCommon/ImageLoading.h"
#include "Common/DialogCommon/ScrolledControls.h"
#include "Common/DialogCommon/StoredText.h"
#include "Common/DialogCommon/ToolkitSizes.h"
#include "Common/Files/ShareFiles.h"
#include "Common/Graphics/CGhostscript.h"
#include "Common/Graphics/CJpegCodec.h"
#include "Common/Graphics/CPSDDevice.h"
#include "Common/Graphics/EpsPreview.h"
#include "Common/Graphics/PictureBounds.h"
#include "Common/Log/CLogWriter.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/Prefs/CUtilsLists.h"
#include "Common/Prefs/NumberTexts.h"
#include "Common/Prefs/PrefsState.h"
#include "Common/Prefs/SettingNumbers.h"
#include "Common/RefData/CGraphicTypeTbl.h"
#include "Common/RefData/CKVComponentStatusTbl.h"
#include "Common/RefData/CKvProdGroupUsersTbl.h"
#include "Common/RefData/CUsrUsersTbl.h"
#include "Common/Session/CUtilsDb.h"
#include "Common/Session/ComponentChecks.h"
#include "Common/Session/ComponentFolders.h"
#include "Common/Session/SharedLookups.h"
#include "Common/Text/CodePage.h"
#include "Common/Text/NumberText.h"
#include "src/Dialogs/CAdNumLookupDlg.h"
#include "src/components/AdNumberLookup.h"
#include "src/components/ComponentAssociations.h"
#include "src/components/ComponentImport.h"
#include "src/components/ComponentSizeCheck.h"
#include "src/components/ComponentStatusChange.h"
#include "src/components/ImportAdContext.h"
#include "src/components/ImportEngineCalls.h"
#include "src/components/ImportIntake.h"
#include "webservice/WsSettlingCalls.h"
#include "src/components/ImportSave.h"
#include "src/components/ui/CAdvAssocDlg.h"
#include "src/components/ui/ComponentPictures.h"
#include "src/customers/ui/CCustSearchDlg.h"
#include "src/layoutapps/PluginRequests.h"
#include "src/lists/ui/StatusIcons.h"
#include "src/lists/ui/wxOvalBitmapLabel.h"
#include "platform/WallTime.h"
#include "platform/FileTimes.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/display.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/statbmp.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <memory>

namespace
{
const int ID_IMPORT_AD_LOOKUP = 1001;
const int ID_IMPORT_CUSTOMER_LOOKUP = 1002;
const int ID_IMPORT_ADVANCED = 1003;
const int ID_IMPORT_GROUP = 1005;
const int ID_IMPORT_ALL = 1006;
const int ID_IMPORT_CANCEL_ALL = 1007;
const int ID_IMPORT_CAMERA_READY = 1008;
const int ID_IMPORT_NEVER_DELETE = 1009;

const int kImportResultCancelAll = 2;
const int kImportResultImportAll = 3;

/// The status id an item of the status box carries.
class CImportStatusIdData : public wxClientData
{
public:
    explicit CImportStatusIdData(int32_t id) : id(id) {}
    int32_t id;
};

wxString ImportGroupNameById(const wxString& groupId)
{
    // Read whole where the id came in (the rows, the ad's context); one that
    // is none here names no group rather than the one its low bits name.
    int32_t id = 0;
    if (!ParseDbInteger(groupId, id))
        return wxString();
    const wxString* name = CKvProdGroupUsersTbl::Instance()->GetName(id);
    return name ? *name : wxString();
}

wxString ImportStatusName(int32_t id)
{
    const wxString* name = CKVComponentStatusTbl::Instance()->GetName(id);
    return name ? *name : wxString();
}

wxString ImportUserName(int32_t id)
{
    return CUsrUsersTbl::Instance()->GetFirstLastName(id);
}

/// The import's news to a listener: the new component's id and the picture
/// to draw its row from. It holds the dialog's preview until the last copy is
/// done with.
class CImportDoneEvent : public wxCommandEvent
{
public:
    CImportDoneEvent(const wxString& text, std::shared_ptr<const wxString> preview)
        : wxCommandEvent(wxEVT_MENU, KV_ID_COMPONENT_IMPORT_DONE), m_preview(std::move(preview))
    {
        SetString(text);
    }
    wxEvent* Clone() const override { return new CImportDoneEvent(*this); }

private:
    std::shared_ptr<const wxString> m_preview;
};

void DropImportPreview(wxString& previewPath)
{
    if (!previewPath.empty())
        wxRemoveFile(previewPath);
    previewPath.clear();
}

/// The first 840 bytes of a text file, cut at the first zero byte.
wxString ReadImportTextHead(const wxString& path)
{
    std::string text;
    if (!CShareFileReader(path).ReadHead(text, 840))
        return wxString();
    const size_t zero = text.find('\0');
    if (zero != std::string::npos)
        text.resize(zero);
    return FromSystemCodePage(text);
}
} // namespace

CImportDlg::CImportDlg(wxWindow* parent, std::vector<wxEvtHandler*> listeners, int kind, long style)
    : wxDialog(parent, wxID_ANY, _("Import Component"), wxDefaultPosition, wxDefaultSize, style),
      m_listeners(std::move(listeners)), m_mode(kind)
{
    const wxIcon icon = LoadProgramIcon("kestrova.ico");
    if (icon.IsOk())
        SetIcon(icon);
    m_noPreview = LoadProgramImage("nopreview.gif");
    CreateControls();

    const std::vector<wxString>& groups = CKvProdGroupUsersTbl::Instance()->GetGroupNames();
    for (const wxString& name : groups)
        m_productionGroupChoice->Append(name);
    if (!groups.empty())
        m_productionGroupChoice->SetSelection(0);

    std::vector<const wxString*> names;
    std::vector<int32_t> ids;
    CKVComponentStatusTbl::Instance()->GetNamesAndIds(names, ids);
    for (size_t i = 0; i < names.size(); ++i)
        m_statusCombo->Append(*names[i], new CImportStatusIdData(ids[i]));

    m_importAllButton->Hide();
    m_cancelAllButton->Hide();
    if (m_mode == kImportModeDrop)
    {
        m_advancedAssociationButton->Hide();
        m_customerLookupButton->Hide();
        m_adLookupButton->Hide();
        m_productionGroupChoice->Disable();
    }
    else if (m_mode == kImportModeAdImport)
        m_productionGroupChoice->Disable();
    FitToScreen();

    Bind(wxEVT_BUTTON, &CImportDlg::OnSaveImport, this, wxID_OK);
    Bind(wxEVT_BUTTON, &CImportDlg::OnImportAll, this, ID_IMPORT_ALL);
    Bind(wxEVT_BUTTON, &CImportDlg::OnCancelAll, this, ID_IMPORT_CANCEL_ALL);
    Bind(wxEVT_BUTTON, &CImportDlg::OnAdvancedAssociation, this, ID_IMPORT_ADVANCED);
    Bind(wxEVT_BUTTON, &CImportDlg::OnAdLookup, this, ID_IMPORT_AD_LOOKUP);
    Bind(wxEVT_BUTTON, &CImportDlg::OnCustomerLookup, this, ID_IMPORT_CUSTOMER_LOOKUP);
    Bind(wxEVT_CHOICE, &CImportDlg::OnProductionGroupChanged, this, ID_IMPORT_GROUP);
    Bind(wxEVT_CHECKBOX, &CImportDlg::OnCameraReady, this, ID_IMPORT_CAMERA_READY);
}

CImportDlg::~CImportDlg()
{
    // The preview was made for this dialog alone: shown by nothing once it
    // goes, unless an import handed it on.
    DropImportPreview(m_previewFilePath);
}

void CImportDlg::CreateControls()
{
    // The controls stand on a page that scrolls where the screen's work area
    // is smaller than the dialog.
    m_page = new CScrolledControls(this);
    wxWindow* const page = m_page->Controls();
    wxFont bold = wxNORMAL_FONT->Bold();
    // Captions take their own width: GTK's fonts are wider than the fixed
    // layout allows, so each field starts after its caption.
    auto caption = [&](const wxString& text, int x, int y, bool isBold = true) {
        auto* label = new CFieldLabel(page, wxID_STATIC, text, wxPoint(x, y));
        if (isBold)
        {
            label->SetFont(bold);
            const wxSize text = label->GetTextExtent(label->GetLabel());
            label->SetSize(text.x + 4, std::max(text.y, label->GetSize().y));
        }
        return label;
    };
    auto rightOf = [](wxWindow* w, int gap) { return w->GetPosition().x + w->GetSize().x + gap; };
    auto value = [&](int x, int y, int w) {
        return new CPlainText(page, wxID_STATIC, wxString(), wxPoint(x, y), wxSize(w, -1), wxST_NO_AUTORESIZE);
    };
    auto section = [&](const wxString& text, const char* image, int x, int y, int w) {
        wxIcon icon;
        const wxBitmap picture = LoadProgramBitmap(image, 16);
        icon.CopyFromBitmap(picture);
        // The header adds its margins (2 on each side and 1) to the fixed
        // width: headers side by side end where the next one begins.
        new wxOvalBitmapLabel(page, wxID_STATIC, text, icon, wxPoint(x, y), w - 5, 15, wxBORDER_NONE, bold);
    };

    CFieldLabel* nameCaption = caption(_("Name :"), 10, 9, false);
    m_nameText = new wxTextCtrl(page, wxID_ANY, wxString(), wxPoint(rightOf(nameCaption, 5), 5), wxSize(140, -1));
    nameCaption->Names(m_nameText);
    m_nameText->SetMaxLength(kImportNameLength);
    CFieldLabel* descriptionCaption = caption(_("Description :"), rightOf(m_nameText, 12), 9, false);
    const int descriptionX = rightOf(descriptionCaption, 5);
    m_descriptionText =
        new wxTextCtrl(page, wxID_ANY, wxString(), wxPoint(descriptionX, 5), wxSize(675 - descriptionX, -1));
    descriptionCaption->Names(m_descriptionText);
    m_descriptionText->SetMaxLength(kImportNameLength);
    new wxStaticLine(page, wxID_STATIC, wxPoint(10, 40), wxSize(665, 2));
    section(_("Component Information"), "Comp_Info.gif", 10, 46, 420);
    section(_("Component Attributes"), "ImageAttr.gif", 430, 46, 250);
    const wxString dateCaptions[] = {_("Date Created:"), _("Date Modified:"), _("Date Accessed:"), _("Size") + " : "};
    const wxString userCaptions[] = {_("User Created : "), _("User Modified : "), _("User Accessed : "),
                                     _("File size:")};
    wxStaticText** dateValues[] = {&m_dateCreatedLabel, &m_dateModifiedLabel, &m_dateAccessedLabel, &m_sizeLabel};
    wxStaticText** userValues[] = {&m_userCreatedLabel, &m_userModifiedLabel, &m_userAccessedLabel,
                                   &m_fileSizeLabel};
    std::vector<wxStaticText*> dateLabels, userLabels;
    for (int i = 0; i < 4; ++i)
        dateLabels.push_back(caption(dateCaptions[i], 15, 68 + 20 * i));
    int dateValueX = 0;
    for (wxStaticText* label : dateLabels)
        dateValueX = std::max(dateValueX, rightOf(label, 6));
    const int userCaptionX = dateValueX + 78;
    for (int i = 0; i < 4; ++i)
    {
        *dateValues[i] = value(dateValueX, 68 + 20 * i, 75);
        userLabels.push_back(caption(userCaptions[i], userCaptionX, 68 + 20 * i));
    }
    int userValueX = 0;
    for (wxStaticText* label : userLabels)
        userValueX = std::max(userValueX, rightOf(label, 6));
    for (int i = 0; i < 4; ++i)
        *userValues[i] = value(userValueX, 68 + 20 * i, std::max(430 - userValueX, 60));
    CFieldLabel* statusCaption = caption(_("Status:"), 435, 72);
    CFieldLabel* neverCaption = caption(_("Never Delete"), 435, 106);
    const int attributeX = std::max(rightOf(statusCaption, 8), rightOf(neverCaption, 8));
    m_statusCombo = new wxComboBox(page, wxID_ANY, wxString(), wxPoint(attributeX, 66), wxSize(675 - attributeX, -1),
                                   0, nullptr, wxCB_READONLY | wxCB_SORT);
    m_neverDeleteCheck = new wxCheckBox(page, ID_IMPORT_NEVER_DELETE, wxString(), wxPoint(attributeX, 104));
    statusCaption->Names(m_statusCombo);
    neverCaption->Names(m_neverDeleteCheck);
    new wxStaticLine(page, wxID_STATIC, wxPoint(10, 152), wxSize(665, 2));
    section(_("Component Associations"), "Association.gif", 10, 160, 380);
    section(_("Component Preview"), "Preview.gif", 390, 160, 290);
    CFieldLabel* adNumberCaption = caption(_("Ad Number :"), 15, 188);
    m_adNumberText = new wxTextCtrl(page, wxID_ANY, wxString(), wxPoint(140, 182), wxSize(140, -1));
    adNumberCaption->Names(m_adNumberText);
    CFieldLabel* customerCaption = caption(_("Customer :"), 15, 220);
    m_customerText =
        new wxTextCtrl(page, wxID_ANY, wxString(), wxPoint(140, 214), wxSize(140, -1), wxTE_READONLY);
    customerCaption->Names(m_customerText);
    const wxBitmap lookup = LoadProgramBitmap("Lookup.gif", 16);
    const wxBitmap lookupDisabled = LoadProgramBitmap("Lookupdisable.gif", 16);
    m_adLookupButton = new wxBitmapButton(page, ID_IMPORT_AD_LOOKUP, lookup, wxPoint(290, 182), wxSize(30, 28),
                                          wxBU_AUTODRAW | wxBU_EXACTFIT);
    m_customerLookupButton = new wxBitmapButton(page, ID_IMPORT_CUSTOMER_LOOKUP, lookup, wxPoint(290, 214),
                                                wxSize(30, 28), wxBU_AUTODRAW | wxBU_EXACTFIT);
    for (wxBitmapButton* button : {m_adLookupButton, m_customerLookupButton})
    {
        button->SetBitmapDisabled(lookupDisabled);
        button->SetToolTip(_("Lookup for matching values"));
    }
    NameControl(m_adLookupButton, _("Look Up Ad Number"));
    NameControl(m_customerLookupButton, _("Look Up Customer"));
    m_cameraReadyCheck = new wxCheckBox(page, ID_IMPORT_CAMERA_READY, _("Camera Ready"), wxPoint(15, 252));
    m_cameraReadyCheck->SetFont(bold);
    m_cameraReadyCheck->SetSize(CheckBoxWidth(m_cameraReadyCheck), -1);
    m_advancedAssociationButton = new wxButton(page, ID_IMPORT_ADVANCED, _("Advance Association ..."),
                                               wxPoint(std::max(140, rightOf(m_cameraReadyCheck, 10)), 248));
    section(_("Notes"), "notes.gif", 10, 282, 380);
    m_notesText = new wxTextCtrl(page, wxID_ANY, wxString(), wxPoint(15, 302), wxSize(360, 50));
    // Under its section's heading.
    NameControl(m_notesText, _("Notes"));
    m_previewBitmap = new wxStaticBitmap(page, wxID_ANY, wxBitmap(m_noPreview.IsOk() ? m_noPreview : wxImage(1, 1)),
                                         wxPoint(395, 190), wxSize(270, 160));
    new wxStaticLine(page, wxID_STATIC, wxPoint(10, 360), wxSize(665, 2));
    CFieldLabel* groupCaption = caption(_("Production Groups :"), 10, 374, false);
    m_productionGroupChoice =
        new wxChoice(page, ID_IMPORT_GROUP, wxPoint(rightOf(groupCaption, 5), 368), wxSize(150, -1));
    groupCaption->Names(m_productionGroupChoice);
    m_importButton = new wxButton(page, wxID_OK, _("Import"), wxPoint(300, 368), wxSize(85, -1));
    m_cancelButton = new wxButton(page, wxID_CANCEL, _("&Cancel"), wxPoint(390, 368), wxSize(85, -1));
    m_importAllButton = new wxButton(page, ID_IMPORT_ALL, _("Import All"), wxPoint(480, 368), wxSize(85, -1));
    m_cancelAllButton = new wxButton(page, ID_IMPORT_CANCEL_ALL, _("Cancel All"), wxPoint(570, 368), wxSize(85, -1));

    // The page holds every control with a margin to the right and below.
    wxSize content;
    for (wxWindow* child : page->GetChildren())
        content.IncTo(wxSize(child->GetRect().GetRight() + 11, child->GetRect().GetBottom() + 13));
    page->SetMinSize(content);
    m_page->SetScrollRate(10, 10);
    m_page->FitControls();
}

void CImportDlg::FitToScreen()
{
    // The designed size where the work area of the screen holds it (with the
    // window manager's frame, known from the main window before this
    // dialog's own first show), else the work area.
    wxWindow* owner = GetParent() ? wxGetTopLevelParent(GetParent()) : nullptr;
    const wxRect area = wxDisplay(owner ? owner : static_cast<wxWindow*>(this)).GetClientArea();
    wxSize inside = m_page->GetVirtualSize();
    inside.DecTo(area.GetSize() - FrameOf(this));
    SetInsideSize(this, inside);
    Centre(wxBOTH);
}


// ---- Modes -----------------------------------------------------------------------------

bool CImportDlg::LoadAdContext(const CImportRequest& request)
{
    m_contextAdNumber = FromSystemCodePage(request.m_order);
    m_contextIsPreprint = request.m_isPrePrint;
    const wxString customerName = FromSystemCodePage(request.m_customerName);
    const ImportAdContext context = LoadImportAdContext(m_contextAdNumber, m_contextIsPreprint != 0);
    if (!context.read)
    {
        KVLOG("Plug-in import not done, the ad could not be read", m_contextAdNumber);
        return false;
    }
    m_contextProdGroupId = context.prodGroupId;
    m_contextAdId = context.adId;
    m_contextCustomerId = context.customerId;
    m_contextColourTypeId = context.colourTypeId;
    m_adNumberText->ChangeValue(m_contextAdNumber);
    m_customerText->ChangeValue(customerName);
    m_assoc.selectedCustomerId = m_contextCustomerId;
    m_assoc.assocCustomerIds.Add(m_contextCustomerId);
    SelectGroupById(m_contextProdGroupId);
    return true;
}

void CImportDlg::SetupForDrop(const CDropTargets& targets)
{
    // The customers' account ids are those the targets were collected with:
    // read again, a failed read would make the component without its customer.
    const wxArrayString& adNumbers = targets.adNumbers;
    const auto accountOf = [&](size_t i) {
        return i < targets.customerAccountIds.size() ? targets.customerAccountIds[i] : wxString();
    };
    if (!adNumbers.empty())
    {
        m_adNumberText->ChangeValue(adNumbers[0]);
        m_customerText->ChangeValue(targets.customerNames.empty() ? wxString() : targets.customerNames[0]);
        m_assoc.selectedCustomerId = accountOf(0);
        m_contextAdNumber = adNumbers[0];
        if (!targets.ads.empty())
        {
            m_contextIsPreprint = targets.ads[0].isPreprint ? 1 : 0;
            m_contextIsInternet = targets.ads[0].isInternet ? 1 : 0;
        }
    }
    for (size_t i = 0; i < adNumbers.size(); ++i)
    {
        m_assoc.assocAdNumbers.Add(adNumbers[i]);
        const wxString id = accountOf(i);
        if (!m_assoc.IsCustomerAssociated(id))
            m_assoc.assocCustomerIds.Add(id);
    }
    m_assoc.assocAds = targets.ads;
    m_contextProdGroupId = targets.productionGroupId;
    SelectGroupById(targets.productionGroupId);
    PresetStatus();
}

int CImportDlg::RunForComponent(const CComponentFileInfo& component, int rowIndex)
{
    m_importButton->Move(500, 368);
    m_cancelButton->Move(590, 368);
    m_importAllButton->Hide();
    m_cancelAllButton->Hide();
    m_componentFile = component;
    m_componentRowIndex = rowIndex;
    if (!ShowComponent(m_componentFile))
        return wxID_CANCEL;
    return ShowModal();
}

bool CImportDlg::ShowComponent(const CComponentFileInfo& comp)
{
    m_assoc.componentFileStatus = comp.fileStatusText;
    m_assoc.componentId = comp.id;
    wxImage picture;
    bool asset = true;
    const int32_t type = CGraphicTypeTbl::Instance()->FindByExtension(comp.extension, asset);
    if (comp.extension.empty() || type != -1)
    {
        picture = m_noPreview;
        if (asset && type != -1)
        {
            if (!GetFileTypeIcon(comp.extension, picture))
                picture = m_noPreview;
        }
        else
        {
            wxString original, lowRes;
            const wxString folder = BuildComponentFilePath(comp.productionGroupName, comp.id, &original, &lowRes);
            bool loaded = false;
            if (!folder.empty())
            {
                const wxString format = AsciiLower(comp.extensionUpper);
                wxString file;
                if (format == "pdf" || format == "eps" || format == "txt" || format == "text" || format == "jpeg" ||
                    format == "jpg" || format == "psd")
                    file = lowRes + comp.id + ".jpg";
                else if (!format.empty())
                    file = lowRes + comp.id + "." + comp.extension;
                else
                    file = original + comp.id;
                wxImage found;
                if (LoadShareImage(file, found))
                {
                    picture = found;
                    loaded = true;
                }
            }
            if (!loaded)
            {
                const wxString format = AsciiLower(comp.extensionUpper);
                if (format == "pdf")
                    picture = GetStatusBitmap(8).ConvertToImage();
                else if (format == "eps")
                    picture = GetStatusBitmap(9).ConvertToImage();
            }
        }
    }
    m_sizeLabel->SetLabel(FormatComponentSizeText(comp.extension, comp.width, comp.depth));
    m_fileSizeLabel->SetLabel(FormatFileSizeKb(comp.size));
    // Stored by another client or an older version, they may be longer than
    // a new component's: shown whole.
    ShowStoredText(m_nameText, kImportNameLength, comp.name);
    ShowStoredText(m_descriptionText, kImportNameLength, comp.description);
    m_notesText->ChangeValue(comp.notes);
    m_userCreatedLabel->SetLabelText(ImportUserName(comp.creatingUserId));
    m_userModifiedLabel->SetLabelText(ImportUserName(comp.lastModifyUserId));
    m_userAccessedLabel->SetLabelText(ImportUserName(comp.lastAccessUserId));
    auto date = [](const wxDateTime& d) { return WallTime::Format(d, "%x"); };
    m_dateCreatedLabel->SetLabel(date(comp.dateCreated));
    m_dateModifiedLabel->SetLabel(date(comp.dateLastModified));
    m_dateAccessedLabel->SetLabel(date(comp.dateLastAccessed));
    // The component's own group and status, whatever the lists hold: a
    // group the user is not in, or a status removed from the table, shows
    // as such, never as the list's first group or as "None".
    ShowStoredChoice(m_productionGroupChoice, PropertiesGroupChoices(comp.productionGroupName,
                                                                     CKvProdGroupUsersTbl::Instance()->GetGroupNames()));
    m_productionGroupChoice->Disable();
    std::vector<const wxString*> statusNames;
    std::vector<int32_t> statusIds;
    CKVComponentStatusTbl::Instance()->GetNamesAndIds(statusNames, statusIds);
    std::vector<wxString> names;
    for (const wxString* name : statusNames)
        names.push_back(name ? *name : wxString());
    const CStoredChoice statuses = PropertiesStatusChoices(comp.statusId, names, statusIds);
    const std::vector<int> places = ShowStoredChoice(m_statusCombo, statuses);
    for (size_t i = 0; i < places.size(); ++i)
    {
        int32_t id = 0;
        if (places[i] != wxNOT_FOUND && ParseDbInteger(statuses.Entries()[i].value, id))
            m_statusCombo->SetClientObject(static_cast<unsigned>(places[i]), new CImportStatusIdData(id));
    }
    m_neverDeleteCheck->SetValue(comp.neverDeleteFlag == 1);
    ShowPicture(picture);
    if (m_mode == kImportModeProperties)
    {
        SetTitle(_("Properties"));
        m_advancedAssociationButton->Disable();
        m_adNumberText->ChangeValue(comp.adNumber);
        m_customerText->ChangeValue(comp.printColumnText12);
        SetReadOnly();
        // A mark that could not be read is not shown as none: no properties
        // on a guess (the failure box told why).
        const CameraReadyLookup mark = comp.adNumber.empty()
                                           ? CameraReadyLookup::None
                                           : CountCameraReadyComponents(comp.adNumber, comp.adIsPreprint, 0, comp.id);
        if (mark == CameraReadyLookup::Failed)
            return false;
        m_cameraReadyCheck->SetValue(mark == CameraReadyLookup::Attached);
    }
    return true;
}

void CImportDlg::SetReadOnly()
{
    for (wxWindow* w : std::initializer_list<wxWindow*>{
             m_adNumberText, m_customerText, m_nameText, m_notesText, m_statusCombo, m_descriptionText,
             m_productionGroupChoice, m_adLookupButton, m_customerLookupButton, m_cameraReadyCheck,
             m_neverDeleteCheck})
        w->Disable();
    m_importButton->SetLabel(_("&OK"));
}

// ---- Small handlers --------------------------------------------------------------------

void CImportDlg::OnCancelAll(wxCommandEvent&)
{
    EndModal(kImportResultCancelAll);
}

void CImportDlg::OnProductionGroupChanged(wxCommandEvent&)
{
    m_customerText->Clear();
    m_adNumberText->Clear();
    m_assoc.ClearAds();
    m_assoc.assocCustomerIds.clear();
    m_assoc.selectedCustomerId.clear();
    PresetStatus();
}

void CImportDlg::OnCameraReady(wxCommandEvent&)
{
    m_assoc.SetCameraReadyFor(m_adNumberText->GetValue(), m_cameraReadyCheck->GetValue());
}

void CImportDlg::OnCustomerLookup(wxCommandEvent&)
{
    CCustSearchDlg search(this, false);
    wxString name;
    int32_t accountId = 0;
    if (search.SetSearch(m_customerText->GetValue(), &name, &accountId, nullptr) != wxID_OK)
        return;
    if (name.empty())
    {
        m_customerText->Clear();
        m_assoc.selectedCustomerId.clear();
        return;
    }
    const wxString id = wxString::Format("%lu", static_cast<unsigned long>(static_cast<uint32_t>(accountId)));
    m_customerText->ChangeValue(GetCustomerNameByAccountId(id));
    m_assoc.selectedCustomerId = id;
}

void CImportDlg::OnAdLookup(wxCommandEvent&)
{
    wxString typed = m_adNumberText->GetValue();
    typed.Trim(true);
    CAdNumLookupDlg lookup(this, IsOracleDialect.load(), false, GetWindowStyle());
    std::vector<CAdNumLookupItem> items(1);
    items[0].adNumber = typed;
    items[0].accountId = "-1";
    if (lookup.Search(items) != wxID_OK || items.empty())
        return;
    m_adNumberText->ChangeValue(items[0].adNumber);
    m_customerText->ChangeValue(GetCustomerNameByAccountId(items[0].accountId));
    m_assoc.selectedCustomerId = items[0].accountId;
}

void CImportDlg::OnAdvancedAssociation(wxCommandEvent&)
{
    CAdvAssocDlg advanced(this, IsOracleDialect.load());
    wxString typed = m_adNumberText->GetValue();
    typed.Trim(true);
    const wxString groupName = m_productionGroupChoice->GetStringSelection();
    bool listed = m_assoc.HasAdNumber(typed);
    bool found = false;
    const CAdLookupContext context = CurrentAdLookupContext();
    if (!typed.empty() && !listed)
    {
        const CAdLookupHit hit = LookUpImportAdNumber(typed, context);
        // Unanswered, the number is not known to be invalid: nothing is added
        // and the advanced dialog stays closed.
        if (hit.readFailed)
        {
            TellAdLookupNotRead();
            return;
        }
        if (hit.found && hit.internet && m_assoc.HasAdNumber(hit.number))
            listed = true;
        else if (hit.found)
        {
            CAssociatedAdInfo entry;
            entry.adNumber = hit.number;
            entry.adId = hit.id;
            entry.colorText = hit.preprint || hit.internet ? wxString() : hit.colour;
            entry.isPreprint = hit.preprint;
            entry.isInternet = hit.internet;
            entry.isCameraReady = m_cameraReadyCheck->GetValue();
            m_assoc.assocAds.push_back(entry);
            m_assoc.assocAdNumbers.Add(entry.adNumber);
            found = true;
        }
    }
    if (!found && !typed.empty() && !listed)
    {
        ShowMessage(_("Entered AdNumber is not valid"), _("User Error"), wxOK | kPromptStayOnTop);
        return;
    }
    if (m_assoc.AddSelectedCustomer())
        m_assoc.selectedCustomerId.clear();
    // The entries carry this dialog's own camera-ready flags, not the stored ones.
    advanced.ShowAssociations(groupName, false, m_assoc.cameraReadyFormat,
                              m_assoc.cameraReadyFormat ? m_assoc.componentId : wxString(),
                              m_assoc.componentFileStatus);
}

void CImportDlg::ShowFirstAssociation()
{
    if (m_assoc.assocAds.empty())
    {
        m_adNumberText->Clear();
        m_cameraReadyCheck->SetValue(false);
    }
    else
    {
        m_adNumberText->ChangeValue(m_assoc.assocAds[0].adNumber);
        m_cameraReadyCheck->SetValue(m_assoc.assocAds[0].isCameraReady);
    }
    if (m_assoc.assocCustomerIds.empty())
        m_customerText->Clear();
    else
        m_customerText->ChangeValue(GetCustomerNameByAccountId(m_assoc.assocCustomerIds[0]));
}

void CImportDlg::OnImportAll(wxCommandEvent&)
{
    if (m_assoc.assocAds.size() > kMaxImportAssociations)
    {
        ShowMessage(_("Max 40 Ad can be associated to component at a time"), _("Import Error"),
                    wxOK | wxICON_INFORMATION | kPromptStayOnTop);
        return;
    }
    m_assoc.RebuildParallelLists();
    if (m_productionGroupChoice->GetSelection() == wxNOT_FOUND)
        return;
    const wxString groupName = m_productionGroupChoice->GetStringSelection();
    m_assoc.AddSelectedCustomer();
    if (CReadPrefs* prefs = CReadPrefs::Instance())
        prefs->SelectProdGroupByName(groupName);
    const wxString folder = GetGroupFileServerPath(groupName);
    if (folder.empty() || !ShareFolderExists(folder))
    {
        ShowMessage(_("Either file server path for selected production group doesn't exist or blank"),
                    _("Import Error"), wxOK | kPromptStayOnTop);
        m_assoc.ClearParallelLists();
        return;
    }
    if (m_nameText->IsEmpty())
    {
        m_nameText->SetFocus();
        ShowMessage(_("Name Field cannot be blank"), _("User Error"), wxOK | kPromptStayOnTop);
        m_assoc.ClearParallelLists();
        return;
    }
    if (m_notesText->GetValue().length() > 128)
    {
        if (ShowMessage(_("Notes exceeds the maximum limit of 128 characters. Truncate ?"), _("Warning"),
                        wxOK | wxCANCEL | kPromptStayOnTop) != wxOK)
        {
            m_assoc.ClearParallelLists();
            return;
        }
        m_notesText->ChangeValue(m_notesText->GetValue().Left(128));
    }
    CImportFieldValues fields;
    fields.name = m_nameText->GetValue();
    fields.notes = m_notesText->GetValue();
    fields.description = m_descriptionText->GetValue();
    fields.statusName = m_statusCombo->GetValue();
    fields.statusId = SelectedStatusId();
    fields.productionGroupName = groupName;
    fields.productionGroupId = SelectedGroupId();
    fields.neverDelete = m_neverDeleteCheck->GetValue();
    SetSharedImportRecord(BuildSharedImportRecord(m_assoc, fields));
    EndModal(kImportResultImportAll);
}

// ---- Helpers ---------------------------------------------------------------------------

void CImportDlg::SelectGroupById(const wxString& groupId)
{
    const wxString name = ImportGroupNameById(groupId);
    if (!name.empty())
        SelectShownText(m_productionGroupChoice, name);
}

void CImportDlg::PresetStatus()
{
    const int index = m_productionGroupChoice->GetSelection();
    if (index < 0 || index >= static_cast<int>(ProdGroupSettingsList.size()))
        return;
    SelectStatusById(ProdGroupSettingInt(ProdGroupSettingsList[index], CProdGroupPrefs::PrefsImportedCompStatus, -1));
}

void CImportDlg::SelectStatusById(int32_t statusId)
{
    const wxString name = ImportStatusName(statusId);
    if (!SelectShownText(m_statusCombo, name))
        m_statusCombo->SetSelection(wxNOT_FOUND);
}

int32_t CImportDlg::SelectedStatusId() const
{
    const int index = m_statusCombo->GetSelection();
    const wxString text = m_statusCombo->GetValue();
    if (index == wxNOT_FOUND || text.empty() || text == _("None"))
        return -1;
    auto* data = dynamic_cast<CImportStatusIdData*>(m_statusCombo->GetClientObject(index));
    return data ? data->id : -1;
}

wxString CImportDlg::SelectedGroupId() const
{
    const int32_t id = CKvProdGroupUsersTbl::Instance()->GetIndexedId(m_productionGroupChoice->GetStringSelection());
    return wxString::Format("%d", static_cast<int>(id));
}

void CImportDlg::ShowPicture(const wxImage& source)
{
    wxImage picture = source.IsOk() ? source : wxImage(1, 1);
    const CPreviewFit fit = FitPreview(picture.GetWidth(), picture.GetHeight());
    if (fit.width > 0 && fit.height > 0 &&
        (fit.width != picture.GetWidth() || fit.height != picture.GetHeight()))
        picture.Rescale(fit.width, fit.height, wxIMAGE_QUALITY_HIGH);
    m_previewBitmap->SetBitmap(wxBitmap(picture));
    m_previewBitmap->SetSize(395 + fit.dx, 190 + fit.dy, std::max(fit.width, 1), std::max(fit.height, 1));
}

void CImportDlg::MoveToSingleFileButtons()
{
    m_importButton->Move(500, 368);
    m_cancelButton->Move(590, 368);
}

// ---- File intake -----------------------------------------------------------------------

int CImportDlg::LoadFile(const wxString& pathIn, wxString& componentIdText, wxString& fileServerPath, long userId,
                         std::vector<CAssociatedAdInfo>& adContexts, int moreFiles)
{
    wxString path = pathIn;
    // Paths from the desktop are local ones: their separator counts too.
    const wxString fileName = path.AfterLast('\\').AfterLast('/');
    m_fileUserId = static_cast<int>(userId);
    wxString downloaded;
    // An address that did not come is no file: told once, or cancelled.
    if (IsWebAddress(path) && DownloadImportFile(path, downloaded) != WebImport::Downloaded)
        return -99;
    if (!downloaded.empty())
        path = downloaded;
    const ImportFileRemover removeDownload{downloaded};

    // From here on every step reads a copy of the file, taken once.
    // Refusals name what the user gave: the address, not its download.
    const CImportSource source(path, downloaded.empty() ? wxString() : pathIn);
    m_shownName = source.ShownName();
    m_cameBy = source.FileName();
    m_sourceGone = source.Gone();
    if (source.Path().empty())
    {
        if (source.Refusal().empty())
            return -99;
        ShowMessage(source.Refusal(), _("Import Error"), wxOK | kPromptStayOnTop);
        return -1;
    }
    path = source.Path();

    const CIntakeResult intake = CheckImportFile(source, m_contextProdGroupId, DefaultIntakeGroupRules());
    if (intake.verdict == IntakeVerdict::Missing || intake.verdict == IntakeVerdict::Cancelled)
        return -99;
    PresetStatus();
    m_fileExtension = intake.extension;
    if (intake.verdict != IntakeVerdict::Accepted)
        return -1;
    m_colourContent = intake.colourContent;

    // A file whose picture cannot be read is no component, nor is it offered
    // for a known component its checksum matches: its structure is walked
    // before the look-up. Ended by the user: nothing to tell.
    const bool unreadable = ImportPictureUnreadable(path, m_fileExtension, PictureDecode::NotTried);
    if (ShareCancelled())
        return -99;
    if (unreadable)
    {
        ShowMessage(UnreadablePictureText(m_shownName), _("Import Error"), wxOK | kPromptStayOnTop);
        return -1;
    }
    // Nor is a picture too large to be decoded: it has no size and no
    // preview, and is refused as a page too large to draw is.
    const wxString tooLarge = ImportPictureTooLarge(path, m_fileExtension);
    if (ShareCancelled())
        return -99;
    if (!tooLarge.empty())
    {
        ShowMessage(TooLargeDrawingText(m_shownName, tooLarge), _("Import Error"),
                    wxOK | kPromptStayOnTop);
        return -1;
    }

    const CReadPrefs* prefs = CReadPrefs::Instance();
    const bool perGroup = prefs && prefs->Flag(CReadPrefs::PrefsAppIsChkCRCOnPGLevel);
    wxString inGroupId, inGroupType, anyGroup, anyId, anyType;
    wxString group = m_contextProdGroupId;
    const ChecksumLookup inGroupLook =
        perGroup ? FindComponentByChecksum(intake.crc, true, group, inGroupId, inGroupType) : ChecksumLookup::None;
    const ChecksumLookup anywhereLook = inGroupLook == ChecksumLookup::Failed
                                            ? ChecksumLookup::Failed
                                            : FindComponentByChecksum(intake.crc, false, anyGroup, anyId, anyType);
    // A look that got no answer is no "not known yet" (the box told why):
    // the file is not taken, rather than imported a second time.
    if (anywhereLook == ChecksumLookup::Failed)
        return -1;
    const bool inGroup = inGroupLook == ChecksumLookup::Found;
    const bool anywhere = anywhereLook == ChecksumLookup::Found;
    const auto associateInGroup = [&](wxString id, const wxString& type) {
        if (!AssociateComponentWithAd(m_contextAdId, id, m_contextProdGroupId, m_contextIsPreprint != 0, type,
                                      fileServerPath, false, wxString()))
            id = "0";
        componentIdText = id;
        return 5;
    };
    switch (DecideDuplicate(m_mode, perGroup, inGroup, anywhere))
    {
    case DuplicateAction::AssociateInGroup: return associateInGroup(inGroupId, inGroupType);
    case DuplicateAction::CopyToGroup:
    {
        m_assoc.assocAds.assign(1, ContextAd());
        CComponentMatch first;
        const ComponentCopy copy =
            CopyComponentToProductionGroup(anyId, anyGroup, m_contextProdGroupId, m_assoc.assocAds,
                                           static_cast<int>(intake.crc), componentIdText, fileServerPath, 0, first);
        // Another workstation's copy came first: it is the group's, as if found there.
        if (!first.id.empty())
            return associateInGroup(first.id, first.graphicType);
        // No copy is no component reused: told once, the file is not dealt with.
        if (copy != ComponentCopy::Done)
        {
            if (copy == ComponentCopy::Failed)
                ShowMessage(_("The component could not be copied into the ad's production group."),
                            _("Import Error"), wxOK | kPromptStayOnTop);
            return -1;
        }
        m_result = 0;
        return 0;
    }
    case DuplicateAction::Offer:
    {
        const wxString id = perGroup ? inGroupId : anyId;
        const wxString type = perGroup ? inGroupType : anyType;
        std::vector<CAssociatedAdInfo> ads = adContexts;
        if (m_mode == kImportModeAdImport)
        {
            if (!AssociateComponentWithAd(m_contextAdId, id, anyGroup, m_contextIsPreprint != 0, type,
                                          fileServerPath, false, wxString()))
                componentIdText = "0";
            else
                componentIdText = id;
            ads.push_back(ContextAd());
        }
        else
            componentIdText = id;
        return CheckDuplicateCrc(fileName, id, m_contextProdGroupId, type, fileServerPath, ads,
                                 m_mode == kImportModeAdImport, &m_linkFailureTold);
    }
    case DuplicateAction::None: break;
    }

    m_fileCrc = intake.crc;
    const wxString blockRgb = prefs ? prefs->GetPrefsAppIsBlockRGB() : wxString();
    if (!RgbPolicyAllows(m_colourContent, blockRgb, m_shownName))
        return -1;
    m_filePath = path;
    if (!ShowPreview())
        return ShareCancelled() ? -99 : -1;
    if (moreFiles)
    {
        m_importAllButton->Show();
        m_cancelAllButton->Show();
    }
    else
        MoveToSingleFileButtons();
    const int code = ShowModal();
    componentIdText = m_assoc.componentId;
    fileServerPath = m_importedFilePath;
    return m_result == 5 ? 5 : code;
}

wxString CImportDlg::ShownFileName() const
{
    return m_shownName.empty() ? wxFileName(m_filePath).GetFullName() : m_shownName;
}

CAssociatedAdInfo CImportDlg::ContextAd() const
{
    CAssociatedAdInfo context;
    context.adNumber = m_contextAdNumber;
    context.adId = m_contextAdId;
    context.colorText = m_contextColourTypeId;
    context.isPreprint = m_contextIsPreprint != 0;
    return context;
}

int CImportDlg::CheckDuplicateCrc(const wxString& fileName, const wxString& componentId, const wxString& groupId,
                                  const wxString& graphicTypeId, wxString& filePath,
                                  const std::vector<CAssociatedAdInfo>& ads, bool wantFive, bool* failureTold)
{
    const wxString question = "CRC Check Failed!\nComponent Already Exists.\n\n" + fileName +
                              "\nDo you want to associate with existing component? ComponentID: " + componentId;
    if (!AskYesNo(question, _("Confirm"), wxYES_NO))
        return -98;
    if (ads.empty())
        return -99;
    for (const CAssociatedAdInfo& ad : ads)
    {
        const bool done = ad.isInternet
                              ? AssociateInternetAdUnit(ad.adId, ad.adNumber.AfterLast('-'), ad.isCameraReady ? 1 : 0,
                                                        componentId, 1)
                              : AssociateComponentWithAd(ad.adId, componentId, groupId, ad.isPreprint, graphicTypeId,
                                                         filePath, false, wxString());
        // Each link tells its own failure.
        if (!done)
        {
            if (failureTold)
                *failureTold = true;
            return -99;
        }
    }
    return wantFive ? 5 : 0;
}

bool CImportDlg::ShowPreview()
{
    DropImportPreview(m_previewFilePath);
    const wxString user = ImportUserName(m_fileUserId);
    wxFileName file(m_filePath);
    file.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
    wxDateTime accessed, modified, created;
    GetFileTimesOnServiceClock(file, &accessed, &modified, &created);
    // Named after the file as it came, not after the copy read here.
    const wxString name = ImportComponentName(wxFileName(m_cameBy).GetName());
    m_nameText->ChangeValue(name);
    m_descriptionText->ChangeValue(name);
    for (wxStaticText* label : {m_userCreatedLabel, m_userModifiedLabel, m_userAccessedLabel})
        label->SetLabelText(user);
    m_dateCreatedLabel->SetLabel(WallTime::Format(created, "%x"));
    m_dateModifiedLabel->SetLabel(WallTime::Format(modified, "%x"));
    m_dateAccessedLabel->SetLabel(WallTime::Format(accessed, "%x"));
    const wxULongLong length = file.GetSize();
    m_fileSizeLabel->SetLabel(
        FormatFileSizeKb(length == wxInvalidSize ? 0.0 : static_cast<double>(length.GetValue() / 1024)));

    const wxString extension = m_fileExtension;
    bool asset = true;
    const int32_t type = CGraphicTypeTbl::Instance()->FindByExtension(extension, asset);
    wxImage picture;
    bool failed = false;
    // Why no picture could be made, when it is too large to be.
    wxString tooLarge;
    wxString width, height;
    if (extension.empty() || type != -1)
    {
        picture = m_noPreview;
        auto loadPreview = [&](const wxImage& standIn) {
            wxImage loaded;
            if (LoadImageFromFile(m_previewFilePath, loaded, &tooLarge))
                picture = loaded;
            else
            {
                // A preview no picture was made of is not kept as the component's.
                DropImportPreview(m_previewFilePath);
                picture = standIn;
                failed = true;
            }
        };
        const bool drawnKind = extension == "psd" || extension == "pdf" || extension == "eps" ||
                               (extension == "jpg" && m_colourContent == 4);
        if (asset && type != -1)
        {
            if (!GetFileTypeIcon(extension, picture))
                picture = m_noPreview;
        }
        else if (drawnKind)
        {
            // Drawn as every import road draws it: a page too large to draw
            // is no component, and neither it nor a drawing the user ended
            // has a stand-in (the EPS's own preview stands in only for a
            // drawing that failed).
            const ImportMeasure drawn = MakeImportPreview(m_filePath, extension, m_colourContent, m_previewFilePath);
            if (drawn.outcome == MeasureOutcome::TooLarge)
            {
                ShowMessage(TooLargeDrawingText(ShownFileName(), drawn.tooLarge),
                            _("Import Error"), wxOK | kPromptStayOnTop);
                return false;
            }
            if (drawn.outcome == MeasureOutcome::Cancelled)
                return false;
            const wxImage standIn = extension == "pdf"   ? GetStatusBitmap(8).ConvertToImage()
                                    : extension == "eps" ? GetStatusBitmap(9).ConvertToImage()
                                                         : m_noPreview;
            if (!m_previewFilePath.empty())
                loadPreview(standIn);
            else
            {
                picture = standIn;
                failed = true;
            }
            if (extension == "pdf" && !ShareCancelled())
                GetBoundingBoxWithGhostscript(m_filePath, width, height);
        }
        else if (extension == "txt")
        {
            const wxString text = ReadImportTextHead(m_filePath);
            CreateComponentThumbnail(picture, text, static_cast<int>(text.length()));
        }
        else if (!LoadImageFromFile(m_filePath, picture, &tooLarge))
        {
            picture = m_noPreview;
            failed = true;
        }
        // A file whose picture cannot be read is no component: told once,
        // naming it, and not offered for import.
        // An asset's file is shown by its type's picture, and read all the same.
        const PictureDecode decode =
            asset && type != -1 ? PictureDecode::NotTried : failed ? PictureDecode::Failed : PictureDecode::Decoded;
        const bool unreadable = ImportPictureUnreadable(m_filePath, extension, decode);
        // The user ended the reading of the file: it is not offered, and
        // nothing is told of it.
        if (ShareCancelled())
        {
            DropImportPreview(m_previewFilePath);
            return false;
        }
        if (unreadable)
        {
            DropImportPreview(m_previewFilePath);
            ShowMessage(UnreadablePictureText(ShownFileName()), _("Import Error"),
                        wxOK | kPromptStayOnTop);
            return false;
        }
    }
    if (failed && !tooLarge.empty())
        m_sizeLabel->SetLabelText(tooLarge);
    else if (extension == "eps")
    {
        double h = 0, w = 0;
        ReadEpsBoundingBox(m_filePath, h, w);
        m_sizeLabel->SetLabel(FormatComponentSizeText("eps", WholePoints(w), WholePoints(h)));
    }
    else if (extension == "pdf")
        m_sizeLabel->SetLabel(FormatComponentSizeText("pdf", width, height));
    else if (!failed && !asset && picture.IsOk())
        m_sizeLabel->SetLabel(FormatComponentSizeText(extension, wxString::Format("%d", picture.GetWidth()),
                                                      wxString::Format("%d", picture.GetHeight())));
    else
        m_sizeLabel->SetLabel("0 x 0");
    ShowPicture(picture);
    // The line is longer than the size's room: its tip and the preview's show it whole.
    const wxString tip = failed ? tooLarge : wxString();
    m_sizeLabel->SetToolTip(tip);
    m_previewBitmap->SetToolTip(tip);

    // Whether the ad has its camera-ready component decides what may be
    // marked: unread, the file is not offered on a guess (the box told why).
    const CameraReadyLookup cameraReady =
        m_contextAdNumber.empty()
            ? CameraReadyLookup::None
            : CountCameraReadyComponents(m_contextAdNumber, m_contextIsPreprint, m_contextIsInternet, wxString());
    if (cameraReady == CameraReadyLookup::Failed)
        return false;
    const bool hasCameraReady = cameraReady == CameraReadyLookup::Attached;
    m_cameraReadyCheck->SetValue(hasCameraReady);
    if (m_contextIsInternet)
        m_assoc.cameraReadyFormat = !hasCameraReady;
    else
        m_assoc.cameraReadyFormat = !hasCameraReady && IsCameraReadyCheckFormat("file." + extension);
    m_cameraReadyCheck->Enable(m_assoc.cameraReadyFormat && m_assoc.assocAdNumbers.size() <= 1);
    if (m_mode == kImportModeDrop)
    {
        m_adNumberText->Disable();
        m_customerText->Disable();
    }
    return true;
}

// ---- Import ----------------------------------------------------------------------------


ImportMeasure CImportDlg::MakeImportPreview(const wxString& filePath, const wxString& extension, int colourContent,
                                            wxString& previewPath)
{
    previewPath.clear();
    ImportMeasure result;
    bool made = false;
    if (extension == "pdf" || extension == "eps")
    {
        made = RenderPageToJpeg(filePath, previewPath, 1, &result.tooLarge);
        // Refused or ended: the EPS's own preview is no stand-in for it.
        if (!made && !result.tooLarge.empty())
            result.outcome = MeasureOutcome::TooLarge;
        else if (!made && CWsSettlingCalls::WorkCancelled())
            result.outcome = MeasureOutcome::Cancelled;
        else if (!made && extension == "eps")
            made = ExtractEpsTiffPreview(filePath, previewPath);
    }
    else if (extension == "psd" || (extension == "jpg" && colourContent == 4))
    {
        made = extension == "psd" ? ConvertPsdToJpeg(filePath, previewPath, nullptr, &result.tooLarge)
                                  : ConvertCmykJpegToRgb(filePath, previewPath, &result.tooLarge);
        if (!made && !result.tooLarge.empty())
            result.outcome = MeasureOutcome::TooLarge;
    }
    // Ended by the user in a read of the file (a stand-in's, a conversion's):
    // no preview, and nothing is measured.
    if (!made && result.outcome == MeasureOutcome::Measured && CWsSettlingCalls::WorkCancelled())
        result.outcome = MeasureOutcome::Cancelled;
    // A failed conversion leaves an empty file: the component keeps its type picture instead.
    if (!made)
        DropImportPreview(previewPath);
    return result;
}

ImportMeasure CImportDlg::MeasureWithPreview(const wxString& filePath, const wxString& extension, int colourContent,
                                             CComponentFileInfo& record, wxString& previewPath)
{
    // A picture too large to be decoded is refused before anything converts
    // it, as a page too large to draw is.
    ImportMeasure refused;
    refused.tooLarge = ImportPictureTooLarge(filePath, extension);
    if (ShareCancelled())
        refused.outcome = MeasureOutcome::Cancelled;
    else if (!refused.tooLarge.empty())
        refused.outcome = MeasureOutcome::TooLarge;
    if (refused.outcome != MeasureOutcome::Measured)
    {
        previewPath.clear();
        return refused;
    }
    const ImportMeasure drawn = MakeImportPreview(filePath, extension, colourContent, previewPath);
    if (drawn.outcome != MeasureOutcome::Measured)
        return drawn;
    ImportMeasure measured;
    if (!MeasureFile(filePath, extension, colourContent, previewPath, record))
        // Ended by the user (a read of the file): nothing is measured, nothing told.
        measured.outcome = ShareCancelled() ? MeasureOutcome::Cancelled : MeasureOutcome::Unreadable;
    return measured;
}

bool CImportDlg::MeasureFile(const wxString& filePath, const wxString& extension, int colourContent,
                             const wxString& previewPath, CComponentFileInfo& record)
{
    wxFileName file(filePath);
    if (!filePath.empty())
    {
        const wxULongLong length = file.GetSize();
        record.size = length == wxInvalidSize ? 0.0 : length.ToDouble() / 1024.0;
    }
    GetFileTimesOnServiceClock(file, &record.dateLastAccessed, &record.dateLastModified, &record.dateCreated);
    record.width = "0";
    record.depth = "0";
    wxImage picture;
    if (extension == "txt")
    {
        const wxString text = ReadImportTextHead(filePath);
        CreateComponentThumbnail(picture, text, static_cast<int>(text.length()));
    }
    else if (extension == "jpg")
        LoadImageFromFile(colourContent == 4 ? previewPath : filePath, picture);
    else if (extension == "eps")
    {
        double h = 0, w = 0;
        // A read the user ended measures nothing.
        if (!ReadEpsBoundingBox(filePath, h, w) && ShareCancelled())
            return false;
        record.width = WholePoints(w);
        record.depth = WholePoints(h);
        return true;
    }
    else if (extension == "pdf")
    {
        wxString w, h;
        GetBoundingBoxWithGhostscript(filePath, w, h);
        if (ShareCancelled())
            return false;
        // Each read whole by the measurement ("612.5" is 612 points wide).
        double wd = 0, hd = 0;
        w.ToCDouble(&wd);
        h.ToCDouble(&hd);
        record.width = WholePoints(wd);
        record.depth = WholePoints(hd);
        return true;
    }
    else if (extension == "psd")
    {
        if (!previewPath.empty())
            LoadImageFromFile(previewPath, picture);
    }
    else
        LoadImageFromFile(filePath, picture);
    if (picture.IsOk())
    {
        record.width = wxString::Format("%d", picture.GetWidth());
        record.depth = wxString::Format("%d", picture.GetHeight());
    }
    return !ImportPictureUnreadable(filePath, extension,
                                    picture.IsOk() ? PictureDecode::Decoded : PictureDecode::Failed);
}

void CImportDlg::OnSaveImport(wxCommandEvent& event)
{
    if (m_mode == kImportModeProperties)
    {
        event.Skip();
        return;
    }
    CSaveImportInput input;
    if (m_productionGroupChoice->GetSelection() != wxNOT_FOUND)
        input.groupName = m_productionGroupChoice->GetStringSelection();
    input.typedAdNumber = m_adNumberText->GetValue();
    input.cameraReadyChecked = m_cameraReadyCheck->GetValue();
    input.name = m_nameText->GetValue();
    input.description = m_descriptionText->GetValue();
    input.notes = m_notesText->GetValue();
    input.filePath = m_filePath;
    input.previewFilePath = m_previewFilePath;
    input.extension = m_fileExtension;
    input.crc = m_fileCrc;
    input.colourContent = m_colourContent;
    input.userId = LoggedInUserId.load();
    input.statusId = SelectedStatusId();
    input.neverDelete = m_neverDeleteCheck->GetValue();
    const CReadPrefs* prefs = CReadPrefs::Instance();
    input.checkCrcPerGroup = prefs && prefs->Flag(CReadPrefs::PrefsAppIsChkCRCOnPGLevel);

    CSaveImportOps ops = DefaultSaveImportOps();
    ops.focusName = [this] { m_nameText->SetFocus(); };
    // The file's picture was read when it was shown.
    ops.measure = [this](CComponentFileInfo& record) {
        (void)MeasureFile(m_filePath, m_fileExtension, m_colourContent, m_previewFilePath, record);
    };
    ops.sizeWithinTolerance = [](const CComponentFileInfo& record, const wxString& adId, bool preprint) {
        CComponentFileInfo copy = record;
        return CheckComponentSizeTolerance(copy, adId, preprint);
    };
    ops.importFiles = [](CComponentFileInfo& record, const CImportAssocData& data, int& errorKind, bool asset,
                         const wxString& filePath, const wxString& previewPath, wxString& importedPath,
                         CChecksumLook& look) {
        return ImportDialogComponent(record, data, errorKind, asset, filePath, previewPath, importedPath, look);
    };
    const CSaveImportResult result = RunSaveImport(input, m_assoc, ops);
    if (input.notes != m_notesText->GetValue() && input.notes.length() == 128)
        m_notesText->ChangeValue(input.notes);
    switch (result.outcome)
    {
    case SaveImportOutcome::Stopped: return;
    case SaveImportOutcome::KnownInGroup:
        m_result = 5;
        m_assoc.componentId = result.componentId;
        EndModal(wxID_OK);
        return;
    case SaveImportOutcome::KnownAnywhere:
    {
        // Offered for the ads as a component found when the file was loaded.
        std::vector<CAssociatedAdInfo> ads = m_assoc.assocAds;
        if (m_mode == kImportModeAdImport)
            ads.push_back(ContextAd());
        const int code = CheckDuplicateCrc(ShownFileName(), result.componentId,
                                           m_contextProdGroupId, result.graphicTypeId, m_importedFilePath, ads,
                                           m_mode == kImportModeAdImport, &m_linkFailureTold);
        if (code == 5)
            m_result = 5;
        m_assoc.componentId = result.componentId;
        EndModal(code);
        return;
    }
    case SaveImportOutcome::Imported: break;
    }
    m_assoc.componentId = result.componentId;
    m_importedFilePath = result.importedPath;
    const wxString text =
        m_assoc.componentId + "#" + (m_previewFilePath.empty() ? m_importedFilePath : m_previewFilePath);
    // The listeners draw the new row from the preview after this dialog has
    // gone: it goes with the last of their events, once taken (or dropped
    // with a listener that goes first).
    std::shared_ptr<const wxString> handedOn;
    if (!m_previewFilePath.empty())
        handedOn.reset(new wxString(m_previewFilePath), [](const wxString* path) {
            if (wxFileExists(*path))
                wxRemoveFile(*path);
            delete path;
        });
    for (wxEvtHandler* listener : m_listeners)
        if (listener)
        {
            listener->AddPendingEvent(CImportDoneEvent(text, handedOn));
            m_previewFilePath.clear();
        }
    EndModal(wxID_OK);
}
