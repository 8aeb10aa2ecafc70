/*
 * Shows the plant's document defaults and writes them back: one row of Einstellungen and 26 rows
 * of Einstellungformulare. The constructor builds the slot rows, connects the focus handlers and
 * fills the lists; Laden then only selects stored values in them, so the lists must be there
 * first. OK runs kontrollieren and goes on to Speichern unless Fehler is 1. Kontrolle and Fehler
 * live in zustand, which bindung hands to the look-up families, so a refusal inside a family is
 * seen here too. A slot has one index i in slotList and in the three widget lists, and its table
 * row has nummer i + 1.
 */
#include "einst.h"

#include "common/datacontrol.h"
#include "common/numbers.h"
#include "common/plantdb.h"
#include "common/sqlidentifier.h"
#include "common/steps.h"
#include "common/texte.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/globals.h"
#include "platform/numberederror.h"
#include "plant/upgrade.h"
#include "reports/druckerslots.h"
#include "ui/formularuebersetzen.h"
#include "ui/lookupcombo.h"
#include "ui/reportauswahl.h"
#include "ui/waitcursor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QTabWidget>
#include <QVBoxLayout>

// refuseCopies joins the two lines with a blank line between them.
const QStringList Einst::KopienMeldung{QStringLiteral("Sie haben eine ungültige Kopienanzahl eingegeben."),
                                       QStringLiteral("Geben Sie eine Zahl zwischen 0 und 99 ein.")};
const QString Einst::LadenFehler = QStringLiteral("Fehler %1 beim Laden der Einstellungen.\n\n%2.");
const QString Einst::SpeichernFehler = QStringLiteral("Fehler %1 beim Speichern der Einstallungen.\n\n%2.");

