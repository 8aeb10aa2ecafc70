/*
 * Shows and saves the settings of the vehicle scale and its devices, which are spread over one row
 * of EinstellungenWaage and one of Einstellungen. Most lists are stored as positions, so the order
 * in which the constructor fills them is part of the stored data. deviceChoice opens and locks
 * tabs according to the chosen devices. The calibration is a typed look-up: its key is kept in
 * m_kalibrierung, and checkCalibration sets FeldFehler, which keeps cmdok_Click from saving.
 * Speichern writes both rows in one go and then reloads the scale settings the program shares.
 */
#include "eintalvik.h"
#include "pagecontrols.h"

#include "common/plantdb.h"
#include "common/scalesettings.h"
#include "common/services.h"
#include "common/texte.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/globals.h"
#include "platform/serial/vorluxtelegramm.h"
#include "platform/serialline.h"
#include "platform/serialports.h"
#include "ui/captureview.h"
#include "ui/formularuebersetzen.h"
#include "ui/settingsnavigatorhost.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QSqlQuery>

namespace {

// The texts of the device lists are read under this window name instead of the page's own.
const QString Waage = QStringLiteral("frmEinstWaage");

// A list index from a stored value: Null or outside the list leaves the list as it is.
void setIndexOf(QComboBox *c, const QVariant &v)
{
    if (v.isNull())
        return;
    // A list of 32 entries takes 0 to 31; a stored 32 or -1 changes nothing.
    const int i = v.toInt();
    if (i >= 0 && i < c->count())
        c->setCurrentIndex(i);
}

// Number in three places, a blank, then the name: 7 gives "  7 Name". A longer number keeps its
// last three digits, 1234 gives "234". checkCalibration takes the entries apart by these widths,
// with left(3) and mid(4).
QString shownForm(int nummer, const QString &bezeichnung)
{
    return QString::number(nummer).rightJustified(3, u' ').right(3) + u' ' + bezeichnung.trimmed();
}

} // namespace

