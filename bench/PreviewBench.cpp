// The preview loader's two heavy roads beside their bare work: a 4 MB JPEG
// blob answer (result XML, base64, the loader's temporary file, decode, the
// pane's scaling) beside a bare decode of the same bytes, and a PDF page
// through the loader's ad-folder search beside a bare Ghostscript render.
// Fails when the blob road takes more than 1.3 times the bare decode.
#include "Common/Db/ResultParsers.h"
#include "Common/DialogCommon/ImageLoading.h"
#include "Common/Graphics/CGhostscript.h"
#include "platform/PathMap.h"
#include "src/panes/PreviewFit.h"
#include "src/panes/PreviewLoader.h"
#include "src/panes/ui/CPreviewThread.h"

#include "bench/BenchTiming.h"

#include <wx/base64.h>
#include <wx/filename.h>
#include <wx/init.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace
{
// The blob road is short and runs beside other work on a shared machine: the
// best of many rounds is what the code costs, not what the neighbours cost.
constexpr int kBlobRounds = 20;
constexpr int kPageRounds = 3;

/// A noisy picture, saved as JPEG until it is about 4 MB.
std::vector<unsigned char> MakeJpeg()
{
    wxImage image(2900, 2200);
    std::mt19937 random(7);
    unsigned char* pixels = image.GetData();
    for (size_t i = 0; i < size_t(2900) * 2200 * 3; ++i)
        pixels[i] = static_cast<unsigned char>(random());
    image.SetOption(wxIMAGE_OPTION_QUALITY, 80);
    wxMemoryOutputStream out;
    image.SaveFile(out, wxBITMAP_TYPE_JPEG);
    std::vector<unsigned char> bytes(out.GetSize());
    out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

std::string ResultXml(const std::vector<unsigned char>& jpeg)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Response>\n  <Table>\n    <COL1>" +
           std::to_string(jpeg.size()) + "</COL1>\n    <COL2>" +
           std::string(wxBase64Encode(jpeg.data(), jpeg.size()).utf8_str()) +
           "</COL2>\n    <COL3>31</COL3>\n  </Table>\n</Response>\n";
}

/// Best wall-clock time of each piece over the rounds: Ghostscript renders in
/// a process of its own, which thread time would not see.
std::vector<double> BestWallSeconds(const std::vector<std::function<void()>>& work, int rounds)
{
    std::vector<double> best(work.size(), 1e9);
    for (int round = 0; round < rounds; ++round)
        for (size_t i = 0; i < work.size(); ++i)
        {
            const auto start = std::chrono::steady_clock::now();
            work[i]();
            best[i] = std::min(best[i], std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
    return best;
}

/// What the pane does with a delivered picture in a 300 x 400 pane.
void Fit(const wxImage& image)
{
    const CPreviewFit fit = FitPreviewSize(image.GetWidth(), image.GetHeight(), 300, 400);
    image.Scale(fit.width, fit.height);
}
} // namespace

int main()
{
    wxInitializer init;
    EnsureImageHandlers();
    const std::vector<unsigned char> jpeg = MakeJpeg();
    const std::string xml = ResultXml(jpeg);

    int width = 0;
    const std::vector<double> blob = BestSeconds({
        [&] {
            wxMemoryInputStream in(jpeg.data(), jpeg.size());
            wxImage image(in, wxBITMAP_TYPE_JPEG);
            width = image.GetWidth();
        },
        [&] {
            CPreviewThread::CImageDecoder decoder;
            CPreviewLoader loader(decoder, [&](const wxString&, std::vector<unsigned char>& data, int32_t& count,
                                               wxString& type) { ParsePreviousDataRows(xml, data, count, type); });
            loader.LoadFromDatabase("A1000");
            Fit(decoder.Image());
        },
    }, kBlobRounds);
    std::printf("JPEG blob: %.1f MB, %d pixels wide\n", jpeg.size() / 1e6, width);
    std::printf("bare decode                    %8.1f ms\n", blob[0] * 1e3);
    std::printf("answer to shown image          %8.1f ms\n", blob[1] * 1e3);
    // On top of the decode: the answer's XML, its base64 and the loader's temporary file.
    const double blobRatio = blob[1] / blob[0];
    std::printf("shown / bare decode = %.2f (target: at most 1.3)\n", blobRatio);

    wxString ghostscript;
    if (!LocateGhostscript(ghostscript))
    {
        std::printf("no Ghostscript: the PDF comparison is left out\n");
        return blobRatio <= 1.3 ? 0 : 1;
    }
    const wxString folder = wxFileName::CreateTempFileName("kvpreviewbench");
    wxRemoveFile(folder);
    wxFileName::Mkdir(folder);
    const wxString pdf = folder + "/A1000.pdf";
    {
        // A one-page PDF drawn by Ghostscript itself from a small PostScript page.
        const wxString ps = folder + "/page.ps";
        wxFFileOutputStream out(ps);
        const std::string page = "%!PS\n<< /PageSize [595 842] >> setpagedevice\n/Helvetica findfont 40 scalefont "
                                 "setfont 0 1 40 { 60 exch 20 mul 20 add moveto (Harbour Bakery) show } for "
                                 "showpage\n";
        out.WriteAll(page.data(), page.size());
        out.Close();
        const std::string command = "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pdfwrite -sOutputFile='" +
                                    std::string(pdf.utf8_str()) + "' '" + std::string(ps.utf8_str()) + "'";
        if (std::system(command.c_str()) != 0)
            return 2;
    }
    CPathMap::SetTable({{"B:\\", folder + "/"}});
    const std::vector<double> page = BestWallSeconds({
        [&] {
            wxString rendered;
            if (RenderPageToJpeg(pdf, rendered, 1))
            {
                wxImage image;
                LoadImageFromFile(rendered, image);
                wxRemoveFile(rendered);
            }
        },
        [&] {
            CPreviewThread::CImageDecoder decoder;
            CPreviewLoader loader(decoder);
            loader.LoadFromAdFolder("A1000", "B:\\", false);
            Fit(decoder.Image());
        },
    }, kPageRounds);
    wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
    std::printf("bare Ghostscript render        %8.1f ms (wall clock)\n", page[0] * 1e3);
    std::printf("PDF page through the loader    %8.1f ms\n", page[1] * 1e3);
    std::printf("loader / bare render = %.2f (target: at most 1.2)\n", page[1] / page[0]);
    return blobRatio <= 1.3 ? 0 : 1;
}
