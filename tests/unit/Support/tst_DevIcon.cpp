#include "Support/AppInfo.h"
#include "Support/DevIcon.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QTest>

namespace tst_DevIcon {
namespace {

const QColor kBase(20, 160, 60);
const QColor kPill = QColor::fromRgbF(0.17f, 0.44f, 0.93f);

bool near(QColor a, QColor b, int tolerance = 3) {
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance &&
           qAbs(a.blue() - b.blue()) <= tolerance && qAbs(a.alpha() - b.alpha()) <= tolerance;
}

QImage solid(int size, QColor colour) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

// Number of (nearly) white pixels in a rectangle of `image`.
int whitePixels(const QImage& image, QRect area) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (near(image.pixelColor(x, y), Qt::white, 40)) ++n;
    return n;
}

}  // namespace

class TestDevIcon : public QObject {
    Q_OBJECT

private slots:
    void badgedImageKeepsBaseAndDrawsPill() {
        const QImage out = DevIcon::badged(solid(256, kBase));  // stretched to the whole square
        QCOMPARE(out.size(), QSize(1024, 1024));

        QVERIFY(near(out.pixelColor(4, 4), kBase));
        QVERIFY(near(out.pixelColor(1019, 1019), kBase));
        QVERIFY(near(out.pixelColor(512, 400), kBase));

        // Inside the pill, above the text and clear of the outline.
        QVERIFY2(near(out.pixelColor(512, 750), kPill), qPrintable(out.pixelColor(512, 750).name()));
        // Inside the round left end, before the glyph.
        QVERIFY(near(out.pixelColor(180, 833), kPill));
        // The white outline on the pill's top edge.
        QVERIFY(near(out.pixelColor(512, 738), Qt::white, 30));
        // The shadow shows below the pill: the base, darkened.
        const QColor shadow = out.pixelColor(512, 935);
        QVERIFY(shadow.green() < kBase.green() - 15 && shadow.green() > kBase.green() - 45);

        // The text: white letters on the right part of the pill.
        QVERIFY(whitePixels(out, QRect(420, 780, 360, 100)) > 2000);

        // The glyph sits at the left of the content; without an SVG reader the
        // place stays pill-coloured and the text does not move.
        const int glyphWhite = whitePixels(out, QRect(250, 790, 90, 80));
        if (QImageReader::supportedImageFormats().contains("svg")) QVERIFY(glyphWhite > 300);
        else QCOMPARE(glyphWhite, 0);
    }

    void badgedImageWithoutBase() {
        const QImage out = DevIcon::badged(QImage());
        QCOMPARE(out.size(), QSize(1024, 1024));
        QCOMPARE(out.pixelColor(10, 10).alpha(), 0);
        QVERIFY(near(out.pixelColor(512, 750), kPill));
    }

    void badgedIconRendersAtAnySize() {
        const QIcon icon = DevIcon::badged(QIcon(QPixmap::fromImage(solid(64, kBase))));
        for (int size : {128, 512}) {
            const QImage image = icon.pixmap(QSize(size, size)).toImage();
            QCOMPARE(image.size(), QSize(size, size));
            QVERIFY(near(image.pixelColor(1, 1), kBase, 6));
            const QPoint inPill(qRound(190.0 * size / 1024), qRound(833.0 * size / 1024));
            QVERIFY2(near(image.pixelColor(inPill), kPill, 12), qPrintable(QString::number(size)));
        }
    }

    void applyIfLocalBadgesOnlyLocalServers() {
        const QIcon plain(QPixmap::fromImage(solid(64, kBase)));
        QGuiApplication::setWindowIcon(plain);
        DevIcon::applyIfLocal(QUrl("https://api.plenwick.app"));
        QCOMPARE(QGuiApplication::windowIcon().cacheKey(), plain.cacheKey());

        DevIcon::applyIfLocal(QUrl("http://localhost:3000"));
        const QImage image = QGuiApplication::windowIcon().pixmap(QSize(256, 256)).toImage();
        QVERIFY(near(image.pixelColor(2, 2), kBase, 6));
        QVERIFY(near(image.pixelColor(128, qRound(750.0 / 4)), kPill, 12));
    }

    void applyIfLocalReadsTheConfiguredServer_data() {
        QTest::addColumn<QString>("configured");  // empty: no value in the information file
        QTest::addColumn<bool>("badged");
        QTest::newRow("no server address: the development server") << "" << true;
        QTest::newRow("local, in capitals") << "http://LOCALHOST:3000/" << true;
        QTest::newRow("loopback address") << "  http://127.0.0.1:4000  " << true;
        QTest::newRow("real server") << "https://api.plenwick.app" << false;
    }
    void applyIfLocalReadsTheConfiguredServer() {
        QFETCH(QString, configured);
        QFETCH(bool, badged);
        AppInfo::overrideForTesting(AppInfo::kApiBaseURL,
                                    configured.isEmpty() ? std::nullopt : std::optional<QString>(configured));
        const QIcon plain(QPixmap::fromImage(solid(64, kBase)));
        QGuiApplication::setWindowIcon(plain);
        DevIcon::applyIfLocal();
        // The plain icon's largest pixmap is 64 px; look at both at 256.
        const QImage image = QGuiApplication::windowIcon().pixmap(QSize(256, 256)).toImage().scaled(256, 256);
        QCOMPARE(near(image.pixelColor(128, qRound(750.0 / 4)), kPill, 12), badged);
        QVERIFY(near(image.pixelColor(2, 2), kBase, 6));
    }
};

QTEST_MAIN(TestDevIcon)
}  // namespace tst_DevIcon
#include "tst_DevIcon.moc"
