#pragma once

#include "platform/rights.h"

#include <QString>

#include <optional>

// The link between the journal and the record windows it opens (its editors), which live in
// other areas and never include the journal.
//
// The hand-over. The journal's commands new, change, copy and cancel capture what the editor is
// to do: the editor (its window name), the record kind, the action and the key (`lnummer`) of the
// record the journal's list stood on, and mark the hand-over pending (`JournalAktionOffen`). The
// editor takes it once, at its next activation, and from then on loads and saves by that key,
// wherever the journal's list has moved meanwhile. A row the user makes current in the journal
// re-arms it for that row; a new query or a move made by the program never does. Only the
// editor's ">>" and "<<" move the journal's list (`browse`).
//
// The journal registers itself while it is loaded; without it the services do nothing.
class JournalDeviceHost;

class JournalLink
{
public:
    enum Aktion { Aendern = 3, Neu = 4, Kopieren = 5, Stornieren = 6 };

    struct Handover
    {
        QString editor;
        int art = 0;
        int aktion = 0;
        qint64 schluessel = 0;
        bool operator==(const Handover &) const = default;
    };

    virtual ~JournalLink();

    // The loaded journal, or null.
    static JournalLink *journal();
    static void signOn(JournalLink *journal);
    // Only the journal that is registered unregisters.
    static void signOff(JournalLink *journal);

    // Hands the action over to the editor and marks it pending (`JournalAktion`,
    // `JournalAktionOffen` and the captured kind and key in the shared values).
    static void handOver(const Handover &u);
    // Re-arms the last hand-over for another record of the list: the same action, the editor and
    // kind given. Nothing when no action was ever handed over.
    static void renew(const QString &editor, int art, qint64 schluessel);
    // The pending hand-over for this editor, taken: the flag is cleared. Nothing when none is
    // pending or it is for another editor (that one takes it at its own activation).
    static std::optional<Handover> fetch(const QString &editor);
    // The hand-over last given, pending or not.
    static Handover lastHandover();

    // The journal's right check for a kind (`BenutzerVerwaltung`): -1 when the signed-on user may
    // only read records of the kind, 0 when he may change them, nothing for a user without an
    // account row in the plant (every user of a plant without accounts), who may change
    // everything. A kind without a right code may be changed. Throws DbError.
    static std::optional<int> artNurLesen(int art);
    // Whether the signed-on user has an account row in the open plant. Throws DbError.
    static bool accountPresent();
    // The rule of `RechteCodesPruefen` for a string of two-digit codes: the first code whose digit
    // is 0, 1, 3 or 4 makes the kind read-only (-1); 2 and 5 allow the change (0). A digit that is
    // missing, or any other character, counts as read-only too: no right is taken over from the
    // kind checked before. An empty rights text grants every change, as it offers every node.
    static int rechteCodesPruefen(const QString &codes, const Rights &rechte);

    // Services of the journal for an editor.
    // Moves the journal's list one record on (+1) or back (-1), remembers it as the journal's
    // current record and gives its key; at the end (the beginning) of the list the list stays on
    // the last (first) record and nothing is given.
    virtual std::optional<qint64> browse(int richtung) = 0;
    // An editor that turned to another stored record than the one handed over, without saving
    // (a month entered again opens the month's record): the journal's list stands on the record
    // `schluessel`, so that ">>" and "<<" go on from it. A save is not told here: its store
    // announces it (RecordNotice), and the journal listens.
    virtual void standOnRecord(qint64 schluessel) { (void)schluessel; }
    // Gives the focus back to the journal: it comes to the front, and its activation queries its
    // list again (and in an entry series opens the next new record).
    virtual void focusBack() = 0;
    // 1 while the journal holds the second scale's port open (`TalvikAktiv`).
    virtual int talvikAktiv() const { return 0; }
    // The print preview of the journal's current record (for weighings: the weighing ticket).
    virtual void vorschau() {}
    // The journal's serial devices (the second scale's line, lamps and poll timer), or null.
    virtual JournalDeviceHost *secondScale() const { return nullptr; }
    // The day, month and year choosers back to their first entry (every period), the list
    // following them.
    virtual void periodAll() {}
};
