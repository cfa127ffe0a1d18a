#pragma once

#include "Store/AppStore.h"

// The store the scene being drawn stands on (the one registered as QML's Store).
inline AppStore* sceneStore() { return AppStore::create(nullptr, nullptr); }
