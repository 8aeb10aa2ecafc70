/*
 * Edits the ten-step recipe kept in the first row of Einstellungen, an article and a quantity per
 * step; the loading run takes its articles from the same columns. The constructor builds the lines
 * and loads the stored values. The handlers for leaving a field check its entry and report through
 * FeldFehler, while FeldKontrolle at 0 lets one such check be skipped. The button cmd1 runs these
 * checks line by line, then saves only if the stored recipe still equals the loaded one. The last
 * function ties the dialog and the controller's import to the journal's import for kind 25.
 */
#include "rezept.h"

#include "biovorluxstart.h"
#include "feedinglists.h"

#include "common/datacontrol.h"
#include "common/journalimports.h"
#include "common/journallink.h"
#include "common/loadedrecord.h"
#include "common/plantdb.h"
#include "common/texte.h"
#include "common/upcalls.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/globals.h"
#include "ui/belegformular.h"
#include "ui/focusdispatcher.h"
#include "ui/formsupport.h"
#include "ui/lookupcombo.h"
#include "ui/lookupfamily.h"
#include "ui/numberfield.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

namespace {

const QString LoadError = QStringLiteral("Fehler beim Laden der Rezeptdaten");
const QString Speicherfehler = QStringLiteral("Fehler beim Speichern der Rezeptdaten");

// Puts the error's number and text below the message, for example "3021: Kein aktueller
// Datensatz." after an empty line.
QString mitFehler(const QString &text, const DbError &e)
{
    return text + QStringLiteral("\n\n") + QString::number(e.code) + QStringLiteral(": ") + e.text.trimmed();
}

} // namespace

// One index ties the lists together: entry i of the labels, data controls, combos, quantity fields
// and units belongs to step i + 1. m_artikel holds the article key that gets saved, and it starts
// at -1 for each step. The signal handlers capture i by value, so each keeps its own line after
// the loop has ended.
rezept::rezept(QWidget *parent) : QDialog(parent), m_artikel(RowCount, -1)
{
    setupUi(this);
    m_focus = new FocusDispatcher(this);
    // The ten lines fill the form's empty grid.
    const QSqlDatabase db = PlantDb::plantDatabase();
    for (int i = 0; i < RowCount; ++i) {
        QLabel *l = panel(QStringLiteral("panartikel_%1").arg(i), QStringLiteral(" Artikel %1:").arg(i + 1), this);
        panartikel << l;
        auto *d = new DataControl(QStringLiteral("datArtikel_%1").arg(i), this);
        d->setDatabase(db);
        datArtikel << d;
        auto *c = new LookupCombo(QStringLiteral("cboArtikel_%1").arg(i), this);
        c->setDataControl(d);
        c->setColumns({QStringLiteral("kürzel"), QStringLiteral("bezeichnung")});
        c->setColumnCaption(QStringLiteral("kürzel"), QStringLiteral("Kürzel"));
        c->setColumnCaption(QStringLiteral("bezeichnung"), QStringLiteral("Bezeichnung"));
        c->setListField(QStringLiteral("bezeichnung"));
        c->setTag(QStringLiteral("-1"));
        c->setMinimumWidth(260);
        cboArtikel << c;
        auto *m = new NumberField(this);
        m->setObjectName(QStringLiteral("txtmenge_%1").arg(i));
        m->setFormat(Belegformular::Muster[4]);
        m->setRange(-*Currency::parse(u"99999999,9999"), *Currency::parse(u"999999999,9999"));
        m->setFixedWidth(130);
        txtmenge << m;
        QLabel *e = panel(QStringLiteral("paneinheit_%1").arg(i), {}, this);
        e->setFrameShadow(QFrame::Sunken);
        e->setMinimumWidth(60);
        paneinheit << e;
        zeilenLayout->addWidget(l, i, 0);
        zeilenLayout->addWidget(c, i, 1);
        zeilenLayout->addWidget(m, i, 2);
        zeilenLayout->addWidget(e, i, 3);

        m_focus->onGotFocus(c, [this, i] { cboArtikel_GotFocus(i); });
        m_focus->onLostFocus(c, [this, i] { cboArtikel_LostFocus(i); });
        connect(c, &LookupCombo::userTextChanged, this, [this, i] { cboArtikel_Change(i); });
        // The chosen key is stored before the display call, because TextAnzeigeArtikel changes
        // nothing when the line's list does not hold that key.
        connect(c, &LookupCombo::rowChosen, this, [this, i] {
            const qint64 k = cboArtikel[i]->boundText().toLongLong();
            m_artikel[i] = k;
            cboArtikel[i]->setTag(QString::number(k));
            TextAnzeigeArtikel(i, k);
        });
        connect(c, &LookupCombo::keyDown, this, [this, i](int taste, Qt::KeyboardModifiers) {
            if (g().EnterAlsTab == 1 && (taste == Qt::Key_Return || taste == Qt::Key_Enter))
                txtmenge[i]->setFocus(Qt::TabFocusReason);
        });
        m_focus->onGotFocus(m, [this, i] { txtmenge_GotFocus(i); });
        m_focus->onLostFocus(m, [this, i] { txtmenge_LostFocus(i); });
        connect(m, &EntryField::keyPress, this, [this, i](int &k) { txtmenge_KeyPress(i, k); });
        connect(m, &EntryField::invalidEntry, this, [this, i] { quantityRefused(i); });
    }
    connect(cmd1, &QPushButton::clicked, this, [this] { cmd1_Click(); });
    connect(cmd2, &QPushButton::clicked, this, &QDialog::reject);

    // The rows follow the form's commands.
    QWidget *vorher = cmd2;
    for (int i = 0; i < RowCount; ++i) {
        setTabOrder(vorher, cboArtikel[i]);
        setTabOrder(cboArtikel[i], txtmenge[i]);
        vorher = txtmenge[i];
    }
    Laden();
}

