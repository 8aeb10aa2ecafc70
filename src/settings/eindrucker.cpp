/*
 * Edits the printer slots of the plant: each pairs a label with an installed printer and is stored
 * in `BezDr` and `NameDr` columns of one `Einstellungen` row. The constructor builds the rows of
 * widgets, `Laden` fills them, and `cmdok_Click` checks every slot before `Speichern` writes them
 * all in one UPDATE. The lists `txtbezeichnung` and `cboDrucker` run in step, so one index stands
 * for the same slot throughout.
 */
#include "eindrucker.h"

#include "common/plantdb.h"
#include "common/texte.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/globals.h"
#include "platform/report/printercatalog.h"
#include "ui/formularuebersetzen.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The lowest `rowid` is the row that `Speichern` updates too, so what is shown and what is written
// belong to the same row.
const QString Zeile = QStringLiteral("SELECT rowid AS zeile, BezDr1, NameDr1, BezDr2, NameDr2, BezDr3, NameDr3, "
                                     "BezDr4, NameDr4, BezDr5, NameDr5 FROM Einstellungen ORDER BY rowid LIMIT 1");

// Qt binds a null QString as SQL NULL; the empty literal is stored as an empty text instead.
QString emptyNotNull(const QString &s)
{
    return s.isNull() ? QStringLiteral("") : s;
}

} // namespace

