// The loopback listener's request reader on arbitrary bytes, arriving in
// arbitrary pieces: it must never crash, read past its input, keep more than
// its limit, or call a request complete that is not.
#include "Services/SignIn/LoopbackRequest.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr qsizetype kLimit = 65536;

void check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    // The first two bytes choose the size of the pieces and the port.
    const qsizetype piece = 1 + data[0] % 64 * 128;
    const quint16 port = quint16(49152 + data[1] * 61);
    const QByteArray input(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2));

    QByteArray buffer;
    for (qsizetype at = 0; at < input.size(); at += piece) {
        buffer += input.mid(at, piece);
        QString text;
        switch (LoopbackRequest::scan(buffer, kLimit, &text)) {
        case LoopbackRequest::Progress::incomplete: check(buffer.size() <= kLimit); break;
        case LoopbackRequest::Progress::tooLarge: check(buffer.size() > kLimit); return 0;
        case LoopbackRequest::Progress::complete: {
            check(buffer.contains("\r\n\r\n"));
            const LoopbackRequest request = LoopbackRequest::parse(text);
            check(!request.target.isEmpty());
            if (request.code || request.state || request.error) check(request.targetParsed);
            if (request.hostIs(port)) check(request.host && request.host->endsWith(QString::number(port)));
            return 0;
        }
        }
    }
    return 0;
}