void rezept::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Default button and first focus are set at the first showing only. With EnterAlsTab on, cmd1
    // must not be the default button, since Enter then moves to the next field instead of closing
    // the dialog.
    if (m_gezeigt)
        return;
    m_gezeigt = true;
    cmd1->setDefault(g().EnterAlsTab == 0);
    cboArtikel[0]->setFocus(Qt::OtherFocusReason);
}

void rezept::meldung(const QString &element)
{
    dialogs().message(Texte::textlesen(QStringLiteral("befüllung"), element, {}, QStringLiteral("fehler1")) +
                          QStringLiteral("\n\n") +
                          Texte::textlesen(QStringLiteral("befüllung"), element, {}, QStringLiteral("fehler2")),
                      g().MeldungTitel1, Dialogs::Icon::Critical);
}

// ---- Load and save ------------------------------------------------------------------------------

namespace {

// The recipe's columns of the settings row that counts (the first), in their order: article and
// quantity of each step.
QString recipeColumns()
{
    // Loading relies on this order: the step with index i has its article at 2 * i and its
    // quantity at 2 * i + 1, so the third step is found at 4 and 5.
    QStringList spalten;
    for (int k = 1; k <= rezept::RowCount; ++k)
        spalten << QStringLiteral("\"Befüllungsartikel%1\"").arg(k) << QStringLiteral("\"Befüllungsmenge%1\"").arg(k);
    return spalten.join(u',');
}

// The recipe as stored now. Throws DbError; 3021 when there is no settings row.
QVariantList storedRecipe(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    if (DbError e =
            Db::query(q, QStringLiteral("select %1 from Einstellungen order by rowid limit 1").arg(recipeColumns())))
        throw e;
    if (!q.next())
        throw DbError::make(DbError::Kind::Other, 3021, QStringLiteral("Kein aktueller Datensatz."));
    QVariantList werte;
    for (int i = 0; i < 2 * rezept::RowCount; ++i)
        werte << q.value(i);
    return werte;
}

} // namespace

