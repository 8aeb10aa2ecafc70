#pragma once

#include "platform/report/reportcodes.h"

#include <QString>

// The steps the container, list, label and contract jobs share.
namespace ReportJob {
// The dialogs of the host's services; 0 when a service is not set.
int druckerInVorlage(Report::ProjectKind kind);
int druckereinrichtung(Report::ProjectKind kind);
int druckoptionen();
// "Error during LlPrintWithBoxStart" with the code.
void startFehler(int code);
// Starts the engine's job in an output mode: the print start, the target, the export's
// parameters. 0, or the code of the first call that failed.
int starten(Report::ProjectKind kind, int modus, const QString &exportName);
// Ends a started job without writing anything.
void verwerfen();
// The preview of a job whose target was the preview.
void vorschauZeigen(const QString &ziel);
} // namespace ReportJob
