// The weighing window's empty-weighing field: a full weighing takes its tare from another weighing
// in which the vehicle was weighed empty. The field refers to that weighing by its number.

#include "wiegungen.h"

#include "common/datacontrol.h"
#include "common/numbers.h"
#include "common/steps.h"
#include "common/texte.h"
#include "platform/dialogs.h"
#include "platform/format.h"
#include "platform/globals.h"
#include "ui/datefield.h"
#include "ui/lookupcombo.h"
#include "ui/numberfield.h"

#include <QDate>
#include <QRadioButton>
#include <QTabWidget>

#include <cmath>

namespace {

// The order matters: leerverwiegungEinrichten shows the eleven columns from index 1 (nummer) to 11
// (Anmerkung) and pairs its titles with them by position. The first and the last column are read
// but not shown, so a column added or moved here has to be matched there.
const QStringList Spalten{QStringLiteral("lnummer"),
                          QStringLiteral("nummer"),
                          QStringLiteral("Datum"),
                          QStringLiteral("Zeit"),
                          QStringLiteral("Gesamtgewicht"),
                          QStringLiteral("Richtung"),
                          QStringLiteral("Adressebezeichnung"),
                          QStringLiteral("Fahrzeug1bezeichnung"),
                          QStringLiteral("SchlagBezeichnung"),
                          QStringLiteral("artikelbezeichnung"),
                          QStringLiteral("IDWaage"),
                          QStringLiteral("Anmerkung"),
                          QStringLiteral("Leergewichtverwenden")};

QString datumText(const QVariant &v)
{
    // Cuts the stored yyyyMMdd text by position: 20240315 becomes 15.03.2024.
    const QString d = v.toString();
    return d.mid(6, 2) + u'.' + d.mid(4, 2) + u'.' + d.left(4);
}

QString zeitText(const QVariant &v)
{
    // Uses the first four characters only: 0730 becomes 07:30, and anything after them is dropped.
    const QString z = v.toString();
    return z.left(2) + u':' + z.mid(2, 2);
}

QString gewichtText(const QVariant &v)
{
    return Format::muster(Currency::fromSql(v), QStringLiteral("###,##0"));
}

// The caption: the number in five places, date, time, gross weight and the tractor unless it is
// the built-in one.
QString beschriftung(const DataControl &d, int r)
{
    // The number is padded on the left to a fixed width, so 42 becomes three blanks and 42.
    // aufloesen depends on this when it reads the number back from the first five characters of a
    // caption.
    QString text = (QStringLiteral("     ") + d.value(r, QStringLiteral("nummer")).toString().trimmed()).right(5) +
                   QStringLiteral("  ") + datumText(d.value(r, QStringLiteral("Datum"))) + u' ' +
                   zeitText(d.value(r, QStringLiteral("Zeit"))) + QStringLiteral("  ") +
                   gewichtText(d.value(r, QStringLiteral("Gesamtgewicht"))) + QStringLiteral(" kg");
    const QString fahrzeug = d.value(r, QStringLiteral("Fahrzeug1bezeichnung")).toString().trimmed();
    if (fahrzeug != QLatin1String("nicht zugeordnet"))
        text += QStringLiteral("  ") + fahrzeug;
    return text;
}

// The row the text names: the first whose tractor is the trimmed text exactly, else the first
// whose number is the one the first five characters begin with (rounded half to even).
int aufloesen(const DataControl &d, const QString &roh)
{
    // The name is compared trimmed, but the number below is taken from the raw text: trimming a
    // caption that starts with three blanks and 42 would pull the first digit of the date into the
    // five characters.
    const QString text = roh.trimmed();
    for (int r = 0; r < d.recordCount(); ++r) {
        const QVariant fahrzeug = d.value(r, QStringLiteral("Fahrzeug1bezeichnung"));
        // A row without a tractor is skipped, since its Null would read as empty text and match a
        // field holding only blanks.
        if (!fahrzeug.isNull() && fahrzeug.toString().trimmed() == text)
            return r;
    }
    const double nummer = std::nearbyint(Val((roh + QStringLiteral("     ")).left(5)));
    for (int r = 0; r < d.recordCount(); ++r) {
        const QVariant n = d.value(r, QStringLiteral("nummer"));
        if (!n.isNull() && n.toDouble() == nummer)
            return r;
    }
    return -1;
}

// Typing narrows by the tractor's name among the empty weighings of any date.
LookupFamily suche()
{
    LookupFamily f;
    f.tabelle = QStringLiteral("Wiegungen");
    f.gridColumns = Spalten;
    f.numberColumnName = QStringLiteral("nummer");
    f.nameColumnName = QStringLiteral("Fahrzeug1bezeichnung");
    f.sortOrder = QStringLiteral("nummer");
    f.searchOrder = QStringLiteral("nummer");
    f.suchenBedingung = QStringLiteral("Leergewichtverwenden = 3");
    f.rawTextMode = true;
    return f;
}

} // namespace

