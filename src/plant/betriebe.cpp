/*
 * Runs the window for a plant's master data, from which plants are also switched, created,
 * deleted, backed up and given a password. Selecting a list entry leads through lstbetriebe_Click
 * to aenderung, which saves the old plant, sets Betriebsdatei, calls Laden and settles the user.
 * Edits take another path: focus marks the window changed, leaving a field checks it, and saveStep
 * checks the name again before Speichern writes. These steps share SpeicherStatus (1 for unsaved
 * edits), Kontrolle and Fehler for the checks, and m_geladen. Opening a plant can end the program,
 * so ProgramEnds is tested after it.
 */
#include "betriebe.h"

#include "common/protokoll.h"
#include "ui/formularuebersetzen.h"
#include "ui_betriebe.h"

#include "benutzerkonto.h"
#include "betriebeneu.h"
#include "betriebsverwaltung.h"
#include "kennwort.h"
#include "kneu.h"
#include "plantopening.h"
#include "plantrow.h"
#include "plantwindows.h"
#include "rsichern.h"
#include "sichern.h"
#include "sicherung.h"

#include "common/file.h"
#include "common/numbers.h"
#include "common/plantdb.h"
#include "common/storesave.h"
#include "common/texte.h"
#include "common/upcalls.h"
#include "platform/windowfront.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/globals.h"
#include "platform/systemshell.h"
#include "ui/formsupport.h"
#include "ui/roomyrows.h"
#include "ui/waitcursor.h"
#include "ui/windowfactory.h"
#include "ui/windownames.h"
#include "ui/windows.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>

#include <vector>

namespace {

// The QPointer turns null by itself when the window is deleted, so a later zeigen() makes a new
// window instead of using a dead one.
QPointer<Betriebe> &instance()
{
    static QPointer<Betriebe> p;
    return p;
}

// Page indexes of tabbetriebe; the field checks use them to bring a refused field into view.
constexpr int DataPage = 0;
constexpr int MarginsPage = 1;
constexpr int ChecksPage = 2;

} // namespace

// The first window becomes the one that instanz() and zeigen() find; a further one does not
// replace it while it lives.
Betriebe::Betriebe(QWidget *parent) : WindowBase(WindowName::Plants, parent)
{
    buildForm();
    if (!instance())
        instance() = this;
}

Betriebe::~Betriebe() = default;

Betriebe *Betriebe::instanz()
{
    return instance();
}

Betriebe *Betriebe::zeigen()
{
    if (Betriebe *frm = instance()) {
        WindowFront::activate(frm);
        frm->Form_Activate();
        frm->takeRights();
        // Loaded already: the backup the program end asked for starts all the same.
        if (g().SicherungStarten == 1) {
            // Reset before the backup starts: its modal window lets events run, and a second
            // zeigen() would otherwise start it again.
            g().SicherungStarten = 0;
            frm->cmdsichern_Click();
        }
        return frm;
    }
    Betriebe *frm = nullptr;
    if (WindowFactory::has(WindowName::Plants)) {
        frm = qobject_cast<Betriebe *>(WindowFactory::open(WindowName::Plants));
        if (!frm)
            return nullptr; // a stand-in registered under the name
    } else {
        // Without the registry: a window of its own.
        frm = new Betriebe;
        frm->setAttribute(Qt::WA_DeleteOnClose);
        frm->show();
        frm->Form_Load();
    }
    // Form_Load opens a plant and may ask for a sign-on, so by now the window can be closed or the
    // program ending; then it is not activated.
    if (!frm->geschlossen() && !g().ProgramEnds)
        frm->Form_Activate();
    return frm;
}

