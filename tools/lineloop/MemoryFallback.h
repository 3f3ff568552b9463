#pragma once

// How many threads answer, and how they give way when memory runs short: the one place that
// decides both.

#include "OrderedWriter.h"

#include <cstddef>

class BlockReader;
class Workers;

// The blocks of the ring, the threads that answer them, and what the blocks in flight may
// hold together.
struct ThreadPlan {
    int threads;
    size_t blocks;
    size_t budget;
};

// A thread wants a block in hand and one waiting; the budget holds so many blocks, and fewer
// threads do without the rest. One job answers on the thread that reads and writes, between
// the two, with a ring of two blocks. Under a limit on address space the threads take at
// most a quarter of what it leaves, so that where one thread finishes, they start few or
// none, and what they hold is given up all the same should memory run short. Under a memory
// limit on the control group they take at most a quarter of it, and fewer jobs answer, down
// to one, where the blocks they would keep at once would take more: going over the limit
// kills the program, which leaves nothing to fall back from, so the rest is left to the
// program itself and to whatever else runs in the group.
ThreadPlan PlanThreads(int jobs);

class MemoryFallback {
  public:
    MemoryFallback(int threads, BlockReader& reader, Workers& workers, OrderedWriter& writer)
        : threads_(threads), reader_(reader), workers_(workers), writer_(writer) {}

    // Starts the threads planned when none run, unless they were given up; where the system
    // has none to give, one thread answers, as it does when they are given up.
    void startThreads();

    // What a write gave: memory that ran short on a line is given up for (shed()), and the
    // line answered again until it finds memory or none is left to give up. False when the
    // run must stop: memory ran out even so (reported), or a write failed.
    bool written(OrderedWriter::Written result);

    // Runs attempt, which asks for memory, until it finds it: after each failure what one
    // thread would not hold is given up (shed()), then the blocks in flight but the newest
    // keepInFlight are written, as one thread writes a block before it reads on. False as
    // written() gives it.
    template <class Attempt> bool withMemory(size_t keepInFlight, Attempt attempt) {
        while (!attempt()) {
            if (shed())
                continue;
            if (writer_.inFlight() <= keepInFlight)
                return outOfMemory();
            if (!written(writer_.writeOldest()))
                return false;
            writer_.releaseIdle();
        }
        return true;
    }

  private:
    bool shed();
    bool outOfMemory();

    // The threads to start; none from the moment they are given up.
    int threads_;
    BlockReader& reader_;
    Workers& workers_;
    OrderedWriter& writer_;
};
