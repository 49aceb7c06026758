/*
 * Holds a table of named factories: each entry builds one dialog over the window it is given and
 * returns it without showing it. The tests loop over the table, call the factory, show and check
 * the dialog, then destroy it. The two preview entries also load a picture into their dialog
 * before returning it, and the huge one checks the scaling as it does so. Names double as keys, by
 * which tests pick out single dialogs and tell a freshly started program which one to open.
 */
#pragma once
// Every dialog of the program, made as the program makes it over `parent`
// with what it shows at its first open: the GUI tests of every dialog walk
// this list.
#include "src/Dialogs/CAdNumLookupDlg.h"
#include "src/Dialogs/CCommentDetailDlg.h"
#include "src/Dialogs/CEProofMailDlg.h"
#include "src/Dialogs/CNotesShowDlg.h"
#include "src/Dialogs/COrderInfoDlg.h"
#include "src/Dialogs/CPrevDlg.h"
#include "src/Dialogs/CReverttoVersionDlg.h"
#include "src/Dialogs/CSetKVPasswordDlg.h"
#include "src/actions/ui/CAdLockStatusDlg.h"
#include "src/actions/ui/CAddCommentDlg.h"
#include "src/actions/ui/CAssignPriorityDlg.h"
#include "src/actions/ui/CAssignedToDlg.h"
#include "src/actions/ui/CBleedInfoDlg.h"
#include "src/actions/ui/CChangeProdMethodDlg.h"
#include "src/actions/ui/CChangeStatusDlg.h"
#include "src/actions/ui/CGutterSizeDlg.h"
#include "src/actions/ui/CProdComplexityDlg.h"
#include "src/actions/ui/CResizeAdDlg.h"
#include "src/components/ui/CAdvAssocDlg.h"
#include "src/components/ui/CCLDropHandlerDlg.h"
#include "src/components/ui/CComponentChangeStatusDlg.h"
#include "src/components/ui/CImportDlg.h"
#include "src/customers/ui/CCustContactDisplayDlg.h"
#include "src/customers/ui/CCustContactDlg.h"
#include "src/customers/ui/CCustSearchDlg.h"
#include "src/customers/ui/CCustomerNotesDlg.h"
#include "src/dblayer/AdLocks.h"
#include "src/importing/ui/CImportJobJacket.h"
#include "src/importing/ui/COutsourcingDlg.h"
#include "src/prefs/ui/CResetPasswordDlg.h"
#include "src/search/ui/CSaveSearchDlg.h"
#include "src/shell/ui/CAboutDlg.h"
#include "src/shell/ui/CHtmlPrinting.h"
#include "src/shell/ui/CPageSetupDialog.h"
#include "src/shell/ui/CLogPathDlg.h"
#include "Common/DialogCommon/ImageLoading.h"
#include "Common/DialogCommon/ToolkitSizes.h"
#include "src/shell/ui/CLoginDlg.h"
#include "tests/support/TempDir.h"
#include "tests/unit/Common/Graphics/JpegTestFiles.h"

#include <gtest/gtest.h>
#include <wx/choicdlg.h>
#include <wx/cmndata.h>
#include <wx/generic/prntdlgg.h>
#include <wx/dialog.h>
#include <wx/statbmp.h>

#include <functional>

/// A JPEG preview of 12000 x 9000 pixels, made once per program.
inline wxString HugePreview()
{
    // A static in an inline function is one object for all source files that include this header,
    // and it lives until the program ends, so the returned path stays usable between cases.
    static TempDir dir;
    const wxString path = dir.File("hugeP1.jpg");
    // The file itself marks that the work is done: a second call finds it and skips encoding 108
    // million pixels again.
    if (!wxFileExists(path))
    {
        // EXPECT rather than ASSERT, since ASSERT returns without a value and this function must
        // return one. After a failed write the path is still returned.
        EXPECT_TRUE(WriteTestJpeg(std::string(path.fn_str()), 12000, 9000, JCS_GRAYSCALE, {180}, 30));
    }
    return path;
}

struct DialogCase
{
    // Must be unique and differ from "Preferences": the fresh program strips its suffix, such as "
    // over a framed main window", and compares the rest with this name before it falls back to the
    // preferences.
    const char* name;
    // Each call makes a new dialog, which the caller ends with Destroy(). One program may call it
    // several times, so a factory must not count on being run once.
    std::function<wxDialog*(wxWindow* parent)> make;
    // ShowAndCheck then measures from the middle of the display's work area, with 40 pixels
    // allowed either way.
    bool onScreen = false;  ///< centred on the screen rather than on the main window
};

