#pragma once

#include "plant/sicherung.h"

#include <QDir>
#include <QFile>

#include <utility>

// A drive whose diskettes are folders "disk1", "disk2", ... beside it: inserting diskette k
// puts that folder's content into the drive, and the drive's content goes back to the
// diskette that was in it.
class Testlaufwerk : public Sicherung::DiskDrive
{
public:
    explicit Testlaufwerk(const QString &basis) : m_basis(basis) { QDir(basis).mkpath(QStringLiteral("drive")); }
    QString ordner() const override { return QDir(m_basis).filePath(QStringLiteral("drive")); }
    void eingelegt(int nummer) override
    {
        if (m_stattdessen > 0)
            nummer = std::exchange(m_stattdessen, 0);
        if (nummer == m_drin)
            return;
        if (m_drin > 0)
            umziehen(ordner(), diskette(m_drin));
        umziehen(diskette(nummer), ordner());
        m_drin = nummer;
    }
    QString diskette(int k) const { return QDir(m_basis).filePath(QStringLiteral("disk%1").arg(k)); }
    // The user puts in diskette `k` at the next request, whatever was asked for.
    void falscheEinlegen(int k) { m_stattdessen = k; }
    // Takes the diskette out, so that every diskette lies in its own folder.
    void auswerfen()
    {
        if (m_drin > 0)
            umziehen(ordner(), diskette(m_drin));
        m_drin = 0;
    }

private:
    static void umziehen(const QString &von, const QString &nach)
    {
        QDir().mkpath(nach);
        for (const QString &f : QDir(von).entryList(QDir::Files)) {
            QFile::remove(QDir(nach).filePath(f));
            QFile::rename(QDir(von).filePath(f), QDir(nach).filePath(f));
        }
    }
    QString m_basis;
    int m_drin = 0;
    int m_stattdessen = 0;
};
