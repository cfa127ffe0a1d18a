/*
 * Gives QML its notification channel, its stored defaults and its key spellings as thin layers
 * over code used from C++. Notifications make a round trip: a post goes to the shared centre,
 * whose signal comes back out through AppEvents. UserDefaults holds no values itself; it opens the
 * settings for each access and announces the key after each write. UserDefaultFlag caches one
 * Boolean and refreshes it from that announcement, so a write must reach the store before the
 * signal goes out.
 */
#include "Views/Kit/KitPlatform.h"

#include "Support/Kit/KeyGlyphs.h"
#include "Support/NotificationCenter.h"

#include <QCryptographicHash>

using namespace Qt::StringLiterals;

// ---- AppEvents -------------------------------------------------------------------------

AppEvents::AppEvents() {
    // Signal to signal: whatever the centre posts, from C++ or QML, is emitted again here. That is
    // why post() emits nothing itself; doing so would deliver each QML post twice.
    connect(&NotificationCenter::defaultCenter(), &NotificationCenter::posted, this, &AppEvents::posted);
}

AppEvents& AppEvents::instance() {
    static AppEvents* const events = new AppEvents();  // kept for the process lifetime
    return *events;
}

AppEvents* AppEvents::create(QQmlEngine*, QJSEngine*) {
    AppEvents* events = &instance();
    // Without this the QML engine would own the object create() returns and delete it with itself,
    // leaving instance() with a dangling pointer.
    QJSEngine::setObjectOwnership(events, QJSEngine::CppOwnership);
    return events;
}

QString AppEvents::toggleSidebar() { return QString::fromLatin1(NotificationNames::toggleSidebar); }
QString AppEvents::toggleMiniMonth() { return QString::fromLatin1(NotificationNames::toggleMiniMonth); }
QString AppEvents::focusSearch() { return QString::fromLatin1(NotificationNames::focusSearch); }
QString AppEvents::toggleTaskPanel() { return QString::fromLatin1(NotificationNames::toggleTaskPanel); }
QString AppEvents::revealToday() { return QString::fromLatin1(NotificationNames::revealToday); }
QString AppEvents::openFindTime() { return QString::fromLatin1(NotificationNames::openFindTime); }
QString AppEvents::openPlenwickPanel() { return QString::fromLatin1(NotificationNames::openPlenwickPanel); }
QString AppEvents::openNewTray() { return QString::fromLatin1(NotificationNames::openNewTray); }
QString AppEvents::showCalendarPage() { return QString::fromLatin1(NotificationNames::showCalendarPage); }
QString AppEvents::focusNewTask() { return QString::fromLatin1(NotificationNames::focusNewTask); }
QString AppEvents::renameSelectedTask() { return QString::fromLatin1(NotificationNames::renameSelectedTask); }
QString AppEvents::plenwickNewChat() { return QString::fromLatin1(NotificationNames::plenwickNewChat); }

void AppEvents::post(const QString& name, const QVariant& object) {
    NotificationCenter::defaultCenter().post(name, object);
}

// ---- UserDefaults ----------------------------------------------------------------------

UserDefaults::UserDefaults() = default;

UserDefaults& UserDefaults::instance() {
    static UserDefaults* const defaults = new UserDefaults();  // kept for the process lifetime
    return *defaults;
}

UserDefaults* UserDefaults::create(QQmlEngine*, QJSEngine*) {
    UserDefaults* defaults = &instance();
    QJSEngine::setObjectOwnership(defaults, QJSEngine::CppOwnership);
    return defaults;
}

// No key is announced, so a flag that already exists keeps its cached value until its next reload.
void UserDefaults::useFileForTesting(const QString& path) { instance().m_testFile = path; }

std::unique_ptr<QSettings> UserDefaults::open() const {
    if (!m_testFile.isEmpty()) return std::make_unique<QSettings>(m_testFile, QSettings::IniFormat);
    return std::make_unique<QSettings>();
}

QVariant UserDefaults::value(const QString& key, const QVariant& fallback) const {
    return open()->value(key, fallback);
}

