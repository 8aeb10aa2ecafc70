#pragma once

#include "support/windowfixture.h"

#include "common/datacontrol.h"
#include "ui/lookupcombo.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

// Types text into a control as the user does, character by character (umlauts too, which
// QTest::keyClicks refuses).
inline void schreiben(QWidget *w, const QString &text)
{
    for (const QChar c : text) {
        QKeyEvent druck(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &druck);
    }
}

// Enter in a control, as the user presses it there: where the focus went.
inline QWidget *enterIn(QWidget *w)
{
    WindowFixture::betreten(w, WindowFixture::Eingabe::Maus);
    QKeyEvent druck(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(w, &druck);
    QKeyEvent los(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(w, &los);
    QCoreApplication::processEvents();
    return QApplication::focusWidget();
}

// More addresses than a list reads at once: "Z000 Zeile 000" to "Z<n-1> …", active, in the roles
// named (columns of `Kunden` set to 1).
inline void adressenAnlegen(int anzahl, const QStringList &rollen)
{
    QString spalten, werte;
    for (const QString &r : rollen) {
        spalten += u',' + r;
        werte += QStringLiteral(", 1");
    }
    for (int i = 0; i < anzahl; ++i) {
        const QString n = QStringLiteral("%1").arg(i, 3, 10, QChar(u'0'));
        WindowFixture::exec(
            QStringLiteral("insert into Kunden (aktiv, status, kürzel, namenszeile%1) values (1, 0, ?, ?%2)").arg(spalten, werte),
            {u'Z' + n, QStringLiteral("Zeile ") + n});
    }
}

// More articles than a list reads at once: "W000 Ware 000" to "W<n-1> …", active.
inline void artikelAnlegen(int anzahl)
{
    for (int i = 0; i < anzahl; ++i) {
        const QString n = QStringLiteral("%1").arg(i, 3, 10, QChar(u'0'));
        WindowFixture::exec(
            QStringLiteral("insert into Artikel (aktiv, \"kürzel\", kurzbezeichnung, bezeichnung) values (1, ?, ?, ?)"),
            {u'W' + n, n, QStringLiteral("Ware ") + n});
    }
}

// A look-up's text put in as it stands, with no search of typing, and the field left for `weiter`:
// the list of entering resolves it.
inline void textNachschlagen(QWidget *feld, const QString &text, QWidget *weiter)
{
    WindowFixture::betreten(feld, WindowFixture::Eingabe::Maus);
    qobject_cast<QLineEdit *>(feld) ? qobject_cast<QLineEdit *>(feld)->setText(text)
                                    : feld->findChild<QLineEdit *>()->setText(text);
    WindowFixture::betreten(weiter, WindowFixture::Eingabe::Maus);
}

// The keys of every row a look-up offers, in the list's order, as the list is read once the
// combo shows it (a list read in part is read whole first, its count too).
inline QList<qint64> angeboteneListe(LookupCombo *cbo)
{
    cbo->listView();
    const DataControl *d = cbo->dataControl();
    QList<qint64> k;
    for (int r = 0; r < d->recordCount(); ++r)
        k << d->value(r, QStringLiteral("lnummer")).toLongLong();
    return k;
}
