#pragma once
/// Where the main window opens: the geometry saved at the last exit, fitted
/// to the screens that exist now. No display needed: the screens come in as
/// rectangles, so the rule can be tested on its own.
#include <vector>

class CReadPrefs;

struct KvScreenRect
{
    int x, y, width, height;
};

/// A frame geometry as the preferences hold it; -1 stands for the toolkit's
/// default position or size.
struct KvFrameGeometry
{
    int x, y, width, height;
    bool maximized;
};

/// Fits `saved` to `screens` (the first is the primary screen):
/// - width and height no larger than the area the screens cover;
/// - a window that would end left of or above the screens (x + width or
///   y + height below 1), or that lies wholly outside every screen (a screen
///   that has since gone away), opens at the default place and size, maximised.
KvFrameGeometry ClampFrameGeometry(const KvFrameGeometry& saved, const std::vector<KvScreenRect>& screens);

/// Reads the saved geometry from the preferences, fits it and stores the
/// fitted values back (so the next exit starts from them); returns them.
KvFrameGeometry FitSavedFrameGeometry(CReadPrefs& prefs, const std::vector<KvScreenRect>& screens);

/// Stores the geometry of a closing frame.
void StoreFrameGeometry(CReadPrefs& prefs, const KvFrameGeometry& geometry);
