// A link kept as its text: read and checked as a parsed link is, equal to it,
// written back as QUrl writes it, and shared between equal links of one read.
#include "Models/CalendarEvent.h"
#include "Models/LinkText.h"

#include <QTest>

namespace tst_LinkText {
using namespace Qt::StringLiterals;

namespace {

// Gives the link an object to sit in, since it is read and written as a field. Both directions use
// the same key, and because the struct is an aggregate, Linked{parsed} can be built straight from
// a QUrl.
struct Linked {
    std::optional<LinkText> link;
    static Linked decode(json::ObjectReader& r) { return {r.optional<LinkText>("link"_L1)}; }
    void encode(json::ObjectWriter& w) const { w.put("link"_L1, link); }
};

// The text goes through the JSON writer instead of being pasted between quotes, so any character
// that needs escaping still gives well-formed input.
QByteArray linked(const QString& text) {
    return "{\"link\":" + json::toBytes(text, json::DateForm::Iso8601, false) + "}";
}

}  // namespace

class TestLinkText : public QObject {
    Q_OBJECT

private slots:
    void readAsAQUrlIs_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << u"https://meet.example.com/abc-defg-hij"_s;
        QTest::newRow("query") << u"https://calendar.example.com/event?eid=abc%3D%3D&ctz=Europe/Berlin"_s;
        // Mixes an upper-case scheme and host with escapes of an unreserved character (%7e), a
        // delimiter (%2F) and a plain letter (%41). No normal form is spelled out; whatever QUrl
        // makes of it is the expected result.
        QTest::newRow("upper case and escapes") << u"HTTPS://Example.COM/a%7eb%2Fc?q=%41"_s;
        QTest::newRow("unicode path") << u"https://example.com/caf\u00e9/men\u00fc"_s;
        QTest::newRow("international host") << u"https://b\u00fccher.example/x"_s;
        QTest::newRow("script") << u"javascript:alert(1)"_s;
    }
    void readAsAQUrlIs() {
        QFETCH(QString, text);
        // The QUrl is the yardstick for all that follows. StrictMode rejects a malformed text
        // instead of repairing it, so a bad row stops at the next check.
        const QUrl parsed(text, QUrl::StrictMode);
        QVERIFY(parsed.isValid());
        const Linked read = json::fromBytes<Linked>(linked(text));
        QVERIFY(read.link);
        QCOMPARE(read.link->url(), parsed);
        QVERIFY(*read.link == parsed);
        QCOMPARE(read.link->host(), parsed.host());
        QCOMPARE(read.link->toString(QUrl::FullyEncoded), parsed.toString(QUrl::FullyEncoded));
        // toEncoded yields pure ASCII, so Latin-1 loses nothing: the é of the unicode row arrives
        // as %C3%A9.
        QCOMPARE(read.link->text(), QString::fromLatin1(parsed.toEncoded()));
        // Kept in a block of its own size, read or made from the parsed link.
        QCOMPARE(read.link->encoded().capacity(), read.link->encoded().size());
        QCOMPARE(LinkText(parsed).encoded().capacity(), LinkText(parsed).encoded().size());
        // Made from the parsed link, it is the same; written out, it is what QUrl writes.
        QVERIFY(LinkText(parsed) == *read.link);
        QCOMPARE(json::toBytes(read, json::DateForm::Iso8601, false),
                 json::toBytes(Linked{parsed}, json::DateForm::Iso8601, false));
        // Reads back the written form, which may be spelled differently from the row's text, and
        // must still give an equal link.
        const Linked again = json::fromBytes<Linked>(json::toBytes(read, json::DateForm::Iso8601, false));
        QCOMPARE(again.link, read.link);
    }

    void badLinksFail_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("kind");
        using K = json::DecodeError::Kind;
        QTest::newRow("empty") << linked(u""_s) << int(K::DataCorrupted);
        QTest::newRow("broken host") << linked(u"http://[x"_s) << int(K::DataCorrupted);
        // A number is the wrong JSON type, hence TypeMismatch; the rows above are strings whose
        // content is refused, hence DataCorrupted.
        QTest::newRow("not a text") << QByteArray("{\"link\":5}") << int(K::TypeMismatch);
    }
    void badLinksFail() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, kind);
        try {
            json::fromBytes<Linked>(bytes);
            QFAIL("decoded");
        } catch (const json::DecodeError& e) {
            QCOMPARE(int(e.kind()), kind);
            QCOMPARE(e.path(), u"link"_s);
        }
    }

    // Equal links of one read, and equal guest lists of events, are one allocation.
    void sharedWithinOneRead() {
        const auto links = json::fromBytes<QList<Linked>>(
            "[{\"link\":\"https://meet.example.com/a\"},{\"link\":\"https://meet.example.com/a\"},"
            "{\"link\":\"https://meet.example.com/b\"}]");
        // isSharedWith compares the blocks, not the bytes, so two equal copies in separate
        // allocations would fail here.
        QVERIFY(links[0].link->encoded().isSharedWith(links[1].link->encoded()));
        QVERIFY(!links[0].link->encoded().isSharedWith(links[2].link->encoded()));

        CalendarEvent event;
        event.id = u"a@x.com|primary|e1"_s;
        event.eventId = u"e1"_s;
        event.accountEmail = u"a@x.com"_s;
        event.calendarId = u"primary"_s;
        event.start = QDateTime::fromSecsSinceEpoch(1772352000, Qt::UTC);
        event.end = event.start.addSecs(1800);
        Attendee guest;
        guest.email = u"bo@x.com"_s;
        guest.responseStatus = u"accepted"_s;
        event.attendees = {guest};
        CalendarEvent other = event;
        other.id = u"a@x.com|primary|e2"_s;
        CalendarEvent third = event;
        third.id = u"a@x.com|primary|e3"_s;
        // The non-const index detaches this list from the one shared with the first two events, so
        // only the third guest list changes.
        third.attendees[0].responseStatus = u"declined"_s;
        // The copies above already share their lists through Qt's implicit sharing. Going through
        // bytes drops that, so sharing seen afterwards was made by the reader.
        const auto events = json::fromBytes<QList<CalendarEvent>>(
            json::toBytes(QList<CalendarEvent>{event, other, third}, json::DateForm::Iso8601, false));
        QCOMPARE(events, (QList<CalendarEvent>{event, other, third}));
        QCOMPARE(events[0].attendees.constData(), events[1].attendees.constData());
        QVERIFY(events[0].attendees.constData() != events[2].attendees.constData());
    }
};

QTEST_APPLESS_MAIN(TestLinkText)
}  // namespace tst_LinkText
#include "tst_LinkText.moc"
