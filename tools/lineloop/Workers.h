#pragma once

// The threads behind --jobs: standard input is cut into blocks of whole lines, and each
// block is answered as a whole, on a thread of its own when there are several.

#include "Block.h"

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <pthread.h>
#include <vector>

// Threads that answer blocks as they are handed in, for one run of the line loop at a
// time. Without threads, a block is answered by the thread that hands it in.
//
// The threads outlive a run: the loop's end leaves them idle, and they end with the object
// or at stop(). The program makes one for its one run; the fuzzer lends the same one to
// every input it runs, as starting threads would cost more than most of its inputs do.
class Workers {
  public:
    Workers() = default;
    // Calls stop().
    ~Workers();
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;

    // A run begins, with no thread answering until start(): its lines' decimal separator,
    // and at most `queued` blocks waiting at a time. Throws std::bad_alloc.
    void beginRun(char separator, size_t queued);
    // The run ends: the threads finish the block in hand and wait, idle, for the next run's
    // start(); the blocks still waiting are answered by whoever waits for them. Once it
    // returns, no thread touches a block of the run.
    void endRun();

    // Has up to `count` threads answer, those left idle by an earlier run among them,
    // started as the system has threads and memory for, none when it has none. Silent, as
    // fewer threads answer the same lines.
    void start(int count);
    // Lets the threads finish the block in hand and ends them, giving back their memory;
    // the blocks still waiting are answered by whoever waits for them. start() may start
    // threads again afterwards.
    void stop();

    // True when blocks are answered on threads of their own, false when at once by submit:
    // from start() to stop() or the run's end.
    bool threaded() const { return threaded_; }

    void submit(Block& block);
    // Answers the block on the calling thread, as submit does without threads.
    void answerHere(Block& block);
    bool answered(const Block& block);
    // Waits until the block is answered, answering it here when no thread will.
    void waitUntilAnswered(Block& block);
    // With threads: waits until input is there to read on fd (true), or a block has been
    // answered since the last call (false).
    bool waitForInputOrAnswer(int fd);

  private:
    struct Thread {
        pthread_t id;
        void* memory;
        size_t size;
    };
    bool startOne();
    static void* run(void* workers);
    void work();

    char separator_ = '.';
    std::mutex mutex_;
    std::condition_variable workWaiting_;
    std::condition_variable blockAnswered_;
    // A ring of the blocks handed in and not yet taken.
    std::vector<Block*> waiting_;
    size_t firstWaiting_ = 0;
    size_t waitingCount_ = 0;
    // Blocks taken by a thread and not yet answered.
    size_t inHand_ = 0;
    bool stopping_ = false;
    bool threaded_ = false;
    std::vector<Thread> threads_;
    // Readable once a thread has answered a block: the reader waits on it and on its input
    // together.
    int answeredSignal_ = -1;
};
