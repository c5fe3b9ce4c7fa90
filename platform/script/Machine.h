#pragma once

#include "platform/script/Bytecode.h"
#include "platform/script/ContextBinding.h"
#include "platform/script/Operations.h"

#include <exception>
#include <functional>
#include <memory>
#include <vector>

// The fourth stage: runs a Program. Calls between script functions do not recurse on the C++
// stack; the call depth and the value stack are bounded, and so are strings and arrays, so a
// script ends in a run-time error rather than exhausting the process.
namespace Script {

struct MachineHooks {
    std::function<void(const QString &)> print;
    // Asked every few thousand backward jumps and calls (at most every 50 ms): true stops the run.
    std::function<bool()> stopRequested;
};

struct Outcome {
    bool ok = true;
    int line = 0;
    QString className; // of the exception that ended the run
    QString message;
    std::exception_ptr native; // the C++ exception a context method threw, when that ended it
};

constexpr int MaxCallDepth = 2000;
constexpr int StackSize = 1 << 18;

class Machine {
public:
    Machine(const Program &program, ContextBinding &context, MachineHooks hooks);
    ~Machine();

    Outcome run();

private:
    struct Frame {
        const Function *fn;
        const Instr *ip;
        int base;
        bool wantOuts;
    };

    void execute();
    // Enters fn with argc values at args (Self included for methods).
    void enter(const Function &fn, Value *args, int argc, bool wantOuts, Value *&sp);
    // True when a handler took the exception; false when it left the main text.
    bool handle(const ScriptError &e, const Instr *ip, Value *sp);
    Value makeException(const ScriptError &e);
    void poll();
    const Function *findMethod(const ClassInfo *cls, int nameId, int argc, int meant, bool publicOnly) const;
    void dynamicCall(int nameId, int argc, bool hasArgs, Value *&sp);

    const Program &prog;
    ContextBinding &context;
    MachineHooks hooks;
    std::unique_ptr<Value[]> stack;
    std::vector<Value> globals;
    std::vector<Frame> frames;
    std::vector<std::exception_ptr> natives;
    Value *sp_ = nullptr;
    const Instr *ip_ = nullptr;
    int budget = 0;
    qint64 lastPoll = 0;
    bool finished = false;
    Outcome outcome;
};

} // namespace Script
