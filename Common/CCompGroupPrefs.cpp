#include "Common/CCompGroupPrefs.h"

std::vector<CCompGroupPrefs> CompGroupPrefsList;
