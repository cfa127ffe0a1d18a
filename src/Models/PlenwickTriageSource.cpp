/*
 * Gives each triage source its wire text and its link label.
 */
#include "Models/PlenwickTriageSource.h"

#include <array>

using namespace Qt::StringLiterals;

// The enumerator's value is the index, so the table must keep the enum's order: `calendar` is 6
// and gives "calendar". triageSourceFromRaw matches against these same texts.
QString rawValue(PlenwickTriageSource source) {
    static const std::array<QString, 8> names{u"slack"_s,  u"linear"_s,   u"github"_s,   u"fireflies"_s,
                                              u"invite"_s, u"conflict"_s, u"calendar"_s, u"other"_s};
    return names[size_t(source)];
}

QString openLabel(PlenwickTriageSource source) {
    switch (source) {
    case PlenwickTriageSource::slack: return u"Open in Slack"_s;
    case PlenwickTriageSource::linear: return u"Open in Linear"_s;
    case PlenwickTriageSource::github: return u"Open on GitHub"_s;
    case PlenwickTriageSource::fireflies: return u"Open in Fireflies"_s;
    case PlenwickTriageSource::invite:
    case PlenwickTriageSource::conflict:
    case PlenwickTriageSource::calendar: return u"Open in Calendar"_s;
    // Leaves the switch for the plain label below.
    case PlenwickTriageSource::other: break;
    }
    return u"Open"_s;
}