Wiegungen::Ladeliste Wiegungen::leerverwiegungAbfrage() const
{
    // The window is one day either side and crosses month ends: 20240301 gives 20240229 to
    // 20240302.
    const QDate tag = QDate::fromString(txtdatum->value(), QStringLiteral("yyyyMMdd"));
    QVariantList binds{tag.addDays(-1).toString(QStringLiteral("yyyyMMdd")),
                       tag.addDays(1).toString(QStringLiteral("yyyyMMdd"))};
    // Without a chosen empty weighing (numbers start at 1) the list is found through the date's
    // index alone.
    Ladeliste liste;
    liste.columns = Spalten.join(QStringLiteral(", "));
    liste.from = QStringLiteral("Wiegungen");
    liste.filter = QStringLiteral("(Leergewichtverwenden = 3 AND Datum BETWEEN ? AND ?)");
    // The tag holds the number of the chosen empty weighing. Adding it keeps that row in the list
    // even when its date lies outside the three days, so its caption can still be resolved on
    // leaving. Its bind must come after the two dates, in the order of the placeholders.
    if (const qint64 gewaehlt = qint64(Val(cboleerverwiegung->tag())); gewaehlt != 0) {
        liste.filter += QStringLiteral(" OR nummer = ?");
        binds << gewaehlt;
    }
    liste.binds = binds;
    liste.order = {{QStringLiteral("nummer")}};
    return liste;
}

void Wiegungen::leerverwiegungListe()
{
    // Arms the check that cboleerverwiegung_LostFocus makes, which runs only while this is 1.
    g().KontrolleGlobal = 1;
    // The deferred list is dropped because the field now gets its own full list.
    m_ladelisten.erase(datleerverwiegung);
    const Ladeliste liste = leerverwiegungAbfrage();
    datleerverwiegung->setRecordSource(liste);
    datleerverwiegung->refresh();
}

int Wiegungen::TextAnzeigeleerverwiegung(qint64 nummer)
{
    // Zero means no empty weighing: tag and text are cleared, but the tare sum is left to the
    // caller.
    if (nummer == 0) {
        cboleerverwiegung->setTag(QStringLiteral("0"));
        cboleerverwiegung->setText(QString());
        return 0;
    }
    DataControl &d = *datleerverwiegung;
    // Searches only the rows the list holds at this moment. A hit moves the list to the row and
    // sets tag, caption and tare sum together; without a hit nothing changes and 0 is returned.
    for (int r = 0; r < d.recordCount(); ++r) {
        if (d.value(r, QStringLiteral("nummer")).toLongLong() != nummer)
            continue;
        d.moveTo(r);
        cboleerverwiegung->setTag(QString::number(nummer));
        cboleerverwiegung->setText(beschriftung(d, r));
        txtleergewichtsumme->setValue(Currency::fromSql(d.value(r, QStringLiteral("Gesamtgewicht"))));
        return 1;
    }
    return 0;
}

