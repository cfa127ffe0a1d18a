/*
 * Drives the store into the states a connect card can show: asked for, connected, failed and
 * waiting. showCards() feeds the assistant part a day built as JSON, while the other scenes arm a
 * card and report an outcome or set the sign-in flags directly. The accounts, calendars and
 * settings are copied once before a scene lays anything over them, and reset() writes that copy
 * back.
 */
#include "ConnectCardScene.h"
#include "SceneStore.h"

#include "Services/Server/AssistantAPI.h"
#include "Store/Assistant/AssistantStore.h"
#include "Support/AsyncClock.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace {

// `held` tells a kept but empty list from nothing kept at all.
struct CardSceneKept {
    bool held = false;
    QList<GoogleAccount> accounts;
    QList<GCalendar> calendars;
    AppSettings settings;
};

CardSceneKept& cardSceneKept() {
    static CardSceneKept k;
    return k;
}

void keepForCards(AppStore& s) {
    // Only the first call copies. A second copy, taken after landGoogle(), would count the added
    // account as part of the original state.
    if (!cardSceneKept().held) cardSceneKept() = {true, s.accounts(), s.calendars(), s.settings()};
}

QString wireTime(const QDateTime& t) { return t.toUTC().toString(Qt::ISODateWithMs); }

GCalendar sceneCalendar(const QString& id, const QString& name, const QString& role, const QString& color,
                        bool primary) {
    GCalendar c;
    c.id = id;
    c.accountEmail = u"ana.lima@gmail.com"_s;
    c.summary = name;
    c.accessRole = role;
    c.colorHex = color;
    c.isPrimary = primary;
    return c;
}

}  // namespace

void ConnectCardScene::showCards() {
    AppStore* s = sceneStore();
    if (!s || !s->assistantPart()) return;
    keepForCards(*s);
    const QDateTime now = s->clock().now();
    // The ask is dated 120 seconds before the store's now and the reply 110, so the reply follows
    // ten seconds after the ask and neither lies in the future.
    const QJsonObject ask{{u"id"_s, u"msg-connect-ask"_s},
                          {u"role"_s, u"user"_s},
                          {u"text"_s, u"Hook up my personal calendar, Slack and Outlook."_s},
                          {u"at"_s, wireTime(now.addSecs(-120))}};
    const QJsonObject reply{
        {u"id"_s, u"msg-connect-reply"_s},
        {u"role"_s, u"assistant"_s},
        {u"text"_s, u"Sure \u2014 connect each one here and I'll take it from there."_s},
        {u"at"_s, wireTime(now.addSecs(-110))},
        {u"connect"_s,
         QJsonArray{
             QJsonObject{{u"service"_s, u"google"_s}, {u"reason"_s, u"So I can see your personal events."_s}},
             QJsonObject{{u"service"_s, u"slack"_s}, {u"reason"_s, u"So I can catch what needs you in Slack."_s}},
             QJsonObject{{u"service"_s, u"outlook"_s}, {u"reason"_s, u"So your work calendar joins the rest."_s}}}}};
    const QJsonObject day{
        {u"thread"_s, QJsonObject{{u"id"_s, u"thread-connect"_s}, {u"messages"_s, QJsonArray{ask, reply}}}}};
    AssistantAPI::TodayResult result;
    result.raw = QJsonDocument(day).toJson(QJsonDocument::Compact);
    // Decoded from the same bytes that are kept as `raw`, so the two forms of the day agree.
    result.today = AssistantAPI::decodeToday(result.raw);
    result.etag = u"\"connect-scene\""_s;
    s->assistantPart()->takeToday(result, now.toString(u"yyyy-MM-dd"_s));
}

void ConnectCardScene::landGoogle() {
    AppStore* s = sceneStore();
    if (!s || !s->assistantPart()) return;
    keepForCards(*s);
    s->assistantPart()->connects()->arm(PlenwickConnectCard::Service::google);
    GoogleAccount added;
    added.email = u"ana.lima@gmail.com"_s;
    added.name = u"Ana Lima"_s;
    added.isEnabled = true;
    added.addedAt = s->clock().now();
    // Built from the kept lists, not the store's current ones, so running this scene twice still
    // adds one account and one set of calendars.
    QList<GoogleAccount> accounts = cardSceneKept().accounts;
    accounts << added;
    s->setAccounts(accounts);
    QList<GCalendar> calendars = cardSceneKept().calendars;
    // One owned, one writable and two read-only calendars, all under the new account's address;
    // the primary one has that address as its id too.
    calendars << sceneCalendar(u"ana.lima@gmail.com"_s, u"Ana Lima"_s, u"owner"_s, u"#7986CB"_s, true)
              << sceneCalendar(u"family"_s, u"Family"_s, u"writer"_s, u"#33B679"_s, false)
              << sceneCalendar(u"holidays"_s, u"Holidays in Portugal"_s, u"reader"_s, u"#0B8043"_s, false)
              << sceneCalendar(u"birthdays"_s, u"Birthdays"_s, u"reader"_s, u"#F6BF26"_s, false);
    s->setCalendars(calendars);
    s->reportConnect(ConnectFlow::google, ConnectOutcome::Result::connected(added.email));
}

void ConnectCardScene::failSlack() {
    AppStore* s = sceneStore();
    if (!s || !s->assistantPart()) return;
    s->assistantPart()->connects()->arm(PlenwickConnectCard::Service::slack);
    s->reportConnect(ConnectFlow::slack, ConnectOutcome::Result::failed(u"The workspace didn't grant access."_s));
}

void ConnectCardScene::outlookWaits() {
    AppStore* s = sceneStore();
    if (!s) return;
    // These two flags are not among the kept state, so nothing is copied here; reset() clears them
    // whether or not a copy is held.
    s->setIsSigningIn(true);
    s->setConnecting(ConnectFlow::microsoft);
}

void ConnectCardScene::reset() {
    AppStore* s = sceneStore();
    if (!s) return;
    s->setConnecting(std::nullopt);
    s->setIsSigningIn(false);
    // Without a copy, the empty defaults would overwrite the store's own lists. Clearing the copy
    // afterwards lets the next scene take a new one.
    if (cardSceneKept().held) {
        s->setAccounts(cardSceneKept().accounts);
        s->setCalendars(cardSceneKept().calendars);
        s->setSettings(cardSceneKept().settings);
        cardSceneKept() = {};
    }
}
