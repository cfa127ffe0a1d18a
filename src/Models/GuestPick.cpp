#include "Models/GuestPick.h"

#include "Models/Attendee.h"
#include "Models/RecordHash.h"

QString GuestPick::displayName() const {
    if (name && !name->isEmpty()) return *name;
    // The same name a guest known only by address gets on an event.
    Attendee guest;
    guest.email = email;
    return guest.displayName();
}

size_t qHash(const GuestPick& p, size_t seed) { return recordhash::combine(seed, p.email, p.name, p.photoURL); }
