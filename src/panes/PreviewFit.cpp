#include "src/panes/PreviewFit.h"

#include <algorithm>

CPreviewFit FitPreviewSize(int imageWidth, int imageHeight, int clientWidth, int clientHeight)
{
    const int boxWidth = std::max(clientWidth - 5, 1);
    const int boxHeight = std::max(clientHeight - 15, 1);
    int w = imageWidth;
    int h = imageHeight;
    if (w > boxWidth || h > boxHeight)
    {
        const double r = std::max(static_cast<double>(w) / boxWidth, static_cast<double>(h) / boxHeight);
        if (w > r)
            w = static_cast<int>(w / r);
        if (h > r)
            h = static_cast<int>(h / r);
        w = std::min(w, boxWidth);
        h = std::min(h, boxHeight);
    }
    if (h > 10)
        h -= 5;
    return {w, h};
}
