#include "src/lists/ui/StatusIcons.h"

#include <wx/image.h>

#include <algorithm>
#include <cstring>

namespace
{
struct Rgb
{
    unsigned char r, g, b;
};

const Rgb kWhite{255, 255, 255};
const Rgb kBlack{0, 0, 0};
const Rgb kOutline{96, 96, 96};
const Rgb kFold{200, 200, 200};
const Rgb kMarker{128, 128, 128};
const Rgb kQuark{0, 128, 128};
const Rgb kInDesign{200, 0, 110};
const Rgb kPdf{200, 30, 30};
const Rgb kEps{30, 80, 170};

/// 3x5 pixel letters, rows top to bottom, "#" set.
const char* Glyph(char letter)
{
    switch (letter)
    {
    case 'Q': return "###" "#.#" "#.#" "##." "..#";
    case 'I': return "###" ".#." ".#." ".#." "###";
    case 'd': return "..#" "..#" "###" "#.#" "###";
    case 'P': return "###" "#.#" "###" "#.." "#..";
    case 'D': return "##." "#.#" "#.#" "#.#" "##.";
    case 'F': return "###" "#.." "##." "#.." "#..";
    case 'E': return "###" "#.." "##." "#.." "###";
    case 'S': return "###" "#.." "###" "..#" "###";
    default: return "...............";
    }
}

class Canvas
{
public:
    Canvas(int width, int height) : m_image(width, height)
    {
        m_image.InitAlpha();
        std::memset(m_image.GetAlpha(), 0, static_cast<size_t>(width) * height);
    }

    void Put(int x, int y, Rgb c)
    {
        if (x < 0 || y < 0 || x >= m_image.GetWidth() || y >= m_image.GetHeight())
            return;
        m_image.SetRGB(x, y, c.r, c.g, c.b);
        m_image.SetAlpha(x, y, 255);
    }

    void Fill(int x0, int y0, int x1, int y1, Rgb c)
    {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                Put(x, y, c);
    }

    /// A white sheet with a grey outline and its top right corner folded.
    void Page(int x0, int y0, int x1, int y1)
    {
        const int fold = std::max(2, (x1 - x0) / 4);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
            {
                const int cornerX = x - (x1 - fold);
                const int cornerY = y - y0;
                if (cornerX > cornerY)
                    continue;  // cut off by the fold
                const bool edge = x == x0 || x == x1 || y == y0 || y == y1 || cornerX == cornerY;
                Put(x, y, edge ? kOutline : kWhite);
            }
        for (int y = y0; y <= y0 + fold; ++y)
            for (int x = x1 - fold; x < x1 - fold + (y - y0); ++x)
                Put(x, y, (x == x1 - fold || y == y0 + fold) ? kOutline : kFold);
    }

    void Text(const char* text, int x, int y, int scale, Rgb c)
    {
        for (; *text; ++text, x += 4 * scale)
        {
            const char* rows = Glyph(*text);
            for (int row = 0; row < 5; ++row)
                for (int col = 0; col < 3; ++col)
                    if (rows[row * 3 + col] == '#')
                        Fill(x + col * scale, y + row * scale, x + col * scale + scale - 1,
                             y + row * scale + scale - 1, c);
        }
    }

    /// A sort marker filling most of the square: grey body, the lit edge
    /// white and the shaded edges black.
    void Triangle(int size, bool up)
    {
        const int margin = size / 4;
        // Centred, so the up and down markers mirror each other exactly.
        const int top = size * 5 / 16;
        const int bottom = size - 1 - top;
        const int height = bottom - top;
        for (int i = 0; i <= height; ++i)
        {
            const int y = up ? top + i : bottom - i;
            const int half = (i * (size / 2 - margin)) / std::max(1, height);
            const int left = size / 2 - half - (size % 2 == 0 ? 1 : 0);
            const int right = size / 2 + half;
            for (int x = left; x <= right; ++x)
            {
                const bool base = i == height;
                Rgb c = kMarker;
                if (x == left)
                    c = up ? kWhite : kBlack;
                else if (x == right)
                    c = kBlack;
                if (base)
                    c = up ? kBlack : kWhite;
                Put(x, y, c);
            }
        }
    }

    wxBitmap Bitmap() const { return wxBitmap(m_image); }

private:
    wxImage m_image;
};

wxBitmap DocumentIcon(const char* letters, Rgb badge)
{
    Canvas canvas(16, 16);
    canvas.Page(2, 0, 13, 15);
    canvas.Fill(3, 7, 12, 14, badge);
    canvas.Text(letters, std::strlen(letters) > 1 ? 4 : 6, 8, 1, kWhite);
    return canvas.Bitmap();
}
}  // namespace

wxBitmap GetStatusBitmap(int code)
{
    switch (code)
    {
    case 0:
        return DocumentIcon("Q", kQuark);
    case 1:
        return DocumentIcon("Id", kInDesign);
    case 2:
        return Canvas(16, 16).Bitmap();
    case 3:
        return Canvas(48, 48).Bitmap();
    case 4:
    case 5:
    case 6:
    case 7:
    {
        const int size = code % 2 == 0 ? 16 : 48;
        Canvas canvas(size, size);
        canvas.Triangle(size, code < 6);
        return canvas.Bitmap();
    }
    case 8:
    {
        Canvas canvas(16, 16);
        canvas.Page(2, 0, 13, 15);
        canvas.Fill(3, 8, 12, 14, kPdf);
        canvas.Text("P", 6, 9, 1, kWhite);
        return canvas.Bitmap();
    }
    case 9:
    {
        Canvas canvas(32, 32);
        canvas.Page(4, 0, 27, 31);
        canvas.Fill(5, 16, 26, 29, kEps);
        canvas.Text("EPS", 5, 18, 2, kWhite);
        return canvas.Bitmap();
    }
    case 10:
    {
        Canvas canvas(16, 16);
        canvas.Fill(0, 0, 15, 15, kWhite);
        return canvas.Bitmap();
    }
    case 12:
    {
        Canvas canvas(16, 20);
        canvas.Page(1, 0, 14, 19);
        for (int y = 6; y <= 16; y += 3)
            canvas.Fill(4, y, 11, y, kOutline);
        return canvas.Bitmap();
    }
    default:
        return wxBitmap();
    }
}
