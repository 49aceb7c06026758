// Precompiled header shared by the core libraries: wxBase and the standard library.
#pragma once
#ifdef __cplusplus
#include <wx/wxprec.h>
#include <wx/string.h>
#include <wx/datetime.h>
#include <wx/filename.h>
#include <wx/arrstr.h>
#include <wx/thread.h>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>
#endif
