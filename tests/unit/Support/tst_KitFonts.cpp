#include "Support/Kit/Fonts.h"

#include "TestConfig.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QRawFont>
#include <QResource>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>

namespace tst_KitFonts {
using namespace kit;
using namespace Qt::StringLiterals;

namespace {

const QString kShipped = QStringLiteral(PLENWICK_SOURCE_DIR "/src/Views/Kit/Resources/fonts");

}  // namespace

class TestKitFonts : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // A machine with Geist installed would hide the fallback.
        if (BundledFonts::systemHasFamily(QStringLiteral("Geist"))) QSKIP("Geist is installed system-wide");
    }

    // A missing file is a failed registration: the interface falls back to the
    // system font, and a second call does not try again.
    void missingFileFallsBack() {
        QTemporaryDir dir;
        for (const auto& face : BundledFonts::faces())
            for (const QString& file : face.files)
                if (file != QLatin1String("Geist-Regular.ttf") && face.resource != QLatin1String("Geist"))
                    QVERIFY(QFile::copy(kShipped + u'/' + file, dir.filePath(file)));
        BundledFonts fonts(dir.path());
        QVERIFY(!fonts.attempted());
        QVERIFY(!fonts.ensure());
        // Asked for one face at a time, the same.
        QVERIFY(!fonts.ensure(u"Geist"_s));
        QVERIFY(!fonts.ensure(u"GeistMono"_s));
        QVERIFY(fonts.family(QStringLiteral("Geist")).isEmpty());
        QCOMPARE(fonts.family(QStringLiteral("GeistMono")), QStringLiteral("Geist Mono"));

        const QFont ui = Font::ui(13, QFont::Normal, FontDesign::Default, fonts);
        QVERIFY(ui.family() != QLatin1String("Geist"));
        // Monospaced falls back to the system font too (not the system's monospaced design).
        QCOMPARE(Font::ui(13, QFont::Normal, FontDesign::Monospaced, fonts).family(), ui.family());
        // The answer is kept.
        QVERIFY(QFile::copy(kShipped + QStringLiteral("/Geist-Regular.ttf"),
                            dir.filePath(QStringLiteral("Geist-Regular.ttf"))));
        QVERIFY(!fonts.ensure());
    }

    // All files: the families are the ones registration reported, with every
    // weight; read as files, or as the program's resources, where they are
    // stored uncompressed and handed to the font database in place.
    void registersEveryFace_data() {
        QTest::addColumn<QString>("folder");
        QTest::newRow("files") << kShipped;
        QTest::newRow("resources") << u":/test-fonts"_s;
    }
    void registersEveryFace() {
        QFETCH(QString, folder);
        if (folder.startsWith(u':'))
            for (const auto& face : BundledFonts::faces())
                for (const QString& file : face.files)
                    QCOMPARE(QResource(folder + u'/' + file).compressionAlgorithm(), QResource::NoCompression);
        BundledFonts fonts(folder);
        QVERIFY(fonts.ensure());
        QCOMPARE(fonts.family(QStringLiteral("Geist")), QStringLiteral("Geist"));
        QCOMPARE(fonts.family(QStringLiteral("GeistMono")), QStringLiteral("Geist Mono"));
        QCOMPARE(fonts.family(QStringLiteral("Newsreader")), QStringLiteral("Newsreader"));
        QCOMPARE(fonts.family(QStringLiteral("BricolageGrotesque")), QStringLiteral("Bricolage Grotesque"));
        const QStringList styles = QFontDatabase::styles(QStringLiteral("Geist"));
        for (const char* style : {"Regular", "Medium", "SemiBold", "Bold"})
            QVERIFY2(styles.contains(QLatin1String(style)), qPrintable(styles.join(u',')));
        QVERIFY(QFontDatabase::styles(QStringLiteral("Newsreader")).contains(QStringLiteral("Medium")));

        const QFont ui = Font::ui(13, QFont::Medium, FontDesign::Default, fonts);
        QCOMPARE(QFontInfo(ui).family(), QStringLiteral("Geist"));
        QCOMPARE(QFontInfo(ui).weight(), int(QFont::Medium));
        QCOMPARE(QFontInfo(Font::ui(12, QFont::Normal, FontDesign::Monospaced, fonts)).family(),
                 QStringLiteral("Geist Mono"));
        QCOMPARE(QFontInfo(Font::serif(26, QFont::Normal, fonts)).family(), QStringLiteral("Newsreader"));
        // Serif and rounded designs never take the shipped sans.
        QVERIFY(Font::ui(13, QFont::Normal, FontDesign::Serif, fonts).family() != QLatin1String("Geist"));
        QVERIFY(Font::ui(13, QFont::Normal, FontDesign::Rounded, fonts).family() != QLatin1String("Geist"));
    }

    // A face is read on its first use alone, with the interface face it depends
    // on; what a launch never shows is never read.
    void registersOnlyTheFacesAskedFor_data() {
        QTest::addColumn<QString>("design");
        QTest::addColumn<QStringList>("registered");
        QTest::newRow("sans") << u"ui"_s << QStringList{u"Geist"_s};
        QTest::newRow("monospaced") << u"mono"_s << QStringList{u"Geist"_s, u"GeistMono"_s};
        QTest::newRow("serif") << u"serif"_s << QStringList{u"Geist"_s, u"Newsreader"_s};
    }
    void registersOnlyTheFacesAskedFor() {
        QFETCH(QString, design);
        QFETCH(QStringList, registered);
        BundledFonts fonts(kShipped);
        QFont font;
        if (design == u"ui"_s) font = Font::ui(13, QFont::Normal, FontDesign::Default, fonts);
        else if (design == u"mono"_s) font = Font::ui(12, QFont::Normal, FontDesign::Monospaced, fonts);
        else font = Font::serif(26, QFont::Normal, fonts);
        QStringList read;
        for (const auto& face : BundledFonts::faces())
            if (!fonts.family(face.resource).isEmpty()) read << face.resource;
        QCOMPARE(read, registered);
        QCOMPARE(QFontInfo(font).family(), fonts.family(registered.last()));
        QVERIFY(!fonts.attempted());
    }

    void fractionalSizes_data() {
        QTest::addColumn<double>("size");
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("pixels");
        QTest::newRow("caption 10.5") << 10.5 << 1.0 << 10.5;
        QTest::newRow("card 12 × 1.25") << 12.0 << 1.25 << 15.0;
        QTest::newRow("card 11 × 1.1") << 11.0 << 1.1 << 12.1;
    }
    void fractionalSizes() {
        QFETCH(double, size);
        QFETCH(double, scale);
        QFETCH(double, pixels);
        BundledFonts fonts(kShipped);
        const QFont f = Font::card(size, scale, QFont::Normal, fonts);
        QVERIFY(qAbs(Font::pixelSize(f) - pixels) < 1e-9);
        QCOMPARE(f.pixelSize(), -1);  // not rounded to a whole pixel
    }

    // Every interface font falls back to the colour emoji face, so an emoji in
    // a title is drawn from it rather than as a box.
    void emojiFallBackToTheColourFace_data() {
        QTest::addColumn<int>("design");
        QTest::newRow("default") << int(FontDesign::Default);
        QTest::newRow("monospaced") << int(FontDesign::Monospaced);
        QTest::newRow("serif") << int(FontDesign::Serif);
        QTest::newRow("rounded") << int(FontDesign::Rounded);
    }
    void emojiFallBackToTheColourFace() {
        QFETCH(int, design);
        BundledFonts fonts(kShipped);
        const QFont f = Font::ui(13, QFont::Normal, FontDesign(design), fonts);
        QCOMPARE(f.families().last(), Font::kEmojiFamily);
        QVERIFY(Font::serif(20, QFont::Normal, fonts).families().contains(Font::kEmojiFamily));
        if (!BundledFonts::systemHasFamily(Font::kEmojiFamily)) QSKIP("no colour emoji face installed");
        QTextLayout layout(u"Ship it \U0001F680"_s, f);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        QStringList faces;
        for (const QGlyphRun& run : layout.glyphRuns()) faces << run.rawFont().familyName();
        QVERIFY2(faces.contains(Font::kEmojiFamily), qPrintable(faces.join(u", "_s)));
    }
};

QTEST_MAIN(TestKitFonts)
}  // namespace tst_KitFonts
#include "tst_KitFonts.moc"
