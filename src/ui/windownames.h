#pragma once

#include <QString>

// The names windows are registered, opened and found by (WindowFactory); each is also the
// window's objectName and the form part of its text keys, so it is spelled as stored.
namespace WindowName {
inline const QString Journal = QStringLiteral("vorgänge");
inline const QString Plants = QStringLiteral("Betriebe");
inline const QString SignOn = QStringLiteral("Benutzerkonto");
inline const QString ActivityLog = QStringLiteral("Protokoll");
inline const QString MasterData = QStringLiteral("stamm");
inline const QString Addresses = QStringLiteral("kunden");
inline const QString Articles = QStringLiteral("artikel");
inline const QString CashDesk = QStringLiteral("kassa");
inline const QString Settings = QStringLiteral("ein");
inline const QString FormSettings = QStringLiteral("formulare");
inline const QString Chart = QStringLiteral("grafik");
inline const QString ScaleTakeover = QStringLiteral("ImportWaage");
inline const QString EvaluationTree = QStringLiteral("AusBaum");
inline const QString TurnoverEvaluation = QStringLiteral("AusUmsaetze");
inline const QString ContractEvaluation = QStringLiteral("AusVertraege");
} // namespace WindowName
