#pragma once
/// The fields of a print-ad row by the numbers that the print list's
/// GetColumnText takes (CPrintAdController, CPrintRowFacts). The numbers are
/// fixed: callers in every layer pass them, and the gaps are fields no
/// print row has.
#include <cstdint>

namespace PrintAdField
{
enum : int32_t
{
    AdChanges = 0,
    AdNumber = 1,
    StartDate = 2,
    EndDate = 3,
    AdType = 4,
    AssignedTo = 5,
    Status = 6,
    Product = 7,
    ProdComments = 8,
    Colour = 9,
    CustomerNumber = 10,
    Revision = 11,
    Customer = 12,
    Deadline = 13,
    Edition = 15,
    Zone = 16,
    Order = 17,
    LockedBy = 18,
    BookingStatus = 19,
    ProductionSize = 20,
    BookedSize = 21,
    PickupNumber = 22,
    JointAdNumber = 23,
    Placement = 24,
    SalesRep = 25,
    ProdMethod = 26,
    ProdGroupId = 27,
    AdId = 30,
    OrderId = 36,
    OutsideUserGroups = 47, ///< "1" or "0"
    Complexity = 48,
    Sides = 49,
    CustomerAlias = 50,
    AccountId = 51,
    Created = 52,
};
}  // namespace PrintAdField
