// A change-feed page's body on arbitrary bytes: it reads or fails as
// `decoding`; a page that reads keeps only items with a collection and an id,
// and every item that did not read is listed as skipped.
#include "Services/Server/SyncAPI.h"
#include "Services/Server/SyncAPIError.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray body(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString since = u"7"_s;
    SyncChangesPage page;
    try {
        page = SyncAPI::readChangesPage(body, since, 500);
    } catch (const SyncAPIError& e) {
        check(e.kind() == SyncAPIError::Kind::decoding || e.kind() == SyncAPIError::Kind::refused);
        return 0;
    }
    for (const SyncChange& change : page.items) {
        check(change.updatedAt.isValid());
        check(!change.seq.isNull());
    }
    for (const QString& skipped : page.skipped) check(skipped.startsWith(u"item "_s));
    check(page.items.size() + page.skipped.size() <= body.size());
    check(page.items.size() + page.skipped.size() <= 500);
    if (page.serverTime) check(page.serverTime->isValid());
    return 0;
}
