#pragma once

#include "platform/report/reportcodes.h"

#include <QString>

// The steps the container, list, label and contract jobs share.
namespace ReportJob {
// The engine's operations as the jobs call them, on `LLVorlage`: the printer `Druckername` into
// the template, the printer setup, the options dialog ("Choose printing options", -99 when
// cancelled), the designer ("Design report"; the result also in `LLFehler`).
int druckerInVorlage();
int druckereinrichtung();
int druckoptionen();
int designer(Report::ProjectKind kind);
// "Error during LlPrintWithBoxStart" with the code.
void startFehler(int code);
// Starts the engine's job in an output mode: the print start, the target, the export's
// parameters. 0, or the code of the first call that failed.
int starten(Report::ProjectKind kind, int modus, const QString &exportName);
// Ends a started job without writing anything.
void verwerfen();
// The preview of a job whose target was the preview, and the deletion of its files; a failure of
// either is reported ("Fehler beim Preview erstellen").
void vorschauZeigen(const QString &ziel);
} // namespace ReportJob
