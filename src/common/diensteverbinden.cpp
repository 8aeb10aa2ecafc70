#include "diensteverbinden.h"

#include "betrieb.h"
#include "formsupport.h"
#include "hooks.h"
#include "protokoll.h"
#include "texte.h"

#include "platform/dberror.h"

void gemeinsameDiensteVerbinden()
{
    commonHooks().textlesen = [](const QString &formular, const QString &element, const QString &teil,
                                 const QString &eigenschaft) {
        try {
            return Texte::textlesen(formular, element, teil, eigenschaft);
        } catch (const DbError &) {
            // A missing text database leaves the message without its text rather than failing
            // the routine that wanted to show it.
            return QString();
        }
    };
    FormSupport::betriebDatenbank() = [] { return Betrieb::datenbank(); };
    Texte::protokollHook() = [](const QString &text) { ProtokollSchreiben(text); };
}
