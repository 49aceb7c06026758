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
wxString IAdListAccess::GetCampaignId(int) { return wxString(); }
uint32_t IAdListAccess::GetCampaignUnitId(int) { return 0; }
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

std::shared_ptr<IAdListAccess> IAdListAccess::Instance() { return g_instance.Get(); }

std::shared_ptr<IAdListAccess> IAdListAccess::Replace(std::shared_ptr<IAdListAccess> access)
{
    return g_instance.Replace(std::move(access));
}
