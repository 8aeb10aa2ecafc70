// The article text of the document editor's positions, driven by real focus changes: which
// position's text the box shows, when the box goes back into its position, the tab that offers
// it, and the formatting tools (a colour and a real picture file) as far as the document stores
// them; an unreadable picture and a cancelled dialog.
#include "editoranlage.h"

#include "common/texte.h"
#include "platform/richtext.h"
#include "ui/richtexttools.h"

#include <QAction>
#include <QClipboard>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace {

void warten()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

void klicken(QWidget *w)
{
    QTest::mouseClick(w, Qt::LeftButton);
    warten();
}

void eintreten(LookupCombo *cbo)
{
    klicken(cbo->lineEdit());
}

QString rtf(const QString &html)
{
    QTextDocument d;
    d.setHtml(html);
    return RichText::write(d);
}

} // namespace

class tst_vorgaenge1text : public QObject
{
    Q_OBJECT
    std::unique_ptr<Anlage> anlage;

    QString gespeicherterText(int position) const
    {
        QSqlQuery q(PlantDb::plantDatabase());
        Db::query(q, QStringLiteral("select artikeltext from Bewegungen where Vorgang = ? and position = ?"),
                  {anlage->angebot, position});
        return q.next() ? q.value(0).toString() : QStringLiteral("<keine Zeile>");
    }

private slots:
    void init()
    {
        anlage = std::make_unique<Anlage>();
        RichTextTools::setScreenFonts(QStringList{"Arial", "Courier New", "Liberation Serif"});
        anlage->exec("update Bewegungen set artikeltext = ? where Vorgang = ? and position = 2",
                     {rtf(QStringLiteral("<b>Lieferung frei Hof</b>")), anlage->angebot});
    }
    void cleanup()
    {
        QCOMPARE(anlage->env.dialogs().pending(), 0);
        anlage.reset();
        RichTextTools::setScreenFonts(std::nullopt);
        Clock::reset();
    }

    // The box follows the article field entered last; what is typed into it belongs to the
    // position of that row; an emptied box leaves "", and an activation withdraws the tab.
    void textWandert()
    {
        vorgaenge1 *w = anlage->oeffnen(1, JournalLink::Aendern, anlage->angebot);
        QVERIFY(!w->tabStamm->isTabEnabled(7));
        QCOMPARE(eintraege(w->cboFontname), QStringList({"Arial", "Courier New", "Liberation Serif"}));
        QCOMPARE(w->cboFontname->currentText(), QStringLiteral("Arial"));
        QCOMPARE(w->cboFontSize->currentText(), QStringLiteral("10"));
        w->tabStamm->setCurrentIndex(0);

        eintreten(w->cboArtikel[0]);
        QVERIFY(w->tabStamm->isTabEnabled(7));
        QCOMPARE(w->tabStamm->currentIndex(), 0);
        QVERIFY(w->rtfArtikelText->toPlainText().isEmpty());

        eintreten(w->cboArtikel[1]);
        QCOMPARE(w->tabStamm->currentIndex(), 7);
        QCOMPARE(w->rtfArtikelText->toPlainText(), QStringLiteral("Lieferung frei Hof"));
        QVERIFY(w->rtfArtikelText->document()->begin().begin().fragment().charFormat().font().bold());
        QVERIFY(w->textTools->action(QStringLiteral("Fett"))->isChecked());

        // Typed into the box, then another row's article field: the text reaches position 2.
        klicken(w->rtfArtikelText);
        w->rtfArtikelText->moveCursor(QTextCursor::End);
        QTest::keyClicks(w->rtfArtikelText, QStringLiteral(" ab Montag"));
        eintreten(w->cboArtikel[2]);
        QCOMPARE(RichText::toPlainText(w->positionen()[2].artikeltext), QStringLiteral("Lieferung frei Hof ab Montag"));
        QVERIFY(w->positionen()[2].artikeltext.startsWith(QStringLiteral("{\\rtf1")));
        QVERIFY(w->rtfArtikelText->toPlainText().isEmpty());

        // A change made without entering the box is not stored.
        w->rtfArtikelText->setPlainText(QStringLiteral("nie gespeichert"));
        eintreten(w->cboArtikel[0]);
        QVERIFY(w->positionen()[3].artikeltext.isEmpty());

        // Entered and emptied, formatting and all: the text becomes "".
        eintreten(w->cboArtikel[1]);
        klicken(w->rtfArtikelText);
        w->rtfArtikelText->selectAll();
        QTest::keyClick(w->rtfArtikelText, Qt::Key_Delete);
        eintreten(w->cboArtikel[0]);
        QCOMPARE(w->positionen()[2].artikeltext, QString(QLatin1String("")));

        anlage->wiederAktivieren(w);
        QVERIFY(!w->tabStamm->isTabEnabled(7));
        QCOMPARE(w->ArtikelTextZeile, 0);
    }