einTalvik::einTalvik(QWidget *parent) : SettingsPage(QStringLiteral("einTalvik"), parent)
{
    setupUi(this);
    // The order is the stored one: FZuordnung holds the index 0 to 2, while the object names count
    // from 1.
    const QStringList zuordnung{
        QStringLiteral("nächste Wiegung erhält den nächsten eingelesenen Messwert"),
        QStringLiteral("alle nicht zugeordneten Wiegungen erhalten den nächsten eingelesenen Messwert"),
        QStringLiteral("neue Wiegungen erhalten den zuletzt eingelesenen Messwert")};
    for (int i = 0; i < zuordnung.size(); ++i) {
        auto *o = new QRadioButton(zuordnung[i], frazuordnung);
        o->setObjectName(QStringLiteral("optZuordnung%1").arg(i + 1));
        zuordnungLayout->addWidget(o);
        optZuordnung << o;
    }
    // The page base's buttons close the form.
    knopfLayout->addWidget(cmdok);
    knopfLayout->addWidget(cmdschliessen);

    try {
        formularuebersetzen(this);
    } catch (const DbError &e) {
        reportError(QStringLiteral("laden"), e);
    }

    // The list texts are the scale settings window's.
    const auto t = [](const QString &nr) { return textlesen(Waage, QStringLiteral("form"), {}, nr); };
    // Position 0 is COM 1. The position is what gets stored, one less than the port's number.
    for (int i = 1; i <= 32; ++i) {
        cbocomport->addItem(QStringLiteral("COM %1").arg(i));
        cboFCom->addItem(QStringLiteral("COM %1").arg(i));
    }
    for (QComboBox *c : {cbolinks, cborechts, cboFahrtrichtung})
        c->addItems({t(QStringLiteral("3")), t(QStringLiteral("4"))});
    // Positions 1 and 2 have a fixed meaning in deviceChoice, Laden and Speichern; position 0
    // stands for neither of the two scales.
    cbowaage->addItems(
        {t(QStringLiteral("1")), QStringLiteral("FEROVIA Achslastwaage"), QStringLiteral("Waage Talvik")});
    cbokamera->addItems({t(QStringLiteral("1")), QStringLiteral("FEROVIA USB-Kamera")});
    cboFeuchteMessg->addItems({t(QStringLiteral("26")), QStringLiteral("FEROVIA Feuchtemessgerät")});
    // Filling an empty list selects its first entry. This takes the selection away, so a column
    // stored as Null shows as empty. It comes before the change handlers are connected, so none of
    // them runs.
    for (QComboBox *c : findChildren<QComboBox *>())
        c->setCurrentIndex(-1);
    fillCalibrations(QStringLiteral("Aktiv <> 0"), {});

    for (QWidget *w : std::initializer_list<QWidget *>{cbowaage, cbokamera, cboFeuchteMessg, cbolinks, cborechts,
                                                       cbocomport, cboFCom, cboFahrtrichtung, chkampeltalvik,
                                                       chkBildErstellen, txtbildordner, cmdwiegungen})
        onGotFocus(w, [this] { feldBetreten(); });
    for (QRadioButton *o : optZuordnung)
        onGotFocus(o, [this] { feldBetreten(); });
    // Reads the list anew on each entry, which also undoes the narrowing done by typing. The
    // current calibration is added by its key, so it stays in the list even when it is no longer
    // active.
    onGotFocus(cboKalibrierung, [this] {
        feldBetreten();
        QVariantList werte;
        QString where = QStringLiteral("Aktiv = 1");
        if (m_kalibrierung != 0) {
            where += QStringLiteral(" OR Lnummer = ?");
            werte << m_kalibrierung;
        }
        // Refilling empties the edit line, so its text is kept and put back afterwards.
        const QString text = cboKalibrierung->currentText();
        fillCalibrations(where, werte);
        cboKalibrierung->setEditText(text);
    });
    onLostFocus(cboKalibrierung, [this] { checkCalibration(); });
    // textEdited comes only from the user's typing. The setEditText calls in the handlers
    // therefore do not start calibrationTyped again.
    connect(cboKalibrierung->lineEdit(), &QLineEdit::textEdited, this, &einTalvik::calibrationTyped);
    for (QWidget *w : std::initializer_list<QWidget *>{cbowaage, cbokamera, cboFeuchteMessg, cbolinks, cborechts,
                                                       cbocomport, chkampeltalvik, chkBildErstellen, txtbildordner,
                                                       cboFahrtrichtung, cboKalibrierung, cboFCom})
        w->installEventFilter(this);
    for (QRadioButton *o : optZuordnung)
        o->installEventFilter(this);

    connect(cbowaage, &QComboBox::currentIndexChanged, this, &einTalvik::deviceChoice);
    connect(cbokamera, &QComboBox::currentIndexChanged, this, &einTalvik::deviceChoice);
    connect(cboFeuchteMessg, &QComboBox::currentIndexChanged, this, &einTalvik::deviceChoice);
    connect(cbolinks, &QComboBox::currentIndexChanged, this, [this] { richtung(cbolinks, cborechts); });
    connect(cborechts, &QComboBox::currentIndexChanged, this, [this] { richtung(cborechts, cbolinks); });
    // activated comes only from a choice by the user, not from the selections made in code. The
    // entry carries the key of its row as data.
    connect(cboKalibrierung, &QComboBox::activated, this, [this](int i) {
        m_kalibrierung = cboKalibrierung->itemData(i).toLongLong();
        TextAnzeigeKalibrierung(m_kalibrierung);
    });
    connect(cmdok, &QPushButton::clicked, this, &einTalvik::cmdok_Click);
    connect(cmdcomporttest, &QPushButton::clicked, this, &einTalvik::cmdcomporttest_Click);
    connect(cmdwiegungen, &QPushButton::clicked, this, &einTalvik::cmdwiegungen_Click);
    connect(cmdformat, &QPushButton::clicked, this, [this] { kameraDialog(&KameraDialogFormat); });
    connect(cmdquelle, &QPushButton::clicked, this, [this] { kameraDialog(&KameraDialogQuelle); });
    connect(cmdkomprimierung, &QPushButton::clicked, this, [this] { kameraDialog(&KameraDialogKomprimierung); });
    // Brings tabs and fields into line with the still empty lists, before Laden has run.
    deviceChoice();
}

