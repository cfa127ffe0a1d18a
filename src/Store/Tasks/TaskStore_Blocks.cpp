// Scheduled tasks mirrored as private busy events ("blocks") on a calendar of
// the user's: a debounced pass decides for every task whether it should have a
// block and where, and creates, rewrites, moves or deletes block events.

#include "Store/Tasks/TaskStore.h"

#include "Models/QmlValue.h"
#include "Services/Providers/CalendarWriter.h"
#include "Services/Sync/Persistence.h"
#include "Store/AppStore.h"
#include "Store/Ports/TaskCalendar.h"
#include "Support/AsyncDetach.h"
#include "Support/DecimalText.h"
#include "Support/Logging.h"
#include "Support/ServiceError.h"

#include <algorithm>
#include <stdexcept>

using namespace Qt::StringLiterals;

const QString TaskStore::kBlockRetryText =
    u"Some task blocks couldn't be written to your calendar. They'll be retried."_s;
const QString TaskStore::kBlocksToDeleteKey = u"taskBlocksToDelete"_s;

// What one pass carries from task to task.
struct TaskStore::BlockPass {
    // The store's session epoch when the pass began. The pass gives up once the store's epoch
    // differs, so tasks copied in one session aren't worked through in the next.
    quint64 epoch = 0;
    // Account e-mail → calendar ids written to, in order.
    QList<QPair<QString, QStringList>> touched;
    // Set by a delete or write that failed. The pass still goes on to the other tasks; at the end
    // this decides whether the retry text is shown or cleared.
    bool failed = false;
    // Blocks of removed tasks deleted in this pass.
    QList<BlockToDelete> deleted;

    // Groups by account, so the closing reread is one call per account. Touching calendars c1, c2
    // and again c1 of one account leaves a single entry with c1, c2.
    void touch(const QString& email, const QString& calendarId) {
        for (auto& [account, ids] : touched)
            if (account == email) {
                if (!ids.contains(calendarId)) ids << calendarId;
                return;
            }
        touched.append({email, {calendarId}});
    }
};

namespace {

// "<e-mail>|<calendar id>", split at the first "|"; none without one.
std::optional<std::pair<QString, QString>> splitKey(const QString& key) {
    // Only the first bar separates: "a|b|c" gives "a" and "b|c", so a calendar id may contain bars
    // itself.
    const qsizetype bar = key.indexOf(u'|');
    if (bar < 0) return std::nullopt;
    return std::pair(key.left(bar), key.mid(bar + 1));
}

void logFailure(const QString& what, const QString& title, std::exception_ptr failure) {
    qCWarning(lcStore, "%s", qUtf8Printable(what + title + u": "_s + describeFailure(failure).logged()));
}

std::runtime_error noWriter(const QString& email) {
    return std::runtime_error((u"Writing to the calendars of "_s + email + u" isn't available."_s).toStdString());
}

// True for an HTTP 404 or 410. An exception_ptr can't be looked into directly, so it is rethrown
// and caught by type; any other failure gives false, and writeBlockOf then reports it instead of
// making a new event.
bool isGone(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const APIError& error) {
        return error.kind() == APIError::Kind::http && (error.status() == 404 || error.status() == 410);
    } catch (...) {
    }
    return false;
}

// Where the task's block goes: its own choice among the writable calendars, else the default; none when it
// wants no block.
std::optional<GCalendar> blockTarget(const TaskItem& t, const QList<GCalendar>& writable,
                                     const std::optional<GCalendar>& fallback, bool blocksByDefault) {
    // The task's own yes or no wins over the setting, which counts only while the task has none.
    // An empty result can also mean that no calendar was found, which is why the pass works out
    // "wanted" separately.
    if (!t.blockOnCalendar.value_or(blocksByDefault)) return std::nullopt;
    std::optional<GCalendar> chosen;
    if (t.blockCalendarChoice)
        for (const GCalendar& c : writable)
            if (c.key() == *t.blockCalendarChoice) chosen = c;
    // A chosen calendar that is no longer among the writable ones gives way to the default, which
    // may be empty too.
    return chosen ? chosen : fallback;
}

}  // namespace

