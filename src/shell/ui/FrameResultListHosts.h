#pragma once
/// The main window as the internet-ad and all-ads lists see it, and its
/// status bar as the progress texts of the lists see it.
class IAllAdsHost;
class IStatusTextSink;
IAllAdsHost& MainFrameAllAdsHost();
IStatusTextSink& MainFrameStatusTextSink();
/// Puts the internet-ad and all-ads lists into their pane slots and the
/// main window's status bar behind the lists' progress texts.
void InstallResultLists();
