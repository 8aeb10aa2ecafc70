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

// The file names of both report folders, read when made: a window that fills several choosers
// lists the folders once for all of them.
class ReportFolders
{
public:
    enum class State { Ok, Missing, Unreadable };
    struct Listing
    {
        State state = State::Missing;
        QStringList files;
    };
    ReportFolders();
    // The templates a chooser with these filters offers, added to `out` in its order; Unreadable
    // where a folder cannot be read.
    State templates(const QString &lstFilter, const QString &lblFilter, QStringList &out) const;

private:
    Listing m_program;
    Listing m_plant;
};

// The same fill from folders read before.
void ReportAuswahlFuellen(QWidget *frm, const QString &lstFilter, const QString &lblFilter, int &index,
                          bool leerEintrag, bool ohneVorlageMelden, const ReportFolders &ordner);
// The entries such a chooser offers, in its order, without the blank; none when a report folder
// cannot be read.
QStringList ReportTemplates(const QString &lstFilter, const QString &lblFilter);
void KeinFormularMeldung();
