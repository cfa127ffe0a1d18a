/*
 * Raises three undo offers on the scene's store and withdraws them again, doing nothing when there
 * is no store.
 */
#include "UndoScene.h"
#include "SceneStore.h"

#include "Store/Events/CalendarEvents.h"

using namespace Qt::StringLiterals;

void UndoScene::offerAll() {
    AppStore* store = sceneStore();
    if (!store) return;
    CalendarEvents& events = *store->eventsPart();
    for (const CalendarEvent& event : store->events())
        if (event.title == "Team lunch"_L1) events.cancelEvent(event);
    events.offerUndoCreate(u"lunch-with-sam"_s, u"Sent invite for \u201CLunch with Sam\u201D"_s, true);
    // The undo step is empty because no event was moved here.
    events.offerUndoEdit(u"Moved \u201CDesign review\u201D"_s, [] {});
}

// The cancel acted on a fixture event, so it is undone; the other two are merely dismissed.
void UndoScene::reset() {
    AppStore* store = sceneStore();
    if (!store) return;
    CalendarEvents& events = *store->eventsPart();
    events.undoCancel();
    events.dismissUndoCreate();
    events.dismissUndoEdit();
}
