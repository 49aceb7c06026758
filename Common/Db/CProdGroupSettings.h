#pragma once
/// The 67 working settings of one production group, as the preferences
/// store keeps them.
#include "Common/Prefs/CProdGroupPrefs.h"

using CProdGroupSettings = CProdGroupPrefs;