namespace {

// The slots' document kinds, three print lines each, then contracts and weighings with one; the
// text a report template's name must contain to be offered for the slot.
struct Slotgruppe
{
    // The texts of this table are UTF-8 bytes and hold umlauts, so slotList converts them with
    // fromUtf8.
    const char *beleg;
    const char *bericht;
    // Number of print lines; each line becomes a slot of its own.
    int zeilen;
    int reiter; // 1 "Formular Intern", 2 "Formulare Verkauf", 3 "Formulare Zukauf"
};
// The order is part of the stored data: the position after expansion is nummer - 1, so a group put
// in the middle would shift the rows of all later slots. The lines must add up to Formularslots: 8
// groups of 3 and 2 of 1 make 26. The tab numbers need not rise with the order; the last two
// groups go to tab 1.
constexpr Slotgruppe Slotgruppen[] = {
    {"Angebote", "Vorgänge_Angebote_Formular", 3, 2},
    {"Reservierungen", "Vorgänge_Reservierungen_Formular", 3, 2},
    {"Bestellungen", "Vorgänge_Bestellungen_Formular", 3, 2},
    {"Lieferscheine", "Vorgänge_Lieferscheine_Formular", 3, 2},
    {"Rechnungen", "Vorgänge_Rechnungen_Formular", 3, 2},
    {"Lieferantenbestellungen", "Vorgänge_Lieferantenbestellungen_Formular", 3, 3},
    {"Eingangslieferscheine", "Vorgänge_Eingangslieferscheine_Formular", 3, 3},
    {"Eingangsrechnungen", "Vorgänge_Eingangsrechnungen_Formular", 3, 3},
    {"Verträge", "Vorgänge_Vertrag_Formular", 1, 1},
    {"Wiegungen", "Vorgänge_Wiegungen_Formular", 1, 1},
};

// One print line of a document kind, the unit that has its own report form, copies and printer.
struct Slot
{
    QString beleg;
    QString bericht;
    int zeile;
    int reiter;
};

QList<Slot> slotList()
{
    QList<Slot> out;
    for (const Slotgruppe &g : Slotgruppen)
        for (int z = 1; z <= g.zeilen; ++z)
            out << Slot{QString::fromUtf8(g.beleg), QString::fromUtf8(g.bericht), z, g.reiter};
    return out;
}

// The catalogue look-ups: the active rows and the built-in one, the row the field names besides
// when it is entered; a typed name narrows them with the old engine's wildcards; resolved by name,
// then by the number in the first three characters.
LookupFamily katalog(const QString &tabelle, const QString &zeile1, const QString &zeile2)
{
    LookupFamily f;
    f.tabelle = tabelle;
    f.numberColumnName = QStringLiteral("Nummer");
    f.nameColumnName = QStringLiteral("Bezeichnung");
    f.sortOrder = QStringLiteral("Nummer");
    f.searchOrder = QStringLiteral("Nummer");
    // No key placeholder here: the constructor fills this first list before Laden has put a key
    // into the field.
    f.neuBedingung = QStringLiteral("aktiv <> 0");
    // The bound key keeps a row in the list that has been made inactive but is still the one
    // stored.
    f.oeffnenBedingung = QStringLiteral("aktiv = -1 or aktiv = 1 or lnummer = ?");
    f.suchenBedingung = QStringLiteral("aktiv = -1 or aktiv = 1");
    f.anzeige = LookupFamily::Anzeige::N3;
    f.secondKey = LookupFamily::SecondKey::Number3Rounded;
    f.armed = LookupFamily::Armed::ClearWindow;
    f.jetMuster = true;
    f.messageFixed = {zeile1, zeile2};
    return f;
}

// The addresses of one role and the built-in one; a typed name line narrows them; resolved by the
// name line, then by the short name up to the first blank.
LookupFamily adressen(const QString &rolle)
{
    LookupFamily f;
    f.tabelle = QStringLiteral("Kunden");
    f.numberColumnName = QStringLiteral("Kürzel");
    f.nameColumnName = QStringLiteral("Namenszeile");
    f.sortOrder = QStringLiteral("Kürzel");
    f.searchOrder = QStringLiteral("Kürzel");
    // "+aktiv" keeps the index of the states out of the plan: the first rows of a list by short name
    // then come along its index, where that index would read every address of the role and sort
    // them for each chunk. A typed name is still looked for among the role's rows by that index.
    // The employees are few among many customers: their list is the condition of their own index,
    // which holds them alone in the order of their short names.
    f.neuBedingung = rolle == u"ZuordnungMitarbeiter" ? Upgrade::staffCondition()
                                                      : QStringLiteral("+aktiv = -1 or (%1 = 1 and +aktiv = 1)").arg(rolle);
    f.oeffnenBedingung = QStringLiteral("+aktiv = -1 or (+aktiv = 1 and %1 = 1) or lnummer = ?").arg(rolle);
    f.suchenBedingung = QStringLiteral("aktiv = -1 or (%1 = 1 and aktiv = 1)").arg(rolle);
    f.anzeige = LookupFamily::Anzeige::KN;
    f.secondKey = LookupFamily::SecondKey::Kuerzel;
    f.armed = LookupFamily::Armed::ClearWindow;
    f.jetMuster = true;
    // The addresses grow with the plant: read as the list is shown.
    f.longList = true;
    f.messageFixed = {QStringLiteral("Sie haben einen ungültigen Kunden eingegeben."),
                      QStringLiteral("Geben Sie das Kürzel bzw. den Namen eines Kunden ein oder wählen Sie aus der "
                                     "Liste einen Kunden aus.")};
    return f;
}

// The column of the settings row each look-up field stands for, by Einst::Nachschlag.
constexpr const char *KeyColumns[] = {"preisliste", "steuergruppe", "zahlungsziel",   "Standort",
                                      "Vertreter",  "Tour",         "Bankverbindung", "Kassakunde"};

// Serves for a settings row that is missing on reading and for an UPDATE that touched no row, so
// both end in the same failure messages.
DbError noRowError()
{
    return DbError::make(DbError::Kind::Other, 3021, QStringLiteral("Kein aktueller Datensatz"));
}

// Qt reports the main key as Key_Return and the one on the number pad as Key_Enter.
bool isEnter(const QKeyEvent *k)
{
    return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
}

} // namespace