void Betriebe::buildForm()
{
    setupUi(this);
    giveRowsRoomForAccents(lstbetriebe);





    // Load and save order (the table's), with the field each control shows.
    m_texte = {{QStringLiteral("Betriebname"), txtbetriebname},
               {QStringLiteral("Betriebstrasse"), txtbetriebstrasse},
               {QStringLiteral("Betriebort"), txtbetriebort},
               {QStringLiteral("Inhabername"), txtinhabername},
               {QStringLiteral("Inhaberstrasse"), txtinhaberstrasse},
               {QStringLiteral("Inhaberort"), txtinhaberort},
               {QStringLiteral("Katgemeinde"), txtkatgemeinde},
               {QStringLiteral("Gemeinde"), txtgemeinde},
               {QStringLiteral("BBK"), txtbbk},
               {QStringLiteral("Finanzamt"), txtfinanzamt},
               {QStringLiteral("Finanzamtadresse1"), txtfinanzamtadresse1},
               {QStringLiteral("Finanzamtadresse2"), txtfinanzamtadresse2},
               {QStringLiteral("Steuerberater"), txtsteuerberater},
               {QStringLiteral("Steuerberateradresse1"), txtsteuerberateradresse1},
               {QStringLiteral("Steuerberateradresse2"), txtsteuerberateradresse2},
               {QStringLiteral("Bezirk"), txtbezirk},
               {QStringLiteral("Bundesland"), txtbundesland},
               {QStringLiteral("Betriebsnummer"), txtbetriebsnummer},
               {QStringLiteral("Steuernummer"), txtsteuernummer},
               {QStringLiteral("Referat"), txtreferat},
               {QStringLiteral("dvrnummer"), txtdvrnummer},
               {QStringLiteral("Telefon"), txttelefon},
               {QStringLiteral("Telefax"), txttelefax},
               {QStringLiteral("Mobil"), txtmobil},
               {QStringLiteral("EMail"), txtemail},
               {QStringLiteral("Internet"), txtinternet},
               {QStringLiteral("UID"), txtUID}};
    // Kept apart from the texts because they are stored as integers and checked against a range.
    m_margins = {
        {QStringLiteral("Randhochlinks"), txtrandhochlinks}, {QStringLiteral("Randhochrechts"), txtrandhochrechts},
        {QStringLiteral("Randhochoben"), txtrandhochoben},   {QStringLiteral("Randhochunten"), txtrandhochunten},
        {QStringLiteral("Randquerlinks"), txtrandquerlinks}, {QStringLiteral("Randquerrechts"), txtrandquerrechts},
        {QStringLiteral("Randqueroben"), txtrandqueroben},   {QStringLiteral("Randquerunten"), txtrandquerunten}};

    // Focus and keys of the members: entering marks the window changed; leaving checks.
    const QList<QWidget *> kette = {txtbetriebname,
                                    txtbetriebstrasse,
                                    txtbetriebort,
                                    txtinhabername,
                                    txtinhaberstrasse,
                                    txtinhaberort,
                                    txtkatgemeinde,
                                    txtgemeinde,
                                    txtbbk,
                                    txtbezirk,
                                    txtbundesland,
                                    txtfinanzamt,
                                    txtfinanzamtadresse1,
                                    txtfinanzamtadresse2,
                                    txtsteuerberater,
                                    txtsteuerberateradresse1,
                                    txtsteuerberateradresse2,
                                    txtbetriebsnummer,
                                    txtsteuernummer,
                                    txtreferat,
                                    txtdvrnummer,
                                    txttelefon,
                                    txttelefax,
                                    txtmobil,
                                    txtemail,
                                    txtinternet,
                                    txtUID,
                                    cmdok};
    // Each field points to its successor for Enter; cmdok, the last entry, is a target and gets no
    // successor of its own.
    for (int i = 0; i + 1 < kette.size(); ++i)
        m_goOn[kette[i]] = kette[i + 1];
    const QList<QWidget *> raender = {
        txtrandhochoben,  txtrandhochlinks,  txtrandhochrechts, txtrandhochunten, txtrandqueroben,
        txtrandquerlinks, txtrandquerrechts, txtrandquerunten,  chkdruckendatum,  cmdok};
    for (int i = 0; i + 1 < raender.size(); ++i)
        m_goOn[raender[i]] = raender[i + 1];
    m_goOn[txtkontrollesicherung] = cmdok;
    m_goOn[optweiter] = chkFilterArtikel;
    m_goOn[optenter] = chkFilterArtikel;
    m_goOn[chkFilterArtikel] = chkFilterKunde;
    m_goOn[chkFilterKunde] = cmdAuswertungPfad;
    m_goOn[chkVorgaengeStarten] = cmdok;

    // These widgets count as data of the plant: gaining the focus is enough to mark the window
    // changed, even if nothing is typed.
    QList<QWidget *> mitglieder;
    for (const auto &[feld, w] : m_texte)
        mitglieder << w;
    for (const auto &[feld, w] : m_margins)
        mitglieder << w;
    mitglieder << txtkontrollesicherung << chkdruckendatum << optweiter << optenter << chkFilterArtikel
               << chkFilterKunde << chkVorgaengeStarten << cmdAuswertungPfad;
    for (QWidget *w : mitglieder) {
        auto *text = qobject_cast<QLineEdit *>(w);
        // text is null for the checkboxes, radio buttons and the folder button. Line edits inside
        // panbetriebsdaten have their content selected on entry, so typing replaces it.
        const bool markieren = text && panbetriebsdaten->isAncestorOf(text);
        onGotFocus(w, [this, text, markieren] {
            BearbeitungBeginnen(*this);
            if (markieren)
                TextMarkieren(text);
        });
    }
    // Enter anywhere in the window: the next field or the default button.
    for (QWidget *w : findChildren<QWidget *>())
        if (w != cmdAuswertungPfad)
            w->installEventFilter(this);
    onLostFocus(txtbetriebname, [this] { txtbetriebname_LostFocus(); });
    // The number fields take a number with a decimal comma only.
    for (QLineEdit *z : {txtrandhochlinks, txtrandhochrechts, txtrandhochoben, txtrandhochunten, txtrandquerlinks,
                         txtrandquerrechts, txtrandqueroben, txtrandquerunten, txtkontrollesicherung}) {
        // Admits "12", "-3" and "2,5", but also an empty field or a lone "-". A negative or too
        // large number can be typed; zahlfeld_LostFocus refuses it on leaving.
        z->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]*(,[0-9]*)?")), z));
        onLostFocus(z, [this, z] { zahlfeld_LostFocus(z); });
    }
    // Leaving a widget that has no check of its own arms the checks again after a refusal has set
    // Kontrolle to 0.
    for (QWidget *w : mitglieder)
        if (w != txtbetriebname && !qobject_cast<QLineEdit *>(w))
            onLostFocus(w, [this] { Kontrolle = 1; });
    for (const auto &[feld, w] : m_texte)
        if (w != txtbetriebname)
            onLostFocus(w, [this] { Kontrolle = 1; });

    // m_fuellen is set while code fills the list or moves its selection; without it such a change
    // would start a plant switch as a click does.
    connect(lstbetriebe, &QListWidget::currentRowChanged, this, [this] {
        if (!m_fuellen)
            lstbetriebe_Click();
    });
    connect(chkstamm, &QCheckBox::clicked, this, &Betriebe::chkstamm_Click);
    connect(cmdok, &QPushButton::clicked, this, &Betriebe::cmdok_Click);
    connect(cmdbetriebneu, &QPushButton::clicked, this, &Betriebe::cmdbetriebneu_Click);
    connect(cmdbetriebloeschen, &QPushButton::clicked, this, &Betriebe::cmdbetriebloeschen_Click);
    connect(cmddatenpfad, &QPushButton::clicked, this, &Betriebe::cmddatenpfad_Click);
    connect(cmdAuswertungPfad, &QPushButton::clicked, this, &Betriebe::cmdAuswertungPfad_Click);
    connect(cmdreorganisieren, &QPushButton::clicked, this, &Betriebe::cmdreorganisieren_Click);
    connect(cmdsichern, &QPushButton::clicked, this, &Betriebe::cmdsichern_Click);
    connect(cmdruecksichern, &QPushButton::clicked, this, &Betriebe::cmdruecksichern_Click);
    connect(cmdkenn1, &QPushButton::clicked, this, &Betriebe::cmdkenn1_Click);
    connect(cmdkenn2, &QPushButton::clicked, this, &Betriebe::cmdkenn2_Click);
}