bool UserDefaults::flag(const QString& key, bool fallback) const {
    // Read without a fallback, so that an absent key shows as an invalid variant.
    const QVariant stored = open()->value(key);
    // The INI and native formats hand a stored Boolean back as the text "true" or "false".
    if (!stored.isValid()) return fallback;
    if (stored.typeId() == QMetaType::QString) {
        const QString text = stored.toString();
        if (text == "true"_L1) return true;
        if (text == "false"_L1) return false;
        // Other text counts as unusable: "1" or "yes" gives the fallback, where QVariant::toBool()
        // would say true.
        return fallback;
    }
    return stored.canConvert<bool>() ? stored.toBool() : fallback;
}

void UserDefaults::setValue(const QString& key, const QVariant& value) {
    // The temporary QSettings is destroyed at the end of this statement, which writes the change
    // out before listeners read the key again.
    open()->setValue(key, value);
    emit changed(key);
}

void UserDefaults::remove(const QString& key) {
    open()->remove(key);
    emit changed(key);
}

QString UserDefaults::keptGroup(const QString& user) {
    // Hashed: an id may hold characters the settings file gives a meaning of their own.
    const QByteArray id = QCryptographicHash::hash(user.toUtf8(), QCryptographicHash::Sha256).toHex().left(32);
    // Gives "users/", 32 hex digits and "/". Changing the hash or its length would orphan the
    // values already kept.
    return u"users/"_s + QString::fromLatin1(id) + u'/';
}

void UserDefaults::switchUser(const QString& leaving, const QString& arriving, const QStringList& keys) {
    if (leaving == arriving) return;
    {
        // The inner scope closes the settings before any reader is told; by then all keys have
        // been swapped, not just the first.
        const std::unique_ptr<QSettings> settings = open();
        const QString kept = keptGroup(leaving);
        const QString back = keptGroup(arriving);
        for (const QString& key : keys) {
            // The live value must be set aside before the next step overwrites it. With true live
            // and false kept for the arriving user, true moves to the leaver's group and false
            // becomes live. An absent value also clears an older kept copy, so it stays absent on
            // return.
            if (const QVariant value = settings->value(key); value.isValid()) settings->setValue(kept + key, value);
            else settings->remove(kept + key);
            if (const QVariant value = settings->value(back + key); value.isValid()) settings->setValue(key, value);
            else settings->remove(key);
            settings->remove(back + key);
        }
    }
    for (const QString& key : keys) emit changed(key);
}

// ---- UserDefaultFlag -------------------------------------------------------------------

UserDefaultFlag::UserDefaultFlag(QObject* parent) : QObject(parent) {
    connect(&UserDefaults::instance(), &UserDefaults::changed, this, [this](const QString& key) {
        if (key == m_key) reload();
    });
}

void UserDefaultFlag::setKey(const QString& key) {
    if (key == m_key) return;
    m_key = key;
    emit keyChanged();
    reload();
}

void UserDefaultFlag::setDefaultValue(bool value) {
    if (value == m_default) return;
    m_default = value;
    emit defaultValueChanged();
    reload();
}

void UserDefaultFlag::setValue(bool value) {
    if (m_key.isEmpty()) return;
    // The cached value is not touched here: the changed signal leads back to reload(), in this
    // flag and in others with the same key.
    UserDefaults::instance().setValue(m_key, value);
}

void UserDefaultFlag::reload() {
    const bool value = m_key.isEmpty() ? m_default : UserDefaults::instance().flag(m_key, m_default);
    // Only a real difference is signalled, so a write of the same value ends here.
    if (value == m_value) return;
    m_value = value;
    emit valueChanged();
}

// ---- KeyGlyphs ---------------------------------------------------------------------------

QString KitKeyGlyphs::text(const QString& glyphs) const { return kit::KeyGlyphs::native(glyphs); }

QString KitKeyGlyphs::shown(const QString& glyphs) const { return kit::KeyGlyphs::shown(glyphs); }

// For Shortcut.sequence rather than for display, hence portable() where text() uses native().
QString KitKeyGlyphs::sequence(const QString& glyphs) const { return kit::KeyGlyphs::portable(glyphs); }

QString KitKeyGlyphs::hint(const QString& title, const QString& glyphs) const {
    return kit::KeyGlyphs::hint(title, glyphs);
}