Einst::Einst(QWidget *parent) : SettingsPage(QStringLiteral("Einst"), parent)
{
    setupUi(this);
    // By Nachschlag.
    m_cbo = {cbopreisliste, cbosteuergruppe, cbozahlungsziel, cbostandort, cbovertreter, cbotour, cbobankverbindung,
             cbokassakunde};
    // Builds a catalogue family with its refusal text. For "Touren" the first line becomes "Sie
    // haben eine ungültige Tour eingegeben."; in the second line `einer` fills %1 and `welche`
    // fills %2.
    auto k = [](const char *tabelle, const char *art, const char *welche, const char *einer) {
        return katalog(QString::fromUtf8(tabelle),
                       QStringLiteral("Sie haben %1 eingegeben.").arg(QString::fromUtf8(art)),
                       QStringLiteral("Geben Sie die Nummer bzw. die Bezeichnung %1 ein oder wählen Sie aus der Liste "
                                      "%2 aus.")
                           .arg(QString::fromUtf8(einer), QString::fromUtf8(welche)));
    };
    // Must stand in the order of the enum Nachschlag, like m_cbo, m_dat and KeyColumns: all four
    // are read with the same index, and a swapped entry would store one field's key in another's
    // column.
    m_familie = {
        k("Preislisten", "eine ungültige Preisliste", "eine Preisliste", "einer Preisliste"),
        k("Steuergruppen", "eine ungültige Steuergruppe", "eine Steuergruppe", "einer Steuergruppe"),
        k("Zahlungsziele", "ein ungültiges Zahlungsziel", "ein Zahlungsziel", "eines Zahlungsziels"),
        k("Standorte", "einen ungültigen Standort", "einen Standort", "eines Standortes"),
        adressen(QStringLiteral("ZuordnungMitarbeiter")),
        k("Touren", "eine ungültige Tour", "eine Tour", "einer Tour"),
        k("Bankverbindungen", "eine ungültige Bankverbindung", "eine Bankverbindung", "einer Bankverbindung"),
        adressen(QStringLiteral("ZuordnungKunde")),
    };
    for (int n = 0; n < NachschlagAnzahl; ++n) {
        LookupCombo *cbo = m_cbo[n];
        // The name is the combo's with its first three letters exchanged, so cbotour gets dattour.
        // The page is the parent and deletes the control.
        auto *dat = new DataControl(QStringLiteral("dat") + cbo->objectName().mid(3), this);
        cbo->setDataControl(dat);
        if (n == Kassakunde)
            cbo->setColumns({QStringLiteral("Kürzel"), QStringLiteral("Namenszeile"), QStringLiteral("Straße"),
                             QStringLiteral("Plz"), QStringLiteral("Ort"), QStringLiteral("Namezusatz"),
                             QStringLiteral("Branche")});
        else if (n == Vertreter)
            cbo->setColumns({QStringLiteral("Kürzel"), QStringLiteral("Namenszeile")});
        else
            cbo->setColumns({QStringLiteral("Nummer"), QStringLiteral("Bezeichnung")});
        if (n == Kassakunde)
            cbo->setColumnCaption(QStringLiteral("Namenszeile"), QStringLiteral("Name"));
        cbo->setListField(QStringLiteral("Bezeichnung"));
        m_dat << dat;
    }

    // The slot tabs, by Slotgruppe::reiter.
    const QList<QGridLayout *> reiter{slotsIntern, slotsVerkauf, slotsZukauf};
    const QList<Slot> s = slotList();
    // Runs to Formularslots and indexes s directly, so slotList must give at least that many
    // entries.
    for (int i = 0; i < Formularslots; ++i) {
        // The tab numbers of the table count from 1, the list of layouts from 0.
        QGridLayout *g = reiter[s[i].reiter - 1];
        QWidget *seite = g->parentWidget();
        // Read once before the four widgets are added, so that they share one new row; adding the
        // first already raises rowCount.
        const int r = g->rowCount();
        auto *beleg = new QLabel(s[i].zeile == 1 ? s[i].beleg : QString(), seite);
        beleg->setObjectName(QStringLiteral("Beleg_%1").arg(i));
        auto *bericht = new QComboBox(seite);
        bericht->setObjectName(QStringLiteral("cboLLFilter_%1").arg(i));
        bericht->setMinimumContentsLength(28);
        auto *kopien = new QLineEdit(seite);
        kopien->setObjectName(QStringLiteral("txtkopien_%1").arg(i));
        kopien->setMaxLength(4);
        kopien->setAlignment(Qt::AlignRight);
        kopien->setMaximumWidth(48);
        // Lets a minus and up to three digits be typed, four characters as in setMaxLength. So -5
        // or 150 can be entered; the range 0 to 99 is checked only when the field is left.
        kopien->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?\\d{0,3}")), kopien));
        auto *drucker = new QComboBox(seite);
        drucker->setObjectName(QStringLiteral("cboDrucker_%1").arg(i));
        drucker->setMinimumContentsLength(22); // "kein Drucker vorhanden" whole
        g->addWidget(beleg, r, 0);
        g->addWidget(bericht, r, 1);
        g->addWidget(kopien, r, 2);
        g->addWidget(drucker, r, 3);
        // Appended in slot order, which makes i the index of the same slot in all three lists.
        cboLLFilter << bericht;
        txtkopien << kopien;
        cboDrucker << drucker;
    }
    // The row behind the last one takes the spare height, so the slot rows stay together at the
    // top of the tab.
    for (QGridLayout *g : reiter)
        g->setRowStretch(g->rowCount(), 1);

    // The page base's buttons close the form.
    knopfLayout->addWidget(cmdok);
    knopfLayout->addWidget(cmdschliessen);
    connect(cmdok, &QPushButton::clicked, this, &Einst::cmdok_Click);

    // Events.
    for (int n = 0; n < NachschlagAnzahl; ++n) {
        // Captured by value in the handlers below, because n changes with the loop.
        const auto art = Nachschlag(n);
        LookupCombo *cbo = m_cbo[n];
        onGotFocus(cbo, [this, art] { lookupGotFocus(art); });
        onLostFocus(cbo, [this, art] { lookupLostFocus(art); });
        // Typing narrows the list through Search; picking a row takes its key over through Take.
        connect(cbo, &LookupCombo::userTextChanged, this, [this, art] { m_familie[art].Search(bindung(art)); });
        connect(cbo, &LookupCombo::rowChosen, this, [this, art] { m_familie[art].Take(bindung(art)); });
        // Backspace takes away what completing the text added, before its own character.
        connect(cbo, &LookupCombo::keyDown, cbo, [cbo](int key, Qt::KeyboardModifiers) {
            if (key == Qt::Key_Backspace)
                cbo->deleteSelectedText();
        });
        // The filter sits on the inner line edit, so enterSuccessor is given that line edit and
        // not the combo around it.
        cbo->lineEdit()->installEventFilter(this);
    }
    for (QCheckBox *c : {chkmahnen, chkVerkaufRe, chkVerkaufLe, chkZukaufLe, chkZukaufRe}) {
        onGotFocus(c, [this] { fieldGotFocus(); });
        // A switch has nothing to check on leaving; it only arms the check again for the next
        // copies field.
        onLostFocus(c, [this] { Kontrolle = 1; });
        c->installEventFilter(this);
    }
    for (int i = 0; i < Formularslots; ++i) {
        for (QWidget *w : {static_cast<QWidget *>(cboLLFilter[i]), static_cast<QWidget *>(cboDrucker[i])}) {
            onGotFocus(w, [this] { fieldGotFocus(); });
            onLostFocus(w, [this] { Kontrolle = 1; });
            w->installEventFilter(this);
        }
        onGotFocus(txtkopien[i], [this] { fieldGotFocus(); });
        // Unlike the two lists of the slot, the copies field is checked when it is left.
        onLostFocus(txtkopien[i], [this, i] { txtkopien_LostFocus(i); });
        txtkopien[i]->installEventFilter(this);
    }

    // Loading: the translation, the first lists, the choosers, the first tab; the stored values
    // follow when the page shows.
    try {
        formularuebersetzen(this);
        const QSqlDatabase db = PlantDb::databaseOrError();
        for (int n = 0; n < NachschlagAnzahl; ++n) {
            // The data control gets its database before the family works with it through the
            // binding.
            m_dat[n]->setDatabase(db);
            m_familie[n].NewList(bindung(Nachschlag(n)));
        }
        // This call and the ones before it throw on a database failure; the rest of the filling is
        // then skipped, one message is shown and the page still opens.
        DruckerAuswahlFuellen();
        FormularAuswahlFuellen();
    } catch (const DbError &e) {
        dialogs().message(LadenFehler.arg(e.code).arg(e.text), MessageTitle(2), Dialogs::Icon::Critical);
    }
    tabeinstellungen->setCurrentIndex(0);
}

