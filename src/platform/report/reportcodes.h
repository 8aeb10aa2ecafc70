#pragma once

#include <QString>

// Return codes and kinds of the report engine. The four codes of the call protocol (0, -99, -996,
// -998) are those every print loop is written in; the start and output errors below them are ours.
namespace Report {

namespace Code {
inline constexpr int Ok = 0;
// The user pressed "Abbrechen" in the progress box; every later call of the job answers this.
inline constexpr int Aborted = -99;
// A table change is due: the sub-tables of the row just printed, or the next table.
inline constexpr int TableChange = -996;
// The page is full: call print() (or, after printFieldsEnd(), the same call again) and repeat.
inline constexpr int Repeat = -998;

inline constexpr int NotStarted = -1000;      // a job call without a started job
inline constexpr int TemplateMissing = -1001; // the template file is missing or unreadable
inline constexpr int TemplateSyntax = -1002;  // the template has an error (its line is known)
inline constexpr int IncludeMissing = -1003;  // an INCLUDE names no file of the report folders
inline constexpr int JobRunning = -1004;      // a job is already running
inline constexpr int ExportFailed = -1005;    // the output file could not be written
inline constexpr int UnknownTarget = -1006;   // no output of that kind exists
inline constexpr int UnknownParameter = -1007;
inline constexpr int NoPrinter = -1008;         // paper printing without any printer installed
inline constexpr int PrintFailed = -1009;       // the printer refused the pages
inline constexpr int NoPreview = -1010;         // the last job kept no pages for a preview
inline constexpr int PrinterFileFailed = -1011; // the template's printer could not be stored
} // namespace Code

enum class ProjectKind { List, Label };

// The types of declared values; the contents always arrive as text.
enum class ValueType { Text, Number, Date, Boolean };

} // namespace Report
