/*
 * Shows one dropped component beside the ad it would be linked to and turns the user's answer into
 * a result code for the drop. The constructor builds the controls once. Init then stores the entry
 * and the target, runs the checks, and goes on to ShowComponent and the modal loop only if they
 * pass. ShowComponent takes the picture from LoadPreview and decides whether the camera-ready box
 * may be used. The button handlers work on the component and ad that Init stored, and of them only
 * OnOK writes an association; the others just end the dialog with their own code.
 */
#include "src/components/ui/CCLDropHandlerDlg.h"
#include "Common/DialogCommon/ControlNames.h"
#include "platform/AsciiCase.h"

#include "Common/DialogCommon/CImageUtils.h"
#include "Common/DialogCommon/ImageLoading.h"
#include "Common/DialogCommon/ToolkitSizes.h"
#include "Common/Files/ShareFiles.h"
#include "Common/RefData/CGraphicTypeTbl.h"
#include "Common/Session/ComponentChecks.h"
#include "Common/Base/Prompt.h"
#include "src/components/ComponentFiles.h"
#include "src/lists/ui/StatusIcons.h"
#include "src/lists/ui/wxOvalBitmapLabel.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace
{
// Ids of the buttons, matched by the event table. They are not the dialog's results: the handlers
// pass kDropOk, kDropCancel and the like to EndModal.
const int kDropOkId = 5100;
const int kDropCancelId = 5101;
const int kDropCancelAllId = 10001;
const int kDropAssociateAllId = 10002;
// Size of the preview control and also the box that pictures are scaled into, so the two must
// change together.
const int kDropPreviewWidth = 200;
const int kDropPreviewHeight = 150;
const wxSize kDropDialogSize(640, 250);
const wxColour kDropPreprintColour(243, 241, 163);

// The header labels take an icon while the program's pictures load as bitmaps, hence the
// conversion.
wxIcon DropHeaderIcon(const char* name)
{
    wxIcon icon;
    icon.CopyFromBitmap(LoadProgramBitmap(name, 16));
    return icon;
}

void ShowMissingComponentFile()
{
    ShowMessage(_("Component does not exist on File Server."), _("Component Error"), wxOK | wxICON_ERROR);
}
} // namespace

// The buttons have ids of their own, so wxDialog's standard OK and Cancel handling does not apply
// and each needs an entry here to close the dialog.
wxBEGIN_EVENT_TABLE(CCLDropHandlerDlg, wxDialog)
    EVT_BUTTON(kDropOkId, CCLDropHandlerDlg::OnOK)
    EVT_BUTTON(kDropCancelAllId, CCLDropHandlerDlg::OnCancelAll)
    EVT_BUTTON(kDropAssociateAllId, CCLDropHandlerDlg::OnAssociateAll)
    EVT_BUTTON(kDropCancelId, CCLDropHandlerDlg::OnCancel)
wxEND_EVENT_TABLE()

CCLDropHandlerDlg::CCLDropHandlerDlg(wxWindow* parent, std::function<void(const AdReference&)> showAlone)
    : wxDialog(parent, wxID_ANY, _("Component Associations"), wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX),
      m_showAlone(std::move(showAlone))
{
    CreateControls();
}

