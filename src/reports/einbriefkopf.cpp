/*
 * Lists letterhead templates and hands the selected one to the designer, the preview or the PDF
 * export. `VorlagenListeFuellen` builds an entry's text from a file name and stores the template
 * kind in the item; `cmdLL_Click` goes back from that text through the `Vorlagen` table to a
 * template name and extension. The two must agree on the prefix and the endings, or an entry leads
 * nowhere. The job then sets up the shared report host step by step, without a data source.
 */
#include "einbriefkopf.h"

#include "druckschalter.h"
#include "reporthost.h"
#include "reportoutput.h"

#include "common/file.h"
#include "common/steps.h"
#include "common/texte.h"
#include "platform/dberror.h"
#include "platform/globals.h"
#include "platform/numberederror.h"
#include "ui/formularuebersetzen.h"
#include "ui/settingsnavigatorhost.h"
#include "ui/waitcursor.h"

#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The entries that name a known template, with the template's name and extension ("" for a
// list template); the own folder's entries are the same with "*** " in front.
struct Vorlage
{
    const char *eintrag;
    const char *name;
    const char *erweiterung;
};
// The second column is the name handed to `LLVorlagePfad`: "Listenkopf_Hochformat" stands for the
// template "Listenkopf", while "Listenkopf_Querformat" keeps its full name. Two entries share the
// name "Briefkopf" and differ only in the extension.
constexpr Vorlage Vorlagen[] = {
    {"Briefkopf für Berichte", "Briefkopf", ""},
    {"Listenkopf_Hochformat", "Listenkopf", ""},
    {"Listenkopf_Querformat", "Listenkopf_Querformat", ""},
    {"Briefkopf für Serienbrief", "Briefkopf", ".lbl"},
};

const QString Own = QStringLiteral("*** ");

} // namespace

EinBriefkopf::EinBriefkopf(QWidget *parent)
    : SettingsPage(QStringLiteral("EinBriefkopf"), parent, false)
{
    // Creates `lstBriefkopf` and `knopfLayout`, so it must run before they are used below.
    setupUi(this);
    // The print switch keeps its own object names; it and the page base's close button fill the
    // form's button row.
    druck = new Druckschalter(this);
    knopfLayout->addWidget(druck);
    knopfLayout->addStretch();
    knopfLayout->addWidget(cmdschliessen);

    connect(druck->cmdLL, &QPushButton::clicked, this, &EinBriefkopf::cmdLL_Click);
    connect(lstBriefkopf, &QListWidget::itemDoubleClicked, this, &EinBriefkopf::lstBriefkopf_DblClick);
    QWidget::setTabOrder(lstBriefkopf, druck->cmdLL);
    QWidget::setTabOrder(druck->cmdLL, druck->cmdLLDown);
    QWidget::setTabOrder(druck->cmdLLDown, cmdschliessen);

    // A failed translation is reported, and the page is still filled.
    try {
        formularuebersetzen(this);
    } catch (const DbError &e) {
        reportError(QStringLiteral("laden"), e);
    }
    // A new page starts in design mode.
    druck->setModus(2);
    // `setModus` writes only the tag, so the caption is set here to match mode 2.
    druck->cmdLL->setText(
        Texte::textOrEmpty(QStringLiteral("LLButton"), QStringLiteral("cmdll"), {}, QStringLiteral("Caption2")));
    // Each call searches both folders, so the entries are grouped by template first and by folder
    // within it. "Listenkopf_Querformat.lst" does not contain "Listenkopf.lst", so only the last
    // call adds it.
    lstBriefkopf->clear();
    VorlagenListeFuellen({}, QStringLiteral("Briefkopf.lbl"), 0);
    VorlagenListeFuellen(QStringLiteral("Briefkopf.lst"), {}, 1);
    VorlagenListeFuellen(QStringLiteral("Listenkopf.lst"), {}, 2);
    VorlagenListeFuellen(QStringLiteral("Listenkopf_Querformat.lst"), {}, 3);
}

