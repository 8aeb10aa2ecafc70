#pragma once

// Hands the memory that the process's heap holds free back to the system. A long job (a list of
// ten years read on a thread of its own) leaves blocks of passing values that the heap would keep
// for the rest of the session; called when such a job has passed its heavy part. Does nothing where
// the C library offers no such call.
void releaseFreeMemory();
