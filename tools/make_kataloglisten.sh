#!/bin/sh
# Writes the list templates of the catalogue lists into resources/reporte: one per report name,
# listing number (or short name), name and remark of the active, inactive or all rows that the
# list window selects. The column names are written as the plant's tables spell them.
# Usage: tools/make_kataloglisten.sh [folder]
set -e
ziel=${1:-$(dirname "$0")/../resources/reporte}
# report name | table | key column | key heading | name column
while IFS='|' read -r bericht tabelle nummer kopf name; do
    [ -n "$bericht" ] || continue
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
done <<'TAB'
Stammdaten_Analyse_Liste|Analyse|Nummer|Nummer|Bezeichnung
Stammdaten_Analyseparameter_Liste|Analyseparameter|Nummer|Nummer|Bezeichnung
Stammdaten_Arbeitsbereiche_Liste|Arbeitsbereiche|Nummer|Nummer|Bezeichnung
Stammdaten_Artikelgruppen_Liste|Artikelgruppen|Nummer|Nummer|Bezeichnung
Stammdaten_Bankverbindungen_Liste|Bankverbindungen|nummer|Nummer|bezeichnung
Stammdaten_Bezirke_Liste|Bezirke|Nummer|Nummer|Bezeichnung
Stammdaten_Eigentümer_Liste|Eigentümer|Nummer|Nummer|Bezeichnung
Stammdaten_Einheiten_Liste|Einheiten|nummer|Nummer|bezeichnung
Stammdaten_Fahrzeuge_Liste|Fahrzeuge|Nummer|Nummer|Bezeichnung
Stammdaten_Gebinde_Liste|Gebinde|nummer|Nummer|bezeichnung
Stammdaten_Grafik_Liste|Grafiken|Nummer|Nummer|Bezeichnung
Stammdaten_Kalibrierung_Liste|Kalibrierung|Nummer|Nummer|Bezeichnung
Stammdaten_Kostenstellen_Liste|Kostenstellen|nummer|Nummer|bezeichnung
Stammdaten_Kundengruppen_Liste|Kundengruppen|nummer|Nummer|bezeichnung
Stammdaten_Lagerstellen_Liste|Lagerstellen|nummer|Nummer|bezeichnung
Stammdaten_Länder_Liste|Länder|Nummer|Nummer|Bezeichnung
Stammdaten_Messwerte_Liste|Messwerte|Nummer|Nummer|Bezeichnung
Stammdaten_Mitarbeiter_Liste|Mitarbeiter|Nummer|Nummer|Bezeichnung
Stammdaten_Preisliste_Liste|Preislisten|Nummer|Nummer|Bezeichnung
Stammdaten_Qualitätskriterien_Liste|Qualitätskriterien|nummer|Nummer|bezeichnung
Stammdaten_Schläge_Liste|Schläge|nummer|Nummer|bezeichnung
Stammdaten_Staaten_Liste|Staaten|Nummer|Nummer|Bezeichnung
Stammdaten_Standorte_Liste|Standorte|nummer|Nummer|bezeichnung
Stammdaten_Steuergruppen_Liste|Steuergruppen|Nummer|Nummer|Bezeichnung
Stammdaten_Steuersätze_Liste|Steuersätze|Nummer|Nummer|Bezeichnung
Stammdaten_Tätigkeiten_Liste|Wartungsarbeit|Nummer|Nummer|Bezeichnung
Stammdaten_Touren_Liste|Touren|nummer|Nummer|bezeichnung
Stammdaten_Zahlungsziele_Liste|Zahlungsziele|Nummer|Nummer|Bezeichnung
Stammdaten_Zapfsäulen_Liste|Zapfsäulen|Kürzel|Kürzel|Bezeichnung
Stammdaten_Zuordnungen_Liste|Zuordnungen|Nummer|Nummer|Bezeichnung
TAB
