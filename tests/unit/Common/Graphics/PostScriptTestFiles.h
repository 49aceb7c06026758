#pragma once
// PostScript and PDF files for the tests: hand-written EPS texts, and PDFs
// that Ghostscript writes from PostScript programs.
#include "Common/Graphics/CGhostscript.h"
#include "platform/ChildProcess.h"
#include "tests/support/TempDir.h"

#include <wx/filename.h>

#include <string>

/// An EPS whose box is (llx lly urx ury) and which fills that box.
inline std::string BoxEps(int llx, int lly, int urx, int ury, const std::string& extra = "")
{
    const std::string box = std::to_string(llx) + " " + std::to_string(lly) + " " + std::to_string(urx) + " " +
                            std::to_string(ury);
    return "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: " + box + "\n%%EndComments\n" + extra +
           "0 0 1 setrgbcolor " + std::to_string(llx) + " " + std::to_string(lly) + " " +
           std::to_string(urx - llx) + " " + std::to_string(ury - lly) + " rectfill\nshowpage\n%%EOF\n";
}

/// PostScript that tries, each step on its own, what -dSAFER leaves open in a
/// folder it may use: writing through the link `folder`/link, copying the
/// file `folder`/kestrovan.log to `folder`/copied, making `folder`/made.
inline std::string ReachIntoFolder(const std::string& folder)
{
    const std::string at = folder + "/";
    return "{ (" + at + "link) (w) file dup (written\n) writestring closefile } stopped clear\n"
           "{ /log (" + at + "kestrovan.log) (r) file def /text log 100 string readstring pop def\n"
           "  (" + at + "copied) (w) file dup text writestring closefile } stopped clear\n"
           "{ (" + at + "made) (w) file closefile } stopped clear\n";
}

/// A PostScript program of pages of the given sizes; the first page holds a
/// 64 x 64 image in `imageSpace` ("DeviceRGB", "DeviceCMYK" or "DeviceGray").
inline std::string PagesProgram(const std::vector<std::pair<int, int>>& sizes, const std::string& imageSpace)
{
    const int components = imageSpace == "DeviceCMYK" ? 4 : imageSpace == "DeviceRGB" ? 3 : 1;
    std::string decode;
    for (int i = 0; i < components; ++i)
        decode += "0 1 ";
    std::string ps = "%!PS\n/row " + std::to_string(64 * components) + " string def\n"
                     "0 1 63 { row exch " + std::to_string(components) + " mul 200 put } for\n";
    bool first = true;
    for (const auto& size : sizes)
    {
        ps += "<< /PageSize [" + std::to_string(size.first) + " " + std::to_string(size.second) +
              "] >> setpagedevice\n";
        if (first)
            ps += "gsave 4 4 translate 32 32 scale /" + imageSpace + " setcolorspace\n"
                  "<< /ImageType 1 /Width 64 /Height 64 /BitsPerComponent 8 /Decode [" + decode +
                  "] /ImageMatrix [64 0 0 64 0 0] /DataSource { row } >> image grestore\n";
        first = false;
        ps += "showpage\n";
    }
    return ps;
}

/// Runs the Ghostscript program to turn a PostScript program into a PDF.
inline bool WritePdfWithGhostscript(const TempDir& dir, const std::string& program, const wxString& pdf)
{
    wxString gs;
    for (const auto& location : CGhostscript::DefaultLocations())
        if (wxFileName::FileExists(location.second))
            gs = location.second;
    if (gs.empty())
        return false;
    const wxString ps = dir.File("source.ps");
    if (!WriteFileBytes(ps, program))
        return false;
    std::string errors;
    return CChildProcess::RunCapturingErrors({std::string(gs.fn_str()), "-q", "-dSAFER",
                                              "-dBATCH", "-dNOPAUSE", "-sDEVICE=pdfwrite",
                                              "-sOutputFile=" + std::string(pdf.fn_str()),
                                              std::string(ps.fn_str())},
                                             60000, 4096, errors) &&
           wxFileName::GetSize(pdf) > 0;
}
