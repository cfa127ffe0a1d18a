#include "Support/AppPaths.h"

#include <QDir>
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
    if (!cacheOverride.isEmpty()) return ensure(cacheOverride);
    return ensure(withPlenwick(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)));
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

bool AppPaths::makeSettingsPrivate(const QString& fileName) {
    const QString folder = QFileInfo(fileName).absolutePath();
    if (!QDir().mkpath(folder)) return false;
    constexpr QFileDevice::Permissions owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    bool ok = QFile::setPermissions(folder, owner | QFileDevice::ExeOwner);
    if (!QFile::exists(fileName)) {
        QFile file(fileName);
        ok = file.open(QIODevice::WriteOnly | QIODevice::NewOnly, owner) && ok;
    }
    return QFile::setPermissions(fileName, owner) && ok;
}
