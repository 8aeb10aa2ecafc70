/*
 * Checks how RichText writes a QTextDocument as RTF, reads RTF back into one, takes the plain text
 * out of it and puts a reference line before it. Documents built from HTML or with a cursor are
 * written, read into a second document and written again, and the two RTF texts must be equal.
 * Hand-made, cut and random RTF goes through read() and toPlainText(), which have to agree on the
 * text. Two static helpers turn a document into strings, so that a failed comparison shows the
 * difference in readable form.
 */
#include "platform/richtext.h"

#include <QBuffer>
#include <QImage>
#include <QRandomGenerator>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>

// The header of every text the program writes and of a reference line made for an empty text.
static const QString Start =
    QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang3079{\\fonttbl{\\f0\\fnil\\fcharset0 ");
// Closes the font entry and the font table but leaves the outer group open, so each text built on
// it must bring its own closing brace. Start stops before the font name and so fits a written text
// whatever its first font is. Header is built from Start and has to stay below it.
static const QString Header = Start + QStringLiteral("Arial;}}");

// Text and look are compared apart: rawText() gives only the characters and paragraphs, looks()
// adds font, size, colour and style to each run. The test functions share no state and create
// their own documents.
class tst_richtext : public QObject
{
    Q_OBJECT

    // What a reader sees of each paragraph: its runs of equal look, or the look of an empty
    // paragraph's mark. Properties a format leaves open are those of the document's default font.
    static QStringList looks(const QTextDocument &document)
    {
        // resolve() fills in only what the format leaves open, so a run without a font of its own
        // compares equal to one that names the default font. A colour that is not set is shown as
        // "auto", which keeps it apart from a black that was chosen.
        const auto look = [&](const QTextCharFormat &format) {
            const QFont font = format.font().resolve(document.defaultFont());
            const QString colour = format.hasProperty(QTextFormat::ForegroundBrush) ? format.foreground().color().name()
                                                                                    : QStringLiteral("auto");
            return QStringLiteral("%1 %2pt %3%4%5%6")
                .arg(font.family())
                .arg(font.pointSizeF())
                .arg(colour)
                .arg(font.bold() ? QStringLiteral(" bold") : QString())
                .arg(font.italic() ? QStringLiteral(" italic") : QString())
                .arg(font.underline() ? QStringLiteral(" underline") : QString());
        };
        QStringList result;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            // The length of a block counts its paragraph mark, so 1 means empty. Such a block has
            // no fragments to walk through, and its look is in the format of the mark.
            if (block.length() <= 1) {
                result << QStringLiteral("empty paragraph: ") + look(block.charFormat());
                continue;
            }
            QString line, text, previous;
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QString current = look(it.fragment().charFormat());
                // Neighbouring fragments with the same look are joined, since Qt may divide a
                // document differently after reading. Two bold fragments "a" and "b" and a plain
                // "c" give [ab|… bold][c|…]. On the first fragment text is still empty and nothing
                // is put out.
                if (current != previous && !text.isEmpty()) {
                    line += QStringLiteral("[%1|%2]").arg(text, previous);
                    text.clear();
                }
                previous = current;
                text += it.fragment().text();
            }
            // The loop puts a run out only when the look changes, so the last run is still waiting
            // here.
            result << line + QStringLiteral("[%1|%2]").arg(text, previous);
        }
        return result;
    }

    // The text as read, paragraphs and line breaks as "\n", no-break spaces kept.
    static QString rawText(const QTextDocument &document)
    {
        // toPlainText() would turn no-break spaces into ordinary ones and hide a difference;
        // toRawText() keeps them, but leaves Qt's own separators to be replaced.
        QString s = document.toRawText();
        s.replace(QChar::ParagraphSeparator, u'\n');
        s.replace(QChar::LineSeparator, u'\n');
        return s;
    }

private slots:
    // Documents made by Qt's own HTML reader go through RTF into a document that held other text
    // under another default font; every paragraph and run looks as before.
    void roundTrip_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<int>("paragraphs");
        QTest::newRow("one plain paragraph") << QStringLiteral("<p>Maissilage 20 t</p>") << 1;
        QTest::newRow("bold, italic, underline")
            << QStringLiteral("<p>normal <b>fett</b> <i>kursiv</i> <u>unter</u> <b><i><u>alles</u></i></b> "
                              "<b>fett <i>und kursiv</i></b></p>")
            << 1;
        // 10.5 points is in here because RTF counts sizes in half-points: it has to arrive as 21
        // halves and not be rounded to 10 or 11.
        QTest::newRow("fonts and sizes")
            << QStringLiteral("<p><span style=\"font-family:'Times New Roman'; font-size:14pt\">Times</span> "
                              "<span style=\"font-size:10.5pt\">halb</span> <span style=\"font-family:'Courier "
                              "New'\">Courier</span> <span style=\"font-size:36pt\">gross</span></p>")
            << 1;
        // Red occurs twice, with other colours between, and black is set outright next to text of
        // no set colour. The black must come back as #000000 and not as "auto".
        QTest::newRow("colours")
            << QStringLiteral("<p><span style=\"color:#ff0000\">rot</span> auto <span "
                              "style=\"color:#123456\">eigen</span> <span style=\"color:#ff0000\">rot</span> <span "
                              "style=\"color:#000000\">schwarz</span></p>")
            << 1;
        // The third paragraph is empty but set in 20 points. That size exists only on its
        // paragraph mark, so it is lost if the mark's format is not written.
        QTest::newRow("paragraphs, empty ones included")
            << QStringLiteral("<p>eins</p><p style=\"-qt-paragraph-type:empty\"><br /></p><p "
                              "style=\"-qt-paragraph-type:empty; font-size:20pt\"><br /></p><p><b>vier</b></p><p "
                              "style=\"-qt-paragraph-type:empty\"><br /></p>")
            << 5;
        // Braces and backslashes are RTF syntax, Ω is not in Windows-1252, and the emoji takes two
        // UTF-16 units. The line break stays inside the paragraph, hence a count of 1.
        QTest::newRow("characters that need escapes")
            << QStringLiteral("<p style=\"white-space:pre-wrap\">{Klammern} \\Rück\\strich äöüß € – „Zitat“ ‰ Ω "
                              "😀 \u00a0x\tTab<br />neue Zeile</p>")
            << 1;
        // A digit or minus sign right after a control word would be read as its parameter, and one
        // space after it is swallowed as its end. Bold "12" must not become \b12, and text that
        // starts with a space needs a second one.
        QTest::newRow("text right after a control word")
            << QStringLiteral("<p style=\"white-space:pre-wrap\"><b>12</b> 3<i> x</i>-5<u>a</u>b<span "
                              "style=\"font-size:8pt\">  zwei</span><b>{</b>\\</p>")
            << 1;
        QTest::newRow("leading and trailing spaces")
            << QStringLiteral("<p style=\"white-space:pre-wrap\">  vorne</p><p style=\"white-space:pre-wrap\">hinten "
                              "</p>")
            << 2;
    }
    void roundTrip()
    {
        QFETCH(QString, html);
        QFETCH(int, paragraphs);
        QTextDocument original;
        original.setDefaultFont(QFont(QStringLiteral("Arial"), 10));
        original.setHtml(html);
        // Makes sure that Qt's HTML reader built the paragraphs the row is about, before anything
        // is compared with them.
        QCOMPARE(original.blockCount(), paragraphs);

        const QString rtf = RichText::write(original);
        QVERIFY(rtf.startsWith(Start));
        // prependParagraph() puts its line right behind this keyword, so a written text has to
        // contain it.
        QVERIFY(rtf.contains(QStringLiteral("\\viewkind4")));
        for (const QChar c : rtf)
            QVERIFY2(c.unicode() < 0x80, qPrintable(rtf)); // RTF is 7-bit

        QTextDocument copy;
        // Font and content differ on purpose. Whatever the RTF leaves unsaid would show up as
        // Courier New in 20 points, and old text that is not replaced would appear in the
        // comparison.
        copy.setDefaultFont(QFont(QStringLiteral("Courier New"), 20));
        copy.setPlainText(QStringLiteral("alter Inhalt\nzwei Absätze"));
        QVERIFY(RichText::read(rtf, copy));
        QCOMPARE(looks(copy), looks(original));
        QCOMPARE(RichText::toPlainText(rtf), rawText(original));
        // Saved again unchanged, the text stays as it was.
        copy.setDefaultFont(original.defaultFont());
        // Equal letter for letter, provided that both documents have the same default font, which
        // the line above restores.
        QCOMPARE(RichText::write(copy), rtf);
    }

    // Paragraph alignment and pictures survive a save and a reload; a picture the reader cannot
    // decode is left out and the text around it stays.
    void alignmentAndPictures_data()
    {
        QTest::addColumn<QStringList>("alignments"); // per paragraph: l, r, c, j
        QTest::addColumn<QByteArray>("picture");     // format of a picture at the end of the first
        QTest::newRow("centred") << QStringList{"c"} << QByteArray();
        QTest::newRow("right, then left, then justified") << QStringList{"r", "l", "j"} << QByteArray();
        QTest::newRow("left after centred") << QStringList{"c", "l"} << QByteArray();
        QTest::newRow("PNG picture") << QStringList{"l", "c"} << QByteArray("PNG");
        QTest::newRow("JPEG picture, centred") << QStringList{"c"} << QByteArray("JPEG");
    }
    void alignmentAndPictures()
    {
        QFETCH(QStringList, alignments);
        QFETCH(QByteArray, picture);
        // A letter other than r, c or j means left.
        const auto alignment = [](const QString &a) {
            return a == u'r'   ? Qt::AlignRight
                   : a == u'c' ? Qt::AlignHCenter
                   : a == u'j' ? Qt::AlignJustify
                               : Qt::AlignLeft;
        };
        QTextDocument original;
        original.setDefaultFont(QFont(QStringLiteral("Arial"), 10));
        QTextCursor c(&original);
        for (int i = 0; i < alignments.size(); ++i) {
            // A new document already has one block, so only the later paragraphs insert one.
            if (i > 0)
                c.insertBlock();
            QTextBlockFormat b;
            b.setAlignment(alignment(alignments[i]));
            // insertBlock() carries the alignment of the paragraph before along. Setting a fresh
            // format each time makes "left after centred" truly left.
            c.setBlockFormat(b);
            c.insertText(QStringLiteral("Absatz %1").arg(i));
            if (i == 0 && !picture.isEmpty()) {
                // The picture has 5 x 4 pixels but is shown at 20 x 16. The two sizes are separate
                // facts and are both checked after reading.
                QImage bild(5, 4, QImage::Format_RGB32);
                bild.fill(QColor(0, 0, 255));
                // Stored as the file held it: the writer must turn it into its own format.
                QByteArray daten;
                QBuffer puffer(&daten);
                puffer.open(QIODevice::WriteOnly);
                QVERIFY(bild.save(&puffer, picture.constData()));
                original.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("bild")), daten);
                QTextImageFormat f;
                f.setName(QStringLiteral("bild"));
                f.setWidth(20);
                f.setHeight(16);
                c.insertImage(f);
            }
        }
        const QString rtf = RichText::write(original);
        QTextDocument copy;
        QVERIFY(RichText::read(rtf, copy));
        QCOMPARE(copy.blockCount(), alignments.size());
        int i = 0;
        for (QTextBlock b = copy.begin(); b.isValid(); b = b.next(), ++i) {
            // The mask drops the vertical bits, which may be set beside the horizontal alignment.
            QCOMPARE(b.blockFormat().alignment() & Qt::AlignHorizontal_Mask, alignment(alignments[i]));
            // Only the beginning is compared, because an inserted picture adds a placeholder
            // character to the text of its block.
            QVERIFY(b.text().startsWith(QStringLiteral("Absatz %1").arg(i)));
        }
        int bilder = 0;
        for (auto it = copy.begin().begin(); !it.atEnd(); ++it) {
            if (!it.fragment().charFormat().isImageFormat())
                continue;
            ++bilder;
            // The reader chooses the name of the picture, so the resource is looked up by the name
            // found in the format.
            const QTextImageFormat f = it.fragment().charFormat().toImageFormat();
            const QImage bild = copy.resource(QTextDocument::ImageResource, QUrl(f.name())).value<QImage>();
            QCOMPARE(bild.size(), QSize(5, 4));
            // JPEG is lossy: blue, give or take.
            const QColor farbe = bild.pixelColor(2, 2);
            QVERIFY(farbe.blue() > 240 && farbe.red() < 15 && farbe.green() < 15);
            QCOMPARE(qRound(f.width()), 20);
            QCOMPARE(qRound(f.height()), 16);
        }
        // The checks in the loop run only for pictures that were found; without this count a lost
        // picture would go unnoticed.
        QCOMPARE(bilder, picture.isEmpty() ? 0 : 1);
        QCOMPARE(RichText::toPlainText(rtf).split(u'\n').size(), alignments.size());
        // Saved again, the text is the same.
        copy.setDefaultFont(original.defaultFont());
        // The picture data is part of the comparison, so encoding the same pixels again has to
        // give the same bytes.
        QCOMPARE(RichText::write(copy), rtf);
    }

    void damagedPicture()
    {
        QTextDocument copy;
        // The picture data breaks off after a few bytes. read() still reports success, as the RTF
        // around it is readable.
        QVERIFY(RichText::read(QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\viewkind4\\pard vor"
                                              "{\\pict\\pngblip 89504e470d0a1a0affff}nach\\par}"),
                               copy));
        // The two words meet directly: the picture that was left out leaves no placeholder behind.
        QCOMPARE(copy.toPlainText(), QStringLiteral("vornach"));
    }

    // A text without characters is stored as "".
    void emptyText()
    {
        QTextDocument document;
        QCOMPARE(RichText::write(document), QString());
        // An empty string counts as a readable text and gives true, unlike plain text without an
        // RTF start.
        QVERIFY(RichText::read(QString(), document));
        QVERIFY(document.isEmpty());
        QCOMPARE(RichText::toPlainText(QString()), QString());

        // An empty paragraph more is text.
        document.setPlainText(QStringLiteral("\n"));
        // "\n" makes two empty paragraphs, which is more than the one of an empty document, so ""
        // would not be enough to store it.
        const QString rtf = RichText::write(document);
        QVERIFY(!rtf.isEmpty());
        QVERIFY(RichText::read(rtf, document));
        // The text was read back into the document it came from. Two blocks, and not more, show
        // that the old content was replaced.
        QCOMPARE(document.blockCount(), 2);
    }

    // Texts as the program and other writers stored them, and damaged ones: read() and
    // toPlainText() give the same text, whatever could be read.
    void read_data()
    {
        QTest::addColumn<QString>("rtf");
        QTest::addColumn<QString>("plain");
        // Expected return value of read(); false means that the input was taken over as plain
        // text.
        QTest::addColumn<bool>("isRtf");
        // The space behind \fs20 only ends the control word, while the one before \par is text.
        // The last \par closes its paragraph and opens no further one.
        QTest::newRow("reference line alone")
            << Header + QStringLiteral("\\viewkind4\\uc1\\pard\\fs20 Rechnung 12 vom 03.04.2024 \\par }")
            << QStringLiteral("Rechnung 12 vom 03.04.2024 ") << true;
        QTest::newRow("editor text with colours")
            << QStringLiteral(
                   "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1031{\\fonttbl{\\f0\\fswiss\\fcharset0 "
                   "Arial;}{\\f1\\froman\\fprq2\\fcharset0 Times New Roman;}}\r\n{\\colortbl "
                   ";\\red255\\green0\\blue0;}\r\n{\\*\\generator Riched20 5.50.99.2050;}\\viewkind4\\uc1"
                   "\\pard\\cf1\\b\\f0\\fs20 Mais\\cf0\\b0 silage\\par\r\n\\i\\f1 M\\'e4rz\\i0\\par\r\n}\r\n")
            << QStringLiteral("Maissilage\nMärz") << true;
        QTest::newRow("escapes and special characters")
            << QStringLiteral("{\\rtf1 M\\'e4rz \\'80 \\u8364? \\u-3913?\\{x\\} \\\\ a\\tab b\\line "
                              "c\\~d\\emdash e\\-f\\_g\\ldblquote h\\rdblquote}")
            << QStringLiteral("März € € \uf0b7{x} \\ a\tb\nc\u00a0d\u2014ef\u2011g\u201ch\u201d") << true;
        QTest::newRow("surrogate pair") << QStringLiteral("{\\rtf1 \\u-10179?\\u-8704?}") << QStringLiteral("😀")
                                        << true;
        QTest::newRow("stand-ins of \\u by \\uc")
            << QStringLiteral("{\\rtf1 \\uc2\\u916 XYz{\\uc0\\u916 z}\\u916\\'41\\'42c\\u916\\par de}")
            << QStringLiteral("ΔzΔzΔcΔe") << true;
        // An unknown word is passed over and the text behind it stays, but with \* before it the
        // whole group goes. Of a field only the result is text, not its instruction.
        QTest::newRow("skipped destinations")
            << QStringLiteral("{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\*\\generator Riched20;}{\\info{\\title geheim}}"
                              "{\\stylesheet{\\s0 Normal;}}{\\pict\\wmetafile8 0a0b}{\\field{\\*\\fldinst HYPERLINK "
                              "x}{\\fldrslt Link}} \\unbekannt sichtbar{\\*\\unbekannt nichts}\\par}")
            << QStringLiteral("Link sichtbar") << true;
        // The four characters after the space are {}\x and must be skipped by count. Read as
        // syntax, their braces would upset the nesting.
        QTest::newRow("binary data with braces")
            << QStringLiteral("{\\rtf1 a{\\bin4 {}\\x}b}") << QStringLiteral("ab") << true;
        // \par ends a paragraph. The four marks give A, an empty one, B and an empty one, so the
        // text ends with a single "\n" after B.
        QTest::newRow("paragraph marks") << QStringLiteral("{\\rtf1 A\\par\\par B\\par\r\n\\par}")
                                         << QStringLiteral("A\n\nB\n") << true;
        // A bare line end is only layout of the file, but a backslash before it has the meaning of
        // \par.
        QTest::newRow("line ends in the file are not text")
            << QStringLiteral("{\\rtf1 ein\r\nWort\\\r\nzwei}") << QStringLiteral("einWort\nzwei") << true;
        QTest::newRow("not RTF") << QStringLiteral("nur Text\nzweite Zeile") << QStringLiteral("nur Text\nzweite Zeile")
                                 << false;
        QTest::newRow("spaces before RTF") << QStringLiteral("\r\n {\\rtf1 x}") << QStringLiteral("x") << true;

        QTest::newRow("closing braces missing")
            << QStringLiteral("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\pard\\b fett{\\i kursiv")
            << QStringLiteral("fettkursiv") << true;
        // Closing braces beyond the outermost group are ignored, and the text after them still
        // counts.
        QTest::newRow("braces too many") << QStringLiteral("{\\rtf1 eins}}} zwei\\par}") << QStringLiteral("eins zwei")
                                         << true;
        QTest::newRow("cut in a control word") << QStringLiteral("{\\rtf1 Text\\b") << QStringLiteral("Text") << true;
        QTest::newRow("cut in an escape") << QStringLiteral("{\\rtf1 ab\\'f") << QStringLiteral("ab") << true;
        QTest::newRow("cut after a backslash") << QStringLiteral("{\\rtf1 ab\\") << QStringLiteral("ab") << true;
        // The half-read font name belongs to the table and must not turn up as text.
        QTest::newRow("cut in the font table") << QStringLiteral("{\\rtf1{\\fonttbl{\\f0 Ari") << QString() << true;
        // The 100000 open groups would be hard on a reader that calls itself for each one. After
        // they are closed, the text that follows must still be read.
        QTest::newRow("deep nesting") << QStringLiteral("{\\rtf1 ") + QString(100000, u'{') + QStringLiteral("tief") +
                                             QString(100000, u'}') + QStringLiteral(" aus}")
                                      << QStringLiteral("tief aus") << true;
        QTest::newRow("huge parameters")
            << QStringLiteral("{\\rtf1\\fs99999999999999\\cf-5\\f77777777777 x\\u99999999?y\\uc9999999 z\\u65?\\bin"
                              "99999999999 w}")
            << QStringLiteral("xyzA") << true;
        // The control characters 0, 1 and 1F are dropped without parting the text; the tab is
        // kept.
        QTest::newRow("control characters")
            << QStringLiteral("{\\rtf1 a") + QChar(0) + QStringLiteral("b\x01") + QChar(0x1f) + QStringLiteral("c\tx}")
            << QStringLiteral("abc\tx") << true;
    }
    void read()
    {
        QFETCH(QString, rtf);
        QFETCH(QString, plain);
        QFETCH(bool, isRtf);
        QTextDocument document;
        QCOMPARE(RichText::read(rtf, document), isRtf);
        QCOMPARE(rawText(document), plain);
        QCOMPARE(RichText::toPlainText(rtf), plain);
    }

    // The formats of a stored text reach the document: table fonts, sizes in half-points, colours
    // and their reset, \plain back to the default font.
    void readFormats()
    {
        QTextDocument document;
        // Colour 0 is the empty first entry of the table, so \cf2 is the green and \cf0 means
        // automatic. \fs31 gives 15.5 points, and the italic ends with its group. \plain returns
        // to the font named by \deff1, Times New Roman, in 12 points.
        QVERIFY(RichText::read(
            QStringLiteral("{\\rtf1\\ansi\\deff1{\\fonttbl{\\f0\\fnil Arial;}{\\f1\\froman Times New Roman;}}"
                           "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green128\\blue0;}\\viewkind4\\uc1\\pard"
                           "\\f0\\fs20\\cf2 gruen\\cf1\\b rot\\cf0\\ul auto{\\i\\fs31 gross}\\plain normal\\par}"),
            document));
        QCOMPARE(looks(document), QStringList{QStringLiteral("[gruen|Arial 10pt #008000][rot|Arial 10pt #ff0000 bold]"
                                                             "[auto|Arial 10pt auto bold underline][gross|Arial 15.5pt "
                                                             "auto bold italic underline][normal|Times New Roman 12pt "
                                                             "auto]")});
    }

    // Any cut of a written text reads as the beginning of its text.
    void truncatedText()
    {
        QTextDocument document;
        document.setHtml(QStringLiteral("<p>Gülle <b>50 m³</b> je <span style=\"color:#00ff00; font-size:15pt\">"
                                        "Hektar</span></p><p>€ 12,50\t{netto} Ω</p>"));
        const QString rtf = RichText::write(document);
        const QString full = RichText::toPlainText(rtf);
        QCOMPARE(full, rawText(document));
        // Starts behind "{\rtf", since a shorter piece is not recognised as RTF and would be
        // returned as it stands. The last round takes the whole text.
        for (qsizetype cut = QStringLiteral("{\\rtf").size(); cut <= rtf.size(); ++cut) {
            const QString part = RichText::toPlainText(rtf.left(cut));
            QVERIFY2(full.startsWith(part), qPrintable(rtf.left(cut)));
            QTextDocument read;
            // The return value is not needed: what counts is that the document holds the same text
            // as toPlainText() gives for that cut.
            RichText::read(rtf.left(cut), read);
            QCOMPARE(rawText(read), part);
        }
    }

    // Noise after an RTF start never crashes and both readers agree on it.
    void garbage()
    {
        // Made up mostly of characters that mean something in RTF, with the backslash in it three
        // times, so that control words, escapes and groups come about often.
        const QString alphabet = QStringLiteral("{}\\\\\\'abcfilpru0123456789-; *\r\n\tä€");
        // The fixed seed gives the same 3000 texts in each run, so a failure can be repeated.
        QRandomGenerator rng(18);
        for (int round = 0; round < 3000; ++round) {
            QString rtf = QStringLiteral("{\\rtf1 ");
            const int length = rng.bounded(400);
            // About one character in eight is any 16-bit value, control characters and single
            // surrogate halves included.
            for (int i = 0; i < length; ++i)
                rtf += rng.bounded(8) == 0 ? QChar(char16_t(rng.bounded(0x10000)))
                                           : alphabet[rng.bounded(int(alphabet.size()))];
            QTextDocument document;
            QVERIFY(RichText::read(rtf, document));
            QCOMPARE(rawText(document), RichText::toPlainText(rtf));
        }
    }

    // A reference line goes before the text's first paragraph, as document conversion writes it.
    void prependParagraph_data()
    {
        QTest::addColumn<QString>("rtf");
        QTest::addColumn<QString>("paragraph");
        QTest::addColumn<QString>("expected"); // empty: not compared letter for letter
        QTest::addColumn<QString>("plain");
        // Without a text to stand before, the line becomes a complete RTF text of its own. \fs20
        // is the 10 points that the test checks at its end.
        QTest::newRow("empty text")
            << QString() << QStringLiteral("Rechnung 12 vom 03.04.2024")
            << QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang3079{\\fonttbl{\\f0\\fnil\\fcharset0 "
                              "Arial;}}\\viewkind4\\uc1\\pard\\fs20 Rechnung 12 vom 03.04.2024 \\par }")
            << QStringLiteral("Rechnung 12 vom 03.04.2024 ");
        // The line goes in right behind \viewkind4, with its size before it and \par after it. All
        // that was there, line ends included, follows unchanged.
        QTest::newRow("editor text")
            << Header + QStringLiteral("\r\n\\viewkind4\\uc1\\pard\\f0\\fs20 G\\'fclle\\par\r\nMais\\par\r\n}")
            << QStringLiteral("Lieferschein 7 vom 01.02.2024")
            << Header + QStringLiteral("\r\n\\viewkind4\\fs20 Lieferschein 7 vom 01.02.2024 \\par\\uc1\\pard\\f0\\fs20 "
                                       "G\\'fclle\\par\r\nMais\\par\r\n}")
            << QStringLiteral("Lieferschein 7 vom 01.02.2024 \nGülle\nMais");
        // The second \viewkind4 stays as it is; a replacement of every occurrence would insert the
        // line twice.
        QTest::newRow("only the first keyword")
            << QStringLiteral("{\\rtf1 \\viewkind4 a\\par\\viewkind4 b\\par}") << QStringLiteral("R")
            << QStringLiteral("{\\rtf1 \\viewkind4\\fs20 R \\par a\\par\\viewkind4 b\\par}")
            << QStringLiteral("R \na\nb");
        QTest::newRow("characters of the paragraph")
            << QString() << QStringLiteral("Gutschrift {1} für Müller\\Ω")
            << Header + QStringLiteral("\\viewkind4\\uc1\\pard\\fs20 Gutschrift \\{1\\} f\\'fcr M\\'fcller\\\\\\u937? "
                                       "\\par }")
            << QStringLiteral("Gutschrift {1} für Müller\\Ω ");
        // The result must be RTF even here: the test reads it back and expects true, with the old
        // lines as paragraphs below the new one.
        QTest::newRow("plain text") << QStringLiteral("Altes Textfeld\nzweite Zeile") << QStringLiteral("R")
                                    << QString() << QStringLiteral("R \nAltes Textfeld\nzweite Zeile");
        // With no \viewkind4 to go by, the line must still come first, and the text below must
        // survive.
        QTest::newRow("RTF without the keyword")
            << QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs24\\b Fremd\\b0  text\\par}")
            << QStringLiteral("R") << QString() << QStringLiteral("R \nFremd text");
    }
    void prependParagraph()
    {
        QFETCH(QString, rtf);
        QFETCH(QString, paragraph);
        QFETCH(QString, expected);
        QFETCH(QString, plain);
        const QString result = RichText::prependParagraph(rtf, paragraph);
        // An empty column leaves the exact RTF open; the text and the size of the line are checked
        // in any case.
        if (!expected.isEmpty())
            QCOMPARE(result, expected);
        QTextDocument document;
        QVERIFY(RichText::read(result, document));
        QCOMPARE(rawText(document), plain);
        // The line is in 10 points; the text below keeps its own look.
        const QTextCharFormat first = document.begin().begin().fragment().charFormat();
        QCOMPARE(first.fontPointSize(), 10.0);
    }

    // A text from elsewhere keeps its fonts and bold below the reference line, which is in Arial.
    void prependKeepsFormats()
    {
        // Font 0 of this text is Times New Roman, so a line put in with nothing but a size would
        // take on that font instead of Arial.
        const QString result = RichText::prependParagraph(
            QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs24\\b Fremd\\b0  text\\par}"),
            QStringLiteral("R"));
        QTextDocument document;
        QVERIFY(RichText::read(result, document));
        // The look has to change at the paragraph and again where \b0 ends the bold. The space
        // after R belongs to the line, and the one before "text" comes from the second space
        // behind \b0.
        QCOMPARE(looks(document), (QStringList{QStringLiteral("[R |Arial 10pt auto]"),
                                               QStringLiteral("[Fremd|Times New Roman 12pt auto bold][ text|Times New "
                                                              "Roman 12pt auto]")}));
    }
};

// The documents work with fonts and images, so the main() made here has to create a GUI
// application and not merely a core one.
QTEST_MAIN(tst_richtext)
#include "tst_richtext.moc"
