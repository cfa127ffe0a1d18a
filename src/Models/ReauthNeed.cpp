/*
 * Hashes a ReauthNeed over the four fields its equality compares.
 */
#include "Models/ReauthNeed.h"

#include "Models/RecordHash.h"

size_t qHash(const ReauthNeed& need, size_t seed) {
    return recordhash::combine(seed, need.id, need.service, need.title, need.detail);
}