// Replaces the list by the rows that meet `where` and leaves nothing selected. The condition is
// put into the SQL as text, so typed values belong in `werte`, which are bound. m_kalibrierung is
// left as it is.
void einTalvik::fillCalibrations(const QString &where, const QVariantList &werte)
{
    QSqlQuery q(PlantDb::plantDatabase());
    const QSignalBlocker still(cboKalibrierung);
    cboKalibrierung->clear();
    // Db::query gives back an error that counts as true when the query failed; the list then stays
    // empty.
    if (Db::query(
            q,
            QStringLiteral("SELECT Lnummer, Nummer, Bezeichnung FROM Kalibrierung WHERE %1 ORDER BY Nummer").arg(where),
            werte))
        return;
    while (q.next())
        cboKalibrierung->addItem(shownForm(q.value(1).toInt(), q.value(2).toString()), q.value(0));
    cboKalibrierung->setCurrentIndex(-1);
}

// Selects the row with this key and makes it the current calibration. When the key is not in the
// present list it returns false and changes neither the selection nor m_kalibrierung.
bool einTalvik::TextAnzeigeKalibrierung(qint64 lnummer)
{
    const int i = cboKalibrierung->findData(lnummer);
    if (i < 0)
        return false;
    m_kalibrierung = lnummer;
    const QSignalBlocker still(cboKalibrierung);
    cboKalibrierung->setCurrentIndex(i);
    return true;
}

// A name exactly as stored, else the number its first three characters read as.
void einTalvik::checkCalibration()
{
    // The refusal's message box and the focus going back leave the field again.
    if (m_checking)
        return;
    // Sets m_checking back on each way out, the early return included.
    const QScopedValueRollback guard(m_checking, true);
    // Cleared first, so a corrected entry frees OK again.
    FeldFehler = 0;
    const QString t = cboKalibrierung->currentText().trimmed();
    int gefunden = -1;
    // Position 4 is where the name begins, after three places of number and a blank. The first
    // match ends the loop, and the search by number below is then skipped.
    for (int i = 0; i < cboKalibrierung->count() && gefunden < 0; ++i)
        if (cboKalibrierung->itemText(i).mid(4).trimmed() == t)
            gefunden = i;
    bool zahl = false;
    // Typed "12" looks for number 12 and "2.6" for 3, since the value is rounded.
    const int n = qRound(t.left(3).trimmed().toDouble(&zahl));
    // A text that does not begin with a number looks for number 0, so "Sand" without a matching
    // name finds the row numbered 0 if the list has one.
    for (int i = 0; i < cboKalibrierung->count() && gefunden < 0; ++i)
        if (cboKalibrierung->itemText(i).left(3).trimmed().toInt() == (zahl ? n : 0))
            gefunden = i;
    if (gefunden >= 0) {
        TextAnzeigeKalibrierung(cboKalibrierung->itemData(gefunden).toLongLong());
        return;
    }
    // Stays at 1 until a later check of the field passes; cmdok_Click does nothing as long as it
    // is set.
    FeldFehler = 1;
    const QString e = QStringLiteral("cboKalibrierung");
    dialogs().message(text(e, {}, QStringLiteral("1")) + QStringLiteral("\n\n") + text(e, {}, QStringLiteral("2")),
                      MessageTitle(1), Dialogs::Icon::Critical);
    cboKalibrierung->setFocus(Qt::OtherFocusReason);
}

