/*
 * Submit puts a pointer to the caller's block in a fixed ring; a thread in work takes the oldest,
 * answers it and marks it answered under the mutex. The block must stay alive and untouched by its
 * owner until Answered or WaitUntilAnswered reports it done.
 */
#include "BlockWorkers.h"

#include <system_error>

BlockWorkers::BlockWorkers(int threads, size_t queued, char separator)
    : separator_(separator), waiting_(queued) {
    threads_.reserve(threads);
    // Under a limit on threads or address space, fewer threads answer the same lines.
    try {
        for (int i = 0; i < threads; ++i)
            threads_.emplace_back(&BlockWorkers::work, this);
    } catch (const std::system_error&) {
    }
}

BlockWorkers::~BlockWorkers() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    workWaiting_.notify_all();
    for (std::thread& thread : threads_)
        thread.join();
}

void BlockWorkers::Submit(Block& block) {
    block.answered = false;
    if (threads_.empty()) {
        AnswerBlock(block, separator_);
        block.answered = true;
        return;
    }
    {
        std::lock_guard lock(mutex_);
        // The caller keeps at most waiting_.size() blocks waiting, as one more would overwrite the
        // oldest. With size 4, first 3 and count 2, the slot is (3 + 2) % 4 = 1.
        waiting_[(firstWaiting_ + waitingCount_++) % waiting_.size()] = &block;
    }
    workWaiting_.notify_one();
}

bool BlockWorkers::Answered(const Block& block) {
    std::lock_guard lock(mutex_);
    return block.answered;
}

void BlockWorkers::WaitUntilAnswered(const Block& block) {
    std::unique_lock lock(mutex_);
    blockAnswered_.wait(lock, [&] { return block.answered; });
}

void BlockWorkers::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        workWaiting_.wait(lock, [this] { return stopping_ || waitingCount_ > 0; });
        if (stopping_)
            return;
        Block& block = *waiting_[firstWaiting_];
        firstWaiting_ = (firstWaiting_ + 1) % waiting_.size();
        --waitingCount_;
        // Unlocked while answering, so that other threads can take blocks meanwhile.
        lock.unlock();
        AnswerBlock(block, separator_);
        lock.lock();
        block.answered = true;
        blockAnswered_.notify_all();
    }
}
