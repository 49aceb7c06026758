#pragma once
// The production statuses and actions the status tests share, with the ids
// the test service's demo seed gives them; the work station and user the
// writes name.
#include "Common/Base/SessionState.h"
#include "Common/Db/StoredProcedures.h"
#include "Common/RefData/CAoAdProdStatusTbl.h"
#include "Common/Session/LoginState.h"

/// Statuses 1 New, 2 In Production, 3 Proof Sent, 5 Final; work station
/// "ws-07", user 7.
inline void FillStatusTables()
{
    int position = 0;
    for (const auto& status : {std::make_pair(1, "New"), std::make_pair(2, "In Production"),
                               std::make_pair(3, "Proof Sent"), std::make_pair(5, "Final")})
        CAoAdProdStatusTbl::Instance()->Insert(status.first, {status.second}, position++);
    for (const auto& action :
         {std::make_pair("Resize Ad", "2"), std::make_pair("Opening an Ad", "3"), std::make_pair("Closing an Ad", "4"),
          std::make_pair("Restart an Ad", "30"), std::make_pair("Mark Resolved", "32"),
          std::make_pair("Change Status", "33"), std::make_pair("Create Output", "34"),
          std::make_pair("Skip Proof", "35"), std::make_pair("Comments", "36")})
        ProdActionIds.Set(action.first, action.second);
    ReplaceWorkStationHost("ws-07");
    LoggedInUserId = 7;
}

inline void ClearStatusTables()
{
    ReplaceWorkStationHost("");
    CAoAdProdStatusTbl::Instance()->Clear();
    ProdActionIds.Clear();
}
