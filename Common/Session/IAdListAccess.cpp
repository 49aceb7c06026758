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
void IAdListAccess::UpdateStatusInList(const wxString&, const wxString&, bool) {}
std::vector<int> IAdListAccess::GetSelectedRows() { return {}; }
int32_t IAdListAccess::GetStatusId(int) { return -1; }
void IAdListAccess::SetStatusId(int, int32_t) {}
void IAdListAccess::ClearRestartedRow(int) {}
void IAdListAccess::SetAssignedTo(int, int32_t, const wxString&) {}
void IAdListAccess::RerunSearchKeepingSelection(const std::vector<int>&) {}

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
void CAdListAccessLink::UpdateStatusInList(const wxString& adNumber, const wxString& adId, bool preprint)
{
    m_next->UpdateStatusInList(adNumber, adId, preprint);
}

std::vector<int> CAdListAccessLink::GetSelectedRows() { return m_next->GetSelectedRows(); }
int32_t CAdListAccessLink::GetStatusId(int row) { return m_next->GetStatusId(row); }
void CAdListAccessLink::SetStatusId(int row, int32_t statusId) { m_next->SetStatusId(row, statusId); }
void CAdListAccessLink::ClearRestartedRow(int row) { m_next->ClearRestartedRow(row); }

void CAdListAccessLink::SetAssignedTo(int row, int32_t userId, const wxString& cellText)
{
    m_next->SetAssignedTo(row, userId, cellText);
}
void CAdListAccessLink::RerunSearchKeepingSelection(const std::vector<int>& selectedRows)
{
    m_next->RerunSearchKeepingSelection(selectedRows);
}