    // A colour and a picture from a real file: the save stores them with the position, and the
    // document opens with them again. The picture goes straight into the text; the clipboard keeps
    // what it held.
    void formatGespeichert()
    {
        vorgaenge1 *w = anlage->oeffnen(1, JournalLink::Aendern, anlage->angebot);
        QApplication::clipboard()->setText(QStringLiteral("Zwischenablage"));
        eintreten(w->cboArtikel[0]);
        klicken(w->rtfArtikelText);
        QTest::keyClicks(w->rtfArtikelText, QStringLiteral("Rot"));
        w->rtfArtikelText->selectAll();
        anlage->env.dialogs().expectColor(QColor(200, 0, 0));
        w->textTools->action(QStringLiteral("Schriftfarbe"))->trigger();
        w->rtfArtikelText->moveCursor(QTextCursor::End);
        QImage bild(6, 4, QImage::Format_RGB32);
        bild.fill(QColor(10, 200, 30));
        const QString datei = anlage->env.tempPath(QStringLiteral("bild.png"));
        QVERIFY(bild.save(datei));
        anlage->env.dialogs().expectOpenFile(datei);
        w->textTools->action(QStringLiteral("Grafik"))->trigger();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Zwischenablage"));

        w->ArtikelTextSpeichern();
        w->felderspeichern();
        QVERIFY(w->Speichern() == anlage->angebot);
        const QString gespeichert = gespeicherterText(1);
        QVERIFY2(gespeichert.contains(QStringLiteral("\\pngblip")), qPrintable(gespeichert.left(600)));

        anlage->wiederAktivieren(w);
        JournalLink::handOver({Editor, 1, JournalLink::Aendern, anlage->angebot});
        anlage->wiederAktivieren(w);
        eintreten(w->cboArtikel[0]);
        QTextDocument *doc = w->rtfArtikelText->document();
        int bilder = 0;
        bool rot = false;
        for (auto it = doc->begin().begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            bilder += f.isImageFormat() ? 1 : 0;
            rot = rot || (it.fragment().text() == QStringLiteral("Rot") && f.foreground().color() == QColor(200, 0, 0));
        }
        QCOMPARE(bilder, 1);
        QVERIFY(rot);
    }

    // A file that is no picture gives the editor's formatting message and inserts nothing; a
    // cancelled colour or file dialog says nothing and changes nothing.
    void grafikFehler()
    {
        vorgaenge1 *w = anlage->oeffnen(1, JournalLink::Aendern, anlage->angebot);
        eintreten(w->cboArtikel[0]);
        klicken(w->rtfArtikelText);
        const QString datei = anlage->env.tempPath(QStringLiteral("kaputt.jpg"));
        QFile f(datei);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("kein Bild");
        f.close();
        anlage->env.dialogs().expectOpenFile(datei);
        anlage->env.dialogs().expectMessage(
            Dialogs::Answer::Ok,
            textlesen(Editor, QStringLiteral("Allgemein"), QStringLiteral("formatieren"), QStringLiteral("fehler")));
        w->textTools->action(QStringLiteral("Grafik"))->trigger();
        anlage->env.dialogs().expectOpenFile(QString());
        w->textTools->action(QStringLiteral("Grafik"))->trigger();
        anlage->env.dialogs().expectColor(std::nullopt);
        w->textTools->action(QStringLiteral("Schriftfarbe"))->trigger();
        QCOMPARE(anlage->env.dialogs().shown().size(), 4);
        QVERIFY(w->rtfArtikelText->document()->isEmpty());
    }
};

QTEST_MAIN(tst_vorgaenge1text)
#include "tst_vorgaenge1text.moc"