Einst::~Einst() = default;

// The one source for the switches' columns: Laden, Speichern and settingsParts all go through it,
// so a switch added here is read, written and declared alike.
QList<std::pair<QCheckBox *, QString>> Einst::switchColumns() const
{
    return {{chkVerkaufRe, QStringLiteral("LagerbewegungVerkaufRechnung")},
            {chkVerkaufLe, QStringLiteral("LagerbewegungVerkaufLieferschein")},
            {chkZukaufRe, QStringLiteral("LagerbewegungZukaufRechnung")},
            {chkZukaufLe, QStringLiteral("LagerbewegungZukaufLieferschein")},
            {chkmahnen, QStringLiteral("Mahnen")}};
}

// Put together anew at each call from pointers into the page; it owns nothing. The casts are
// needed because the method is const while the families change the page and its flags through the
// binding.
LookupBinding Einst::bindung(Nachschlag n) const
{
    LookupBinding b;
    b.combo = m_cbo[n];
    b.data = m_dat[n];
    b.window = const_cast<Einst *>(this);
    // Points at zustand itself. That is how kontrollieren, which reads Fehler right after a
    // family's check, sees the family's result.
    b.editState = const_cast<EditState *>(&zustand);
    // The address look-ups bring their tab forward before they refuse; the catalogues do not.
    if (n == Vertreter || n == Kassakunde)
        b.tab = tabeinstellungen;
    return b;
}

