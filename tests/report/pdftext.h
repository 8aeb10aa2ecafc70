/*
 * Turns the bytes of a PDF into one string of text per page, using regular expressions instead of
 * a parser. read works in three passes, and each needs the one before: it collects all objects by
 * number and inflates their streams, builds a glyph table for each font that has a ToUnicode map,
 * then walks the page list and translates the glyph codes of each page. Objects refer to each
 * other by number, and a link that leads nowhere yields an empty object, so its text is missing
 * from the result and no error is raised.
 */
#pragma once

#include <QByteArray>
#include <QHash>
#include <QRegularExpression>
#include <QStringList>

// Reads the pages and texts of a PDF that QPdfWriter wrote: objects, Flate streams, the fonts'
// ToUnicode maps and the text operators of each page. Enough to show that a file is a PDF with
// its pages and searchable text; not a general PDF reader.
struct PdfText
{
    QByteArray header;
    QStringList pages; // the text of each page, one line per text object

    static PdfText read(const QByteArray &pdf)
    {
        PdfText out;
        out.header = pdf.left(8);
        // Latin-1 maps each byte to the character of the same value, so patterns can run over
        // binary data and toLatin1 below gives the stream bytes back unchanged.
        const QString all = QString::fromLatin1(pdf);
        struct Object
        {
            QString dict;
            QByteArray stream;
        };
        QHash<int, Object> objects;
        static const QRegularExpression objRe(QStringLiteral("(\\d+) 0 obj\\s*(.*?)endobj"),
                                              QRegularExpression::DotMatchesEverythingOption);
        for (auto it = objRe.globalMatch(all); it.hasNext();) {
            const auto m = it.next();
            QString body = m.captured(2);
            Object o;
            const qsizetype s = body.indexOf(QStringLiteral("stream"));
            o.dict = s < 0 ? body : body.left(s);
            if (s >= 0) {
                // Skips the word "stream" and the one line break after it, which is not part of
                // the data.
                qsizetype start = s + 6;
                if (body.mid(start, 2) == u"\r\n")
                    start += 2;
                else if (body.mid(start, 1) == u"\n")
                    ++start;
                // Searched from the back, so the same letters inside the data do not cut the
                // stream short.
                const qsizetype end = body.lastIndexOf(QStringLiteral("endstream"));
                QByteArray raw = body.mid(start, end - start).toLatin1();
                if (o.dict.contains(QStringLiteral("/FlateDecode"))) {
                    QByteArray sized(4, 0);
                    // qUncompress wants the expected size as four bytes, high byte first, ahead of
                    // the zlib data, and a PDF stream has none. Eight times the packed size is an
                    // estimate: 1000 bytes give 8000, written 00 00 1F 40. If it is too small,
                    // qUncompress enlarges its buffer.
                    const quint32 guess = quint32(raw.size()) * 8;
                    for (int k = 0; k < 4; ++k)
                        sized[k] = char(guess >> (24 - 8 * k));
                    raw = qUncompress(sized + raw);
                }
                o.stream = raw;
            }
            objects.insert(m.captured(1).toInt(), o);
        }
        // Returns the object number from a link such as "/Contents 7 0 R", or -1 if there is none.
        // The white space demanded after the key keeps F1 from matching F10.
        const auto ref = [](const QString &dict, const QString &key) {
            const auto m = QRegularExpression(QStringLiteral("/%1\\s+(\\d+) 0 R").arg(key)).match(dict);
            return m.hasMatch() ? m.captured(1).toInt() : -1;
        };
        // Glyph -> text, per font object.
        QHash<int, QHash<int, QString>> cmaps;
        for (auto it = objects.begin(); it != objects.end(); ++it) {
            // The search also hits longer type names such as /FontDescriptor; an object without a
            // ToUnicode link gets -1 and is passed over.
            const int map =
                it->dict.contains(QStringLiteral("/Type /Font")) ? ref(it->dict, QStringLiteral("ToUnicode")) : -1;
            if (map < 0)
                continue;
            QHash<int, QString> &glyphs = cmaps[it.key()];
            const QString cmap = QString::fromLatin1(objects.value(map).stream);
            // Every four hex digits are one UTF-16 unit, so a ligature glyph mapped to 00660069
            // gives "fi".
            const auto hexText = [](const QString &hex) {
                QString s;
                for (qsizetype i = 0; i + 4 <= hex.size(); i += 4)
                    s.append(QChar(char16_t(hex.mid(i, 4).toUInt(nullptr, 16))));
                return s;
            };
            static const QRegularExpression range(
                QStringLiteral("<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]+)>\\s*(\\[[^\\]]*\\]|<[0-9A-Fa-f]+>)"));
            for (const QString &section : cmap.split(QStringLiteral("beginbf"))) {
                // Cutting at "beginbf" leaves "char" or "range" at the front of each table, which
                // tells single pairs from ranges.
                const bool isRange = section.startsWith(QStringLiteral("range"));
                const QString body = section.left(section.indexOf(QStringLiteral("endbf")));
                static const QRegularExpression pair(QStringLiteral("<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]+)>"));
                if (!isRange) {
                    for (auto p = pair.globalMatch(body); p.hasNext();) {
                        const auto m = p.next();
                        glyphs.insert(m.captured(1).toInt(nullptr, 16), hexText(m.captured(2)));
                    }
                    continue;
                }
                for (auto r = range.globalMatch(body); r.hasNext();) {
                    const auto m = r.next();
                    const int lo = m.captured(1).toInt(nullptr, 16);
                    const int hi = m.captured(2).toInt(nullptr, 16);
                    const QString dst = m.captured(3);
                    // A range in brackets lists a text for each glyph; the loop ends with the list
                    // or at hi, whichever comes first.
                    if (dst.startsWith(u'[')) {
                        static const QRegularExpression hex(QStringLiteral("<([0-9A-Fa-f]+)>"));
                        int g = lo;
                        for (auto h = hex.globalMatch(dst); h.hasNext() && g <= hi; ++g)
                            glyphs.insert(g, hexText(h.next().captured(1)));
                    } else {
                        // A single target counts up with the glyph: <0010> <0012> <0041> maps 16,
                        // 17 and 18 to A, B and C.
                        const uint first = dst.mid(1, dst.size() - 2).toUInt(nullptr, 16);
                        for (int g = lo; g <= hi; ++g)
                            glyphs.insert(g, QString(QChar(char16_t(first + uint(g - lo)))));
                    }
                }
            }
        }
        const int pagesObj = [&] {
            for (auto it = objects.begin(); it != objects.end(); ++it) {
                if (it->dict.contains(QStringLiteral("/Type /Pages")))
                    return it.key();
            }
            return -1;
        }();
        // Takes what stands between /Kids and the next bracket. "[5 0 R 9 0 R]" gives objects 5
        // and 9 in that order, which is the page order; the hash itself has none.
        const QString kids = objects.value(pagesObj).dict.section(QStringLiteral("/Kids"), 1).section(u']', 0, 0);
        static const QRegularExpression kidRe(QStringLiteral("(\\d+) 0 R"));
        for (auto k = kidRe.globalMatch(kids); k.hasNext();) {
            const Object page = objects.value(k.next().captured(1).toInt());
            const QString resources = objects.value(ref(page.dict, QStringLiteral("Resources"))).dict;
            const QString content =
                QString::fromLatin1(objects.value(ref(page.dict, QStringLiteral("Contents"))).stream);
            static const QRegularExpression op(
                QStringLiteral("/(\\w+)\\s+[\\d.]+\\s+Tf|<([0-9A-Fa-f]*)>\\s*Tj|\\bET\\b"));
            QString text;
            const QHash<int, QString> *glyphs = nullptr;
            for (auto o = op.globalMatch(content); o.hasNext();) {
                const auto m = o.next();
                if (!m.captured(1).isEmpty()) {
                    // The page's resources turn the font name into an object number, the key of
                    // cmaps. The pointer is taken anew at each Tf, as an insertion may move the
                    // entries; a font without a table gets an empty one and adds no text.
                    glyphs = &cmaps[ref(resources, m.captured(1))];
                } else if (m.captured(0) == u"ET") {
                    text += u'\n';
                } else if (glyphs) {
                    const QString hex = m.captured(2);
                    for (qsizetype i = 0; i + 4 <= hex.size(); i += 4)
                        text += glyphs->value(hex.mid(i, 4).toInt(nullptr, 16));
                }
            }
            // The space glyph is mapped to a tab.
            out.pages << text.replace(u'\t', u' ');
        }
        return out;
    }
};
