// The chat's markdown while a reply streams, on arbitrary text cut at
// arbitrary places: at every cut the streaming block parser gives the groups
// of a full parse, and a growing paragraph's settled pieces and live tail read
// as the runs of a full inline parse, character by character.
#include "Views/Main/Plenwick/AssistantPanel/PlenwickMarkdown.h"

#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

struct Cell {
    QChar c;
    bool emphasis, strong, code, strike;
    std::optional<QUrl> link;
    bool operator==(const Cell&) const = default;
};

void append(QList<Cell>& out, const QList<markdown::InlineRun>& runs) {
    for (const markdown::InlineRun& r : runs)
        for (QChar c : r.text) out.append({c, r.emphasis, r.strong, r.code, r.strikethrough, r.link});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The cuts come from the first bytes, the text from the rest (kept short:
    // every cut is checked against a full parse).
    constexpr size_t kCuts = 32;
    if (size <= kCuts) return 0;
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data + kCuts), qsizetype(std::min<size_t>(size - kCuts, 256)));
    PlenwickMarkdown::Incremental incremental;
    PlenwickMarkdown::GrowingInline growing;
    qsizetype at = 0;
    size_t cut = 0;
    while (at < text.size()) {
        const uint8_t byte = data[cut++ % kCuts];
        const qsizetype before = at;
        at = std::min(text.size(), at + 1 + qsizetype(byte & 0x3f));
        const QString prefix = text.left(at);
        // Half the cuts say what is known to be unchanged, as the store's running reply does.
        check(incremental.update(prefix, byte & 0x40 ? before : 0) ==
              PlenwickMarkdown::grouped(PlenwickMarkdown::blocks(prefix)));
        growing.update(prefix);
        // The runs are compared at every eighth cut and the last.
        if (cut % 8 != 0 && at < text.size()) continue;
        const std::optional<QList<markdown::InlineRun>> whole =
            markdown::parseInline(prefix, markdown::Links::webAndMail);
        if (!whole || !growing.tail()) continue;
        QList<Cell> expected, got;
        append(expected, *whole);
        for (const QList<markdown::InlineRun>& piece : growing.pieces()) append(got, piece);
        append(got, *growing.tail());
        check(got == expected);
    }
    // A text given whole cuts its pieces where the streamed one did.
    PlenwickMarkdown::GrowingInline given;
    given.update(text);
    check(given.frozen() == growing.frozen() && given.pieces() == growing.pieces());
    return 0;
}
