// The Appearance page's rules and model: the text-size title, the hour-height
// slider's pointer and knob, and the settings the page writes through a store.

#include "ReadModelFixtures.h"
#include "Store/AppStoreSetup.h"
#include "Views/Settings/Pages/AppearanceSettingsModel.h"

#include <QSignalSpy>
#include <QTest>

namespace tst_AppearanceSettings {
using namespace Qt::StringLiterals;
using namespace readmodel;

// Checks the text-size and slider rules with tables of numbers, then drives the settings model
// against a real store. The slider tests run the same mapping both ways: a pointer position to an
// hour height, and an hour height to a knob offset. The last test calls the model's setters in
// sequence and reads the result back from the store, so its later steps depend on the earlier
// ones.
class TestAppearanceSettings : public QObject {
    Q_OBJECT

private slots:
    void textScaleTitle_data() {
        QTest::addColumn<double>("scale");
        QTest::addColumn<QString>("title");
        QTest::newRow("default") << 1.0 << u"100%"_s;
        QTest::newRow("largest") << 1.6 << u"160%"_s;
        QTest::newRow("smallest") << 0.8 << u"80%"_s;
        // Tenths have no exact binary form, and 1.1 * 100 comes out slightly above 110, so the
        // title has to round to whole percents.
        QTest::newRow("sum of tenths") << 0.8 + 0.1 + 0.1 + 0.1 << u"110%"_s;
    }
    void textScaleTitle() {
        QFETCH(double, scale);
        QFETCH(QString, title);
        QCOMPARE(appearanceRules::textScaleTitle(scale), title);
    }

    void sliderPointer_data() {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("value");
        QTest::newRow("leading edge") << 0.0 << 36.0;
        // The knob's centre travels from 7 to 153, which is 146 points for the 74 values from 36
        // to 110. At x = 80 that gives 36 + 73 / 146 * 74 = 73. Positions outside the travel are
        // held at the ends.
        QTest::newRow("knob centre at the start") << 7.0 << 36.0;
        QTest::newRow("past the leading end") << -40.0 << 36.0;
        QTest::newRow("trailing edge") << 160.0 << 110.0;
        QTest::newRow("past the trailing end") << 400.0 << 110.0;
        QTest::newRow("middle") << 80.0 << 73.0;
        // (58 - 36) / 74 of the track, plus half a knob.
        QTest::newRow("comfortable") << 7 + 146.0 * 22 / 74 << 58.0;
        QTest::newRow("a hair short of a point rounds to it") << 7 + 146.0 * 21.6 / 74 << 58.0;
        QTest::newRow("a point less") << 7 + 146.0 * 21 / 74 << 57.0;
    }
    void sliderPointer() {
        QFETCH(double, x);
        QFETCH(double, value);
        QCOMPARE(appearanceRules::Slider{}.valueAt(x), value);
    }

    void sliderKnob_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("offset");
        QTest::newRow("lower end") << 36.0 << 0.0;
        QTest::newRow("upper end") << 110.0 << 146.0;
        QTest::newRow("middle") << 73.0 << 73.0;
        QTest::newRow("below the range stays on the track") << 20.0 << 0.0;
        QTest::newRow("above the range stays on the track") << 200.0 << 146.0;
    }
    void sliderKnob() {
        QFETCH(double, value);
        QFETCH(double, offset);
        QCOMPARE(appearanceRules::Slider{}.knobOffset(value), offset);
    }

    void writesThroughTheStore() {
        // Declared before the store, so it is destroyed after it.
        ScratchData data;
        AppStore store(AppStore::Setup{});
        AppearanceSettingsModel model;
        model.setStore(&store);

        model.setAppearance(Appearances::Dark);
        QCOMPARE(store.settings().appearance, Appearance::dark);
        // 7 is not an accepted appearance, so the call must leave the stored one as it was.
        model.setAppearance(7);
        QCOMPARE(store.settings().appearance, Appearance::dark);

        model.setHourHeight(58);
        QCOMPARE(store.settings().hourHeight, 58.0);
        model.setShowWeekends(true);
        // The model speaks of showing weekends and the store of hiding them, so the value is
        // inverted on its way.
        QVERIFY(!store.settings().hideWeekends);
        model.setShowDeclinedEvents(true);
        QVERIFY(store.settings().showDeclinedEvents);

        QSignalSpy titles(&model, &AppearanceSettingsModel::textSizeOptionsChanged);
        auto middle = [&] { return model.textSizeOptions().at(1).value<AppearanceOption>().title; };
        // Ten steps up must stop at 1.6. Below, 0 goes back to 100%, and five steps down from
        // there stop at 80%.
        for (int i = 0; i < 10; ++i) model.zoomEventText(1);
        QCOMPARE(store.settings().eventTextScale, 1.6);
        QCOMPARE(middle(), u"160%"_s);
        QVERIFY(titles.count() >= 1);
        model.zoomEventText(0);
        QCOMPARE(middle(), u"100%"_s);
        for (int i = 0; i < 5; ++i) model.zoomEventText(-1);
        QCOMPARE(middle(), u"80%"_s);
    }
};

QTEST_GUILESS_MAIN(TestAppearanceSettings)
}  // namespace tst_AppearanceSettings
#include "tst_AppearanceSettings.moc"
