#include "src/lists/ui/CKvListCtrl.h"
#include "tests/support/GuiSettle.h"

#include <gtest/gtest.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <chrono>
#include <set>
#include <thread>

namespace
{

struct MoveNotice
{
    int col;
    long pos;
    int posWhenHandled; // where the grid showed the column when the notice arrived
};

// A frame standing for a list view: it hears command 6100 from its list
// and answers by moving the column, as the views do.
class ViewFrame : public wxFrame
{
public:
    explicit ViewFrame(std::unique_ptr<CKvListData> data = nullptr)
        : wxFrame(nullptr, wxID_ANY, "list", wxPoint(20, 20), wxSize(640, 400))
    {
        list = new CKvListCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, std::move(data));
        Bind(wxEVT_MENU, &ViewFrame::OnColumnMoved, this, KV_ID_COLUMN_MOVED);
    }

    void OnColumnMoved(wxCommandEvent& event)
    {
        notices.push_back(MoveNotice{event.GetInt(), event.GetExtraLong(), list->GetColPos(event.GetInt())});
        MoveListColumn(*list, event.GetInt(), static_cast<int>(event.GetExtraLong()));
    }

    CKvListCtrl* list;
    std::vector<MoveNotice> notices;
};

void AddColumnsAndRows(CKvListData& data, int rows)
{
    const char* headers[] = {"Ad Number", "Status", "Customer", "Deadline"};
    for (int c = 0; c < 4; ++c)
        data.InsertColumn(c, headers[c], KvAlign::Left, 120);
    for (int r = 0; r < rows; ++r)
    {
        data.InsertItem(r, wxString::Format("%d", 1000 + r));
        for (int c = 1; c < 4; ++c)
            data.SetItem(r, c, wxString::Format("%s %d", headers[c], r));
    }
}

wxPoint HeaderPoint(CKvListCtrl& list, int x)
{
    wxWindow* header = list.GetGridColLabelWindow();
    return header->ClientToScreen(wxPoint(x, header->GetClientSize().y / 2));
}

// Records which rows the list asks for.
class CountingData : public CKvListData
{
public:
    CKvListCell GetCell(int row, int col) const override
    {
        rowsRead.insert(row);
        return CKvListData::GetCell(row, col);
    }
    mutable std::set<int> rowsRead;
};
}

TEST(ListCtrlTest, DraggingAHeaderQueuesOneMoveWithColumnAndPositionAndTheViewMovesIt)
{
    ViewFrame* frame = new ViewFrame;
    AddColumnsAndRows(frame->list->Data(), 5);
    frame->Show();
    frame->Raise();
    SettleEvents();

    // Third column (index 2) dropped in front of the first.
    DragMouse(HeaderPoint(*frame->list, frame->list->CellToRect(0, 2).x + 60), HeaderPoint(*frame->list, 8));

    ASSERT_EQ(frame->notices.size(), 1u);
    EXPECT_EQ(frame->notices[0].col, 2);
    EXPECT_EQ(frame->notices[0].pos, 0);
    EXPECT_EQ(frame->notices[0].posWhenHandled, 0); // sent once the grid had moved it
    const CKvListData& data = frame->list->Data();
    EXPECT_EQ(data.GetColumn(0).header, "Customer");
    EXPECT_EQ(data.GetColumn(1).header, "Ad Number");
    EXPECT_EQ(data.GetItemText(3, 0), "Customer 3");
    EXPECT_EQ(data.GetItemText(3, 1), "1003");
    EXPECT_EQ(frame->list->GetColumnsOrder(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(frame->list->GetCellValue(3, 0), "Customer 3");

    // Resizing a column by its divider moves nothing.
    const int divider = frame->list->CellToRect(0, 0).GetRight();
    DragMouse(HeaderPoint(*frame->list, divider), HeaderPoint(*frame->list, divider + 60));
    EXPECT_EQ(frame->notices.size(), 1u);
    EXPECT_GT(frame->list->GetColumnWidth(0), 150);
    EXPECT_EQ(frame->list->Data().GetColumnWidth(0), frame->list->GetColumnWidth(0));
    frame->Destroy();
    SettleEvents(2);
}

TEST(ListCtrlTest, AStoredOrderAndWidthsAreShownAndReadBack)
{
    ViewFrame* frame = new ViewFrame;
    CKvListCtrl& list = *frame->list;
    AddColumnsAndRows(list.Data(), 3);
    frame->Show();
    SettleEvents(2);

    const std::vector<int> stored = {3, 0, 2, 1};
    const int widths[] = {80, 0, 150, 60};
    for (int col = 0; col < 4; ++col)
        list.SetColumnWidth(col, widths[col]);
    list.SetColumnsOrder(stored);
    SettleEvents(2);

    EXPECT_EQ(list.GetColumnsOrder(), stored);
    int left = 0;
    for (int col : stored)
    {
        EXPECT_EQ(list.GetColumnWidth(col), widths[col]) << col;
        if (widths[col] > 0)
        {
            EXPECT_EQ(list.CellToRect(0, col).x, left) << col;
        }
        left += widths[col];
    }
    list.Data().SetColumnArrow(2, KvSortArrow::Up);
    list.Data().SetItemBackgroundColour(1, CKvColour(237, 242, 247));
    EXPECT_EQ(list.GetCellBackgroundColour(1, 2), wxColour(237, 242, 247));
    frame->Destroy();
    SettleEvents(2);
}

TEST(ListCtrlTest, TenThousandRowsCostOnlyTheRowsOnScreen)
{
    auto counting = std::make_unique<CountingData>();
    CountingData* data = counting.get();
    ViewFrame* frame = new ViewFrame(std::move(counting));
    AddColumnsAndRows(*data, 10000);
    frame->Show();
    SettleEvents(3);
    ASSERT_FALSE(data->rowsRead.empty());
    EXPECT_LT(*data->rowsRead.rbegin(), 60);
    EXPECT_LT(data->rowsRead.size(), 60u);

    data->rowsRead.clear();
    frame->list->SelectItem(9000);
    frame->list->EnsureVisible(9000);
    SettleEvents(3);
    ASSERT_FALSE(data->rowsRead.empty());
    EXPECT_GT(*data->rowsRead.begin(), 8900);
    EXPECT_LT(*data->rowsRead.rbegin(), 9100);
    EXPECT_EQ(frame->list->GetSelectedItems(), std::vector<int>{9000});
    frame->Destroy();
    SettleEvents(2);
}

// A column of no stated width is as wide as its header drawn with the
// header's margins and the room of its sort arrow: "Start Date" and
// "End Date" read "Start D..." and "End D..." at the toolkit's own width.
TEST(ListCtrl, AColumnOfNoStatedWidthShowsItsHeaderWhole)
{
    auto data = std::make_unique<CKvListData>();
    const char* headers[] = {"Ad Number", "Start Date", "End Date", "Assigned To"};
    for (int c = 0; c < 4; ++c)
        data->InsertColumn(c, headers[c], KvAlign::Left, c == 0 ? 120 : -1);
    auto* frame = new ViewFrame(std::move(data));
    frame->Show();
    SettleEvents();
    wxClientDC dc(frame->list->GetGridColLabelWindow());
    dc.SetFont(frame->list->GetLabelFont());
    for (int c = 1; c < 4; ++c)
    {
        // The text, the header button's margins and the sort arrow's room.
        const int needed = dc.GetTextExtent(headers[c]).x + 12 + 20;
        EXPECT_GE(frame->list->GetColSize(c), needed) << headers[c];
    }
    frame->Destroy();
    SettleEvents(2);
}
