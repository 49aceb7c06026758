#pragma once
// Small lookup tables for the search panes: the user holds the groups 3
// "Display" and 4 "Classified" (ResetSearchEnvironment); products, ad types
// and the other group-dependent values are mapped so that the two groups
// differ, and ad types are mapped for group 3 only.
#include "Common/RefData/LookupTables.h"
#include "platform/Clock.h"
#include "platform/WallTime.h"

inline void FillSearchPaneTables()
{
    auto* statuses = CAoAdProdStatusTbl::Instance();
    statuses->Insert(12, {"Proofed"}, 0);
    statuses->Insert(7, {"New"}, 1);
    statuses->Insert(31, {"Final"}, 2);
    auto* products = CAoProductsTbl::Instance();
    products->Insert(1, "Zeta Daily");
    products->Insert(2, "alpha Weekly");
    products->Insert(3, "Beta Sunday");
    CKvProdGroupProductTbl::Instance()->InsertIdList(3, {1, 3});
    CKvProdGroupProductTbl::Instance()->InsertIdList(4, {2});
    CAoAdTypeTbl::Instance()->Insert(21, {"Display", 0});
    CAoAdTypeTbl::Instance()->Insert(22, {"Liner", 0});
    CKvProdGroupAdTypeTbl::Instance()->InsertIdList(3, {21});
    CAoProdMethodTbl::Instance()->Insert(41, "Built");
    CAoProdMethodTbl::Instance()->Insert(42, "Pickup");
    CKvProdGroupProdMethodTbl::Instance()->InsertIdList(3, {41});
    CKvProdGroupProdMethodTbl::Instance()->InsertIdList(4, {42});
    CAoPlacementsTbl::Instance()->Insert(51, "Front");
    CKvProdGroupPlacementTbl::Instance()->InsertIdList(3, {51});
    CKvProdGroupPlacementTbl::Instance()->InsertIdList(4, {51});
    CAoPositionsTbl::Instance()->Insert(61, "Top");
    CKvProdGroupAdPositionTbl::Instance()->InsertIdList(3, {61});
    CKvProdGroupAdPositionTbl::Instance()->InsertIdList(4, {61});
    CFinCampaignTypeTbl::Instance()->Insert(71, "Banner");
    CKvProdGroupCampaignTypeTbl::Instance()->InsertIdList(3, {71});
    CKvProdGroupCampaignTypeTbl::Instance()->InsertIdList(4, {71});
    CFinUnitTypeTbl::Instance()->Insert(81, {"Leaderboard", 728, 90});
    CKvProdGroupInternetUnitTbl::Instance()->InsertIdList(3, {81});
    CKvProdGroupInternetUnitTbl::Instance()->InsertIdList(4, {81});
    CAoAdOrderStatusTbl::Instance()->Insert(91, 1, "Booked", 0);
    CAoAdOrderStatusTbl::Instance()->Insert(92, 2, "Cancelled", 1);
    CAoZonesTbl::Instance()->Insert(101, "North", 0);
    CAoZonesTbl::Instance()->Insert(102, "East", 1);
    CSalesTeamNameTbl::Instance()->Insert(111, "Retail");
    CKVProductionComplexityTbl::Instance()->Insert(121, "Simple");
    CKVProductionComplexityTbl::Instance()->Insert(122, "Complex");
    auto* users = CUsrUsersTbl::Instance();
    CUsrUsersRow anna;
    anna.loginName = "anna";
    anna.jobFunctionId = 5;
    users->Insert(201, anna);
    CUsrUsersRow bob;
    bob.loginName = "bob";
    bob.jobFunctionId = 6;
    users->Insert(202, bob);
    CUsrUsersRow gone;
    gone.loginName = "carl";
    gone.loginDisabled = 1;
    users->Insert(203, gone);
    users->m_bLimitByJobType = true;
    users->m_jobFunctionIds = {5};
}

/// The workstation's clock of the search panes' tests: 2026-03-10 14:00 on
/// its own calendar.
inline wxDateTime SearchPaneClock()
{
    return wxDateTime(10, wxDateTime::Mar, 2026, 14, 0, 0);
}

/// The same "now" as the program holds it (the service's time not read: the
/// workstation's calendar stands in), a wall time.
inline wxDateTime SearchPaneNow()
{
    return WallTime::Make(2026, 3, 10, 14);
}
