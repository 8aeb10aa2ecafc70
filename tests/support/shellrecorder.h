#pragma once

#include "platform/systemshell.h"

#include <QList>
#include <QUrl>

// Records what the program hands to the desktop (mail, web and help pages) instead of opening it.
class ShellRecorder : public SystemShell
{
public:
    explicit ShellRecorder(QList<QUrl> *opened) : m_opened(opened) {}
    bool open(const QUrl &url) override
    {
        *m_opened << url;
        return true;
    }

private:
    QList<QUrl> *m_opened;
};