int Einst::textanzeige(Nachschlag n, qint64 key)
{
    return m_familie[n].Anzeigen(key, bindung(n));
}

// Fills the printer list of every slot from one reading of the printer names. Throws a DbError
// when that reading fails, before any list is touched.
void Einst::DruckerAuswahlFuellen()
{
    QStringList bezeichnungen;
    if (const DbError e = Druckerslots::bezeichnungen(PlantDb::databaseOrError(), &bezeichnungen))
        throw e;
    for (int i = 0; i < Formularslots; ++i) {
        // Holds back the list's signals while it is emptied and filled.
        const QSignalBlocker still(cboDrucker[i]);
        cboDrucker[i]->clear();
        // The slot number passed here counts from 1. The list's order matters: Speichern stores
        // the position of the chosen entry, not its text.
        for (const Druckerslots::Eintrag &e : Druckerslots::liste(bezeichnungen, Druckerslots::ersteZeile(i + 1)))
            cboDrucker[i]->addItem(e.text);
        // A combo box selects the first entry added to an empty list. Without this line a slot
        // with nothing stored would show that printer, and Speichern would store it as position 0.
        cboDrucker[i]->setCurrentIndex(-1);
    }
}

void Einst::FormularAuswahlFuellen()
{
    const QList<Slot> s = slotList();
    // Made once and handed to all slots instead of being set up 26 times.
    const ReportFolders ordner;
    for (int i = 0; i < Formularslots; ++i) {
        const QSignalBlocker still(cboLLFilter[i]);
        int index = i + 1;
        // The slot's `bericht` selects the templates offered. Whether a slot is a first line
        // matters here as it does for the printers, only that the flag is passed negated.
        ReportAuswahlFuellen(this, s[i].bericht, QString(), index, !Druckerslots::ersteZeile(i + 1), false, ordner);
    }
}

