// Precompiled header of the windowed code.
#pragma once
#ifdef __cplusplus
#include "Common/pch.h"
#include <wx/wx.h>
#include <wx/grid.h>
#endif
