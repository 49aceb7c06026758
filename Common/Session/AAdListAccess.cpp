#include "Common/Session/AAdListAccess.h"
#include "platform/InstanceSlot.h"

namespace
{
CInstanceSlot<AAdListAccess> g_instance([] { return std::make_shared<AAdListAccess>(); });
}

int AAdListAccess::FindRowByAdNumber(const wxString&) { return -1; }
wxString AAdListAccess::GetColumnText(int, int) { return wxString(); }
bool AAdListAccess::IsPreprint(int) { return false; }
void AAdListAccess::SetCellText(int, const wxString&, const wxString&) {}
int AAdListAccess::GetSelectedCount() { return 0; }
int AAdListAccess::GetFirstSelected() { return -1; }
wxString AAdListAccess::GetCampaignId(int) { return wxString(); }
uint32_t AAdListAccess::GetCampaignUnitId(int) { return 0; }
bool AAdListAccess::IsHistoryPageShown() { return false; }
void AAdListAccess::LoadSessions(int32_t, bool) {}
void AAdListAccess::UpdateStatusInList(const wxString&, const wxString&, bool) {}

std::shared_ptr<AAdListAccess> AAdListAccess::Instance() { return g_instance.Get(); }

std::shared_ptr<AAdListAccess> AAdListAccess::Replace(std::shared_ptr<AAdListAccess> access)
{
    return g_instance.Replace(std::move(access));
}
