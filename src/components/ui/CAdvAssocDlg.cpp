/*
 * Lets the user edit which ads and customers a component is associated with, shown as a tree with
 * one branch for each kind. ShowAssociations loads `m_model` from the owner's data, fills the tree
 * and runs the dialog. The handlers change the model first and then rebuild the branch from it,
 * because a tree node holds nothing but an index into the model's lists. The owner's data is
 * written back only in OnOK, so the other ways of closing drop the edits.
 */
#include "src/components/ui/CAdvAssocDlg.h"
#include "Common/DialogCommon/ControlNames.h"

#include "Common/Base/Prompt.h"
#include "Common/DialogCommon/ImageLoading.h"
#include "Common/DialogCommon/ToolkitSizes.h"
#include "Common/Session/SharedLookups.h"
#include "src/Dialogs/CAdNumLookupDlg.h"
#include "src/components/AdNumberLookup.h"
#include "src/customers/ui/CCustSearchDlg.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

#include <algorithm>

namespace
{
const int ID_ASSOC_AD_NUMBER = 10025;
const int ID_ASSOC_CUSTOMER = 10026;
const int ID_ASSOC_AD_LOOKUP = 10028;
const int ID_ASSOC_CUSTOMER_LOOKUP = 10030;
const int ID_ASSOC_ADD_AD = 10034;
const int ID_ASSOC_ADD_CUSTOMER = 10035;
const int ID_ASSOC_TREE = 10037;
const int ID_ASSOC_REMOVE = 10038;
const int ID_ASSOC_CAMERA_READY = 10039;

// An ad that is neither internet nor preprint keeps the tree's own background.
const wxColour kInternetBackground(237, 242, 247);
const wxColour kPreprintBackground(243, 241, 163);

/// Which entry of the model a node shows.
class CAssocNodeData : public wxTreeItemData
{
public:
    explicit CAssocNodeData(size_t index) : index(index) {}
    // Counts in `ads` or in `customerIds`, depending on the branch the node hangs under. It is out
    // of date as soon as an entry before it is removed, which is why the branches are rebuilt and
    // not patched.
    size_t index;
};
} // namespace