// --- Plant data ---------------------------------------------------------------------------------

void Betriebe::Laden()
{
    WaitCursor sanduhr;
    Globals &gl = g();
    // Cleared first, so that each early return below leaves Speichern refusing to write the
    // fields.
    m_geladen = false;
    // The plant is opened (and its password asked) before any of its data is shown.
    const bool geoeffnet = BetriebOeffnen();
    if (gl.ProgramEnds)
        return;
    // Emptied before reading: where the new plant has no value, the text of the plant before it
    // must not remain.
    for (const auto &[feld, w] : m_texte)
        w->clear();
    for (const auto &[feld, w] : m_margins)
        w->clear();
    txtkontrollesicherung->clear();

    DbError e;
    const QSqlDatabase db = PlantDb::plantDatabase(&e);
    QSqlRecord b1, b2;
    // Each step runs only while e is empty, so e carries the first error to the one check below.
    if (!e)
        e = PlantRow::lesen(db, QStringLiteral("Betrieb1"), b1);
    if (!e)
        e = PlantRow::lesen(db, QStringLiteral("Betrieb2"), b2);
    if (e) {
        SpeicherStatus = 0;
        // The opening said what is wrong with the file (no plant of this program, damaged); the
        // engine's words go to the activity log only.
        if (!geoeffnet) {
            ProtokollSchreiben(objectName() + QStringLiteral(": Fehler ") + QString::number(e.code) +
                               QStringLiteral(": ") + (e.engineText.isEmpty() ? e.text : e.engineText));
            return;
        }
        // The plant did open, yet its rows could not be read. A file that is no database gets its
        // own text with the file name; other errors go to reportError.
        if (e.kind == DbError::Kind::NotADatabase)
            dialogs().message(text(QStringLiteral("Allgemein"), QStringLiteral("laden"), QStringLiteral("fehler1")) +
                                  QStringLiteral("\n\n") + gl.Betriebsdatei,
                              gl.MeldungTitel2, Dialogs::Icon::Critical);
        else
            reportError(QStringLiteral("laden"), e);
        SpeicherStatus = 0;
        return;
    }
    using PlantRow::wert;
    // Where wert yields no value, the control stays empty as cleared above.
    for (const auto &[feld, w] : m_texte)
        if (const auto v = wert(b1, feld))
            w->setText(v->toString().trimmed());
    // A value that reads as 0 picks optenter; no value or another number picks optweiter.
    // Speichern must write the same coding.
    const auto enter = wert(b1, QStringLiteral("einstellungenter"));
    (enter && enter->toInt() == 0 ? optenter : optweiter)->setChecked(true);
    const QList<QPair<QString, QCheckBox *>> kaesten = {
        {QStringLiteral("FilterArtikel"), chkFilterArtikel},
        {QStringLiteral("FilterKunde"), chkFilterKunde},
        {QStringLiteral("VorgaengeFensterStarten"), chkVorgaengeStarten},
        {QStringLiteral("Druckendatum"), chkdruckendatum}};
    // The fields the save writes, those the plant has.
    QStringList felder1;
    for (const auto &[feld, w] : m_texte)
        felder1 << feld;
    for (const auto &[feld, w] : m_margins)
        felder1 << feld;
    for (const auto &[feld, box] : kaesten)
        felder1 << feld;
    felder1 << QStringLiteral("einstellungenter") << QStringLiteral("AuswertungPfad");
    // The snapshot below must not ask for a column that this plant's Betrieb1 lacks, as one of an
    // older structure may.
    felder1.removeIf([&b1](const QString &f) { return !b1.contains(f); });
    QList<LoadedRecord::Part> teile{{.table = QStringLiteral("Betrieb1"), .columns = felder1, .wholeTable = true}};
    if (b2.contains(QStringLiteral("Kontrollesicherung")))
        teile.append({.table = QStringLiteral("Betrieb2"),
                      .columns = {QStringLiteral("Kontrollesicherung")},
                      .wholeTable = true});
    try {
        // Keeps the rows as they were loaded; Speichern hands them to its ChangeGuard, which needs
        // them to notice a change made elsewhere. A failure is thrown, not returned, and without
        // the snapshot the load counts as incomplete.
        m_loadedRows.take(db, teile, 0);
    } catch (const DbError &f) {
        reportError(QStringLiteral("laden"), f);
        SpeicherStatus = 0;
        return;
    }
    // A box without a stored value is left in the state it has.
    for (const auto &[feld, box] : kaesten)
        if (const auto v = wert(b1, feld))
            box->setChecked(v->toInt() != 0);
    if (const auto v = wert(b1, QStringLiteral("AuswertungPfad")))
        txtAuswertungPfad->setText(auswertungPfad(v->toString()));
    // A missing day count is shown as 0, and so are the missing margins below.
    const auto tage = wert(b2, QStringLiteral("Kontrollesicherung"));
    txtkontrollesicherung->setText(QString::number(tage ? tage->toInt() : 0));
    for (const auto &[feld, w] : m_margins) {
        const auto v = wert(b1, feld);
        w->setText(QString::number(v ? v->toInt() : 0));
    }
    SpeicherStatus = 0;
    // Set last: from here on fields, snapshot and open plant belong together, and Speichern may
    // write.
    m_geladen = true;
}

