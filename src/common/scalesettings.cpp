/*
 * Loads the settings of the scale from the first rows of EinstellungenWaage and Einstellungen into
 * a ScaleSettings. Tables of column names and member pointers drive the reading, and the helpers
 * throw on a missing row, missing column, null or overflow. EinstellungenLaden runs each read as a
 * step, whose handler keeps the error to be returned. The weighing mode is worked out from the
 * second table and decides where the picture settings come from, so both rows are needed before
 * the end.
 */
#include "scalesettings.h"

#include "platform/db.h"
#include "platform/dberror.h"
#include "sqlidentifier.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <cmath>
#include <limits>
#include <variant>

ScaleSettings &scaleSettings()
{
    static ScaleSettings s;
    return s;
}

// Null and any number other than 1 count as off. The second flag is tested last and wins: 1 and 1
// give 2, 1 and null give 1.
int weighingModeOff(const QVariant &TalvikVerwenden, const QVariant &Feroviaverwenden)
{
    int modus = 0;
    if (!TalvikVerwenden.isNull() && TalvikVerwenden.toInt() == 1)
        modus = 1;
    if (!Feroviaverwenden.isNull() && Feroviaverwenden.toInt() == 1)
        modus = 2;
    return modus;
}

namespace {

// A 16-bit or a 32-bit whole number, a text, a money value or a floating-point value.
struct Int16
{
    int ScaleSettings::*target;
};
// A struct of its own rather than a bare member pointer: int and qint32 are the same type, so only
// the wrapper tells the variant which range to check.
struct Int32
{
    qint32 ScaleSettings::*target;
};
using Target = std::variant<Int16, Int32, QString ScaleSettings::*, Currency ScaleSettings::*, double ScaleSettings::*>;

// The row of a table as a record, or the error of a table without one.
QSqlRecord ersteZeile(const QSqlDatabase &db, const QString &tabelle)
{
    QSqlQuery q(db);
    if (const DbError e = Db::query(q, QStringLiteral("SELECT * FROM %1").arg(quoted(tabelle))))
        throw e;
    if (!q.next())
        throw NumberedError(Fehlernummer::NoCurrentRecord, QStringLiteral("Kein aktueller Datensatz."));
    return q.record();
}

QVariant spalte(const QSqlRecord &r, const QString &name)
{
    const int i = r.indexOf(name);
    if (i < 0)
        throw NumberedError(Fehlernummer::NotInListing, QStringLiteral("Element in dieser Auflistung nicht gefunden."));
    return r.value(i);
}

// Rounds to the nearest whole number, halves away from zero: 2.5 becomes 3. The upper bound is
// tested before rounding, so for 16 bits 32767.4 is taken as 32767 while 32767.5 overflows. A
// value that is no number raises the same overflow error.
qint64 integerIn(const QVariant &v, qint64 min, qint64 max)
{
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok || d < double(min) - 0.5 || d >= double(max) + 0.5)
        throw NumberedError::overflow();
    return qint64(std::llround(d));
}

