#include "biovorluxstart.h"

#include "biovorluximport.h"

#include "common/betrieb.h"
#include "common/journallink.h"
#include "common/texte.h"
#include "platform/dialogs.h"
#include "platform/globals.h"
#include "platform/serial/vorluxtelegramm.h"
#include "platform/serialline.h"

void bioVorluxImportStarten()
{
    const std::unique_ptr<SerialLine> com = VorluxTelegramm::leitung()();
    BioVorluxImport import(*com, Betrieb::datenbank());
    const auto ergebnis = import.ausfuehren([](const BioVorluxImport::Fehler &f) {
        const QString vorgaenge = QStringLiteral("vorgänge");
        const QString cmdimport = QStringLiteral("cmdimport");
        const QString text = f.nummer == BioVorluxImport::UnbekannteKomponente
                                 ? f.komponente + QStringLiteral("\n\n") +
                                       textlesen(vorgaenge, cmdimport, {}, QStringLiteral("fehlerbezeichnung"))
                                 : textlesen(vorgaenge, cmdimport, {}, QStringLiteral("fehler"), f.nummer, f.text);
        dialogs().message(text, g().MeldungTitel2, Dialogs::Icon::Critical);
    });
    if (ergebnis.fehler)
        return;
    if (JournalLink *j = JournalLink::journal())
        j->periodeAlle();
    const QString vorgaenge = QStringLiteral("vorgänge");
    const QString cmdimport = QStringLiteral("cmdimport");
    QString meldung = ergebnis.neuerTag ? QString::number(ergebnis.vorgaenge) + u' ' +
                                              textlesen(vorgaenge, cmdimport, {}, QStringLiteral("1"))
                                        : textlesen(vorgaenge, cmdimport, {}, QStringLiteral("0"));
    if (ergebnis.abgebrochen)
        meldung += QStringLiteral("\n\n") + textlesen(vorgaenge, cmdimport, {}, QStringLiteral("abgebrochen"));
    dialogs().message(meldung, g().Programmtitel);
    if (JournalLink *j = JournalLink::journal())
        j->aktualisieren();
}
