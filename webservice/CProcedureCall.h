#pragma once
/// One stored-procedure call: the procedure's name, how many output
/// parameters it hands back, and one value text per parameter, in the
/// procedure's parameter order.
#include <string>
#include <vector>

struct CProcedureCall
{
    std::string procedureName;
    int noOfOutputParams = 0;
    std::vector<std::string> values;
};
