#pragma once

#include "zeitraumauswertung.h"

#include <QList>

#include <array>
#include <optional>

class FilterList;
class QCheckBox;
class QGroupBox;
class QPushButton;
class QVBoxLayout;

// What the two stock evaluations share: the storage places of the movements (`lstLager`, whose
// "Alle" leaves the mixers out), the six article kinds with their buttons that tick or clear all,
// and the four lists that narrow the articles by group, supplier, location and storage place.
// Every list offers only rows that something uses, and starts fully selected as its "Alle" button
// selects it.
class Lagerauswertung : public Zeitraumauswertung
{
    Q_OBJECT
public:
    Lagerauswertung(const QString &name, const ZeitraumArt &art, QWidget *parent = nullptr);

    QGroupBox *fraLager;
    FilterList *lstLager;
    QPushButton *cmdLager;
    QGroupBox *frazuordnung;
    QCheckBox *chkverkaufsartikel;
    QCheckBox *chkkomponente;
    QCheckBox *chkZusatzKomponente;
    QCheckBox *chkTankstelle;
    QCheckBox *chkVerbrauch;
    QCheckBox *chkerzeugnis;
    QPushButton *cmdAktivieren;
    QPushButton *cmdDeaktivieren;
    QGroupBox *fraArtikel;
    QGroupBox *fraArtikelgruppen;
    FilterList *lstArtikelgruppen;
    QPushButton *cmdArtikelgruppen;
    QGroupBox *fraLieferant;
    FilterList *lstLieferant;
    QPushButton *cmdLieferant;
    QGroupBox *fraStandort;
    FilterList *lstStandort;
    QPushButton *cmdStandort;
    QGroupBox *fraLagerstelle;
    FilterList *lstLagerstelle;
    QPushButton *cmdLagerstelle;

    // Every storage place that is not a mixer; a mixer keeps its selection, except as the first
    // entry, which is cleared.
    void cmdLager_Click();
    void cmdAktivieren_Click();
    void cmdDeaktivieren_Click();

    // The selection of the lists and kinds as conditions.
    struct Auswahl
    {
        // On `Artikel`: the ticked kinds, then the lists that restrict.
        SqlFilter artikel;
        // The chosen storage places; empty when every place counts.
        QList<qint64> lagerstellen;
    };

protected:
    // A row above the lists for the instance's own choices.
    QHBoxLayout *kopfZeile;

    // The five lists filled with the rows in use and selected as their buttons select them, and
    // every kind ticked.
    void listenFuellen();
    // Nothing when no kind is ticked or a list with entries has none selected: then the window's
    // "Datensatz" message has been shown and `KeineDaten` is 1, and no query has run.
    std::optional<Auswahl> auswahlLesen();

    // The first dated movement of any kind.
    QString alleAbfrage() const override;
    QWidget *enterZiel(QObject *watched) override;
    // Where Enter leads from the last list.
    virtual QWidget *nachLagerstelle() = 0;

private:
    std::array<QCheckBox *, 6> arten() const;
};
