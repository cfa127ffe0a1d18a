/*
 * Reads an update feed into release items and picks the newest one that is ahead of the running
 * build. Parsing walks the XML as a stream, so each element must be consumed to its end before the
 * next is read. Version texts are split into number and letter parts, and the choice of a release
 * rests on comparing those parts in order. A feed that can't be read ends in an exception rather
 * than a partial list.
 */
#include "Services/Desktop/Appcast.h"

#include "Support/SafeLinks.h"

#include <QXmlStreamReader>

#include <limits>

using namespace Qt::StringLiterals;

UpdaterError::UpdaterError(Kind kind, QString message) : m_kind(kind), m_message(std::move(message)) {
    setWhatFromMessage();
}

UpdaterError UpdaterError::network() {
    return {Kind::network, u"Couldn't reach the update server. Check your connection."_s};
}

UpdaterError UpdaterError::http(int status) {
    return {Kind::http, u"The update server answered with status %1."_s.arg(status)};
}

UpdaterError UpdaterError::unreadable() { return {Kind::unreadable, u"The update feed couldn't be read."_s}; }

namespace Appcast {
namespace {

// Expects the reader on the start of an item and leaves it at that item's end, so the caller's
// loop goes on with the next sibling.
void readItem(QXmlStreamReader& xml, QList<AppcastItem>& out) {
    AppcastItem item;
    QUrl link;
    QUrl notes;
    while (xml.readNextStartElement()) {
        const auto name = xml.name();
        if (name == "enclosure"_L1) {
            const auto attributes = xml.attributes();
            for (const QXmlStreamAttribute& a : attributes) {
                // Attributes only fill a gap, while the child elements below overwrite. A child
                // element therefore wins whether it stands before or after the enclosure.
                if (a.name() == "version"_L1 && item.version.isEmpty()) item.version = a.value().trimmed().toString();
                if (a.name() == "shortVersionString"_L1 && item.shortVersionString.isEmpty())
                    item.shortVersionString = a.value().trimmed().toString();
            }
            xml.skipCurrentElement();
            continue;
        }
        // Text inside nested markup is included, since the default mode would raise an error on a
        // child element and fail the whole feed.
        const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
        if (text.isEmpty()) continue;  // e.g. an Atom <link href=…/>
        if (name == "title"_L1) item.title = text;
        else if (name == "version"_L1) item.version = text;
        else if (name == "shortVersionString"_L1) item.shortVersionString = text;
        else if (name == "link"_L1) link = QUrl(text);
        else if (name == "releaseNotesLink"_L1) notes = QUrl(text);
    }
    // The page is chosen after the loop because the two links may come in either order. If neither
    // is a web link, it stays empty and the item is still kept.
    if (SafeLinks::isWebLink(link)) item.page = link;
    else if (SafeLinks::isWebLink(notes)) item.page = notes;
    if (!item.version.isEmpty() || !item.shortVersionString.isEmpty()) out.append(item);
}

// One part of a version text: a number or a run of letters.
struct Part {
    bool number = false;
    qulonglong value = 0;
    QString text;
};

// Cuts "1.2b3" into 1, 2, "b", 3. Separators yield no part, so "1..2" and "1-2" split alike, and
// an empty text gives an empty list.
QList<Part> split(const QString& version) {
    QList<Part> parts;
    qsizetype i = 0;
    while (i < version.size()) {
        const QChar c = version[i];
        if (c.isDigit()) {
            Part p;
            p.number = true;
            while (i < version.size() && version[i].isDigit()) {
                const qulonglong digit = qulonglong(version[i].digitValue());
                // A digit that would push the value past the 64-bit maximum is dropped, so a very
                // long number never wraps round to a small one.
                p.value =
                    p.value > (std::numeric_limits<qulonglong>::max() - digit) / 10 ? p.value : p.value * 10 + digit;
                ++i;
            }
            parts.append(p);
        } else if (c.isLetter()) {
            Part p;
            while (i < version.size() && version[i].isLetter()) p.text += version[i++].toLower();
            parts.append(p);
        } else {
            ++i;
        }
    }
    return parts;
}

}  // namespace

QList<AppcastItem> parse(const QByteArray& bytes) {
    QXmlStreamReader xml(bytes);
    if (!xml.readNextStartElement() || xml.name() != "rss"_L1) throw UpdaterError::unreadable();
    QList<AppcastItem> items;
    while (xml.readNextStartElement()) {
        if (xml.name() != "channel"_L1) {
            xml.skipCurrentElement();
            continue;
        }
        while (xml.readNextStartElement()) {
            if (xml.name() == "item"_L1) readItem(xml, items);
            else xml.skipCurrentElement();
        }
    }
    // The loops above stop in the same way at a proper end and at an XML error, so only this check
    // tells them apart. Items already read from a broken or cut-off feed are discarded.
    if (xml.hasError()) throw UpdaterError::unreadable();
    return items;
}

int compareVersions(const QString& a, const QString& b) {
    const QList<Part> x = split(a);
    const QList<Part> y = split(b);
    for (qsizetype i = 0; i < std::max(x.size(), y.size()); ++i) {
        if (i >= x.size() || i >= y.size()) {
            // One side ended: letters on the other mark a pre-release (older),
            // numbers a longer release (newer unless they are all zero).
            const QList<Part>& rest = i >= x.size() ? y : x;
            const int sign = i >= x.size() ? -1 : 1;  // how the longer side compares
            for (qsizetype j = i; j < rest.size(); ++j) {
                if (!rest[j].number) return -sign;
                if (rest[j].value != 0) return sign;
            }
            return 0;
        }
        const Part& p = x[i];
        const Part& q = y[i];
        if (p.number && q.number) {
            if (p.value != q.value) return p.value < q.value ? -1 : 1;
        } else if (p.number != q.number) {
            return p.number ? 1 : -1;  // 1.2.1 is newer than 1.2b
        } else if (const int c = p.text.compare(q.text); c != 0) {
            // Letter runs order alphabetically, which puts "alpha" before "beta" and "beta" before
            // "rc".
            return c < 0 ? -1 : 1;
        }
    }
    return 0;
}

std::optional<AppcastItem> newestNewerThan(const QList<AppcastItem>& items, const QString& currentBuild,
                                           const QString& currentShortVersion) {
    const auto compare = [](const AppcastItem& item, const QString& build, const QString& shortVersion) {
        // The choice is made anew for each pair: an item without a build number is compared by
        // short version even when the running program has a build.
        if (!item.version.isEmpty() && !build.isEmpty()) return compareVersions(item.version, build);
        return compareVersions(item.shortVersionString, shortVersion);
    };
    std::optional<AppcastItem> best;
    for (const AppcastItem& item : items) {
        if (compare(item, currentBuild, currentShortVersion) <= 0) continue;
        // Only a strictly newer item replaces the best, so of two equal releases the one earlier
        // in the feed is kept.
        if (!best || compare(item, best->version, best->shortVersionString) > 0) best = item;
    }
    return best;
}

}  // namespace Appcast
