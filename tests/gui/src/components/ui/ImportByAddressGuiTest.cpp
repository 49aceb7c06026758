// A file imported by its web address is downloaded to a temporary copy;
// what is said of it names the address the user gave, never that copy.
#include "src/components/ui/CImportDlg.h"
#include "tests/support/GuiSettle.h"
#include "tests/support/HostileWebServer.h"
#include "tests/support/TestPrompt.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

TEST(ImportByAddress, ARefusalNamesTheAddressNotTheDownloadedCopy)
{
    HostileWebServer web;
    // Named a JPEG, holding no picture: refused as unreadable.
    web.Serve("/ads/logo.jpg", std::string(4096, 'x'));
    const wxString address = web.Url("/ads/logo.jpg");
    ScopedTestPrompt prompt;
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Main", wxPoint(20, 20), wxSize(600, 400));
    frame->Show();
    SettleEvents(5);
    {
        CImportDlg dialog(frame, {}, 0, wxDEFAULT_DIALOG_STYLE);
        wxString id = "-1", serverPath;
        std::vector<CAssociatedAdInfo> ads;
        EXPECT_EQ(dialog.LoadFile(address, id, serverPath, 1, ads, 0), -1);
    }
    ASSERT_FALSE(prompt->Shown().empty());
    for (const auto& shown : prompt->Shown())
    {
        EXPECT_NE(shown.message.Find(address), wxNOT_FOUND) << shown.message;
        EXPECT_EQ(shown.message.Find("CL"), wxNOT_FOUND) << shown.message;
    }
    frame->Destroy();
    SettleEvents(3);
}
