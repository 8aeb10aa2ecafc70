#pragma once

#include <QString>
#include <QUrl>

#include <memory>

// Hands an address to the desktop's own programs: a mail address to the mail program, a web
// address to the browser, a help page to the viewer. Only these three kinds leave the program,
// so nothing typed into a field can start a program or open a local file. Tests install a
// recorder in place of the desktop.
class SystemShell
{
public:
    virtual ~SystemShell() = default;

    // Opens the address with the desktop's program for it; false when no program took it.
    virtual bool open(const QUrl &url) = 0;

    static SystemShell &instance();
    // Replaces the shell in use (tests install a recorder); null restores the desktop's.
    static void install(std::unique_ptr<SystemShell> shell);

    // "mailto:" and the trimmed address, every character but letters, digits, "-._~" and "@"
    // percent-encoded, so that "?", "&" or "#" in a field can add no header; invalid when empty.
    static QUrl mailUrl(const QString &address);
    // The trimmed text as an http or https address, "http://" put in front of one without a
    // scheme ("www.example.de", "example.de:8080/x"); invalid for any other scheme ("file:",
    // "mailto:", a drive "C:"), for a text without a host (a local path) and for one that is no
    // address at all.
    static QUrl webUrl(const QString &text);

    // The three uses; false when the address was refused or nothing opened it.
    bool openMail(const QString &address);
    bool openWebAddress(const QString &text);
    // A help page of `folder`, its name found without regard to case.
    bool openHelpPage(const QString &folder, const QString &name);
};

inline SystemShell &systemShell()
{
    return SystemShell::instance();
}
