// The key reader's settings page in the settings navigator on a real plant: what it shows of
// the stored row, the duration's range, the port's list position, and dropping changes.
#include "operations/einmagnetschloss.h"
#include "settings/ein.h"
#include "settings/einstellungenfixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

// Each test works on its own plant, made in init and released in cleanup. The pages handed around
// are plain pointers looked up through that fixture and must not be kept beyond the test.
class tst_einmagnetschloss : public QObject
{
    Q_OBJECT
    std::unique_ptr<EinstellungenFixture> f;

    // The page has to be registered before the navigator opens it by its title. The result can be
    // null, which the first test checks for.
    einmagnetschloss *oeffnen()
    {
        magnetschlossSeiteRegistrieren();
        f->oeffnen(QStringLiteral("Magnetschloss"));
        return EinstellungenFixture::seite<einmagnetschloss>(QStringLiteral("einmagnetschloss"));
    }
    // Moves the focus away first, so that the field really receives it even if it had it already.
    // Entering a field is what puts the page into its editing state, and SpeicherStatus 1 shows
    // that this has happened.
    static void betreten(einmagnetschloss *d, QWidget *feld)
    {
        d->cmdschliessen->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        feld->setFocus(Qt::OtherFocusReason);
        QTRY_COMPARE(d->SpeicherStatus, 1);
    }
    // The stored row in fixed column order: both check boxes, the duration, then the port.
    static QString gespeichert()
    {
        return spalten(QStringLiteral("Einstellungen"), QStringLiteral("magnetschlossverwenden, "
                                                                       "magnetschlossverwendenb, Magnetschlossdauer, "
                                                                       "Comportmagnetschloss"));
    }

private slots:
    void init() { f = std::make_unique<EinstellungenFixture>(); }
    void cleanup() { f.reset(); }

    void newPlantShowsTheStartingValues()
    {
        einmagnetschloss *d = oeffnen();
        QVERIFY(d);
        QVERIFY(!d->chkverwenden->isChecked());
        QVERIFY(!d->chkverwendenb->isChecked());
        QCOMPARE(d->txtdauer->text(), QStringLiteral("5"));
        QCOMPARE(d->cbocomport->count(), 32);
        QCOMPARE(d->cbocomport->currentText(), QStringLiteral("COM 1"));
        QCOMPARE(d->cbocomport->itemText(31), QStringLiteral("COM 32"));
        QVERIFY(!d->cmdok->isEnabled());
    }

    void savesTheChoices()
    {
        einmagnetschloss *d = oeffnen();
        betreten(d, d->chkverwendenb);
        QVERIFY(d->cmdok->isEnabled());
        // The tree is locked while changes are pending, so no other page can be chosen.
        QVERIFY(!EinstellungenFixture::navigator()->tveinstellungen->isEnabled());
        d->chkverwendenb->setChecked(true);
        // The third entry, COM 3. The row stores the list position 2, not the port number.
        d->cbocomport->setCurrentIndex(2);
        d->txtdauer->setText(QStringLiteral("12"));
        d->cmdok->click();
        QCOMPARE(gespeichert(), QStringLiteral("0 1 12 2"));
        QCOMPARE(d->SpeicherStatus, 0);
        QVERIFY(!d->cmdok->isEnabled());
    }

    // Both limits and the first value beyond each.
    void durationRange_data()
    {
        QTest::addColumn<QString>("dauer");
        QTest::addColumn<bool>("abgewiesen");
        QTest::newRow("0") << "0" << true;
        QTest::newRow("100") << "100" << true;
        QTest::newRow("1") << "1" << false;
        QTest::newRow("99") << "99" << false;
    }

    void durationRange()
    {
        QFETCH(QString, dauer);
        QFETCH(bool, abgewiesen);
        einmagnetschloss *d = oeffnen();
        betreten(d, d->txtdauer);
        d->txtdauer->setText(dauer);
        // The message must be announced before the focus moves, because leaving the field triggers
        // the check.
        if (abgewiesen)
            f->env.dialogs().expectMessage(Dialogs::Answer::Ok, "zwischen 1 und 99");
        d->cbocomport->setFocus(Qt::OtherFocusReason);
        QTRY_COMPARE(f->env.dialogs().pending(), 0);
        QCOMPARE(d->Fehler, abgewiesen ? 1 : 0);
        if (abgewiesen)
            QTRY_VERIFY(d->txtdauer->hasFocus());
        // Saving after a rejected duration must leave the stored 5 as it was.
        d->cmdok_Click();
        QCOMPARE(gespeichert(), abgewiesen ? QStringLiteral("0 0 5 0") : "0 0 " + dauer + " 0");
    }

    void closeDropsPendingChanges()
    {
        einmagnetschloss *d = oeffnen();
        betreten(d, d->chkverwenden);
        d->chkverwenden->setChecked(true);
        QCOMPARE(d->cmdschliessen->text(), QStringLiteral("&Abbrechen"));
        // While changes are pending this button cancels them and keeps the page open; its caption
        // shows which of its two roles it has.
        d->cmdschliessen->click();
        QVERIFY(!d->chkverwenden->isChecked());
        QCOMPARE(d->cmdschliessen->text(), QStringLiteral("&Schließen"));
        QCOMPARE(gespeichert(), QStringLiteral("0 0 5 0"));
    }
};

QTEST_MAIN(tst_einmagnetschloss)
#include "tst_einmagnetschloss.moc"
