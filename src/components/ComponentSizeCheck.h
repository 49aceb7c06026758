#pragma once
/// Whether a camera-ready component's size fits the ad's.
#include <wx/string.h>

bool CheckComponentSizeTolerance(long xPixels, long yPixels, const wxString& externalName, const wxString& adNumber,
                                 const wxString& adId, bool preprint);