// Collects the fields into name and value pairs, writes both tables in one transaction and then
// opens the plant again. With no unsaved edits it returns at once, so callers need not ask first.
void Betriebe::Speichern()
{
    // A load that did not complete leaves fields that belong to no plant: never written.
    if (SpeicherStatus != 1 || !m_geladen)
        return;
    WaitCursor sanduhr;
    QList<QPair<QString, QVariant>> b1;
    for (const auto &[feld, w] : m_texte)
        b1 << qMakePair(feld, QVariant(w->text().trimmed()));
    for (const auto &[feld, w] : m_margins) {
        QString t = w->text().trimmed();
        // An emptied margin becomes an integer null. Otherwise int() cuts off the fraction, so 2.5
        // is stored as 2 and shows as 2 after the next load.
        b1 << qMakePair(feld, t.isEmpty() ? QVariant(QMetaType(QMetaType::Int)) : QVariant(int(ZahlAusText2(t))));
    }
    b1 << qMakePair(QStringLiteral("Druckendatum"), QVariant(chkdruckendatum->isChecked() ? 1 : 0))
       << qMakePair(QStringLiteral("einstellungenter"), QVariant(optenter->isChecked() ? 0 : 1))
       << qMakePair(QStringLiteral("FilterArtikel"), QVariant(chkFilterArtikel->isChecked() ? 1 : 0))
       << qMakePair(QStringLiteral("FilterKunde"), QVariant(chkFilterKunde->isChecked() ? 1 : 0))
       << qMakePair(QStringLiteral("VorgaengeFensterStarten"), QVariant(chkVorgaengeStarten->isChecked() ? 1 : 0))
       << qMakePair(QStringLiteral("AuswertungPfad"), QVariant(txtAuswertungPfad->text().trimmed()));
    QString tage = txtkontrollesicherung->text().trimmed();
    // Unlike a margin, an empty day count is stored as 0 and not as null.
    const QVariant kontrolle = tage.isEmpty() ? QVariant(0) : QVariant(int(ZahlAusText2(tage)));

    DbError e;
    const QSqlDatabase db = PlantDb::plantDatabase(&e);
    if (!e) {
        // The braces end the transaction guard and the change guard before BetriebOeffnen opens
        // the plant again below.
        TransactionGuard t(db);
        e = t.beginError();
        // Not over what another workstation stored since the window loaded it.
        StoreSave::ChangeGuard geladen(db, &m_loadedRows);
        // The change guard reports by throwing, PlantRow::schreiben by its return value. The catch
        // brings both into e, so the commit is skipped after either kind of failure.
        try {
            if (!e)
                geladen.begin();
            if (!e)
                e = PlantRow::schreiben(db, QStringLiteral("Betrieb1"), b1);
            if (!e)
                e = PlantRow::schreiben(db, QStringLiteral("Betrieb2"),
                                        {{QStringLiteral("Kontrollesicherung"), kontrolle}});
            if (!e)
                geladen.beforeCommit();
        } catch (const DbError &f) {
            e = f;
        }
        if (!e)
            e = t.commit();
        if (!e)
            geladen.committed();
    }
    if (e)
        reportError(QStringLiteral("speichern"), e);
    else
        BetriebOeffnen(); // the saved settings take effect at once
    SpeicherStatus = 0;
}

// Runs the name check by hand, since a list click, Escape or a close need not take the focus out
// of the name field.
void Betriebe::kontrollieren()
{
    if (SpeicherStatus == 1)
        txtbetriebname_LostFocus();
}

// True means that no field was refused. It is also returned when there was nothing to save, and
// after an error that Speichern has reported itself.
bool Betriebe::saveStep()
{
    kontrollieren();
    if (Fehler == 1)
        return false;
    Speichern();
    return true;
}

// Joins the two message parts stored for the element. The margin fields share one element name,
// txtrand, and so one message.
void Betriebe::fieldMessage(const QString &element)
{
    dialogs().message(text(element, {}, QStringLiteral("fehler1")) + QStringLiteral("\n\n") +
                          text(element, {}, QStringLiteral("fehler2")),
                      MessageTitle(1), Dialogs::Icon::Critical);
}

void Betriebe::txtbetriebname_LostFocus()
{
    // Kontrolle at 0 means that a field was just refused: this one call passes without a check and
    // arms the next, while Fehler keeps its last result.
    if (Kontrolle != 1) {
        Kontrolle = 1;
        return;
    }
    Fehler = txtbetriebname->text().trimmed().isEmpty() ? 1 : 0;
    if (Fehler != 1) {
        Kontrolle = 1;
        return;
    }
    tabbetriebe->setCurrentIndex(DataPage);
    fieldMessage(QStringLiteral("txtbetriebname"));
    // Must be 0 before setFocus: the field that now loses the focus may have a check of its own,
    // and two refused fields would otherwise send the focus back and forth.
    Kontrolle = 0;
    txtbetriebname->setFocus(Qt::OtherFocusReason);
}

void Betriebe::zahlfeld_LostFocus(QLineEdit *feld)
{
    if (Kontrolle != 1) {
        Kontrolle = 1;
        return;
    }
    Fehler = 0;
    const bool tage = feld == txtkontrollesicherung;
    QString t = feld->text();
    const double wert = ZahlAusText2(t);
    // Days may run from 0 to 999, margins from 0 to 99: 120 passes as a day count and is refused
    // as a margin.
    if (wert < 0 || wert > (tage ? 999 : 99))
        Fehler = 1;
    if (Fehler != 1) {
        Kontrolle = 1;
        return;
    }
    // The page comes first, because a field on a hidden page cannot hold the focus.
    tabbetriebe->setCurrentIndex(tage ? ChecksPage : MarginsPage);
    fieldMessage(tage ? QStringLiteral("txtkontrollesicherung") : QStringLiteral("txtrand"));
    Kontrolle = 0;
    feld->setFocus(Qt::OtherFocusReason);
}

// --- Plant switch -------------------------------------------------------------------------------

namespace {

// The name of the signed-on user's account in the open plant; "" when there is none.
QString signedOnName()
{
    const QSqlDatabase db = PlantDb::plantDatabase();
    QSqlQuery q(db);
    if (!db.isOpen() ||
        Db::query(q, QStringLiteral("SELECT Benutzername FROM System WHERE Kunde = ? ORDER BY rowid"),
                  {g().BenutzerNr}) ||
        !q.next())
        return {};
    return q.value(0).toString();
}

} // namespace

