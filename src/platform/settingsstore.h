#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class QSettings;

// The program's own settings (window positions, sort columns, last choices), kept by section
// and key under the program title. Tests point it at a temporary file.
class SettingsStore
{
public:
    // The environment variable that names the program-data folder in place of the user's data
    // location. Where it is set, the settings file lives in that folder too
    // (`<folder>/<program title>.ini`), so a trial with another folder touches no real setting.
    static constexpr const char *DataFolderVariable = "FERMO_DATA_DIR";

    static SettingsStore &instance();

    // Keep the settings in this file from now on (tests, or a portable program folder).
    void useFile(const QString &path);
    // Back to the user's settings for the program title (in the folder `DataFolderVariable` names,
    // where it is set).
    void useDefault();
    QString fileName() const;

    QVariant get(const QString &section, const QString &key, const QVariant &fallback = {}) const;
    QString getText(const QString &section, const QString &key, const QString &fallback = {}) const;
    void save(const QString &section, const QString &key, const QVariant &value);
    void remove(const QString &section, const QString &key);
    void removeSection(const QString &section);
    // Everything the program has stored.
    void removeAll();
    QStringList keys(const QString &section) const;
    QStringList sections() const;
    void sync();

private:
    SettingsStore();
    ~SettingsStore();
    std::unique_ptr<QSettings> m_settings;
};