// ---- the default calendar and a task's own choice ------------------------------------------------------

std::optional<GCalendar> TaskStore::taskBlockCalendar() const {
    // Tried in this order: the calendar named in the settings, the primary one, the first writable
    // one. A stored key that matches no writable calendar falls through to the next step.
    ports::TaskCalendar* calendars = m_store.ports().taskCalendar;
    if (!calendars) return std::nullopt;
    const QList<GCalendar> writable = calendars->writableCalendars();
    if (const std::optional<QString> key = m_store.settings().taskBlockCalendarKey)
        for (const GCalendar& c : writable)
            if (c.key() == *key) return c;
    for (const GCalendar& c : writable)
        if (c.isPrimary) return c;
    return writable.isEmpty() ? std::nullopt : std::optional(writable.first());
}

std::optional<GCalendar> TaskStore::blockCalendarFor(const TaskItem& task) const {
    ports::TaskCalendar* calendars = m_store.ports().taskCalendar;
    if (!calendars) return std::nullopt;
    // Uses the same rule as the pass, so the answer is where the pass would write. Time,
    // completion and trash aren't looked at: an unscheduled task can get a calendar here as well.
    return blockTarget(task, calendars->writableCalendars(), taskBlockCalendar(),
                       m_store.settings().blockCalendarForTasks);
}

void TaskStore::setBlockOnCalendar(const TaskItem& task, std::optional<bool> block,
                                   std::optional<QString> calendarKey) {
    const std::optional<TaskItem> stored = this->task(task.id);
    // Compares with the stored task, since the caller's copy may be older. Both fields are
    // replaced together, so an empty argument clears that choice; the calendar event itself isn't
    // touched here.
    if (!stored || (stored->blockOnCalendar == block && stored->blockCalendarChoice == calendarKey)) return;
    change(task.id, [&](TaskItem& t) {
        t.blockOnCalendar = block;
        t.blockCalendarChoice = calendarKey;
    });
}

// ---- requests ---------------------------------------------------------------------------------------------

void TaskStore::reconcileTaskBlocksSoon() {
    if (!m_store.session()) return;
    // A request during the quiet time doesn't prolong it: requests at 0, 0.5 and 1.2 s lead to one
    // pass at 1.5 s.
    if (!m_blockReconcileRunning) {
        // Raised before the loop starts, so that a later request finds it running and no second
        // loop writes the same blocks.
        m_blockReconcileRunning = true;
        async::detach(blockLoop(QPointer(this)), lcStore, u"Reconciling task blocks"_s);
        return;
    }
    // During the quiet time the coming pass sees the change anyway; during a
    // pass, exactly one more follows it.
    if (m_blockPassActive) m_blockReconcileAgain = true;
}

QCoro::Task<> TaskStore::blockLoop(QPointer<TaskStore> self) {
    async::Clock& clock = self->m_store.clock();
    do {
        // Cleared ahead of the wait, so only requests made during the pass count. However many
        // there are, they add one round, with a quiet time of its own.
        self->m_blockReconcileAgain = false;
        co_await async::sleep(kBlockDebounce, {}, clock);
        // The store can be destroyed during any wait, so `self` is tested after each one before it
        // is used.
        if (!self) co_return;
        self->m_blockPassActive = true;
        auto pass = reconcileTaskBlocks(self);
        co_await std::move(pass);
        if (!self) co_return;
        self->m_blockPassActive = false;
    } while (self->m_blockReconcileAgain);
    // Nothing is awaited between the loop's test and this line, so a request either is seen by
    // that test or starts a new loop.
    self->m_blockReconcileRunning = false;
}

// ---- one pass -----------------------------------------------------------------------------------------------