void Wiegungen::cboleerverwiegung_LostFocus()
{
    Globals &gl = g();
    // A check that was switched off is skipped once and armed again for the next leaving.
    if (gl.KontrolleGlobal != 1) {
        gl.KontrolleGlobal = 1;
        return;
    }
    // No empty weighing: the tare comes from the vehicles.
    if (cboleerverwiegung->text().isEmpty()) {
        txtleergewichtsumme->setValue(Currency());
        optw2->setChecked(true);
        leerverwiegunganzeigen();
        return;
    }
    // Cleared before the text is resolved, so that a 1 afterwards comes from this check.
    gl.FehlerGlobal = 0;
    DataControl &d = *datleerverwiegung;
    const int r = aufloesen(d, cboleerverwiegung->text());
    if (r >= 0) {
        d.moveTo(r);
        // What was typed is replaced by the full caption: 42 finds the weighing with that number,
        // provided no tractor is named 42, and its gross weight becomes the tare sum.
        cboleerverwiegung->setTag(QString::number(d.value(r, QStringLiteral("nummer")).toLongLong()));
        cboleerverwiegung->setText(beschriftung(d, r));
        txtleergewichtsumme->setValue(Currency::fromSql(d.value(r, QStringLiteral("Gesamtgewicht"))));
        gl.KontrolleGlobal = 1;
        return;
    }
    gl.FehlerGlobal = 1;
    // The field's tab is brought to the front first, because a widget on a hidden page can't take
    // the focus.
    tabwiegungen->setCurrentIndex(TabWiegung);
    dialogs().message(QStringLiteral("Sie haben eine ungültige Leerverwiegung eingetragen"), MessageTitle(1),
                      Dialogs::Icon::Critical);
    // Set to 0 before the focus moves, because entering the field runs leerverwiegungListe, which
    // sets it back to 1. The other way round, the 0 would stay and the next leaving would go
    // unchecked.
    gl.KontrolleGlobal = 0;
    cboleerverwiegung->setFocus(Qt::OtherFocusReason);
}

// Wires the field; called once by the constructor.
void Wiegungen::leerverwiegungEinrichten()
{
    cboleerverwiegung->setColumns(Spalten.mid(1, 11));
    const QStringList titel{QStringLiteral("Nr."),       QStringLiteral("Datum"),    QStringLiteral("Zeit"),
                            QStringLiteral("Gewicht"),   QStringLiteral("R"),        QStringLiteral("Adresse"),
                            QStringLiteral("Fahrzeug1"), QStringLiteral("Schlag"),   QStringLiteral("Artikel"),
                            QStringLiteral("ID"),        QStringLiteral("Anmerkung")};
    // The offset of 1 skips lnummer: title 0 belongs to nummer, title 10 to Anmerkung.
    for (int i = 0; i < titel.size(); ++i)
        cboleerverwiegung->setColumnCaption(Spalten[i + 1], titel[i]);
    cboleerverwiegung->setColumnFormat(QStringLiteral("Datum"), datumText);
    cboleerverwiegung->setColumnFormat(QStringLiteral("Zeit"), zeitText);
    cboleerverwiegung->setColumnFormat(QStringLiteral("Gesamtgewicht"), gewichtText);
    // 1 shows as >, any other value as <, and Null stays blank.
    cboleerverwiegung->setColumnFormat(QStringLiteral("Richtung"), [](const QVariant &v) {
        return v.isNull() ? QString() : v.toInt() == 1 ? QStringLiteral(">") : QStringLiteral("<");
    });
    // A chosen row names its weighing by number.
    cboleerverwiegung->setBoundColumn(QStringLiteral("nummer"));
    // Wraps each handler of the field so that a failing step is reported through reportError. The
    // handlers capture it by value, since this local is gone by the time they run.
    const auto gemeldet = [this](const std::function<void()> &schritt) {
        Steps(Steps::Then::End, [this](const StepError &e) { reportError(QStringLiteral("anzeige"), e); })(schritt);
    };
    onGotFocus(cboleerverwiegung, [this, gemeldet] { gemeldet([this] { leerverwiegungListe(); }); });
    onLostFocus(cboleerverwiegung, [this, gemeldet] { gemeldet([this] { cboleerverwiegung_LostFocus(); }); });
    connect(cboleerverwiegung, &LookupCombo::userTextChanged, this, [this, gemeldet] {
        gemeldet([this] {
            // The search puts other rows into the same data control, so the list deferred at the
            // load no longer applies to it.
            m_ladelisten.erase(datleerverwiegung);
            LookupBinding b;
            b.combo = cboleerverwiegung;
            b.data = datleerverwiegung;
            b.window = this;
            suche().Search(b);
        });
    });
    connect(cboleerverwiegung, &LookupCombo::rowChosen, this, [this, gemeldet] {
        gemeldet([this] {
            // The bound text is the weighing's number, which is what the tag holds everywhere
            // else; the caption and the tare sum then follow from the row with that number.
            cboleerverwiegung->setTag(cboleerverwiegung->boundText());
            TextAnzeigeleerverwiegung(qint64(Val(cboleerverwiegung->tag())));
        });
    });
}
