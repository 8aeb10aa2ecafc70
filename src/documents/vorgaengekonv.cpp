#include "vorgaengekonv.h"
#include "ui_vorgaengekonv.h"

#include "vorgaenge.h"
#include "vorgaenge1.h"

#include "common/documentconversion.h"
#include "common/documentstore.h"
#include "common/journallink.h"
#include "common/loadedrecord.h"
#include "common/plantdb.h"
#include "common/protokoll.h"
#include "common/steps.h"
#include "common/texte.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/format.h"
#include "platform/globals.h"
#include "ui/formularuebersetzen.h"
#include "ui/waitcursor.h"
#include "ui/windowfactory.h"
#include "ui/windows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>

#include <optional>

namespace {

const QString Fenstername = QStringLiteral("VorgängeKonv");

struct Ziel
{
    const char *element;
    int art;
};

QList<Ziel> ziele(int journalArt)
{
    switch (journalArt) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 7:
        return {{"Angebot", 1}, {"Reservierung", 2}, {"Bestellung", 3}, {"Lieferschein", 4}, {"Rechnung", 7}};
    case 13:
    case 14:
    case 17:
        return {{"Lieferantenbestellung", 13}, {"Eingangslieferschein", 14}, {"Eingangsrechnung", 17}};
    default:
        return {};
    }
}

// The target the dialog offers first for the journal's kind (0 for none).
int vorschlag(int journalArt)
{
    switch (journalArt) {
    case 1:
    case 2:
        return 3;
    case 3:
        return 4;
    case 4:
        return 7;
    case 7:
        return 1;
    case 13:
        return 14;
    case 14:
        return 17;
    case 17:
        return 13;
    default:
        return 0;
    }
}

// A document as the conversion names it to the user: kind, number, date and address.
struct Quelle
{
    qint64 kunde = 0;
    QString adresse;
    QString zeile;
};

QString addressOf(const DocumentHead &k)
{
    if (!k.Kundenname.trimmed().isEmpty())
        return k.Kundenname.trimmed();
    if (!k.Kundenkuerzel.trimmed().isEmpty())
        return k.Kundenkuerzel.trimmed();
    return QStringLiteral("Adresse %1").arg(k.Kunde);
}

// The heads of the documents to convert, in the conversion's order; nothing when one cannot be
// read, with the key and what stood in the way in `warum`.
std::optional<QList<Quelle>> quellenLesen(const QList<qint64> &schluessel, QString *warum)
{
    QList<Quelle> out;
    for (const qint64 k : schluessel) {
        DocumentError fehler;
        const std::optional<DocumentHead> kopf = DocumentStore::readHead(PlantDb::plantDatabase(), k, &fehler);
        if (fehler || !kopf) {
            *warum = QStringLiteral("Beleg %1: %2").arg(k).arg(fehler ? fehler.text : QStringLiteral("nicht vorhanden"));
            return std::nullopt;
        }
        Quelle q;
        q.kunde = kopf->Kunde;
        q.adresse = addressOf(*kopf);
        QString art = DocumentConversion::BelegartText(kopf->Art);
        if (art.isEmpty())
            art = QStringLiteral("Beleg");
        q.zeile = QStringLiteral("%1 %2 vom %3 (%4)")
                      .arg(art, QString::number(qint64(kopf->nummer)), Format::dateFromText(kopf->Datum1), q.adresse);
        out << q;
    }
    return out;
}

} // namespace

VorgaengeKonv::VorgaengeKonv(QWidget *parent) : WindowBase(Fenstername, parent)
{
    setupUi(this);
    setObjectName(Fenstername);
    pan1[0] = pan1_0;
    pan1[1] = pan1_1;
    pan1[2] = pan1_2;
    connect(cmdVerbuchen, &QPushButton::clicked, this, &VorgaengeKonv::cmdVerbuchen_Click);
    connect(cmdschliessen, &QPushButton::clicked, this, &VorgaengeKonv::cmdschliessen_Click);
    for (QWidget *w : std::initializer_list<QWidget *>{cboBelegeart, chkVerarbeitet, chkabziehen, chkverweis})
        w->installEventFilter(this);
    Form_Load();
    setFixedSize(sizeHint());
}

VorgaengeKonv::~VorgaengeKonv() = default;

void VorgaengeKonv::Form_Load()
{
    formularuebersetzen(this);
    fillTargets();
}

void VorgaengeKonv::fillTargets()
{
    cboBelegeart->clear();
    for (const Ziel &z : ziele(g().JournalArt))
        cboBelegeart->addItem(textlesen(QStringLiteral("vorgänge"), QString::fromUtf8(z.element)), z.art);
}