QCoro::Task<> TaskStore::reconcileTaskBlocks(QPointer<TaskStore> self) {
    // The session may have ended during the quiet time.
    if (!self->m_store.session()) co_return;
    self->loadBlocksToDelete();
    ports::TaskCalendar* calendars = self->m_store.ports().taskCalendar;
    if (!calendars) co_return;

    BlockPass pass;
    pass.epoch = self->m_store.sessionEpoch();
    // The default and the writable calendars are read once, so all tasks of the pass are judged by
    // the same list; the block setting is read again for each task.
    const std::optional<GCalendar> fallback = self->taskBlockCalendar();
    const QList<GCalendar> writable = calendars->writableCalendars();

    {
        auto drain = drainBlocksToDelete(self, &pass);
        co_await std::move(drain);
    }

    // A copy, because writeBlock changes the store's list while the loop runs. Each task is then
    // looked up again by id, as it may have been edited or removed during an earlier wait.
    const QList<TaskItem> copy = self ? self->m_store.tasks() : QList<TaskItem>();
    for (const TaskItem& each : copy) {
        if (!self || self->m_store.sessionEpoch() != pass.epoch) co_return;
        const std::optional<TaskItem> live = self->task(each.id);
        if (!live) continue;
        const TaskItem& t = *live;

        const bool wanted = t.blockOnCalendar.value_or(self->m_store.settings().blockCalendarForTasks);
        const std::optional<GCalendar> target =
            blockTarget(t, writable, fallback, self->m_store.settings().blockCalendarForTasks);
        const bool hasBlock = t.blockEventId && t.blockCalendarKey;

        // Nowhere to write: an existing block is left as it is.
        if (wanted && !target) continue;
        // Comes before the completed check, so a completed task that is in the trash or has lost
        // its time still has its block deleted.
        if (!wanted || !t.scheduledStart || t.deletedAt) {
            if (hasBlock) {
                auto del = deleteBlockOf(self, t, &pass);
                co_await std::move(del);
            }
            continue;
        }
        // A move is a delete followed by a new event. If the delete fails, the old block and its
        // fields stay and nothing is written to the new calendar, so the task doesn't end up with
        // two blocks.
        if (hasBlock && *t.blockCalendarKey != target->key()) {
            auto del = deleteBlockOf(self, t, &pass);
            const bool deleted = co_await std::move(del);
            if (!deleted || t.isCompleted) continue;
        } else if (t.isCompleted) {
            // A completed task keeps the block as last written.
            continue;
        }
        // Passes the id, not `t`: after a move the block fields in `t` are out of date, and
        // writeBlockOf reads the stored task afresh.
        auto write = writeBlockOf(self, t.id, *target, &pass);
        co_await std::move(write);
    }
    // A pass cut short by a new session leaves the retry flag and the error text as they were.
    if (!self || self->m_store.sessionEpoch() != pass.epoch) co_return;

    self->m_blockRetryNeeded = pass.failed;
    if (pass.failed) self->m_store.setLastError(kBlockRetryText, AppStore::ErrorKind::taskBlocks);
    else self->m_store.clearLastError(AppStore::ErrorKind::taskBlocks);

    for (const auto& [email, ids] : std::as_const(pass.touched)) {
        auto reread = calendars->pollAndPull(email, ids);
        co_await std::move(reread);
        if (!self) co_return;
    }
    // Hidden until the feed was read again without them.
    if (!pass.deleted.isEmpty()) {
        // Starts from the current list, not the one the pass began with, so blocks added during
        // the waits are kept. Those whose deletion failed stay for the next pass.
        QList<BlockToDelete> left = self->m_blocksToDelete;
        left.removeIf([&](const BlockToDelete& b) { return pass.deleted.contains(b); });
        self->setBlocksToDelete(left);
    }
}