// `m_owner` is null when the parent is no IImportAssocOwner. The dialog still opens then, but with
// an empty tree, and OK writes nothing.
CAdvAssocDlg::CAdvAssocDlg(wxWindow* parent, bool oracle)
    : wxDialog(parent, wxID_ANY, _("Advance Associations"), wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX),
      m_oracle(oracle), m_owner(dynamic_cast<IImportAssocOwner*>(parent))
{
    const wxIcon icon = LoadProgramIcon("Icon1.ico");
    if (icon.IsOk())
        SetIcon(icon);
    const wxFont bold = wxNORMAL_FONT->Bold();
    const wxBitmap lookup = LoadProgramBitmap("Lookup.gif", 16);
    const wxBitmap lookupDisabled = LoadProgramBitmap("Lookupdisable.gif", 16);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* content = new wxBoxSizer(wxHORIZONTAL);
    auto* inputs = new wxBoxSizer(wxVERTICAL);
    auto label = [&](const wxString& text) {
        auto* l = new CFieldLabel(this, wxID_STATIC, text);
        l->SetFont(bold);
        // At least 90 pixels, more where the bold caption needs it.
        l->SetMinSize(wxSize(std::max(90, l->GetTextExtent(text).x + 4), -1));
        return l;
    };
    auto* adRow = new wxBoxSizer(wxHORIZONTAL);
    CFieldLabel* adLabel = label(_("Ad Number :"));
    adRow->Add(adLabel, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    m_adNumber = new wxTextCtrl(this, ID_ASSOC_AD_NUMBER);
    adLabel->Names(m_adNumber);
    adRow->Add(m_adNumber, 0, wxALL, 5);
    m_adLookup = new wxBitmapButton(this, ID_ASSOC_AD_LOOKUP, lookup, wxDefaultPosition, wxDefaultSize,
                                    wxBU_AUTODRAW | wxBU_EXACTFIT);
    adRow->Add(m_adLookup, 0, wxALL, 5);
    m_addAd = new wxButton(this, ID_ASSOC_ADD_AD, ">>", wxDefaultPosition, wxSize(36, -1));
    adRow->Add(m_addAd, 0, wxALL, 5);
    inputs->Add(adRow, 0, wxALL, 5);
    auto* customerRow = new wxBoxSizer(wxHORIZONTAL);
    CFieldLabel* customerLabel = label(_("Customer :"));
    customerRow->Add(customerLabel, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    // Read-only because a customer is added by the id picked in the search and not by the text in
    // this field.
    m_customer = new wxTextCtrl(this, ID_ASSOC_CUSTOMER, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    customerLabel->Names(m_customer);
    customerRow->Add(m_customer, 0, wxLEFT | wxRIGHT, 5);
    m_customerLookup = new wxBitmapButton(this, ID_ASSOC_CUSTOMER_LOOKUP, lookup, wxDefaultPosition, wxDefaultSize,
                                          wxBU_AUTODRAW | wxBU_EXACTFIT);
    customerRow->Add(m_customerLookup, 0, wxLEFT | wxRIGHT, 5);
    m_addCustomer = new wxButton(this, ID_ASSOC_ADD_CUSTOMER, ">>", wxDefaultPosition, wxSize(36, -1));
    customerRow->Add(m_addCustomer, 0, wxLEFT | wxRIGHT, 5);
    inputs->Add(customerRow, 0, wxLEFT | wxRIGHT, 5);
    m_cameraReady = new wxCheckBox(this, ID_ASSOC_CAMERA_READY, _("Camera Ready"));
    m_cameraReady->SetFont(bold);
    m_cameraReady->SetMinSize(wxSize(CheckBoxWidth(m_cameraReady), -1));
    // Stays off until an ad is selected in the tree; OnTreeSelChanged then asks the model whether
    // it may be used.
    m_cameraReady->Disable();
    inputs->Add(m_cameraReady, 0, wxALL, 10);
    for (wxBitmapButton* button : {m_adLookup, m_customerLookup})
    {
        button->SetBitmapDisabled(lookupDisabled);
        button->SetToolTip(_("Lookup for matching values"));
    }
    // The lookup buttons show only a picture and both add buttons read ">>", so each gets a name
    // that tells it apart.
    NameControl(m_adLookup, _("Look Up Ad Number"));
    NameControl(m_customerLookup, _("Look Up Customer"));
    NameControl(m_addAd, _("Add Ad"));
    NameControl(m_addCustomer, _("Add Customer"));
    content->Add(inputs, 0, wxEXPAND | wxRIGHT, 5);
    content->Add(new wxStaticLine(this, wxID_STATIC, wxDefaultPosition, wxDefaultSize, wxLI_VERTICAL), 0,
                 wxEXPAND | wxTOP | wxBOTTOM | wxRIGHT, 5);
    m_tree = new wxTreeCtrl(this, ID_ASSOC_TREE, wxDefaultPosition, wxSize(200, 150),
                            wxTR_HAS_BUTTONS | wxTR_SINGLE | wxTR_DEFAULT_STYLE);
    content->Add(m_tree, 1, wxEXPAND | wxALL, 5);
    NameControl(m_tree, _("Associations"));
    m_remove = new wxBitmapButton(this, ID_ASSOC_REMOVE, LoadProgramBitmap("TRASH_EN.gif", 16), wxDefaultPosition,
                                  wxDefaultSize, wxBU_AUTODRAW | wxBU_EXACTFIT);
    m_remove->SetBitmapDisabled(LoadProgramBitmap("TrashDisabled.gif", 16));
    m_remove->Disable();
    NameControl(m_remove, _("Remove Association"));
    content->Add(m_remove, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    sizer->Add(content, 1, wxEXPAND | wxALL, 5);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK, _("&OK")), 0, wxEXPAND | wxALL, 5);
    buttons->Add(new wxButton(this, wxID_CANCEL, _("&Cancel")), 0, wxEXPAND | wxALL, 5);
    sizer->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 5);
    SetSizer(sizer);
    FitToSizer(this, wxSize(650, 260));
    CentreOnParent(wxBOTH);

    // Cancel has no handler here: wxDialog closes on it by itself, and nothing is written back.
    Bind(wxEVT_BUTTON, &CAdvAssocDlg::OnOK, this, wxID_OK);
    Bind(wxEVT_BUTTON, &CAdvAssocDlg::OnAdLookup, this, ID_ASSOC_AD_LOOKUP);
    Bind(wxEVT_BUTTON, &CAdvAssocDlg::OnCustomerLookup, this, ID_ASSOC_CUSTOMER_LOOKUP);
    Bind(wxEVT_BUTTON, &CAdvAssocDlg::OnAddAdNumber, this, ID_ASSOC_ADD_AD);
    Bind(wxEVT_BUTTON, &CAdvAssocDlg::OnAddCustomer, this, ID_ASSOC_ADD_CUSTOMER);
    Bind(wxEVT_BUTTON, &CAdvAssocDlg::OnRemove, this, ID_ASSOC_REMOVE);
    Bind(wxEVT_TREE_SEL_CHANGED, &CAdvAssocDlg::OnTreeSelChanged, this, ID_ASSOC_TREE);
    Bind(wxEVT_CHECKBOX, &CAdvAssocDlg::OnCameraReady, this, ID_ASSOC_CAMERA_READY);
}

// Returns the result of the modal run, or wxID_CANCEL without showing anything when the
// associations could not be loaded. `fileStatus` is compared with translated words, so the caller
// has to pass the status in the program's language.
int CAdvAssocDlg::ShowAssociations(const wxString& groupName, bool editMode, bool cameraReadyAllowed,
                                   const wxString& componentId, const wxString& fileStatus)
{
    // An archived or purged component takes no new entries; removing and the mark stay.
    if (fileStatus == _("Archived") || fileStatus == _("Purged"))
    {
        for (wxWindow* w : std::initializer_list<wxWindow*>{m_adLookup, m_customerLookup, m_addAd, m_addCustomer})
            w->Disable();
        // Made read-only and not disabled, so the number of a selected ad can still be shown and
        // copied.
        m_adNumber->SetEditable(false);
    }
    // These are set before BuildAssociationTree, so they are in place when the model loads.
    m_model.cameraReadyAllowed = cameraReadyAllowed;
    m_model.editMode = editMode;
    m_model.componentId = componentId;
    // Entries whose camera-ready marks could not be read are not offered
    // with guessed ones: the failure box told why.
    if (!BuildAssociationTree())
        return wxID_CANCEL;
    m_groupName = groupName;
    return ShowModal();
}

// Without an owner there is nothing to load, which is no failure: the tree stays empty and
// `m_root` invalid, and OnOK tests for that.
bool CAdvAssocDlg::BuildAssociationTree()
{
    if (!m_owner)
        return true;
    // The headings have to exist before the refills, which delete and append below them.
    m_root = m_tree->AddRoot(_("Associations"));
    m_adGroup = m_tree->AppendItem(m_root, _("Ad Number"));
    m_customerGroup = m_tree->AppendItem(m_root, _("Customer"));
    if (!m_model.Load(m_owner->AssocData()))
        return false;
    RefillAdNodes();
    RefillCustomerNodes();
    // Comes after the filling, since a heading without children has nothing to expand.
    for (const wxTreeItemId& id : {m_root, m_adGroup, m_customerGroup})
    {
        m_tree->SetItemBold(id);
        m_tree->Expand(id);
    }
    return true;
}

// Rebuilds the whole branch because a removal shifts the indexes: once entry 1 of 0, 1 and 2 is
// gone, the old entry 2 is entry 1, and its node would point past the end. Deleting a node also
// deletes its data.
void CAdvAssocDlg::RefillAdNodes()
{
    m_tree->DeleteChildren(m_adGroup);
    for (size_t i = 0; i < m_model.ads.size(); ++i)
    {
        const CAssocAdEntry& entry = m_model.ads[i];
        // The tree takes ownership of the node data; the two -1 mean no image.
        const wxTreeItemId node = m_tree->AppendItem(m_adGroup, entry.label, -1, -1, new CAssocNodeData(i));
        // Internet is asked first, so an entry with both flags gets the internet colour.
        if (entry.internet)
            m_tree->SetItemBackgroundColour(node, kInternetBackground);
        else if (entry.preprint)
            m_tree->SetItemBackgroundColour(node, kPreprintBackground);
    }
    m_tree->Expand(m_adGroup);
}

void CAdvAssocDlg::RefillCustomerNodes()
{
    m_tree->DeleteChildren(m_customerGroup);
    AddCustomerEntries();
    // Customers are listed by name and ads in the model's order. Sorting does no harm to the
    // indexes, since each node carries its own.
    m_tree->SortChildren(m_customerGroup);
    m_tree->Expand(m_customerGroup);
}

void CAdvAssocDlg::AddCustomerEntries()
{
    for (size_t i = 0; i < m_model.customerIds.size(); ++i)
        m_tree->AppendItem(m_customerGroup, GetCustomerNameByAccountId(m_model.customerIds[i]), -1, -1,
                           new CAssocNodeData(i));
}

// Gives -1 when nothing is selected, when the selection is in the other branch and when it is the
// heading itself, whose parent is the root. The callers rely on this to tell an ad from a
// customer.
int CAdvAssocDlg::SelectedIndexUnder(const wxTreeItemId& group) const
{
    const wxTreeItemId selected = m_tree->GetSelection();
    if (!selected.IsOk() || !group.IsOk() || m_tree->GetItemParent(selected) != group)
        return -1;
    auto* data = dynamic_cast<CAssocNodeData*>(m_tree->GetItemData(selected));
    return data ? static_cast<int>(data->index) : -1;
}

// With `validate` the text is looked up, and what the lookup finds replaces the id, colour and
// flags passed in; without it they are taken as given. `silent` holds back only the box about an
// entry already present.
void CAdvAssocDlg::AddAdNumber(const wxString& textIn, int internet, const wxString& adId,
                               const wxString& secondText, bool silent, bool validate, int preprint)
{
    CAssocAdEntry entry;
    entry.label = textIn;
    entry.internet = internet;
    entry.adId = adId;
    entry.secondText = secondText;
    entry.preprint = preprint;
    if (validate)
    {
        wxString text = textIn;
        // Removes blanks at the end only. Text of nothing but blanks ends here without a message.
        text.Trim(true);
        if (text.empty())
            return;
        CAdLookupContext context = CurrentAdLookupContext();
        // The dialog's own setting replaces the one in the current context.
        context.oracle = m_oracle;
        bool invalid = false;
        const CAdLookupHit hit = ResolveAssociationAdNumber(text, context, invalid);
        // A failed read has its own message. If nothing was found, the test below still ends the
        // call, and "Invalid AdNumber" appears only where the lookup set `invalid`.
        if (hit.readFailed)
            TellAdLookupNotRead();
        if (!hit.found)
        {
            if (invalid)
                ShowMessage(_("Invalid AdNumber"), _("User Error"), wxOK | wxCENTRE);
            return;
        }
        // From here on the number is the one found and not the one typed, so the check for an
        // entry already present works on the stored spelling.
        entry.label = hit.number;
        entry.adId = hit.id;
        entry.secondText = hit.preprint || hit.internet ? wxString() : hit.colour;
        entry.preprint = hit.preprint ? 1 : 0;
        entry.internet = hit.internet ? 1 : 0;
    }
    if (entry.label.empty())
        return;
    // The flags are asked along with the number, not the number alone.
    if (m_model.IsAdEntryPresent(entry.label, entry.preprint, entry.internet))
    {
        if (!silent)
            ShowMessage(_("This Value is already selected!"), _("User Error"), wxOK | wxCENTRE);
        return;
    }
    m_model.AppendAdNode(entry);
    RefillAdNodes();
    // Reached only when the ad was added; after a refusal the text stays in the field to be
    // corrected.
    m_adNumber->Clear();
}

void CAdvAssocDlg::AddCustomer(const wxString& accountId, bool silent)
{
    // Also covers the add button pressed while no customer is picked.
    if (accountId.empty())
        return;
    if (m_model.HasCustomer(accountId))
    {
        if (!silent)
            ShowMessage(_("This Value is already selected!"), _("User Error"), wxOK | wxCENTRE);
        return;
    }
    m_model.AppendCustomer(accountId);
    RefillCustomerNodes();
    m_customer->Clear();
    // With the id gone, a second press of the add button does nothing instead of complaining about
    // a duplicate.
    m_pickedCustomerId.clear();
}

void CAdvAssocDlg::OnAddAdNumber(wxCommandEvent&)
{
    // Typed text is the one case that is validated; its id, colour and flags come from the lookup.
    AddAdNumber(m_adNumber->GetValue(), 0, wxString(), wxString(), false, true, 0);
}

void CAdvAssocDlg::OnAddCustomer(wxCommandEvent&)
{
    // Goes by the picked id. After a click on a customer in the tree the field shows a name but
    // the id is empty, so nothing is added.
    AddCustomer(m_pickedCustomerId, false);
}

void CAdvAssocDlg::OnAdLookup(wxCommandEvent&)
{
    CAdNumLookupDlg lookup(this, m_oracle, true, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
    std::vector<CAdNumLookupItem> items(1);
    // The search starts from whatever is typed in the field, even if it is incomplete.
    items[0].adNumber = m_adNumber->GetValue();
    items[0].accountId = "-1";
    if (lookup.Search(items) != wxID_OK)
        return;
    for (const CAdNumLookupItem& item : items)
    {
        // The entries come from the lookup with their ids and flags, so they are not validated
        // again. Those already present are skipped without a box for each.
        AddAdNumber(item.adNumber, item.isInternet ? 1 : 0, item.recordId, item.colour, true, false,
                    item.isPreprint ? 1 : 0);
        // Runs for each entry, also when its ad was present already.
        AddCustomer(item.accountId, true);
    }
}

void CAdvAssocDlg::OnCustomerLookup(wxCommandEvent&)
{
    CCustSearchDlg search(this, false);
    wxString name;
    int32_t accountId = 0;
    if (search.SetSearch(m_customer->GetValue(), &name, &accountId, nullptr) != wxID_OK)
        return;
    // OK with an empty name takes the earlier pick back; leaving the search any other way keeps
    // it.
    if (name.empty())
    {
        m_customer->Clear();
        m_pickedCustomerId.clear();
        return;
    }
    // The id is written as an unsigned 32-bit number: 57 gives "57", while -1 would give
    // "4294967295".
    m_pickedCustomerId = wxString::Format("%lu", static_cast<unsigned long>(static_cast<uint32_t>(accountId)));
    m_customer->ChangeValue(GetCustomerNameByAccountId(m_pickedCustomerId));
}

void CAdvAssocDlg::OnTreeSelChanged(wxTreeEvent&)
{
    // A node has one parent, so at most one of the two is 0 or more; both are -1 on a heading or
    // without a selection.
    const int ad = SelectedIndexUnder(m_adGroup);
    const int customer = SelectedIndexUnder(m_customerGroup);
    if (ad >= 0)
    {
        const CAssocAdEntry& entry = m_model.ads[ad];
        m_adNumber->ChangeValue(entry.label);
        m_remove->Enable();
        // The model decides on the tick and on whether it may be changed; the entry's own mark is
        // not read here.
        const CAdvAssocModel::BoxState box = m_model.CameraReadyBox(entry);
        m_cameraReady->SetValue(box.checked);
        m_cameraReady->Enable(box.enabled);
    }
    else if (customer >= 0)
    {
        m_customer->ChangeValue(m_tree->GetItemText(m_tree->GetSelection()));
        m_remove->Enable();
        // The field now shows a customer that is already in the list, so an earlier pick must not
        // be added under its name.
        m_pickedCustomerId.clear();
        m_cameraReady->Disable();
    }
    else
    {
        m_remove->Disable();
    NameControl(m_remove, _("Remove Association"));
        m_cameraReady->Disable();
    }
}

void CAdvAssocDlg::OnCameraReady(wxCommandEvent&)
{
    const int ad = SelectedIndexUnder(m_adGroup);
    // Goes straight into the model. The tree needs no refill, as neither label nor colour shows
    // the mark.
    if (ad >= 0)
        m_model.ads[ad].cameraReady = m_cameraReady->GetValue() ? 1 : 0;
}

void CAdvAssocDlg::OnRemove(wxCommandEvent&)
{
    const int ad = SelectedIndexUnder(m_adGroup);
    const int customer = SelectedIndexUnder(m_customerGroup);
    if (ad >= 0)
    {
        // The model can refuse, and then tree, field and buttons stay as they are. Removing a
        // customer has no such refusal.
        if (!m_model.RemoveAd(static_cast<size_t>(ad)))
        {
            ShowMessage(_("Placed Component can not be unassociated!"), _("Information Alert"), wxOK | wxCENTRE);
            return;
        }
        m_adNumber->Clear();
        RefillAdNodes();
    }
    else if (customer >= 0)
    {
        m_model.RemoveCustomer(static_cast<size_t>(customer));
        m_customer->Clear();
        RefillCustomerNodes();
    }
    else
        return;
    // The selected node is gone, so the controls that act on it are switched off.
    m_remove->Disable();
    NameControl(m_remove, _("Remove Association"));
    m_cameraReady->Disable();
}

void CAdvAssocDlg::OnOK(wxCommandEvent& event)
{
    // `m_root` is valid only if the tree was built, so an empty model never overwrites the owner's
    // data. The owner shows its first association after the write-back, to take it from the new
    // lists.
    if (m_owner && m_root.IsOk())
    {
        m_model.WriteBackAssociations(m_owner->AssocData());
        m_owner->ShowFirstAssociation();
    }
    // Passes the event on to wxDialog, which closes the dialog with wxID_OK; without it the button
    // would save and leave the dialog open.
    event.Skip();
}
