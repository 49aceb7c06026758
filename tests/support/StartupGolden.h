#pragma once
// The service calls of a program start, as a golden list: one line per call,
// "operation<TAB>statement" with runs of blanks collapsed. The lists live in
// tests/golden/; KV_UPDATE_GOLDEN=1 rewrites them from the run.
#include "tests/support/TestServiceProcess.h"

#include <string>
#include <vector>

/// The log as golden lines.
std::vector<std::string> GoldenLines(const std::vector<TestServiceProcess::LoggedRequest>& log);
/// Compares with tests/golden/<name>; an empty text when equal, else where
/// the lists part.
std::string CompareWithGolden(const std::vector<std::string>& lines, const std::string& name);
/// Whether any call of the log writes to the database.
bool HasDatabaseWrites(const std::vector<TestServiceProcess::LoggedRequest>& log);