// Opens the plant selected in the list. Its order matters: save the old plant, close the other
// windows, set Betriebsdatei, load, then settle the user. If the selected plant is the open one,
// it is loaded again and the other windows stay.
void Betriebe::aenderung()
{
    Globals &gl = g();
    // Blocked until the plant is loaded, because messages and password questions let events run
    // and another click would start a switch inside this one. Each return before oeffnen enables
    // the list again.
    lstbetriebe->setEnabled(false);
    kontrollieren();
    if (Fehler == 1) {
        lstbetriebe->setEnabled(true);
        return;
    }
    // Saved while Betriebsdatei still names the old plant; later these fields would go into the
    // new one.
    Speichern();
    QListWidgetItem *eintrag = lstbetriebe->currentItem();
    if (!eintrag) {
        lstbetriebe->setEnabled(true);
        return;
    }
    const QString name = eintrag->text();
    const int nummer = eintrag->data(Qt::UserRole).toInt();
    // Number 0 gives the ending .0000, any other number .0001: an entry "Hof" with number 3 means
    // "Hof.0001".
    const QString datei = name + (nummer == 0 ? QStringLiteral(".0000") : QStringLiteral(".0001"));
    // The list names the open plant as the file system spells it.
    if (datei.compare(gl.Betriebsdatei, Qt::CaseInsensitive) != 0 && !closeOtherWindows()) {
        // The selection has already moved to the plant that will not be opened, so it goes back to
        // the one still open.
        showOpenPlant();
        lstbetriebe->setEnabled(true);
        return;
    }
    // Worked out before Betriebsdatei is assigned; afterwards the two names would be equal.
    // oeffnen runs after the assignment, so its log line names the new plant.
    const bool gewechselt = datei.compare(gl.Betriebsdatei, Qt::CaseInsensitive) != 0;
    auto oeffnen = [this, gewechselt] {
        if (gewechselt)
            ProtokollSchreiben(QStringLiteral("Betriebswechsel: ") + g().Betriebsdatei);
        LetztenBetriebSpeichern();
        Laden();
        // The opening may have gone to another plant (the file chosen was none): the list shows
        // the plant that is open.
        showOpenPlant();
        lstbetriebe->setEnabled(true);
    };

    // With number 0 the signed-on user stays as he is; no account is looked for in this plant.
    if (nummer == 0) {
        gl.Betriebsdatei = datei;
        oeffnen();
        if (!gl.ProgramEnds)
            TitelzeileSetzen();
        return;
    }

    // BenutzerNr is looked up in the accounts of the old plant, so this must come before
    // Betriebsdatei changes.
    const QString alterName = signedOnName();
    gl.Betriebsdatei = datei;
    oeffnen();
    if (gl.ProgramEnds)
        return;

    bool angezeigt = false;
    const QSqlDatabase db = PlantDb::plantDatabase();
    QSqlQuery q(db);
    // A plant of an older structure has no accounts yet.
    const bool konten = db.isOpen() && !Db::query(q, QStringLiteral("SELECT * FROM System ORDER BY rowid")) && q.next();
    if (!konten) {
        benutzerSetzen({});
    } else {
        bool uebernommen = false;
        // The condition for konten has already stepped to the first row, so the loop tests before
        // it calls next(); a plain while (q.next()) would skip that account.
        do {
            // A user whom the new plant knows by the same name, "Anna" or "anna", and with the
            // same password goes on without the sign-on window. Number and rights then come from
            // the new plant's record.
            if (q.value(QStringLiteral("Benutzername")).toString().compare(alterName, Qt::CaseInsensitive) == 0 &&
                Kennwort::BenutzerKennwortPruefen(q.value(QStringLiteral("Kennwort")).toString(),
                                                  gl.BenutzerKennwort)) {
                benutzerSetzen(q.record());
                uebernommen = true;
                break;
            }
        } while (q.next());
        // The sign-on window may stay open for long, so the read on System ends before it.
        q.finish();
        if (!uebernommen) {
            angezeigt = true;
            // False means that the program is ending, so menu and title are left alone.
            if (!Benutzerkonto::anmelden(this))
                return;
        }
    }
    if (const auto &h = upcalls().mnuVerwaltung)
        h();
    if (angezeigt)
        if (const auto &h = upcalls().symbolleistePositionieren)
            h();
    TitelzeileSetzen();
}

bool Betriebe::closeOtherWindows()
{
    QList<QPointer<QWidget>> andere;
    // Windows that contain this one are left out, since closing them would take this window along.
    for (QWidget *w : Windows::loadedWindows())
        if (w != this && !w->isAncestorOf(this))
            andere << w;
    // Closing one may take others with it (the master-data window its editor): each is looked
    // at when its turn comes.
    for (const QPointer<QWidget> &w : andere) {
        if (!w)
            continue;
        QWidget *rahmen = Windows::frameOf(w);
        // Also a window that otherwise only hides until the program ends.
        w->setAttribute(Qt::WA_DeleteOnClose);
        rahmen->setAttribute(Qt::WA_DeleteOnClose);
        // The first window that refuses ends the attempt; those closed before it stay closed.
        if (!rahmen->close())
            return false;
    }
    return true;
}

void Betriebe::showOpenPlant()
{
    for (int i = 0; i < lstbetriebe->count(); ++i) {
        const QListWidgetItem *e = lstbetriebe->item(i);
        // Must be built as in aenderung. If no entry gives the open file's name, the selection
        // stays where it is.
        const QString datei =
            e->text() + (e->data(Qt::UserRole).toInt() == 0 ? QStringLiteral(".0000") : QStringLiteral(".0001"));
        if (datei.compare(g().Betriebsdatei, Qt::CaseInsensitive) == 0) {
            // Moving the selection here must not count as a click, for aenderung itself calls this
            // in the middle of a switch.
            m_fuellen = true;
            lstbetriebe->setCurrentRow(i);
            m_fuellen = false;
            return;
        }
    }
}

