/*
 * Turns the end of a user-requested update check into a title, a detail text and a flag for
 * whether a page can be opened, then asks to be shown. Background checks leave the previous texts
 * untouched.
 */
#include "App/UpdateAlert.h"

#include "Services/Desktop/Updater.h"

using namespace Qt::StringLiterals;

UpdateAlert::UpdateAlert(Updater& updater, QObject* parent) : QObject(parent), m_updater(updater) {
    connect(&m_updater, &Updater::checkFinished, this, &UpdateAlert::checkFinished);
}

void UpdateAlert::openPage() {
    // The flag was set by the last reported check, so this does nothing after a failure or for an
    // update without a page.
    if (m_offersPage) m_updater.installAvailableUpdate();
}

void UpdateAlert::checkFinished(bool userInitiated) {
    if (!userInitiated) return;
    const QString current = m_updater.currentVersion();
    // The error is tested first, so it wins even when an update is also available.
    if (!m_updater.lastError().isEmpty()) {
        m_title = u"Plenwick could not check for updates"_s;
        m_detail = m_updater.lastError();
        m_offersPage = false;
    } else if (const auto update = m_updater.availableUpdate()) {
        m_title = u"Plenwick %1 is available"_s.arg(update->version);
        m_detail = update->page.isEmpty()
                       ? u"You have version %1. The update feed gives no page for the new version."_s.arg(current)
                       : u"You have version %1. Open the release page to get the new version."_s.arg(current);
        m_offersPage = !update->page.isEmpty();
    } else {
        m_title = u"Plenwick is up to date"_s;
        m_detail = u"Version %1 is the newest version available."_s.arg(current);
        m_offersPage = false;
    }
    // Bindings reread the new texts before anything reacts to the request to show them.
    emit changed();
    emit shouldShow();
}
