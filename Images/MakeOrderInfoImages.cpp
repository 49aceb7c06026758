// Draws the Order Info page's small pictures (column icons, note and
// customer buttons). Run once under an X display from this folder:
//   g++ -o /tmp/make_order_images MakeOrderInfoImages.cpp $(wx-config --cxxflags --libs) && /tmp/make_order_images
// The GIFs are written as PNGs with transparency first and turned into GIFs
// by ImageMagick, which keeps the transparent colour:
//   for f in adInfo salesRepInfo notes add adddisable; do convert $f.gif.png $f.gif && rm $f.gif.png; done
#include <wx/wx.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/quantize.h>

#include <functional>

namespace
{
void Save(const std::function<void(wxDC&)>& draw, const wxString& name, wxBitmapType type)
{
    wxBitmap bitmap(16, 16, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(wxColour(255, 0, 255)));
        dc.Clear();
        draw(dc);
    }
    wxImage image = bitmap.ConvertToImage();
    // Magenta is the transparent colour.
    image.SetMaskColour(255, 0, 255);
    image.InitAlpha();
    const wxString file = type == wxBITMAP_TYPE_GIF ? name + ".png" : name;
    if (!image.SaveFile(file, wxBITMAP_TYPE_PNG))
        wxPrintf("could not write %s\n", file);
}

void Person(wxDC& dc, const wxColour& colour, int x)
{
    dc.SetPen(wxPen(colour.ChangeLightness(60)));
    dc.SetBrush(wxBrush(colour));
    dc.DrawCircle(x + 4, 5, 3);
    dc.DrawEllipticArc(x, 9, 9, 10, 0, 180);
}

void Page(wxDC& dc, const wxColour& colour)
{
    dc.SetPen(wxPen(wxColour(70, 70, 70)));
    dc.SetBrush(wxBrush(*wxWHITE));
    dc.DrawRectangle(3, 1, 10, 14);
    dc.SetPen(wxPen(colour));
    for (int y = 4; y <= 12; y += 3)
        dc.DrawLine(5, y, 11, y);
}

void Plus(wxDC& dc, const wxColour& colour)
{
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(colour));
    dc.DrawRectangle(6, 2, 4, 12);
    dc.DrawRectangle(2, 6, 12, 4);
}
} // namespace

class MakeOrderInfoImages : public wxApp
{
public:
    bool OnInit() override
    {
        wxInitAllImageHandlers();
        Save([](wxDC& dc) { Page(dc, wxColour(40, 90, 170)); }, "adInfo.gif", wxBITMAP_TYPE_GIF);
        Save([](wxDC& dc) { Person(dc, wxColour(60, 140, 70), 3); }, "salesRepInfo.gif", wxBITMAP_TYPE_GIF);
        Save([](wxDC& dc) { Page(dc, wxColour(200, 140, 30)); }, "notes.gif", wxBITMAP_TYPE_GIF);
        Save([](wxDC& dc) { Plus(dc, wxColour(40, 130, 60)); }, "add.gif", wxBITMAP_TYPE_GIF);
        Save([](wxDC& dc) { Plus(dc, wxColour(170, 170, 170)); }, "adddisable.gif", wxBITMAP_TYPE_GIF);
        Save(
            [](wxDC& dc) {
                Person(dc, wxColour(60, 110, 190), 0);
                Person(dc, wxColour(90, 150, 220), 6);
            },
            "contacts.png", wxBITMAP_TYPE_PNG);
        Save([](wxDC& dc) { Page(dc, wxColour(60, 110, 190)); }, "customernotes.png", wxBITMAP_TYPE_PNG);
        return false;
    }
};

wxIMPLEMENT_APP(MakeOrderInfoImages);
