#include "windowbase.h"

#include "common/datacontrol.h"
#include "common/steps.h"
#include "common/texte.h"
#include "focusdispatcher.h"
#include "formsupport.h"

#include "platform/dberror.h"
#include "platform/dialogs.h"
#include "platform/numberederror.h"

#include <QCloseEvent>
#include <QMdiSubWindow>

WindowBase::WindowBase(const QString &name, QWidget *parent) : QWidget(parent), m_fokus(new FocusDispatcher(this))
{
    setObjectName(name);
}

WindowBase::~WindowBase()
{
    // Deleting the controls moves the focus; that must not reach the handlers of this window,
    // which is already gone by then.
    delete m_fokus;
}

QString WindowBase::text(const QString &element, const QString &teil, const QString &eigenschaft, int protokoll) const
{
    return textlesen(objectName(), element, teil, eigenschaft, 0, {}, protokoll);
}

void WindowBase::fehlerMelden(const QString &aktion, const DbError &e)
{
    fehlerMelden(aktion, StepError{Fehlernummer::von(e), e.text});
}

void WindowBase::fehlerMelden(const QString &aktion, const StepError &e)
{
    dialogs().message(
        textlesen(objectName(), QStringLiteral("Allgemein"), aktion, QStringLiteral("fehler"), e.number, e.text),
        MeldungTitel(2), Dialogs::Icon::Critical);
}

bool WindowBase::abgesichert(const QString &aktion, const std::function<void()> &handler)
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
    fehlerMelden(aktion, fehler);
    return false;
}

void WindowBase::feldFehler(QWidget *ctl)
{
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
    m_fokus->onGotFocus(control, std::move(handler));
}

void WindowBase::onLostFocus(QWidget *control, std::function<void()> handler)
{
    m_fokus->onLostFocus(control, std::move(handler));
}

void WindowBase::onMousePress(QWidget *control, std::function<void()> handler)
{
    m_fokus->onMousePress(control, std::move(handler));
}

void WindowBase::DoEvents()
{
    m_fokus->DoEvents();
}

void WindowBase::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    aktivierungVerfolgen();
}

void WindowBase::aktivierungVerfolgen()
{
    // The frame's state, not the window's activation events: those arrive each time the main
    // window is activated again, and would take the user away from the field they are in.
    auto *rahmen = qobject_cast<QMdiSubWindow *>(parentWidget());
    if (!rahmen || m_verfolgt == rahmen)
        return;
    m_verfolgt = rahmen;
    connect(rahmen, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates alt, Qt::WindowStates neu) {
        if (!(alt & Qt::WindowActive) && (neu & Qt::WindowActive))
            frameActivated();
        else if ((alt & Qt::WindowActive) && !(neu & Qt::WindowActive))
            frameDeactivated();
    });
}
