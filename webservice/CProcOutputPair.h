#pragma once
/// One output parameter of a stored procedure, as the service names it.
#include <string>

struct CProcOutputPair
{
    std::string parameterName;
    std::string parameterValue;
};