QCoro::Task<> TaskStore::drainBlocksToDelete(QPointer<TaskStore> self, BlockPass* pass) {
    ports::TaskCalendar* calendars = self->m_store.ports().taskCalendar;
    const QList<BlockToDelete> blocks = self->m_blocksToDelete;
    QSet<QString> connected;
    // Lower case on both sides, so an account still matches when its key is spelled with other
    // capitals.
    for (const GoogleAccount& account : self->m_store.accounts()) connected.insert(account.email.toLower());
    QList<BlockToDelete> dropped;
    for (const BlockToDelete& block : blocks) {
        const std::optional<std::pair<QString, QString>> where = splitKey(block.calendarKey);
        // No calendar to ask, or an account no longer connected: nothing can be deleted there.
        if (!where || !connected.contains(where->first.toLower())) {
            dropped.append(block);
            continue;
        }
        std::exception_ptr failure;
        try {
            // Made inside the try, so a missing writer is handled like a failed call: logged,
            // marked as failed, and the block stays listed.
            const std::unique_ptr<CalendarWriter> writer = calendars->calendarAPI(where->first);
            if (!writer) throw noWriter(where->first);
            auto del = writer->deleteBlock(block.eventId, where->second);
            co_await std::move(del);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!self) co_return;
        if (failure) {
            logFailure(u"Couldn't remove the calendar block for "_s, block.title, failure);
            pass->failed = true;
            continue;
        }
        pass->touch(where->first, where->second);
        pass->deleted.append(block);
    }
    if (!dropped.isEmpty()) {
        // Dropped blocks leave the list at once, without waiting for a reread, since nothing
        // changed on a calendar.
        QList<BlockToDelete> left = self->m_blocksToDelete;
        left.removeIf([&](const BlockToDelete& b) { return dropped.contains(b); });
        self->setBlocksToDelete(left);
    }
}

