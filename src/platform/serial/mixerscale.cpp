#include "mixerscale.h"

#include "platform/serialline.h"

std::optional<qint64> MixerScale::parseReading(const QByteArray &text)
{
    QByteArray s;
    for (const char c : text)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
            s += c;
    qsizetype i = 0;
    const bool negativ = i < s.size() && s[i] == '-';
    if (i < s.size() && (s[i] == '-' || s[i] == '+'))
        ++i;
    const auto ziffer = [&](qsizetype k) { return k < s.size() && s[k] >= '0' && s[k] <= '9'; };
    qint64 whole = 0;
    bool gelesen = false;
    for (; ziffer(i); ++i, gelesen = true) {
        if (__builtin_mul_overflow(whole, 10, &whole) || __builtin_add_overflow(whole, s[i] - '0', &whole))
            return std::nullopt;
    }
    // The decimals only decide the rounding: below, at or above the half.
    int ersteStelle = 0;
    bool rest = false;
    if (i < s.size() && s[i] == '.') {
        ++i;
        if (ziffer(i)) {
            ersteStelle = s[i] - '0';
            gelesen = true;
            for (++i; ziffer(i); ++i)
                rest = rest || s[i] != '0';
        }
    }
    if (!gelesen)
        return std::nullopt;
    if (ersteStelle > 5 || (ersteStelle == 5 && (rest || whole % 2 == 1)))
        ++whole;
    return negativ ? -whole : whole;
}

qint64 MixerScale::averageOf(qint64 sum)
{
    // The mean has one decimal at most; rounding it to tens is rounding the sum to hundreds.
    qint64 q = sum / 100;
    const qint64 r = sum % 100;
    if ((r < 0 ? -r : r) * 2 >= 100)
        q += sum < 0 ? -1 : 1;
    return q * 10;
}

bool MixerScale::poll()
{
    if (!m_line.isOpen())
        return false;
    m_input += m_line.readAll();
    bool neu = false;
    for (;;) {
        const qsizetype stx = m_input.indexOf(Stx);
        if (stx < 0) {
            m_input.clear();
            break;
        }
        m_input.remove(0, stx);
        if (m_input.size() < 1 + TextLength)
            break;
        const QByteArray text = m_input.mid(1, TextLength);
        // A telegram whose end was lost: the next one begins inside it.
        if (const qsizetype naechstes = text.indexOf(Stx); naechstes >= 0) {
            m_input.remove(0, 1 + naechstes);
            continue;
        }
        m_input.remove(0, 1 + TextLength);
        neu = takeLine(text) || neu;
    }
    return neu;
}

bool MixerScale::takeLine(const QByteArray &text)
{
    const std::optional<qint64> wert = parseReading(text);
    qint64 sum = 0;
    if (!wert || __builtin_add_overflow(MischerSumme, *wert, &sum))
        return false;
    MischerSumme = sum;
    if (++MischerAnzahl < Readings)
        return false;
    Mischergewicht = averageOf(MischerSumme);
    MischerSumme = 0;
    MischerAnzahl = 0;
    return true;
}
