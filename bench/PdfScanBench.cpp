// Scans a 10 MB file of many small objects for RGB colour and prints its
// speed beside a bare pass over the same file that finds every keyword once.
#include "Common/Graphics/CPdfScan.h"

#include "bench/BenchTiming.h"

#include <wx/init.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace
{
constexpr size_t kBytes = 10 * 1000 * 1000;
constexpr int kRounds = 3;

// Objects without streams, none of them RGB: the scan has to see them all.
std::string MakeFile()
{
    std::string pdf = "%PDF-1.4\n";
    for (int n = 1; pdf.size() < kBytes; ++n)
        pdf += std::to_string(n) + " 0 obj\n<< /ColorSpace /DeviceCMYK >>\nendobj\n";
    return pdf + "trailer\n<< /Root 1 0 R >>\n%%EOF\n";
}
}

int main()
{
    wxInitializer init;
    const std::string pdf = MakeFile();
    const char* path = "pdf-scan-bench.pdf";
    FILE* f = std::fopen(path, "wb");
    if (!f || std::fwrite(pdf.data(), 1, pdf.size(), f) != pdf.size())
        return 2;
    std::fclose(f);

    int code = 0;
    size_t keywords = 0;
    const std::vector<double> best = BestSeconds({
        [&] {
            FILE* in = std::fopen(path, "rb");
            std::string data;
            ReadFileRest(in, data, path);
            std::fclose(in);
            keywords = 0;
            for (const char* word : {"obj", "stream", "endobj"})
                for (size_t at = data.find(word); at != std::string::npos; at = data.find(word, at + 1))
                    ++keywords;
        },
        [&] { code = ScanPdfColorContent(path); },
    }, kRounds);
    std::remove(path);
    std::printf("file: %.1f MB, %zu keywords, colour code %d\n", pdf.size() / 1e6, keywords, code);
    std::printf("bare read and keyword pass %8.2f ms\n", best[0] * 1e3);
    std::printf("ScanPdfColorContent        %8.2f ms\n", best[1] * 1e3);
    std::printf("scan / bare pass = %.2f (target: at most 3)\n", best[1] / best[0]);
    return best[1] / best[0] <= 3.0 ? 0 : 1;
}
