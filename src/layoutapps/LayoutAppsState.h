#pragma once
/// The layout applications' process-wide values: the plug-ins' request queue
/// and the documents open in each application. Shared with the callback
/// thread (each has its own lock); ResetSessionState empties them.
#include "src/layoutapps/OpenDocLists.h"
#include "src/layoutapps/PluginRequests.h"

extern CPluginRequestQueue PluginRequestQueue;
extern COpenDocList QuarkOpenDocs;
extern COpenDocList InDesignOpenDocs;
