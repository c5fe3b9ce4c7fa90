/*
 * A name goes through callByName, which settles what kind of callable it is; pickFunction or
 * contextCall then has bestOverload choose among the candidates. Next pushArgs emits the arguments
 * and notes the ByRef variables, the call instruction follows, and storeRefs takes the returned
 * ByRef values off the stack. Choosing needs the argument types before their code may stay, so
 * peekType compiles each argument, reads its type and rolls the compiler's state back. All of this
 * works on the function that fx points to, which must be set.
 */
#include "platform/script/CompilerStages.h"

#include "platform/script/Library.h"
#include "platform/script/Operations.h"

// Calls: the overload that takes the argument types best (typed without emitting code, through a
// scratch compile), the arguments pushed and converted to its parameters, ByRef values stored back,
// and the call itself: a Sub or Function, a method dispatched on the object's class, a context
// method, the library, Print, Array, a cast. New makes the object, runs its field initialisers and
// its Constructor.
namespace Script::compiling {

// Score of passing a value of type from for a parameter of type to: 0 impossible.
int Compiler::score(const TypeRef &from, const TypeRef &to)
{
    // Types that cannot be assigned rule the candidate out, whatever its other arguments score.
    if (!assignable(from, to))
        return 0;
    // Tested before Variant, so Variant to Variant counts as exact. An Integer argument scores 4
    // for an Integer parameter, 3 for a Double and 2 for a Variant, which makes Variant the last
    // resort.
    if (from == to)
        return 4;
    if (from.isVariant() || to.isVariant())
        return 2;
    if (from.isNumeric() && to.isNumeric())
        return 3;
    return 3;
}

std::vector<TypeRef> Compiler::argTypes(const std::vector<const Expr *> &args)
{
    // The types without emitting code: compile into a scratch function and throw it away.
    std::vector<TypeRef> types;
    for (const Expr *a : args)
        types.push_back(peekType(*a));
    return types;
}

// Each call compiles its arguments twice, once for their types and once for real. Without the
// cache this doubles per level: in f(g(h(x))) the x would be compiled eight times. The key is the
// node's address, so the tree must stay in place while compiling.
TypeRef Compiler::peekType(const Expr &e)
{
    // Cached: an argument is typed again at every enclosing call's overload choice.
    if (auto it = peeked.find(&e); it != peeked.end())
        return *it;
    const TypeRef t = peekTypeUncached(e);
    peeked.insert(&e, t);
    return t;
}

// Literals are answered directly. Anything else is compiled onto the end of the current function,
// and what it added is then cut off again.
TypeRef Compiler::peekTypeUncached(const Expr &e)
{
    switch (e.kind) {
    case Expr::Integer: return T(TypeKind::Integer);
    case Expr::Double: return T(TypeKind::Double);
    case Expr::String: return T(TypeKind::String);
    case Expr::Boolean: return T(TypeKind::Boolean);
    case Expr::Color: return T(TypeKind::Color);
    case Expr::Nil: return T(TypeKind::Nil);
    default: break;
    }
    Function &fn = prog->functions[size_t(fx->fn)];
    const size_t codeSize = fn.code.size(), handlers = fn.handlers.size();
    const size_t consts = prog->constants.size();
    const size_t inits = pendingInit.size();
    const int depth = fx->depth, maxDepth = fx->maxDepth, savedLocals = locals, savedLine = line;
    TypeRef t;
    t = expr(e);
    // Looked up again, because compiling the expression may have grown the functions vector and
    // left fn dangling.
    Function &after = prog->functions[size_t(fx->fn)];
    after.code.resize(codeSize);
    // Cut to the same size as code, since the two run in parallel.
    after.lines.resize(codeSize);
    after.handlers.resize(handlers);
    prog->constants.resize(consts);
    // A New inside the expression has noted the position of its Call. Left in place, the entry
    // would make patchInits write into whatever instruction ends up there.
    pendingInit.resize(inits);
    // The trial run must not count towards the real function's stack depth or use up its slots.
    fx->depth = depth;
    fx->maxDepth = maxDepth;
    locals = savedLocals;
    line = savedLine;
    return t;
}

// The candidate whose parameters take the argument types best; fits(c) says whether it takes
// that many arguments, paramFor(c, i) is its parameter type for argument i.
int Compiler::bestOverload(const QList<int> &candidates, const std::vector<TypeRef> &types, int atLine, const QString &name,
                           const std::function<bool(int)> &fits, const std::function<TypeRef(int, size_t)> &paramFor)
{
    // A total starts at 1, so a candidate without parameters still beats the initial 0. For two
    // Integer arguments, (Integer, Double) scores 1+4+3 = 8 and (Variant, Variant) 1+2+2 = 5. Only
    // a higher total replaces the best, so on a tie the earlier candidate stays.
    int best = -1, bestScore = 0;
    bool countFits = false;
    for (int c : candidates) {
        if (!fits(c))
            continue;
        countFits = true;
        int total = 1;
        bool ok = true;
        for (size_t i = 0; i < types.size() && ok; ++i) {
            const int sc = score(types[i], paramFor(c, i));
            ok = sc > 0;
            total += sc;
        }
        if (ok && total > bestScore) {
            best = c;
            bestScore = total;
        }
    }
    if (best < 0) {
        // Tells apart the two ways to fail: no candidate takes this many arguments, or some do but
        // their types do not fit.
        if (!countFits)
            fail(WrongArgumentCount, atLine, QStringLiteral("Wrong number of arguments for \"%1\"").arg(name));
        fail(TypeMismatch, atLine, QStringLiteral("Type mismatch in the arguments of \"%1\"").arg(name));
    }
    return best;
}

int Compiler::pickFunction(const QList<int> &candidates, const std::vector<const Expr *> &args, int atLine,
                           const QString &name, bool setter, int skipFirst)
{
    // skipFirst is the number of leading parameters that args does not cover; they count towards
    // the total and shift the parameter index below.
    const int argc = int(args.size()) + skipFirst;
    const int best = bestOverload(
        candidates, argTypes(args), atLine, name,
        [&](int c) { return (!setter || assignsFunctions.value(c)) && prog->functions[size_t(c)].accepts(argc); },
        [&](int c, size_t i) {
            const Function &fn = prog->functions[size_t(c)];
            // Arguments beyond the last parameter are checked against that last one, as a
            // parameter array needs: with two parameters, argument index 3 is held to index 1.
            return fn.params[std::min(i + size_t(skipFirst), fn.params.size() - 1)].type;
        });
    const Function &fn = prog->functions[size_t(best)];
    // Access is checked after the choice. A non-public overload that fits best is therefore
    // reported if it is out of reach, and no public one is taken in its place.
    if (fn.owner && fn.access != Access::Public)
        checkAccess(fn.access, fn.owner, name, atLine);
    return best;
}

// Pushes the arguments of a call converted to the parameters; returns the ByRef targets.
std::vector<std::pair<VarSym, QString>> Compiler::pushArgs(const std::vector<const Expr *> &args,
                                                           const std::vector<ParamInfo> &params,
                                                           const std::vector<bool> *byRefs, int first)
{
    // params must not be empty, or size() - 1 below wraps around; the callers test for that first.
    std::vector<std::pair<VarSym, QString>> refs;
    for (size_t i = 0; i < args.size(); ++i) {
        const size_t p = std::min(i + size_t(first), params.size() - 1);
        const ParamInfo &param = params[p];
        const TypeRef t = expr(*args[i]);
        coerce(t, param.type, args[i]->line);
        // A separate flag list, when given, takes precedence over the flags in the parameters.
        const bool byRef = byRefs ? (*byRefs)[p] : param.byRef;
        if (byRef) {
            std::optional<VarSym> v;
            // Only a plain name can be ByRef; a literal, a member or a larger expression leaves v
            // empty and fails below.
            if (args[i]->kind == Expr::Name)
                v = lookupVar(args[i]->name, args[i]->line);
            if (!v || v->where == VarSym::Const)
                fail(ByRefNeedsVariable, args[i]->line, QStringLiteral("A ByRef argument must be a variable"));
            // The value also travels back after the call, so the parameter's type must fit the
            // variable, not just the other way round.
            requireAssignable(param.type, v->type, args[i]->line);
            refs.push_back({*v, args[i]->name});
        }
    }
    return refs;
}

void Compiler::storeRefs(const std::vector<std::pair<VarSym, QString>> &refs, const std::vector<TypeRef> &outTypes, int atLine)
{
    // Backwards, because the last ByRef value is on top of the stack: for variables a and b, b is
    // stored first. Counting i down to 1 and using i - 1 keeps the unsigned index from wrapping.
    for (size_t i = refs.size(); i > 0; --i) {
        coerce(outTypes[i - 1], refs[i - 1].first.type, atLine);
        storeVar(refs[i - 1].first, refs[i - 1].second, atLine);
    }
}

TypeRef Compiler::staticCall(int fnIndex, const std::vector<const Expr *> &args, int atLine, bool pushSelf)
{
    const Function &fn = prog->functions[size_t(fnIndex)];
    // Copies, not references: compiling the arguments can grow prog->functions, and fn would then
    // dangle.
    const std::vector<ParamInfo> params = fn.params;
    const TypeRef result = fn.result;
    // Self goes below the arguments, so that it arrives in slot 0.
    if (pushSelf)
        gen(Op::LoadLocal, 0);
    const auto refs = params.empty() ? std::vector<std::pair<VarSym, QString>>() : pushArgs(args, params, nullptr);
    std::vector<TypeRef> outTypes;
    for (const ParamInfo &p : params)
        if (p.byRef)
            outTypes.push_back(p.type);
    // Self counts as an argument: two arguments and Self give 3.
    const int argc = int(args.size()) + (pushSelf ? 1 : 0);
    gen(Op::Call, fnIndex, argc, int(refs.size()), refs.empty() ? 0 : 1);
    // ByRef values come back for every ByRef parameter, in order; only those passed are kept.
    storeRefs(refs, outTypes, atLine);
    return result;
}

TypeRef Compiler::methodCall(int fnIndex, const std::vector<const Expr *> &args, int atLine)
{
    // The object is on the stack; dispatch on its class.
    const Function &fn = prog->functions[size_t(fnIndex)];
    // Copied for the same reason as in staticCall.
    const std::vector<ParamInfo> params = fn.params;
    const TypeRef result = fn.result;
    const QString name = fn.name;
    const auto refs = params.empty() ? std::vector<std::pair<VarSym, QString>>() : pushArgs(args, params, nullptr);
    std::vector<TypeRef> outTypes;
    for (const ParamInfo &p : params)
        if (p.byRef)
            outTypes.push_back(p.type);
    // Unlike Op::Call, the count here leaves out the object. The third operand is taken by the
    // function index, so the number of ByRef values moves to the fifth; the flag stays fourth.
    gen(Op::CallMethod, nameId(name), int(args.size()), fnIndex, refs.empty() ? 0 : 1, int(refs.size()));
    storeRefs(refs, outTypes, atLine);
    return result;
}

// Resolves a name called with arguments (or none) among the callables in sight. Returns false
// when nothing of that name exists; setter: only methods whose last parameter is Assigns and
// context methods.
bool Compiler::callByName(const QString &name, const std::vector<const Expr *> &args, int atLine, bool setter, TypeRef *result)
{
    // The search runs from the nearest scope outwards and stops at the first place that knows the
    // name, even if no overload there fits, which is then an error. A script's own Sub called
    // Print thus hides the built-in one.
    const QString key = name.toLower();
    TypeRef r;
    auto done = [&](TypeRef t) {
        if (result)
            *result = t;
        return true;
    };
    if (fx->cls) {
        const int id = nameId(name);
        if (fx->cls->methods.contains(id)) {
            const QList<int> cands = fx->cls->methods.value(id);
            // Code outside a method has no Self in slot 0 to call on.
            if (!prog->functions[size_t(fx->fn)].isMethod)
                fail(NotValidHere, atLine, QStringLiteral("\"%1\" needs an object").arg(name));
            const int fn = pickFunction(cands, args, atLine, name, setter);
            // Loaded before methodCall pushes the arguments, so the object lies beneath them.
            gen(Op::LoadLocal, 0);
            return done(methodCall(fn, args, atLine));
        }
    }
    if (fx->module && fx->module->funcs.contains(key))
        return done(staticCall(pickFunction(fx->module->funcs.value(key), args, atLine, name, setter), args, atLine, false));
    if (globalFuncs.contains(key))
        return done(staticCall(pickFunction(globalFuncs.value(key), args, atLine, name, setter), args, atLine, false));
    const QList<int> ctx = context.named(name);
    if (!ctx.isEmpty())
        return done(contextCall(ctx, args, atLine, name, setter));
    // The library, Print, Array and casts cannot be the target of an assignment; false leaves the
    // answer to the caller.
    if (setter)
        return false;
    if (const LibraryFunction *lib = libraryFunction(name)) {
        // A negative maxArgs means no upper limit.
        if (int(args.size()) < lib->minArgs || (lib->maxArgs >= 0 && int(args.size()) > lib->maxArgs))
            fail(WrongArgumentCount, atLine, QStringLiteral("Wrong number of arguments for \"%1\"").arg(lib->name));
        // Pushed with the types they have; no conversion is placed here.
        for (const Expr *a : args)
            expr(*a);
        gen(Op::CallLibrary, libraryIndex(lib), int(args.size()));
        return done(lib->result);
    }
    if (key == QLatin1String("print")) {
        if (args.size() != 1)
            fail(WrongArgumentCount, atLine, QStringLiteral("Print takes one value"));
        const TypeRef t = expr(*args[0]);
        if (t.array || (t.kind == TypeKind::Object && !t.isVariant()))
            fail(TypeMismatch, atLine, QStringLiteral("Print needs a text or a number, not %1").arg(typeName(t)));
        gen(Op::Print);
        // Print leaves a value too, so the caller can treat it like any other call.
        gen(Op::PushNil);
        return done(T(TypeKind::Nil));
    }
    if (key == QLatin1String("array")) {
        if (args.empty())
            fail(WrongArgumentCount, atLine, QStringLiteral("Array needs at least one value"));
        // The first value sets the element type; nil or an array gives no usable one, so Variant
        // is taken.
        TypeRef elem = peekType(*args[0]);
        if (elem.kind == TypeKind::Nil || elem.array)
            elem = T(TypeKind::Variant);
        for (const Expr *a : args) {
            const TypeRef t = peekType(*a);
            // Only a numeric type is widened, and only to Double: Array(1, 2.5) becomes an array
            // of Double. In other mixes the first type stays, and coerce decides on each value.
            if (!(t == elem) && elem.isNumeric() && t.isNumeric() && t.kind == TypeKind::Double)
                elem = t;
        }
        // A second pass, since the element type is final only after all values have been seen.
        for (const Expr *a : args)
            coerce(expr(*a), elem, a->line);
        gen(Op::ArrayLiteral, typeIndex(elem), int(args.size()));
        TypeRef at = elem;
        at.array = true;
        return done(at);
    }
    if (const ClassInfo *c = classByName.value(key)) {
        // A cast: the value as that class, or a TypeMismatchException.
        if (args.size() != 1)
            fail(WrongArgumentCount, atLine, QStringLiteral("A cast to %1 takes one value").arg(c->name));
        TypeRef t = T(TypeKind::Object);
        t.cls = c;
        const TypeRef from = expr(*args[0]);
        // Values that can never be an object are refused now; for an object or a Variant the class
        // is tested when the script runs.
        if (from.kind != TypeKind::Object && !from.isVariant())
            fail(TypeMismatch, atLine, QStringLiteral("Type mismatch: %1 cannot become %2").arg(typeName(from), c->name));
        gen(Op::Convert, typeIndex(t));
        return done(t);
    }
    return false;
}

TypeRef Compiler::contextCall(const QList<int> &cands, const std::vector<const Expr *> &args, int atLine,
                              const QString &name, bool setter)
{
    const int best = bestOverload(
        cands, argTypes(args), atLine, name,
        [&](int c) {
            const size_t n = context.methods()[size_t(c)].params.size();
            // The count must match exactly, and a setter takes just the assigned value.
            return n == args.size() && (!setter || n == 1);
        },
        [&](int c, size_t i) { return context.methods()[size_t(c)].params[i]; });
    const ContextMethod &m = context.methods()[size_t(best)];
    // The parameters are put into the script's own form so that pushArgs serves both kinds of
    // call.
    std::vector<ParamInfo> params;
    std::vector<TypeRef> outTypes;
    for (size_t i = 0; i < m.params.size(); ++i) {
        ParamInfo p;
        p.type = m.params[i];
        p.byRef = m.byRef[i];
        params.push_back(p);
        if (p.byRef)
            outTypes.push_back(p.type);
    }
    const TypeRef result = m.result;
    const auto refs = params.empty() ? std::vector<std::pair<VarSym, QString>>() : pushArgs(args, params, nullptr);
    gen(Op::CallContext, best, int(args.size()), int(refs.size()), refs.empty() ? 0 : 1);
    storeRefs(refs, outTypes, atLine);
    return result;
}

std::vector<const Expr *> Compiler::argPointers(const std::vector<ExprP> &args)
{
    // The pointers do not own the nodes and are good only as long as the tree is.
    std::vector<const Expr *> out;
    for (const ExprP &a : args)
        out.push_back(a.get());
    return out;
}

void Compiler::newObject(const QString &className, const std::vector<ExprP> &argList, int atLine)
{
    const ClassInfo *c = classByName.value(className.toLower());
    if (!c)
        fail(UnknownType, atLine, QStringLiteral("Unknown class \"%1\"").arg(className));
    if (c->isInterface)
        fail(NotValidHere, atLine, QStringLiteral("An interface cannot be made with New"));
    const std::vector<const Expr *> args = argPointers(argList);
    gen(Op::New, c->id);
    {
        // The field initialisers: their function is made after the bodies; patchInits fills
        // in the call, or blanks it when the class has none.
        gen(Op::Dup);
        // The -1 is a placeholder, and the 1 counts the object. patchInits relies on Dup and Pop
        // being the direct neighbours of this instruction.
        const int at = gen(Op::Call, -1, 1);
        pendingInit.push_back({fx->fn, at, c});
        gen(Op::Pop);
    }
    if (!c->constructors.isEmpty()) {
        const int fn = pickFunction(c->constructors, args, atLine, c->name + QStringLiteral(".Constructor"));
        gen(Op::Dup);
        const Function &f = prog->functions[size_t(fn)];
        const std::vector<ParamInfo> params = f.params;
        if (!params.empty())
            pushArgs(args, params, nullptr);
        // One more than the arguments, for the object.
        gen(Op::Call, fn, int(args.size()) + 1);
        gen(Op::Pop);
    } else if (!args.empty()) {
        fail(WrongArgumentCount, atLine, QStringLiteral("%1 has no Constructor that takes arguments").arg(c->name));
    }
}

} // namespace Script::compiling
