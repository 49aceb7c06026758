// The component actions of the components pane's popup menu: the window
// side gathers the selection and the shown ad, src/components/ComponentActions
// does the work.
#include "src/components/ui/CComponentsPane.h"

#include "Common/Base/Prompt.h"
#include "Common/Db/PrintAdFields.h"
#include "src/components/ComponentFiles.h"
#include "src/components/ComponentActions.h"
#include "src/components/ui/CComponentChangeStatusDlg.h"

#include <wx/filefn.h>

void CComponentsPane::UnassociateSelected()
{
    if (!m_model->AllSelectedNotPlaced(CurrentPage(), SelectedItems()))
        return;
    // The shown ad's own kind decides: on the All Ads page a print ad is
    // still a print ad.
    if (m_ad.IsInternet())
        UnassociateFromInternetAd();
    else if (m_ad.IsPrint())
        UnassociateFromPrintAd();
}

void CComponentsPane::UnassociateFromInternetAd()
{
    const std::vector<CComponentRow> rows = GetSelectedComponents();
    if (!m_ad.IsAd() || rows.empty())
        return;
    if (!AskYesNo(UnassociateQuestion(rows), _("Warning"), wxYES_NO | wxICON_QUESTION))
        return;
    const wxString campaign = wxString::Format("%d", m_ad.id);
    const wxString unit = wxString::Format("%u", static_cast<uint32_t>(m_ad.internet.campaignUnitId));
    for (const CComponentRow& row : rows)
        if (::UnassociateFromInternetAd(row.id, campaign, unit))
            m_model->RemoveRowById(row.id);
    RefreshLists();
}

void CComponentsPane::UnassociateFromPrintAd()
{
    const std::vector<CComponentRow> rows = GetSelectedComponents();
    if (!m_ad.IsAd() || rows.empty())
        return;
    if (!AskYesNo(UnassociateQuestion(rows), _("Warning"), wxYES_NO | wxICON_QUESTION))
        return;
    std::vector<wxString> ids;
    for (const CComponentRow& row : rows)
        ids.push_back(row.id);
    if (::UnassociateFromPrintAd(ids, wxString::Format("%d", m_ad.id), m_ad.kind == kAdRefPreprint))
        for (const wxString& id : ids)
            m_model->RemoveRowById(id);
    RefreshLists();
}

void CComponentsPane::SendSelectedForPreflight()
{
    ::SendSelectedForPreflight(GetSelectedComponents());
}

void CComponentsPane::OnUseOriginal()
{
    ::UseOriginal(GetSelectedComponentIds());
}

void CComponentsPane::OpenPreflightLog()
{
    const std::vector<CComponentRow> rows = GetSelectedComponents();
    if (rows.empty())
        return;
    const wxString log = FindComponentPreflightLog(rows.front());
    if (log.empty())
        return;
    ViewComponentShareFile(log);
}

void CComponentsPane::OnMarkArtUsable()
{
    m_model->markUsablePending = true;
    CComponentChangeStatusDlg dialog(this, {this});
    dialog.SetActionTexts(_("Mark Art Usable"), "Mark Art Usable", true);
    dialog.RunForSelection(wxString(), CComponentChangeStatusDlg::kNormal);
}

void CComponentsPane::OnReactivate()
{
    m_model->reactivatePending = true;
    CComponentChangeStatusDlg dialog(this, {this});
    dialog.RunForSelection(wxString(), CComponentChangeStatusDlg::kReactivate);
}

void CComponentsPane::OnAutoProcessCameraReady()
{
    const int page = CurrentPage();
    const std::vector<CComponentRow> rows = GetSelectedComponents();
    if (rows.empty() || !m_ad.IsAd())
        return;
    CCameraReadyAd ad;
    ad.internet = m_ad.IsInternet();
    if (ad.internet)
    {
        ad.adId = wxString::Format("%d", m_ad.id);
        ad.unitId = wxString::Format("%u", static_cast<uint32_t>(m_ad.internet.campaignUnitId));
        ad.productionGroupId = wxString::Format("%d", m_ad.internet.prodGroupId);
        ad.adNumber = m_ad.internet.campaignNumber;
    }
    else
    {
        ad.preprint = m_ad.kind == kAdRefPreprint;
        ad.adId = wxString::Format("%d", m_ad.id);
        ad.productionGroupId = m_ad.print.Field(PrintAdField::ProdGroupId);
        ad.adNumber = m_ad.print.Field(PrintAdField::AdNumber);
        ad.colour = m_ad.print.Field(PrintAdField::Colour);
    }
    if (!::AutoProcessCameraReady(rows.front(), ad))
        return;
    // Only now is it processed: the action is no longer offered for it.
    std::vector<CComponentItem>& shown = m_model->Rows(page);
    for (CComponentItem& item : shown)
        if (item.row.id == rows.front().id)
            item.row.isProcessed = 2;
}

void CComponentsPane::OnRegeneratePreview()
{
    const std::vector<CComponentRow> rows = GetSelectedComponents();
    if (!rows.empty())
        RegenerateRowPreview(rows.front());
}
