#pragma once

// Temporary files that exist only until an atomic write renames them into place. An interrupted
// run must not leave them behind, so the list is kept where a signal handler can reach it.

// Creates a temporary file from a mkstemp template and remembers it; the descriptor, or -1 with
// errno set (EINTR once an interruption is removing the pending files, so none appears after it).
// slot gets what rememberPendingFile gives.
int createPendingFile(char* pathTemplate, int* slot);

// Remembers a temporary file; returns its slot, or -1 when the path does not fit (never dropped silently:
// the caller still removes it itself when the write ends).
int rememberPendingFile(const char* path);

// The write has ended (renamed or removed): forget the slot.
void forgetPendingFile(int slot);

// A child process that writes files of its own (a run's --jobs): an interruption first stops it with
// the same signal and waits until it has removed its own pending files. A forked child's
// interruption leaves its parent's other children alone. Returns its slot, or -1 when
// every slot is taken (the caller then starts no further child). Call both with SIGINT and SIGTERM
// blocked, so that no child is started or reaped unseen.
inline constexpr int maxChildProcesses = 256;
int rememberChildProcess(int pid);
void forgetChildProcess(int slot);

// From now on SIGINT and SIGTERM remove every pending file, then end the process as the signal would.
void removePendingFilesOnInterrupt();

// From now on the first SIGINT or SIGTERM only asks the program to stop (it goes on to the child
// processes, which are asked the same): the program ends the work under way, writes what it has and
// then calls endAsInterrupted. A second one removes the pending files and ends at once, as above.
// secondEndsAtOnce false: every one only asks (a child process, whose parent decides).
void finishWorkOnInterrupt(bool secondEndsAtOnce = true);
// The signal that asked, 0 while none did.
int interruptionAsked();
// Ends the process as the signal that asked would have (exit status 130 for SIGINT, 143 for SIGTERM).
[[noreturn]] void endAsInterrupted(int signal);
