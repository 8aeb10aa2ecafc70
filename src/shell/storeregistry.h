#pragma once

// Registers the removes of the stores whose kinds the journal deletes but whose areas lie above
// it (RecordRemoval). Called by the start-up before the first window, and by the tests' window
// fixture; calling it again changes nothing.
void storesRegistrieren();
