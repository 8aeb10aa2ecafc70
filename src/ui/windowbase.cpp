/*
 * Gives windows their shared handling of errors, unsaved changes, closing, focus handlers and
 * activation. A failed action arrives at reportError, directly or through guarded; for a save it
 * first tries the conflict and the refused-value messages, then falls back to the general one. The
 * refused-value path traces a database column back to a control and its caption. The object name
 * set in the constructor is the key for the window's texts and its log lines, so it must not
 * change later. A shared read scope is ended before an error is shown.
 */
#include "windowbase.h"

#include "common/datacontrol.h"
#include "common/loadedrecord.h"
#include "common/protokoll.h"
#include "common/steps.h"
#include "common/texte.h"
#include "focusdispatcher.h"
#include "formsupport.h"

#include "platform/db.h"
#include "platform/dberror.h"
#include "platform/dialogs.h"
#include "platform/numberederror.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextEdit>

namespace {

// A name as the controls spell it: lower case, umlauts as two letters.
QString simplified(const QString &name)
{
    // Lower case comes first, so the replacements need only the small umlauts: "Größe" becomes
    // "groesse".
    QString s = name.toLower();
    s.replace(u'ä', QStringLiteral("ae")).replace(u'ö', QStringLiteral("oe")).replace(u'ü', QStringLiteral("ue"));
    return s.replace(u'ß', QStringLiteral("ss"));
}

bool isEntryField(const QWidget *w)
{
    // QAbstractButton brings in check boxes and radio buttons as well as push buttons.
    return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QComboBox *>(w) ||
           qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QTextEdit *>(w) ||
           qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QAbstractButton *>(w);
}

// The input field of the window that shows the column: the control named after it (a prefix
// such as "txt" or "cbokunden" before the column's name), the shortest such name first.
QWidget *fieldNamedAfterColumn(QWidget *window, const QString &spalte)
{
    const QString gesucht = simplified(spalte);
    QWidget *bestes = nullptr;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        // An editable combo box contains a line edit of its own; the combo box stands for both.
        if (!isEntryField(w) || (qobject_cast<QLineEdit *>(w) && qobject_cast<QComboBox *>(w->parentWidget())))
            continue;
        const QString name = simplified(w->objectName());
        // The name must be longer than the column's, so a prefix is required: "txtAnrede" fits the
        // column "Anrede", a control named just "Anrede" does not.
        if (name.size() <= gesucht.size() || !name.endsWith(gesucht))
            continue;
        // Controls inside a list or table belong to that view and are not taken for the window's
        // own field.
        bool inListe = false;
        for (QWidget *p = w->parentWidget(); p && p != window && !inListe; p = p->parentWidget())
            inListe = qobject_cast<QAbstractItemView *>(p) != nullptr;
        if (!inListe && (!bestes || name.size() < bestes->objectName().size()))
            bestes = w;
    }
    return bestes;
}

// Searches an item and the layouts nested in it. `gefunden` is the number of layouts stepped into
// and is written only on a hit: 0 for the widget's own item, 1 for a widget in a box that fills
// the item.
bool layoutHolds(QLayoutItem *item, const QWidget *w, int tiefe, int &gefunden)
{
    if (item->widget() == w) {
        gefunden = tiefe;
        return true;
    }
    if (QLayout *l = item->layout())
        for (int i = 0; i < l->count(); ++i)
            if (layoutHolds(l->itemAt(i), w, tiefe + 1, gefunden))
                return true;
    return false;
}

// Strips the shortcut mark and trailing colons: "&Name :" becomes "Name".
QString labelText(const QLabel *l)
{
    QString t = l->text();
    t.remove(u'&');
    t = t.trimmed();
    while (t.endsWith(u':'))
        t.chop(1);
    return t.trimmed();
}

// The caption the user reads beside the field: its label (buddy, or the first column of its
// row in the nearest grid or form), a button's own text.
QString captionOf(QWidget *window, QWidget *feld)
{
    // A buddy label with text wins outright, before the layouts are looked at.
    for (QLabel *l : window->findChildren<QLabel *>())
        if (l->buddy() == feld && !labelText(l).isEmpty())
            return labelText(l);
    QString bester;
    // Stands for "nothing found yet"; a hit has to be nearer than this.
    int besteTiefe = 1000;
    for (QLayout *layout : window->findChildren<QLayout *>()) {
        for (int i = 0; i < layout->count(); ++i) {
            int tiefe = 0;
            // The smallest depth wins. For a field in a box in a grid cell, the box finds it at
            // depth 0 but offers no label, the grid finds it at 1 and gives the caption, and an
            // outer grid at depth 2 is then passed over.
            if (!layoutHolds(layout->itemAt(i), feld, 0, tiefe) || tiefe >= besteTiefe)
                continue;
            QLayoutItem *links = nullptr;
            if (auto *grid = qobject_cast<QGridLayout *>(layout)) {
                int zeile = 0, spalte = 0, rows = 0, columns = 0;
                grid->getItemPosition(i, &zeile, &spalte, &rows, &columns);
                // A field in column 0 has no label to its left.
                if (spalte > 0)
                    links = grid->itemAtPosition(zeile, 0);
            } else if (auto *form = qobject_cast<QFormLayout *>(layout)) {
                int zeile = 0;
                QFormLayout::ItemRole rolle;
                form->getItemPosition(i, &zeile, &rolle);
                if (rolle == QFormLayout::FieldRole)
                    links = form->itemAt(zeile, QFormLayout::LabelRole);
            }
            // The depth is lowered only along with a usable label, so a near layout without one
            // does not hide a farther one that has it.
            if (auto *l = links ? qobject_cast<QLabel *>(links->widget()) : nullptr; l && !labelText(l).isEmpty()) {
                bester = labelText(l);
                besteTiefe = tiefe;
            }
        }
    }
    if (!bester.isEmpty())
        return bester;
    // A button's text comes last, so a label in its row is preferred.
    if (auto *b = qobject_cast<QAbstractButton *>(feld))
        return b->text().remove(u'&').trimmed();
    return {};
}

} // namespace

