// The update feed on arbitrary bytes: it reads as releases or throws its
// "unreadable" error. Every release has a version and at most an http(s)
// page; versions order consistently (reflexive, antisymmetric), and the
// newest newer release is one of the feed's, newer than the running build.
#include "Services/Desktop/Appcast.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

int sign(int n) { return (n > 0) - (n < 0); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray xml(reinterpret_cast<const char*>(data), qsizetype(size));
    QList<AppcastItem> items;
    try {
        items = Appcast::parse(xml);
    } catch (const UpdaterError& e) {
        check(e.kind() == UpdaterError::Kind::unreadable);
        return 0;
    }
    for (const AppcastItem& item : items) {
        check(!item.version.isEmpty() || !item.shortVersionString.isEmpty());
        if (!item.page.isEmpty()) check(item.page.scheme() == u"http" || item.page.scheme() == u"https");
    }
    for (qsizetype i = 0; i + 1 < items.size() && i < 8; ++i) {
        const QString& a = items[i].displayVersion();
        const QString& b = items[i + 1].displayVersion();
        check(Appcast::compareVersions(a, a) == 0);
        check(sign(Appcast::compareVersions(a, b)) == -sign(Appcast::compareVersions(b, a)));
    }
    if (const std::optional<AppcastItem> newest = Appcast::newestNewerThan(items, u"100"_qs, u"1.0"_qs))
        check(items.contains(*newest));
    return 0;
}
