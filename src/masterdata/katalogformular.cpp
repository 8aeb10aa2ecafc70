#include "katalogformular.h"

#include "common/numbers.h"
#include "common/protokoll.h"
#include "ui/accesskeys.h"
#include "ui/formularuebersetzen.h"
#include "ui_katalogformular.h"

#include "parentlookup.h"
#include "stamm.h"
#include "ui/filtergrid.h"
#include "ui/formfields.h"
#include "ui/lookupcombo.h"

#include "common/datacontrol.h"
#include "common/plantdb.h"
#include "common/texte.h"
#include "platform/db.h"
#include "platform/dberror.h"
#include "platform/dialogs.h"
#include "platform/globals.h"
#include "ui/formsupport.h"
#include "ui/listrow.h"
#include "ui/numberfield.h"
#include "ui/taborder.h"
#include "ui/waitcursor.h"
#include "ui/windows.h"

#include <QApplication>
#include <QPointer>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

namespace {

// A name whose first three characters read as a number other than 0 ("1", "12 x", "007", ".5").
// They are read as a leading number is read from a text: blanks, tabs and line feeds count
// nowhere, so "0 5" reads as 5 and "- 1" as -1.
bool startsWithDigit(const QString &getrimmt)
{
    QString drei = (getrimmt + QStringLiteral("   ")).left(3);
    static const QRegularExpression leer(QStringLiteral("[ \t\n]"));
    drei.remove(leer);
    static const QRegularExpression zahl(QStringLiteral(R"(^[-+]?(\d*\.?\d*))"));
    const auto m = zahl.match(drei);
    const QString z = m.captured(1);
    return !z.isEmpty() && z != QLatin1String(".") && z.toDouble() != 0;
}

} // namespace

Katalogformular::Katalogformular(const CatalogueParameters &p, stamm *baum, QWidget *parent)
    : WindowBase(p.fenster, parent), par(p), m_baum(baum)
{
    setWindowTitle(p.titel);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, &Katalogformular::Timer1_Timer);
    dattemp = new DataControl(QStringLiteral("dattemp"), this);
    datkontrolle = new DataControl(QStringLiteral("datkontrolle"), this);

    setupUi(this);

    // The panel and the tab strip are named by the instance.
    pan->setObjectName(p.panel);
    dat = new DataControl(QStringLiteral("dat"), pan);
    dat->setProperty("Enabled", true);
    grd->setProperty("caption", p.gridTitel);
    QList<Column> spalten{{p.nummerSortierung, p.nummerSpalte.name},
                          {QStringLiteral("Bezeichnung"), QStringLiteral("bezeichnung")}};
    if (!p.zusatzSpalte.isEmpty())
        spalten.append({p.zusatzSpalte, p.zusatzSpalte});
    grd->bindControl(dat, spalten);
    grd->setColumnWidth(0, px(900));
    grd->setColumnWidth(1, px(2500));

    tab->setObjectName(p.reiter);
    pan1 = {pan1_0, pan1_1};

    // The number field takes digits only; a value above the catalogue's highest is refused when it
    // is left.
    txtnummer->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,6}")), txtnummer));

    // The instances add their rows to the first page below the form's two.
    m_zeilen = 2;

    // Events.
    connect(cmdneu, &QPushButton::clicked, this, &Katalogformular::cmdneu_Click);
    connect(cmdkopieren, &QPushButton::clicked, this, &Katalogformular::cmdkopieren_Click);
    connect(cmdloeschen, &QPushButton::clicked, this, &Katalogformular::cmdloeschen_Click);
    connect(cmdok, &QPushButton::clicked, this, &Katalogformular::cmdok_Click);
    connect(cmdschliessen, &QPushButton::clicked, this, &Katalogformular::cmdschliessen_Click);
    connect(cbo, &QComboBox::currentIndexChanged, this, &Katalogformular::cbo_Click);
    // A click decides a greyed activity: ticked, and from then on ticked or not.
    connect(chkaktiv, &QCheckBox::clicked, this, [this] { chkaktiv->setTristate(false); });
    connect(grd, &FilterGrid::filterChange, this, &Katalogformular::grd_FilterChange);
    connect(grd, &FilterGrid::headClick, this, &Katalogformular::grd_HeadClick);
    connect(grd, &FilterGrid::rowActivate, this, &Katalogformular::grd_RowActivate);
    connect(grd, &FilterGrid::rowPicked, this, &Katalogformular::zeileGewaehlt);
    connect(dat, &DataControl::reposition, this, &Katalogformular::dat_Reposition);
    connect(dat, &DataControl::validate, this, [this](int aktion, bool &cancel) {
        int action = aktion;
        dat_Validate(action, 0);
        cancel = action == 0;
    });
    onGotFocus(grd, [this] { grd_GotFocus(); });
    onLostFocus(grd, [this] { grd_LostFocus(); });
    onGotFocus(txtnummer, [this] { txtnummer_GotFocus(); });
    onLostFocus(txtnummer, [this] { txtnummer_LostFocus(); });
    onGotFocus(chkaktiv, [this] { chkaktiv_GotFocus(); });
    onLostFocus(chkaktiv, [this] { chkaktiv_LostFocus(); });
    onGotFocus(txtbezeichnung, [this] { txtbezeichnung_GotFocus(); });
    onLostFocus(txtbezeichnung, [this] { txtbezeichnung_LostFocus(); });
    onGotFocus(txtanmerkung, [this] { txtanmerkung_GotFocus(); });
    onLostFocus(txtanmerkung, [this] { txtanmerkung_LostFocus(); });
    onKeyPress(txtnummer, [this](int &k) { txtnummer_KeyPress(k); });
    onKeyPress(chkaktiv, [this](int &k) { chkaktiv_KeyPress(k); });
    onKeyPress(txtbezeichnung, [this](int &k) { txtbezeichnung_KeyPress(k); });
    grd->installEventFilter(this);
    for (int i = 0; i < grd->model()->columnCount(); ++i)
        grd->filterCell(i)->installEventFilter(this);
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] {
        int k = 27;
        Form_KeyPress(k);
    });
}

