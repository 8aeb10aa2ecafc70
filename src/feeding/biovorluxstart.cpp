/*
 * Runs one import from the feeding controller, from opening the line to the closing message. The
 * import works on a line and a progress box that are both owned here, and it reports a failure
 * through a callback while it is still running. On the failing and on the normal path alike, the
 * import is detached from the box before the box is closed. Only a run without a failure refreshes
 * the journal and sums up what was booked.
 */
#include "biovorluxstart.h"

#include "biovorluximport.h"

#include "common/journallink.h"
#include "common/plantdb.h"
#include "common/recordnotice.h"
#include "common/texte.h"
#include "platform/dialogs.h"
#include "platform/globals.h"
#include "platform/serial/vorluxtelegramm.h"
#include "platform/serialline.h"
#include "ui/progressdisplay.h"

#include <optional>

void bioVorluxImportStarten()
{
    // The feedings the run stores, announced as one batch once it is over.
    const RecordNotice::Batch stapel;
    const std::unique_ptr<SerialLine> com = VorluxTelegramm::serialLineFactory()();
    BioVorluxImport import(*com, PlantDb::plantDatabase());
    std::optional<ProgressDisplay> box(std::in_place, QStringLiteral("Import vom Fütterungsrechner"), true);
    import.setFortschritt(&*box);
    // The import holds a plain pointer to the box, so the pointer is cleared before the box is
    // destroyed. The callback shows the failure itself, which is why the code below just returns
    // when `fehler` is set.
    const auto ergebnis = import.ausfuehren([&](const BioVorluxImport::Fehler &f) {
        import.setFortschritt(nullptr);
        box.reset();
        const QString vorgaenge = QStringLiteral("vorgänge");
        const QString cmdimport = QStringLiteral("cmdimport");
        const QString text = f.nummer == BioVorluxImport::UnbekannteKomponente
                                 ? f.komponente + QStringLiteral("\n\n") +
                                       textlesen(vorgaenge, cmdimport, {}, QStringLiteral("fehlerbezeichnung"))
                                 : textlesen(vorgaenge, cmdimport, {}, QStringLiteral("fehler"), f.nummer, f.text);
        dialogs().message(text, g().MeldungTitel2, Dialogs::Icon::Critical);
    });
    import.setFortschritt(nullptr);
    // Has no effect when the callback has already closed the box.
    box.reset();
    if (ergebnis.fehler)
        return;
    if (JournalLink *j = JournalLink::journal())
        j->periodAll();
    const QString vorgaenge = QStringLiteral("vorgänge");
    const QString cmdimport = QStringLiteral("cmdimport");
    // With `vorgaenge` at 3 the message starts with "3 "; without a new day it is a fixed text
    // that carries no count.
    QString meldung = ergebnis.neuerTag ? QString::number(ergebnis.vorgaenge) + u' ' +
                                              textlesen(vorgaenge, cmdimport, {}, QStringLiteral("1"))
                                        : textlesen(vorgaenge, cmdimport, {}, QStringLiteral("0"));
    if (ergebnis.abgebrochen)
        meldung += QStringLiteral("\n\n") + textlesen(vorgaenge, cmdimport, {}, QStringLiteral("abgebrochen"));
    if (ergebnis.gestoppt)
        meldung += QStringLiteral("\n\n") + textlesen(vorgaenge, cmdimport, {}, QStringLiteral("gestoppt"));
    dialogs().message(meldung, g().ProgramTitle);
}
