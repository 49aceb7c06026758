#include "Common/Session/IAdListAccess.h"
#include "platform/InstanceSlot.h"

namespace
{
CInstanceSlot<IAdListAccess> g_instance([] { return std::make_shared<IAdListAccess>(); });
}

int IAdListAccess::FindRowByAdNumber(const wxString&) { return -1; }
wxString IAdListAccess::GetColumnText(int, int) { return wxString(); }
bool IAdListAccess::IsPreprint(int) { return false; }
void IAdListAccess::SetCellText(int, const wxString&, const wxString&) {}
int IAdListAccess::GetSelectedCount() { return 0; }
int IAdListAccess::GetFirstSelected() { return -1; }
bool IAdListAccess::AnySelectedDoubleTruck() { return true; }
wxString IAdListAccess::GetCampaignId(int) { return wxString(); }
uint32_t IAdListAccess::GetCampaignUnitId(int) { return 0; }
int IAdListAccess::GetInternetSelectedCount() { return 0; }
int IAdListAccess::GetInternetFirstSelected() { return -1; }
bool IAdListAccess::IsHistoryPageShown() { return false; }
void IAdListAccess::LoadSessions(int32_t, bool) {}
void IAdListAccess::GetHistoryLines(int, std::vector<std::string>& users, std::vector<std::string>& actions,
                                    std::vector<std::string>& comments, std::vector<std::string>& times,
                                    std::vector<std::string>& statusChanges)
{
    users.clear();
    actions.clear();
    comments.clear();
    times.clear();
    statusChanges.clear();
}
void IAdListAccess::AppendLatestHistory(unsigned long, bool, const wxString&) {}
void IAdListAccess::InsertLatestHistoryRow(const wxDateTime&, const wxString&, const wxString&, const wxString&,
                                           const wxString&, const wxString&, const wxString&)
{
}
void IAdListAccess::UpdateStatusInList(const wxString&, const wxString&, bool) {}
void IAdListAccess::InsertLatestHistoryRow(const CHistoryRow&) {}
std::vector<int> IAdListAccess::GetSelectedRows() { return {}; }
int32_t IAdListAccess::GetStatusId(int) { return -1; }
void IAdListAccess::SetStatusId(int, int32_t) {}
void IAdListAccess::ClearRestartedRow(int) {}
void IAdListAccess::ClearAdChangesMark(int) {}
std::vector<int> IAdListAccess::GetInternetSelectedRows() { return {}; }
wxString IAdListAccess::GetCampaignNumber(int) { return wxString(); }
void IAdListAccess::SetInternetStatus(int, int32_t, const wxString&) {}
void IAdListAccess::AppendLatestInternetHistory(unsigned long, uint32_t, const wxString&) {}
void IAdListAccess::SetAssignedTo(int, int32_t, const wxString&) {}
void IAdListAccess::RerunSearchKeepingSelection(const std::vector<int>&) {}
void IAdListAccess::SetInternetAssignedTo(int, int32_t, const wxString&) {}
void IAdListAccess::ClearCommentMarker(int) {}
void IAdListAccess::GetProofAddressLists(int, std::vector<wxString>& emails, std::vector<wxString>& addressIds)
{
    emails.clear();
    addressIds.clear();
}
void IAdListAccess::GetProofEmailAddresses(long, std::vector<wxString>&, std::vector<wxString>&, bool) {}
void IAdListAccess::SetInternetComplexity(int, int32_t, const wxString&) {}

std::shared_ptr<IAdListAccess> IAdListAccess::Instance() { return g_instance.Get(); }

std::shared_ptr<IAdListAccess> IAdListAccess::Replace(std::shared_ptr<IAdListAccess> access)
{
    return g_instance.Replace(std::move(access));
}

CAdListAccessLink::CAdListAccessLink(std::shared_ptr<IAdListAccess> next)
    : m_next(next ? std::move(next) : std::make_shared<IAdListAccess>())
{
}

