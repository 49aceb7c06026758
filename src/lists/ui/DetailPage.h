#pragma once
/// What the main window asks of a page of its detail notebook (Order Info,
/// History, Schedule, Proofing, Components, the two search panels, Customer
/// Info) and of the ad preview. Each page lives in its own area and
/// implements this; the shell only places the pages.
class wxWindow;
class CWebserviceWork;
struct AdReference;

class IDetailPage
{
public:
    virtual ~IDetailPage() = default;
    virtual wxWindow* GetWindow() = 0;
    /// Shows the page for the ad; a reference that names no ad clears it.
    /// The two search panels show no ad and do nothing.
    virtual void LoadAd(const AdReference& ad) = 0;
};

/// The ad preview below the saved-search tree.
class IPreviewPane
{
public:
    virtual ~IPreviewPane() = default;
    virtual wxWindow* GetWindow() = 0;
    virtual void ShowNoPreview() = 0;
    /// The full view of the shown preview; false when the pane has none.
    virtual bool OpenPreviewDialog() = 0;
    /// The preview of the ad the print or internet list selected alone
    /// (internet ads have none), loaded as a part of `work`, the click.
    virtual void ShowPreview(const AdReference& ad, const CWebserviceWork& work) = 0;
};
