#pragma once
/// The main window as the internet-ad and all-ads lists see it.
class IAllAdsHost;
IAllAdsHost& MainFrameAllAdsHost();
/// Puts the internet-ad and all-ads lists into their pane slots.
void InstallResultLists();