WindowBase::WindowBase(const QString &name, QWidget *parent) : QWidget(parent), m_focus(new FocusDispatcher(this))
{
    setObjectName(name);
}

WindowBase::~WindowBase()
{
    // Deleting the controls moves the focus; that must not reach the handlers of this window,
    // which is already gone by then.
    delete m_focus;
}

QString WindowBase::text(const QString &element, const QString &teil, const QString &eigenschaft, int protokoll) const
{
    return textlesen(objectName(), element, teil, eigenschaft, 0, {}, protokoll);
}

WindowBase::SharedReads::SharedReads(WindowBase &window, const QSqlDatabase &db) : m_window(window)
{
    // Scopes can nest: an inner one finds the reads already shared and holds nothing, so its end
    // does not cut off the outer one.
    if (m_window.m_sharedReads)
        return;
    m_window.m_sharedReads = std::make_unique<Db::ReadScope>(db);
    m_holds = true;
}

WindowBase::SharedReads::~SharedReads()
{
    // An error report may have ended the reads earlier; resetting the empty pointer again does
    // nothing.
    if (m_holds)
        m_window.endSharedReads();
}

void WindowBase::endSharedReads()
{
    m_sharedReads.reset();
}

void WindowBase::reportError(const QString &aktion, const DbError &e)
{
    // Ended before a message opens, so the shared reads do not last for as long as the user leaves
    // the box standing.
    endSharedReads();
    // The engine's own words go to the log; the user's message is built from the number and text
    // in the other overload.
    if (!e.engineText.isEmpty())
        ProtokollSchreiben(objectName() + QStringLiteral(": Fehler ") + QString::number(e.code) + QStringLiteral(": ") +
                           e.engineText);
    reportError(aktion, StepError{Fehlernummer::von(e), e.text});
}

void WindowBase::reportError(const QString &aktion, const StepError &e)
{
    endSharedReads();
    // Only a save stores what the user entered; any other failure keeps its own message.
    if (aktion.startsWith(QStringLiteral("speichern")) && (reportSaveConflict(e) || valueTooLong(e)))
        return;
    dialogs().message(
        textlesen(objectName(), QStringLiteral("Allgemein"), aktion, QStringLiteral("fehler"), e.number, e.text),
        MessageTitle(2), Dialogs::Icon::Critical);
}

// True means that the user has been told and the caller must not report again; any number but the
// two conflict codes returns false with nothing logged or shown.
bool WindowBase::reportSaveConflict(const StepError &e)
{
    if (e.number != SaveConflict::ChangedCode && e.number != SaveConflict::DeletedCode)
        return false;
    endSharedReads();
    ProtokollSchreiben(objectName() + QStringLiteral(": Fehler ") + QString::number(e.number) + QStringLiteral(": ") +
                       e.text);
    // A deleted record leaves nothing to load again, so there is no question here.
    if (e.number == SaveConflict::DeletedCode) {
        dialogs().message(
            textlesen(QStringLiteral("Allgemein"), QStringLiteral("Datensatz"), {}, QStringLiteral("gelöscht")),
            MessageTitle(2), Dialogs::Icon::Critical);
        return true;
    }
    const QString geaendert =
        textlesen(QStringLiteral("Allgemein"), QStringLiteral("Datensatz"), {}, QStringLiteral("geändert1"));
    if (!canReloadRecord()) {
        dialogs().message(geaendert, MessageTitle(2), Dialogs::Icon::Critical);
        return true;
    }
    // No is passed as the preset answer, and anything but Yes leaves the typed values in the
    // window.
    const Dialogs::Answer a = dialogs().message(
        geaendert + QStringLiteral("\n\n") +
            textlesen(QStringLiteral("Allgemein"), QStringLiteral("Datensatz"), {}, QStringLiteral("geändert2")),
        MessageTitle(3), Dialogs::Icon::Question, Dialogs::Buttons::YesNo, Dialogs::Answer::No);
    if (a == Dialogs::Answer::Yes)
        reloadRecord();
    return true;
}

