// Precompiled into every test source: the core headers, GoogleTest, and
// readable printing of wxString in assertion messages.
#pragma once
#ifdef __cplusplus
#include "Common/pch.h"
#include <gtest/gtest.h>
#include <ostream>

inline void PrintTo(const wxString& s, std::ostream* os)
{
    *os << '"' << s.utf8_string() << '"';
}
#endif