// Puts the stored values into the filled lists. It stops at the first database error or missing
// row; the fields set up to then keep their new values.
void Einst::Laden()
{
    try {
        const QSqlDatabase db = PlantDb::databaseOrError();
        QSqlQuery q(db);
        // The row with the lowest rowid is the settings row; Speichern addresses the same one with
        // min(rowid).
        if (const DbError e = Db::query(q, QStringLiteral("SELECT * FROM Einstellungen ORDER BY rowid LIMIT 1")))
            throw e;
        if (!q.next())
            throw noRowError();
        // A key or a slot value that cannot be shown leaves its field as it was; a switch stored as
        // Null shows unticked, as the page shows it before anything is clicked (so a cancel shows no
        // tick that was given up).
        for (Nachschlag n :
             {Kassakunde, Preisliste, Steuergruppe, Zahlungsziel, Standort, Vertreter, Tour, Bankverbindung}) {
            // Read by column name, so the order of the table's columns does not matter.
            const QVariant v = q.value(QString::fromUtf8(KeyColumns[n]));
            if (!v.isNull())
                textanzeige(n, v.toLongLong());
        }
        // Any number but 0 ticks the switch, -1 as well as 1; Speichern writes 1 for a tick.
        for (const auto &[c, spalte] : switchColumns())
            c->setChecked(q.value(spalte).toInt() != 0);

        // The column names mislead: `Drucker` holds the name of the report form and `formular` the
        // position in the printer list. Speichern writes them the same way round, so both places
        // must change together.
        QSqlQuery f(db);
        if (const DbError e = Db::query(f, QStringLiteral("SELECT Drucker, Kopien, formular FROM Einstellungformulare "
                                                          "ORDER BY nummer")))
            throw e;
        // The rows are taken by position, while Speichern finds them by nummer = i + 1. The two
        // agree as long as nummer runs from 1 to 26 without a gap.
        for (int i = 0; i < Formularslots; ++i) {
            if (!f.next())
                throw noRowError();
            // The stored name must match an entry exactly, upper and lower case included;
            // otherwise the selection stays as it was.
            if (!f.isNull(0))
                if (const int at =
                        cboLLFilter[i]->findText(f.value(0).toString(), Qt::MatchExactly | Qt::MatchCaseSensitive);
                    at >= 0) {
                    const QSignalBlocker still(cboLLFilter[i]);
                    cboLLFilter[i]->setCurrentIndex(at);
                }
            if (!f.isNull(1))
                txtkopien[i]->setText(QString::number(f.value(1).toInt()));
            // A position outside the present list is passed over: with 4 entries 0 to 3 are
            // selected, 4 and -1 are not.
            if (!f.isNull(2))
                if (const int p = f.value(2).toInt(); p >= 0 && p < cboDrucker[i]->count()) {
                    const QSignalBlocker still(cboDrucker[i]);
                    cboDrucker[i]->setCurrentIndex(p);
                }
        }
    } catch (const DbError &e) {
        dialogs().message(LadenFehler.arg(e.code).arg(e.text), MessageTitle(2), Dialogs::Icon::Critical);
    }
}

// Repeats the checks the fields make on being left, because OK can be reached without leaving each
// of them. It stops at the first refusal with Fehler at 1, so only one message appears per click.
void Einst::kontrollieren()
{
    for (Nachschlag n :
         {Steuergruppe, Preisliste, Zahlungsziel, Standort, Vertreter, Tour, Bankverbindung, Kassakunde}) {
        lookupLostFocus(n);
        if (Fehler == 1)
            return;
    }
    for (int i = 0; i < Formularslots; ++i) {
        // After a refusal Kontrolle can still be 0, and txtkopien_LostFocus would then return
        // without checking.
        Kontrolle = 1;
        txtkopien_LostFocus(i);
        if (Fehler == 1)
            return;
    }
    // Stock may be moved by the invoice or by the delivery note, not by both, or the same goods
    // would be booked twice; this holds for sales and purchases separately.
    const struct
    {
        QCheckBox *re, *le;
        const char *teil;
    } paare[] = {{chkVerkaufRe, chkVerkaufLe, "Verkauf"}, {chkZukaufRe, chkZukaufLe, "Zukauf"}};
    for (const auto &p : paare) {
        if (!p.re->isChecked() || !p.le->isChecked())
            continue;
        // Set before the message; cmdok_Click reads it afterwards and does not save.
        Fehler = 1;
        dialogs().message(text(QStringLiteral("Lagerbewegung"), QString::fromUtf8(p.teil), QStringLiteral("Re")),
                          MessageTitle(2), Dialogs::Icon::Critical);
        // Both ticks are taken away, so the user has to choose again. A conflict in the second
        // pair shows only at the next OK, since the method returns after the first.
        p.re->setChecked(false);
        p.le->setChecked(false);
        tabeinstellungen->setCurrentIndex(0);
        p.re->setFocus(Qt::OtherFocusReason);
        return;
    }
}

// Names the columns this page reads and writes, built from the same lists as the UPDATE in
// Speichern. A column written there but left out here would not be covered by the base class's
// record of loaded values.
QList<LoadedRecord::Part> Einst::settingsParts() const
{
    QStringList spalten;
    for (const char *s : KeyColumns)
        spalten << QString::fromUtf8(s);
    for (const auto &[c, spalte] : switchColumns())
        spalten << spalte;
    return {{.table = QStringLiteral("Einstellungen"), .columns = spalten, .wholeTable = true},
            {.table = QStringLiteral("Einstellungformulare"),
             .columns = {QStringLiteral("nummer"), QStringLiteral("formular"), QStringLiteral("Kopien"),
                         QStringLiteral("Drucker")},
             .wholeTable = true}};
}

