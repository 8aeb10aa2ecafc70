#include "artikel.h"
#include "vorluxexport.h"

#include "common/plantdb.h"
#include "common/texte.h"
#include "platform/dialogs.h"
#include "platform/globals.h"
#include "platform/serial/vorluxtelegramm.h"
#include "platform/serialline.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>

void artikel::cmdexport_Click()
{
    const auto frage = [](const QString &text, const QString &titel) {
        return dialogs().message(text, titel, Dialogs::Icon::Question, Dialogs::Buttons::YesNo, Dialogs::Answer::No) ==
               Dialogs::Answer::Yes;
    };
    if (!frage(QStringLiteral("Wollen Sie die Befüllungsartikel auf den VORLUX übertragen?"), g().MeldungTitel3) ||
        !frage(QStringLiteral("Sind Sie wirklich absolut sicher, dass Sie die Befüllungsartikel auf den VORLUX "
                              "übertragen wollen? Die am VORLUX bisher gespeicherten Komponenten gehen dabei "
                              "verloren!"),
               g().MeldungTitel4))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QPointer<artikel> self(this);
    cmdexport->setEnabled(false);
    const std::unique_ptr<SerialLine> com = VorluxTelegramm::serialLineFactory()();
    VorluxExport::uebertragen(*com, PlantDb::plantDatabase(), [](const VorluxExport::Fehler &f) {
        QApplication::restoreOverrideCursor();
        dialogs().message(textlesen(QStringLiteral("artikel"), QStringLiteral("cmdimport"), {},
                                    QStringLiteral("fehler"), f.nummer, f.text),
                          g().MeldungTitel2, Dialogs::Icon::Critical);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    });
    // The pauses let events run, the window's close among them.
    if (self)
        cmdexport->setEnabled(true);
    QApplication::restoreOverrideCursor();
}
