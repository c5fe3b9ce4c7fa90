#pragma once

#include <coroutine>
#include <exception>
#include <utility>

// A piece of work written as one function that stops at each co_yield and goes on at the next
// resume: the print layout, which one caller runs through in one go and the preview runs a few
// steps at a time between events. Destroying it before the end ends the work there (the
// function's locals are destroyed as at a return).
class LayoutSteps {
public:
    struct promise_type {
        LayoutSteps get_return_object() { return LayoutSteps(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        std::suspend_always yield_value(int) noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() { failure = std::current_exception(); }
        std::exception_ptr failure;
    };

    LayoutSteps() = default;
    LayoutSteps(LayoutSteps &&other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    LayoutSteps &operator=(LayoutSteps &&other) noexcept
    {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    LayoutSteps(const LayoutSteps &) = delete;
    LayoutSteps &operator=(const LayoutSteps &) = delete;
    ~LayoutSteps() { reset(); }

    // Runs the work to its next stop; false once it has ended (then and later). An exception the
    // work threw comes out here.
    bool resume()
    {
        if (!handle_ || handle_.done())
            return false;
        handle_.resume();
        if (std::exception_ptr failure = std::exchange(handle_.promise().failure, nullptr))
            std::rethrow_exception(failure);
        return !handle_.done();
    }
    bool running() const { return handle_ && !handle_.done(); }
    void reset()
    {
        if (handle_)
            handle_.destroy();
        handle_ = {};
    }

private:
    using Handle = std::coroutine_handle<promise_type>;
    explicit LayoutSteps(Handle handle) : handle_(handle) {}
    Handle handle_;
};
