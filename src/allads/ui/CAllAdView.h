#pragma once
/// The "All Ads" page of the catalog notebook: every row of the last search
/// in one list, the internet ads first, then the print ads and preprints.
/// It owns no rows: it maps each of its rows to the row of the print-ad or
/// internet-ad list that owns the ad, and rebuilds itself when a search
/// delivers, when either other list is sorted, when the print rows change
/// (a joint ad opened or closed, a refresh) and when one of its columns is
/// moved. It cannot be sorted by itself. Selecting a row selects the ad
/// alone in its own list; double-clicking turns to that list's page. Its
/// columns come from the built-in all-ads set and are not stored.
#include "Common/Base/CSingleton.h"
#include "src/allads/AllAdsData.h"
#include "src/lists/ui/AdListView.h"
#include "src/lists/ui/CKvListCtrl.h"

#include <functional>
#include <memory>

class IAllAdsHost;

class CAllAdView : public CKvListCtrl, public CSingleton
{
public:
    /// The process's view; made with `parent` on the first call.
    static CAllAdView* Instance(wxWindow* parent = nullptr, IAllAdsHost* host = nullptr);
    ~CAllAdView() override;
    /// Its keys move as a result list's (ResultListMoveRow).
    int RowKeyMovesTo(int keyCode, int modifiers, int from) const override;

    CAllAdsData& ListData() { return *m_data; }
    IAdListView* GetPane() { return m_pane.get(); }

    void InsertColumns();
    /// Rebuilds columns, rows and the row map from the two controllers.
    void FillList();
    bool RebuildAfterSort()
    {
        FillList();
        return true;
    }
    /// The own-list row of an all-ads row; -1 when it is not in the map.
    int GetPageRow(int allRow) const { return m_data->GetPageRow(allRow); }
    /// Selects the row's ad alone in its own list; turns to that list's
    /// page with `switchPage`, else that selection loads the detail page.
    void SelectInOwnList(int allRow, bool switchPage);
    int FindColumnByHeader(const wxString& header) const;
    void MoveColumn(int from, int to);
    /// Text put on the clipboard by Ctrl+C: the selected ad numbers.
    wxString SelectedAdNumbersText() const;

private:
    CAllAdView(wxWindow* parent, IAllAdsHost* host);

    void OnKeyDown(wxKeyEvent& event);
    void OnSearchDone(wxCommandEvent& event);
    void OnRangeSelected(wxGridRangeSelectEvent& event);
    void OnColEndDrag(wxGridSizeEvent& event);
    void OnColumnMoved(wxCommandEvent& event);
    void OnLeftDoubleClick(wxGridEvent& event);

    static CAllAdView* s_instance;

    IAllAdsHost* m_host;
    std::unique_ptr<IAdListView> m_pane;
    CAllAdsData* m_data;
    bool m_handlingSelection = false;

    wxDECLARE_EVENT_TABLE();
};

/// Puts the all-ads list into the main window's pane slot and has every
/// change of the print rows and the internet sort rebuild it and the ad
/// count. The application calls it before it builds
/// the frame.
void InstallAllAdsList(IAllAdsHost& host, std::function<IAdListView*(wxWindow* parent)>& paneSlot);
