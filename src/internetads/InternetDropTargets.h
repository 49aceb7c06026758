#pragma once
/// Files dropped on the Components page while internet ads are in view go
/// to the internet list's selected campaign units.
#include "src/components/DroppedFileImport.h"

class CInternetAdController;

/// The selected campaign units as drop targets: nothing selected, refused
/// (several production groups, with the list's message, or a group that is
/// not the user's), or ready with each unit's number, campaign id and customer.
DropTargetVerdict CollectInternetDropTargets(CInternetAdController& list, CDropTargets& targets);
