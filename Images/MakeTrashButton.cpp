// Draws the trash can of the advanced search pane's criteria list, with a
// grey disabled twin. Run once under an X display from this folder:
//   g++ -o /tmp/make_trash_button MakeTrashButton.cpp $(wx-config --cxxflags --libs) && /tmp/make_trash_button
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

class MakeTrashButton : public wxApp
{
public:
    bool OnInit() override
    {
        wxInitAllImageHandlers();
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

wxIMPLEMENT_APP(MakeTrashButton);
