// The long list jobs of the evaluations, each to PDF and to XLS, on a plant of two busy years:
// in every phase (the rows read, laid out, the file written) the job's box shows a change at
// least every second, and an "Abbrechen" there ends the job within a second, without a file and
// without a message.
#include "support/windowfixture.h"

#include "common/file.h"
#include "common/texte.h"
#include "evaluations/ausbefuellungen.h"
#include "evaluations/auslagerbewegung.h"
#include "evaluations/ausumsaetze.h"
#include "evaluations/auswiegungen.h"
#include "platform/globals.h"
#include "platform/report/reportengine.h"
#include "platform/report/reporttexts.h"
#include "reports/druckschalter.h"
#include "reports/reporthost.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// What the box of a job saw, in ms since the click.
struct Verlauf
{
    QString stopAt; // the phase to stop in, by the start of its step line; empty: none
    double offenMs = -1;
    double stopMs = -1;
    double zuMs = -1;
    double laengsteRuheMs = 0;
    QString ruhigNach;
    QStringList schritte; // the step lines, each once
};

class PhasenBox : public Report::ProgressBox
{
public:
    PhasenBox(std::shared_ptr<Verlauf> v, const QElapsedTimer *klick) : m_v(std::move(v)), m_klick(klick) {}
    void open(const QString &) override
    {
        m_v->offenMs = jetzt();
        m_zuletzt = m_v->offenMs;
    }
    void setText(const QString &text, int percent) override
    {
        if (text != m_text || percent != m_percent)
            geaendert();
        m_text = text;
        m_percent = percent;
    }
    void setDetail(const QString &detail) override
    {
        if (detail == m_detail)
            return;
        geaendert();
        m_detail = detail;
        m_v->schritte << detail;
        if (!m_v->stopAt.isEmpty() && detail.startsWith(m_v->stopAt))
            m_stoppen = true;
    }
    bool aborted() override
    {
        if (m_stoppen && m_v->stopMs < 0)
            m_v->stopMs = jetzt();
        return m_stoppen;
    }
    void close() override
    {
        geaendert();
        m_v->zuMs = jetzt();
    }

private:
    double jetzt() const { return m_klick->nsecsElapsed() / 1e6; }
    void geaendert()
    {
        const double t = jetzt();
        if (t - m_zuletzt > m_v->laengsteRuheMs) {
            m_v->laengsteRuheMs = t - m_zuletzt;
            m_v->ruhigNach = m_detail.isEmpty() ? m_text : m_detail;
        }
        m_zuletzt = t;
    }
    std::shared_ptr<Verlauf> m_v;
    const QElapsedTimer *m_klick;
    QString m_text, m_detail;
    int m_percent = -1;
    double m_zuletzt = 0;
    bool m_stoppen = false;
};

using Fenster = std::function<std::unique_ptr<Zeitraumauswertung>()>;

template <class W>
Fenster fenster()
{
    return [] { return std::make_unique<W>(); };
}

} // namespace

class tst_listenjobs : public QObject
{
    Q_OBJECT

    QTemporaryDir m_ordner;
    QString m_betrieb;
    std::unique_ptr<WindowFixture> m_anlage;

    QDir exporte() const { return QDir(File::inProgramFolder(File::Exporte)); }

private slots:
    void initTestCase()
    {
        m_betrieb = m_ordner.filePath(QStringLiteral("Phasen.0001"));
        QProcess p;
        p.start(QStringLiteral(FERMO_MAKE_PLANT),
                {QStringLiteral("phases"),
                 QDir(QStringLiteral(FERMO_TEMPLATE_FOLDER)).filePath(QStringLiteral("Stammdaten Biogas Deutschland.0000")),
                 m_betrieb, QStringLiteral("2026-03-15T10:00")});
        QVERIFY(p.waitForFinished(120000));
        QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
        WindowFixture::Options o;
        o.vorlage = m_betrieb;
        o.jetzt = QDateTime(QDate(2026, 3, 16), QTime(9, 0));
        m_anlage = std::make_unique<WindowFixture>(QStringList{}, o);
        Globals &gl = g();
        gl.installFolder = QStringLiteral(FERMO_TEMPLATE_FOLDER);
        File::fillFromInstallFolder({File::Reporte});
        QDir(gl.Programmpfad).mkpath(QStringLiteral("eigene"));
        gl.Auswertungspfad = QDir(gl.Programmpfad).filePath(QStringLiteral("eigene")) + u'/';
        ReportHost::reset();
        // The box's texts as the program reads them.
        Report::setTextProvider([](const QString &form, const QString &element, const QString &property) {
            return Texte::textOrEmpty(form, element, QString(), property);
        });
    }
    void cleanupTestCase()
    {
        Report::setTextProvider({});
        ReportHost::reset();
        Report::ReportEngine::setProgressBoxFactory({});
        m_anlage.reset();
    }

