#pragma once
/// The size a preview picture is drawn at in the preview pane: never
/// enlarged, shrunk in proportion into the pane less its margins, and a
/// little lower than it fits so that it clears the pane's bottom edge.

struct CPreviewFit
{
    int width = 0;
    int height = 0;
};

/// The drawn size of a `imageWidth` x `imageHeight` picture in a pane whose
/// client area is `clientWidth` x `clientHeight`.
CPreviewFit FitPreviewSize(int imageWidth, int imageHeight, int clientWidth, int clientHeight);
