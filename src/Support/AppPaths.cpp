/*
 * Works out the data and cache folders, creating them on request, and narrows file permissions to
 * the owner. The two getters read their test override under the mutex that the setters take. The
 * permission functions use none of that shared state and report failure through their result,
 * whereas the getters return a path even when the folder could not be created.
 */
#include "Support/AppPaths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QStandardPaths>

namespace AppPaths {
namespace {

QMutex lock;
QString dataOverride;
QString cacheOverride;

QString ensure(const QString& path) {
    QDir().mkpath(path);  // a failure shows up later as failed writes
    return path;
}

QString withPlenwick(QString base) {
    // The standard location may already end in the application's name: "/x/Plenwick" stays as it
    // is, while "/x" becomes "/x/Plenwick".
    if (!base.endsWith(QLatin1String("/Plenwick"))) base += QLatin1String("/Plenwick");
    return base;
}

}  // namespace

QString dataDirectory() {
    QMutexLocker l(&lock);
    if (!dataOverride.isEmpty()) return ensure(dataOverride);
    return ensure(withPlenwick(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)));
}

QString cacheDirectory() {
    QMutexLocker l(&lock);
    const QString path = !cacheOverride.isEmpty()
                             ? cacheOverride
                             : withPlenwick(QStandardPaths::writableLocation(QStandardPaths::CacheLocation));
    ensure(path);
    // Others' pictures and what the program fetched stay the owner's, like the data.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

void setDataDirectoryForTesting(const QString& path) {
    QMutexLocker l(&lock);
    dataOverride = path;
}

void setCacheDirectoryForTesting(const QString& path) {
    QMutexLocker l(&lock);
    cacheOverride = path;
}

}  // namespace AppPaths

bool AppPaths::makeTreePrivate(const QString& path, bool foldersOnly) {
    if (!QDir().mkpath(path)) return false;
    constexpr QFileDevice::Permissions folder =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    bool ok = QFile::setPermissions(path, folder);
    // QDir::System adds entries that are neither regular files nor folders, such as sockets and
    // pipes, which AllEntries alone leaves out.
    const QDir::Filters entries = foldersOnly ? QDir::Dirs : QDir::AllEntries | QDir::System;
    QDirIterator it(path, entries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        // Changing permissions follows a link, so without this the target would be altered, and it
        // may lie outside the tree.
        if (entry.isSymLink()) continue;
        if (entry.isDir()) {
            // `ok` stands last so that the change is still attempted after an earlier failure; one
            // failing entry makes the result false but does not end the walk.
            if ((entry.permissions() & ~folder) != 0) ok = QFile::setPermissions(entry.filePath(), folder) && ok;
        } else if (entry.permissions() & ~(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                                           QFileDevice::WriteUser)) {
            // A file at 0644 has rights outside the mask and becomes 0600; one at 0400 has none
            // and is left read-only.
            ok = QFile::setPermissions(entry.filePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner) && ok;
        }
    }
    return ok;
}

bool AppPaths::makeSettingsPrivate(const QString& fileName) {
    const QString folder = QFileInfo(fileName).absolutePath();
    if (!QDir().mkpath(folder)) return false;
    constexpr QFileDevice::Permissions owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    bool ok = QFile::setPermissions(folder, owner | QFileDevice::ExeOwner);
    if (!QFile::exists(fileName)) {
        QFile file(fileName);
        // The mode is given at creation, so the file does not start out with wider rights. NewOnly
        // makes the open fail when the file has appeared since the check, and the result is then
        // false.
        ok = file.open(QIODevice::WriteOnly | QIODevice::NewOnly, owner) && ok;
    }
    return QFile::setPermissions(fileName, owner) && ok;
}
