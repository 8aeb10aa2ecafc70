/*
 * Turns typed addresses and help page names into URLs and hands the accepted ones to one
 * process-wide shell. The openers check first and then call the virtual open, so an installed
 * shell receives the same URLs the desktop would.
 */
#include "systemshell.h"

#include "files.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

class DesktopShell : public SystemShell
{
public:
    bool open(const QUrl &url) override { return QDesktopServices::openUrl(url); }
};

std::unique_ptr<SystemShell> &current()
{
    static std::unique_ptr<SystemShell> s = std::make_unique<DesktopShell>();
    return s;
}

} // namespace

SystemShell &SystemShell::instance()
{
    return *current();
}

void SystemShell::install(std::unique_ptr<SystemShell> shell)
{
    // The holder is never left null, because instance dereferences it unchecked. The previous
    // shell is destroyed here, so a reference obtained from instance before this call must not be
    // used after it.
    current() = shell ? std::move(shell) : std::make_unique<DesktopShell>();
}

QUrl SystemShell::mailUrl(const QString &address)
{
    const QString a = address.trimmed();
    if (a.isEmpty())
        return {};
    // The text is already percent-encoded, hence fromEncoded: "a?b" becomes "mailto:a%3Fb".
    return QUrl::fromEncoded("mailto:" + QUrl::toPercentEncoding(a, "@"), QUrl::StrictMode);
}

QUrl SystemShell::webUrl(const QString &text)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    // A scheme is a word before a colon; a host followed by a port ("localhost:8080") is none.
    static const QRegularExpression schema(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*):(?!\\d+(/|$))"));
    const QRegularExpressionMatch m = schema.match(t);
    if (!m.hasMatch())
        t.prepend(QStringLiteral("http://"));
    const QUrl url(t, QUrl::StrictMode);
    const QString s = url.scheme().toLower();
    if (!url.isValid() || (s != QLatin1String("http") && s != QLatin1String("https")) || url.host().isEmpty())
        return {};
    return url;
}

bool SystemShell::openMail(const QString &address)
{
    const QUrl url = mailUrl(address);
    return url.isValid() && open(url);
}

bool SystemShell::openWebAddress(const QString &text)
{
    const QUrl url = webUrl(text);
    return url.isValid() && open(url);
}

bool SystemShell::openHelpPage(const QString &folder, const QString &name)
{
    const QString path = Files::resolve(folder, name);
    if (!QFileInfo(path).isFile())
        return false;
    return open(QUrl::fromLocalFile(path));
}
