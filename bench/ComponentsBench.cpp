// The Components page's three picture lists for 300 components of mixed
// kinds on a temporary file server, beside a bare load-and-scale of the same
// files to the three sizes. Prints both times and their ratio; fails when the
// lists take more than 1.35 times the bare work.
// Needs a display: xvfb-run -a build/bench/bench_components
#include "Common/DialogCommon/CImageUtils.h"
#include "Common/DialogCommon/ImageLoading.h"
#include "Common/Prefs/CCompGroupPrefs.h"
#include "Common/Prefs/PrefsState.h"
#include "Common/RefData/CGraphicTypeTbl.h"
#include "platform/PathMap.h"
#include "src/components/ui/CComponentsPane.h"

#include "bench/BenchTiming.h"

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/notebook.h>

#include <cstdio>

namespace
{
constexpr int kComponents = 300;
constexpr int kRounds = 3;
const char* const kKinds[] = {"png", "jpg", "eps", "pdf", "txt"};

/// Writes each component's small picture where the page looks for it and
/// returns the rows; `files` gets the pictures that exist.
std::vector<CComponentRow> MakeComponents(const wxString& root, std::vector<wxString>& files)
{
    std::vector<CComponentRow> rows;
    wxImage picture(240, 160);
    picture.SetRGB(wxRect(0, 0, 240, 160), 200, 40, 90);
    picture.SetRGB(wxRect(40, 30, 160, 100), 40, 140, 60);
    for (int i = 1; i <= kComponents; ++i)
    {
        CComponentRow row;
        row.id = wxString::Format("%d", i);
        row.productionGroupId = "1";
        row.name = wxString::Format("Component %d", i);
        row.extension = kKinds[i % 5];
        rows.push_back(row);
        const wxString folder = root + "/Comp/" + row.id + "/LowRes";
        wxFileName::Mkdir(folder, 0777, wxPATH_MKDIR_FULL);
        if (row.extension == "txt")
            continue;
        const bool own = row.extension == "png" || row.extension == "jpg";
        const wxString file = folder + "/" + row.id + "." + (own ? row.extension : wxString("jpg"));
        picture.SaveFile(file, row.extension == "png" ? wxBITMAP_TYPE_PNG : wxBITMAP_TYPE_JPEG);
        files.push_back(file);
    }
    return rows;
}
}  // namespace

int main(int argc, char** argv)
{
    wxApp::SetInstance(new wxApp());
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit())
        return 2;
    EnsureImageHandlers();
    const wxString root = wxFileName::CreateTempFileName("kvbench");
    wxRemoveFile(root);
    wxFileName::Mkdir(root, 0777, wxPATH_MKDIR_FULL);
    CPathMap::SetTable({{"S:\\", root}});
    CCompGroupPrefs group;
    group.m_groupName = "Bench";
    group.m_groupId = "1";
    group.m_compFileServPath = "S:\\Comp";
    CompGroupPrefsList = {group};
    for (int id = 1; id <= 5; ++id)
        CGraphicTypeTbl::Instance()->Insert(id, {kKinds[id - 1], false});
    std::vector<wxString> files;
    const std::vector<CComponentRow> rows = MakeComponents(root, files);

    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxSize(1000, 700));
    // No print list: no selected ad lies outside the groups.
    CComponentsPane* pane = CComponentsPane::Instance(frame, [] { return true; });
    frame->Show();
    const std::vector<double> best = BestSeconds(
        {[&] {
             pane->Notebook()->ChangeSelection(kComponentsSmall);
             pane->Model().SetRows(rows);
             pane->RefreshLists();
             pane->FillLargeList();
         },
         [&] {
             for (const wxString& file : files)
             {
                 wxImage image;
                 if (!LoadImageFromFile(file, image))
                     continue;
                 for (int size : {16, 48, 96})
                 {
                     wxImage copy = image;
                     ScaleImageToFit(copy, size, size);
                 }
             }
         }},
        kRounds);
    std::printf("components: %d (%zu picture files)\n", kComponents, files.size());
    std::printf("three picture lists: %.3f s\n", best[0]);
    std::printf("bare load and scale: %.3f s\n", best[1]);
    const double ratio = best[1] > 0 ? best[0] / best[1] : 0.0;
    std::printf("ratio: %.2f (target: at most 1.35)\n", ratio);
    frame->Destroy();
    wxFileName::Rmdir(root, wxPATH_RMDIR_RECURSIVE);
    wxEntryCleanup();
    return ratio <= 1.35 ? 0 : 1;
}
