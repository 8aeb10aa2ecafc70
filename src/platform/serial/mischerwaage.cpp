#include "mischerwaage.h"

#include "platform/serialline.h"

std::optional<qint64> Mischerwaage::ablesung(const QByteArray &text)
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
    qint64 ganz = 0;
    bool gelesen = false;
    for (; ziffer(i); ++i, gelesen = true) {
        if (__builtin_mul_overflow(ganz, 10, &ganz) || __builtin_add_overflow(ganz, s[i] - '0', &ganz))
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
    if (ersteStelle > 5 || (ersteStelle == 5 && (rest || ganz % 2 == 1)))
        ++ganz;
    return negativ ? -ganz : ganz;
}

qint64 Mischerwaage::mittel(qint64 summe)
{
    // The mean has one decimal at most; rounding it to tens is rounding the sum to hundreds.
    qint64 q = summe / 100;
    const qint64 r = summe % 100;
    if ((r < 0 ? -r : r) * 2 >= 100)
        q += summe < 0 ? -1 : 1;
    return q * 10;
}

bool Mischerwaage::lesen()
{
    if (!m_line.isOpen())
        return false;
    m_eingang += m_line.readAll();
    bool neu = false;
    for (;;) {
        const qsizetype stx = m_eingang.indexOf(Stx);
        if (stx < 0) {
            m_eingang.clear();
            break;
        }
        m_eingang.remove(0, stx);
        if (m_eingang.size() < 1 + Textlaenge)
            break;
        const QByteArray text = m_eingang.mid(1, Textlaenge);
        // A telegram whose end was lost: the next one begins inside it.
        if (const qsizetype naechstes = text.indexOf(Stx); naechstes >= 0) {
            m_eingang.remove(0, 1 + naechstes);
            continue;
        }
        m_eingang.remove(0, 1 + Textlaenge);
        neu = aufnehmen(text) || neu;
    }
    return neu;
}

bool Mischerwaage::aufnehmen(const QByteArray &text)
{
    const std::optional<qint64> wert = ablesung(text);
    qint64 summe = 0;
    if (!wert || __builtin_add_overflow(MischerSumme, *wert, &summe))
        return false;
    MischerSumme = summe;
    if (++MischerAnzahl < Ablesungen)
        return false;
    Mischergewicht = mittel(MischerSumme);
    MischerSumme = 0;
    MischerAnzahl = 0;
    return true;
}
