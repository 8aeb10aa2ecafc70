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

enum class FolderState { Ok, Missing, Unreadable };

FolderState readTemplates(const QString &folder, const QString &prefix, const QString &lstFilter,
                          const QString &lblFilter, QStringList &out)
{
    const QFileInfo info(folder);
    if (folder.isEmpty() || !info.exists())
        return FolderState::Missing;
    if (!info.isDir() || !info.isReadable() || !info.isExecutable())
        return FolderState::Unreadable;
    const QStringList files = QDir(folder).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString &file : files) {
        const QString name = file.trimmed();
        const bool lst = !lstFilter.isEmpty() && name.endsWith(QStringLiteral(".lst")) && name.contains(lstFilter);
        const bool lbl = !lblFilter.isEmpty() && name.endsWith(QStringLiteral(".lbl")) && name.contains(lblFilter);
        if (lst || lbl)
            out << prefix + name.left(name.size() - 4);
    }
    return FolderState::Ok;
}

// The templates of the program's folder, then those of the plant's own report folder.
FolderState readTemplates(const QString &lstFilter, const QString &lblFilter, QStringList &out)
{
    FolderState result = readTemplates(File::inProgramFolder(File::Reporte), QString(), lstFilter, lblFilter, out);
    if (result != FolderState::Unreadable)
        result = readTemplates(File::withoutFinalSeparator(g().Auswertungspfad), QStringLiteral("*** "), lstFilter,
                               lblFilter, out);
    return result;
}

void disablePrinting(QWidget *frm)
{
    for (const char *name : {"cmdLL", "cmdLLDown", "cboLL"}) {
        if (auto *w = frm->findChild<QWidget *>(QLatin1String(name)))
            w->setEnabled(false);
    }
}

} // namespace

QStringList ReportTemplates(const QString &lstFilter, const QString &lblFilter)
{
    QStringList entries;
    if (readTemplates(lstFilter, lblFilter, entries) == FolderState::Unreadable)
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
    if (!frm)
        return;
    Globals &gl = g();
    const bool einzeln = index <= 0;
    const QString chooserName =
        einzeln ? QStringLiteral("cboLLFilter") : QStringLiteral("cboLLFilter_%1").arg(index - 1);
    if (!einzeln)
        --index;
    auto *chooser = frm->findChild<QComboBox *>(chooserName);
    if (!chooser)
        return;

    QString gemerkt;
    if (einzeln) {
        if (!lstFilter.isEmpty())
            gemerkt = ReportEinstellungLaden(frm, lstFilter, 0);
        if (!lblFilter.isEmpty())
            gemerkt = ReportEinstellungLaden(frm, lblFilter, 0);
    }

    QStringList entries;
    const FolderState result = readTemplates(lstFilter, lblFilter, entries);

    {
        const QSignalBlocker blocker(chooser);
        chooser->clear();
        if (leerEintrag)
            chooser->addItem(QStringLiteral(" "));
        chooser->addItems(entries);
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
    int selected = einzeln ? chooser->findText(gemerkt, Qt::MatchExactly | Qt::MatchCaseSensitive) : -1;
    chooser->setCurrentIndex(selected >= 0 ? selected : 0);
}