void einTalvik::calibrationTyped(const QString &text)
{
    const QString t = text.trimmed();
    // The first character decides how the entry is searched: a digit leaves the list alone and the
    // number is resolved on leaving, anything else narrows by name. The choice holds while more is
    // typed and is made again when the text is back to one character.
    if (t.size() == 1)
        m_searchByName = !(t.at(0) >= u'0' && t.at(0) <= u'9');
    if (!m_searchByName)
        return;
    // setEditText puts the cursor at the end; without this, typing in the middle of a name would
    // jump there.
    const int cursor = cboKalibrierung->lineEdit()->cursorPosition();
    // The typed text is bound as a prefix pattern. The ESCAPE clause names the character that
    // makes a typed % or _ count as itself.
    fillCalibrations(QStringLiteral("Aktiv <> 0 AND Bezeichnung LIKE ? ESCAPE '\\'"), {Db::likePrefixPattern(t)});
    cboKalibrierung->setEditText(text);
    cboKalibrierung->lineEdit()->setCursorPosition(cursor);
}

// Gives the next field for Enter, or null when there is none. Three cases depend on the state of
// the page and come first; the rest is a fixed chain.
QWidget *einTalvik::enterSuccessor(QWidget *von) const
{
    if (von == cborechts)
        return cmdok->isEnabled() ? static_cast<QWidget *>(cmdok) : cmdschliessen;
    // Enter goes to the ticked option, so the group is entered where its choice stands. With none
    // ticked there is no target.
    if (von == cboFCom) {
        for (QRadioButton *o : optZuordnung)
            if (o->isChecked())
                return o;
        return nullptr;
    }
    // The cast gives null for other widgets, and null is not in the list.
    if (optZuordnung.contains(qobject_cast<QRadioButton *>(von)))
        return cmdok;
    const QHash<QWidget *, QWidget *> kette{{cbowaage, cbokamera},
                                            {cbokamera, cboFeuchteMessg},
                                            {cboFeuchteMessg, cbolinks},
                                            {cbolinks, cborechts},
                                            {cbocomport, chkampeltalvik},
                                            {chkampeltalvik, cbolinks},
                                            {chkBildErstellen, txtbildordner},
                                            {txtbildordner, cmdok},
                                            {cboFahrtrichtung, cboKalibrierung},
                                            {cboKalibrierung, cboFCom}};
    // A widget outside the chain gives null, the default value of the hash.
    return kette.value(von);
}

bool einTalvik::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return SettingsPage::eventFilter(watched, event);
    const auto *k = static_cast<QKeyEvent *>(event);
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    // While Enter does not act as Tab it presses OK from any of the watched fields. With OK
    // disabled the key goes on to the base class.
    if (enter && g().EnterAlsTab != 1 && cmdok->isEnabled()) {
        // OK is the page's default button.
        cmdok->click();
        return true;
    }
    if (enter && g().EnterAlsTab == 1) {
        // The key is dropped even where it leads nowhere.
        if (QWidget *ziel = enterSuccessor(qobject_cast<QWidget *>(watched))) {
            // A target on another page brings its page to the front.
            for (int i = 0; i < tabTalvik->count(); ++i)
                if (tabTalvik->widget(i)->isAncestorOf(ziel))
                    tabTalvik->setCurrentIndex(i);
            ziel->setFocus(Qt::TabFocusReason);
        }
        return true;
    }
    // Backspace over a completed part takes that part and one typed character.
    if (watched == cboKalibrierung && k->key() == Qt::Key_Backspace && cboKalibrierung->lineEdit()->hasSelectedText())
        cboKalibrierung->lineEdit()->del();
    // Reached by Backspace as well: the selection is gone by then, and the ordinary handling of
    // the key removes the typed character before it.
    return SettingsPage::eventFilter(watched, event);
}

