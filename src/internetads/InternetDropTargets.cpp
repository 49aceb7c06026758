#include "src/internetads/InternetDropTargets.h"

#include "src/internetads/CInternetAdController.h"

#include <wx/string.h>

DropTargetVerdict CollectInternetDropTargets(CInternetAdController& list, CDropTargets& targets)
{
    const std::vector<int> rows = list.GetSelectedRows();
    if (rows.empty())
        return DropTargetVerdict::NothingSelected;
    if (!list.CollectImportAds(targets.ads, targets.adNumbers, targets.customerNames, targets.productionGroupId))
        return DropTargetVerdict::Refused;
    for (int row : rows)
    {
        const int32_t account = list.GetCustomerAccountId(row);
        targets.customerAccountIds.Add(account > 0 ? wxString::Format("%ld", static_cast<long>(account)) : wxString());
    }
    return DropTargetVerdict::Ready;
}
