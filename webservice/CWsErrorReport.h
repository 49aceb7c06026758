#pragma once
/// The error report that the service's typed results carry: its error number,
/// its text and its failure flag (1: the operation failed on the service).
#include <string>

struct CWsErrorReport
{
    int errorCode = 0;
    std::string errorDescription;
    int isError = 0;
};