// --- Window events ------------------------------------------------------------------------------

void Betriebe::Form_Load()
{
    Globals &gl = g();
    FensterstatusLaden(this, 1, 0);
    formularuebersetzen(this);
    SpeicherStatus = 0;
    // Filling the list also opens the selected plant through lstbetriebe_Click, hence the look at
    // ProgramEnds after it.
    BetriebeAuflisten();
    if (gl.ProgramEnds)
        return;
    // Needed for a list without a selected plant, where lstbetriebe_Click did not run.
    takeRights();
    if (gl.BetriebGeladen == 0)
        cmdbetriebneu_Click();
    if (gl.SicherungStarten == 1) {
        // The window is shown and its events handled before the modal backup window opens over it.
        // The flag is cleared before that, so events running meanwhile find no backup to start.
        show();
        gl.SicherungStarten = 0;
        QCoreApplication::processEvents();
        cmdsichern_Click();
    }
}

void Betriebe::Form_Activate()
{
    // Counted here, so that an activation still waiting in frameActivated is dropped.
    ++m_activation;
    tabbetriebe->setCurrentIndex(DataPage);
    DoEvents();
    txtbetriebname->setFocus(Qt::OtherFocusReason);
    DoEvents();
}

void Betriebe::Form_Unload()
{
    FensterstatusSpeichern(this, 0);
}

void Betriebe::frameActivated()
{
    // After the work area has settled the focus of the child window it activates. An activation
    // that ran meanwhile (the opening's own) has done it already: running it again would take the
    // user out of the field they went to, and out of one whose value was just refused.
    if (!m_geladen)
        return;
    // If this call waits with 5 and Form_Activate runs meanwhile, the counter stands at 6 and the
    // waiting call does nothing. Of several waiting calls, the last one wins.
    const int nr = ++m_activation;
    WindowFront::afterActivation(this, [this, nr] {
        if (nr == m_activation)
            Form_Activate();
    });
}

bool Betriebe::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (g().EnterAlsTab == 1) {
                // A widget without an entry in m_goOn keeps the focus. The key counts as handled
                // either way and does not reach the widget itself.
                if (QWidget *weiter = m_goOn.value(qobject_cast<QWidget *>(watched)))
                    weiter->setFocus(Qt::TabFocusReason);
            } else {
                // Enter presses the window's default button.
                DoEvents();
                cmdok_Click();
            }
            return true;
        }
    }
    return WindowBase::eventFilter(watched, event);
}

void Betriebe::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1) {
        systemShell().openHelpPage(g().installFolder, QStringLiteral("Betriebe.HTM"));
        return;
    }
    // Escape does not discard edits: it runs the same check, save and close as the OK button.
    if (event->key() == Qt::Key_Escape) {
        cmdok_Click();
        return;
    }
    WindowBase::keyPressEvent(event);
}

void Betriebe::closeEvent(QCloseEvent *event)
{
    // Closed by its frame: the same check and save as the close command; a failed check keeps
    // the window open.
    if (!m_closed && !g().ProgramEnds && !saveStep()) {
        event->ignore();
        return;
    }
    m_closed = true;
    Form_Unload();
    WindowBase::closeEvent(event);
}

void Betriebe::BetriebeAuflisten()
{
    // The :: picks the free function that delivers the plants; without it the name would mean this
    // method.
    const PlantList liste = ::BetriebeAuflisten(chkstamm->isChecked());
    txtdatenpfad->setText(g().Datenpfad);
    // Held over both clear() and setCurrentRow(), since each can change the current row.
    m_fuellen = true;
    lstbetriebe->clear();
    for (const PlantEntry &e : liste.plantEntries) {
        auto *item = new QListWidgetItem(e.text, lstbetriebe);
        // The number under UserRole decides the file ending in aenderung and showOpenPlant, and in
        // lstbetriebe_Click whether the plant can be deleted.
        item->setData(Qt::UserRole, e.nummer);
        item->setData(Qt::UserRole + 1, e.plantFileName);
    }
    lstbetriebe->setCurrentRow(liste.selectedEntry);
    m_fuellen = false;
    m_deletable = ::BetriebLoeschenFreigeben(liste);
    enableCommands();
    // The row change was held back above, so the selected plant is opened here, once. With -1 no
    // entry is selected and no plant is opened.
    if (liste.selectedEntry >= 0)
        lstbetriebe_Click();
}

void Betriebe::lstbetriebe_Click()
{
    QListWidgetItem *eintrag = lstbetriebe->currentItem();
    // An entry with number 0 cannot be deleted.
    m_deletable = eintrag && eintrag->data(Qt::UserRole).toInt() != 0;
    enableCommands();
    aenderung();
    // The switch may have signed on another user.
    takeRights();
    // A password question or the sign-on inside aenderung may have ended the program.
    if (g().ProgramEnds)
        return;
    if (const auto &h = upcalls().importWaageAvailable)
        h(!PlantDb::isHomePlant(g().Betriebsdatei));
}

void Betriebe::takeRights()
{
    // m_restricted is a copy, so this method has to run again whenever another user may have
    // signed on.
    m_restricted = g().Rechte.restricted();
    enableCommands();
}

void Betriebe::enableCommands()
{
    const bool frei = !m_restricted;
    // Deleting needs both an unrestricted user and a deletable plant, so a change of either one
    // has to come through here.
    cmdbetriebloeschen->setEnabled(frei && m_deletable);
    // The backup stays: the reminder at the program end offers it to every user.
    for (QWidget *w :
         std::initializer_list<QWidget *>{cmdbetriebneu, cmdreorganisieren, cmdruecksichern, cmddatenpfad,
                                          panbetriebsdaten, pangrundeinstellungen, panweitereeinstellungen, panue1})
        w->setEnabled(frei);
}