void CCLDropHandlerDlg::CreateControls()
{
    wxFont bold = GetFont();
    bold.SetWeight(wxFONTWEIGHT_BOLD);
    auto* columns = new wxBoxSizer(wxHORIZONTAL);

    auto* left = new wxBoxSizer(wxVERTICAL);
    auto* previewTitle = new wxOvalBitmapLabel(this, wxID_ANY, _("Component Preview"), DropHeaderIcon("preview.gif"),
                                               wxDefaultPosition, 250, 15);
    previewTitle->SetFont(bold);
    left->Add(previewTitle, 0, wxEXPAND | wxBOTTOM, 5);
    // The placeholder stays in view whenever LoadPreview leaves its image empty.
    m_preview = new wxStaticBitmap(this, wxID_ANY, LoadProgramBitmap("nopreview.gif"), wxDefaultPosition,
                                   wxSize(kDropPreviewWidth, kDropPreviewHeight));
    left->Add(m_preview, 1, wxALIGN_CENTER);
    columns->Add(left, 0, wxEXPAND | wxALL, 5);

    auto* right = new wxBoxSizer(wxVERTICAL);
    auto* associationTitle = new wxOvalBitmapLabel(this, wxID_ANY, _("Component Associations"),
                                                   DropHeaderIcon("Association.gif"), wxDefaultPosition, 200, 15);
    associationTitle->SetFont(bold);
    right->Add(associationTitle, 0, wxEXPAND | wxBOTTOM, 5);
    // Adds one row with a caption and a read-only box, and returns the box so that ShowComponent
    // can fill it. The caption width is fixed at 100 so that the boxes line up.
    auto field = [this, right](const wxString& label) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        auto* caption = new CFieldLabel(this, wxID_ANY, label, wxDefaultPosition, wxSize(100, -1));
        row->Add(caption, 0, wxALIGN_CENTER_VERTICAL);
        auto* text = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(120, -1), wxTE_READONLY);
        caption->Names(text);
        row->Add(text, 1);
        right->Add(row, 0, wxEXPAND | wxBOTTOM, 3);
        return text;
    };
    m_name = field(_("Name :"));
    m_adNumber = field(_("Ad Number :"));
    m_customer = field(_("Customer :"));
    m_cameraReady = new wxCheckBox(this, wxID_ANY, _("Camera Ready"));
    right->Add(m_cameraReady, 0, wxBOTTOM, 5);
    right->Add(new CPlainText(this, wxID_ANY, _("Are you sure you want to associate component:")), 0, wxBOTTOM, 5);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    m_ok = new wxButton(this, kDropOkId, _("&OK"));
    m_cancel = new wxButton(this, kDropCancelId, _("&Cancel"));
    m_cancelAll = new wxButton(this, kDropCancelAllId, _("Cancel All"));
    m_associateAll = new wxButton(this, kDropAssociateAllId, _("Associate All"));
    for (wxButton* button : {m_ok, m_cancel, m_cancelAll, m_associateAll})
        buttons->Add(button, 0, wxRIGHT, 5);
    // Both buttons make sense only when several components were dropped; Init shows them in that
    // case.
    m_cancelAll->Hide();
    m_associateAll->Hide();
    // Escape and the close box are this Cancel, as in any dialog.
    SetEscapeId(kDropCancelId);
    right->Add(buttons, 0);
    columns->Add(right, 1, wxEXPAND | wxALL, 5);
    SetSizer(columns);
    FitToSizer(this, kDropDialogSize);
    Centre();
}

// Returns the check's own code without showing anything when the drop is refused, and then leaves
// `cameraReady` untouched. Otherwise the result is whatever the pressed button's handler gave to
// EndModal.
int CCLDropHandlerDlg::Init(const wxString& entry, const AdReference& ad, bool severalEntries, int& cameraReady)
{
    m_adReference = ad;
    if (severalEntries)
    {
        m_cancelAll->Show();
        m_associateAll->Show();
        // Hidden buttons take no room in the sizer, so the dialog is fitted and centred again once
        // they are shown.
        FitToSizer(this, kDropDialogSize);
        Centre();
    }
    // Both must be set before the check below, and later ShowComponent and OnOK use them as they
    // are.
    m_component = ParseComponentDragEntry(entry);
    m_ad = DropTargetOf(ad);
    // The archived, purged and foreign-group checks come before the
    // controls are filled; "already associated" needs the ad.
    // A check that could not read the links stops the whole drop.
    if (const int check = CheckDroppedComponent(m_component, m_ad); check != kDropOk)
        return check;
    ShowComponent();
    const int result = ShowModal();
    // The dialog object outlives its modal loop, so the box can still be read here. It is read
    // whichever button was pressed, which lets the caller see the tick after Associate All as
    // well.
    cameraReady = m_cameraReady->GetValue() ? 1 : 0;
    return result;
}

