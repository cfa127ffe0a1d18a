#pragma once

#include <QString>

// Where the program keeps its files. Tests point these at a scratch folder.
namespace AppPaths {

// The application data folder (ends in "Plenwick"); created on first use.
QString dataDirectory();
// The cache folder; created on first use, its owner's alone (0700).
QString cacheDirectory();

// Makes the folder at `path` (created when missing) and every folder in it
// their owner's alone (0700) and, unless `foldersOnly`, takes group and other
// rights off the files in them. False when some could not be changed.
bool makeTreePrivate(const QString& path, bool foldersOnly = false);

// Makes the settings file at `fileName` its owner's alone (0600, made empty when
// missing, so later writes keep the mode) in a folder of the owner's alone (0700).
// False when either could not be made so.
bool makeSettingsPrivate(const QString& fileName);

void setDataDirectoryForTesting(const QString& path);
void setCacheDirectoryForTesting(const QString& path);

}  // namespace AppPaths