EinDrucker::EinDrucker(QWidget *parent) : SettingsPage(QStringLiteral("EinDrucker"), parent)
{
    setupUi(this);

    // The lists: an empty entry, then the installed printers in alphabetical order, whatever
    // order the system gives them in.
    QStringList drucker = Report::PrinterCatalog::instance().printerNames();
    std::sort(drucker.begin(), drucker.end(),
              [](const QString &a, const QString &b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
    // Added after the sort so that the empty entry is certain to be the first, where the user can
    // pick it to clear a slot.
    drucker.prepend(QString());

    for (int i = 0; i < Slots; ++i) {
        // Shown numbers and column names count from 1, indexes and object names from 0: index 0 is
        // labelled "1" and stored in `BezDr1` and `NameDr1`.
        auto *nr = new QLabel(QString::number(i + 1), this);
        nr->setObjectName(QStringLiteral("Slotnummer_%1").arg(i));
        auto *txt = new QLineEdit(this);
        txt->setObjectName(QStringLiteral("txtbezeichnung_%1").arg(i));
        txt->setMaxLength(30);
        auto *cbo = new QComboBox(this);
        cbo->setObjectName(QStringLiteral("cboDrucker_%1").arg(i));
        cbo->setEditable(false);
        cbo->setMinimumContentsLength(24);
        {
            // Filling an empty combo box selects its first entry and signals a change. The blocker
            // keeps that silent, and -1 takes the selection back, so a list starts with nothing
            // chosen.
            const QSignalBlocker still(cbo);
            cbo->addItems(drucker);
            cbo->setCurrentIndex(-1);
        }
        raster->addWidget(nr, i + 1, 0);
        raster->addWidget(txt, i + 1, 1);
        raster->addWidget(cbo, i + 1, 2);
        txtbezeichnung << txt;
        cboDrucker << cbo;
        onGotFocus(txt, [this] { feldBetreten(); });
        onGotFocus(cbo, [this] { feldBetreten(); });
        txt->installEventFilter(this);
        cbo->installEventFilter(this);
    }
    // The page base's buttons close the form.
    knopfLayout->addWidget(cmdok);
    knopfLayout->addWidget(cmdschliessen);
    connect(cmdok, &QPushButton::clicked, this, &EinDrucker::cmdok_Click);

    QWidget::setTabOrder(cmdok, cmdschliessen);
    // Each call links one pair, so `vorher` carries the end of the chain on: the two buttons,
    // label 1, list 1, label 2 and so forth.
    QWidget *vorher = cmdschliessen;
    for (int i = 0; i < Slots; ++i) {
        QWidget::setTabOrder(vorher, txtbezeichnung[i]);
        QWidget::setTabOrder(txtbezeichnung[i], cboDrucker[i]);
        vorher = cboDrucker[i];
    }
    // A failure to read the texts is reported here, and the page still comes into being.
    try {
        formularuebersetzen(this);
    } catch (const DbError &e) {
        reportError(QStringLiteral("laden"), e);
    }
}

void EinDrucker::Laden()
{
    QSqlQuery q(PlantDb::plantDatabase());
    DbError e = Db::query(q, Zeile);
    // An empty table is no SQL error, so it is turned into one and takes the same way out; the
    // fields then stay untouched.
    if (!e && !q.next())
        e = DbError::make(DbError::Kind::Other, 3021, QStringLiteral("Kein aktueller Datensatz."));
    if (e) {
        reportError(QStringLiteral("laden"), e);
        return;
    }
    // A Null name shows empty, as the page shows it before anything is typed (so a cancel shows no
    // name that was given up); a Null printer, or one that is not installed here, leaves that list
    // as it was.
    for (int i = 0; i < Slots; ++i) {
        const QVariant bez = q.value(QStringLiteral("BezDr%1").arg(i + 1));
        txtbezeichnung[i]->setText(bez.isNull() ? QString() : bez.toString());
        const QVariant name = q.value(QStringLiteral("NameDr%1").arg(i + 1));
        if (name.isNull())
            continue;
        // The match is exact: a stored "Laser 1" does not select an installed "laser 1", although
        // the sort treats the two as equal.
        const int index = cboDrucker[i]->findText(name.toString(), Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (index >= 0) {
            // Choosing the stored printer is not an edit by the user, so the list's signals are
            // held back.
            const QSignalBlocker still(cboDrucker[i]);
            cboDrucker[i]->setCurrentIndex(index);
        }
    }
}

// Names the same columns that `Speichern` writes; a column added to one belongs in the other as
// well.
QList<LoadedRecord::Part> EinDrucker::settingsParts() const
{
    QStringList spalten;
    for (int i = 0; i < Slots; ++i)
        spalten << QStringLiteral("BezDr%1").arg(i + 1) << QStringLiteral("NameDr%1").arg(i + 1);
    return {{.table = QStringLiteral("Einstellungen"), .columns = spalten, .wholeTable = true}};
}

void EinDrucker::Speichern()
{
    // Status 0 means nothing has changed, so OK on an untouched page writes nothing.
    if (SpeicherStatus == 0)
        return;
    QVariantList werte;
    QStringList spalten;
    // The placeholders are bound by position, so columns and values must be appended in the same
    // order: label, then printer, slot by slot.
    for (int i = 0; i < Slots; ++i) {
        spalten << QStringLiteral("BezDr%1 = ?").arg(i + 1) << QStringLiteral("NameDr%1 = ?").arg(i + 1);
        // An empty slot is two empty texts, never Null.
        werte << emptyNotNull(txtbezeichnung[i]->text()) << emptyNotNull(cboDrucker[i]->currentText());
    }
    const QSqlDatabase db = PlantDb::plantDatabase();
    const QString sql =
        QStringLiteral("UPDATE Einstellungen SET %1 WHERE rowid = (SELECT min(rowid) FROM Einstellungen)")
            .arg(spalten.join(QStringLiteral(", ")));
    if (const DbError e = saveSettings(db, [&] {
            QSqlQuery q(db);
            DbError f = Db::query(q, sql, werte);
            // An UPDATE that finds no row succeeds in SQL; the row count is what reveals an empty
            // table.
            if (!f && q.numRowsAffected() < 1)
                f = DbError::make(DbError::Kind::Other, 3021, QStringLiteral("Kein aktueller Datensatz."));
            return f;
        })) {
        reportError(QStringLiteral("speichern"), e);
        return;
    }
    // Reached only after a successful save. A failure returns earlier with the status unchanged,
    // so OK can be pressed again.
    SpeicherStatus = 0;
    SpeicherStatusSetzen();
}

void EinDrucker::cmdok_Click()
{
    auto melden = [this](const QString &a, const QString &b, QWidget *focusField) {
        const QString f = objectName(), e = QStringLiteral("cboDrucker");
        dialogs().message(textlesen(f, e, {}, a) + QStringLiteral("\n\n") + textlesen(f, e, {}, b), MessageTitle(1),
                          Dialogs::Icon::Critical);
        focusField->setFocus(Qt::OtherFocusReason);
    };
    // A slot must have both halves or neither. If slot 2 has the label "Büro" and no printer, the
    // user gets the message and the focus moves to `cboDrucker[1]`. The first such slot ends the
    // check, and nothing has been saved by then.
    for (int i = 0; i < Slots; ++i) {
        // A label of blanks is a label.
        const bool bezeichnung = !txtbezeichnung[i]->text().isEmpty();
        const bool drucker = !cboDrucker[i]->currentText().isEmpty();
        if (!bezeichnung && drucker) {
            melden(QStringLiteral("fehler1"), QStringLiteral("fehler2"), txtbezeichnung[i]);
            return;
        }
        if (bezeichnung && !drucker) {
            melden(QStringLiteral("fehler3"), QStringLiteral("fehler4"), cboDrucker[i]);
            return;
        }
    }
    Speichern();
}

bool EinDrucker::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return SettingsPage::eventFilter(watched, event);
    auto *k = static_cast<QKeyEvent *>(event);
    // Enter moves on like Tab only if the program setting asks for it; otherwise it goes to the
    // base class like other keys.
    const bool enter = (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && g().EnterAlsTab == 1;
    // For a widget of another class the cast gives null, which is in neither list, so the index is
    // -1 and the event passes through.
    if (const int i = int(txtbezeichnung.indexOf(qobject_cast<QLineEdit *>(watched))); i >= 0) {
        if (enter) {
            cboDrucker[i]->setFocus(Qt::TabFocusReason);
            return true;
        }
        // The decimal comma of the program's own locale, also in a label.
        if (k->text() == QStringLiteral(".")) {
            // Typing "1.5" gives "1,5". `insert` works at the cursor and replaces a selection as
            // typing would; returning true keeps the point itself from arriving.
            txtbezeichnung[i]->insert(QStringLiteral(","));
            return true;
        }
    } else if (const int j = int(cboDrucker.indexOf(qobject_cast<QComboBox *>(watched))); j >= 0 && enter) {
        // From a list, Enter goes to the label of the next slot, and from the last list to the OK
        // button, so the slots can be filled from the keyboard in one run.
        if (j == Slots - 1)
            cmdok->setFocus(Qt::TabFocusReason);
        else
            txtbezeichnung[j + 1]->setFocus(Qt::TabFocusReason);
        return true;
    }
    return SettingsPage::eventFilter(watched, event);
}
