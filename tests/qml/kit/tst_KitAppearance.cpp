/*
 * Checks how the kit learns the desktop's colour scheme and motion setting, and how it draws
 * palettes and icons. A fake settings portal on the session bus answers reads and sends change
 * signals; SystemAppearance follows it, and KitAppearance lays the user's choice over the result.
 * The bus tests need a session bus without a real portal, and they wait with QTRY because changes
 * arrive through the event loop. The icon tests render straight to images and judge the pixels.
 */
#include "Views/Kit/IconProvider.h"
#include "Views/Kit/KitAppearance.h"
#include "Views/Kit/KitTokens.h"
#include "Views/Kit/SystemAppearance.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QPalette>
#include <QSignalSpy>
#include <QTest>

namespace {

// The fake must claim exactly this service, path and interface, since they are where the reader
// looks for the portal.
const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");

}  // namespace

// A desktop portal's settings on the test's private session bus, on a connection
// of its own, so the appearance reader talks to it over the real bus.
class FakePortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    explicit FakePortal(QDBusConnection bus) : m_bus(bus) {}

    // Keyed by namespace and key joined with a slash, as in
    // "org.freedesktop.appearance/color-scheme". Read and change() build the same form.
    QHash<QString, QVariant> values;

    void change(const QString& ns, const QString& key, const QVariant& value) {
        // Stored before the signal is sent, so a Read made in response to it already gets the new
        // value.
        values.insert(ns + u'/' + key, value);
        QDBusMessage signal = QDBusMessage::createSignal(kPath, kInterface, QStringLiteral("SettingChanged"));
        // The signal wraps the value in one variant, whereas Read wraps it in two; the reader has
        // to cope with both depths.
        signal << ns << key << QVariant::fromValue(QDBusVariant(value));
        m_bus.send(signal);
    }

public slots:
    // Read answers the value wrapped twice, as the portal does.
    QDBusVariant Read(const QString& ns, const QString& key, const QDBusMessage& message) {
        const auto it = values.constFind(ns + u'/' + key);
        if (it == values.cend()) {
            m_bus.send(message.createErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"),
                                                QStringLiteral("no such setting")));
            return {};
        }
        return QDBusVariant(QVariant::fromValue(QDBusVariant(*it)));
    }

private:
    QDBusConnection m_bus;
};

class TestKitAppearance : public QObject {
    Q_OBJECT

private slots:
    void colourSchemeValues_data() {
        QTest::addColumn<uint>("value");
        QTest::addColumn<int>("dark");  // -1: no preference
        QTest::newRow("no preference") << 0u << -1;
        QTest::newRow("prefer dark") << 1u << 1;
        QTest::newRow("prefer light") << 2u << 0;
        // A number outside the three known ones must count as no preference, not as dark or light.
        QTest::newRow("unknown") << 7u << -1;
    }
    void colourSchemeValues() {
        QFETCH(uint, value);
        QFETCH(int, dark);
        const auto got = SystemAppearance::darkFromColorScheme(value);
        // Flattens the optional to one number for the comparison: empty is -1, false 0 and true 1.
        QCOMPARE(got.has_value() ? int(*got) : -1, dark);
    }

    // Without a portal the window palette decides.
    void paletteFallback() {
        // A precondition: with a portal on the bus the palette would not be what decides. The fake
        // one is registered only within portalAndItsChanges().
        QVERIFY(!QDBusConnection::sessionBus().interface()->isServiceRegistered(kService));
        const QPalette original = QGuiApplication::palette();
        SystemAppearance reader(QDBusConnection::sessionBus());
        QPalette dark = original;
        dark.setColor(QPalette::Window, QColor(30, 30, 30));
        QSignalSpy changed(&reader, &SystemAppearance::changed);
        QGuiApplication::setPalette(dark);
        QTRY_VERIFY(reader.prefersDark());
        // Tests the way back to light and also restores the application-wide palette for the tests
        // that follow.
        QGuiApplication::setPalette(original);
        QTRY_VERIFY(!reader.prefersDark());
        QVERIFY(!reader.portalAnswered());
    }

