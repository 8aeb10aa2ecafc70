#pragma once

#include "../documents/journalfixture.h"

#include "common/defaults.h"
#include "common/file.h"
#include "common/scalesettings.h"
#include "platform/clock.h"
#include "weighing/wiegungen.h"

// The journal's plant made ready for the weighing window: a fixed clock, the window registered,
// the weighing ticket's template it offers for printing, and an active article a new weighing
// shows.
inline std::unique_ptr<JournalAnlage> wiegungsAnlage()
{
    auto anlage = std::make_unique<JournalAnlage>();
    g().BenutzerNr = 0;
    g().Rechte = Rights();
    Clock::set(QDateTime(QDate(2024, 3, 15), QTime(8, 5, 3)));
    scaleSettings() = {};
    StandardwerteLaden();
    wiegungenRegistrieren();
    const QDir reporte(File::inProgramFolder(File::Reporte));
    reporte.mkpath(QStringLiteral("."));
    QFile vorlage(reporte.filePath(QStringLiteral("Vorgänge_Wiegungen_Formular.lst")));
    if (!vorlage.open(QIODevice::WriteOnly))
        qFatal("fixture: no ticket template");
    anlage->exec(QStringLiteral("INSERT INTO Artikel (kürzel, bezeichnung, aktiv) VALUES ('MAIS', 'Silomais', 1)"));
    return anlage;
}

inline void wiegungsAnlageSchliessen(std::unique_ptr<JournalAnlage> &anlage)
{
    WindowFixture::editorenVerbergen();
    WindowFactory::unload(QStringLiteral("Wiegungen"));
    QCoreApplication::processEvents();
    anlage.reset();
    Clock::reset();
}
