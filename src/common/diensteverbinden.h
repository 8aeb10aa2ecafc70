#pragma once

// Connects the shared routines, the form support and the texts with one another: the text
// look-up of the shared routines, the plant connection of the data controls and the activity
// log of the text look-up. The program calls it once at start; tests that need the real
// connections call it after setting up their environment.
void gemeinsameDiensteVerbinden();