void rezept::Laden()
{
    try {
        // Cleared first and filled only after the whole load. After a failed load it stays empty,
        // which cannot equal the 20 stored values, so Speichern refuses to write a half-filled
        // form over the recipe.
        m_loadedRecipe.clear();
        const QVariantList gespeichert = storedRecipe(PlantDb::databaseOrError());
        for (int i = 0; i < RowCount; ++i) {
            // An empty stored value leaves only its own step out.
            const QVariant artikel = gespeichert[2 * i], menge = gespeichert[2 * i + 1];
            // A step without an article queries with -1, the value m_artikel starts with.
            Belegformular::runQuery(datArtikel[i], FeedingLists::rezeptLaden,
                                    {artikel.isNull() ? QVariant(-1) : artikel});
            if (!artikel.isNull())
                TextAnzeigeArtikel(i, artikel.toLongLong());
            if (!menge.isNull())
                txtmenge[i]->setValue(Currency::fromSql(menge));
        }
        m_loadedRecipe = gespeichert;
    } catch (const DbError &e) {
        dialogs().message(mitFehler(LoadError, e), g().MeldungTitel2, Dialogs::Icon::Critical);
    }
}

// Gives the caller no result: a user with read-only rights returns quietly, and a failure ends in
// a message.
void rezept::Speichern()
{
    try {
        // The recipe drives the loading runs: a user who may only read feedings keeps it as it is.
        if (const std::optional<int> nurLesen = JournalLink::artNurLesen(25); nurLesen && *nurLesen == -1)
            return;
        QStringList setzen;
        QVariantList werte;
        for (int i = 0; i < RowCount; ++i) {
            setzen << QStringLiteral("\"Befüllungsartikel%1\" = ?").arg(i + 1)
                   << QStringLiteral("\"Befüllungsmenge%1\" = ?").arg(i + 1);
            werte << m_artikel[i];
            const std::optional<Currency> m = txtmenge[i]->value();
            // An empty quantity field is stored as NULL, which Laden reads back as an empty field.
            werte << (m ? m->toSql() : QVariant());
        }
        const QSqlDatabase db = PlantDb::databaseOrError();
        // Begun before the stored recipe is compared, so that the comparison and the update belong
        // to one transaction. Each throw below leaves without reaching the commit.
        TransactionGuard tx(db);
        if (tx.beginError())
            throw tx.beginError();
        // What another workstation stored since the recipe was loaded is not written over.
        if (storedRecipe(db) != m_loadedRecipe)
            throw SaveConflict::changed(QStringLiteral("Einstellungen"));
        QSqlQuery q(db);
        // The settings table has one row that counts: the first.
        if (DbError e = Db::query(q,
                                  QStringLiteral("update Einstellungen set %1 where rowid = (select min(rowid) from "
                                                 "Einstellungen)")
                                      .arg(setzen.join(QStringLiteral(", "))),
                                  werte))
            throw e;
        // The update finds no row when the settings table is empty, and that must not pass for a
        // successful save.
        if (q.numRowsAffected() != 1)
            throw DbError::make(DbError::Kind::Other, 3021, QStringLiteral("Kein aktueller Datensatz."));
        // Read back instead of keeping the bound values, so that a later comparison sets values
        // read from the database against values read the same way. The copy is taken over only
        // after the commit, because a failed commit leaves the old recipe stored.
        QVariantList geschrieben = storedRecipe(db);
        if (DbError e = tx.commit())
            throw e;
        m_loadedRecipe = std::move(geschrieben);
    } catch (const DbError &e) {
        dialogs().message(mitFehler(Speicherfehler, e), g().MeldungTitel2, Dialogs::Icon::Critical);
    }
}

// Looks for the article in the rows the line's list holds at the moment. When found, the current
// row, m_artikel, the tag and the text are set together; otherwise all of them stay as they are
// and the result is false. The text is the short name, a blank and the name, which
// cboArtikel_LostFocus can resolve again by the part before the first blank.
bool rezept::TextAnzeigeArtikel(int Index, qint64 lnummer)
{
    DataControl *d = datArtikel[Index];
    for (int r = 0; r < d->recordCount(); ++r)
        if (d->value(r, QStringLiteral("lnummer")).toLongLong() == lnummer) {
            d->moveTo(r);
            m_artikel[Index] = lnummer;
            cboArtikel[Index]->setTag(QString::number(lnummer));
            cboArtikel[Index]->setText(d->value(r, QStringLiteral("kürzel")).toString().trimmed() + u' ' +
                                       d->value(r, QStringLiteral("bezeichnung")).toString().trimmed());
            return true;
        }
    return false;
}

