#pragma once

#include <atomic>
#include <cstddef>
#include <memory>

// Where a piece of work stands that threads do ahead of a caller who goes through the pieces in
// order (a text's paragraphs cut into lines, a print's pages shaped). Each piece is handed out
// once: to the first thread that starts it, or to the caller when it comes to a piece no thread
// has started, so that the caller never waits for work that has not begun.
enum class WorkState { NotStarted, InProgress, Done, LeftToCaller };

// The states of count pieces of work, all NotStarted at first.
class WorkStates {
public:
    WorkStates() = default;
    explicit WorkStates(std::size_t count) : states_(std::make_unique<std::atomic<WorkState>[]>(count))
    {
        for (std::size_t i = 0; i < count; ++i)
            states_[i].store(WorkState::NotStarted, std::memory_order_relaxed);
    }

    // A thread takes piece i: true when no one had (the thread works on it now), false when a
    // thread or the caller has it.
    bool start(std::size_t i)
    {
        WorkState expected = WorkState::NotStarted;
        return states_[i].compare_exchange_strong(expected, WorkState::InProgress);
    }
    // The thread that started piece i has finished it: what it wrote is seen by the caller that
    // takes the piece.
    void finish(std::size_t i)
    {
        states_[i].store(WorkState::Done, std::memory_order_release);
        states_[i].notify_all();
    }
    // Piece i is done from the start (its result was had otherwise), before any thread looks.
    void setDone(std::size_t i) { states_[i].store(WorkState::Done, std::memory_order_relaxed); }

    bool done(std::size_t i) const { return states_[i].load(std::memory_order_acquire) == WorkState::Done; }
    bool inProgress(std::size_t i) const
    {
        return states_[i].load(std::memory_order_acquire) == WorkState::InProgress;
    }

    // The caller takes piece i: true once a thread has finished it (waiting while one works on
    // it), false when no thread had started it (it is left to the caller now). waitForThreads: the
    // threads are sure to come to the piece, and the caller waits for them to start it as well.
    bool takeOrWait(std::size_t i, bool waitForThreads = false)
    {
        std::atomic<WorkState> &state = states_[i];
        if (waitForThreads) {
            for (WorkState now = state.load(std::memory_order_acquire);
                 now == WorkState::NotStarted || now == WorkState::InProgress;
                 now = state.load(std::memory_order_acquire))
                state.wait(now);
        }
        WorkState expected = WorkState::NotStarted;
        if (state.compare_exchange_strong(expected, WorkState::LeftToCaller))
            return false;
        while (state.load(std::memory_order_acquire) == WorkState::InProgress)
            state.wait(WorkState::InProgress);
        return state.load(std::memory_order_acquire) == WorkState::Done;
    }

private:
    std::unique_ptr<std::atomic<WorkState>[]> states_;
};
