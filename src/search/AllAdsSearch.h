#pragma once
/// The All-Ads search start: the matching ads that are not part of a joint ad
/// as usual, and separately every ad whose number is one of the joint-ad
/// numbers matching the criteria (shown as expandable joint ads).
#include "src/search/CSearchAdsHelper.h"

/// Fetches the matching joint-ad numbers, prepares the joint-ads query and the
/// print query that leaves those numbers out, and starts the search worker:
/// from `search`, or from the global criteria list when null. Ignored while a
/// search runs.
void StartAllAdsSearch(const CSearchAdsHelper* search = nullptr);