void Betriebe::chkstamm_Click()
{
    BetriebeAuflisten();
}

void Betriebe::cmdok_Click()
{
    if (!saveStep())
        return;
    // Set before close(), so that closeEvent does not check and save a second time.
    m_closed = true;
    {
        WaitCursor sanduhr;
        close();
        // Lets the events of the closing run before the next window opens.
        QCoreApplication::processEvents();
        VorgaengeFensterOeffnen();
    }
}

void Betriebe::cmdbetriebneu_Click()
{
    if (!saveStep())
        return;
    Betriebeneu frm(this);
    // Shown only if its Form_Load agrees.
    if (frm.Form_Load())
        showModal(frm);
}

// Closes the report connections and then those on the plant's file. Needed before the file is
// deleted or reorganised, as an open connection could hold it.
void Betriebe::betriebFreigeben()
{
    Upcall::closeReportConnections();
    Db::closeAllOn(PlantDb::pfad());
}

void Betriebe::cmdbetriebloeschen_Click()
{
    Globals &gl = g();
    QListWidgetItem *eintrag = lstbetriebe->currentItem();
    if (!eintrag)
        return;
    if (!saveStep())
        return;
    const QString name = eintrag->text().trimmed();
    auto frage = [](const QString &text, const QString &titel) {
        // No is the preselected answer, so a hasty Enter deletes nothing.
        return dialogs().message(text, titel, Dialogs::Icon::Question, Dialogs::Buttons::YesNo, Dialogs::Answer::No) ==
               Dialogs::Answer::Yes;
    };
    // The second question comes only after a Yes to the first, and both must be confirmed.
    if (frage(QStringLiteral("Wollen Sie den Betrieb ") + name + QStringLiteral(" wirklich löschen?"),
              gl.MeldungTitel3) &&
        frage(QStringLiteral("Sind Sie wirklich absolut sicher, dass Sie den Betrieb ") + name +
                  QStringLiteral(" mit allen Jahren endgültig und unwiederbringlich löschen wollen?"),
              gl.MeldungTitel4)) {
        betriebFreigeben();
        QCoreApplication::processEvents();
        auto fehler = [&gl](const QString &text) {
            dialogs().message(QStringLiteral("Fehler %1 beim Löschen des Betriebes.\n\n%2.")
                                  .arg(Sicherung::Nummer::ZugriffVerweigert)
                                  .arg(text),
                              gl.MeldungTitel2, Dialogs::Icon::Critical);
        };
        // Every year for this program alone before the first goes: a plant open on another
        // workstation loses no year.
        const QStringList dateien = Betriebsverwaltung::zuLoeschendeDateien(gl.Datenpfad, name);
        // The locks live until the end of this block and so cover the whole removal. A return on
        // the way destroys those already taken.
        std::vector<std::unique_ptr<FileLock>> sperren;
        for (const QString &datei : dateien) {
            DbError e;
            sperren.push_back(PlantDb::lockExclusive(QDir(gl.Datenpfad).filePath(datei), &e));
            if (e)
                return fehler(e.text);
        }
        // sperren and dateien run in step, so i means the same year in both. A file that cannot be
        // removed stops the loop; those before it are already gone.
        for (std::size_t i = 0; i < sperren.size(); ++i) {
            QFile f(QDir(gl.Datenpfad).filePath(dateien[qsizetype(i)]));
            if (!f.remove())
                return fehler(f.errorString());
            if (sperren[i])
                sperren[i]->removeFile();
        }
    }
    // Also done after a No. setChecked() does not emit clicked(), so chkstamm_Click does not run
    // and the list has to be filled by hand.
    chkstamm->setChecked(true);
    BetriebeAuflisten();
}

void Betriebe::cmddatenpfad_Click()
{
    Globals &gl = g();
    if (!saveStep())
        return;
    const QString antwort =
        dialogs().chooseFolder(text(QStringLiteral("cmddatenpfad"), {}, QStringLiteral("Überschrift")), gl.Datenpfad);
    if (antwort.trimmed().isEmpty()) {
        dialogs().message(
            QStringLiteral("Sie haben keinen gültigen Datenpfad festgelegt!\n\nDer bisherige Datenpfad ") +
                gl.Datenpfad + QStringLiteral(" wird weiterhin verwendet."),
            gl.MeldungTitel2, Dialogs::Icon::Critical);
        return;
    }
    const QString neu = File::withoutFinalSeparator(antwort.trimmed());
    // The write test uses the first line of the present path file as its content, or the path in
    // memory if that line cannot be had.
    const auto inhalt = File::ersteZeile(File::inProgramFolder(File::PfadDat));
    int stufe = 0;
    const Sicherung::Fehler f =
        Sicherung::schreibprobe(neu, (inhalt.value_or(gl.Datenpfad) + QStringLiteral("\r\n")).toUtf8(), &stufe);
    if (f) {
        QString zeile;
        // stufe tells at which step the test failed: 1 for writing, 2 for reading, 3 for deleting.
        switch (stufe) {
        case 1:
            zeile = QStringLiteral("Der Pfad ") + neu + QStringLiteral(" kann nicht beschrieben werden!");
            break;
        case 2:
            zeile = QStringLiteral("Vom Pfad ") + neu + QStringLiteral(" kann nicht gelesen werden!");
            break;
        case 3:
            zeile = QStringLiteral("Im Pfad ") + neu + QStringLiteral(" kann nicht gelöscht werden!");
            break;
        default:
            zeile = QStringLiteral("Sonstiger Fehler bei der Eingabe des Datenpfades!");
        }
        dialogs().message(zeile + QStringLiteral("\n\nDer bisherige Datenpfad ") + gl.Datenpfad +
                              QStringLiteral(" wird weiterhin verwendet.\n\n") + f.text + u'.',
                          gl.MeldungTitel2, Dialogs::Icon::Critical);
        return;
    }
    // The plant's connections close below: the other windows close first, as a plant switch
    // closes them, and one that keeps its record open keeps the data folder as it is.
    if (!closeOtherWindows())
        return;
    QString fehler;
    // Comes before connections and Datenpfad change: if it fails, the program goes on with the old
    // folder, as the message says.
    if (!File::writeLine(File::PfadDat, neu, &fehler)) {
        dialogs().message(
            QStringLiteral("Sonstiger Fehler bei der Eingabe des Datenpfades!\n\nDer bisherige Datenpfad ") +
                gl.Datenpfad + QStringLiteral(" wird weiterhin verwendet.\n\n") + fehler + u'.',
            gl.MeldungTitel2, Dialogs::Icon::Critical);
        return;
    }
    // Done while Datenpfad still names the old folder. BetriebeAuflisten then lists the new one
    // and opens the plant selected there.
    Db::closeAllOn(PlantDb::pfad());
    gl.Datenpfad = neu;
    BetriebeAuflisten();
    // A folder without a listed plant leads straight to creating one.
    if (!gl.ProgramEnds && lstbetriebe->count() == 0)
        cmdbetriebneu_Click();
}