// Expects m_artikel to be set already, and replaces the rows of the line's list with the result
// for that article. MengenStellen only ever grows here: after an article with 3 decimals, one with
// 1 leaves the quantity fields at 3. A DbError goes to the caller.
void rezept::artikeldatenladen(int Index)
{
    DataControl *d = datArtikel[Index];
    Belegformular::runQuery(d, FeedingLists::artikel, {m_artikel[Index]});
    if (d->isEmpty())
        return;
    d->moveFirst();
    const int komma = d->field(QStringLiteral("kommamenge")).toInt();
    if (komma > MengenStellen) {
        MengenStellen = komma;
        MengenFormat(MengenStellen);
    }
    QSqlQuery q(PlantDb::databaseOrError());
    if (DbError e = Db::query(q, QStringLiteral("select kurzbezeichnung from Einheiten where Lnummer = ?"),
                              {d->field(QStringLiteral("Einheit"))}))
        throw e;
    paneinheit[Index]->setText(q.next() ? u' ' + q.value(0).toString() : QString());
}

void rezept::MengenFormat(int stellen)
{
    // Muster is indexed with the number of decimals, so values outside 0 to 4 change nothing.
    if (stellen < 0 || stellen > 4)
        return;
    for (int i = 0; i < RowCount; ++i) {
        if (!cboArtikel[i]->isEnabled())
            continue;
        // The value is read before the format changes and set again afterwards, so that the field
        // shows it in the new pattern.
        const std::optional<Currency> v = txtmenge[i]->value();
        txtmenge[i]->setFormat(Belegformular::Muster[stellen]);
        txtmenge[i]->setValue(v);
    }
}

// ---- Article fields -----------------------------------------------------------------------------

void rezept::cboArtikel_GotFocus(int Index)
{
    FeldKontrolle = 1;
    // Replaces rows that typing had narrowed earlier.
    Belegformular::runQuery(datArtikel[Index], FeedingLists::rezeptEintritt, {m_artikel[Index]});
}

void rezept::cboArtikel_Change(int Index)
{
    LookupCombo *c = cboArtikel[Index];
    const QString t = c->text().trimmed();
    const bool filter = g().FilterArtikel == 1;
    // The first character chooses the search column, and longer text keeps that choice. With the
    // filter off, "M" searches by name and "7" by short name; with the filter on, it is the short
    // name in both cases.
    if (t.size() == 1)
        c->setListField(c->text().front().isDigit() || filter ? QStringLiteral("kürzel")
                                                              : QStringLiteral("bezeichnung"));
    const bool kuerzel = c->listField() == QStringLiteral("kürzel");
    // Without the filter, a search by short name leaves the list's rows as they are. In the other
    // cases the list is queried again for entries that begin with the typed text.
    if (kuerzel && !filter)
        return;
    const QString spalte = kuerzel ? QStringLiteral("\"kürzel\"") : QStringLiteral("bezeichnung");
    Belegformular::runQuery(datArtikel[Index], FeedingLists::rezeptGetippt.arg(spalte), {Db::likePrefixPattern(t)});
}