    void portalAndItsChanges() {
        // A named connection separate from sessionBus(), which the reader uses. The same name
        // closes it at the end.
        QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fake-portal"));
        QVERIFY(bus.isConnected());
        FakePortal portal(bus);
        // The values and the object are in place before the service name is claimed, so whoever
        // sees the name appear can read at once.
        portal.values.insert(QStringLiteral("org.freedesktop.appearance/color-scheme"), QVariant::fromValue(1u));
        portal.values.insert(QStringLiteral("org.gnome.desktop.interface/enable-animations"), true);
        QVERIFY(bus.registerObject(kPath, &portal, QDBusConnection::ExportAllSlots));
        QVERIFY(bus.registerService(kService));

        SystemAppearance reader(QDBusConnection::sessionBus());
        QTRY_VERIFY(reader.prefersDark());
        QVERIFY(reader.portalAnswered());
        // The portal's setting is the reverse of the kit's: animations enabled means that motion
        // is not reduced.
        QVERIFY(!reader.reduceMotion());

        portal.change(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"),
                      QVariant::fromValue(2u));
        QTRY_VERIFY(!reader.prefersDark());
        portal.change(QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("enable-animations"), false);
        QTRY_VERIFY(reader.reduceMotion());
        // A value of the wrong type changes nothing.
        portal.change(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"),
                      QStringLiteral("dark"));
        // Signals from one sender arrive in order, so once this valid value has taken effect the
        // mistyped one before it has been handled too.
        portal.change(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"),
                      QVariant::fromValue(1u));
        QTRY_VERIFY(reader.prefersDark());

        // The user's choice overrides the desktop; "system" follows it again.
        KitAppearance& kit = KitAppearance::instance();
        QTRY_VERIFY(kit.dark());
        kit.apply(Appearance::light);
        QVERIFY(!kit.dark());
        kit.apply(Appearance::dark);
        QVERIFY(kit.dark());
        portal.change(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"),
                      QVariant::fromValue(2u));
        // Waiting for the reader first shows that the desktop's change to light has arrived; only
        // then does the next check prove that the chosen dark withstands it.
        QTRY_VERIFY(!reader.prefersDark());
        QVERIFY(kit.dark());
        kit.apply(Appearance::system);
        QTRY_VERIFY(!kit.dark());
        // Animations were switched off through the portal above, so the system value is true here.
        // An override of false beats it, and nullopt hands the decision back.
        QVERIFY(kit.reduceMotion());
        kit.setReduceMotionOverride(false);
        QVERIFY(!kit.reduceMotion());
        kit.setReduceMotionOverride(std::nullopt);
        QVERIFY(kit.reduceMotion());

        bus.unregisterService(kService);
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-portal"));
    }

    // ---- icons -----------------------------------------------------------------------

    void palettesTheStoreDerivedResolve() {
        PaletteTokens palettes;
        const kit::EventPalette green = kit::EventPalette::derived(u"#33b679");
        // A palette carried in a QVariant must give the same colours as one worked out directly,
        // from the palette in dark and from its hex text in light.
        QCOMPARE(palettes.resolved(QVariant::fromValue(green), true), PaletteColors::of(green, true));
        QCOMPARE(palettes.resolved(QVariant::fromValue(green), false), palettes.derived(u"#33b679"_qs, false));
        // Anything else draws in the fixed blue.
        QCOMPARE(palettes.resolved(QVariant(u"#33b679"_qs), false), palettes.blue(false));
        QCOMPARE(palettes.resolved(QVariant(), true), palettes.blue(true));
    }

