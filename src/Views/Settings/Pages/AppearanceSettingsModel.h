#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>

class AppStore;
struct AppSettings;

// The Appearance page's rules, without Qt Quick.
namespace appearanceRules {

// The "Text size" control's middle title: the scale as a whole percentage.
QString textScaleTitle(double scale);

// The hour-height slider: the value a pointer at `x` (in the control's own
// coordinates) picks, kept to the track and stepped by whole points, and the
// knob's leading offset for a value.
struct Slider {
    double lower = 36;
    double upper = 110;
    double width = 160;
    double knob = 14;

    double valueAt(double x) const;
    double knobOffset(double value) const;
};

}  // namespace appearanceRules

// A segment of the page's segmented controls.
struct AppearanceOption {
    Q_GADGET
    QML_VALUE_TYPE(appearanceOption)
    Q_PROPERTY(double value MEMBER value CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString help MEMBER help CONSTANT)

public:
    double value = 0;
    QString title;
    // The segment's tooltip; empty for none.
    QString help;

    bool operator==(const AppearanceOption&) const = default;
};

// What the Appearance page changes: the theme, the hour height, the text size
// of calendar cards, the weekends and declined events.
class AppearanceSettingsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppStore* store READ store WRITE setStore NOTIFY storeChanged)
    // The segments of "Density", appearanceOption each.
    Q_PROPERTY(QVariantList densityOptions READ densityOptions CONSTANT)
    // The segments of "Text size"; the middle title follows the scale.
    Q_PROPERTY(QVariantList textSizeOptions READ textSizeOptions NOTIFY textSizeOptionsChanged)
    Q_PROPERTY(QString textSizeDetail READ textSizeDetail CONSTANT)

public:
    explicit AppearanceSettingsModel(QObject* parent = nullptr);

    AppStore* store() const { return m_store; }
    void setStore(AppStore* store);
    QVariantList densityOptions() const;
    QVariantList textSizeOptions() const;
    QString textSizeDetail() const;

    // "system", "light" or "dark"; anything else is ignored.
    // An Appearances value; any other number changes nothing.
    Q_INVOKABLE void setAppearance(int appearance);
    Q_INVOKABLE void setHourHeight(double points);
    // -1 smaller, 1 bigger, 0 back to the design's size.
    Q_INVOKABLE void zoomEventText(int steps);
    Q_INVOKABLE void setShowWeekends(bool on);
    Q_INVOKABLE void setShowDeclinedEvents(bool on);

    Q_INVOKABLE double sliderValueAt(double x, double width, double knob) const;
    Q_INVOKABLE double sliderKnobOffset(double value, double width, double knob) const;

signals:
    void storeChanged();
    void textSizeOptionsChanged();

private:
    template <class Field, class Value>
    void write(Field AppSettings::*field, Value value);

    QPointer<AppStore> m_store;
};
