#pragma once
// A write sent once without settling, as a test that checks what goes out
// and what comes back needs it.
#include "Common/Db/CDbSelect.h"
#include "Common/Db/DbText.h"
#include "Common/Db/WriteResult.h"

#include <cstdint>

/// True when it landed; `id` gets the first value answered, whether or not
/// the answer says it was done.
inline bool SendOnceForId(const WriteCall& call, int32_t& id)
{
    const WriteResult r = RunWrite(call, Settle::None());
    if (!r.outputs.empty())
        id = OutputNumber(r.outputs.front().parameterValue, "the output");
    return r.IsLanded();
}

/// A statement sent once (a test's own set-up): true when it landed.
inline bool SendStatementOnce(const wxString& sql)
{
    return RunWrite(WriteCall::Statement(sql), Settle::None()).IsLanded();
}
