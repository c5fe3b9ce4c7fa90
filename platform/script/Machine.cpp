/*
 * Runs a compiled script on one fixed stack of Values, with a frame for each active call. The run
 * enters the main function and then stays in a dispatch loop, which reads each instruction and
 * works on the stack top. A call turns the arguments already on the stack into the first locals of
 * a new frame, and a return puts the result where they began. Errors travel as C++ exceptions to
 * the loop, which unwinds frames until a script handler covers the failing instruction or the run
 * ends with a failed outcome. The loop keeps its stack and code pointers in local variables, so
 * they must be saved before helpers change frames and reloaded afterwards.
 */
#include "platform/script/Machine.h"

#include "platform/core/RuntimeException.h"
#include "platform/script/Library.h"
#include "platform/script/Operations.h"

#include <QElapsedTimer>

#include <climits>

namespace Script {

namespace {

constexpr int PollEvery = 4096;  // backward jumps and calls between clock checks
constexpr qint64 PollMs = 50;    // at most this often the stop test is asked
constexpr int HiddenLineField = 2;   // of RuntimeException: the line first raised at, plus 1
constexpr int HiddenNativeField = 3; // of RuntimeException: the native exception, plus 1

// The clock starts at the first call, so the result has meaning only as a difference between two
// readings.
qint64 nowMs()
{
    static QElapsedTimer clock = [] { QElapsedTimer t; t.start(); return t; }();
    return clock.elapsed();
}

// The run-time kind a value of a declared primitive type has; Nil for the others.
Kind primitiveKind(const TypeRef &t)
{
    if (t.array)
        return Kind::Nil;
    switch (t.kind) {
    case TypeKind::Boolean: return Kind::Boolean;
    case TypeKind::Integer: return Kind::Integer;
    case TypeKind::Single: return Kind::Single;
    case TypeKind::Double: return Kind::Double;
    case TypeKind::Color: return Kind::Color;
    case TypeKind::String: return Kind::String;
    default: return Kind::Nil;
    }
}

// Brings a value to a declared type in place. A Variant takes the value as it is, and a primitive
// that already has the right kind skips the conversion, which keeps ordinary calls cheap. For
// types that primitiveKind answers with Nil, such as arrays, the kind alone proves nothing, so
// convert decides.
inline void fit(Value &v, const TypeRef &t)
{
    if (t.isVariant())
        return;
    const Kind k = primitiveKind(t);
    if (k != Kind::Nil && v.kind == k)
        return;
    v = convert(v, t);
}

// Checks the kind before the cast, so that Nil and a wrong kind end in two different script
// errors. The text in what names the attempted use in the message.
ObjectInstance *objectOf(const Value &v, const char *what)
{
    if (v.kind == Kind::Nil)
        raiseError("NilObjectException", QStringLiteral("%1 of a Nil object").arg(QLatin1String(what)));
    if (v.kind != Kind::Object)
        typeMismatch(QStringLiteral("%1 needs an object, not %2").arg(QLatin1String(what), kindName(v)));
    return asObject(v);
}

// Same check as objectOf, for arrays: the instructions that index, resize or walk an array go
// through it before touching the items.
ArrayObject *arrayOf(const Value &v)
{
    if (v.kind == Kind::Nil)
        raiseError("NilObjectException", QStringLiteral("The array is Nil"));
    if (v.kind != Kind::Array)
        typeMismatch(QStringLiteral("%1 is not an array").arg(kindName(v)));
    return asArray(v);
}

// Fields are created in the order of cls->fields, which lets instructions address them by slot
// number.
Value newInstance(const ClassInfo *cls)
{
    // The room is asked for before anything is allocated. The charge below then uses the capacity
    // really reserved, which can exceed the number of fields.
    Heap::current()->require(qint64(sizeof(ObjectInstance) + cls->fields.size() * sizeof(Value)));
    ObjectInstance *o = newObject<ObjectInstance>();
    o->cls = cls;
    o->fields.reserve(cls->fields.size());
    Heap::current()->charge(o, qint64(sizeof(ObjectInstance) + o->fields.capacity() * sizeof(Value)));
    for (const FieldInfo &f : cls->fields)
        o->fields.push_back(defaultValue(f.type));
    return Value::heapRef(Kind::Object, o);
}

// The count is the number of elements, one more than the script's upper bound: a bound of 4 gives
// 5 elements, a bound of -1 an empty array, and a bound of -2 arrives as -1 and raises. It is 64
// bits wide so that adding 1 to the largest bound can't overflow.
Value newArray(const TypeRef &element, qint64 count)
{
    if (count < 0)
        raiseError("OutOfBoundsException", QStringLiteral("An array bound below -1"));
    if (count > MaxArrayLength)
        raiseError("RuntimeException", QStringLiteral("Array too large"));
    ArrayObject *a = newObject<ArrayObject>();
    a->elementType = element;
    Heap::current()->require(count * qint64(sizeof(Value)));
    a->items.reserve(size_t(count));
    chargeArray(a);
    for (qint64 i = 0; i < count; ++i)
        a->items.push_back(defaultValue(element));
    return Value::heapRef(Kind::Array, a);
}

// The caller must pass one of the six integer comparisons; whatever isn't listed is treated as
// GeI. The fused compare instructions carry this operator in their x operand.
inline bool compareInts(Op op, qint32 a, qint32 b)
{
    switch (op) {
    case Op::EqI: return a == b;
    case Op::NeI: return a != b;
    case Op::LtI: return a < b;
    case Op::GtI: return a > b;
    case Op::LeI: return a <= b;
    default: return a >= b;
    }
}

// Hands on the last valid index rather than the size: 2 for an array of 3 elements, -1 for an
// empty one.
[[noreturn]] void outOfBounds(qint64 index, size_t size)
{
    outOfRange(index, qint64(size) - 1);
}

} // namespace

// The stack is allocated here once and isn't grown later, so pointers into it stay valid across
// nested calls.
Machine::Machine(const Program &program, ContextBinding &c, MachineHooks h)
    : prog(program), context(c), hooks(std::move(h)), stack(new Value[StackSize])
{
    globals.reserve(size_t(program.globals));
    // A global array starts as Nil, while other globals get the default of their type. The resize
    // below fills slots that have no listed type with Nil, so that the number of globals matches
    // what the instructions address.
    for (const TypeRef &t : program.globalTypes)
        globals.push_back(t.array ? Value() : defaultValue(t));
    globals.resize(size_t(program.globals));
}

Machine::~Machine() = default;

// Starts the main function with no arguments at the bottom of the stack. Entering it can already
// fail, for example when a stack limit is hit, and no frame exists then for handle to unwind. Such
// errors are therefore turned into the outcome here, while later ones are dealt with inside
// execute.
Outcome Machine::run()
{
    const Function &main = prog.functions[size_t(prog.main)];
    Value *sp = stack.get();
    budget = PollEvery;
    lastPoll = nowMs();
    try {
        enter(main, sp, 0, false, sp);
    } catch (const ScriptError &e) {
        outcome.ok = false;
        outcome.className = e.className;
        outcome.message = e.message;
        return outcome;
    } catch (const std::bad_alloc &) {
        outcome.ok = false;
        outcome.className = QStringLiteral("RuntimeException");
        outcome.message = QStringLiteral("Out of memory for scripts");
        return outcome;
    }
    sp_ = sp;
    execute();
    return outcome;
}

// Reached when the budget, counted down by calls and loop instructions, runs out. Reading the
// clock only then keeps loops fast: 10000 loop passes read it twice, after 4096 and 8192 counts.
// The budget is refilled first, so the count starts anew whether this returns early or raises.
void Machine::poll()
{
    budget = PollEvery;
    const qint64 now = nowMs();
    if (now - lastPoll < PollMs)
        return;
    lastPoll = now;
    if (hooks.stopRequested && hooks.stopRequested())
        raiseError("RuntimeException", QStringLiteral("The script was stopped"));
}

// Builds the frame for a call. args points at the first argument, or at the receiver for a method,
// and argc counts the receiver too. The arguments stay where they are and become the first locals.
// The caller must have saved its own ip in its frame, as that is where execution resumes. sp
// changes only at the very end, so if anything raises before that, it still covers the arguments
// and handle can clear them.
void Machine::enter(const Function &fn, Value *args, int argc, bool wantOuts, Value *&sp)
{
    if (int(frames.size()) >= MaxCallDepth)
        raiseError("StackOverflowException", QStringLiteral("Too many nested calls"));
    const int self = fn.isMethod ? 1 : 0;
    int given = argc - self;
    const int params = int(fn.params.size());
    Value *p = args + self;
    // The whole need of the function, locals and deepest operand stack, is checked once here,
    // which lets the instructions push without testing for the end of the stack. The parameters
    // and 8 more slots are added as margin.
    if (args + fn.locals + fn.maxStack + params + 8 >= stack.get() + StackSize)
        raiseError("StackOverflowException", QStringLiteral("The stack is full"));
    // Surplus arguments are gathered into an array that takes the last parameter's place. With 2
    // fixed parameters and 5 arguments, items 2 to 4 move into the array, which then goes to p[2],
    // and given becomes 3. With no surplus the array is empty, and missing fixed parameters get
    // their defaults.
    if (fn.variadic()) {
        const int fixed = params - 1;
        ArrayObject *rest = newObject<ArrayObject>();
        rest->elementType = fn.params.back().type;
        // Wrapped in a Value at once, so that the array has a holder while the conversions below,
        // which may raise, are running.
        Value restValue = Value::heapRef(Kind::Array, rest);
        for (int i = fixed; i < given; ++i) {
            fit(p[i], rest->elementType);
            rest->items.push_back(std::move(p[i]));
        }
        chargeArray(rest);
        for (int i = given; i < fixed; ++i)
            p[i] = prog.constants[size_t(fn.params[size_t(i)].defaultConst)];
        p[fixed] = std::move(restValue);
        given = params;
    } else {
        for (int i = given; i < params; ++i)
            p[i] = prog.constants[size_t(fn.params[size_t(i)].defaultConst)];
    }
    // Defaults are converted as well as passed arguments. The gathered array is left out because
    // its elements were fitted one by one above.
    for (int i = 0; i < params; ++i)
        if (!fn.params[size_t(i)].paramArray)
            fit(p[i], fn.params[size_t(i)].type);
    // fn.locals counts the receiver and the parameters too, so end is both the end of the locals
    // and the start of the operand stack. The other locals are set to Nil because the slots may
    // hold leftovers of earlier work.
    Value *end = args + fn.locals;
    for (Value *q = args + self + params; q < end; ++q)
        *q = Value();
    // Calls count as well as loops, so deep or endless recursion without a loop still reaches the
    // stop test. The new frame isn't pushed yet, so a stop raised here belongs to the caller's
    // call instruction.
    if (--budget <= 0)
        poll();
    Frame f;
    f.fn = &fn;
    f.ip = fn.code.data();
    // Kept as an offset from the start of the stack; execute turns it back into a pointer when it
    // reloads.
    f.base = int(args - stack.get());
    f.wantOuts = wantOuts;
    frames.push_back(f);
    sp = end;
}

// Picks an overload at run time from the class of the receiver. If the call names a meant
// function, the candidate must have the same signature, so a class's own version is found in place
// of the one named. With meant below 0, the first candidate that accepts argc arguments wins, so
// the order of the list matters. Returns nullptr if nothing fits, and the caller raises the error.
const Function *Machine::findMethod(const ClassInfo *cls, int nameId, int argc, int meant, bool publicOnly) const
{
    auto it = cls->methods.find(nameId);
    if (it == cls->methods.end())
        return nullptr;
    const Function *want = meant >= 0 ? &prog.functions[size_t(meant)] : nullptr;
    for (int index : *it) {
        const Function &fn = prog.functions[size_t(index)];
        if (publicOnly && fn.access != Access::Public)
            continue;
        if (want ? sameSignature(fn, *want) : fn.accepts(argc))
            return &fn;
    }
    return nullptr;
}

// Gives the error the form of a script object. An exception that came from a Raise is returned as
// the same object, which keeps the line it was first raised at.
Value Machine::makeException(const ScriptError &e)
{
    if (!e.exception.isNil())
        return e.exception;
    const Heap::Reserve room(Heap::current());
    // An unknown class name, or one not derived from the base exception class, falls back to that
    // base. This guarantees that the message field and the two hidden fields exist.
    const ClassInfo *cls = prog.classNamed(e.className);
    if (!cls || !cls->isA(prog.runtimeException))
        cls = prog.runtimeException;
    Value ex = newInstance(cls);
    ObjectInstance *o = asObject(ex);
    o->fields[0] = Value::string(e.message);
    // A field can hold only a script value, so the native exception is kept in natives and the
    // object gets its position plus 1.
    if (e.native) {
        natives.push_back(e.native);
        o->fields[HiddenNativeField] = Value::integer(qint32(natives.size()));
    }
    return ex;
}

// Looks for a handler from the innermost frame outwards. If one is found, sp_ and ip_ tell execute
// where to go on and the result is true. Otherwise all frames are gone, the outcome is filled in
// and the result is false.
bool Machine::handle(const ScriptError &e, const Instr *ip, Value *sp)
{
    Value ex = makeException(e);
    ObjectInstance *o = asObject(ex);
    // The loop keeps ip in a local variable, so the frame's copy can be out of date. It is updated
    // only if ip lies in the top function's code; the lower limit is exclusive because ip has
    // already moved past the instruction.
    if (!frames.empty()) {
        const Function *top = frames.back().fn;
        if (ip > top->code.data() && ip <= top->code.data() + top->code.size())
            frames.back().ip = ip;
    }
    if (!frames.empty() && o->fields[HiddenLineField].i == 0) {
        const Frame &f = frames.back();
        const int pc = int(f.ip - f.fn->code.data()) - 1;
        const int line = f.fn->lines.empty() ? 0 : f.fn->lines[size_t(std::clamp(pc, 0, int(f.fn->lines.size()) - 1))];
        o->fields[HiddenLineField] = Value::integer(line + 1);
    }
    while (!frames.empty()) {
        Frame &f = frames.back();
        // For an outer frame the saved ip is one past its call, so pc is the call itself and a
        // handler around the call matches.
        const int pc = int(f.ip - f.fn->code.data()) - 1;
        Value *locals = stack.get() + f.base;
        // The first handler in the list whose range holds pc wins; the end of the range is
        // exclusive. Where ranges nest, the list therefore has to name the inner one first.
        for (const Handler &h : f.fn->handlers) {
            if (pc >= h.start && pc < h.end) {
                // The operand stack is cut back to the height the handler expects, and the
                // exception is pushed on top. With 6 locals and a depth of 1, it lands in slot 7
                // of the frame. Values above that height are cleared so that they don't keep heap
                // objects alive.
                Value *top = locals + f.fn->locals + h.stackDepth;
                for (Value *q = top; q < sp; ++q)
                    *q = Value();
                *top = std::move(ex);
                sp_ = top + 1;
                ip_ = f.fn->code.data() + h.target;
                return true;
            }
        }
        // No handler here, so the frame is dropped with its arguments, locals and operands. Its
        // base is where the caller's arguments began, which makes it the right stack top for the
        // caller.
        for (Value *q = locals; q < sp; ++q)
            *q = Value();
        sp = locals;
        frames.pop_back();
    }
    // Nothing caught the exception. The outcome is read back from its fields, undoing the plus 1
    // of the line and of the native position.
    outcome.ok = false;
    outcome.line = o->fields[HiddenLineField].i - 1;
    outcome.className = o->cls->name;
    outcome.message = o->fields[0].str();
    const int native = o->fields[HiddenNativeField].i;
    if (native > 0 && size_t(native) <= natives.size())
        outcome.native = natives[size_t(native) - 1];
    return false;
}

// Resolves a member by name at run time. An object is searched for a public method, then for a
// public field; other values try array methods, colour parts and library functions in turn. A
// script method only gets its frame here and delivers its result later through Return, while the
// other cases replace receiver and arguments with the result at once. The caller must set ip_ and
// the frame's ip first and reload afterwards.
void Machine::dynamicCall(int nameId, int argc, bool hasArgs, Value *&sp)
{
    Value *recv = sp - argc - 1;
    const QString &name = prog.names[nameId];
    if (recv->kind == Kind::Object) {
        ObjectInstance *o = asObject(*recv);
        if (const Function *fn = findMethod(o->cls, nameId, argc, -1, true)) {
            frames.back().ip = ip_;
            enter(*fn, recv, argc + 1, false, sp);
            return;
        }
        const int idx = o->cls->fieldIndex(name);
        // One argument after a field name is taken as an index into the array that the field
        // holds. Without arguments the field itself is the result.
        if (idx >= 0 && o->cls->fields[size_t(idx)].access == Access::Public && (argc == 0 || (argc == 1 && hasArgs))) {
            Value v = o->fields[size_t(idx)];
            if (argc == 1) {
                ArrayObject *a = arrayOf(v);
                const Value &i = sp[-1];
                // An Integer is used directly and other kinds go through their numeric value. The
                // index is 64 bits wide, so the negative test comes before the cast to an unsigned
                // size.
                const qint64 index = i.kind == Kind::Integer ? i.i : toInteger(i.number());
                if (index < 0 || size_t(index) >= a->items.size())
                    outOfBounds(index, a->items.size());
                v = a->items[size_t(index)];
            }
            for (Value *q = recv + 1; q < sp; ++q)
                *q = Value();
            *recv = std::move(v);
            sp = recv + 1;
            return;
        }
        raiseError("RuntimeException", QStringLiteral("%1 has no public member \"%2\" taking %3 arguments").arg(o->cls->name, name).arg(argc));
    }
    if (recv->kind == Kind::Nil)
        raiseError("NilObjectException", QStringLiteral("\"%1\" of a Nil object").arg(name));
    Value result;
    if (recv->kind == Kind::Array && arrayMethod(name) != ArrayMethod::None) {
        const ArrayMethod m = arrayMethod(name);
        if (!arrayMethodAccepts(m, argc))
            raiseError("RuntimeException", QStringLiteral("Wrong number of arguments for \"%1\"").arg(name));
        result = callArrayMethod(m, asArray(*recv), recv + 1, argc);
    } else if (recv->kind == Kind::Color && argc == 0
               && (name == QLatin1String("red") || name == QLatin1String("green") || name == QLatin1String("blue"))) {
        // Each part takes 8 bits of the colour, red highest: for &h336699 red is 51, green 102 and
        // blue 153.
        const int shift = name == QLatin1String("red") ? 16 : name == QLatin1String("green") ? 8 : 0;
        result = Value::integer(qint32((recv->c >> shift) & 0xFF));
    } else if (const LibraryFunction *lib = libraryFunction(name);
               lib && argc + 1 >= lib->minArgs && (lib->maxArgs < 0 || argc + 1 <= lib->maxArgs)) {
        result = lib->call(recv, argc + 1);
    } else {
        typeMismatch(QStringLiteral("%1 has no member \"%2\"").arg(kindName(*recv), name));
    }
    for (Value *q = recv; q < sp; ++q)
        *q = Value();
    *recv = std::move(result);
    sp = recv + 1;
}

// Aligned to a cache line: the speed of the dispatch loop otherwise depends on where the linker
// happens to place it, by a tenth and more with a shift of 16 bytes from code linked before it.
[[gnu::aligned(64)]] void Machine::execute()
{
    // Working copies of the machine's state. A helper that pushes or pops a frame makes them
    // stale; sp_ and ip_ serve to hand positions over between methods.
    Value *sp = sp_;
    const Instr *ip = frames.back().ip;
    const Function *fn = frames.back().fn;
    Value *L = stack.get() + frames.back().base;
    const Value *K = prog.constants.data();

    // Refreshes the copies that depend on the top frame. It takes ip from the frame, so an ip not
    // saved before a call would be lost here. sp isn't included, as the helpers update it
    // themselves.
    auto reload = [&] {
        const Frame &f = frames.back();
        fn = f.fn;
        ip = f.ip;
        L = stack.get() + f.base;
    };

    // The outer loop enters the try block again after a handled error; the inner one runs
    // instructions without leaving it.
    for (;;) {
        try {
            for (;;) {
                // ip moves on before the instruction runs. A jump simply overwrites it, a saved ip
                // is the place to resume, and the failing instruction is found at ip minus 1.
                const Instr &in = *ip++;
                switch (in.op) {
                case Op::Nop: break;
                case Op::PushInt: *sp++ = Value::integer(in.a); break;
                case Op::PushConst: *sp++ = K[in.a]; break;
                case Op::PushNil: *sp++ = Value(); break;
                case Op::PushBool: *sp++ = Value::boolean(in.a != 0); break;
                case Op::Pop: *--sp = Value(); break;
                case Op::Dup: *sp = sp[-1]; ++sp; break;
                case Op::LoadLocal: *sp++ = L[in.a]; break;
                case Op::StoreLocal: L[in.a] = std::move(*--sp); break;
                case Op::LoadGlobal: *sp++ = globals[size_t(in.a)]; break;
                case Op::StoreGlobal: globals[size_t(in.a)] = std::move(*--sp); break;
                // Slot 0 holds the receiver in a method. Its kind isn't tested, so this
                // instruction belongs only in code that runs with an object there.
                case Op::LoadSelfField: *sp++ = asObject(L[0])->fields[size_t(in.a)]; break;
                case Op::StoreSelfField: asObject(L[0])->fields[size_t(in.a)] = std::move(*--sp); break;
                // The field is copied out before the slot is overwritten, because that slot may be
                // what keeps the owning object alive.
                case Op::GetField: {
                    ObjectInstance *o = objectOf(sp[-1], "A field");
                    Value v = o->fields[size_t(in.a)];
                    sp[-1] = std::move(v);
                    break;
                }
                case Op::SetField: {
                    ObjectInstance *o = objectOf(sp[-2], "A field");
                    o->fields[size_t(in.a)] = std::move(sp[-1]);
                    sp[-2] = Value();
                    sp -= 2;
                    break;
                }
                // dynamicCall may push a frame or finish at once. Since ip is saved first, the
                // reload is right in both cases: it enters the new function or goes on after this
                // instruction.
                case Op::GetMember:
                    ip_ = ip;
                    frames.back().ip = ip;
                    dynamicCall(in.a, 0, false, sp);
                    reload();
                    break;
                // The field is looked up by name, so access and type are checked now. The value is
                // converted before the store, and a failed conversion leaves the field as it was.
                // SetField, by contrast, stores the value as it is.
                case Op::SetMember: {
                    ObjectInstance *o = objectOf(sp[-2], "A field");
                    const int idx = o->cls->fieldIndex(prog.names[in.a]);
                    if (idx < 0 || o->cls->fields[size_t(idx)].access != Access::Public)
                        raiseError("RuntimeException", QStringLiteral("%1 has no public field \"%2\"").arg(o->cls->name, prog.names[in.a]));
                    Value v = convert(sp[-1], o->cls->fields[size_t(idx)].type);
                    o->fields[size_t(idx)] = std::move(v);
                    sp[-1] = Value();
                    sp[-2] = Value();
                    sp -= 2;
                    break;
                }
                case Op::Convert: {
                    Value v = convert(sp[-1], prog.types[size_t(in.a)]);
                    sp[-1] = std::move(v);
                    break;
                }
                // The result is computed before either operand slot changes. If the operation
                // raises, both operands are still below sp and get cleared during unwinding.
                case Op::Add: case Op::Sub: case Op::Mul: case Op::Div: case Op::IntDiv: case Op::Mod: case Op::Pow: {
                    Value r = arithmetic(in.op, sp[-2], sp[-1]);
                    sp[-1] = Value();
                    sp[-2] = std::move(r);
                    --sp;
                    break;
                }
                case Op::Neg: sp[-1] = negate(sp[-1]); break;
                case Op::Eq: case Op::Ne: case Op::Lt: case Op::Gt: case Op::Le: case Op::Ge: {
                    const bool r = relation(in.op, sp[-2], sp[-1]);
                    sp[-1] = Value();
                    sp[-2] = Value::boolean(r);
                    --sp;
                    break;
                }
                case Op::And: case Op::Or: case Op::Xor: {
                    Value r = logical(in.op, sp[-2], sp[-1]);
                    sp[-1] = Value();
                    sp[-2] = std::move(r);
                    --sp;
                    break;
                }
                case Op::Not: sp[-1] = logicalNot(sp[-1]); break;
                // The integer forms assume that both operands are Integer and don't test it. They
                // write the number in place, and the popped slot needs no clearing since an
                // Integer refers to nothing on the heap. Additions, subtractions and
                // multiplications go through the wrap helpers.
                case Op::AddI: sp[-2].i = wrapAdd(sp[-2].i, sp[-1].i); --sp; break;
                case Op::SubI: sp[-2].i = wrapSub(sp[-2].i, sp[-1].i); --sp; break;
                case Op::MulI: sp[-2].i = wrapMul(sp[-2].i, sp[-1].i); --sp; break;
                case Op::IntDivI: sp[-2].i = intDivide(sp[-2].i, sp[-1].i); --sp; break;
                case Op::ModI: sp[-2].i = intModulo(sp[-2].i, sp[-1].i); --sp; break;
                case Op::NegI: sp[-1].i = wrapSub(0, sp[-1].i); break;
                case Op::EqI: sp[-2] = Value::boolean(sp[-2].i == sp[-1].i); --sp; break;
                case Op::NeI: sp[-2] = Value::boolean(sp[-2].i != sp[-1].i); --sp; break;
                case Op::LtI: sp[-2] = Value::boolean(sp[-2].i < sp[-1].i); --sp; break;
                case Op::GtI: sp[-2] = Value::boolean(sp[-2].i > sp[-1].i); --sp; break;
                case Op::LeI: sp[-2] = Value::boolean(sp[-2].i <= sp[-1].i); --sp; break;
                case Op::GeI: sp[-2] = Value::boolean(sp[-2].i >= sp[-1].i); --sp; break;
                // a and b refer to text inside the stack slots, so the joined string must be built
                // before those slots are cleared. The length is tested first, so an oversized
                // string isn't built.
                case Op::Concat: {
                    const QString &a = sp[-2].str(), &b = sp[-1].str();
                    if (a.size() + b.size() > MaxStringLength)
                        raiseError("RuntimeException", QStringLiteral("Text too long"));
                    Value r = Value::string(a + b);
                    sp[-1] = Value();
                    sp[-2] = std::move(r);
                    --sp;
                    break;
                }
                // In the forms ending in K the right operand is a constant inside the instruction,
                // which saves a push.
                case Op::AddIK: sp[-1].i = wrapAdd(sp[-1].i, in.a); break;
                case Op::SubIK: sp[-1].i = wrapSub(sp[-1].i, in.a); break;
                case Op::MulIK: sp[-1].i = wrapMul(sp[-1].i, in.a); break;
                case Op::IntDivIK: sp[-1].i = intDivide(sp[-1].i, in.a); break;
                case Op::ModIK: sp[-1].i = intModulo(sp[-1].i, in.a); break;
                case Op::CmpIK: sp[-1] = Value::boolean(compareInts(Op(in.x), sp[-1].i, in.a)); break;
                // Comparison and conditional jump in one step. The jump is taken when the
                // comparison is false: for "i < 10" with i at 10, control goes to the target and
                // skips the body.
                case Op::JumpCmpI:
                    sp -= 2;
                    if (!compareInts(Op(in.x), sp[0].i, sp[1].i))
                        ip = fn->code.data() + in.a;
                    break;
                // The jump target takes up the a operand here, so the constant is in c.
                case Op::JumpCmpIK:
                    --sp;
                    if (!compareInts(Op(in.x), sp->i, in.c))
                        ip = fn->code.data() + in.a;
                    break;
                case Op::Jump: ip = fn->code.data() + in.a; break;
                case Op::JumpFalse: {
                    --sp;
                    if (sp->kind != Kind::Boolean)
                        truth(*sp);
                    if (!sp->b)
                        ip = fn->code.data() + in.a;
                    break;
                }
                case Op::JumpTrue: {
                    --sp;
                    if (sp->kind != Kind::Boolean)
                        truth(*sp);
                    if (sp->b)
                        ip = fn->code.data() + in.a;
                    break;
                }
                // Short-circuit evaluation. A False left side stays on the stack as the result and
                // the right side is skipped; a True one is popped, and the right side then
                // supplies the result. OrJump mirrors this. The top must already be a Boolean.
                case Op::AndJump:
                    if (!sp[-1].b)
                        ip = fn->code.data() + in.a;
                    else
                        --sp;
                    break;
                case Op::OrJump:
                    if (sp[-1].b)
                        ip = fn->code.data() + in.a;
                    else
                        --sp;
                    break;
                // The poll comes before the jump, so a stop raised by it is located at this
                // instruction and not at the loop's start.
                case Op::Loop:
                    if (--budget <= 0) {
                        frames.back().ip = ip;
                        poll();
                    }
                    ip = fn->code.data() + in.a;
                    break;
                // Decides whether the loop body runs at all. The limit and the step are in two
                // neighbouring locals, while the counter may be a global. A step of 0 counts as
                // upward. From 1 to 0 with step 1, the body is skipped.
                case Op::ForPrep: {
                    const Value &c = in.g ? globals[in.b] : L[in.b];
                    const Value &limit = L[in.c], &step = L[in.c + 1];
                    bool go;
                    if (c.kind == Kind::Integer && limit.kind == Kind::Integer && step.kind == Kind::Integer)
                        go = step.i >= 0 ? c.i <= limit.i : c.i >= limit.i;
                    else
                        go = step.number() >= 0 ? c.number() <= limit.number() : c.number() >= limit.number();
                    if (!go)
                        ip = fn->code.data() + in.a;
                    break;
                }
                case Op::ForNext: {
                    Value &c = in.g ? globals[in.b] : L[in.b];
                    const Value &limit = L[in.c], &step = L[in.c + 1];
                    if (c.kind == Kind::Integer && limit.kind == Kind::Integer && step.kind == Kind::Integer) {
                        // Added in 64 bits, so the sum can't wrap round. From 1 to 3 the counter
                        // ends at 4. With a limit of 2147483647 the last sum doesn't fit an
                        // Integer, so the loop ends and the counter keeps its last value.
                        const qint64 next = qint64(c.i) + step.i;
                        if (step.i >= 0 ? next <= limit.i : next >= limit.i) {
                            c.i = qint32(next);
                            ip = fn->code.data() + in.a;
                        } else if (next >= INT_MIN && next <= INT_MAX) {
                            c.i = qint32(next);
                        }
                    } else {
                        // Whether to continue is decided on the unrounded sum; only then is it
                        // stored in the counter's own kind, so the counter doesn't change type
                        // during the loop.
                        const double next = c.number() + step.number();
                        const bool go = step.number() >= 0 ? next <= limit.number() : next >= limit.number();
                        if (c.kind == Kind::Integer)
                            c = Value::integer(toInteger(next));
                        else if (c.kind == Kind::Single)
                            c = Value::single(toSingle(next));
                        else
                            c = Value::real(next);
                        if (go)
                            ip = fn->code.data() + in.a;
                    }
                    // ip may already point at the loop's start. It is set back to just after this
                    // instruction during the poll, so that a stop is given this line and the
                    // handlers that cover it, and then restored.
                    if (--budget <= 0) {
                        const Instr *resume = ip;
                        ip = &in + 1;
                        frames.back().ip = ip;
                        poll();
                        ip = resume;
                    }
                    break;
                }
                // The second local holds the index last visited, so it has to start at -1 for
                // element 0 to come first. The size is read afresh on each pass, which means that
                // items added or removed during the loop count.
                case Op::ForEachNext: {
                    ArrayObject *a = arrayOf(L[in.c]);
                    Value &index = L[in.c + 1];
                    const qint64 next = qint64(index.i) + 1;
                    if (next >= qint64(a->items.size())) {
                        ip = fn->code.data() + in.a;
                    } else {
                        index.i = qint32(next);
                        *sp++ = a->items[size_t(next)];
                    }
                    break;
                }
                // The saved ip is the return address. Operand a is the function, b the number of
                // arguments, and a nonzero x asks for the final values of by-reference parameters.
                case Op::Call: {
                    frames.back().ip = ip;
                    enter(prog.functions[size_t(in.a)], sp - in.b, in.b, in.x != 0, sp);
                    reload();
                    break;
                }
                // The receiver lies just below the arguments. Operand c names the meant overload,
                // and access isn't tested here, so a class can reach its own private methods.
                // Receivers that aren't objects are passed to dynamicCall, which also raises the
                // error for Nil.
                case Op::CallMethod: {
                    Value *recv = sp - in.b - 1;
                    frames.back().ip = ip;
                    if (recv->kind == Kind::Object) {
                        const Function *target = findMethod(asObject(*recv)->cls, in.a, in.b, in.c, false);
                        if (!target)
                            raiseError("RuntimeException", QStringLiteral("%1 has no method \"%2\"").arg(asObject(*recv)->cls->name, prog.names[in.a]));
                        enter(*target, recv, in.b + 1, in.x != 0, sp);
                    } else {
                        ip_ = ip;
                        dynamicCall(in.a, in.b, true, sp);
                    }
                    reload();
                    break;
                }
                case Op::CallDynamic:
                    ip_ = ip;
                    frames.back().ip = ip;
                    dynamicCall(in.a, in.b, true, sp);
                    reload();
                    break;
                // Calls into the host. A native exception becomes a script error that a script
                // handler can catch, and the original is kept along with it for the outcome. A
                // failed allocation inside the call is a std::exception, so it is converted here
                // and doesn't reach the outer bad_alloc branch.
                case Op::CallContext: {
                    frames.back().ip = ip;
                    Value *args = sp - in.b;
                    Value r;
                    try {
                        r = context.call(in.a, args, in.b);
                    } catch (const ScriptError &) {
                        throw;
                    } catch (const RuntimeException &e) {
                        throw ScriptError{e.typeName(), e.Message(), Value(), std::current_exception()};
                    } catch (const std::exception &e) {
                        throw ScriptError{QStringLiteral("RuntimeException"), QString::fromLocal8Bit(e.what()), Value(), std::current_exception()};
                    }
                    reload(); // a nested run may have grown nothing here, but keep the frame view fresh
                    // By-reference values are moved out before the argument slots are cleared,
                    // then pushed above the result in parameter order. For parameters a, ByRef b
                    // and ByRef c the stack holds the result, b and c, with c on top. Return
                    // leaves the same layout.
                    std::vector<Value> outs;
                    if (in.x) {
                        const ContextMethod &m = context.methods()[size_t(in.a)];
                        for (size_t i = 0; i < m.byRef.size(); ++i)
                            if (m.byRef[i])
                                outs.push_back(std::move(args[i]));
                    }
                    for (Value *q = args; q < sp; ++q)
                        *q = Value();
                    sp = args;
                    *sp++ = std::move(r);
                    for (Value &o : outs)
                        *sp++ = std::move(o);
                    break;
                }
                // Operand a is the index of the library function. The result waits in r until the
                // argument slots are cleared, because it goes into the first of them.
                case Op::CallLibrary: {
                    Value *args = sp - in.b;
                    Value r = libraryFunction(in.a)->call(args, in.b);
                    for (Value *q = args; q < sp; ++q)
                        *q = Value();
                    sp = args;
                    *sp++ = std::move(r);
                    break;
                }
                case Op::ArrayCall: {
                    Value *recv = sp - in.b - 1;
                    Value r = callArrayMethod(ArrayMethod(in.a), arrayOf(*recv), recv + 1, in.b);
                    for (Value *q = recv; q < sp; ++q)
                        *q = Value();
                    sp = recv;
                    *sp++ = std::move(r);
                    break;
                }
                // Converts the result while the frame is still in place, so an error in the
                // conversion is located in the returning function. One value is pushed for the
                // caller whether or not the routine is a function.
                case Op::Return: {
                    Value result = std::move(*--sp);
                    const Frame &f = frames.back();
                    if (f.fn->isFunction)
                        fit(result, f.fn->result);
                    std::vector<Value> outs;
                    if (f.wantOuts) {
                        const int self = f.fn->isMethod ? 1 : 0;
                        for (size_t i = 0; i < f.fn->params.size(); ++i)
                            if (f.fn->params[i].byRef)
                                outs.push_back(std::move(L[self + int(i)]));
                    }
                    // Clears arguments, locals and operands together. L is where the caller's
                    // arguments began, so the result takes the place of the receiver or the first
                    // argument.
                    for (Value *q = L; q < sp; ++q)
                        *q = Value();
                    sp = L;
                    frames.pop_back();
                    // The main function has returned: the run ends and its result is dropped.
                    if (frames.empty()) {
                        sp_ = sp;
                        return;
                    }
                    *sp++ = std::move(result);
                    for (Value &o : outs)
                        *sp++ = std::move(o);
                    reload();
                    break;
                }
                case Op::New: *sp++ = newInstance(prog.classes[size_t(in.a)].get()); break;
                // The index must already be an Integer. The element is copied before the slots
                // change, as the stack may hold the last reference to the array, for example one
                // just returned by a function.
                case Op::Index: {
                    ArrayObject *a = arrayOf(sp[-2]);
                    const qint64 index = sp[-1].i;
                    if (index < 0 || size_t(index) >= a->items.size())
                        outOfBounds(index, a->items.size());
                    Value v = a->items[size_t(index)];
                    sp[-1] = Value();
                    sp[-2] = std::move(v);
                    --sp;
                    break;
                }
                // The stack holds array, index and value, with the value on top. Bounds are tested
                // and the value is fitted to the element type before the store, so an error leaves
                // the array unchanged.
                case Op::SetIndex: {
                    ArrayObject *a = arrayOf(sp[-3]);
                    const qint64 index = sp[-2].i;
                    if (index < 0 || size_t(index) >= a->items.size())
                        outOfBounds(index, a->items.size());
                    fit(sp[-1], a->elementType);
                    a->items[size_t(index)] = std::move(sp[-1]);
                    sp[-3] = Value();
                    sp -= 3;
                    break;
                }
                case Op::NewArray: {
                    Value arr = newArray(prog.types[size_t(in.a)], qint64(sp[-1].i) + 1);
                    sp[-1] = std::move(arr);
                    break;
                }
                // The items are taken in stack order, so the first one pushed gets index 0. They
                // aren't converted here.
                case Op::ArrayLiteral: {
                    ArrayObject *a = newObject<ArrayObject>();
                    Value arr = Value::heapRef(Kind::Array, a);
                    a->elementType = prog.types[size_t(in.a)];
                    Value *items = sp - in.b;
                    for (Value *q = items; q < sp; ++q)
                        a->items.push_back(std::move(*q));
                    sp = items;
                    chargeArray(a);
                    *sp++ = std::move(arr);
                    break;
                }
                // Resizes the array object itself, so every variable that refers to it sees the
                // change. Elements that fit within the new bound keep their values, and added ones
                // get the default of the element type.
                case Op::ReDim: {
                    ArrayObject *a = arrayOf(sp[-2]);
                    const qint64 count = qint64(sp[-1].i) + 1;
                    if (count < 0)
                        raiseError("OutOfBoundsException", QStringLiteral("An array bound below -1"));
                    if (count > MaxArrayLength)
                        raiseError("RuntimeException", QStringLiteral("Array too large"));
                    if (size_t(count) < a->items.size()) {
                        // The cut-off elements are moved aside and released only after the array
                        // has its new size. Going from 5 elements to a bound of 1 keeps items 0
                        // and 1 and moves out items 2 to 4.
                        std::vector<Value> gone(std::make_move_iterator(a->items.begin() + count), std::make_move_iterator(a->items.end()));
                        a->items.resize(size_t(count));
                    } else {
                        Heap::current()->require((count - qint64(a->items.size())) * qint64(sizeof(Value)));
                        a->items.reserve(size_t(count));
                        chargeArray(a);
                        while (a->items.size() < size_t(count))
                            a->items.push_back(defaultValue(a->elementType));
                    }
                    sp[-2] = Value();
                    sp -= 2;
                    break;
                }
                // Gives False for Nil and for values that aren't objects; derived classes match
                // too.
                case Op::IsA: {
                    const bool r = sp[-1].kind == Kind::Object && asObject(sp[-1])->cls->isA(prog.classes[size_t(in.a)].get());
                    sp[-1] = Value::boolean(r);
                    break;
                }
                // Unlike IsA, this leaves the exception on the stack and pushes the answer above
                // it, so that several catch clauses can be tried in turn.
                case Op::CatchMatch: {
                    const bool r = sp[-1].kind == Kind::Object && asObject(sp[-1])->cls->isA(prog.classes[size_t(in.a)].get());
                    *sp++ = Value::boolean(r);
                    break;
                }
                // The object itself travels in the error, so a handler receives the very instance
                // that was raised. The class check ensures that it has the fields that handle
                // reads.
                case Op::Raise: {
                    Value ex = std::move(*--sp);
                    if (ex.kind == Kind::Nil)
                        raiseError("NilObjectException", QStringLiteral("Raise of Nil"));
                    if (ex.kind != Kind::Object || !asObject(ex)->cls->isA(prog.runtimeException))
                        typeMismatch(QStringLiteral("Raise needs an exception, not %1").arg(kindName(ex)));
                    throw ScriptError{asObject(ex)->cls->name, asObject(ex)->fields[0].str(), ex, nullptr};
                }
                case Op::Print: {
                    // The text is made before the slot is cleared, and the stack is in order again
                    // before the host's hook runs.
                    const QString text = toText(sp[-1]);
                    *--sp = Value();
                    frames.back().ip = ip;
                    if (hooks.print)
                        hooks.print(text);
                    break;
                }
                }
            }
        } catch (const ScriptError &e) {
            // If no handler was found, the outcome is already filled in and the run ends.
            if (!handle(e, ip, sp))
                return;
            sp = sp_;
            ip = ip_;
            // reload takes ip from the frame, where it still marks the failing instruction. The
            // assignment after it is what sends control to the handler.
            reload();
            ip = ip_;
        } catch (const std::bad_alloc &) {
            // Running out of memory becomes an ordinary script exception, so a script can catch it
            // like any other error.
            if (!handle(ScriptError{QStringLiteral("RuntimeException"), QStringLiteral("Out of memory"), Value(), nullptr}, ip, sp))
                return;
            sp = sp_;
            reload();
            ip = ip_;
        }
    }
}

} // namespace Script
