// The QML tests' fixture: a store with a signed-in user, a few notices, its
// settings, a calendar with two events on 6 January 2025 and a task, on a
// manual clock and a scratch data folder, installed as QML's Store before any
// test file loads. The tests reach `fixture` to change what the feed would.

#include "QuickTestTeardown.h"
#include "Services/Persistence.h"
#include "Store/AppStoreSetup.h"
#include "Store/Ports/Digests.h"
#include "Support/AppPaths.h"
#include "Support/AsyncClock.h"

#include <QFile>
#include <QObject>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

#include <memory>

Q_IMPORT_QML_PLUGIN(Plenwick_CorePlugin)

using namespace Qt::StringLiterals;

namespace {

Notice notice(const QString& title, Notice::Kind kind, const QDateTime& date) {
    Notice n;
    n.title = title;
    n.kind = kind;
    n.date = date;
    return n;
}

CalendarEvent meeting(const QString& title, const QDateTime& start) {
    CalendarEvent e;
    e.id = u"ann@example.com|primary|"_s + title;
    e.eventId = title;
    e.accountEmail = u"ann@example.com"_s;
    e.calendarId = u"primary"_s;
    e.title = title;
    e.start = start;
    e.end = start.addSecs(3600);
    e.status = u"confirmed"_s;
    return e;
}

// Answers a digest banner with today's notice of its kind.
class Digests final : public ports::Digests {
public:
    void refresh() override {}
    Notice notice(Notice::Kind kind) override { return ::notice(u"Your day"_s, kind, QDateTime()); }
};

}  // namespace

class Setup : public QObject {
    Q_OBJECT

public:
    // Takes the event with this title out of the published events.
    Q_INVOKABLE void removeEvent(const QString& title) {
        QList<CalendarEvent> events = m_store->events();
        events.removeIf([&](const CalendarEvent& e) { return e.title == title; });
        m_store->setEvents(events);
    }

public slots:
    void applicationAvailable() {
        AppPaths::setDataDirectoryForTesting(m_dir.path());
        Persistence::Testing::reset();
        Persistence::Testing::useManualClock(true);

        // A guest's photo found in an earlier run.
        {
            QFile avatars(Persistence::filePath(u"avatars"_s));
            avatars.open(QIODevice::WriteOnly);
            avatars.write(
                R"({"version":2,"entries":{"maya.chen@acme.example":{"url":"https://photos.example/maya.png",)"
                R"("name":"Maya Chen","fetchedAt":")" +
                m_clock.now().toUTC().toString(Qt::ISODate).toUtf8() + R"("}}})");
        }

        m_store = std::make_unique<AppStore>(AppStore::Setup{.clock = &m_clock, .ports = {.digests = &m_digests}});
        UserSession ann;
        ann.sub = u"u1"_s;
        ann.email = u"ann@example.com"_s;
        ann.name = u"Ann"_s;
        ann.signedInAt = m_clock.now();
        m_store->setSession(ann);
        AppSettings settings;
        settings.hourHeight = 64;
        m_store->setSettings(settings);
        m_store->setNotices({notice(u"Standup moved"_s, Notice::Kind::invite, m_clock.now()),
                             notice(u"Morning brief"_s, Notice::Kind::morning, m_clock.now())});

        GoogleAccount account;
        account.email = ann.email;
        account.isEnabled = true;
        m_store->setAccounts({account});
        GCalendar primary;
        primary.id = u"primary"_s;
        primary.accountEmail = ann.email;
        primary.accessRole = u"owner"_s;
        primary.colorHex = u"#4285F4"_s;
        m_store->setCalendars({primary});
        // Around noon UTC, so both fall on 6 January in the test machine's zone.
        m_store->setEvents({meeting(u"Standup"_s, QDateTime(QDate(2025, 1, 6), QTime(10, 0), Qt::UTC)),
                            meeting(u"Review"_s, QDateTime(QDate(2025, 1, 6), QTime(13, 0), Qt::UTC))});
        TaskItem task = TaskItem::created(m_clock.now());
        task.title = u"Write notes"_s;
        m_store->setTasks({task});
        AppStore::registerForQml(m_store.get());
    }

    void qmlEngineAvailable(QQmlEngine* engine) {
        engine->addImportPath(u"qrc:/qt/qml"_s);
        engine->rootContext()->setContextProperty(u"fixture"_s, this);
    }

    void cleanupTestCase() {
        deleteWhatQmlLetGo();
        m_store.reset();
        Persistence::Testing::reset();
    }

private:
    QTemporaryDir m_dir;
    async::ManualClock m_clock;
    Digests m_digests;
    std::unique_ptr<AppStore> m_store;
};

QUICK_TEST_MAIN_WITH_SETUP(tst_Qml, Setup)

#include "setup.moc"