    void tintedIcon() {
        // The colour after "?color=" is alpha, red, green, blue in hex, so ffff0000 is opaque red.
        const QImage image =
            IconProvider::render(IconProvider::Set::lucide, QStringLiteral("x?color=ffff0000"), {32, 32});
        QCOMPARE(image.size(), QSize(32, 32));
        int red = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const QColor c = QColor::fromRgba(image.pixel(x, y));
                // Fully transparent pixels carry no colour to judge. Partly covered edge pixels
                // are still checked, and must be red without any green or blue.
                if (c.alpha() == 0) continue;
                QCOMPARE(c.green(), 0);
                QCOMPARE(c.blue(), 0);
                ++red;
            }
        // Without this, an empty image would pass, as the loop would have checked nothing.
        QVERIFY(red > 50);
    }

    // The set travels as an int and is cast back in the test. The upper-case row asks for the name
    // that tintedIcon() draws in lower case, so it fails on its case alone.
    void namesOutsideTheSetDrawNothing_data() {
        QTest::addColumn<int>("set");
        QTest::addColumn<QString>("id");
        QTest::newRow("unknown icon") << int(IconProvider::Set::lucide) << "no-such-icon?color=ff000000";
        QTest::newRow("path climbing") << int(IconProvider::Set::lucide) << "../brands/brand-github?color=ff000000";
        QTest::newRow("absolute path") << int(IconProvider::Set::brand) << "/etc/hostname";
        QTest::newRow("upper case") << int(IconProvider::Set::lucide) << "X";
        QTest::newRow("resource escape") << int(IconProvider::Set::brand) << ":/plenwick/kit/fonts/Geist-Regular.ttf";
    }
    void namesOutsideTheSetDrawNothing() {
        QFETCH(int, set);
        QFETCH(QString, id);
        const QImage image = IconProvider::render(IconProvider::Set(set), id, {16, 16});
        // A refused name still yields an image of the size asked for, only fully transparent,
        // rather than a null one.
        QCOMPARE(image.size(), QSize(16, 16));
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) QCOMPARE(qAlpha(image.pixel(x, y)), 0);
    }

    void brandMarks() {
        // Untinted, the Slack mark keeps its several colours; tinted, one.
        auto colours = [](const QImage& image) {
            QSet<QRgb> set;
            // Counts opaque pixels only, because blended edges could add shades and make a
            // one-colour mark look like several.
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (qAlpha(image.pixel(x, y)) == 255) set.insert(image.pixel(x, y));
            return set.size();
        };
        QVERIFY(colours(IconProvider::render(IconProvider::Set::brand, QStringLiteral("brand-slack-color"),
                                             {48, 48})) >= 4);
        QCOMPARE(colours(IconProvider::render(IconProvider::Set::brand,
                                              QStringLiteral("brand-slack-color?color=ff123456"), {48, 48})),
                 1);
        // Exactly one colour proves two things: the tint covers the whole mark, and the name is
        // known, since an undrawn icon would count 0.
        for (const char* asset : {"brand-linear", "brand-github", "brand-google", "brand-google-calendar", "brand-gcal",
                                  "brand-outlook", "brand-fireflies", "brand-slack"})
            QVERIFY2(
                colours(IconProvider::render(IconProvider::Set::brand,
                                             QLatin1String(asset) + QStringLiteral("?color=ff000000"), {48, 48})) == 1,
                asset);
        // The logo mark is drawn from its path data at the size asked for.
        const QImage logo =
            IconProvider::render(IconProvider::Set::brand, QStringLiteral("plenwick-logo-mark"), {44, 44});
        QCOMPARE(logo.size(), QSize(44, 44));
        // Samples the middle column near the top edge. A mark drawn at another scale or not at all
        // would probably miss it; a transparent pixel reads as black here and fails.
        QCOMPARE(QColor(logo.pixel(22, 3)), QColor(0x0F, 0x1B, 0x2D));
    }
};

QTEST_MAIN(TestKitAppearance)
#include "tst_KitAppearance.moc"
