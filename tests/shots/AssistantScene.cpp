/*
 * Lays applied assistant actions over events and tasks that are looked up by exact title in the
 * store QML uses. Both hold methods build a PlenwickAction and upsert it into the store's
 * assistant part, and release() resets that part as a whole. Without a store or an assistant part,
 * the calls do nothing.
 */
#include "AssistantScene.h"

#include "Store/AppStore.h"
#include "Store/Assistant/AssistantStore.h"

using namespace Qt::StringLiterals;

namespace {

AssistantStore* heldPart() {
    AppStore* store = AppStore::create(nullptr, nullptr);
    return store ? store->assistantPart() : nullptr;
}

}  // namespace

void AssistantScene::holdEvent(const QString& title) {
    AssistantStore* part = heldPart();
    if (!part) return;
    for (const CalendarEvent& e : AppStore::create(nullptr, nullptr)->events()) {
        // The loop goes on after a match, so a title shared by several events holds each of them;
        // the event's id keeps their action ids apart.
        if (e.title != title) continue;
        PlenwickAction hold;
        hold.id = u"scene-hold-"_s + e.id;
        hold.kind = PlenwickAction::Kind::holdTime;
        hold.scope = PlenwickAction::Scope::own;
        hold.status = PlenwickAction::Status::applied;
        hold.summary = title;
        hold.createdAt = e.start.addDays(-1);
        hold.payload = PlenwickJSON::Object{{u"eventKey"_s, e.id}, {u"title"_s, title}};
        part->upsert(hold);
    }
}

void AssistantScene::holdTask(const QString& title) {
    AssistantStore* part = heldPart();
    if (!part) return;
    for (const TaskItem& t : AppStore::create(nullptr, nullptr)->tasks()) {
        // The dereferences of scheduledStart below rely on this check.
        if (t.title != title || !t.scheduledStart) continue;
        PlenwickAction hold;
        const QString id = t.id.toString(QUuid::WithoutBraces).toUpper();
        hold.id = u"scene-task-"_s + id;
        hold.kind = PlenwickAction::Kind::scheduleTask;
        hold.scope = PlenwickAction::Scope::own;
        hold.status = PlenwickAction::Status::applied;
        hold.summary = title;
        hold.createdAt = t.scheduledStart->addDays(-1);
        hold.payload = PlenwickJSON::Object{{u"taskId"_s, id}, {u"start"_s, t.scheduledStart->toString(Qt::ISODate)}};
        part->upsert(hold);
    }
}

void AssistantScene::release() {
    if (AssistantStore* part = heldPart()) part->reset();
}
