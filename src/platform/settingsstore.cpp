/*
 * Reads and writes named values through one QSettings object that the whole program shares.
 * Section and key are cleaned and joined to "section/key", so a section is a single group level.
 * The object starts on the default file and can be swapped for one on another file at run time;
 * changes are synced to the old file first, and later reads see only the new one.
 */
#include "settingsstore.h"

#include <QDir>
#include <QSettings>

namespace {
// Sections and keys are stored as groups and keys; "/" would open a sub-group.
QString clean(QString s)
{
    // "a/b" and "a\b" both become "a_b", so the three name the same entry.
    return s.replace(u'/', u'_').replace(u'\\', u'_');
}
} // namespace

SettingsStore &SettingsStore::instance()
{
    static SettingsStore store;
    return store;
}

SettingsStore::SettingsStore()
{
    useDefault();
}

// Defined here because the header only declares QSettings, and unique_ptr needs the full type to
// delete it.
SettingsStore::~SettingsStore() = default;

void SettingsStore::useFile(const QString &path)
{
    if (m_settings)
        m_settings->sync();
    m_settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
}

void SettingsStore::useDefault()
{
    // Null on the call from the constructor, when there is nothing to write yet.
    if (m_settings)
        m_settings->sync();
    const QString dataFolder = qEnvironmentVariable(DataFolderVariable);
    if (!dataFolder.isEmpty()) {
        m_settings = std::make_unique<QSettings>(
            QDir(dataFolder).absoluteFilePath(QStringLiteral(FERMO_TITLE ".ini")), QSettings::IniFormat);
        // What Qt keeps for the user (the file chooser's last folder) stays in the folder too.
        const QString folder = QDir(dataFolder).absolutePath();
        // setPath affects only QSettings objects created afterwards; the one above was given its
        // full path.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
        return;
    }
    m_settings = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                             QStringLiteral("fermo"), QStringLiteral(FERMO_TITLE));
}

QString SettingsStore::fileName() const
{
    return m_settings->fileName();
}

QVariant SettingsStore::get(const QString &section, const QString &key, const QVariant &fallback) const
{
    return m_settings->value(clean(section) + u'/' + clean(key), fallback);
}

QString SettingsStore::getText(const QString &section, const QString &key, const QString &fallback) const
{
    return get(section, key, fallback).toString();
}

void SettingsStore::save(const QString &section, const QString &key, const QVariant &value)
{
    m_settings->setValue(clean(section) + u'/' + clean(key), value);
}

void SettingsStore::remove(const QString &section, const QString &key)
{
    m_settings->remove(clean(section) + u'/' + clean(key));
}

void SettingsStore::removeSection(const QString &section)
{
    m_settings->remove(clean(section));
}

void SettingsStore::removeAll()
{
    m_settings->clear();
}

QStringList SettingsStore::keys(const QString &section) const
{
    m_settings->beginGroup(clean(section));
    const QStringList k = m_settings->childKeys();
    // Without this the group would stay on the shared object as a prefix, and later lookups would
    // miss their keys.
    m_settings->endGroup();
    return k;
}

QStringList SettingsStore::sections() const
{
    return m_settings->childGroups();
}

void SettingsStore::sync()
{
    m_settings->sync();
}
