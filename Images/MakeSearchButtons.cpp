// Draws the buttons of the search panels (Search, Save, Clear and the
// criteria trash can), each with a grey disabled twin. Run once under an X
// display from this folder:
//   g++ -o /tmp/make_search_buttons MakeSearchButtons.cpp $(wx-config --cxxflags --libs) && /tmp/make_search_buttons
#include <wx/wx.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/quantize.h>

#include <algorithm>
#include <functional>

namespace
{
void SaveGif(const wxBitmap& bitmap, const wxString& name, bool disabled)
{
    wxImage image = bitmap.ConvertToImage();
    if (disabled)
    {
        // Grey and lighter, the transparent colour left as it is.
        unsigned char* p = image.GetData();
        for (int i = 0; i < image.GetWidth() * image.GetHeight(); ++i, p += 3)
        {
            if (p[0] == 255 && p[1] == 0 && p[2] == 255)
                continue;
            const int grey = (p[0] * 3 + p[1] * 6 + p[2]) / 10;
            p[0] = p[1] = p[2] = static_cast<unsigned char>(std::min(255, 110 + grey / 2));
        }
    }
    // GIF needs a palette; the corner is background whatever colour the
    // palette gave it, so that colour becomes the transparent one.
    wxImage reduced;
    wxQuantize::Quantize(image, reduced, 32, nullptr, wxQUANTIZE_FILL_DESTINATION_IMAGE);
    reduced.SetMaskColour(reduced.GetRed(0, 0), reduced.GetGreen(0, 0), reduced.GetBlue(0, 0));
    if (!reduced.SaveFile(name, wxBITMAP_TYPE_GIF))
        wxPrintf("could not write %s\n", name);
}

void Make(int size, const wxString& name, const wxString& disabledName, const std::function<void(wxDC&)>& draw)
{
    wxBitmap bitmap(size, size, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(wxColour(255, 0, 255)));
        dc.Clear();
        draw(dc);
    }
    SaveGif(bitmap, name, false);
    SaveGif(bitmap, disabledName, true);
}
}  // namespace

class MakeSearchButtons : public wxApp
{
public:
    bool OnInit() override
    {
        wxInitAllImageHandlers();
        Make(32, "gosearch.gif", "gosearchDisabled.gif", [](wxDC& dc) {
            dc.SetPen(wxPen(wxColour(30, 70, 140), 4));
            dc.SetBrush(wxBrush(wxColour(200, 225, 250)));
            dc.DrawCircle(13, 13, 9);
            dc.DrawLine(20, 20, 29, 29);
        });
        Make(32, "savesearch.gif", "savesearchDisabled.gif", [](wxDC& dc) {
            dc.SetPen(wxPen(wxColour(20, 40, 90), 2));
            dc.SetBrush(wxBrush(wxColour(50, 90, 170)));
            dc.DrawRectangle(4, 4, 24, 24);
            dc.SetBrush(*wxWHITE_BRUSH);
            dc.DrawRectangle(9, 5, 14, 9);
            dc.SetBrush(wxBrush(wxColour(200, 200, 200)));
            dc.DrawRectangle(10, 19, 12, 8);
        });
        Make(32, "clearsearch.gif", "clearsearchDisabled.gif", [](wxDC& dc) {
            dc.SetPen(wxPen(wxColour(180, 30, 30), 5));
            dc.DrawLine(7, 7, 25, 25);
            dc.DrawLine(25, 7, 7, 25);
        });
        Make(24, "TRASH_EN.gif", "TRASH_EN_DISABLED.gif", [](wxDC& dc) {
            dc.SetPen(wxPen(wxColour(60, 60, 60), 2));
            dc.SetBrush(wxBrush(wxColour(170, 170, 170)));
            dc.DrawRectangle(6, 7, 12, 15);
            dc.DrawLine(4, 5, 20, 5);
            dc.DrawLine(10, 3, 14, 3);
            dc.DrawLine(9, 10, 9, 19);
            dc.DrawLine(12, 10, 12, 19);
            dc.DrawLine(15, 10, 15, 19);
        });
        return false;
    }
};

wxIMPLEMENT_APP(MakeSearchButtons);
