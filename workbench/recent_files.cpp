/*
 * Keeps a most-recent-first list of absolute paths under one key of an INI file; each call opens
 * the file anew, so add and remove read the stored list, edit the copy and write it back.
 */
#include "workbench/recent_files.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace quanvex {
namespace {

constexpr const char* Key = "recent/files";

} // namespace

RecentFiles::RecentFiles(QString settingsPath) : settingsPath_(std::move(settingsPath)) {}

QString RecentFiles::DefaultPath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)).filePath("quanvex/workbench.ini");
}

QStringList RecentFiles::files() const
{
    const QSettings settings(settingsPath_, QSettings::IniFormat);
    return settings.value(Key).toStringList();
}

void RecentFiles::add(const QString& path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QStringList list = files();
    // The old entry goes out before the new one is put in front, so a path added twice is listed
    // once and a full list loses no other path.
    list.removeAll(absolute);
    list.prepend(absolute);
    while (list.size() > Most)
        list.removeLast();
    store(list);
}

void RecentFiles::remove(const QString& path)
{
    QStringList list = files();
    list.removeAll(QFileInfo(path).absoluteFilePath());
    store(list);
}

void RecentFiles::store(const QStringList& files)
{
    QSettings settings(settingsPath_, QSettings::IniFormat);
    settings.setValue(Key, files);
    settings.sync();
}

} // namespace quanvex
