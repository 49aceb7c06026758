# The application code the threaded tests (KV_THREADED_TESTS in
# tests/CMakeLists.txt) reach, with everything it calls in turn: the
# thread-sanitized tree builds only these files of the application library,
# not all of it (they are fewer than half of its files, and that library was
# the larger part of that tree's build). A threaded test that reaches further
# fails to link in that tree, naming the symbol it misses: add the file that
# defines it here. A file no threaded test reaches any more only costs
# build time.
set(KV_THREADED_APP_SOURCES
  src/actions/AdLockStatus.cpp
  src/actions/AssignedTo.cpp
  src/actions/CActionManager.cpp
  src/actions/ChangeStatusSeam.cpp
  src/actions/ComplexityUpdates.cpp
  src/actions/OrderLockCheck.cpp
  src/actions/ProdActionIds.cpp
  src/actions/StatusChanges.cpp
  src/dblayer/AbandonedLockInserts.cpp
  src/dblayer/AdBlobTexts.cpp
  src/dblayer/AdLocks.cpp
  src/dblayer/DbOperationFrame.cpp
  src/dblayer/ExistingAdNumbers.cpp
  src/dblayer/HistoryEntries.cpp
  src/dblayer/NamedSelects.cpp
  src/dblayer/OutgoingMail.cpp
  src/dblayer/ProcedureOperations.cpp
  src/dblayer/SearchFetches.cpp
  src/dblayer/SearchRowConversions.cpp
  src/dialogmodels/EProofMail.cpp
  src/internetads/CInternetAdController.cpp
  src/internetads/CInternetAdModel.cpp
  src/internetads/InternetAdCommands.cpp
  src/internetads/InternetAdLaunch.cpp
  src/internetads/InternetAdRestart.cpp
  src/internetads/InternetAdRules.cpp
  src/layoutapps/CComThread.cpp
  src/layoutapps/CKVComServer.cpp
  src/layoutapps/CallbackHandlers.cpp
  src/layoutapps/NetworkClient.cpp
  src/layoutapps/NetworkServer.cpp
  src/layoutapps/OpenAdRequest.cpp
  src/layoutapps/OpenDocLists.cpp
  src/layoutapps/PluginRequests.cpp
  src/layoutapps/PluginXml.cpp
  src/lists/AdCommands.cpp
  src/lists/CKvListData.cpp
  src/lists/CommandNotAvailable.cpp
  src/lists/DetailColumns.cpp
  src/lists/HistoryPage.cpp
  src/panes/EProofModel.cpp
  src/panes/PanesState.cpp
  src/panes/PreviewFit.cpp
  src/panes/PreviewLoader.cpp
  src/panes/ScheduleModel.cpp
  src/printlist/AdFileOps.cpp
  src/printlist/CPrintAdController.cpp
  src/printlist/PrintColumnTexts.cpp
  src/printlist/SetAside.cpp
  src/search/AllAdsConditions.cpp
  src/search/AllAdsSearch.cpp
  src/search/CSearchAdsHelper.cpp
  src/search/CriteriaWalk.cpp
  src/search/CriterionConditions.cpp
  src/search/DateConditions.cpp
  src/search/PrintAdSearchStep.cpp
  src/search/QuickSearchConditions.cpp
  src/search/SavedSearch.cpp
  src/search/SearchRun.cpp
  src/search/SearchState.cpp
  src/search/SearchTemplates.cpp
  src/search/SearchTreeModel.cpp
  src/search/XMLWriter.cpp
  src/shell/CAppStartup.cpp
  src/shell/CLoginModel.cpp
  src/shell/CServiceStatus.cpp
  src/shell/LocaleTable.cpp
  src/shell/QuickSearch.cpp
  src/shell/StartupLoaders.cpp
)
