// Draws the program's run-time images (login and about backgrounds, splash,
// icon, folder button, no-preview picture). Run once under an X display from this folder:
//   g++ -o /tmp/make_images MakeImages.cpp $(wx-config --cxxflags --libs) && /tmp/make_images
#include <wx/wx.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/quantize.h>

namespace
{
wxBitmap Backdrop(int width, int height)
{
    wxBitmap bitmap(width, height, 24);
    wxMemoryDC dc(bitmap);
    dc.GradientFillLinear(wxRect(0, 0, width, height), wxColour(20, 38, 64), wxColour(59, 59, 59), wxSOUTH);
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

void Title(wxMemoryDC& dc, const wxString& text, int x, int y, int size)
{
    dc.SetFont(wxFont(size, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD));
    dc.SetTextForeground(wxColour(240, 200, 80));
    dc.DrawText(text, x, y);
}

void Save(const wxBitmap& bitmap, const wxString& name, wxBitmapType type)
{
    wxImage image = bitmap.ConvertToImage();
    if (type == wxBITMAP_TYPE_JPEG)
        image.SetOption(wxIMAGE_OPTION_QUALITY, 90);
    if (type == wxBITMAP_TYPE_GIF)
    {
        // GIF needs a palette.
        wxImage reduced;
        wxQuantize::Quantize(image, reduced, 16, nullptr, wxQUANTIZE_INCLUDE_WINDOWS_COLOURS | wxQUANTIZE_FILL_DESTINATION_IMAGE);
        image = reduced;
    }
    if (!image.SaveFile(name, type))
        wxPrintf("could not write %s\n", name);
}
}  // namespace

class MakeImages : public wxApp
{
public:
    bool OnInit() override
    {
        wxInitAllImageHandlers();
        {
            wxBitmap login = Backdrop(420, 260);
            wxMemoryDC dc(login);
            Title(dc, "Kestrovan", 20, 20, 26);
            dc.SetBrush(wxBrush(wxColour(59, 59, 59)));
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.DrawRectangle(180, 100, 240, 160);
            dc.SelectObject(wxNullBitmap);
            Save(login, "logg_in.jpg", wxBITMAP_TYPE_JPEG);
        }
        {
            wxBitmap about = Backdrop(400, 250);
            wxMemoryDC dc(about);
            Title(dc, "Kestrovan", 20, 20, 26);
            dc.SetFont(wxFont(10, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));
            dc.SetTextForeground(*wxWHITE);
            dc.DrawText("Advertising production", 22, 60);
            dc.DrawText("Version", 180, 105);
            dc.SelectObject(wxNullBitmap);
            Save(about, "about.jpg", wxBITMAP_TYPE_JPEG);
        }
        {
            wxBitmap splash = Backdrop(360, 200);
            wxMemoryDC dc(splash);
            Title(dc, "Kestrovan", 90, 70, 30);
            dc.SelectObject(wxNullBitmap);
            Save(splash, "KestrovanSplash.jpg", wxBITMAP_TYPE_JPEG);
        }
        {
            wxBitmap icon(32, 32, 24);
            wxMemoryDC dc(icon);
            dc.SetBackground(wxBrush(wxColour(20, 38, 64)));
            dc.Clear();
            Title(dc, "K", 8, 2, 18);
            dc.SelectObject(wxNullBitmap);
            Save(icon, "kestrova.ico", wxBITMAP_TYPE_ICO);
        }
        {
            wxBitmap folder(20, 16, 24);
            wxMemoryDC dc(folder);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            dc.SetBrush(wxBrush(wxColour(230, 190, 80)));
            dc.SetPen(wxPen(wxColour(150, 110, 30)));
            dc.DrawRectangle(1, 2, 8, 4);
            dc.DrawRectangle(1, 4, 18, 11);
            dc.SelectObject(wxNullBitmap);
            Save(folder, "Choosefolder.gif", wxBITMAP_TYPE_GIF);
        }
        {
            // Shown by the preview window in place of a page it cannot read.
            wxBitmap none(200, 150, 24);
            wxMemoryDC dc(none);
            dc.SetBackground(wxBrush(wxColour(236, 236, 236)));
            dc.Clear();
            dc.SetPen(wxPen(wxColour(160, 160, 160), 2));
            dc.SetBrush(*wxTRANSPARENT_BRUSH);
            dc.DrawRectangle(6, 6, 188, 138);
            dc.SetFont(wxFont(12, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD));
            dc.SetTextForeground(wxColour(110, 110, 110));
            const wxString text = "No Preview";
            const wxSize extent = dc.GetTextExtent(text);
            dc.DrawText(text, (200 - extent.x) / 2, (150 - extent.y) / 2);
            dc.SelectObject(wxNullBitmap);
            Save(none, "nopreview.gif", wxBITMAP_TYPE_GIF);
        }
        return false;
    }
};

wxIMPLEMENT_APP(MakeImages);
