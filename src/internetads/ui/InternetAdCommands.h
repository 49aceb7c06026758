#pragma once
/// The internet list's ad commands in the command table
/// (src/lists/AdCommands.h), with the rules the main menu reads.
class CInternetAdView;

/// Adds the commands of `view`'s list; `view` takes them out when it goes.
void AddInternetAdCommands(CInternetAdView& view);
