#include "valueformat.h"

#include "platform/files.h"

namespace Report {

// Plain text of an RTF text: groups of fonts, colours, styles and other destinations are skipped,
// \par and \line break the line, \tab is a tab, \'hh is a Windows-1252 character and \uN a
// Unicode one; every other control word is dropped. Text that is no RTF comes back unchanged.
QString rtfToPlainText(const QString &rtf)
{
    if (!rtf.trimmed().startsWith(u"{\\rtf"))
        return rtf;
    QString out;
    // For each open group: whether its text is skipped.
    QList<bool> skip{false};
    int ucSkip = 1;
    int pendingSkip = 0;
    const qsizetype n = rtf.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = rtf[i];
        if (c == u'{') {
            skip.append(skip.last());
            continue;
        }
        if (c == u'}') {
            if (skip.size() > 1)
                skip.removeLast();
            continue;
        }
        if (c == u'\r' || c == u'\n')
            continue;
        if (c != u'\\') {
            if (pendingSkip > 0)
                --pendingSkip;
            else if (!skip.last())
                out.append(c);
            continue;
        }
        if (++i >= n)
            break;
        const QChar d = rtf[i];
        if (d == u'\\' || d == u'{' || d == u'}') {
            if (!skip.last())
                out.append(d);
            continue;
        }
        if (d == u'*') {
            skip.last() = true;
            continue;
        }
        if (d == u'\'') {
            const QString hex = rtf.mid(i + 1, 2);
            i += 2;
            bool ok = false;
            const char byte = char(hex.toInt(&ok, 16));
            if (pendingSkip > 0)
                --pendingSkip;
            else if (ok && !skip.last())
                out.append(Files::fromCp1252(QByteArray(1, byte)));
            continue;
        }
        if (!d.isLetter()) {
            if (d == u'~' && !skip.last())
                out.append(QChar(0xA0));
            continue;
        }
        qsizetype j = i;
        while (j < n && rtf[j].isLetter() && rtf[j].unicode() < 128)
            ++j;
        const QString word = rtf.mid(i, j - i);
        qsizetype k = j;
        if (k < n && (rtf[k] == u'-' || rtf[k].isDigit()))
            ++k;
        while (k < n && rtf[k].isDigit())
            ++k;
        const QString param = rtf.mid(j, k - j);
        if (k < n && rtf[k] == u' ')
            ++k;
        i = k - 1;
        static const QStringList destinations{
            QStringLiteral("fonttbl"), QStringLiteral("colortbl"), QStringLiteral("stylesheet"), QStringLiteral("info"),
            QStringLiteral("pict"),    QStringLiteral("header"),   QStringLiteral("footer")};
        if (destinations.contains(word)) {
            skip.last() = true;
        } else if (skip.last()) {
            continue;
        } else if (word == u"par" || word == u"line") {
            out.append(u'\n');
        } else if (word == u"tab") {
            out.append(u'\t');
        } else if (word == u"uc") {
            ucSkip = param.toInt();
        } else if (word == u"u") {
            int code = param.toInt();
            if (code < 0)
                code += 65536;
            out.append(QChar(char16_t(code)));
            pendingSkip = ucSkip;
        }
    }
    while (out.endsWith(u'\n'))
        out.chop(1);
    return out;
}

} // namespace Report
