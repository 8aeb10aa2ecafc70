#include "rights.h"

QList<int> Rights::codes(const QString &codes)
{
    QList<int> out;
    for (qsizetype i = 0; i + 1 < codes.size(); i += 2) {
        bool ok = false;
        const int code = codes.mid(i, 2).toInt(&ok);
        out << (ok ? code : -1);
    }
    return out;
}

QChar Rights::digit(int code) const
{
    return code >= 0 && code < m_text.size() ? m_text[code] : QChar();
}

Rights::Level Rights::level(int code) const
{
    switch (digit(code).unicode()) {
    case u'0':
    case u'3':
        return Level::None;
    case u'1':
    case u'4':
        return Level::Read;
    case u'2':
    case u'5':
        return Level::Write;
    default:
        return Level::Unknown;
    }
}

bool Rights::mayWrite(const QString &codes) const
{
    for (const int code : Rights::codes(codes)) {
        const Level l = level(code);
        if (l == Level::None || l == Level::Read || (l == Level::Unknown && m_signedOn))
            return false;
    }
    return true;
}

bool Rights::mayWriteSome(const QString &codes) const
{
    if (!m_signedOn)
        return true;
    for (const int code : Rights::codes(codes))
        if (level(code) == Level::Write)
            return true;
    return false;
}

bool Rights::maySee(const QString &codes) const
{
    if (m_text.isEmpty())
        return true;
    for (const int code : Rights::codes(codes)) {
        const Level l = level(code);
        if (l == Level::Read || l == Level::Write)
            return true;
    }
    return false;
}

bool Rights::mayEvaluate(const QString &codes) const
{
    if (m_text.isEmpty())
        return true;
    for (const int code : Rights::codes(codes)) {
        const QChar d = digit(code);
        if (d == u'3' || d == u'4' || d == u'5')
            return true;
    }
    return false;
}

const QString &Rights::fullRights()
{
    static const QString s = QStringLiteral("5555555555555555555555555333330555555555555555555555555555555");
    return s;
}

QString Rights::compose(const QList<bool> &boxes)
{
    QString out;
    out.reserve(Codes);
    for (int c = 0; c < Codes; ++c) {
        const bool r = boxes.value(c), w = boxes.value(c + Codes), a = boxes.value(c + 2 * Codes);
        out += w && a ? u'5' : r && a ? u'4' : a ? u'3' : w ? u'2' : r ? u'1' : u'0';
    }
    return out;
}

bool Rights::show(const QString &text, QList<bool> &boxes)
{
    if (boxes.size() < Boxes)
        boxes.resize(Boxes);
    // Read, write, evaluate for the digits 0 to 5.
    static constexpr bool muster[6][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}};
    for (int c = 0; c < Codes; ++c) {
        if (c >= text.size() || text[c] < u'0' || text[c] > u'9')
            return false;
        const int d = text[c].unicode() - u'0';
        if (d < 0 || d > 5)
            continue;
        for (int k = 0; k < 3; ++k)
            boxes[c + k * Codes] = muster[d][k];
    }
    return true;
}
