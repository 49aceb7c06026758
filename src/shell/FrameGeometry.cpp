/*
 * Fits the saved main window geometry to the screens now present. The saved values are first
 * limited to the area of all screens, then tested for being visible; a geometry that fails becomes
 * -1 throughout and maximized. The preferences are updated with the result, which is also what the
 * caller gets.
 */
#include "src/shell/FrameGeometry.h"
#include "Common/Prefs/CReadPrefs.h"

#include <algorithm>
#include <climits>

namespace
{
// The list must not be empty, or the subtraction would overflow on the start values. Two 1920x1080
// screens side by side give 0, 0, 3840, 1080.
KvScreenRect Bounds(const std::vector<KvScreenRect>& screens)
{
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    for (const auto& s : screens)
    {
        left = std::min(left, s.x);
        top = std::min(top, s.y);
        right = std::max(right, s.x + s.width);
        bottom = std::max(bottom, s.y + s.height);
    }
    return KvScreenRect{left, top, right - left, bottom - top};
}

bool OnSomeScreen(const KvFrameGeometry& g, const std::vector<KvScreenRect>& screens)
{
    // A default (-1) coordinate is the toolkit's to place, which it does on a screen.
    if (g.x == -1 || g.y == -1)
        return true;
    const int w = std::max(g.width, 1);
    const int h = std::max(g.height, 1);
    // Touching edges don't count as overlap: on a screen 1920 wide starting at 0, x = 1919 is
    // visible and x = 1920 is not.
    for (const auto& s : screens)
        if (g.x < s.x + s.width && g.x + w > s.x && g.y < s.y + s.height && g.y + h > s.y)
            return true;
    return false;
}
}  // namespace

KvFrameGeometry ClampFrameGeometry(const KvFrameGeometry& saved, const std::vector<KvScreenRect>& screens)
{
    KvFrameGeometry g = saved;
    if (!screens.empty())
    {
        const KvScreenRect area = Bounds(screens);
        // Only shrinks, so a default size of -1 stays.
        g.width = std::min(g.width, area.width);
        g.height = std::min(g.height, area.height);
    }
    // This test needs no screen list. A fully default geometry fails it too, as -1 + -1 is below
    // 1, and so comes out maximized.
    const bool offLeftOrTop = g.y + g.height < 1 || g.x + g.width < 1;
    if (offLeftOrTop || (!screens.empty() && !OnSomeScreen(g, screens)))
        return KvFrameGeometry{-1, -1, -1, -1, true};
    return g;
}

KvFrameGeometry FitSavedFrameGeometry(CReadPrefs& prefs, const std::vector<KvScreenRect>& screens)
{
    const KvFrameGeometry saved{prefs.GetFrameXCoordinate(), prefs.GetFrameYCoordinate(), prefs.GetFrameWidth(),
                                prefs.GetFrameHeight(), prefs.GetIsMaximizedWindow()};
    const KvFrameGeometry fitted = ClampFrameGeometry(saved, screens);
    prefs.SetFrameYCoordinate(fitted.y);
    prefs.SetFrameHeight(fitted.height);
    prefs.SetFrameWidth(fitted.width);
    // x and the maximized flag change only in the reset case, so otherwise the stored ones stay as
    // they are.
    if (fitted.x == -1 && fitted.y == -1 && fitted.width == -1 && fitted.height == -1)
    {
        prefs.SetFrameXCoordinate(-1);
        prefs.SetIsMaximizedWindow(true);
    }
    return KvFrameGeometry{prefs.GetFrameXCoordinate(), prefs.GetFrameYCoordinate(), prefs.GetFrameWidth(),
                           prefs.GetFrameHeight(), prefs.GetIsMaximizedWindow()};
}

void StoreFrameGeometry(CReadPrefs& prefs, const KvFrameGeometry& geometry)
{
    prefs.SetFrameXCoordinate(geometry.x);
    prefs.SetFrameYCoordinate(geometry.y);
    prefs.SetFrameWidth(geometry.width);
    prefs.SetFrameHeight(geometry.height);
    prefs.SetIsMaximizedWindow(geometry.maximized);
}
