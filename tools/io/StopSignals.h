#pragma once

// SIGTERM, SIGINT and SIGHUP end a run of standard input cleanly: reading stops, the line
// being written is finished, so that the output ends on a whole answer, and the program then
// ends by the signal itself, with the status a shell expects of it (143, 130, 129). A second
// signal ends it at once, should the output not take the rest of that line.
//
// SIGXFSZ, sent as a write goes past the limit on the file's size (ulimit -f), ends the run
// the same way, from that write: the file is taken back to the end of its last whole answer
// (LineOutput), and the program ends by the signal (153). Ignored from the start, it stays
// ignored, and the write's failure is reported as any other.

// Catches the three signals and SIGXFSZ, except those ignored from the start (nohup's
// SIGHUP, a background job's SIGINT), which stay ignored. `input` is the descriptor read from.
void StopOnSignals(int input);

// The signal that asked the run to stop, or 0.
int StopSignal();

// Ends the program by the signal, with its default action.
[[noreturn]] void EndBySignal(int signal);