// Works from the current selections alone, so it can be called at any time and in any order. Scale
// 1 locks the directions and the camera list, scale 2 opens tab 1. Tab 2 follows the camera list
// and tab 3 the moisture meter. An empty list counts as position -1 and opens nothing.
void einTalvik::deviceChoice()
{
    const int waage = cbowaage->currentIndex();
    tabTalvik->setTabEnabled(1, waage == 2);
    fraRichtung->setEnabled(waage != 1);
    cbokamera->setEnabled(waage != 1);
    tabTalvik->setTabEnabled(2, cbokamera->currentIndex() == 1);
    tabTalvik->setTabEnabled(3, cboFeuchteMessg->currentIndex() == 1);
}

// The two directions always differ; setting the other list runs its handler, which finds it
// already done.
void einTalvik::richtung(QComboBox *gewaehlt, QComboBox *andere)
{
    const int ziel = gewaehlt->currentIndex() == 0 ? 1 : 0;
    // Ends the mutual calls: choosing 0 on the left sets the right to 1, whose handler wants 0 on
    // the left and finds it there.
    if (andere->currentIndex() != ziel)
        andere->setCurrentIndex(ziel);
}

// Reads both rows before it sets a field, so a failure in either leaves the page as it was. f
// carries the first error, and each later step is skipped once it is set.
void einTalvik::Laden()
{
    const QSqlDatabase db = PlantDb::plantDatabase();
    QSqlQuery w(db), e(db);
    DbError f = Db::query(w, QStringLiteral("SELECT * FROM EinstellungenWaage ORDER BY rowid LIMIT 1"));
    // A table without a row is no SQL error, so it is turned into one here.
    if (!f && !w.next())
        f = DbError::make(DbError::Kind::Other, 3021, QStringLiteral("Kein aktueller Datensatz."));
    if (!f)
        f = Db::query(e, QStringLiteral("SELECT * FROM Einstellungen ORDER BY rowid LIMIT 1"));
    if (!f && !e.next())
        f = DbError::make(DbError::Kind::Other, 3021, QStringLiteral("Kein aktueller Datensatz."));
    if (f) {
        reportError(QStringLiteral("laden"), f);
        return;
    }
    setIndexOf(cboFeuchteMessg, w.value(QStringLiteral("Feuchtemessg")));
    setIndexOf(cbokamera, w.value(QStringLiteral("kamera")));
    setIndexOf(cboFahrtrichtung, w.value(QStringLiteral("FFahrtrichtung")));
    // Goes through the calibration list, which the constructor has filled by now.
    if (!w.value(QStringLiteral("FKalibrierung")).isNull())
        TextAnzeigeKalibrierung(w.value(QStringLiteral("FKalibrierung")).toLongLong());
    const QVariant z = w.value(QStringLiteral("FZuordnung"));
    // Only 0 to 2 name an option; another value leaves the group as it is.
    if (!z.isNull() && z.toInt() >= 0 && z.toInt() < optZuordnung.size())
        optZuordnung[z.toInt()]->setChecked(true);
    setIndexOf(cboFCom, w.value(QStringLiteral("FComPort")));

    // With both flags set the axle-load scale wins, as it does in the weighing window: the page
    // shows the scale the plant weighs with, and an OK keeps it.
    const QVariant talvik = e.value(QStringLiteral("TalvikVerwenden"));
    const QVariant ferovia = e.value(QStringLiteral("Feroviaverwenden"));
    if (!talvik.isNull() && !ferovia.isNull() && talvik.toInt() == 0 && ferovia.toInt() == 0)
        cbowaage->setCurrentIndex(0);
    // The order decides: with both flags at 1 the list goes to 2 here and to 1 in the next step.
    if (!talvik.isNull() && talvik.toInt() == 1)
        cbowaage->setCurrentIndex(2);
    if (!ferovia.isNull() && ferovia.toInt() == 1)
        cbowaage->setCurrentIndex(1);
    if (!e.value(QStringLiteral("talvikampelverwenden")).isNull())
        chkampeltalvik->setChecked(e.value(QStringLiteral("talvikampelverwenden")).toInt() != 0);
    setIndexOf(cbocomport, e.value(QStringLiteral("Comporttalvik")));
    // Setting one side makes richtung turn the other, so the right side, set last, decides. Stored
    // 0 and 0 first give left 0 and right 1; then the right goes to 0 and the left to 1.
    setIndexOf(cbolinks, e.value(QStringLiteral("TalvikRichtunglinks")));
    setIndexOf(cborechts, e.value(QStringLiteral("TalvikRichtungrechts")));
    if (!e.value(QStringLiteral("TalvikBildErstellen")).isNull())
        chkBildErstellen->setChecked(e.value(QStringLiteral("TalvikBildErstellen")).toInt() != 0);
    if (!e.value(QStringLiteral("TalvikBildPfad")).isNull())
        txtbildordner->setText(e.value(QStringLiteral("TalvikBildPfad")).toString());
    // A list whose position did not change sends no signal, so the tabs are set once more from the
    // final state.
    deviceChoice();
}