// The task must have both a block key and an event id, as both are dereferenced. It is taken by
// value so that it lasts through the wait. True means the event was deleted and the task's block
// fields were cleared.
QCoro::Task<bool> TaskStore::deleteBlockOf(QPointer<TaskStore> self, TaskItem task, BlockPass* pass) {
    const std::optional<std::pair<QString, QString>> where = splitKey(*task.blockCalendarKey);
    // A key without a calendar is skipped without a failure.
    if (!where) co_return false;
    std::exception_ptr failure;
    try {
        const std::unique_ptr<CalendarWriter> writer = self->m_store.ports().taskCalendar->calendarAPI(where->first);
        if (!writer) throw noWriter(where->first);
        auto del = writer->deleteBlock(*task.blockEventId, where->second);
        co_await std::move(del);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return false;
    if (failure) {
        logFailure(u"Couldn't remove the calendar block for "_s, task.title, failure);
        pass->failed = true;
        co_return false;
    }
    pass->touch(where->first, where->second);
    self->writeBlock(task.id, std::nullopt, std::nullopt, std::nullopt);
    co_return true;
}

QCoro::Task<> TaskStore::writeBlockOf(QPointer<TaskStore> self, QUuid taskID, GCalendar target, BlockPass* pass) {
    std::optional<TaskItem> live = self->task(taskID);
    if (!live || !live->scheduledStart) co_return;
    const QDateTime start = *live->scheduledStart;
    const QDateTime end = start.addSecs(live->durationMinutes * 60);
    const QString title = live->title;
    // What the event shows, as start, end and title. Moving a task from 9:00 to 10:00 changes the
    // first two parts and causes a write; an edit to another field leaves the signature equal and
    // costs no call.
    const QString signature =
        DecimalText::secondsSince1970(start) + u'|' + DecimalText::secondsSince1970(end) + u'|' + title;
    const QString targetKey = target.key();
    ports::TaskCalendar* calendars = self->m_store.ports().taskCalendar;

    if (live->blockEventId && live->blockCalendarKey == targetKey) {
        if (live->isCompleted || live->blockSignature == signature) co_return;
        const QString eventId = *live->blockEventId;
        std::exception_ptr failure;
        try {
            const std::unique_ptr<CalendarWriter> writer = calendars->calendarAPI(target.accountEmail);
            if (!writer) throw noWriter(target.accountEmail);
            auto update = writer->updateBlock(eventId, target.id, title, start, end, taskID);
            co_await std::move(update);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!self) co_return;
        if (!failure) {
            pass->touch(target.accountEmail, target.id);
            // Stores the signature of what was sent. If the task was edited during the wait, its
            // next signature differs and the following pass writes again.
            self->writeBlock(taskID, targetKey, eventId, signature);
            co_return;
        }
        // The stored signature stays the old one, so the next pass finds the difference and tries
        // again.
        if (!isGone(failure)) {
            logFailure(u"Couldn't move the calendar block for "_s, title, failure);
            pass->failed = true;
            co_return;
        }
        // Deleted on the calendar's side: made again below.
        self->writeBlock(taskID, std::nullopt, std::nullopt, std::nullopt);
    }

    std::exception_ptr failure;
    std::optional<QString> existing;
    QString created;
    try {
        const std::unique_ptr<CalendarWriter> writer = calendars->calendarAPI(target.accountEmail);
        if (!writer) throw noWriter(target.accountEmail);
        // Another machine may have blocked this task already (its fields have
        // not reached us yet): that block is taken over, not doubled.
        auto find = writer->findBlock(target.id, taskID);
        existing = co_await std::move(find);
        if (existing) {
            auto update = writer->updateBlock(*existing, target.id, title, start, end, taskID);
            co_await std::move(update);
        } else {
            auto create = writer->createBlock(title, start, end, target.id, taskID);
            created = co_await std::move(create);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;
    if (failure) {
        logFailure(u"Couldn't block the calendar for "_s, title, failure);
        pass->failed = true;
        co_return;
    }
    pass->touch(target.accountEmail, target.id);
    self->writeBlock(taskID, targetKey, existing.value_or(created), signature);
}

void TaskStore::writeBlock(const QUuid& taskID, std::optional<QString> calendarKey, std::optional<QString> eventId,
                           std::optional<QString> signature) {
    if (indexOf(taskID) < 0) return;
    // Up only while the change is made, so code that runs directly in answer to it can tell the
    // pass's own write from an edit through isWritingBlocks().
    m_isWritingBlocks = true;
    change(taskID, [&](TaskItem& t) {
        t.blockCalendarKey = std::move(calendarKey);
        t.blockEventId = std::move(eventId);
        t.blockSignature = std::move(signature);
    });
    m_isWritingBlocks = false;
}

// ---- blocks of removed tasks ------------------------------------------------------------------------------------

QSet<QString> TaskStore::blocksBeingDeleted() const {
    QSet<QString> keys;
    for (const BlockToDelete& block : m_blocksToDelete) keys.insert(block.eventKey());
    return keys;
}

void TaskStore::loadBlocksToDelete() {
    if (m_blocksToDeleteLoaded) return;
    // Set even when nothing is stored, so the store is read at most once.
    m_blocksToDeleteLoaded = true;
    if (std::optional<QList<BlockToDelete>> loaded = Persistence::load<QList<BlockToDelete>>(kBlocksToDeleteKey))
        m_blocksToDelete = std::move(*loaded);
}

void TaskStore::setBlocksToDelete(QList<BlockToDelete> blocks) {
    // Counts as loaded from here on; otherwise a later load would replace this newer list with the
    // stored one.
    m_blocksToDeleteLoaded = true;
    m_blocksToDelete = std::move(blocks);
    Persistence::save(m_blocksToDelete, kBlocksToDeleteKey);
}

// ---- for QML ----------------------------------------------------------------------------------------------

void TaskStore::setBlockOnCalendar(const QVariant& task, const QVariant& block, const QVariant& calendarKey) {
    const std::optional<TaskItem> t = taskFrom(task);
    if (!t) return;
    // Undefined and null both mean "no choice", while false is a choice: with blocks on by
    // default, false keeps this task without one and undefined follows the setting.
    const auto present = [](const QVariant& v) { return v.isValid() && !v.isNull(); };
    setBlockOnCalendar(*t, present(block) ? std::optional(block.toBool()) : std::nullopt,
                       present(calendarKey) ? std::optional(calendarKey.toString()) : std::nullopt);
}
