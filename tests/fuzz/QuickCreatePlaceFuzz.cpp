// Quick create's place split on arbitrary typed lines: a line without a place
// comes back as it is; a place found is trimmed, holds no comma, and what is
// left is shorter than the line and trimmed of blanks.
#include "Views/Calendar/QuickCreate/QuickCreatePlace.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

bool blank(QChar c) { return c == u' ' || c == u'\t'; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const qcrules::PlaceSplit split = qcrules::splitPlace(text);
    if (!split.place) {
        check(split.text == text);
        return 0;
    }
    const QString& place = *split.place;
    check(!place.isEmpty() && !place.contains(u','));
    check(!place.front().isSpace() && !place.front().isPunct() && !place.back().isSpace() && !place.back().isPunct());
    check(split.text.size() < text.size());
    if (!split.text.isEmpty()) check(!blank(split.text.front()) && !blank(split.text.back()));
    check(qcrules::trimBlanks(split.text) == split.text);
    return 0;
}
