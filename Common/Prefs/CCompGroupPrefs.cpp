#include "Common/Prefs/CCompGroupPrefs.h"

std::vector<CCompGroupPrefs> CompGroupPrefsList;
