/*
 * Runs a script from source text to reported result on the calling thread. Run tokenizes, parses
 * and compiles the source against the context binding, executes the program on a Machine, and
 * raises the matching event once the run's heap is gone. Each run has its own heap, which RunScope
 * makes the current one for the thread and then swaps back for the previous one, so nested runs do
 * not mix their objects.
 */
#include "platform/script/ScriptEngine.h"

#include "platform/script/Compiler.h"
#include "platform/script/Lexer.h"
#include "platform/script/Machine.h"
#include "platform/script/Operations.h"
#include "platform/script/Parser.h"
#include "platform/ui/Application.h"

#include <memory>

namespace {
// Counted per thread, so runs on one thread do not use up the nesting limit of another.
thread_local int activeRuns = 0;

struct RunScope {
    explicit RunScope(Script::Heap *heap) : previous(Script::Heap::current())
    {
        Script::Heap::setCurrent(heap);
        ++activeRuns;
    }
    ~RunScope()
    {
        --activeRuns;
        Script::Heap::setCurrent(previous);
    }
    Script::Heap *previous;
};

// The three known names become their own C++ classes, so a handler can tell them apart by type;
// every other name survives only as text in ScriptRuntimeException.
std::unique_ptr<RuntimeException> exceptionFor(const QString &className, const QString &message)
{
    if (className == QLatin1String("NilObjectException"))
        return std::make_unique<NilObjectException>(message);
    if (className == QLatin1String("OutOfBoundsException"))
        return std::make_unique<OutOfBoundsException>(message);
    if (className == QLatin1String("KeyNotFoundException"))
        return std::make_unique<KeyNotFoundException>(message);
    return std::make_unique<ScriptRuntimeException>(className, message);
}
} // namespace

ScriptEngine::ScriptEngine()
    : stopTest_([] { return app() && app()->UserCancelled(); })
{
}

ScriptEngine::~ScriptEngine() = default;

int ScriptEngine::runDepth() { return activeRuns; }

void ScriptEngine::Run()
{
    // With a limit of 16, the sixteenth nested run starts at a count of 15 and the seventeenth is
    // refused.
    if (activeRuns >= MaxNestedRuns || running_) {
        const ScriptRuntimeException error(QStringLiteral("RuntimeException"),
                                           running_ ? QStringLiteral("This engine is already running")
                                                    : QStringLiteral("Scripts nested too deeply"));
        Event_RuntimeError(0, error);
        return;
    }
    running_ = true;
    // Clears the flag on every way out, a rethrown exception included. It is still set while the
    // closing events run, so calling Run on this engine from them is refused.
    struct Running {
        bool &flag;
        ~Running() { flag = false; }
    } runningGuard{running_};

    // Both results live outside the block because they are reported after the heap has been
    // destroyed.
    std::optional<Script::CompileError> compileError;
    Script::Outcome outcome;
    {
        Script::Heap heap;
        RunScope scope(&heap);
        Script::ContextBinding binding(context_);
        std::unique_ptr<Script::Program> program;
        try {
            program = Script::compile(Script::parse(Script::tokenize(source_)), binding);
        } catch (const Script::CompileError &e) {
            compileError = e;
        } catch (const Script::ScriptError &e) {
            compileError = Script::CompileError{Script::TypeMismatch, 0, e.message};
        } catch (const std::bad_alloc &) {
            compileError = Script::CompileError{Script::TooDeeplyNested, 0, QStringLiteral("The script is too large")};
        }
        if (program) {
            Script::MachineHooks hooks;
            hooks.print = [this](const QString &m) { Event_Print(m); };
            hooks.stopRequested = stopTest_;
            auto machine = std::make_unique<Script::Machine>(*program, binding, hooks);
            outcome = machine->run();
            // The machine refers to the program, so it goes first. Both must go before freeAll, or
            // a Value they still held would release an object already deleted.
            machine.reset();
            program.reset();
        }
        heap.freeAll();
    }
    if (compileError) {
        Event_CompilerError(compileError->line, compileError->number, compileError->message);
        return;
    }
    if (outcome.ok)
        return;
    // Rethrown only here, when the previous heap is current again and the depth is restored.
    if (outcome.native)
        std::rethrow_exception(outcome.native);
    Event_RuntimeError(outcome.line, *exceptionFor(outcome.className, outcome.message));
}
