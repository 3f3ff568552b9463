#pragma once

#include "Block.h"

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>
#include <vector>

// Threads that answer blocks as they are handed in, at most `queued` waiting at a time.
// With no threads, a block is answered at once by the thread that hands it in.
class BlockWorkers {
  public:
    // Starts as many of the threads as the system allows.
    BlockWorkers(int threads, size_t queued, char separator);
    // Stops the threads once they finish the block in hand; blocks still waiting are left.
    ~BlockWorkers();
    BlockWorkers(const BlockWorkers&) = delete;
    BlockWorkers& operator=(const BlockWorkers&) = delete;

    // True when blocks are answered on threads of their own, false when at once by Submit.
    bool Threaded() const { return !threads_.empty(); }

    void Submit(Block& block);
    bool Answered(const Block& block);
    void WaitUntilAnswered(const Block& block);

  private:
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
    std::vector<std::thread> threads_;
};
