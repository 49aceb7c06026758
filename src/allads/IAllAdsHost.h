#pragma once
/// What the all-ads list asks of the main window it sits in. The shell
/// implements it and hands it to InstallAllAdsList; a list without one
/// (tests) answers as a list on its own.
class IAllAdsHost
{
public:
    virtual ~IAllAdsHost() = default;
    /// A search runs (its stop tool is enabled): double-clicks wait.
    virtual bool IsSearchRunning() const = 0;
    /// Turns the catalog notebook to `page` (1 print ads, 2 internet ads).
    virtual void ShowCatalogPage(int page) = 0;
    /// The rows of the lists changed: the status bar's ad count follows.
    virtual void ShowAdCount() = 0;
};