Katalogformular::~Katalogformular() = default;

stamm *Katalogformular::baum() const
{
    return m_baum;
}

bool Katalogformular::nurLesen() const
{
    return m_NurLesen == 1 || m_NurLesenRecht == -1;
}

// ---- list, filter and button states ------------------------------------------------------------

void Katalogformular::Aktivieren(int zwang)
{
    const bool ein = zwang == 1 || dat->recordCount() > 0;
    txtnummer->setEnabled(ein);
    chkaktiv->setEnabled(ein);
    txtbezeichnung->setEnabled(ein);
    RecordFields::setEnabled(m_storedFields, ein);
    enableExtra(ein);
    txtanmerkung->setEnabled(ein);
    cmdloeschen->setEnabled(ein && !nurLesen());
    cmdkopieren->setEnabled(ein && !nurLesen());
}

void Katalogformular::Anzeige()
{
    WaitCursor sanduhr;
    const int eintrag = cbo->currentIndex();
    const auto aktivitaet = eintrag == 0   ? CatalogueTable::Activity::Active
                            : eintrag == 1 ? CatalogueTable::Activity::Inactive
                                           : CatalogueTable::Activity::All;
    CatalogueTable::Filter filter{grd->filterText(0), grd->filterText(1), aktivitaet, numberMatching()};
    auto sortierung =
        Sortierung == QLatin1String("Bezeichnung") ? CatalogueTable::Sort::ByName : CatalogueTable::Sort::ByNumber;
    if (!par.zusatzSpalte.isEmpty()) {
        filter.extraColumn = par.zusatzSpalte;
        filter.extraPrefix = grd->filterText(2);
        if (Sortierung.compare(par.zusatzSortierung, Qt::CaseInsensitive) == 0)
            sortierung = CatalogueTable::Sort::ByExtra;
    }
    const CatalogueTable::Listing liste = m_tabelle.listing(filter, sortierung);
    Filterbedingung = liste.condition;

    const int spalte = grd->currentIndex().column();
    try {
        // The query refuses a number filter with letters, as the old engine did.
        if (liste.refusal)
            throw liste.refusal;
        dat->setRecordSource(liste.sql, liste.binds);
        // A changed row is saved (or kept, when it fails its checks) before the list is read anew.
        if (!dat->refresh())
            return;
        if (dat->isEmpty() && (Modus == WindowMode::Idle || Modus == WindowMode::Change))
            Neu(); // nothing of a row that is no longer listed stays in the fields
    } catch (const DbError &e) {
        QApplication::restoreOverrideCursor();
        reportError(QStringLiteral("anzeige"), e);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    if (spalte >= 0 && dat->currentRow() >= 0)
        grd->setCurrentIndex(grd->model()->index(dat->currentRow(), spalte));
    // A new row or a copy being entered keeps its fields, whatever the list now shows.
    Aktivieren(Modus == WindowMode::New || Modus == WindowMode::Copy ? 1 : 0);
}

void Katalogformular::funktionen()
{
    const bool liste = Modus == WindowMode::Idle || Modus == WindowMode::Change;
    cmdneu->setEnabled(liste && !nurLesen());
    // Copy and delete need a current row, as in Aktivieren.
    const bool zeile = liste && !nurLesen() && dat->recordCount() > 0;
    cmdkopieren->setEnabled(zeile);
    cmdloeschen->setEnabled(zeile);
    cmdok->setEnabled(!liste);
    cmdschliessen->setText(text(QStringLiteral("Allgemein"), QStringLiteral("funktionen"),
                                liste ? QStringLiteral("schliessen") : QStringLiteral("abbrechen")));
    AccessKeys::labelled(cmdschliessen);
    cbo->setEnabled(liste);
    cmd->setEnabled(liste);
    dat->setProperty("Enabled", liste);
    if (m_baum)
        m_baum->tvstammdaten->setEnabled(liste);
}

void Katalogformular::kontrollieren()
{
    if (!isVisible())
        return;
    txtnummer_LostFocus();
    if (Fehler != 1)
        txtbezeichnung_LostFocus();
    if (Fehler != 1)
        checkExtra();
    if (Fehler == 1)
        return;
    // A field that still shows an entry it refused (a date the checks pass over) keeps the row
    // from being saved with the value the field kept: it is refused again, with its message.
    if (EntryField *f = EntryField::refusedIn(this)) {
        Fehler = 1;
        showPagesHolding(f, this);
        f->setFocus(Qt::OtherFocusReason);
        f->commit();
    }
}

void Katalogformular::pruefungen(const QList<std::function<void()>> &reihe)
{
    Fehler = 0;
    for (const auto &pruefen : reihe) {
        pruefen();
        if (Fehler == 1)
            return;
    }
}

void Katalogformular::ueberschrift()
{
    setWindowTitle(text(QStringLiteral("bearbeiten"), {}, {}, 1));
}

void Katalogformular::cbo_Click()
{
    Anzeige();
}

void Katalogformular::grd_GotFocus()
{
    Kontrolle = 1;
}

void Katalogformular::grd_LostFocus()
{
    Kontrolle = 1;
    grd->endFilterEditing();
}

void Katalogformular::grd_FilterChange()
{
    Anzeige();
}

void Katalogformular::grd_HeadClick(int ColIndex)
{
    if (ColIndex == 0)
        Sortierung = par.nummerSortierung;
    else if (ColIndex == 1)
        Sortierung = QStringLiteral("Bezeichnung");
    else if (ColIndex == 2 && !par.zusatzSpalte.isEmpty())
        Sortierung = par.zusatzSortierung;
    if (par.sortierungSpeichern)
        SortierungSpeichern(grd->caption(), Sortierung);
    Anzeige();
}

void Katalogformular::grd_RowActivate()
{
    if (grd->filterEditing())
        return;
    zurZeile();
}

void Katalogformular::zurZeile()
{
    if (txtnummer->isEnabled()) {
        tab->setCurrentIndex(0);
        txtnummer->setFocus(Qt::OtherFocusReason);
    } else if (cmdneu->isEnabled() && cmdneu->isVisible()) {
        cmdneu->setFocus(Qt::OtherFocusReason);
    }
}

void Katalogformular::grd_KeyDown(int &KeyCode, int)
{
    if (g().EnterAlsTab == 1 && KeyCode == 13) {
        KeyCode = 0;
        grd->endFilterEditing();
        zurZeile();
    }
}

void Katalogformular::dat_Reposition()
{
    if (Ladesperre != 1 && !dat->isEmpty() && Modus == WindowMode::Change)
        Laden();
}

void Katalogformular::dat_Validate(int &Action, int)
{
    if (!zeileVerlassen())
        Action = 0;
}

bool Katalogformular::zeileVerlassen()
{
    if (Ladesperre == 1 || Modus != WindowMode::Change || dat->isEmpty() || SpeicherStatus != 1)
        return true;
    // A row only entered is not written again.
    if (LoadComplete && m_loadedRow && shownRow() == *m_loadedRow) {
        SpeicherStatus = 0;
        return true;
    }
    // The leave check of the field that had the focus runs first, as it did before the move; when
    // it refuses, its message was the one message.
    Fehler = 0;
    DoEvents();
    if (Fehler == 1)
        return false;
    kontrollieren();
    if (Fehler == 1)
        return false;
    if (m_NurLesenRecht == 0) {
        Speichern();
        if (SpeicherFehler == 1)
            return false;
    }
    return true;
}

void Katalogformular::zeileGewaehlt(int zeile)
{
    chooseListRow(*this, *grd, zeile, [this] { return Modus == WindowMode::Change && Fehler == 1; });
}

// ---- load, save, numbering, copy and delete --------------------------------------------------

QVariant Katalogformular::wert(const QString &feld) const
{
    if (dat->currentRow() < 0 || dat->eof() || !dat->hasField(feld))
        return {};
    return dat->field(feld);
}

void Katalogformular::setzen(const QString &feld, const QVariant &v)
{
    dat->setField(feld, v);
}

QString Katalogformular::text0(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString().trimmed();
}

void Katalogformular::Laden()
{
    if (Ladesperre == 1) {
        Ladesperre = 0;
        return;
    }
    Ladesperre = 0;
    LoadComplete = false;
    m_loadedRow.reset();
    try {
        beforeLoad();
        m_sideRows.clear();
        if (const QList<LoadedRecord::Part> teile = sideRecordParts(); !teile.isEmpty() && !dat->isEmpty())
            m_sideRows.take(dat->database(), teile, wert(QStringLiteral("lnummer")).toLongLong());
        // Every field is emptied first, so a Null value never shows what the row before held.
        chkaktiv->setTristate(false);
        chkaktiv->setChecked(false);
        txtnummer->clear();
        txtbezeichnung->clear();
        const QVariant aktiv = wert(QStringLiteral("aktiv"));
        if (!aktiv.isNull()) {
            const int a = aktiv.toInt();
            if (a == 0 || a == 1) {
                chkaktiv->setChecked(a == 1);
            } else {
                // Another value shows greyed and is written back as stored until the box is clicked.
                m_loadedActivity = a;
                chkaktiv->setCheckState(Qt::PartiallyChecked);
            }
        }
        const QVariant nummer = wert(par.nummerSpalte.name);
        if (!nummer.isNull())
            txtnummer->setText(par.nummerSpalte.text ? nummer.toString().trimmed()
                                                     : QString::number(nummer.toLongLong()));
        txtbezeichnung->setText(text0(wert(QStringLiteral("bezeichnung"))));
        for (const RecordField &f : m_storedFields)
            RecordFields::show(f, wert(QString::fromUtf8(f.column)));
        loadExtra();
        txtanmerkung->clear();
        const QVariant anmerkung = wert(QStringLiteral("Anmerkung"));
        if (!anmerkung.isNull())
            txtanmerkung->setPlainText(anmerkung.toString());
        endLoad();
        if (!dat->isEmpty())
            m_loadedRow = shownRow();
    } catch (const DbError &e) {
        reportError(QStringLiteral("laden"), e);
    }
}

void Katalogformular::Neu()
{
    chkaktiv->setTristate(false);
    chkaktiv->setChecked(true);
    txtnummer->clear();
    txtbezeichnung->clear();
    for (const RecordField &f : m_storedFields)
        RecordFields::preset(f);
    newExtra();
    txtanmerkung->clear();
}

void Katalogformular::NeueNummer()
{
    txtnummer->setText(QString::number(m_tabelle.nextNumber(dattemp->database())));
}

QList<LoadedRecord::Part> Katalogformular::sideRecordParts() const
{
    QList<LoadedRecord::Part> teile = sideParts();
    if (!teile.isEmpty())
        // The row itself by its key alone: the row's own check compares its columns, and a row
        // deleted meanwhile is said as such.
        teile.prepend({.table = par.tabelle, .columns = {QStringLiteral("lnummer")}});
    return teile;
}

void Katalogformular::Speichern()
{
    if (!isVisible() || SpeicherStatus == 0 || m_NurLesen == 1)
        return;
    SpeicherFehler = 0;
    if (Modus != WindowMode::Change && Modus != WindowMode::New && Modus != WindowMode::Copy)
        return;
    // A row whose load failed half-way must not be written back with another row's values.
    if (Modus == WindowMode::Change && !LoadComplete)
        return;
    CatalogueTable::Row zeile;
    zeile.number = txtnummer->text().trimmed().toLongLong();
    zeile.name = txtbezeichnung->text().trimmed();
    zeile.activity = chkaktiv->checkState() == Qt::PartiallyChecked ? QVariant(m_loadedActivity)
                                                                    : QVariant(chkaktiv->isChecked() ? 1 : 0);
    zeile.remark = txtanmerkung->toPlainText();
    try {
        Ladesperre = 1;
        const QList<LoadedRecord::Part> teile = sideRecordParts();
        LoadedRecord geschrieben;
        m_tabelle.save(
            *dat, Modus == WindowMode::Change ? CatalogueTable::Save::Change : CatalogueTable::Save::Insert, zeile,
            [this] {
                if (Modus == WindowMode::Change && m_sideRows.isTaken())
                    m_sideRows.ensureUnchanged(dat->database());
                for (const RecordField &f : m_storedFields)
                    setzen(QString::fromUtf8(f.column), RecordFields::written(f));
                saveExtra();
            },
            [&](qint64 schluessel) {
                afterRowWritten(schluessel);
                if (!teile.isEmpty())
                    geschrieben.take(dat->database(), teile, schluessel);
            });
        // The next save compares with what this one wrote.
        m_sideRows = std::move(geschrieben);
        Ladesperre = 0;
        SpeicherStatus = 0;
    } catch (const DbError &e) {
        Ladesperre = 0;
        SpeicherFehler = 1;
        if (e.kind == DbError::Kind::DuplicateKey) {
            dialogs().message(
                text(QStringLiteral("Allgemein"), QStringLiteral("speichern"), QStringLiteral("vorhanden1")) +
                    QStringLiteral("\n\n") +
                    text(QStringLiteral("Allgemein"), QStringLiteral("speichern"), QStringLiteral("vorhanden2")),
                MessageTitle(2), Dialogs::Icon::Critical);
            txtnummer->setFocus(Qt::OtherFocusReason);
        } else {
            reportError(QStringLiteral("speichern"), e);
        }
    }
}

void Katalogformular::loeschen()
{
    // The locked button is not the only way here: the command runs as a procedure too.
    if (dat->isEmpty() || nurLesen())
        return;
    if (dialogs().message(text(QStringLiteral("Allgemein"), QStringLiteral("löschen"), QStringLiteral("frage")),
                          MessageTitle(3), Dialogs::Icon::Question, Dialogs::Buttons::YesNo,
                          Dialogs::Answer::No) != Dialogs::Answer::Yes)
        return;
    bool entfernt = false;
    try {
        // The rows an instance keeps beside this one go with it, or nothing goes.
        TransactionGuard tx(dat->database());
        if (tx.beginError())
            throw tx.beginError();
        const qint64 schluessel = dat->field(QStringLiteral("lnummer")).toLongLong();
        // The rows the instance keeps beside this one go first; a row of another table that still
        // names it then keeps it (and them), one statement for each column that can name it.
        beforeRowDeleted(schluessel);
        if (CatalogueTable::referenced(dat->database(), schluessel,
                                       CatalogueReferences::of(dat->database(), par.tabelle)))
            throw DbError::make(DbError::Kind::ForeignKey, 3200, QStringLiteral("Der Datensatz wird noch verwendet."));
        dat->deleteCurrent();
        entfernt = true;
        if (const DbError e = tx.commit())
            throw e;
    } catch (const DbError &e) {
        if (entfernt) {
            // The list let the row go; the database kept it.
            try {
                dat->refresh();
            } catch (const DbError &) {
            }
        }
        // "Still referred to" only where a row refers to it; any other failure (another workstation
        // writing, a full disk) says what it is.
        if (e.kind == DbError::Kind::ForeignKey) {
            dialogs().message(text(QStringLiteral("Allgemein"), QStringLiteral("löschen"), QStringLiteral("fehler")),
                              MessageTitle(2), Dialogs::Icon::Critical);
        } else {
            if (!e.engineText.isEmpty())
                ProtokollSchreiben(objectName() + QStringLiteral(": Fehler ") + QString::number(e.code) +
                                   QStringLiteral(": ") + e.engineText);
            dialogs().message(textlesen(QStringLiteral("Allgemein"), QStringLiteral("Datensatz"), {},
                                        QStringLiteral("nichtgelöscht")) +
                                  QStringLiteral("\n\n") + e.text + u'.',
                              MessageTitle(2), Dialogs::Icon::Critical);
        }
    }
}

void Katalogformular::cmdneu_Click()
{
    if (nurLesen())
        return;
    try {
        Modus = WindowMode::New;
        SpeicherStatus = 1; // the entry itself is the change that OK saves
        setWindowTitle(text(QStringLiteral("neu"), {}, {}, 1));
        Aktivieren(1);
        Neu();
        funktionen();
        NeueNummer();
        tab->setCurrentIndex(0);
        txtnummer->setFocus(Qt::OtherFocusReason);
    } catch (const DbError &e) {
        reportError(QStringLiteral("speichern"), e);
    }
}

void Katalogformular::cmdkopieren_Click()
{
    if (nurLesen() || dat->isEmpty())
        return;
    try {
        Modus = WindowMode::Copy;
        SpeicherStatus = 1;
        setWindowTitle(text(QStringLiteral("kopieren"), {}, {}, 1));
        funktionen();
        NeueNummer();
        tab->setCurrentIndex(0);
        txtnummer->setFocus(Qt::OtherFocusReason);
    } catch (const DbError &e) {
        reportError(QStringLiteral("speichern"), e);
    }
}

void Katalogformular::cmdloeschen_Click()
{
    // A read-only window deletes nothing, whatever enabled the button.
    if (nurLesen())
        return;
    Modus = WindowMode::Deleting;
    loeschen();
    showCurrentRow();
    Modus = WindowMode::Change;
}

bool Katalogformular::canReloadRecord() const
{
    return Modus == WindowMode::Change && !dat->isEmpty();
}

void Katalogformular::reloadRecord()
{
    zeileOderListeNeuLesen(*dat);
    showCurrentRow();
    SpeicherStatus = 0;
}

QStringList Katalogformular::shownRow() const
{
    QStringList r = FormFields::values(tab);
    for (const RecordField &f : m_storedFields)
        r << RecordFields::written(f).toString();
    return r + sideValues();
}

bool Katalogformular::changedSinceLoad()
{
    if (Modus != WindowMode::Change || dat->isEmpty() || !LoadComplete || SpeicherStatus != 1 || nurLesen() ||
        !m_loadedRow)
        return false;
    return shownRow() != *m_loadedRow;
}

void Katalogformular::showCurrentRow()
{
    if (dat->isEmpty()) {
        Neu(); // nothing of a row that is gone, or of an entry dropped, stays in the fields
        Aktivieren(0);
    } else {
        Laden();
    }
}

void Katalogformular::cmdok_Click()
{
    if (Modus == WindowMode::Change && !dat->isEmpty()) {
        // A change of the shown row is stored as leaving the row stores it, and shown as stored;
        // a row that shows what its load showed is not written again.
        if (!changedSinceLoad())
            SpeicherStatus = 0;
        if (!zeileVerlassen())
            return;
        SpeicherStatus = 0;
        Laden();
        funktionen();
        return;
    }
    if (Modus != WindowMode::New && Modus != WindowMode::Copy)
        return;
    try {
        kontrollieren();
        if (Fehler == 1)
            return;
        Speichern();
        if (SpeicherFehler == 1)
            return;
        showStoredRow(Modus, *dat, [this] { Laden(); });
        funktionen();
        ueberschrift();
    } catch (const DbError &e) {
        reportError(QStringLiteral("speichern"), e);
    }
}

void Katalogformular::cmdschliessen_Click()
{
    if (Modus == WindowMode::Idle || Modus == WindowMode::Change) {
        if (exitsperre1 == 1)
            return;
        exitsperre1 = 1;
        // The master-data window closes this editor with itself; the editor object lives on
        // until this handler has returned (closing deletes later).
        QWidget *zu = m_baum ? Windows::frameOf(m_baum) : Windows::frameOf(this);
        if (!zu->close())
            exitsperre1 = 0;
        return;
    }
    Kontrolle = 0;
    Modus = WindowMode::Change;
    funktionen();
    showCurrentRow();
    ueberschrift();
}

// ---- window set-up, fields and keys ----------------------------------------------------------

QWidget *Katalogformular::masterFrame() const
{
    return m_baum ? Windows::frameOf(m_baum) : nullptr;
}

void Katalogformular::positionieren()
{
    if (QWidget *b = masterFrame())
        Windows::placeBeside(const_cast<Katalogformular *>(this), b->geometry());
}

void Katalogformular::Form_Load()
{
    positionieren();
    try {
        formularuebersetzen(this);
    } catch (const DbError &e) {
        reportError(QStringLiteral("laden"), e);
    }
    ueberschrift();
    Modus = WindowMode::Change;
    exitsperre1 = 0;
    g().EscapeAktiv = 0;
    SpeicherStatus = 0;
    try {
        DbError fehler;
        const QSqlDatabase db = PlantDb::plantDatabase(&fehler);
        if (fehler)
            throw fehler;
        dattemp->setDatabase(db);
        datkontrolle->setDatabase(db);
        dat->setDatabase(db);
    } catch (const DbError &e) {
        reportError(QStringLiteral("laden"), e);
    }
    Sortierung = par.nummerSortierung;
    if (par.sortierungSpeichern)
        Sortierung = SortierungLaden(grd->caption(), par.nummerSortierung);
    formLoadExtra();
    {
        const QSignalBlocker still(cbo);
        cbo->clear();
        for (int i = 1; i <= 3; ++i)
            cbo->addItem(text(QStringLiteral("Filtereintrag%1").arg(i)));
        cbo->setCurrentIndex(0);
    }
    cbo_Click();
    funktionen();
    if (m_NurLesenRecht == -1)
        SchaltflaechenSperren(this);
    TabOrder::apply(tabStops());
    for (QWidget *w : tab->findChildren<QWidget *>())
        if (w->focusPolicy() != Qt::NoFocus)
            w->installEventFilter(this);
    // A list's entry chosen in its open list is a change the field's own keys do not see.
    for (QComboBox *c : tab->findChildren<QComboBox *>())
        connect(c, &QComboBox::activated, this, &Katalogformular::showWhetherChanged);
}

void Katalogformular::Form_Activate()
{
    if (QWidget *r = Windows::frameOf(this); r->isMinimized() || r->isMaximized())
        r->showNormal();
    setDefaultButton();
    try {
        m_NurLesen = stamm::BenutzerVerwaltung(this);
    } catch (const DbError &e) {
        // Without the user's level this window stays read-only.
        m_NurLesen = 1;
        SchaltflaechenSperren(this);
        cmdok->setEnabled(false);
        reportError(QStringLiteral("laden"), e);
    }
    Timer1->stop();
}

void Katalogformular::Form_Deactivate()
{
    Timer1->start();
}

void Katalogformular::setDefaultButton()
{
    cmdok->setDefault(g().EnterAlsTab == 0);
}

void Katalogformular::Timer1_Timer()
{
    QWidget *haupt =
        Windows::frameOf(this)->parentWidget() ? Windows::frameOf(this)->window() : nullptr;
    if (!haupt)
        return;
    if (float(haupt->height() - px(1500)) > float(Windows::frameOf(this)->height()))
        positionieren();
}

void Katalogformular::Form_KeyPress(int &KeyAscii)
{
    if (KeyAscii != 27 || g().EscapeAktiv != 0 || g().IstWin9x != 0)
        return;
    g().EscapeAktiv = 1;
    KeyAscii = 0;
    Fehler = 0;
    const QPointer<QWidget> feld = QApplication::focusWidget();
    cmdschliessen->setFocus(Qt::OtherFocusReason);
    DoEvents();
    // A row that its field's check just refused is not closed on: that check has spoken, and the
    // close would only refuse it a second time.
    if (Fehler == 1 && (Modus == WindowMode::Idle || Modus == WindowMode::Change))
        return;
    m_keptOnClose = false;
    const QPointer<Katalogformular> selbst(this);
    cmdschliessen_Click();
    // Kept by the question: the user goes on in the field Escape was pressed in.
    if (selbst && m_keptOnClose && feld && isAncestorOf(feld) && feld->isEnabled())
        feld->setFocus(Qt::OtherFocusReason);
}

void Katalogformular::feldBetreten()
{
    SpeicherStatus = 1;
    exitsperre1 = 0;
    g().EscapeAktiv = 0;
    Kontrolle = 1;
    changeBegins();
}

void Katalogformular::changeBegins()
{
    // A stored row being changed can be stored by Ok once it shows otherwise than its load: a
    // field only entered is no change, and Enter goes on as for a row left as it was.
    if (Modus != WindowMode::Change || dat->isEmpty() || nurLesen())
        return;
    SpeicherStatus = 1;
    showWhetherChanged();
}

void Katalogformular::showWhetherChanged()
{
    if (Modus == WindowMode::Change && !dat->isEmpty() && !nurLesen())
        cmdok->setEnabled(changedSinceLoad());
}

void Katalogformular::rejectField(QWidget *feld, bool entschaerfen)
{
    Fehler = 1;
    tab->setCurrentIndex(0);
    // The silent name check refuses without a word; every other field says why.
    if (feld != txtbezeichnung || par.nameMeldung)
        markFieldError(feld);
    if (entschaerfen)
        Kontrolle = 0;
    feld->setFocus(Qt::OtherFocusReason);
}

void Katalogformular::namePruefen(QLineEdit *feld, bool zahlTest, const std::function<void()> &abgewiesen)
{
    if (Kontrolle != 1) {
        Kontrolle = 1;
        return;
    }
    Fehler = 0;
    const QString t = feld->text().trimmed();
    if (t.isEmpty() || (zahlTest && startsWithDigit(t)))
        Fehler = 1;
    if (Fehler == 1) {
        if (abgewiesen)
            abgewiesen();
        rejectField(feld);
    } else
        Kontrolle = 1;
}

void Katalogformular::txtnummer_GotFocus()
{
    feldBetreten();
}

void Katalogformular::txtnummer_OutOfRange(int &)
{
    rejectField(txtnummer);
}

void Katalogformular::txtnummer_KeyPress(int &KeyAscii)
{
    enterWeiter(txtnummer, KeyAscii);
}

void Katalogformular::txtnummer_LostFocus()
{
    if (Kontrolle != 1) {
        Kontrolle = 1;
        return;
    }
    Fehler = 0;
    const QString t = txtnummer->text().trimmed();
    bool ok = true;
    const qint64 n = t.isEmpty() ? 0 : t.toLongLong(&ok);
    if (!ok || n > par.hoechsteNummer || n < 0)
        Fehler = 1;
    if (Fehler == 1) {
        int code = -1;
        txtnummer_OutOfRange(code);
    } else {
        Kontrolle = 1;
    }
}

void Katalogformular::chkaktiv_GotFocus()
{
    feldBetreten();
}

void Katalogformular::chkaktiv_KeyPress(int &KeyAscii)
{
    enterWeiter(chkaktiv, KeyAscii);
}

void Katalogformular::chkaktiv_LostFocus()
{
    Kontrolle = 1;
}

void Katalogformular::txtbezeichnung_GotFocus()
{
    feldBetreten();
}

void Katalogformular::txtbezeichnung_KeyPress(int &KeyAscii)
{
    enterWeiter(txtbezeichnung, KeyAscii);
}

void Katalogformular::txtbezeichnung_LostFocus()
{
    namePruefen(txtbezeichnung, !par.nameMitZahl, [this] { nameRefused(); });
}

void Katalogformular::txtanmerkung_GotFocus()
{
    feldBetreten();
}

void Katalogformular::txtanmerkung_LostFocus()
{
    Kontrolle = 1;
}

QList<QWidget *> Katalogformular::enterChain() const
{
    return {txtbezeichnung};
}

void Katalogformular::enterWeiter(QWidget *von, int &KeyAscii)
{
    if (g().EnterAlsTab != 1 || KeyAscii != 13)
        return;
    KeyAscii = 0;
    const QList<QWidget *> kette = enterChain();
    // The number goes on to the chain's first field, the active box to the name.
    if (von == txtnummer || von == chkaktiv) {
        (von == txtnummer ? kette.first() : txtbezeichnung)->setFocus(Qt::TabFocusReason);
        return;
    }
    const int i = int(kette.indexOf(von));
    if (i >= 0 && i + 1 < kette.size()) {
        kette[i + 1]->setFocus(Qt::TabFocusReason);
    } else if (cmdok->isEnabled()) {
        cmdok->setFocus(Qt::TabFocusReason);
    } else {
        grd->setFocus(Qt::TabFocusReason);
    }
}

QList<QWidget *> Katalogformular::tabReihenfolge() const
{
    QList<QWidget *> r{grd, cbo, cmd, cmdneu, cmdkopieren, cmdloeschen, cmdok, cmdschliessen, tab, txtnummer, chkaktiv};
    r << enterChain();
    r << txtanmerkung;
    return r;
}

QList<QWidget *> Katalogformular::tabStops() const
{
    QList<QWidget *> r;
    for (QWidget *w : TabOrder::stops(tabReihenfolge(), tab)) {
        r << w;
        if (w == grd)
            for (int i = 0; i < grd->model()->columnCount(); ++i)
                r << grd->filterCell(i);
    }
    return r;
}

bool Katalogformular::focusNextPrevChild(bool next)
{
    return TabOrder::move(this, tab, tabStops(), next) || WindowBase::focusNextPrevChild(next);
}

void Katalogformular::pflichtfeld(QWidget *feld)
{
    requiredFieldColour(feld);
}

void Katalogformular::feldZeile(QLabel *label, QWidget *feld, int breite)
{
    feld->setParent(pan1[0]);
    if (!label) {
        seite0->addWidget(feld, m_zeilen++, 0, 1, 2);
        return;
    }
    label->setParent(pan1[0]);
    seite0->addWidget(label, m_zeilen, 0);
    if (breite > 0) {
        feld->setFixedWidth(breite);
        seite0->addWidget(feld, m_zeilen, 1, Qt::AlignLeft);
    } else {
        seite0->addWidget(feld, m_zeilen, 1);
    }
    ++m_zeilen;
}

void Katalogformular::formZeilen(QWidget *formular)
{
    auto *raster = qobject_cast<QGridLayout *>(formular->layout());
    Q_ASSERT(raster);
    int zeilen = 0;
    while (raster->count() > 0) {
        int zeile = 0, spalte = 0, hoehe = 0, breite = 0;
        raster->getItemPosition(0, &zeile, &spalte, &hoehe, &breite);
        std::unique_ptr<QLayoutItem> eintrag(raster->takeAt(0));
        if (QWidget *w = eintrag->widget()) {
            w->setParent(pan1[0]);
            seite0->addWidget(w, m_zeilen + zeile, spalte, hoehe, breite, eintrag->alignment());
        } else if (QLayout *l = eintrag->layout()) {
            // A row of several controls: the layout moves with them.
            eintrag.release();
            seite0->addLayout(l, m_zeilen + zeile, spalte, hoehe, breite, l->alignment());
        }
        zeilen = std::max(zeilen, zeile + hoehe);
    }
    m_zeilen += zeilen;
    delete formular;
}

QLabel *Katalogformular::beschriftung(const QString &name, const QString &text)
{
    auto *l = new QLabel(text);
    l->setObjectName(name);
    return l;
}

void Katalogformular::nachschlagAnmelden(ParentLookup &l, std::function<void()> verlassen)
{
    ParentLookup *n = &l;
    onGotFocus(n->cbo, [this, n] {
        feldBetreten();
        n->GotFocus();
    });
    if (!verlassen)
        verlassen = [n] { n->LostFocus(); };
    onLostFocus(n->cbo, std::move(verlassen));
    connect(n->cbo, &LookupCombo::userTextChanged, this, [n] { n->Change(); });
    connect(n->cbo, &LookupCombo::rowChosen, this, [this, n] {
        n->RowChosen();
        showWhetherChanged();
    });
    connect(n->cbo, &LookupCombo::keyDown, this, [n](int key) { n->KeyDown(key); });
    onKeyPress(n->cbo->lineEdit(), [this, n](int &k) { enterWeiter(n->cbo, k); });
}

void Katalogformular::feldAnmelden(QWidget *feld, std::function<void()> verlassen)
{
    onGotFocus(feld, [this] { feldBetreten(); });
    onLostFocus(feld, std::move(verlassen));
    onKeyPress(feld, [this, feld](int &k) { enterWeiter(feld, k); });
}

int Katalogformular::seiteEinfuegen(QWidget *seite, const QString &titel)
{
    const int index = tab->count() - 1;
    tab->insertTab(index, seite, titel);
    pan1.insert(index, seite);
    return index;
}

void Katalogformular::zahlfeldAnmelden(NumberField *feld, std::function<void()> pruefen)
{
    connect(feld, &NumberField::invalidEntry, this, [this, feld, pruefen] {
        m_refused.insert(feld);
        // Refused while the field keeps the focus (Enter): its check reports now. On leaving, the
        // check that follows reports it.
        if (QApplication::focusWidget() == feld)
            pruefen();
    });
}

bool Katalogformular::eingabeAbgewiesen(NumberField *feld)
{
    // An entry the field still shows as refused is refused at every check, the record check
    // before a save included.
    return m_refused.remove(feld) || feld->hasRefusedEntry();
}

NumberField *Katalogformular::betragsfeld(const QString &name, const QString &format, Currency hoechstens)
{
    auto *n = new NumberField;
    n->setObjectName(name);
    return betragsfeld(n, format, hoechstens);
}

NumberField *Katalogformular::betragsfeld(NumberField *n, const QString &format, Currency hoechstens)
{
    n->setFormat(format);
    n->setCutExcessDecimals(true);
    n->setRange(Currency::fromInt(0), hoechstens);
    n->setAlignment(Qt::AlignRight);
    return n;
}

void Katalogformular::betragZeigen(NumberField *feld, const QVariant &gespeichert)
{
    feld->setValue(std::nullopt);
    if (!gespeichert.isNull())
        feld->setValue(Currency::fromSql(gespeichert));
}

QVariant Katalogformular::betrag(const NumberField *feld)
{
    return QVariant::fromValue(feld->value().value_or(Currency::fromInt(0)));
}

void Katalogformular::betragPruefen(NumberField *feld, qint64 hoechstens, bool entschaerfen)
{
    if (Kontrolle != 1) {
        Kontrolle = 1;
        return;
    }
    Fehler = 0;
    QString t = feld->text();
    // In hundredths: ZahlAusText2 leaves exactly two decimals.
    const qint64 wert = qRound64(ZahlAusText2(t) * 100);
    if (eingabeAbgewiesen(feld) || wert < 0 || wert > hoechstens)
        Fehler = 1;
    if (Fehler == 1)
        rejectField(feld, entschaerfen);
    else
        Kontrolle = 1;
}

void Katalogformular::onKeyPress(QWidget *w, std::function<void(int &)> handler)
{
    m_tasten[w] = std::move(handler);
    w->installEventFilter(this);
}

bool Katalogformular::eventFilter(QObject *watched, QEvent *event)
{
    if (WindowBase::eventFilter(watched, event))
        return true;
    // A key, click or wheel turn in a field may change the row (typing on after Ok stored it
    // too): once the field has taken it, Ok shows whether the row now differs from its load.
    const QEvent::Type typ = event->type();
    if ((typ == QEvent::KeyPress || typ == QEvent::KeyRelease || typ == QEvent::MouseButtonRelease ||
         typ == QEvent::Wheel) &&
        watched != tab->tabBar() && watched->isWidgetType() && tab->isAncestorOf(static_cast<QWidget *>(watched))) {
        if (Modus == WindowMode::Change && !dat->isEmpty() && !nurLesen())
            SpeicherStatus = 1;
        QMetaObject::invokeMethod(this, &Katalogformular::showWhetherChanged, Qt::QueuedConnection);
    }
    if (typ != QEvent::KeyPress)
        return false;
    const auto *k = static_cast<QKeyEvent *>(event);
    if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter)
        return false;
    auto *w = qobject_cast<QWidget *>(watched);
    // An open look-up list with a row to take takes Enter itself.
    if (auto *cbo = qobject_cast<LookupCombo *>(w ? w->parentWidget() : nullptr); cbo && cbo->enterRow() >= 0)
        return false;
    int taste = 13;
    if (w == grd || grd->isAncestorOf(w)) {
        grd_KeyDown(taste, int(k->modifiers()));
    } else if (m_tasten.contains(w)) {
        const auto h = m_tasten.value(w);
        h(taste);
    } else {
        return false;
    }
    if (taste == 0)
        return true;
    // Without Enter as Tab the OK button is the window's default button.
    if (g().EnterAlsTab != 1 && cmdok->isEnabled()) {
        cmdok->click();
        return true;
    }
    return false;
}

void Katalogformular::closeEvent(QCloseEvent *event)
{
    // A changed row is stored only when the user says so; it is checked and saved before the
    // window goes, as a move to another row would save it, and a row that fails its checks keeps
    // the window open. A row that shows what its load showed is not written again.
    if (Modus == WindowMode::Idle || Modus == WindowMode::Change) {
        switch (askAboutChange()) {
        case PendingChange::Keep:
            // The window stays as it was before the command: the next Escape asks again.
            m_keptOnClose = true;
            exitsperre1 = 0;
            g().EscapeAktiv = 0;
            event->ignore();
            return;
        case PendingChange::None:
        case PendingChange::Drop:
            SpeicherStatus = 0;
            break;
        case PendingChange::Store:
            break;
        }
        if (!dat->schliessen()) {
            exitsperre1 = 0;
            event->ignore();
            return;
        }
    }
    Timer1->stop();
    // An entry dropped with the window's own frame must not leave the tree disabled behind it.
    if (m_baum)
        m_baum->tvstammdaten->setEnabled(true);
    event->accept();
}
