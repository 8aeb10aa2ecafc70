#!/bin/sh
# Writes the list templates of the catalogue lists into resources/reporte: one per report name,
# listing number (or short name), name and remark of the active, inactive or all rows that the
# list window selects. The column names are written as the plant's tables spell them: a table
# whose key column is written in lower case writes "bezeichnung" so too.
# Usage: tools/make_kataloglisten.sh [folder]
set -e
ziel=${1:-$(dirname "$0")/../resources/reporte}

# liste <key column> <entry>...: an entry is a table whose report is "Stammdaten_<table>_Liste",
# or "<report part>=<table>" where the report names the table otherwise.
liste() {
    nummer=$1
    shift
    kopf=$(printf '%s' "$nummer" | cut -c1 | tr a-z A-Z)$(printf '%s' "$nummer" | cut -c2-)
    case $nummer in
    [a-z]*) name=bezeichnung ;;
    *) name=Bezeichnung ;;
    esac
    for eintrag; do
        tabelle=${eintrag#*=}
        bericht=Stammdaten_${eintrag%%=*}_Liste
        cat > "$ziel/$bericht.lst" <<LST
#FERMO-REPORT 1 list
#TITLE $bericht
SORT=default
INCLUDE Listenkopf.lst
TABLE $tabelle
  COL w=25 "$kopf" "{$tabelle.$nummer}"
  COL w=80 "Bezeichnung" "{$tabelle.$name}"
  COL w=70 "Anmerkung" "{$tabelle.Anmerkung}"
LST
    done
}

liste Nummer Analyse Analyseparameter Arbeitsbereiche Artikelgruppen Bezirke Eigentümer Fahrzeuge \
    Grafik=Grafiken Kalibrierung Länder Messwerte Mitarbeiter Preisliste=Preislisten Staaten Steuergruppen \
    Steuersätze Tätigkeiten=Wartungsarbeit Zahlungsziele Zuordnungen
liste nummer Bankverbindungen Einheiten Gebinde Kostenstellen Kundengruppen Lagerstellen Qualitätskriterien \
    Schläge Standorte Touren
liste Kürzel Zapfsäulen
