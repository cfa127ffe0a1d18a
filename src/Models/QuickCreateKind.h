#pragma once

#include <QHashFunctions>

// What a quick-create card makes. The card, the shell's new-item requests and
// the new-item hand-off of the design kit share it.
enum class QuickCreateKind { task, event };

inline size_t qHash(QuickCreateKind k, size_t seed = 0) { return qHash(int(k), seed); }
