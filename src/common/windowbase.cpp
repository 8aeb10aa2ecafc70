#include "windowbase.h"

#include "texte.h"

#include "platform/dberror.h"
#include "platform/dialogs.h"
#include "platform/globals.h"

#include "datacontrol.h"

#include "lookupcombo.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

WindowBase::WindowBase(const QString &name, QWidget *parent) : QWidget(parent)
{
    setObjectName(name);
    connect(qApp, &QApplication::focusChanged, this, &WindowBase::focusWechsel);
    qApp->installEventFilter(this);
}

WindowBase::~WindowBase()
{
    // Deleting the controls moves the focus; that must not reach this part of the window, which
    // is already gone by then.
    disconnect(qApp, &QApplication::focusChanged, this, &WindowBase::focusWechsel);
    qApp->removeEventFilter(this);
    // The controls outlive this part of the window; their end must not reach the handlers.
    for (QWidget *w : m_got.keys() + m_lost.keys())
        disconnect(w, &QObject::destroyed, this, nullptr);
}

QString WindowBase::text(const QString &element, const QString &teil, const QString &eigenschaft, int protokoll) const
{
    return textlesen(objectName(), element, teil, eigenschaft, 0, {}, protokoll);
}

void WindowBase::fehlerMelden(const QString &aktion, const DbError &e)
{
    dialogs().message(textlesen(objectName(), QStringLiteral("Allgemein"), aktion, QStringLiteral("fehler"),
                                Fehlernummer::von(e), e.text),
                      MeldungTitel(2), Dialogs::Icon::Critical);
}

bool WindowBase::frage(const QString &element, const QString &eigenschaft, int titel)
{
    return dialogs().message(text(element, {}, eigenschaft), MeldungTitel(titel), Dialogs::Icon::Question,
                             Dialogs::Buttons::YesNo, Dialogs::Answer::No) == Dialogs::Answer::Yes;
}

void WindowBase::feldFehler(QWidget *ctl)
{
    FeldFehlerMelden(this, ctl);
}

void WindowBase::ladenBeginnen()
{
    LadenVollstaendig = false;
    for (auto *c : findChildren<LookupCombo *>()) {
        c->setText({});
        c->setTag({});
    }
    for (auto *e : findChildren<QLineEdit *>())
        if (!qobject_cast<LookupCombo *>(e->parentWidget()))
            e->clear();
    for (auto *t : findChildren<QTextEdit *>())
        t->clear();
    for (auto *t : findChildren<QPlainTextEdit *>())
        t->clear();
    for (auto *b : findChildren<QAbstractButton *>())
        if (b->isCheckable() && b->objectName().startsWith(QLatin1String("chk"), Qt::CaseInsensitive))
            b->setChecked(false);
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
    m_got[control] = std::move(handler);
    connect(control, &QObject::destroyed, this, [this, control] { m_got.remove(control); });
}

void WindowBase::onLostFocus(QWidget *control, std::function<void()> handler)
{
    m_lost[control] = std::move(handler);
    connect(control, &QObject::destroyed, this, [this, control] { m_lost.remove(control); });
}

QWidget *WindowBase::registriert(QWidget *w) const
{
    for (; w && w != this; w = w->parentWidget())
        if (m_got.contains(w) || m_lost.contains(w))
            return w;
    return nullptr;
}

void WindowBase::focusWechsel(QWidget *alt, QWidget *neu)
{
    const bool altHier = alt && isAncestorOf(alt);
    const bool neuHier = neu && isAncestorOf(neu);
    if (altHier && neuHier) {
        planen(alt, neu);
    } else if (neuHier && m_letzter && registriert(m_letzter) != registriert(neu)) {
        // The focus comes back from a message box or another window to another control than
        // the one that had it: that control is left now.
        planen(m_letzter, neu);
    }
    if (neuHier)
        m_letzter = neu;
    else if (altHier)
        m_letzter = alt;
}

void WindowBase::planen(QWidget *alt, QWidget *neu)
{
    m_warteschlange.append(qMakePair(QPointer<QWidget>(alt), QPointer<QWidget>(neu)));
    if (!m_geplant && !m_laeuft) {
        m_geplant = true;
        QMetaObject::invokeMethod(this, &WindowBase::abarbeiten, Qt::QueuedConnection);
    }
}

bool WindowBase::eventFilter(QObject *watched, QEvent *event)
{
    // The event that moved the focus is done when the next input arrives: the leave check
    // runs before the release of a click or the next key reaches any control.
    if (!m_warteschlange.isEmpty() && !m_laeuft) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
            abarbeiten();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void WindowBase::DoEvents()
{
    abarbeiten();
}

void WindowBase::abarbeiten()
{
    m_geplant = false;
    if (m_laeuft)
        return; // the outer run takes what handlers queue meanwhile
    m_laeuft = true;
    while (!m_warteschlange.isEmpty()) {
        const auto [alt, neu] = m_warteschlange.takeFirst();
        QWidget *verlassen = registriert(alt);
        QWidget *betreten = registriert(neu);
        if (verlassen == betreten && verlassen)
            continue; // inside one control (a combo's text and its button)
        if (verlassen && m_lost.contains(verlassen)) {
            const auto h = m_lost.value(verlassen);
            h();
        }
        if (betreten && neu && neu->hasFocus())
            g().EscapeAktiv = 0; // entering any field ends a pending Escape
        if (betreten && neu && neu->hasFocus() && m_got.contains(betreten)) {
            const auto h = m_got.value(betreten);
            h();
        }
    }
    m_laeuft = false;
}
