// Makes the grey disabled twins of the mail dialog's add and remove buttons
// from the enabled pictures. Run once from this folder:
//   g++ -o /tmp/make_disabled_email MakeDisabledEmailButtons.cpp $(wx-config --cxxflags --libs) && /tmp/make_disabled_email
#include <wx/wx.h>
#include <wx/image.h>
#include <wx/quantize.h>

#include <algorithm>

namespace
{
void MakeDisabled(const wxString& from, const wxString& to)
{
    wxImage image(from, wxBITMAP_TYPE_GIF);
    if (!image.IsOk())
    {
        wxPrintf("could not read %s\n", from);
        return;
    }
    unsigned char maskR = 0, maskG = 0, maskB = 0;
    const bool masked = image.GetOrFindMaskColour(&maskR, &maskG, &maskB);
    unsigned char* p = image.GetData();
    for (int i = 0; i < image.GetWidth() * image.GetHeight(); ++i, p += 3)
    {
        if (masked && p[0] == maskR && p[1] == maskG && p[2] == maskB)
            continue;
        const int grey = (p[0] * 3 + p[1] * 6 + p[2]) / 10;
        p[0] = p[1] = p[2] = static_cast<unsigned char>(std::min(255, 110 + grey / 2));
    }
    wxImage reduced;
    wxQuantize::Quantize(image, reduced, 32, nullptr, wxQUANTIZE_FILL_DESTINATION_IMAGE);
    if (masked)
        reduced.SetMaskColour(reduced.GetRed(0, 0), reduced.GetGreen(0, 0), reduced.GetBlue(0, 0));
    if (!reduced.SaveFile(to, wxBITMAP_TYPE_GIF))
        wxPrintf("could not write %s\n", to);
}
}  // namespace

class MakeDisabledEmailButtons : public wxAppConsole
{
public:
    bool OnInit() override
    {
        wxInitAllImageHandlers();
        MakeDisabled("addEmail.gif", "AddEmailDisable.gif");
        MakeDisabled("removeEmail.gif", "RemoveEmailDisable.gif");
        return false;
    }
};

wxIMPLEMENT_APP_CONSOLE(MakeDisabledEmailButtons);