// Needs the component, the ad and the ad reference set by Init.
void CCLDropHandlerDlg::ShowComponent()
{
    wxImage image;
    LoadPreview(image);
    // An empty image cannot be made into a bitmap; the control then keeps the picture it has.
    if (image.IsOk())
        m_preview->SetBitmap(wxBitmap(image));
    m_name->SetValue(m_component.name);
    m_customer->SetValue(m_ad.customer);
    m_adNumber->SetValue(m_ad.adNumber);
    if (m_ad.preprint)
        m_adNumber->SetBackgroundColour(kDropPreprintColour);
    // The callback may be empty, and calling an empty std::function throws.
    if (m_showAlone)
        m_showAlone(m_adReference);
    // The ad has just been shown alone: it is the one selected ad. Its
    // camera-ready links not read (the failure box told why) offer no
    // second camera-ready component.
    m_cameraReady->Enable(IsCameraReadyCheckFormat("component." + m_component.extension) &&
                          HasCameraReadyComponent(wxString(), m_adReference.IsAd() ? 1 : 0,
                                                  m_adReference.print.Field(PrintAdField::AdId),
                                                  m_adReference.print.preprint) == false);
    Layout();
}

// Tries the sources in order: the file itself for assets and unknown types, else the stored
// preview, else the component file, else a status picture. `image` may come back empty, which the
// caller has to allow for.
void CCLDropHandlerDlg::LoadPreview(wxImage& image)
{
    // Only the id, production group and extension are filled in, as the drag entry supplies them;
    // the row serves just to work out the file paths.
    CComponentRow row;
    row.id = m_component.componentId;
    row.productionGroupId = m_component.productionGroupId;
    row.extension = m_component.extension;
    wxString preview, archived;
    const wxString file = GetComponentFilePaths(row, preview, archived, false);
    bool asset = true;
    const int32_t type = CGraphicTypeTbl::Instance()->FindByExtension(m_component.extension, asset);
    // Type 0 gets no picture and no message.
    if (type == 0)
        return;
    // For an asset or an extension with no known type (-1) the stored preview is not looked for,
    // and a file that cannot be loaded gives the placeholder without a message.
    if (asset || type == -1)
    {
        if (!LoadShareImage(file, image))
            image = LoadProgramImage("nopreview.gif");
    }
    else if (ShareFileExists(preview))
    {
        wxString tooLarge;
        if (!LoadShareImage(preview, image, &tooLarge))
        {
            // A preview too large to be shown is there: that is told, not a missing file.
            if (tooLarge.empty())
                ShowMissingComponentFile();
            else
                ShowMessage(tooLarge, _("Component Error"), wxOK | wxICON_ERROR);
            // The image stays empty here, so after the message the placeholder remains.
            return;
        }
    }
    else if (!ShareFileExists(file))
    {
        // Neither a preview nor the component file exists: a status picture stands in for it,
        // unscaled because of the early return.
        image = GetStatusBitmap(10).ConvertToImage();
        ShowMissingComponentFile();
        return;
    }
    else if (!LoadShareImage(file, image))
    {
        // The file is there but cannot be drawn as an image. The extension is lowered first, so
        // "PDF" and "pdf" both get the PDF picture.
        const wxString kind = AsciiLower(m_component.extension);
        image = kind == "pdf"   ? GetStatusBitmap(8).ConvertToImage()
                : kind == "eps" ? GetStatusBitmap(9).ConvertToImage()
                                : LoadProgramImage("nopreview.gif");
    }
    if (image.IsOk())
        ScaleImageToFit(image, kDropPreviewWidth, kDropPreviewHeight);
}

void CCLDropHandlerDlg::OnOK(wxCommandEvent&)
{
    // A tick in a disabled box does not count, since ShowComponent disables the box when the
    // format or the ad rules out camera-ready artwork.
    const bool cameraReady = m_cameraReady->GetValue() && m_cameraReady->IsEnabled();
    // The association is written first and the ad shown again only if that succeeded, so the
    // detail pages pick up the new link.
    if (AssociateDroppedComponent(m_component, m_ad, cameraReady) && m_showAlone)
        m_showAlone(m_adReference);
    // Ends with kDropOk even when the association was not made: the code means that this entry was
    // dealt with, not that a link exists.
    EndModal(kDropOk);
}

void CCLDropHandlerDlg::OnCancelAll(wxCommandEvent&)
{
    EndModal(kDropCancelAll);
}

void CCLDropHandlerDlg::OnAssociateAll(wxCommandEvent&)
{
    // Writes nothing here, not even for the component on show; the caller has to act on the code.
    EndModal(kDropAssociateAll);
}

void CCLDropHandlerDlg::OnCancel(wxCommandEvent&)
{
    // Escape and the close box arrive here too, through the escape id.
    EndModal(kDropCancel);
}
