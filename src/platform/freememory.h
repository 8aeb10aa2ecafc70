#pragma once

// Hands the memory that the process's heap holds free back to the system. A long job (a list of
// ten years read on a thread of its own) leaves blocks of passing values that the heap would keep
// for the rest of the session; called when such a job has passed its heavy part. Does nothing where
// the C library offers no such call.
void releaseFreeMemory();

// Sets the heap up once, at the start of the program: every thread takes its memory from the one
// heap of the process. A thread of its own otherwise gets a heap of its own, and the free room the
// reading of a long list leaves there (the statement's sorting, its rows' passing blocks: many
// megabytes) stays with the process for the rest of the session, out of releaseFreeMemory()'s
// reach; each further list read on another thread adds its own. Does nothing where the C library
// offers no such setting.
void keepHeapSteady();
