#pragma once
/// The client's own version, 2.10.6: shown in the version text and looked up
/// in the database's version table at start-up.
#include <cstdint>

constexpr int32_t kClientVersionMajor = 2;
constexpr int32_t kClientVersionMinor = 10;
constexpr int32_t kClientVersionSubMinor = 6;
