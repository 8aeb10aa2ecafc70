#pragma once

// The journal's import of kind 25 with the feeding controller in use: runs the import on the
// open plant, reports a failure or how many days it booked, and refreshes the journal's list.
void bioVorluxImportStarten();
