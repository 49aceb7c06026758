#include "src/lists/ui/CStaticBitmap.h"
#include "src/lists/ui/wxOvalBitmapLabel.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/panel.h>

namespace
{
struct ControlsFrame : wxFrame
{
    ControlsFrame() : wxFrame(nullptr, wxID_ANY, "controls", wxPoint(10, 10), wxSize(300, 200)) {}
};

TEST(OvalBitmapLabel, SizeComesFromFixedSizeOrTextAndIconPlusMargins)
{
    ControlsFrame frame;
    auto* fixed = new wxOvalBitmapLabel(&frame, wxID_ANY, "Order", wxNullIcon, wxDefaultPosition, 100, 15);
    EXPECT_EQ(fixed->GetSize(), wxSize(105, 21));
    EXPECT_EQ(fixed->GetMinSize(), wxSize(105, 21));
    fixed->SetMargins(5, 1);
    EXPECT_EQ(fixed->GetSize(), wxSize(111, 19));

    // An empty label adds no text allowance: only the icon and the margins count.
    wxBitmap picture(16, 12);
    wxIcon icon;
    icon.CopyFromBitmap(picture);
    auto* iconOnly = new wxOvalBitmapLabel(&frame, wxID_ANY, "", icon);
    EXPECT_EQ(iconOnly->GetSize(), wxSize(16 + 5, 12 + 6));

    auto* text = new wxOvalBitmapLabel(&frame, wxID_ANY, "Components", wxNullIcon);
    auto* longer = new wxOvalBitmapLabel(&frame, wxID_ANY, "Components and more", wxNullIcon);
    EXPECT_GT(text->GetSize().x, 10 + 5);
    EXPECT_GT(longer->GetSize().x, text->GetSize().x);

    text->SetToolTips("tip", "help");
    EXPECT_EQ(text->GetToolTipText(), "tip");
    EXPECT_EQ(text->GetHelpText(), "help");
    wxObject* byName = wxCreateDynamicObject("wxOvalBitmapLabel");
    EXPECT_TRUE(wxDynamicCast(byName, wxOvalBitmapLabel));
    delete byName;
}

TEST(StaticBitmap, DoubleClickReachesTheParent)
{
    ControlsFrame frame;
    auto* parent = new wxPanel(&frame);
    int parentClicks = 0;
    parent->Bind(wxEVT_LEFT_DCLICK, [&](wxMouseEvent&) { ++parentClicks; });
    auto* picture = new CStaticBitmap(parent, wxID_ANY, wxBitmap(20, 20));
    wxMouseEvent click(wxEVT_LEFT_DCLICK);
    click.SetEventObject(picture);
    picture->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(parentClicks, 1);
}
}  // namespace
