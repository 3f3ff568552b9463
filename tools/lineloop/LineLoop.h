#pragma once

struct ThreadPlan;
class Workers;

// Answers the input line by line on up to `jobs` threads, writing the answers in the order
// of the lines. Gives the exit status: 0 once the input is read to its end and every
// answer written; 1 after a read error, a write error or running out of memory, or when
// the output is the input file itself, each reported on standard error; 1 also when a stop
// signal (StopSignals.h) ended the run, the output then ending on a whole answer.
int RunLineLoop(int input, int output, char separator, int jobs);

// The loop alone, on a plan made once (PlanThreads) and the caller's threads: the run has
// them answer only where the one above would start its own, and leaves them idle at its end
// for the next run. The fuzzer lends its threads so to every input.
int RunLineLoop(int input, int output, char separator, const ThreadPlan& plan, Workers& workers);
