// The preview loader's two heavy roads beside their bare work: a 4 MB JPEG
// blob answer (result XML, base64, the loader's temporary file, decode, the
// pane's scaling) beside a bare decode of the same bytes, and a PDF page
// through the loader's ad-folder search beside a bare Ghostscript render.
// Fails when the blob road takes more than 1.3 times the bare decode, or the
// page more than 1.2 times the bare render.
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

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace
{
// Each round's ratio to the bare work of the same round; the median of these
// many moved by a few hundredths between runs on a quiet machine.
constexpr int kBlobRounds = 21;
constexpr int kPageRounds = 11;
constexpr double kBlobGoal = 1.3;
constexpr double kPageGoal = 1.2;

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
    KeepFreedMemory();
    EnsureImageHandlers();
    const std::vector<unsigned char> jpeg = MakeJpeg();
    const std::string xml = ResultXml(jpeg);

    int width = 0;
    const std::vector<std::vector<double>> blob = RoundSeconds({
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
    std::printf("bare decode                    %8.1f ms\n", Median(blob[0]) * 1e3);
    std::printf("answer to shown image          %8.1f ms\n", Median(blob[1]) * 1e3);
    // On top of the decode: the answer's XML, its base64 and the loader's temporary file.
    const double blobRatio = MedianRatio(blob, 1);
    std::printf("shown / bare decode = %.2f (median of %d rounds; target: at most %.1f)\n", blobRatio, kBlobRounds,
                kBlobGoal);

    wxString ghostscript;
    if (!LocateGhostscript(ghostscript))
    {
        std::printf("no Ghostscript: the PDF comparison is left out\n");
        return blobRatio <= kBlobGoal ? 0 : 1;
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
    // Ghostscript renders in a child process of its own, which the clock counts.
    const std::vector<std::vector<double>> page = RoundSeconds({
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
    }, kPageRounds, CpuSecondsWithChildren);
    wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
    std::printf("bare Ghostscript render        %8.1f ms\n", Median(page[0]) * 1e3);
    std::printf("PDF page through the loader    %8.1f ms\n", Median(page[1]) * 1e3);
    const double pageRatio = MedianRatio(page, 1);
    std::printf("loader / bare render = %.2f (median of %d rounds; target: at most %.1f)\n", pageRatio, kPageRounds,
                kPageGoal);
    return blobRatio <= kBlobGoal && pageRatio <= kPageGoal ? 0 : 1;
}
