/*
 * Turns the .lst and .lbl files of two report folders into entries for a window's combo box and
 * sets the selection there. Constructing a ReportFolders takes one snapshot of the folders;
 * templates() filters that snapshot, so a file added later appears only through a new object. The
 * folder state travels with the names: an unreadable folder leads to disabled print controls, a
 * missing one merely adds no entries. The unreadable message hangs on a flag in the globals,
 * shared by the fills of all choosers.
 */
#include "reportauswahl.h"

#include "common/file.h"
#include "common/texte.h"
#include "common/upcalls.h"
#include "windows.h"

#include "platform/dialogs.h"
#include "platform/globals.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QSignalBlocker>
#include <QWidget>

namespace {

// The file names of one report folder, in the choosers' order.
ReportFolders::Listing listFolder(const QString &folder)
{
    const QFileInfo info(folder);
    if (folder.isEmpty() || !info.exists())
        return {ReportFolders::State::Missing, {}};
    // A path that is a plain file counts as Unreadable too, not as Missing, and so does a folder
    // without the right to enter it.
    if (!info.isDir() || !info.isReadable() || !info.isExecutable())
        return {ReportFolders::State::Unreadable, {}};
    return {ReportFolders::State::Ok, QDir(folder).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase)};
}

// An empty filter switches its file type off rather than matching everything. Ending and filter
// are compared case-sensitively: with lstFilter "Tag", "Tagesliste.lst" under the prefix "*** "
// becomes "*** Tagesliste", while "Tagesliste.LST" is passed over.
void pickTemplates(const QStringList &files, const QString &prefix, const QString &lstFilter,
                   const QString &lblFilter, QStringList &out)
{
    for (const QString &file : files) {
        const QString name = file.trimmed();
        const bool lst = !lstFilter.isEmpty() && name.endsWith(QStringLiteral(".lst")) && name.contains(lstFilter);
        const bool lbl = !lblFilter.isEmpty() && name.endsWith(QStringLiteral(".lbl")) && name.contains(lblFilter);
        if (lst || lbl)
            out << prefix + name.left(name.size() - 4);
    }
}

using FolderState = ReportFolders::State;

void disablePrinting(QWidget *frm)
{
    for (const char *name : {"cmdLL", "cmdLLDown", "cboLL"}) {
        if (auto *w = frm->findChild<QWidget *>(QLatin1String(name)))
            w->setEnabled(false);
    }
}

} // namespace

ReportFolders::ReportFolders() : m_program(listFolder(File::inProgramFolder(File::Reporte)))
{
    // With an unreadable program folder the plant's folder is not read and stays at the default
    // Missing with no files.
    if (m_program.state != State::Unreadable)
        m_plant = listFolder(File::withoutFinalSeparator(g().Auswertungspfad));
}

// The templates of the program's folder, then those of the plant's own report folder.
ReportFolders::State ReportFolders::templates(const QString &lstFilter, const QString &lblFilter,
                                              QStringList &out) const
{
    pickTemplates(m_program.files, QString(), lstFilter, lblFilter, out);
    if (m_program.state == State::Unreadable)
        return m_program.state;
    pickTemplates(m_plant.files, QStringLiteral("*** "), lstFilter, lblFilter, out);
    // A missing program folder is not reported: the result is then the plant folder's state alone.
    // When that is Unreadable, `out` already holds the program's templates.
    return m_plant.state;
}

QStringList ReportTemplates(const QString &lstFilter, const QString &lblFilter)
{
    QStringList entries;
    if (ReportFolders().templates(lstFilter, lblFilter, entries) == FolderState::Unreadable)
        return {};
    return entries;
}

void KeinFormularMeldung()
{
    dialogs().message(Texte::textOrEmpty(QStringLiteral("Allgemein"), QStringLiteral("LLAuswertung"), {},
                                         QStringLiteral("keinFormular1")) +
                          QStringLiteral("\n\nUm das Problem zu lösen, müssen Sie die Software neu installieren."),
                      g().MeldungTitel7, Dialogs::Icon::Critical);
}

void ReportAuswahlFuellen(QWidget *frm, const QString &lstFilter, const QString &lblFilter, int &index,
                          bool leerEintrag, bool ohneVorlageMelden)
{
    ReportAuswahlFuellen(frm, lstFilter, lblFilter, index, leerEintrag, ohneVorlageMelden, ReportFolders());
}

void ReportAuswahlFuellen(QWidget *frm, const QString &lstFilter, const QString &lblFilter, int &index,
                          bool leerEintrag, bool ohneVorlageMelden, const ReportFolders &ordner)
{
    if (!frm)
        return;
    Globals &gl = g();
    const bool einzeln = index <= 0;
    const QString chooserName =
        einzeln ? QStringLiteral("cboLLFilter") : QStringLiteral("cboLLFilter_%1").arg(index - 1);
    // Index 3 addresses "cboLLFilter_2" and leaves as 2. The lowering comes before the look-up, so
    // it also happens when the window has no such chooser.
    if (!einzeln)
        --index;
    auto *chooser = frm->findChild<QComboBox *>(chooserName);
    if (!chooser)
        return;

    QString gemerkt;
    if (einzeln) {
        if (!lstFilter.isEmpty())
            gemerkt = ReportEinstellungLaden(frm, lstFilter, 0);
        // With both filters given, the choice loaded for lblFilter is the one that counts.
        if (!lblFilter.isEmpty())
            gemerkt = ReportEinstellungLaden(frm, lblFilter, 0);
    }

    QStringList entries;
    const FolderState result = ordner.templates(lstFilter, lblFilter, entries);

    {
        const QSignalBlocker blocker(chooser);
        chooser->clear();
        if (leerEintrag)
            chooser->addItem(QStringLiteral(" "));
        chooser->addItems(entries);
        // Adding to an empty combo box selects its first entry by itself, so the selection is
        // taken back. The blocker ends with this block; the selection made further down does
        // signal.
        chooser->setCurrentIndex(-1);
    }

    if (result == FolderState::Unreadable) {
        if (gl.ReportFehlerGezeigt == 0) {
            gl.ReportFehlerGezeigt = 1;
            dialogs().message(
                Texte::textOrEmpty(QStringLiteral("LL"), QStringLiteral("Allgemein"), {}, QStringLiteral("Pfad1")) +
                    QStringLiteral("\n\n") +
                    Texte::textOrEmpty(QStringLiteral("LL"), QStringLiteral("Allgemein"), {}, QStringLiteral("Pfad2")),
                gl.MeldungTitel2, Dialogs::Icon::Critical);
        }
        // Nothing is selected, so printing must not be offered.
        disablePrinting(frm);
        return;
    }
    if (entries.isEmpty()) {
        disablePrinting(frm);
        // Where the blank entry stands for "no template of its own", no template is no fault.
        if (leerEintrag) {
            chooser->setCurrentIndex(0);
            return;
        }
        if (ohneVorlageMelden)
            KeinFormularMeldung();
        return;
    }
    // A remembered report that is no longer offered gives -1 and falls back to entry 0, which is
    // the blank where there is one.
    int selected = einzeln ? chooser->findText(gemerkt, Qt::MatchExactly | Qt::MatchCaseSensitive) : -1;
    chooser->setCurrentIndex(selected >= 0 ? selected : 0);
}
