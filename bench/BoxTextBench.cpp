// A box's text wrapped to its width: a word of 60,000 characters without a
// blank beside twenty times a word of 3,000, the time the wrapping would
// take if it grew with the text alone (needs a display: run under
// xvfb-run). A ratio near 1 is linear; measuring the word again for every
// line it gives made it about 20.
#include "Common/DialogCommon/BoxText.h"

#include "bench/BenchTiming.h"

#include <wx/app.h>
#include <wx/init.h>

#include <cstdio>

int main(int argc, char** argv)
{
    wxApp::SetInstance(new wxApp());
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit())
        return 2;
    KeepFreedMemory();
    const wxString shortWord(wxString('w', 3000));
    const wxString longWord(wxString('w', 60000));
    const std::vector<double> best = BestSeconds(
        {[&] { (void)WrapBoxText(longWord, 600); },
         [&] {
             for (int k = 0; k < 20; ++k)
                 (void)WrapBoxText(shortWord, 600);
         }},
        5);
    std::printf("box text wrapped to 600 pixels\n");
    std::printf("  one word of 60000 characters: %8.4f s  twenty words of 3000: %8.4f s  ratio %.3f\n", best[0],
                best[1], best[0] / best[1]);
    wxTheApp->OnExit();
    wxEntryCleanup();
    return 0;
}