// Lists the columns Speichern can write, FZuordnung included, which is written only when an option
// is ticked. A column added there belongs here too.
QList<LoadedRecord::Part> einTalvik::settingsParts() const
{
    return {{.table = QStringLiteral("EinstellungenWaage"),
             .columns = {QStringLiteral("Bildpfad"), QStringLiteral("Feuchtemessg"), QStringLiteral("kamera"),
                         QStringLiteral("FFahrtrichtung"), QStringLiteral("FKalibrierung"), QStringLiteral("FComPort"),
                         QStringLiteral("FZuordnung")},
             .wholeTable = true},
            {.table = QStringLiteral("Einstellungen"),
             .columns = {QStringLiteral("Comporttalvik"), QStringLiteral("talvikampelverwenden"),
                         QStringLiteral("TalvikRichtunglinks"), QStringLiteral("TalvikRichtungrechts"),
                         QStringLiteral("TalvikBildErstellen"), QStringLiteral("TalvikBildPfad"),
                         QStringLiteral("TalvikVerwenden"), QStringLiteral("Feroviaverwenden")},
             .wholeTable = true}};
}

// Does nothing when the page is unchanged or not on show. Columns and values are gathered in pairs
// of lists first, then both rows are written together.
void einTalvik::Speichern()
{
    if (SpeicherStatus == 0 || !isVisible())
        return;
    QStringList wSpalten{QStringLiteral("Bildpfad = ?"),      QStringLiteral("Feuchtemessg = ?"),
                         QStringLiteral("kamera = ?"),        QStringLiteral("FFahrtrichtung = ?"),
                         QStringLiteral("FKalibrierung = ?"), QStringLiteral("FComPort = ?")};
    // The values stand in the order of wSpalten, as the placeholders are filled by position. A
    // calibration key of 0 means none and is written as Null. The picture folder goes into both
    // rows, here as Bildpfad and below as TalvikBildPfad.
    QVariantList wWerte{txtbildordner->text(),
                        cboFeuchteMessg->currentIndex(),
                        cbokamera->currentIndex(),
                        cboFahrtrichtung->currentIndex(),
                        m_kalibrierung ? QVariant(m_kalibrierung) : QVariant(QMetaType::fromType<qint64>()),
                        cboFCom->currentIndex()};
    // With no option ticked the column is left out and keeps its stored value.
    for (int i = 0; i < optZuordnung.size(); ++i)
        if (optZuordnung[i]->isChecked()) {
            wSpalten << QStringLiteral("FZuordnung = ?");
            wWerte << i;
        }
    QStringList eSpalten{QStringLiteral("Comporttalvik = ?"),       QStringLiteral("talvikampelverwenden = ?"),
                         QStringLiteral("TalvikRichtunglinks = ?"), QStringLiteral("TalvikRichtungrechts = ?"),
                         QStringLiteral("TalvikBildErstellen = ?"), QStringLiteral("TalvikBildPfad = ?")};
    QVariantList eWerte{cbocomport->currentIndex(), chkampeltalvik->isChecked() ? 1 : 0,   cbolinks->currentIndex(),
                        cborechts->currentIndex(),  chkBildErstellen->isChecked() ? 1 : 0, txtbildordner->text()};
    // At most one flag becomes 1: position 2 writes 1 and 0, position 1 writes 0 and 1, position 0
    // writes 0 twice. With no selection both columns keep what they hold.
    if (const int waage = cbowaage->currentIndex(); waage >= 0) {
        eSpalten << QStringLiteral("TalvikVerwenden = ?") << QStringLiteral("Feroviaverwenden = ?");
        eWerte << (waage == 2 ? 1 : 0) << (waage == 1 ? 1 : 0);
    }

    // Both rows or neither.
    // The commit can fail too (another workstation reads the plant longer than a save waits):
    // then nothing is stored and the page stays changed.
    const QSqlDatabase db = PlantDb::plantDatabase();
    // The second row is tried only when the first went well. The error the lambda returns, or one
    // from the save itself, arrives in f.
    if (const DbError f = saveSettings(db, [&] {
            DbError e = PageControls::settingsRowUpdate(db, QStringLiteral("EinstellungenWaage"), wSpalten, wWerte);
            if (!e)
                e = PageControls::settingsRowUpdate(db, QStringLiteral("Einstellungen"), eSpalten, eWerte);
            return e;
        })) {
        reportError(QStringLiteral("speichern"), f);
        return;
    }
    // Comes after the save, so the shared scale settings take up the new values without a restart.
    EinstellungenLaden(db, scaleSettings());
    SpeicherStatus = 0;
    SpeicherStatusSetzen();
}

