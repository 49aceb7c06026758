#pragma once
/// The output parameters of a stored procedure, in the service's order.
#include "webservice/CProcOutputPair.h"

#include <vector>

struct CProcOutputList
{
    std::vector<CProcOutputPair> items;
};