// Writes the settings row and the 26 slot rows through one saveSettings call. The page counts as
// unchanged only after that has succeeded.
void Einst::Speichern()
{
    const QSqlDatabase db = PlantDb::plantDatabase();
    DbError e;
    // Keeps the first error in e and turns every later call into a no-op, so the callers need no
    // test between statements.
    auto schreiben = [&](const QString &sql, const QVariantList &werte) {
        if (e)
            return;
        QSqlQuery q(db);
        e = Db::query(q, sql, werte);
        // An UPDATE that matches no row is no SQL error; without this test a missing slot row
        // would pass as saved.
        if (!e && q.numRowsAffected() < 1)
            e = noRowError();
    };
    // A field that holds no key leaves its column as it is.
    QStringList spalten;
    QVariantList werte;
    for (int n = 0; n < NachschlagAnzahl; ++n)
        if (!m_cbo[n]->tag().trimmed().isEmpty()) {
            // Column names cannot be bound, so they are quoted into the text; the values go in as
            // parameters.
            spalten << quoted(QString::fromUtf8(KeyColumns[n])) + QStringLiteral(" = ?");
            werte << qint64(Val(m_cbo[n]->tag()));
        }
    for (const auto &[c, spalte] : switchColumns()) {
        spalten << quoted(spalte) + QStringLiteral(" = ?");
        werte << (c->isChecked() ? 1 : 0);
    }
    // The lambda works on e by reference, and the result of saveSettings then replaces it, so a
    // failure after the last statement is caught as well.
    e = saveSettings(db, [&] {
        // The SET list is never empty: the five switches are written each time, even when no
        // look-up field holds a key.
        schreiben(QStringLiteral("UPDATE Einstellungen SET %1 WHERE rowid = (SELECT min(rowid) FROM Einstellungen)")
                      .arg(spalten.join(QStringLiteral(", "))),
                  werte);
        // `formular` receives the printer's position, -1 when none is chosen, and `Drucker` the
        // name of the report form or an empty text. Laden reads them in the same way.
        for (int i = 0; i < Formularslots; ++i)
            schreiben(QStringLiteral(
                          "UPDATE Einstellungformulare SET formular = ?, Kopien = ?, Drucker = ? WHERE nummer = ?"),
                      {cboDrucker[i]->currentIndex(), int(Val(txtkopien[i]->text())),
                       cboLLFilter[i]->currentIndex() < 0 ? QStringLiteral("") : cboLLFilter[i]->currentText(), i + 1});
        return e;
    });
    if (e) {
        // When the base class has dealt with the error as a conflict, a second message is left
        // out.
        if (reportSaveConflict(StepError{Fehlernummer::von(e), e.text}))
            return;
        dialogs().message(SpeichernFehler.arg(e.code).arg(e.text), MessageTitle(2), Dialogs::Icon::Critical);
        return;
    }
    // Reached on success alone; after a failure the page stays marked as changed and OK can be
    // tried again.
    SpeicherStatus = 0;
    SpeicherStatusSetzen();
}

void Einst::cmdok_Click()
{
    WaitCursor warten;
    try {
        kontrollieren();
        // Fehler is what kontrollieren leaves behind; it has no return value.
        if (Fehler != 1)
            Speichern();
    } catch (const DbError &e) {
        dialogs().message(SpeichernFehler.arg(e.code).arg(e.text), MessageTitle(2), Dialogs::Icon::Critical);
    }
}

void Einst::txtkopien_LostFocus(int Index)
{
    // refuseCopies sets Kontrolle to 0 before it moves the focus back. If that makes another
    // copies field lose the focus, its check is skipped this once and armed again, so no second
    // message follows the first.
    if (Kontrolle != 1) {
        Kontrolle = 1;
        return;
    }
    // Cleared before the check, so a corrected field no longer blocks OK.
    Fehler = 0;
    const double kopien = Val(txtkopien[Index]->text());
    // Both ends are allowed: 0 and 99 pass, -1 and 100 are refused.
    if (kopien < 0 || kopien > 99) {
        refuseCopies(Index);
        return;
    }
    Kontrolle = 1;
}

