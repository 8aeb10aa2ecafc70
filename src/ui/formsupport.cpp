/*
 * Serves the record windows with what they share: finding controls by name, running a data
 * control's query, checking fields as they are left, and small helpers for keys, colours and
 * lists. A field check returns 1 to go on, or 0 once backToField has shown the message and sent
 * the focus back; its outcome travels in the caller's `fehler`, which the next check reads again.
 * A missing control throws FormError, while DatenOeffnen catches database errors itself and
 * answers with false.
 */
#include "formsupport.h"

#include "waitcursor.h"
#include <QLabel>

#include "common/plantdb.h"
#include "windowfactory.h"
#include "windownames.h"

#include "common/datacontrol.h"
#include "common/texte.h"
#include "lookupcombo.h"

#include "platform/clock.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/globals.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTabWidget>

namespace {

} // namespace

QWidget *controlNamed(QWidget *frm, const QString &name)
{
    // findChildren leaves out the object it starts from, so the window's own name needs this test.
    if (frm->objectName().compare(name, Qt::CaseInsensitive) == 0)
        return frm;
    const auto all = frm->findChildren<QWidget *>();
    for (QWidget *w : all)
        if (w->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return w;
    throw FormError(
        QStringLiteral("Das Fenster '%1' hat kein Element '%2'").arg(frm->objectName(), name).toStdString());
}

DataControl *dataElement(QWidget *frm, const QString &name)
{
    // The search goes by type: a widget of another class that bears the same name is passed over.
    const auto all = frm->findChildren<DataControl *>();
    for (DataControl *d : all)
        if (d->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return d;
    throw FormError(
        QStringLiteral("Das Fenster '%1' hat kein Element '%2'").arg(frm->objectName(), name).toStdString());
}

int SchreibrechtPruefen(const QString &codes)
{
    return g().Rechte.mayWrite(codes) ? 0 : -1;
}

void SchaltflaechenSperren(QWidget *frm)
{
    // The window must have all three buttons: the first missing name throws FormError and ends the
    // loop. The names are read as UTF-8 because of the umlaut.
    for (const char *name : {"cmdneu", "cmdkopieren", "cmdlöschen"})
        controlNamed(frm, QString::fromUtf8(name))->setEnabled(false);
}

bool DatenOeffnen(const QString &tabelle, DataControl &dat, const QString &sql, const QString &modus, bool ersterSatz,
                  bool letzterSatz, const QVariantList &binds)
{
    try {
        dat.setDatabase(PlantDb::databaseOrError());
        dat.setRecordSource(sql, binds);
        // The window kept its current row (a change it could not store): the new rows were
        // not read, so nothing may be loaded, edited or added on the strength of them.
        if (!dat.refresh())
            return false;
        // With both flags set the first row wins, since moveFirst runs after moveLast. An empty
        // result skips both moves.
        if (!sql.isEmpty() && !dat.isEmpty()) {
            if (letzterSatz)
                dat.moveLast();
            if (ersterSatz)
                dat.moveFirst();
        }
        // The mode is compared without regard to case; an unknown one returns false although the
        // query has run. LOAD and EDIT need a row, ADD also works on an empty result.
        const QString m = modus.toUpper();
        if (m == QLatin1String("LOAD"))
            return !dat.isEmpty();
        if (m == QLatin1String("EDIT")) {
            if (dat.isEmpty())
                return false;
            dat.edit();
            return true;
        }
        if (m == QLatin1String("ADD")) {
            dat.addNew();
            return true;
        }
        return false;
    } catch (const DbError &e) {
        // The normal pointer, however many busy pointers the callers had set.
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        dialogs().message(QStringLiteral("Beim Laden der Tabelle '") + tabelle +
                              QStringLiteral("' ist folgender Fehler aufgetreten:\n\n") + e.text + u'.',
                          MessageTitle(2), Dialogs::Icon::Critical);
        return false;
    }
}

void BearbeitungBeginnen(EditState &frm)
{
    frm.SpeicherStatus = 1;
    frm.exitsperre1 = 0;
    g().EscapeAktiv = 0;
    // 1 is the value for which PflichtfeldPruefen and ZahlBereichPruefen do their check.
    frm.Kontrolle = 1;
}

int legacyKeyCode(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Escape:
        return 27;
    default:
        return 0;
    }
}

void EnterWeiter(QWidget *naechstes, int taste)
{
    // The tab reason makes the next control react as if reached with Tab; a QLineEdit, for one,
    // then selects its text.
    if (taste == 13 && g().EnterAlsTab == 1 && naechstes)
        naechstes->setFocus(Qt::TabFocusReason);
}

void ComboTasteBehandeln(LookupCombo *cbo, QWidget *naechstes, int taste, int umschalt)
{
    // Enter moves on whatever `umschalt` holds; Backspace clears the selected text only when it is
    // 0.
    if (taste == 13)
        EnterWeiter(naechstes, taste);
    else if (taste == 8 && umschalt == 0)
        cbo->deleteSelectedText();
}

void FeldFehlerMelden(QWidget *frm, QWidget *ctl)
{
    // The message is looked up under the object names of window and control, so renaming either
    // one in code cuts it off from its texts.
    const QString f = frm->objectName(), e = ctl->objectName();
    dialogs().message(textlesen(f, e, {}, QStringLiteral("fehler1")) + QStringLiteral("\n\n") +
                          textlesen(f, e, {}, QStringLiteral("fehler2")),
                      MessageTitle(1), Dialogs::Icon::Critical);
}

void showPagesHolding(QWidget *control, const QWidget *window)
{
    // Goes from the control up to the window, so with nested tabs the inner page is set first,
    // then the outer one.
    for (QWidget *p = control; p && p != window && !p->isWindow(); p = p->parentWidget()) {
        auto *stapel = qobject_cast<QStackedWidget *>(p->parentWidget());
        if (!stapel)
            continue;
        // A QTabWidget keeps its pages in a stack of its own. Switching through the tab widget
        // moves the tab bar along; setting the stack alone would leave the old tab marked.
        if (auto *reiter = qobject_cast<QTabWidget *>(stapel->parentWidget()))
            reiter->setCurrentWidget(p);
        else
            stapel->setCurrentWidget(p);
    }
}

namespace {
void backToField(QWidget *frm, QWidget *ctl, QTabWidget *tab, int tabIndex)
{
    // The page comes first, as a control on a hidden page cannot take the focus, and the focus
    // last, after the message box has had it.
    if (tab)
        tab->setCurrentIndex(tabIndex);
    FeldFehlerMelden(frm, ctl);
    ctl->setFocus(Qt::OtherFocusReason);
}
} // namespace

int PflichtfeldPruefen(QWidget *frm, QLineEdit *ctl, int kontrolle, QTabWidget *tab, int tabIndex, int &fehler)
{
    // A skipped check leaves `fehler` as it was; one that runs sets it to 0 or 1.
    if (kontrolle != 1 || fehler >= 2)
        return 1;
    fehler = 0;
    if (!ctl->text().trimmed().isEmpty())
        return 1;
    // Set before the message and the focus change, so that whatever runs during them already finds
    // the error.
    fehler = 1;
    backToField(frm, ctl, tab, tabIndex);
    return 0;
}

int ZahlBereichPruefen(QWidget *frm, QLineEdit *ctl, int kontrolle, QTabWidget *tab, int tabIndex, int &fehler,
                       double minimum, double maximum)
{
    // A `fehler` of 3 forces the check even with `kontrolle` 0 and makes the field mandatory:
    // empty text then fails, while with `kontrolle` 1 and `fehler` 0 it passes. A 2 skips the
    // check.
    if (!(fehler == 3 || (kontrolle == 1 && fehler < 2)))
        return 1;
    const bool pflicht = fehler == 3;
    fehler = 0;
    const QString text = ctl->text().trimmed();
    bool falsch = false;
    if (text.isEmpty()) {
        falsch = pflicht;
    } else {
        bool ok = false;
        // In German number text "1.234,5" is 1234.5. Both limits belong to the range: with 0 to
        // 100, "100" passes and "100,5" fails.
        const double v = QLocale(QLocale::German, QLocale::Germany).toDouble(text, &ok);
        falsch = !ok || v < minimum || v > maximum;
    }
    if (!falsch)
        return 1;
    fehler = 1;
    backToField(frm, ctl, tab, tabIndex);
    return 0;
}

void FarbeWaehlen(QWidget *frm, EditState &zustand)
{
    // Runs before the dialog opens, so the editing state stays set when the user cancels.
    BearbeitungBeginnen(zustand);
    try {
        auto *feld = controlNamed(frm, QStringLiteral("txtFarbe"));
        const QColor start = feld->palette().color(QPalette::Base);
        const auto farbe = dialogs().chooseColor(start, QString());
        if (!farbe)
            return;
        // The field's Base colour is the only place the choice is kept; the next call reads it
        // from there as its start colour.
        QPalette p = feld->palette();
        p.setColor(QPalette::Base, *farbe);
        feld->setPalette(p);
        feld->setAutoFillBackground(true);
    } catch (const std::exception &) {
        dialogs().message(
            textlesen(QStringLiteral("artikel"), QStringLiteral("cmdhintergrund"), {}, QStringLiteral("fehler")),
            MessageTitle(2), Dialogs::Icon::Critical);
    }
}

void requiredFieldColour(QWidget *feld)
{
    QPalette p = feld->palette();
    p.setColor(QPalette::Base, QColor(255, 255, 192));
    feld->setPalette(p);
}

QList<qint64> ListChoiceKeys(const QListWidget *lst)
{
    QList<qint64> keys;
    for (int i = lst->count() - 1; i >= 0; --i)
        if (lst->item(i)->isSelected())
            keys << lst->item(i)->data(Qt::UserRole).toLongLong();
    return keys;
}

QString ListenauswahlAlsListe(const QListWidget *lst)
{
    QStringList parts;
    // With keys 5, 7 and 9 in rows 0 to 2 and the outer two selected, the result is "9,5".
    for (qint64 k : ListChoiceKeys(lst))
        parts << QString::number(k);
    return parts.join(u',');
}

QString placeholders(int anzahl)
{
    return QStringList(anzahl, QStringLiteral("?")).join(u',');
}

void VorgaengeFensterOeffnen()
{
    WaitCursor sanduhr;
    try {
        // Only a stored 1 opens the journal: NULL converts to 0, and a set lock skips the query
        // altogether.
        if (!g().SperreVorgaengeFensterStart) {
            QSqlQuery q(PlantDb::databaseOrError());
            if (!Db::query(q, QStringLiteral("select VorgaengeFensterStarten from Betrieb1")) && q.next() &&
                q.value(0).toInt() == 1)
                WindowFactory::open(WindowName::Journal);
        }
    } catch (...) {
        // Opening the journal at start is a convenience; a failure must not stop the start.
    }
}

QLabel *panel(const QString &name, const QString &text, QWidget *parent)
{
    auto *l = named<QLabel>(name, parent);
    l->setText(text);
    l->setFrameStyle(QFrame::Panel | QFrame::Raised);
    return l;
}
