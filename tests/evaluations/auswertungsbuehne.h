#pragma once

#include "reports/reportplant.h"
#include "support/windowfixture.h"

#include "report/pdftext.h"

#include "common/upcalls.h"
#include "evaluations/ausbaum.h"
#include "platform/clock.h"
#include "platform/globals.h"
#include "platform/report/printercatalog.h"
#include "ui/evaluationtree.h"
#include "ui/filterlist.h"
#include "ui/windownames.h"
#include "ui/windows.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QSqlQuery>

// A plant made from the template database with its report side, and a main window with a work
// area, on 16.12.2024.
class AuswertungsAnlage : public WindowFixture, public ReportSetup
{
public:
    AuswertungsAnlage()
        : WindowFixture({}, {.jetzt = QDateTime(QDate(2024, 12, 16), QTime(9, 0)),
                             .standardwerte = false})
    {
        Windows::setScreenWidthOverride(1280);
        buehne.haupt.resize(1400, 900);
        auswertungenFensterRegistrieren();
        g().Rechte = Rights();
        zeigen();
    }
    ~AuswertungsAnlage() override
    {
        EvaluationTree::close();
        QCoreApplication::processEvents();
        buehne.schliessen();
        Report::PrinterCatalog::install(nullptr);
        Windows::setScreenWidthOverride(std::nullopt);
    }

    using ReportSetup::exec;
};

// The evaluation windows open through the evaluation tree's node, as the user opens them (a
// window shown without the tree is closed and reopened by the tree's opening).
class Auswertungsbuehne
{
protected:
    std::unique_ptr<AuswertungsAnlage> p;

    void aufbauen() { p = std::make_unique<AuswertungsAnlage>(); }
    void abbauen() { p.reset(); }

    template <class W> W *oeffnen(const QString &name)
    {
        if (auto *baum = qobject_cast<AusBaum *>(EvaluationTree::tree())) {
            baum->knotensetzen(name.mid(3));
        } else {
            g().Auswertungsart = name.mid(3);
            WindowFactory::open(WindowName::EvaluationTree);
        }
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        return qobject_cast<W *>(WindowFactory::find(name));
    }

    // The text of the exported PDF of `bericht`, which is removed; empty when none was written.
    // `datumVorn`: the window names its exports with the date first ("16.12.2024_Bericht").
    QString pdf(const QString &bericht, bool datumVorn = false)
    {
        const QString datum = QStringLiteral("16.12.2024");
        QFile f(QDir(p->exporte())
                    .filePath((datumVorn ? datum + u'_' + bericht : bericht + u'_' + datum) + QStringLiteral(".PDF")));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        const QString t = PdfText::read(f.readAll()).pages.join(u'\n');
        f.close();
        f.remove();
        return t;
    }

    // The entries' texts in list order.
    static QStringList texte(const FilterList *l)
    {
        QStringList out;
        for (int i = 0; i < l->count(); ++i)
            out << l->item(i)->text();
        return out;
    }

    // The entries' keys in list order.
    static QList<qint64> schluessel(const FilterList *l)
    {
        QList<qint64> out;
        for (int i = 0; i < l->count(); ++i)
            out << l->item(i)->data(Qt::UserRole).toLongLong();
        return out;
    }
    // A list's entries as a statement of key and name gives them, the names trimmed.
    static FilterList::Entries ausAbfrage(const QString &sql)
    {
        FilterList::Entries e;
        QSqlQuery q(PlantDb::plantDatabase());
        if (!q.exec(sql))
            qFatal("%s", qPrintable(sql));
        while (q.next()) {
            e.keys << q.value(0).toLongLong();
            e.texts << q.value(1).toString().trimmed();
        }
        return e;
    }

    // Selects exactly the entries whose texts are given.
    static void waehlen(FilterList *l, const QStringList &texte)
    {
        l->clearSelection();
        for (int i = 0; i < l->count(); ++i)
            l->item(i)->setSelected(texte.contains(l->item(i)->text()));
    }
};