// The order matters: the message comes first, then Kontrolle goes to 0, and only then does the
// focus move, because that move can set off the next focus loss.
void Einst::refuseCopies(int index)
{
    Fehler = 1;
    dialogs().message(KopienMeldung.join(QStringLiteral("\n\n")), MessageTitle(1), Dialogs::Icon::Critical);
    Kontrolle = 0;
    // The field may lie on a tab that is not in front, where it could not take the keyboard focus.
    showPagesHolding(txtkopien[index], this);
    txtkopien[index]->setFocus(Qt::OtherFocusReason);
}

void Einst::fieldGotFocus()
{
    Kontrolle = 1;
    feldBetreten();
}

// Opens the list again on each entry, now with the field's own key, in place of the first list
// from the constructor.
void Einst::lookupGotFocus(Nachschlag n)
{
    feldBetreten();
    try {
        m_familie[n].OpenList(bindung(n));
    } catch (const DbError &e) {
        dialogs().message(LadenFehler.arg(e.code).arg(e.text), MessageTitle(2), Dialogs::Icon::Critical);
    }
}

// Gives no result of its own; a refusal shows in Fehler through the shared edit state.
void Einst::lookupLostFocus(Nachschlag n)
{
    m_familie[n].Pruefen(bindung(n));
}

QWidget *Einst::enterSuccessor(QWidget *von) const
{
    // The look-ups' chain: cash customer, tax group, price list, payment term, location,
    // representative, tour, bank connection, then the dunning switch.
    const QList<QWidget *> kette{cbokassakunde->lineEdit(),   cbosteuergruppe->lineEdit(),   cbopreisliste->lineEdit(),
                                 cbozahlungsziel->lineEdit(), cbostandort->lineEdit(),       cbovertreter->lineEdit(),
                                 cbotour->lineEdit(),         cbobankverbindung->lineEdit(), chkmahnen};
    // `von` is a line edit inside a look-up field, but the focus goes to the field around the next
    // one, hence parentWidget. The dunning switch is no look-up and is returned itself.
    if (const qsizetype k = kette.indexOf(von); k >= 0 && k + 1 < kette.size())
        return kette[k + 1] == chkmahnen ? static_cast<QWidget *>(chkmahnen) : kette[k + 1]->parentWidget();
    // Of each pair the ticked switch is the target, the delivery note when the invoice is not
    // ticked. From either switch of the sales pair it goes on to the purchase pair, then to OK.
    if (von == chkmahnen)
        return chkVerkaufRe->isChecked() ? chkVerkaufRe : chkVerkaufLe;
    if (von == chkVerkaufRe || von == chkVerkaufLe)
        return chkZukaufRe->isChecked() ? chkZukaufRe : chkZukaufLe;
    if (von == chkZukaufRe || von == chkZukaufLe)
        return cmdok;
    // The cast serves the comparison of pointers only; `von` may be another kind of widget and is
    // not used through it.
    if (const qsizetype i = cboLLFilter.indexOf(static_cast<QComboBox *>(von)); i >= 0)
        return txtkopien[i];
    if (const qsizetype i = txtkopien.indexOf(static_cast<QLineEdit *>(von)); i >= 0)
        return cboDrucker[i];
    // The last slots follow from the table: sales takes 0 to 14, purchases 15 to 23, the internal
    // tab 24 and 25. Changing Slotgruppen means changing these three numbers as well.
    if (const qsizetype i = cboDrucker.indexOf(static_cast<QComboBox *>(von)); i >= 0)
        // The last slot of each tab goes to OK, never onto the next tab.
        return (i == 14 || i == 23 || i == 25) ? static_cast<QWidget *>(cmdok) : cboLLFilter[i + 1];
    return nullptr;
}

bool Einst::eventFilter(QObject *watched, QEvent *event)
{
    // The event type is tested before the cast, which holds for key events alone. Without a
    // successor the key goes on to the base class.
    if (event->type() == QEvent::KeyPress && g().EnterAlsTab == 1 && isEnter(static_cast<QKeyEvent *>(event)))
        if (QWidget *ziel = enterSuccessor(qobject_cast<QWidget *>(watched))) {
            ziel->setFocus(Qt::TabFocusReason);
            return true;
        }
    return SettingsPage::eventFilter(watched, event);
}