void rezept::cboArtikel_LostFocus(int Index)
{
    // Leaving towards cmd2 is not checked, so the dialog can be given up while a field holds an
    // entry that would be refused.
    if (QApplication::focusWidget() == cmd2) {
        FeldFehler = 0;
        return;
    }
    // A refused entry sets 0 before it moves the focus back. The next leave handler then skips its
    // check once and sets 1 again, which keeps one mistake from being reported twice.
    if (FeldKontrolle != 1) {
        FeldKontrolle = 1;
        return;
    }
    FeldFehler = 0;
    LookupCombo *c = cboArtikel[Index];
    DataControl *d = datArtikel[Index];
    const QString t = c->text().trimmed();
    // By name, then by the short name before the first blank; exactly, letter case included.
    static const LookupFamily komponente = [] {
        LookupFamily f;
        f.nameColumnName = QStringLiteral("bezeichnung");
        f.numberColumnName = QStringLiteral("kürzel");
        f.secondKey = LookupFamily::SecondKey::Kuerzel;
        return f;
    }();
    // Empty text counts as no hit and is refused like an unknown article.
    const int hit = t.isEmpty() ? -1 : komponente.resolveText(*d, t);
    if (hit < 0) {
        FeldFehler = 1;
        meldung(QStringLiteral("cboartikel"));
        FeldKontrolle = 0;
        c->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The key has to be taken from the hit row before artikeldatenladen runs, since that query
    // replaces the rows `hit` refers to.
    TextAnzeigeArtikel(Index, d->value(hit, QStringLiteral("lnummer")).toLongLong());
    try {
        artikeldatenladen(Index);
    } catch (const DbError &e) {
        dialogs().message(mitFehler(LoadError, e), g().MeldungTitel2, Dialogs::Icon::Critical);
    }
    FeldKontrolle = 1;
}

// ---- Quantity fields ----------------------------------------------------------------------------

void rezept::txtmenge_GotFocus(int)
{
    FeldKontrolle = 1;
}

// Reached from two sides: the field's own signal for an entry it cannot accept, and the range
// check on leaving.
void rezept::quantityRefused(int Index)
{
    FeldFehler = 1;
    meldung(QStringLiteral("txtmengesoll"));
    FeldKontrolle = 0;
    txtmenge[Index]->setFocus(Qt::OtherFocusReason);
}

void rezept::txtmenge_LostFocus(int Index)
{
    if (FeldKontrolle != 1) {
        FeldKontrolle = 1;
        return;
    }
    FeldFehler = 0;
    const NumberField *m = txtmenge[Index];
    const std::optional<Currency> v = m->value();
    // An empty field has no value and passes; a bound that is not set is not checked.
    if (v && ((m->minimum() && *v < *m->minimum()) || (m->maximum() && *v > *m->maximum()))) {
        quantityRefused(Index);
        return;
    }
    FeldKontrolle = 1;
}

void rezept::txtmenge_KeyPress(int Index, int &KeyAscii)
{
    // Character 13 is the Enter key. Setting it to 0 consumes it, and the focus goes to the next
    // line's article, or from the last line to cmd1. A typed point becomes the decimal comma.
    if (KeyAscii == 13 && g().EnterAlsTab == 1) {
        KeyAscii = 0;
        QWidget *weiter = Index + 1 < RowCount ? static_cast<QWidget *>(cboArtikel[Index + 1]) : cmd1;
        weiter->setFocus(Qt::TabFocusReason);
        return;
    }
    if (KeyAscii == '.')
        KeyAscii = ',';
}

// Calls the leave handlers directly, article before quantity in each line, so that lines the user
// never entered are checked as well. The first refused entry stops the loop with the dialog still
// open and nothing stored.
void rezept::cmd1_Click()
{
    for (int i = 0; i < RowCount; ++i) {
        cboArtikel_LostFocus(i);
        if (FeldFehler == 1)
            return;
        txtmenge_LostFocus(i);
        if (FeldFehler == 1)
            return;
    }
    Speichern();
    accept();
}

void feedingImportRegistrieren()
{
    JournalImports::registerImport(25, [] {
        int funkdisplay = 0;
        int biovorlux = 0;
        QSqlQuery q(PlantDb::plantDatabase());
        // Db::query returns an error that tests true, so the values are read only after a
        // successful query that found a row. Otherwise both switches stay 0 and neither import
        // starts. With both set to 1, the controller's import is started before the recipe dialog
        // opens.
        if (!Db::query(q,
                       QStringLiteral("select funkdisplayverwenden, biovorluxverwenden from Einstellungen limit 1")) &&
            q.next()) {
            funkdisplay = q.value(0).toInt();
            biovorlux = q.value(1).toInt();
        }
        if (biovorlux == 1)
            bioVorluxImportStarten();
        if (funkdisplay != 1)
            return;
        rezept r(upcalls().mainWindow ? upcalls().mainWindow() : nullptr);
        r.exec();
    });
}
