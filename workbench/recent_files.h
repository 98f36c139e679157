// The files the workbench opened last, most recent first, kept in a settings
// file of the caller's choosing (never Qt's process-wide default settings),
// so that a test keeps its own list in a temporary folder.
//
//   RecentFiles recent(RecentFiles::DefaultPath());   // ~/.config/quanvex/workbench.ini
//   recent.add("/home/me/quartz.ind");
//   for (const QString& path : recent.files()) menu->addAction(path);
//
// At most Most files; a file added again moves to the top. Paths are kept
// absolute, as given once made so.
#pragma once

#include <QString>
#include <QStringList>

namespace quanvex {

class RecentFiles {
public:
    static constexpr int Most = 10;

    explicit RecentFiles(QString settingsPath);

    // The user's workbench settings file.
    static QString DefaultPath();

    QStringList files() const;
    void add(const QString& path);
    void remove(const QString& path);
    const QString& settingsPath() const { return settingsPath_; }

private:
    void store(const QStringList& files);

    QString settingsPath_;
};

} // namespace quanvex