// The lambdas run only when a test calls make, so no window is created and no text translated
// while the program's statics are being set up.
inline const DialogCase kDialogs[] = {
    {"Ad Number Lookup", [](wxWindow* p) { return new CAdNumLookupDlg(p, true, false, wxDEFAULT_DIALOG_STYLE); }},
    {"Comment Detail", [](wxWindow* p) { return new CCommentDetailDlg(p); }},
    {"Email as Eproof", [](wxWindow* p) { return new CEProofMailDlg(p, wxDEFAULT_DIALOG_STYLE, 0); }},
    {"Notes", [](wxWindow* p) { return new CNotesShowDlg(p); }},
    {"Order Info", [](wxWindow* p) { return new COrderInfoDlg(p, "660"); }},
    {"Ad Preview",
     [](wxWindow* p) {
         auto* preview = new CPrevDlg(p);
         wxImage page(300, 200);
         // Sets all colour bytes to 255, a white page; a new wxImage starts black.
         page.Clear(0xff);
         preview->FitImage(page);
         return preview;
     },
     true},
    // A preview of more pixels than a picture may have (12000 x 9000): shown
    // scaled into the window's room, not as a type icon of 32 x 32.
    {"Full View of a huge preview",
     [](wxWindow* p) {
         auto* preview = new CPrevDlg(p);
         wxImage picture;
         EXPECT_TRUE(LoadShareImageToFit(HugePreview(), preview->PictureRoom(), picture));
         // Read before FitImage, so the shown size is compared with the room the picture was
         // loaded for.
         const wxSize room = preview->PictureRoom();
         // One side reaching the room is enough, as the 4:3 shape is kept: in a room of 900 x 700
         // the picture would be 900 x 675, which passes by its width. An icon of 32 x 32 would
         // fail on both sides.
         EXPECT_TRUE(picture.IsOk() && (picture.GetWidth() >= room.x || picture.GetHeight() >= room.y))
             << picture.GetWidth() << " x " << picture.GetHeight();
         preview->FitImage(picture);
         const wxSize shown = preview->GetPicture()->GetSize();
         // Stricter than the check above: a loaded picture may exceed the room, but once fitted,
         // one side must match it exactly.
         EXPECT_TRUE(shown.x == room.x || shown.y == room.y) << shown.x << " x " << shown.y;
         return preview;
     },
     true},
    {"Revert to Version", [](wxWindow* p) { return new CReverttoVersionDlg(p); }},
    {"Password", [](wxWindow* p) { return new CSetKVPasswordDlg(p); }},
    {"Ad Lock Status", [](wxWindow* p) { return new CAdLockStatusDlg(p, *AdLockOf("2", "2026-12-13 08:00:00", "Ad is Opened")); }},
    {"Add Comment", [](wxWindow* p) { return new CAddCommentDlg(p); }},
    {"Assign Priority", [](wxWindow* p) { return new CAssignPriorityDlg(p); }},
    {"Modify AssignedTo", [](wxWindow* p) { return new CAssignedToDlg(p, "1"); }},
    {"Bleed Info", [](wxWindow* p) { return new CBleedInfoDlg(p); }},
    {"Change Production Method", [](wxWindow* p) { return new CChangeProdMethodDlg(p); }},
    {"Modify Status", [](wxWindow* p) { return new CChangeStatusDlg(p, "Modify Status", "Change Status"); }},
    {"Gutter Size", [](wxWindow* p) { return new CGutterSizeDlg(p); }},
    {"Assign Complexity", [](wxWindow* p) { return new CProdComplexityDlg(p); }},
    {"Resize Ad", [](wxWindow* p) { return new CResizeAdDlg(p); }},
    {"Advanced Association", [](wxWindow* p) { return new CAdvAssocDlg(p, true); }},
    {"Component Drop", [](wxWindow* p) { return new CCLDropHandlerDlg(p, [](const AdReference&) {}); }},
    {"Component Status", [](wxWindow* p) { return new CComponentChangeStatusDlg(p, {}); }},
    {"Import Component", [](wxWindow* p) { return new CImportDlg(p, {}, 0, wxDEFAULT_DIALOG_STYLE); }},
    {"Contact", [](wxWindow* p) { return new CCustContactDisplayDlg(p); }},
    {"Contacts", [](wxWindow* p) { return new CCustContactDlg(p); }},
    {"Customer Search", [](wxWindow* p) { return new CCustSearchDlg(p, false); }},
    {"Customer Notes", [](wxWindow* p) { return new CCustomerNotesDlg(p); }},
    {"Outsourcing", [](wxWindow* p) { return new COutsourcingDlg(p); }},
    {"Import JobJacket", [](wxWindow* p) { return new CImportJobJacket(p); }},
    {"Reset Password", [](wxWindow* p) { return new CResetPasswordDlg(p); }},
    {"Save Search", [](wxWindow* p) { return new CSaveSearchDlg(p); }},
    {"About", [](wxWindow* p) { return new CAboutDlg(p); }, true},
    {"Login", [](wxWindow* p) { return new CLoginDlg(p); }, true},
    {"Log Path", [](wxWindow* p) { return new CLogPathDlg(p); }},
    {"Ad Lock Status Detail", [](wxWindow* p) { return new CAdLockStatusDetailDlg(p); }},
    {"Component Properties",
     [](wxWindow* p) {
         // The same class as "Import Component", opened in another mode; the Enter test expects
         // this one to end with wxID_OK.
         return new CImportDlg(p, {}, kImportModeProperties, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
     }},
    // The toolkit's choice, as Start Ad asks which layout application to launch.
    {"Select Launch Application",
     [](wxWindow* p) {
         const wxString choices[] = {_("Quark Xpress"), _("InDesign Application")};
         // The 2 is the length of `choices` and must change with it. The dialog's list box keeps
         // its own copies of the texts, so the local array may go out of scope.
         auto* dialog = new wxSingleChoiceDialog(p, _("Application :- "), _("Select Launch Application"), 2, choices,
                                                 nullptr, wxCHOICEDLG_STYLE);
         // Has to follow construction, as the list box exists only from then on.
         FitListBoxesToToolkit(*dialog);
         return dialog;
     }},
    // The portable page setup File > Page Setup shows.
    {"Page Setup",
     [](wxWindow* p) {
         wxPageSetupDialogData data;
         data.GetPrintData().SetPaperId(wxPAPER_A4);
         // release() hands the dialog to the caller; otherwise the owning pointer would delete it
         // as the lambda returns.
         return NewPageSetupDialog(p, &data).release();
     }},
};