void Betriebe::cmdAuswertungPfad_Click()
{
    Globals &gl = g();
    const QString antwort = dialogs().chooseFolder(QStringLiteral("Datenordner wählen"), txtAuswertungPfad->text());
    if (antwort.trimmed().isEmpty()) {
        dialogs().message(text(QStringLiteral("cmdAuswertungPfad"), {}, QStringLiteral("Fehler")), gl.MeldungTitel2,
                          Dialogs::Icon::Critical);
        return;
    }
    // At least one .lst file must lie directly in the folder; entryList does not look into
    // subfolders.
    const QStringList vorlagen = QDir(antwort).entryList({QStringLiteral("*.lst")}, QDir::Files);
    if (vorlagen.isEmpty()) {
        dialogs().message(text(QStringLiteral("LLAuswertung"), {}, QStringLiteral("keinFormular1")) +
                              QStringLiteral("\n\n") +
                              text(QStringLiteral("LLAuswertung"), {}, QStringLiteral("keinFormular2")),
                          gl.MeldungTitel7, Dialogs::Icon::Critical);
        return;
    }
    // The field is stored by the next Speichern, while the global below takes effect at once. It
    // ends in a slash: "D:/Listen" becomes "D:/Listen/".
    txtAuswertungPfad->setText(antwort);
    gl.Auswertungspfad = File::withoutFinalSeparator(antwort.trimmed()) + u'/';
}

void Betriebe::cmdreorganisieren_Click()
{
    if (!closeOtherWindows())
        return;
    {
        WaitCursor sanduhr;
        // The plant's connections must be closed while the file is reorganised; Laden opens the
        // plant again afterwards.
        betriebFreigeben();
        QCoreApplication::processEvents();
        int fehler = 0;
        DatenbankReorganisieren(fehler);
    }
    if (!g().ProgramEnds)
        Laden();
}

void Betriebe::cmdsichern_Click()
{
    if (!closeOtherWindows())
        return;
    {
        // The braces destroy the backup window before Laden opens and reads the plant again.
        sichern frm(this);
        frm.Form_Load();
        showModal(frm);
    }
    Laden();
}

void Betriebe::cmdruecksichern_Click()
{
    if (!closeOtherWindows())
        return;
    {
        rsichern frm(this);
        frm.Form_Load();
        showModal(frm);
    }
    WaitCursor sanduhr;
    Laden();
    // A restore can bring plants that the list does not show yet, so it is filled again, unless
    // the program is ending.
    if (!g().ProgramEnds)
        BetriebeAuflisten();
}

void Betriebe::cmdkenn1_Click()
{
    // For the home plant no password can be set; LeiderStammbetrieb takes the place of the window.
    if (PlantDb::isHomePlant(g().Betriebsdatei)) {
        LeiderStammbetrieb();
        return;
    }
    kneu frm(this);
    frm.Form_Load();
    showModal(frm);
}

void Betriebe::cmdkenn2_Click()
{
    Globals &gl = g();
    if (PlantDb::isHomePlant(gl.Betriebsdatei)) {
        LeiderStammbetrieb();
        return;
    }
    DbError e;
    const QSqlDatabase db = PlantDb::plantDatabase(&e);
    QSqlRecord b2;
    if (!e)
        e = PlantRow::lesen(db, QStringLiteral("Betrieb2"), b2);
    if (e) {
        dialogs().message(QStringLiteral("Fehler %1 beim Speichern des Datensatzes.").arg(e.code), gl.MeldungTitel2,
                          Dialogs::Icon::Critical);
        return;
    }
    // Despite its name the column Emailadresse holds the hash of the plant's password. It is
    // passed to the question together with the password held in memory.
    KennwortAbfragen(gl.Betriebsdatei,
                     PlantRow::wert(b2, QStringLiteral("Emailadresse")).value_or(QString()).toString(),
                     gl.BetriebKennwort);
    // The question can end the program; the stored password then stays as it is.
    if (gl.ProgramEnds)
        return;
    // The column is not emptied: the hash of OhneSperre replaces that of the removed password. The
    // connection is fetched again, since the question ran in between.
    e = PlantRow::schreiben(PlantDb::plantDatabase(), QStringLiteral("Betrieb2"),
                            {{QStringLiteral("Emailadresse"), Kennwort::KennwortHashBilden(Kennwort::OhneSperre)}});
    if (e) {
        dialogs().message(QStringLiteral("Fehler %1 beim Speichern des Datensatzes.").arg(e.code), gl.MeldungTitel2,
                          Dialogs::Icon::Critical);
        return;
    }
    dialogs().message(text(QStringLiteral("cmdkenn2"), {}, QStringLiteral("gelöscht")), gl.MeldungTitel5,
                      Dialogs::Icon::Information);
}
