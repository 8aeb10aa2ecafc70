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
