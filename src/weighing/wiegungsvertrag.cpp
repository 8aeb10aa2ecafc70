// The weighing window's field look-up beyond its resolution: distance and driving time of a newly
// chosen field, and the article of the contract that names the field.

#include "wiegungen.h"

#include "common/datacontrol.h"
#include "common/numbers.h"
#include "common/texte.h"
#include "platform/dialogs.h"
#include "platform/globals.h"
#include "ui/lookupcombo.h"
#include "ui/numberfield.h"

#include <QCheckBox>

void Wiegungen::schlagUebernehmen()
{
    Globals &gl = g();
    const qint64 schlag = qint64(Val(cboSchlag->tag()));
    if (double(schlag) != SchlagAlt && gl.FehlerGlobal == 0) {
        SchlagAlt = double(schlag);
        dattemp->setRecordSource(QStringLiteral("SELECT Entfernung, Fahrzeit FROM Schläge WHERE lnummer = ?"),
                                 {schlag});
        dattemp->refresh();
        if (!dattemp->isEmpty()) {
            const Currency entfernung = Currency::fromSql(dattemp->field(QStringLiteral("Entfernung")));
            const Currency fahrzeit = Currency::fromSql(dattemp->field(QStringLiteral("Fahrzeit")));
            // A value already there is replaced only when the user agrees.
            for (const auto &[feld, wert, eigenschaft] : {std::tuple{txtKm, entfernung, QStringLiteral("km")},
                                                          std::tuple{txtH, fahrzeit, QStringLiteral("h")}}) {
                if (feld->value().value_or(Currency()) == Currency() ||
                    dialogs().message(textlesen(objectName(), QStringLiteral("cboschlag"), {}, eigenschaft),
                                      MessageTitle(3), Dialogs::Icon::Question, Dialogs::Buttons::YesNo,
                                      Dialogs::Answer::No) == Dialogs::Answer::Yes)
                    feld->setValue(wert);
            }
        }
    }
    // A contract delivery shows the article of the contract that names the field, changed or not.
    // Several positions may name it: the first one entered decides.
    if (chkvertragslieferung->isChecked()) {
        dattemp->setRecordSource(QStringLiteral("SELECT v.artikel AS artikel FROM VertraegeDetails d LEFT JOIN "
                                                "Vertraege v ON v.lnummer = d.LNrVertrag WHERE d.Schlag = ? "
                                                "ORDER BY d.lnummer LIMIT 1"),
                                 {schlag});
        dattemp->refresh();
        if (!dattemp->isEmpty() && !dattemp->field(QStringLiteral("artikel")).isNull())
            TextAnzeigeArtikel(dattemp->field(QStringLiteral("artikel")).toLongLong());
    }
    gl.KontrolleGlobal = 1;
}
