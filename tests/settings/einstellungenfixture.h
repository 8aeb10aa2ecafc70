#pragma once

#include "reports/reportplant.h"
#include "support/windowfixture.h"

#include "common/plantdb.h"
#include "common/upcalls.h"
#include "platform/report/printercatalog.h"
#include "reports/einbriefkopf.h"
#include "settings/ein.h"
#include "ui/settingsnavigatorhost.h"
#include "ui/windowfactory.h"
#include "ui/windownames.h"
#include "ui/windows.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QPrinter>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

// The columns `liste` of the first row of a settings table, Null as "NULL", joined by blanks.
inline QString spalten(const QString &tabelle, const QString &liste)
{
    QSqlQuery q(PlantDb::plantDatabase());
    q.exec(QStringLiteral("SELECT %1 FROM %2").arg(liste, tabelle));
    QStringList out;
    if (q.next())
        for (int i = 0; i < q.record().count(); ++i)
            out << (q.isNull(i) ? QStringLiteral("NULL") : q.value(i).toString());
    return out.join(u' ');
}

inline QStringList eintraege(const QComboBox *c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i);
    return out;
}

// Installed printers as a test names them; nothing is ever printed on paper here.
class NamedPrinters : public Report::PrinterCatalog
{
public:
    explicit NamedPrinters(QStringList names) : m_names(std::move(names)) {}
    QStringList printerNames() const override { return m_names; }
    QString defaultPrinterName() const override { return m_names.value(0); }
    std::unique_ptr<QPrinter> printer(const QString &) const override { return nullptr; }

private:
    QStringList m_names;
};

// A plant from the template database with its report side in a main window with a work area,
// the settings windows registered, and the printers the test installs.
class EinstellungenFixture : public WindowFixture
{
public:
    ReportSetup p;

    explicit EinstellungenFixture(const QStringList &drucker = {})
        : WindowFixture({}, {.jetzt = std::nullopt, .standardwerte = false})
    {
        Windows::setScreenWidthOverride(1280);
        Report::PrinterCatalog::install(std::make_unique<NamedPrinters>(drucker));
        buehne.haupt.resize(1400, 900);
        einstellungenFensterRegistrieren();
        briefkopfSeiteRegistrieren();
        g().EinstellungenKnoten.clear();
        zeigen();
    }
    ~EinstellungenFixture() override
    {
        SettingsNavigatorHost::close();
        QCoreApplication::processEvents();
        resetUpcalls();
        Windows::setScreenWidthOverride(std::nullopt);
        Report::PrinterCatalog::install(nullptr);
    }

    // Opens the navigator as the main window's tool does, on the page of `knoten`.
    ein *oeffnen(const QString &knoten)
    {
        g().EinstellungenKnoten = knoten;
        WindowFactory::open(WindowName::Settings);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        return navigator();
    }
    static ein *navigator() { return qobject_cast<ein *>(SettingsNavigatorHost::navigator()); }
    template <class T> static T *seite(const QString &name) { return qobject_cast<T *>(WindowFactory::find(name)); }
    // The settings pages loaded now, by window name.
    static QStringList geladeneSeiten()
    {
        QStringList out;
        for (const auto &s : SettingsNavigatorHost::pages())
            if (WindowFactory::find(s.window))
                out << s.window;
        return out;
    }
};
