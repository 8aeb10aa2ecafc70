#pragma once

// Ends the program. With `sicherungPruefen` 1 a due backup is offered first; when the user wants
// it the plant window opens the backup and the function returns false: the program goes on
// (a main window being closed must ignore its close event). Otherwise it marks the clean end,
// saves the main window's place, removes the report engine's temporary files, closes the plant
// and ends; true.
bool ProgrammBeenden(int sicherungPruefen);