bool WindowBase::valueTooLong(const StepError &e)
{
    // The engine names the column its length or range check refused, in the check's words
    // (CHECK constraint failed: length("Anrede") <= 30) or, for the check against an empty
    // text, bare (CHECK constraint failed: Anrede).
    static const QRegularExpression pruefung(
        QStringLiteral("^CHECK constraint failed: (?:[^\"]*\"([^\"]+)\"|([\\w]+)$)"),
        QRegularExpression::UseUnicodePropertiesOption);
    const QRegularExpressionMatch m = pruefung.match(e.text.trimmed());
    // Any other text, such as that of a different constraint, goes back to the general message.
    if (!m.hasMatch())
        return false;
    const QString spalte = m.hasCaptured(1) ? m.captured(1) : m.captured(2);
    ProtokollSchreiben(objectName() + QStringLiteral(": Fehler ") + QString::number(e.number) + QStringLiteral(": ") +
                       e.text);
    // fieldOfColumn is asked first; the search by control name only fills in when it gives null.
    QWidget *feld = fieldOfColumn(spalte);
    if (!feld)
        feld = fieldNamedAfterColumn(this, spalte);
    QString caption = feld ? captionOf(this, feld) : QString();
    // Without a field or caption the message names the column itself.
    if (caption.isEmpty())
        caption = spalte;
    dialogs().message(QStringLiteral("Der Wert im Feld %1 ist zu lang oder ungültig.").arg(caption), MessageTitle(2),
                      Dialogs::Icon::Critical);
    if (feld && feld->isEnabled()) {
        // The pages around the field are shown before it gets the focus. A disabled field could
        // not take it, so then the message has to do.
        showPagesHolding(feld, this);
        feld->setFocus(Qt::OtherFocusReason);
    }
    return true;
}

// Runs the handler and turns its exception into a report; false means it broke off, and what it
// had done up to then stays done. An exception not derived from std::exception passes through.
bool WindowBase::guarded(const QString &aktion, const std::function<void()> &handler)
{
    StepError fehler;
    try {
        handler();
        return true;
    } catch (const DbError &e) {
        fehler = {Fehlernummer::von(e), e.text};
    } catch (const NumberedError &e) {
        fehler = {e.number(), e.description()};
    } catch (const std::exception &e) {
        fehler = {0, QString::fromLocal8Bit(e.what())};
    }
    reportError(aktion, fehler);
    return false;
}

// Only asks and stores nothing itself: the caller has to act on the result.
WindowBase::PendingChange WindowBase::askAboutChange()
{
    if (!changedSinceLoad())
        return PendingChange::None;
    switch (dialogs().message(text(QStringLiteral("Allgemein"), QStringLiteral("schliessen"), QStringLiteral("frage")),
                              MessageTitle(3), Dialogs::Icon::Question, Dialogs::Buttons::YesNoCancel)) {
    case Dialogs::Answer::Yes:
        return PendingChange::Store;
    case Dialogs::Answer::No:
        return PendingChange::Drop;
    // Cancel and any answer other than Yes or No keep the window open with its changes.
    default:
        return PendingChange::Keep;
    }
}

void WindowBase::markFieldError(QWidget *ctl)
{
    endSharedReads();
    FeldFehlerMelden(this, ctl);
}

void WindowBase::closeEvent(QCloseEvent *event)
{
    for (DataControl *d : findChildren<DataControl *>())
        if (!d->schliessen()) {
            event->ignore();
            return;
        }
    QWidget::closeEvent(event);
}

void WindowBase::onGotFocus(QWidget *control, std::function<void()> handler)
{
    m_focus->onGotFocus(control, std::move(handler));
}

void WindowBase::onLostFocus(QWidget *control, std::function<void()> handler)
{
    m_focus->onLostFocus(control, std::move(handler));
}

void WindowBase::onMousePress(QWidget *control, std::function<void()> handler)
{
    m_focus->onMousePress(control, std::move(handler));
}

void WindowBase::DoEvents()
{
    m_focus->DoEvents();
}

void WindowBase::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Done on showing, because in the constructor the window need not have its frame as parent
    // yet.
    trackActivation();
}

void WindowBase::trackActivation()
{
    // The frame's state, not the window's activation events: those arrive each time the main
    // window is activated again, and would take the user away from the field they are in.
    auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget());
    // Showing again in the same frame must not connect twice, or each activation would be handled
    // twice. A window without an MDI frame gets no activation calls.
    if (!frame || m_tracked == frame)
        return;
    m_tracked = frame;
    connect(frame, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates alt, Qt::WindowStates neu) {
        // Acts only when the active flag changes: maximising an active frame has it in both states
        // and calls neither handler.
        if (!(alt & Qt::WindowActive) && (neu & Qt::WindowActive))
            frameActivated();
        else if ((alt & Qt::WindowActive) && !(neu & Qt::WindowActive))
            frameDeactivated();
    });
}
