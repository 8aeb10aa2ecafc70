#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// Fills a window's report chooser with the report templates of the program's "Reporte" folder
// and of the plant's own report folder (those prefixed "*** "), names without extension. Index 0
// fills the window's `cboLLFilter` and selects the report last chosen in the window; index n > 0
// fills `cboLLFilter_<n-1>`, selects the first entry and lowers `index` by one. `leerEintrag`
// puts an entry of one blank first (choosers where "no template" is a valid choice; such a chooser
// without templates offers only the blank, silently). Without any template, or when a report
// folder cannot be read, `cmdLL`, `cmdLLDown` and `cboLL` are disabled; a chooser without the
// blank then says so, unless `ohneVorlageMelden` is false (a settings chooser simply stays empty).
void ReportAuswahlFuellen(QWidget *frm, const QString &lstFilter, const QString &lblFilter, int &index,
                          bool leerEintrag = false, bool ohneVorlageMelden = true);
// The entries such a chooser offers, in its order, without the blank; none when a report folder
// cannot be read.
QStringList ReportTemplates(const QString &lstFilter, const QString &lblFilter);
void KeinFormularMeldung();
