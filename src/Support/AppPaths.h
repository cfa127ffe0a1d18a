#pragma once

#include <QString>

// Where the program keeps its files. Tests point these at a scratch folder.
namespace AppPaths {

// The application data folder (ends in "Plenwick"); created on first use.
QString dataDirectory();
// The cache folder; created on first use.
QString cacheDirectory();

void setDataDirectoryForTesting(const QString& path);
void setCacheDirectoryForTesting(const QString& path);

}  // namespace AppPaths
