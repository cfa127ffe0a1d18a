// The calendar confirmation that lets a waiting action run; the edits
// themselves live in ActionEdits.

#include "Store/Assistant/AssistantStore.h"

#include "Support/AsyncDetach.h"
#include "Support/Logging.h"

using namespace Qt::StringLiterals;

void AssistantStore::confirmCalendar(const PlenwickAction& given) {
    const std::optional<PlenwickAction> current = action(given.id);
    if (!current || !m_edits->needsCalendarPick(*current)) return;
    m_edits->confirmCalendar(*current);
    const auto run = [](AssistantStore* self, PlenwickAction action) -> QCoro::Task<> {
        co_await self->perform(std::move(action), PlenwickAction::Status::applied, true, std::nullopt);
    };
    async::detach(run(this, *current), lcStore, u"Assistant confirmed action"_s);
}
