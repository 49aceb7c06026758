#pragma once
// A write held on its way past its client's time-out lands later, after
// another workstation's: the test lets the write the road sent land then,
// through the service and its dialect, as it was sent.
#include "tests/support/TestServiceProcess.h"
#include "webservice/WsOperations.h"

#include <string>

/// Sends again, as it was logged, the last database write whose SQL holds
/// `holding`; true when there was one and the service ran it.
inline bool LandLate(TestServiceProcess& service, const std::string& holding)
{
    std::string sql;
    for (const TestServiceProcess::LoggedRequest& request : service.RequestLog())
        if (request.operation == "WS_DoDatabaseWrite" && request.text.find(holding) != std::string::npos)
            sql = request.text;
    bool updated = false;
    return !sql.empty() && WsDoDatabaseWrite(service.Url().c_str(), sql, updated) == 0;
}
