#include "Models/PlenwickTriageSource.h"

#include <array>

using namespace Qt::StringLiterals;

QString rawValue(PlenwickTriageSource source) {
    static const std::array<QString, 8> names{u"slack"_s,  u"linear"_s,   u"github"_s,   u"fireflies"_s,
                                              u"invite"_s, u"conflict"_s, u"calendar"_s, u"other"_s};
    return names[size_t(source)];
}