int CAdListAccessLink::FindRowByAdNumber(const wxString& adNumber) { return m_next->FindRowByAdNumber(adNumber); }
wxString CAdListAccessLink::GetColumnText(int row, int field) { return m_next->GetColumnText(row, field); }
bool CAdListAccessLink::IsPreprint(int row) { return m_next->IsPreprint(row); }
void CAdListAccessLink::SetCellText(int row, const wxString& header, const wxString& text)
{
    m_next->SetCellText(row, header, text);
}
int CAdListAccessLink::GetSelectedCount() { return m_next->GetSelectedCount(); }
int CAdListAccessLink::GetFirstSelected() { return m_next->GetFirstSelected(); }
bool CAdListAccessLink::AnySelectedDoubleTruck() { return m_next->AnySelectedDoubleTruck(); }
wxString CAdListAccessLink::GetCampaignId(int row) { return m_next->GetCampaignId(row); }
uint32_t CAdListAccessLink::GetCampaignUnitId(int row) { return m_next->GetCampaignUnitId(row); }
int CAdListAccessLink::GetInternetSelectedCount() { return m_next->GetInternetSelectedCount(); }
int CAdListAccessLink::GetInternetFirstSelected() { return m_next->GetInternetFirstSelected(); }
bool CAdListAccessLink::IsHistoryPageShown() { return m_next->IsHistoryPageShown(); }
void CAdListAccessLink::LoadSessions(int32_t sessionKey, bool preprint) { m_next->LoadSessions(sessionKey, preprint); }
void CAdListAccessLink::GetHistoryLines(int row, std::vector<std::string>& users, std::vector<std::string>& actions,
                                        std::vector<std::string>& comments, std::vector<std::string>& times,
                                        std::vector<std::string>& statusChanges)
{
    m_next->GetHistoryLines(row, users, actions, comments, times, statusChanges);
}
void CAdListAccessLink::AppendLatestHistory(unsigned long historyId, bool isPreprint, const wxString& infoId)
{
    m_next->AppendLatestHistory(historyId, isPreprint, infoId);
}
void CAdListAccessLink::InsertLatestHistoryRow(const wxDateTime& time, const wxString& userName,
                                               const wxString& workStation, const wxString& action,
                                               const wxString& comments, const wxString& previousStatusName,
                                               const wxString& newStatusName)
{
    m_next->InsertLatestHistoryRow(time, userName, workStation, action, comments, previousStatusName, newStatusName);
}
void CAdListAccessLink::UpdateStatusInList(const wxString& adNumber, const wxString& adId, bool preprint)
{
    m_next->UpdateStatusInList(adNumber, adId, preprint);
}
void CAdListAccessLink::InsertLatestHistoryRow(const CHistoryRow& row) { m_next->InsertLatestHistoryRow(row); }

std::vector<int> CAdListAccessLink::GetSelectedRows() { return m_next->GetSelectedRows(); }
int32_t CAdListAccessLink::GetStatusId(int row) { return m_next->GetStatusId(row); }
void CAdListAccessLink::SetStatusId(int row, int32_t statusId) { m_next->SetStatusId(row, statusId); }
void CAdListAccessLink::ClearRestartedRow(int row) { m_next->ClearRestartedRow(row); }
void CAdListAccessLink::ClearAdChangesMark(int row) { m_next->ClearAdChangesMark(row); }
std::vector<int> CAdListAccessLink::GetInternetSelectedRows() { return m_next->GetInternetSelectedRows(); }
wxString CAdListAccessLink::GetCampaignNumber(int row) { return m_next->GetCampaignNumber(row); }
void CAdListAccessLink::SetInternetStatus(int row, int32_t statusId, const wxString& statusName)
{
    m_next->SetInternetStatus(row, statusId, statusName);
}
void CAdListAccessLink::AppendLatestInternetHistory(unsigned long historyId, uint32_t campaignUnitId,
                                                    const wxString& campaignId)
{
    m_next->AppendLatestInternetHistory(historyId, campaignUnitId, campaignId);
}

wxString IAdListAccess::GetInternetProdGroupId(int) { return wxString(); }
wxString CAdListAccessLink::GetInternetProdGroupId(int row) { return m_next->GetInternetProdGroupId(row); }
void IAdListAccess::SelectOnlyPrintRow(int) {}
void CAdListAccessLink::SelectOnlyPrintRow(int row) { m_next->SelectOnlyPrintRow(row); }
void CAdListAccessLink::SetAssignedTo(int row, int32_t userId, const wxString& cellText)
{
    m_next->SetAssignedTo(row, userId, cellText);
}
void CAdListAccessLink::RerunSearchKeepingSelection(const std::vector<int>& selectedRows)
{
    m_next->RerunSearchKeepingSelection(selectedRows);
}
void CAdListAccessLink::SetInternetAssignedTo(int row, int32_t userId, const wxString& cellText)
{
    m_next->SetInternetAssignedTo(row, userId, cellText);
}
void CAdListAccessLink::ClearCommentMarker(int row) { m_next->ClearCommentMarker(row); }
void CAdListAccessLink::GetProofAddressLists(int row, std::vector<wxString>& emails,
                                             std::vector<wxString>& addressIds)
{
    m_next->GetProofAddressLists(row, emails, addressIds);
}
void CAdListAccessLink::GetProofEmailAddresses(long customerId, std::vector<wxString>& to, std::vector<wxString>& bcc,
                                               bool allContacts)
{
    m_next->GetProofEmailAddresses(customerId, to, bcc, allContacts);
}
void CAdListAccessLink::SetInternetComplexity(int row, int32_t complexityId, const wxString& complexityName)
{
    m_next->SetInternetComplexity(row, complexityId, complexityName);
}