// Runs no check of its own; it relies on the result checkCalibration left when the calibration
// field was last left.
void einTalvik::cmdok_Click()
{
    if (FeldFehler != 1)
        Speichern();
}

// Tries the port now selected in the list, whether or not it has been saved. fromListPosition
// turns the position into a port, and a failure comes as a DeviceError whose number and text go
// into the message.
void einTalvik::cmdcomporttest_Click()
{
    PortLine com;
    try {
        VorluxTelegramm::testPort(com, SerialPorts::fromListPosition(cbocomport->currentIndex()));
    } catch (const DeviceError &e) {
        dialogs().message(
            textlesen(objectName(), QStringLiteral("cmdcomporttest"), {}, QStringLiteral("fehler"), e.number, e.text),
            MessageTitle(2), Dialogs::Icon::Critical);
    }
}

// Hands over the folder field itself; Speichern later stores whatever text stands in it.
void einTalvik::cmdwiegungen_Click()
{
    const QString e = QStringLiteral("cmdwiegungen");
    PageControls::bildordnerWaehlen(txtbildordner, text(e, {}, QStringLiteral("1")), text(e, {}, QStringLiteral("2")));
}

// Serves the three camera buttons, which differ only in the dialog function passed in. They share
// one message, kept under the name of the format button.
void einTalvik::kameraDialog(bool (*dialog)(CaptureView *))
{
    const QString e = QStringLiteral("cmdformat");
    PageControls::kameraDialog(
        text(e, {}, QStringLiteral("1")) + QStringLiteral("\n\n") + text(e, {}, QStringLiteral("2")), dialog);
}

// Has to run before the navigator is asked for this page by its key. The page is made only when
// the factory is called, and its parent then owns it. The return type is spelled out because the
// lambda would otherwise return an einTalvik pointer.
void talvikSeiteRegistrieren()
{
    SettingsNavigatorHost::registerPage(QStringLiteral("Waage-Talwek"),
                                        [](QWidget *parent) -> QWidget * { return new einTalvik(parent); });
}
