#pragma once

#include <QCursor>
#include <QGuiApplication>

// The hourglass pointer from here to the end of the scope, or to `restore` where a procedure sets
// the pointer back before its end; also on every error path. Without a window system (tools,
// tests of the lower layers) there is no pointer to change.
class WaitCursor
{
public:
    WaitCursor()
    {
        if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            m_on = true;
        }
    }
    ~WaitCursor() { restore(); }
    void restore()
    {
        if (m_on)
            QGuiApplication::restoreOverrideCursor();
        m_on = false;
    }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;

private:
    bool m_on = false;
};