void VorgaengeKonv::Form_Activate()
{
    Windows::showNormally(this);
    // What the dialog read as it opened and what the user chose since stay until OK or
    // "Abbrechen", however often it is left for another window; only a journal that shows
    // another kind meanwhile makes it offer that kind's conversion afresh.
    const int art = g().JournalArt;
    if (m_presetFor == art)
        return;
    if (m_presetFor)
        fillTargets();
    m_presetFor = art;
    // The documents to convert as they stand now: the conversion refuses one that another
    // workstation changes before the OK.
    m_sourcesAsRead.clear();
    if (vorgaenge *journal = vorgaenge::instanz())
        try {
            const QSqlDatabase db = PlantDb::databaseOrError();
            for (const qint64 q : journal->auswahlListe(true))
                m_sourcesAsRead[q].take(db, documentParts(), q);
        } catch (const DbError &) {
            // Read again at the OK.
            m_sourcesAsRead.clear();
        }
    chkVerarbeitet->setChecked(true);
    chkabziehen->setChecked(false);
    if (art == 2) {
        // A reservation is used up by the order it becomes: its quantities are subtracted.
        chkVerarbeitet->setChecked(false);
        chkabziehen->setChecked(true);
    }
    const int index = cboBelegeart->findData(vorschlag(art));
    if (index >= 0)
        cboBelegeart->setCurrentIndex(index);
}

void VorgaengeKonv::showEvent(QShowEvent *event)
{
    WindowBase::showEvent(event);
    if (m_gezeigt)
        return;
    m_gezeigt = true;
    Windows::toolWindow(this);
    FensterPositionieren(this);
    Form_Activate();
    cboBelegeart->setFocus(Qt::OtherFocusReason);
}

void VorgaengeKonv::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        cmdschliessen->setFocus(Qt::OtherFocusReason);
        DoEvents();
        cmdschliessen_Click();
        return;
    }
    WindowBase::keyPressEvent(event);
}

bool VorgaengeKonv::eventFilter(QObject *watched, QEvent *event)
{
    // Enter confirms from the choice and each check box, as in any dialog; Space ticks a box.
    if (event->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(event);
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
            (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            if (!k->isAutoRepeat() && cmdVerbuchen->isEnabled()) {
                cmdVerbuchen->setFocus(Qt::OtherFocusReason);
                DoEvents();
                cmdVerbuchen->click();
            }
            return true;
        }
    }
    return WindowBase::eventFilter(watched, event);
}

void VorgaengeKonv::fehler(const QString &grund)
{
    QString text = textlesen(QStringLiteral("VorgängeRe"), QStringLiteral("Allgemein"), {}, QStringLiteral("Fehler1"));
    if (!grund.isEmpty())
        text += QStringLiteral("\n\n") + grund;
    dialogs().message(text, g().MeldungTitel2, Dialogs::Icon::Critical);
}

void VorgaengeKonv::refusedFor(const QString &teil, const QString &einzelheit)
{
    const QString grund =
        textlesen(QStringLiteral("VorgängeRe"), QStringLiteral("Allgemein"), teil, QStringLiteral("fehler"));
    // The activity log keeps what the user was told and what the program knows beyond it.
    ProtokollSchreiben(QStringLiteral("%1: %2%3").arg(Fenstername, grund,
                                                      einzelheit.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(einzelheit)));
    fehler(grund);
}

