#pragma once

// What views need of the desktop and the process beyond drawing: the in-process
// notifications (AppEvents), the user defaults of this machine (UserDefaults and
// UserDefaultFlag) and the key spellings (KeyGlyphs).

#include <QObject>
#include <QQmlEngine>
#include <QSettings>
#include <QString>
#include <QVariant>

#include <memory>

// The process's in-process notifications, as QML sees them: the names under
// "app.plenwick.mac." the menu commands, the menu-bar panel and the main window's
// shell exchange, and one channel to post and hear them. It is the same centre
// the C++ side posts on (NotificationCenter::defaultCenter()). An object, where a
// name takes one, is a text.
class AppEvents : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString toggleSidebar READ toggleSidebar CONSTANT)
    Q_PROPERTY(QString toggleMiniMonth READ toggleMiniMonth CONSTANT)
    Q_PROPERTY(QString focusSearch READ focusSearch CONSTANT)
    Q_PROPERTY(QString toggleTaskPanel READ toggleTaskPanel CONSTANT)
    Q_PROPERTY(QString revealToday READ revealToday CONSTANT)
    Q_PROPERTY(QString openFindTime READ openFindTime CONSTANT)
    Q_PROPERTY(QString openPlenwickPanel READ openPlenwickPanel CONSTANT)
    Q_PROPERTY(QString openNewTray READ openNewTray CONSTANT)
    Q_PROPERTY(QString showCalendarPage READ showCalendarPage CONSTANT)
    Q_PROPERTY(QString focusNewTask READ focusNewTask CONSTANT)
    Q_PROPERTY(QString plenwickNewChat READ plenwickNewChat CONSTANT)
    Q_PROPERTY(QString renameSelectedTask READ renameSelectedTask CONSTANT)

public:
    static AppEvents& instance();
    // QML's factory: the one instance, which C++ owns.
    static AppEvents* create(QQmlEngine* engine, QJSEngine* script);

    static QString toggleSidebar();
    static QString toggleMiniMonth();
    static QString focusSearch();
    static QString toggleTaskPanel();
    static QString revealToday();
    static QString openFindTime();
    static QString openPlenwickPanel();
    static QString openNewTray();
    static QString showCalendarPage();
    static QString focusNewTask();
    static QString plenwickNewChat();
    static QString renameSelectedTask();

    // Hands the notification to everyone who listens, at once.
    Q_INVOKABLE void post(const QString& name, const QVariant& object = QVariant());

signals:
    void posted(const QString& name, const QVariant& object);

private:
    AppEvents();
};

// The user defaults of this machine (QSettings in the desktop's own format),
// kept for the views by key: flags such as "v8.railOpen" that stay on this
// machine and are never synchronised. Every write tells the readers of its key.
class UserDefaults : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static UserDefaults& instance();
    static UserDefaults* create(QQmlEngine* engine, QJSEngine* script);

    // Keeps the defaults in an INI file at `path` from now on; an empty path goes
    // back to the desktop's own store. For tests.
    static void useFileForTesting(const QString& path);

    // The value under `key`, or `fallback` when there is none.
    Q_INVOKABLE QVariant value(const QString& key, const QVariant& fallback = QVariant()) const;
    bool flag(const QString& key, bool fallback) const;
    Q_INVOKABLE void setValue(const QString& key, const QVariant& value);
    Q_INVOKABLE void remove(const QString& key);
    // The computer passed from the user `leaving` to the user `arriving`
    // (their ids): each of `keys` is a user's own, so the value the one leaving
    // left is kept aside for her return and the one arriving gets back hers,
    // or none. Readers of each key are told.
    void switchUser(const QString& leaving, const QString& arriving, const QStringList& keys);

signals:
    void changed(const QString& key);

private:
    UserDefaults();
    std::unique_ptr<QSettings> open() const;
    // Where a user's own values are kept while another user has the computer.
    static QString keptGroup(const QString& user);

    QString m_testFile;
};

// A Boolean kept in the user defaults under `key`, `defaultValue` while absent.
// Writing `value` stores it; every UserDefaultFlag of the same key follows.
class UserDefaultFlag : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString key READ key WRITE setKey NOTIFY keyChanged)
    Q_PROPERTY(bool defaultValue READ defaultValue WRITE setDefaultValue NOTIFY defaultValueChanged)
    Q_PROPERTY(bool value READ value WRITE setValue NOTIFY valueChanged)

public:
    explicit UserDefaultFlag(QObject* parent = nullptr);

    QString key() const { return m_key; }
    void setKey(const QString& key);
    bool defaultValue() const { return m_default; }
    void setDefaultValue(bool value);
    bool value() const { return m_value; }
    void setValue(bool value);
    // Flips the stored value.
    Q_INVOKABLE void toggle() { setValue(!m_value); }

signals:
    void keyChanged();
    void defaultValueChanged();
    void valueChanged();

private:
    void reload();

    QString m_key;
    bool m_default = false;
    bool m_value = false;
};

// The one table of key spellings (src/Support/Kit/KeyGlyphs.h) for QML: texts
// write combinations with the Mac glyphs, people read the desktop's spelling.
class KitKeyGlyphs : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(KeyGlyphs)
    QML_SINGLETON

public:
    using QObject::QObject;
    // "⌘K" → "Ctrl+K".
    Q_INVOKABLE QString text(const QString& glyphs) const;
    // A combination as text(); a lone key ("⏎") as it is drawn.
    Q_INVOKABLE QString shown(const QString& glyphs) const;
    // "⌘K" → "Ctrl+K" in Qt's portable form, for Shortcut.sequence.
    Q_INVOKABLE QString sequence(const QString& glyphs) const;
    // "Search", "⌘K" → "Search (Ctrl+K)"; the title alone without keys.
    Q_INVOKABLE QString hint(const QString& title, const QString& glyphs) const;
};
