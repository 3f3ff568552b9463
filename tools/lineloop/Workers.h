#pragma once

// The threads behind --jobs: standard input is cut into blocks of whole lines, and each
// block is answered as a whole, on a thread of its own when there are several.

#include "Block.h"

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <pthread.h>
#include <vector>

// Threads that answer blocks as they are handed in, at most `queued` waiting at a time.
// Without threads, a block is answered by the thread that hands it in.
class Workers {
  public:
    Workers(char separator, size_t queued) : separator_(separator), waiting_(queued) {}
    // Calls stop().
    ~Workers();
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;

    // Starts up to `count` threads: as many as the system has threads and memory for,
    // none when it has none. Silent, as fewer threads answer the same lines.
    void start(int count);
    // Lets the threads finish the block in hand and ends them, giving back their memory;
    // the blocks still waiting are answered by whoever waits for them. start() may start
    // threads again afterwards.
    void stop();

    // True when blocks are answered on threads of their own, false when at once by submit.
    bool threaded() const { return !threads_.empty(); }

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

    const char separator_;
    std::mutex mutex_;
    std::condition_variable workWaiting_;
    std::condition_variable blockAnswered_;
    // A ring of the blocks handed in and not yet taken.
    std::vector<Block*> waiting_;
    size_t firstWaiting_ = 0;
    size_t waitingCount_ = 0;
    bool stopping_ = false;
    std::vector<Thread> threads_;
    // Readable once a thread has answered a block: the reader waits on it and on its input
    // together.
    int answeredSignal_ = -1;
};