void VorgaengeKonv::cmdVerbuchen_Click()
{
    Globals &gl = g();
    vorgaenge *journal = vorgaenge::instanz();
    const QList<qint64> quellen = journal ? journal->auswahlListe(true) : QList<qint64>{};
    try {
        // The command follows the user's right as a disabled button would: a reader converts nothing.
        if (JournalLink::artNurLesen(gl.JournalArt).value_or(0) != 0)
            return;
    } catch (const DbError &e) {
        refusedFor(QStringLiteral("Datenbank"), QStringLiteral("%1 %2").arg(e.code).arg(e.text));
        return;
    }
    if (quellen.isEmpty()) {
        refusedFor(QStringLiteral("Quelle"), QStringLiteral("Art %1").arg(gl.JournalArt));
        return;
    }
    if (cboBelegeart->currentIndex() < 0) {
        refusedFor(QStringLiteral("Ziel"), QStringLiteral("Art %1").arg(gl.JournalArt));
        return;
    }
    if (!checkSources(quellen, journal->aktuellerAusserhalbAuswahl()))
        return;
    WaitCursor warten;
    DocumentConversion::Options optionen;
    optionen.processed = chkVerarbeitet->isChecked();
    optionen.reference = chkverweis->isChecked();
    optionen.subtract = chkabziehen->isChecked();
    DbError offen;
    const QSqlDatabase db = PlantDb::plantDatabase(&offen);
    if (offen) {
        warten.restore();
        refusedFor(QStringLiteral("Datenbank"), QStringLiteral("%1 %2").arg(offen.code).arg(offen.text));
        return;
    }
    const int ziel = cboBelegeart->currentData().toInt();
    try {
        // Each source as this dialog found it; one chosen since is read now.
        for (const qint64 q : quellen) {
            LoadedRecord l = m_sourcesAsRead.value(q);
            if (!l.isTaken())
                l.take(db, documentParts(), q);
            optionen.loaded << l;
        }
        if (const std::optional<DocumentHead> kopf = DocumentStore::readHead(db, quellen.first()))
            optionen.forms = vorgaenge1::printPresets(db, ziel, kopf->Kunde);
    } catch (const DbError &e) {
        warten.restore();
        refusedFor(QStringLiteral("Lesen"), QStringLiteral("%1 %2").arg(e.code).arg(e.text));
        return;
    }
    const DocumentStore::ConvertResult neu = DocumentConversion::BelegeUmwandeln(
        db, ziel, quellen, optionen, Clock::today().toString(QStringLiteral("yyyyMMdd")));
    // What stood in the way follows the message that nothing was converted; a refusal that is no
    // error says its reason alone.
    QString grund, abgelehnt;
    using Outcome = DocumentStore::SaveResult::Outcome;
    switch (neu.outcome) {
    case Outcome::Saved:
        break;
    case Outcome::NumberTaken:
        grund = textlesen(QStringLiteral("vorgänge1"), QStringLiteral("Allgemein"), QStringLiteral("speichern"),
                          QStringLiteral("vorhanden1"));
        break;
    case Outcome::RecordGone:
        abgelehnt = textlesen(QStringLiteral("Allgemein"), QStringLiteral("Datensatz"), {}, QStringLiteral("gelöscht"));
        break;
    case Outcome::NoArticle:
        grund = textlesen(QStringLiteral("VorgängeRe"), QStringLiteral("Allgemein"), QStringLiteral("Artikel"),
                          QStringLiteral("fehler"))
                    .arg(neu.zeile);
        break;
    case Outcome::AlreadyReversed: // a conversion reverses nothing
    case Outcome::RowTakenFrom:    // nor changes a stored document
    case Outcome::Reversed:
        break;
    case Outcome::NothingLeft:
        abgelehnt = textlesen(QStringLiteral("VorgängeRe"), QStringLiteral("Allgemein"), QStringLiteral("nichts"),
                              QStringLiteral("fehler"));
        break;
    case Outcome::Failed:
        // A source another workstation converted or changed meanwhile: nothing was converted.
        if (reportSaveConflict(StepError{neu.fehler.nummer, neu.fehler.text})) {
            warten.restore();
            m_sourcesAsRead.clear();
            return;
        }
        // The engine's own words only in the activity log.
        ProtokollSchreiben(
            QStringLiteral("%1: Fehler %2: %3").arg(Fenstername).arg(neu.fehler.nummer).arg(neu.fehler.text));
        break;
    }
    if (!neu.ok()) {
        warten.restore();
        if (!abgelehnt.isEmpty())
            dialogs().message(abgelehnt, g().MeldungTitel6, Dialogs::Icon::Exclamation);
        else
            fehler(grund);
        return;
    }
    journal->KonvertierungOeffnen(ziel, neu.lnummer, optionen.subtract);
    if (QWidget *editor = WindowFactory::find(QStringLiteral("vorgänge1")))
        if (editor->isVisible())
            WindowFactory::open(QStringLiteral("vorgänge1"));
    warten.restore();
    cmdschliessen_Click();
}

bool VorgaengeKonv::checkSources(const QList<qint64> &quellen, bool aktuellerAusserhalb)
{
    if (quellen.size() < 2)
        return true;
    QString warum;
    const std::optional<QList<Quelle>> gelesen = quellenLesen(quellen, &warum);
    if (!gelesen) {
        refusedFor(QStringLiteral("Lesen"), warum);
        return false;
    }
    // One new document has one address: documents of different addresses are never combined.
    for (const Quelle &q : *gelesen)
        if (q.kunde != gelesen->first().kunde) {
            dialogs().message(
                QStringLiteral("Belege verschiedener Adressen können nicht zu einem Beleg zusammengefasst "
                               "werden: „%1“ und „%2“.\n\nEs wurde nichts konvertiert.")
                    .arg(gelesen->first().adresse, q.adresse),
                g().MeldungTitel6, Dialogs::Icon::Exclamation);
            return false;
        }
    // The current document stands apart from the rows selected: the user may not see that all of
    // them go into the new document.
    if (!aktuellerAusserhalb)
        return true;
    QStringList zeilen;
    for (const Quelle &q : *gelesen)
        zeilen << q.zeile;
    return dialogs().message(QStringLiteral("Diese Belege werden zu einem neuen Beleg zusammengefasst:\n\n%1\n\n"
                                            "Konvertieren?")
                                 .arg(zeilen.join(u'\n')),
                             g().MeldungTitel2, Dialogs::Icon::Question, Dialogs::Buttons::YesNo,
                             Dialogs::Answer::No) == Dialogs::Answer::Yes;
}

void VorgaengeKonv::cmdschliessen_Click()
{
    close();
}

void vorgaengeKonvRegistrieren()
{
    WindowFactory::registerWindow(Fenstername, [](QWidget *parent) -> QWidget * { return new VorgaengeKonv(parent); });
}