void readSetting(const QSqlRecord &r, const QString &name, ScaleSettings &s, const Target &target)
{
    const QVariant v = spalte(r, name);
    // Thrown before anything is assigned, so the setting keeps the value it had.
    if (v.isNull())
        throw NumberedError::nullValue();
    // The alternative held by the target picks the conversion at compile time. A floating-point
    // setting is read through Currency as well, so it carries no more decimals than a money value
    // holds.
    std::visit(
        [&](auto &&z) {
            using T = std::decay_t<decltype(z)>;
            if constexpr (std::is_same_v<T, Int16>)
                s.*(z.target) =
                    int(integerIn(v, std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max()));
            else if constexpr (std::is_same_v<T, Int32>)
                s.*(z.target) =
                    qint32(integerIn(v, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
            else if constexpr (std::is_same_v<T, QString ScaleSettings::*>)
                s.*z = v.toString();
            else if constexpr (std::is_same_v<T, Currency ScaleSettings::*>)
                s.*z = Currency::fromSql(v);
            else
                s.*z = Currency::fromSql(v).toDouble();
        },
        target);
}

} // namespace

std::optional<StepError> EinstellungenLaden(const QSqlDatabase &db, ScaleSettings &s)
{
    using S = ScaleSettings;
    // The handler overwrites this on each call, so the error returned is the last one handed to
    // it.
    std::optional<StepError> fehler;
    Steps step(Steps::Then::End, [&](const StepError &e) { fehler = e; });

    QSqlRecord waage;
    // Without this row no column can be read, so a failure returns here without asking
    // step.ended().
    if (!step([&] { waage = ersteZeile(db, QStringLiteral("EinstellungenWaage")); }))
        return fehler;
    QList<std::pair<QString, Target>> columns{
        {"Waage", Int16{&S::WaageGeraet}},
        {"Lichtschranken", Int16{&S::WaageLichtschranken}},
        {"Drucker1", &S::WaageDrucker1},
        {"Drucker2", &S::WaageDrucker2},
        {"Anzeige", Int16{&S::WaageAnzeige}},
        {"kamera", Int16{&S::WaageKamera}},
        {"Richtunglinks", Int16{&S::WaageRichtunglinks}},
        {"Richtungrechts", Int16{&S::WaageRichtungrechts}},
        {"Lichtschrankentauschen", Int16{&S::WaageLichtschrankentauschen}},
        {"Messverfahren", Int16{&S::WaageMessverfahren}},
        {"Schwellenwertt", Int16{&S::WaageSchwellenwertT}},
        {"Schwellenwert", Int16{&S::WaageSchwellenwert}},
        {"Abweichung", &S::WaageAbweichung},
        {"Fahrzeugende", Int16{&S::WaageFahrzeugende}},
        {"Gewichtsanzeige", Int16{&S::WaageGewichtsanzeige}},
        {"Nummernanzeige", Int16{&S::WaageNummernanzeige}},
        {"Portwaage", Int16{&S::WaagePort}},
        {"Baudwaage", Int32{&S::WaageBaud}},
        {"Frequenzwaage", Int16{&S::WaageFrequenz}},
        {"Mitteln", Int16{&S::WaageMitteln}},
        {"Mittelna", Int16{&S::WaageMittelnAnzeige}},
        {"Kalfaktor", &S::WaageKalfaktor},
        {"Portanzeige", Int16{&S::WaageAnzeigePort}},
        {"Baudanzeige", Int32{&S::WaageAnzeigeBaud}},
        {"Intervall", Int16{&S::WaageAnzeigeIntervall}},
        {"Abstand", Int16{&S::WaageLichtschrankenAbstand}},
    };
    // Values go straight into `s` in list order and are not taken back. If loading ends at
    // Anzeige, Waage to Drucker2 are already new and everything after it is unchanged.
    for (const auto &[name, target] : columns)
        if (!step([&] { readSetting(waage, name, s, target); }) && step.ended())
            return fehler;
    // Drucken1 goes to index 1 and Drucken13 to index 13; index 0 is not written.
    for (int n = 1; n <= 13; ++n)
        if (!step([&] {
                const QVariant v = spalte(waage, QStringLiteral("Drucken%1").arg(n));
                if (v.isNull())
                    throw NumberedError::nullValue();
                s.WaageDrucken[n] = int(integerIn(v, -32768, 32767));
            }) &&
            step.ended())
            return fehler;
    const QList<std::pair<QString, Target>> qualitaet{
        {"Q1", Int16{&S::WaageQ1}}, {"Q2", &S::WaageQ2}, {"Q3", &S::WaageQ3}, {"Q4", &S::WaageQ4}};
    for (const auto &[name, target] : qualitaet)
        if (!step([&] { readSetting(waage, name, s, target); }) && step.ended())
            return fehler;

    QSqlRecord einstellungen;
    if (!step([&] { einstellungen = ersteZeile(db, QStringLiteral("Einstellungen")); }))
        return fehler;
    QVariant talvik, ferovia;
    // Only a missing column fails here. Nulls pass, because weighingModeOff takes them as off.
    if (!step([&] {
            talvik = spalte(einstellungen, QStringLiteral("TalvikVerwenden"));
            ferovia = spalte(einstellungen, QStringLiteral("Feroviaverwenden"));
        }))
        return fehler;
    s.Wiegemodus = weighingModeOff(talvik, ferovia);
    // Modes 0 and 1 take the picture path from Einstellungen and leave the other picture settings
    // as they were. Mode 2 reads the path and the others from the scale row fetched at the start.
    if (s.Wiegemodus != 2) {
        step([&] { readSetting(einstellungen, QStringLiteral("TalvikBildPfad"), s, &S::WiegungBildpfad); });
        return fehler;
    }
    const QList<std::pair<QString, Target>> bild{{"Bildfortlaufend", Int16{&S::WiegungBildfortlaufend}},
                                                 {"Bildachse", Int16{&S::WiegungBildachse}},
                                                 {"Bildabstand", Int16{&S::WiegungBildabstand}},
                                                 {"Bildpfad", &S::WiegungBildpfad}};
    for (const auto &[name, target] : bild)
        if (!step([&] { readSetting(waage, name, s, target); }) && step.ended())
            return fehler;
    return fehler;
}

// The error text is inserted last, so a sequence such as %1 inside it is not taken for a
// placeholder.
QString settingsLoadMessage(const StepError &e)
{
    return QStringLiteral("Fehler %1 (%2) im Programmteil EinstellungenLaden von Modul Global")
        .arg(e.number)
        .arg(e.text);
}