    void phasen_data()
    {
        QTest::addColumn<Fenster>("neu");
        QTest::addColumn<int>("modus");
        QTest::addColumn<QString>("stopAt");
        const struct
        {
            const char *name;
            Fenster neu;
        } listen[] = {{"stock movements", fenster<AusLagerbewegung>()},
                      {"turnover", fenster<AusUmsaetze>()},
                      {"weighings", fenster<AusWiegungen>()},
                      {"fillings", fenster<AusBefuellungen>()}};
        const struct
        {
            const char *name;
            const char *stopAt;
        } phasen[] = {{"whole", ""},
                      {"stopped reading", "Daten werden gelesen"},
                      {"stopped in the rows", "Zeile"},
                      {"stopped writing", "Datei wird geschrieben"}};
        for (const auto &l : listen)
            for (const int modus : {Ausgabemodus::Pdf, Ausgabemodus::Excel})
                for (const auto &ph : phasen)
                    QTest::addRow("%s %s %s", l.name, modus == Ausgabemodus::Pdf ? "PDF" : "XLS", ph.name)
                        << l.neu << modus << QString::fromUtf8(ph.stopAt);
    }
    void phasen()
    {
        QFETCH(Fenster, neu);
        QFETCH(int, modus);
        QFETCH(QString, stopAt);
        for (const QString &f : exporte().entryList(QDir::Files))
            QFile::remove(exporte().filePath(f));
        auto verlauf = std::make_shared<Verlauf>();
        verlauf->stopAt = stopAt;
        QElapsedTimer klick;
        Report::ReportEngine::setProgressBoxFactory(
            [verlauf, &klick] { return std::make_unique<PhasenBox>(verlauf, &klick); });
        {
            std::unique_ptr<Zeitraumauswertung> w = neu();
            w->show();
            QCoreApplication::processEvents();
            w->cmdAlle_Click();
            klick.start();
            w->druck->cboLL_Click(modus);
        }
        Report::ReportEngine::setProgressBoxFactory({});
        QVERIFY2(m_anlage->dialogs().shown().isEmpty(), qPrintable(m_anlage->dialogs().texts().join(u'\n')));
        QVERIFY(verlauf->offenMs >= 0);
        QVERIFY2(verlauf->offenMs < 500, qPrintable(QString::number(verlauf->offenMs)));
        QVERIFY2(verlauf->laengsteRuheMs < 1000, qPrintable(QStringLiteral("%1 ms after \"%2\"")
                                                                .arg(verlauf->laengsteRuheMs)
                                                                .arg(verlauf->ruhigNach)));
        if (stopAt.isEmpty()) {
            QCOMPARE(exporte().entryList(QDir::Files).size(), 1);
            // Each phase showed its step.
            for (const char *schritt : {"Daten werden gelesen", "Zeile", "Datei wird geschrieben"})
                QVERIFY2(verlauf->schritte.filter(QRegularExpression(u'^' + QString::fromUtf8(schritt))).size() > 0,
                         qPrintable(verlauf->schritte.join(u'|')));
            return;
        }
        QVERIFY2(verlauf->stopMs >= 0, "the phase was not reached");
        QVERIFY2(verlauf->zuMs - verlauf->stopMs < 1000, qPrintable(QString::number(verlauf->zuMs - verlauf->stopMs)));
        QCOMPARE(exporte().entryList(QDir::Files), QStringList());
        // After the stop the job went no further.
        const qsizetype bis = verlauf->schritte.indexOf(
            *std::find_if(verlauf->schritte.cbegin(), verlauf->schritte.cend(),
                          [&](const QString &s) { return s.startsWith(stopAt); }));
        QVERIFY2(verlauf->schritte.size() - bis <= 1, qPrintable(verlauf->schritte.mid(bis).join(u'|')));
    }
};

QTEST_MAIN(tst_listenjobs)
#include "tst_listenjobs.moc"