void EinBriefkopf::VorlagenListeFuellen(const QString &listenvorlage, const QString &etikettenvorlage, int anzeige)
{
    // A plant without its own report folder has no second folder to search.
    QList<std::pair<QString, QString>> ordner{{File::inProgramFolder(File::Reporte), QString()}};
    if (!g().Auswertungspfad.isEmpty())
        ordner.append({g().Auswertungspfad, Own});
    for (const auto &[pfad, praefix] : ordner) {
        // The file system gives no order of its own here; by name, so the list is stable.
        const QStringList dateien = QDir(pfad).entryList(QDir::Files, QDir::Name);
        for (const QString &datei : dateien) {
            const QString getrimmt = datei.trimmed();
            // Cuts off the four characters of ".lst" or ".lbl"; the stem is used only in the two
            // branches below, which have checked the ending.
            const QString stamm = datei.left(datei.size() - 4);
            // The name is searched for, not compared, so "Neu_Briefkopf.lst" is listed as
            // "Neu_Briefkopf für Berichte", an entry that `cmdLL_Click` finds in no table row and
            // ignores.
            if (!listenvorlage.isEmpty() && getrimmt.endsWith(QStringLiteral(".lst")) &&
                datei.contains(listenvorlage)) {
                QString endung;
                if (anzeige == 1)
                    endung = QStringLiteral(" für Berichte");
                else if (anzeige == 2)
                    endung = QStringLiteral("_Hochformat");
                // Passing the list to the constructor appends the item and makes the list its
                // owner.
                auto *item = new QListWidgetItem(praefix + stamm + endung, lstBriefkopf);
                // The kind, 1 for a list and 2 for a label, tells `cmdLL_Click` which project kind
                // the designer needs.
                item->setData(Qt::UserRole, 1);
            }
            if (!etikettenvorlage.isEmpty() && getrimmt.endsWith(QStringLiteral(".lbl")) &&
                datei.contains(etikettenvorlage)) {
                auto *item =
                    new QListWidgetItem(praefix + stamm + QStringLiteral(" für Serienbrief"), lstBriefkopf);
                item->setData(Qt::UserRole, 2);
            }
        }
    }
}

void EinBriefkopf::cmdLL_Click()
{
    const int modus = druck->modus();
    // The switch offers further modes, but choosing one of them ends here.
    if (modus != Ausgabemodus::Vorschau && modus != Ausgabemodus::Design && modus != Ausgabemodus::Pdf)
        return;
    QListWidgetItem *item = lstBriefkopf->currentItem();
    // An item can stay current while nothing is selected, so both are checked.
    if (!item || !item->isSelected())
        return;
    QString eintrag = item->text();
    QString praefix;
    // The prefix is taken off for the table lookup and later put in front of the template name:
    // "*** Listenkopf_Hochformat" leads to "*** Listenkopf".
    if (eintrag.startsWith(Own)) {
        praefix = Own;
        eintrag = eintrag.mid(Own.size());
    }
    const Vorlage *vorlage = nullptr;
    for (const Vorlage &v : Vorlagen)
        if (eintrag == QString::fromUtf8(v.eintrag))
            vorlage = &v;
    // A file listed only because its name contains a known one names no template of ours.
    if (!vorlage)
        return;
    try {
        ReportHost &h = frmAus9();
        h.LLDruckTitel = Texte::textOrEmpty(QStringLiteral("LL"), QStringLiteral("Drucken"));
        QString erweiterung = QString::fromUtf8(vorlage->erweiterung);
        QString name = praefix + QString::fromUtf8(vorlage->name);
        LLVorlagePfad(this, erweiterung, name);
        const bool liste = item->data(Qt::UserRole).toInt() == 1;
        WaitCursor warten;
        LLVerbindungenSchliessen();
        LLVerbindungenOeffnen();
        LLDatenstrukturDefinieren(nullptr);
        LLSatzVariablenDefinieren(false, nullptr, QStringLiteral("Betrieb1"), 0);
        // The designer opens only after the structure and the plant's variables are defined, and
        // no print job follows it.
        if (modus == Ausgabemodus::Design) {
            h.ListLabel1.defineLayout(QStringLiteral("Design report"),
                                      liste ? Report::ProjectKind::List : Report::ProjectKind::Label, h.LLVorlage);
            return;
        }
        int kopien = 0;
        LLDrucken(nullptr, modus, ExportName, ReportFilter::keiner(), kopien);
    } catch (const DbError &e) {
        reportError(QStringLiteral("Drucken"), e);
    } catch (const NumberedError &e) {
        reportError(QStringLiteral("Drucken"), StepError{e.number(), e.description()});
    }
}

void EinBriefkopf::lstBriefkopf_DblClick(QListWidgetItem *item)
{
    // The item is only tested: `cmdLL_Click` works on the list's current item, in whatever mode
    // the button holds, which is the designer on a new page.
    if (item)
        cmdLL_Click();
}

void briefkopfSeiteRegistrieren()
{
    // Only a factory is handed over; a page is built when it is called, and belongs to the parent
    // passed in.
    SettingsNavigatorHost::registerPage(QStringLiteral("Briefkopf"),
                                        [](QWidget *parent) -> QWidget * { return new EinBriefkopf(parent); });
}
