#pragma once

#include "support/testenvironment.h"

#include "common/formsupport.h"
#include "masterdata/stamm.h"
#include "platform/db.h"
#include "platform/globals.h"
#include "shell/mdi0.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSqlQuery>
#include <QTest>

// A plant with the six catalogue tables of the master-data window (each with its built-in row and
// its unique number), the user accounts and a table that refers to storage places; the main
// window shown and active, as a user has it.
class KatalogAnlage
{
public:
    explicit KatalogAnlage(const QString &programmtyp = QStringLiteral("Biogas"))
    {
        const QString path = QDir(env.dataDir()).filePath(QStringLiteral("probe.0001"));
        if (const DbError e = Db::create(path, QStringLiteral("betrieb")))
            qFatal("fixture: %s", qPrintable(e.text));
        const QString stempel = QStringLiteral(
            "status integer, LNrAnlage integer, DatumAnlage text, UhrzeitAnlage text, LNrAenderung integer, "
            "DatumAenderung text, UhrzeitAenderung text");
        const QList<QPair<QString, QString>> tabellen{
            {"Gebinde", ""},
            {"Kostenstellen", ""},
            {"Kundengruppen", ""},
            {"Einheiten", ", kurzbezeichnung text, faktor currency"},
            {"Bankverbindungen", ", KontoInhaber text, KontoNr text, BLZ text, BankBezeichnung text, IBAN text, "
                                 "BIC text"},
            {"Lagerstellen", ", Art integer"},
        };
        for (const auto &[t, extra] : tabellen) {
            exec(QStringLiteral("create table \"%1\" (lnummer integer primary key autoincrement, nummer integer, "
                                "bezeichnung text, Anmerkung text, aktiv integer, %2%3)")
                     .arg(t, stempel, extra));
            exec(QStringLiteral("create unique index \"%1_nummer\" on \"%1\" (nummer)").arg(t));
            exec(QStringLiteral("insert into \"%1\" (nummer, bezeichnung, aktiv, status) "
                                "values (0, 'nicht zugeordnet', -1, 0)")
                     .arg(t));
        }
        exec("create table System (lnummer integer primary key autoincrement, Kunde integer, Stammdaten integer, "
             "Anmerkung text)");
        exec("create table Wiegungen (lnummer integer primary key autoincrement, "
             "Lagerstelle integer references Lagerstellen (lnummer))");
        g().Betriebsdatei = QStringLiteral("probe.0001");
        g().Programmtyp = programmtyp;
        g().ProgrammtypNr = programmtyp == QLatin1String("Biogas")            ? 7
                            : programmtyp == QLatin1String("Warenwirtschaft") ? 3
                                                                              : 0;
        g().BenutzerNr = 7;
        g().EnterAlsTab = 0;
        haupt.show();
        if (!QTest::qWaitForWindowActive(&haupt))
            qFatal("fixture: main window not active");
    }
    ~KatalogAnlage()
    {
        m_haupt.reset();
        QCoreApplication::processEvents();
        Db::close(QStringLiteral("betrieb"));
    }

    QSqlDatabase db() const { return Db::connection(QStringLiteral("betrieb")); }
    void exec(const QString &sql, const QVariantList &v = {}) const
    {
        if (const DbError e = Db::exec(db(), sql, v))
            qFatal("fixture: %s: %s", qPrintable(sql), qPrintable(e.text));
    }
    QVariant wert(const QString &sql, const QVariantList &v = {}) const
    {
        QSqlQuery q(db());
        if (Db::query(q, sql, v) || !q.next())
            return {};
        return q.value(0);
    }
    int zeilen(const QString &tabelle) const
    {
        return wert(QStringLiteral("select count(*) from \"%1\"").arg(tabelle)).toInt();
    }
    // Rows numbered 1.. with these names, active unless the name starts with "-".
    void fuellen(const QString &tabelle, const QStringList &namen) const
    {
        int n = 0;
        for (QString name : namen) {
            const bool aktiv = !name.startsWith(u'-');
            if (!aktiv)
                name.remove(0, 1);
            exec(QStringLiteral("insert into \"%1\" (nummer, bezeichnung, aktiv, status) values (?, ?, ?, 0)")
                     .arg(tabelle),
                 {++n, name, aktiv ? 1 : 0});
        }
    }

    // Opens the master-data window on a catalogue, as a click on its node does.
    stamm *oeffnen(const QString &schluessel)
    {
        g().StammdatenKnoten = schluessel;
        stamm *s = stamm::oeffnen(haupt.mdiArea());
        QCoreApplication::processEvents();
        return s;
    }
    template <class T> T *editor(const QString &schluessel)
    {
        stamm *s = oeffnen(schluessel);
        return s ? qobject_cast<T *>(s->editor()) : nullptr;
    }

    TestEnvironment env;
    std::unique_ptr<MDI0> m_haupt = std::make_unique<MDI0>();
    MDI0 &haupt = *m_haupt;
};

// Moves the focus as a user does and lets the leave checks run.
inline void fokus(QWidget *w)
{
    w->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// Types text into a control as the user does, character by character.
inline void schreiben(QWidget *w, const QString &text)
{
    for (const QChar c : text) {
        QKeyEvent druck(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &druck);
    }
}

// Enters a field, replaces its text, leaves it to `weiter`.
inline void tippen(QWidget *feld, const QString &text, QWidget *weiter)
{
    fokus(feld);
    if (auto *l = qobject_cast<QLineEdit *>(feld))
        l->setText(text);
    fokus(weiter);
}
