/*
 * Compiles expressions by walking the tree from expr, emitting code through gen and returning the
 * static type of the value left on the stack. Operands are emitted before their operator, and a
 * receiver before its arguments, so code that converts a value has to run while that value is on
 * top. A name is tried as a variable first and then as something to call, and a member is tried
 * against the static type of its receiver. Where the type is Variant or an untyped Object, the
 * decision is left to the run.
 */
#include "platform/script/CompilerStages.h"

#include "platform/script/Library.h"
#include "platform/script/Operations.h"

// Expressions: each one pushes its value and hands back its static type, which the statement or
// call around it checks and converts. Operators are typed here (integer forms where both sides are
// Integer, short-circuit And and Or on Booleans); names, members and indexing resolve to variables,
// fields, array methods, library functions or calls, the calls going on to the call stage.
namespace Script::compiling {

// Sets line for the instructions that follow; compiling an operand moves it on, so callers that
// emit something afterwards set it back.
TypeRef Compiler::expr(const Expr &e)
{
    line = e.line;
    switch (e.kind) {
    case Expr::Integer: gen(Op::PushInt, e.integer); return T(TypeKind::Integer);
    case Expr::Double: gen(Op::PushConst, addConst(Value::real(e.real))); return T(TypeKind::Double);
    case Expr::String: gen(Op::PushConst, addConst(Value::string(e.text))); return T(TypeKind::String);
    case Expr::Boolean: gen(Op::PushBool, e.boolean ? 1 : 0); return T(TypeKind::Boolean);
    case Expr::Color: gen(Op::PushConst, addConst(Value::color(quint32(e.integer)))); return T(TypeKind::Color);
    case Expr::Nil: gen(Op::PushNil); return T(TypeKind::Nil);
    case Expr::Self: {
        if (!fx->cls || !prog->functions[size_t(fx->fn)].isMethod)
            fail(NotValidHere, e.line, QStringLiteral("\"Self\" outside a class method"));
        // In a method, local slot 0 holds Self.
        gen(Op::LoadLocal, 0);
        TypeRef t = T(TypeKind::Object);
        t.cls = fx->cls;
        return t;
    }
    case Expr::Super: fail(NotValidHere, e.line, QStringLiteral("\"Super\" must be followed by a member"));
    case Expr::New: newObject(e.name, e.args, e.line); {
            TypeRef t = T(TypeKind::Object);
            t.cls = classByName.value(e.name.toLower());
            return t;
        }
    case Expr::IsA: {
        const TypeRef t = expr(*e.a);
        const ClassInfo *c = classByName.value(e.name.toLower());
        if (!c)
            fail(UnknownType, e.line, QStringLiteral("Unknown class \"%1\"").arg(e.name));
        // Types that can hold no object are refused at compile time, while a Variant or Nil is
        // left for the instruction to test.
        if (t.kind != TypeKind::Object && !t.isVariant() && t.kind != TypeKind::Nil)
            fail(TypeMismatch, e.line, QStringLiteral("IsA needs an object, not %1").arg(typeName(t)));
        gen(Op::IsA, c->id);
        return T(TypeKind::Boolean);
    }
    case Expr::Unary: return unaryExpr(e);
    case Expr::Binary: return binaryExpr(e);
    case Expr::Name:
    case Expr::Member:
    case Expr::Call: {
        const TypeRef t = call(e);
        // The Nil type marks a Sub, so using one as a value, as in x = DoIt(), is an error. A
        // statement that wants to allow it has to go through call directly.
        if (t.kind == TypeKind::Nil && !t.array && e.kind != Expr::Nil)
            fail(NoValue, e.line, QStringLiteral("\"%1\" gives no value").arg(calleeName(e)));
        return t;
    }
    }
    fail(SyntaxError, e.line, QStringLiteral("Unexpected expression"));
}

// A Call has its name in the expression it calls, so this goes down to it: for a.b(1) the answer
// is "b".
QString Compiler::calleeName(const Expr &e)
{
    if (e.kind == Expr::Call && e.a)
        return calleeName(*e.a);
    return e.name;
}

// Negation and Not keep the operand's type. A plain Integer gets the integer form NegI, other
// numbers and Variants get Neg.
TypeRef Compiler::unaryExpr(const Expr &e)
{
    const TypeRef t = expr(*e.a);
    if (e.name == QLatin1String("-")) {
        if (t.kind == TypeKind::Integer && !t.array) {
            gen(Op::NegI);
            return t;
        }
        if (!t.isNumeric() && !t.isVariant())
            fail(TypeMismatch, e.line, QStringLiteral("Type mismatch: -%1").arg(typeName(t)));
        gen(Op::Neg);
        return t;
    }
    if (!t.isVariant() && (t.array || (t.kind != TypeKind::Boolean && t.kind != TypeKind::Integer)))
        fail(TypeMismatch, e.line, QStringLiteral("Type mismatch: Not %1").arg(typeName(t)));
    gen(Op::Not);
    return t;
}

// The wider type wins, in the order Variant, Double, Single, Integer: Integer with Single gives
// Single. The caller has already made sure that both sides are numbers or Variants.
TypeRef Compiler::numericResult(const TypeRef &a, const TypeRef &b)
{
    if (a.isVariant() || b.isVariant())
        return T(TypeKind::Variant);
    if (a.kind == TypeKind::Double || b.kind == TypeKind::Double)
        return T(TypeKind::Double);
    if (a.kind == TypeKind::Single || b.kind == TypeKind::Single)
        return T(TypeKind::Single);
    return T(TypeKind::Integer);
}

[[noreturn]] void Compiler::mismatch(const TypeRef &a, const QString &op, const TypeRef &b, int atLine)
{
    fail(TypeMismatch, atLine, QStringLiteral("Type mismatch: %1 %2 %3").arg(typeName(a), op, typeName(b)));
}

TypeRef Compiler::binaryExpr(const Expr &e)
{
    const Op op = binaryOp(e.name);
    // And and Or are handled apart because the jump must stand between the two operands, while the
    // other operators need both types before an instruction can be chosen.
    if (op == Op::And || op == Op::Or) {
        const TypeRef a = expr(*e.a);
        if (a.kind == TypeKind::Boolean && !a.array) {
            // With a Boolean on the left, the jump skips the right side when the left one decides.
            // The stack count comes out at one value: +1 for the left, -1 for the jump, +1 for the
            // right.
            const int j = gen(op == Op::And ? Op::AndJump : Op::OrJump);
            const TypeRef b = expr(*e.b);
            if (!(b.kind == TypeKind::Boolean && !b.array) && !b.isVariant())
                mismatch(a, e.name, b, e.line);
            // Makes the right side a Boolean too, so that the static type holds whichever path was
            // taken.
            if (b.isVariant())
                gen(Op::Convert, typeIndex(T(TypeKind::Boolean)));
            // here also keeps the next instruction from being merged with the right side. In a
            // test like a And i < 3 the comparison is followed by JumpFalse; merged into one, it
            // would leave the jump from a landing past the test.
            patch(j, here());
            return T(TypeKind::Boolean);
        }
        // Without a Boolean on the left there is no short-circuit, and both sides are evaluated.
        const TypeRef b = expr(*e.b);
        if (!(isInt(a) && isInt(b)) && !a.isVariant() && !b.isVariant())
            mismatch(a, e.name, b, e.line);
        gen(op);
        return isInt(a) && isInt(b) ? a : T(TypeKind::Variant);
    }
    const TypeRef a = expr(*e.a);
    const TypeRef b = expr(*e.b);
    // The operands may lie on other source lines, so the operator's own line is put back.
    line = e.line;
    switch (op) {
    case Op::Xor:
        if (!(a == b && (a.kind == TypeKind::Boolean || a.kind == TypeKind::Integer) && !a.array) && !a.isVariant() && !b.isVariant())
            mismatch(a, e.name, b, e.line);
        gen(Op::Xor);
        return a.isVariant() ? b : a;
    case Op::Add:
        // Two Strings are joined by Concat; a String with a Variant goes on to the general Add,
        // whose result is a Variant.
        if (a.kind == TypeKind::String && b.kind == TypeKind::String && !a.array && !b.array) {
            gen(Op::Concat);
            return a;
        }
        [[fallthrough]];
    case Op::Sub:
    case Op::Mul:
    case Op::Mod:
    case Op::Div:
    case Op::Pow:
    case Op::IntDiv: {
        // A Variant passes as a number here, and its real kind is left for the instruction to deal
        // with.
        const bool numeric = (a.isNumeric() || a.isVariant()) && (b.isNumeric() || b.isVariant());
        const bool variantText = op == Op::Add && ((a.isVariant() && b.kind == TypeKind::String) || (b.isVariant() && a.kind == TypeKind::String));
        if (!numeric && !variantText)
            mismatch(a, e.name, b, e.line);
        if (isInt(a) && isInt(b)) {
            switch (op) {
            case Op::Add: gen(Op::AddI); return a;
            case Op::Sub: gen(Op::SubI); return a;
            case Op::Mul: gen(Op::MulI); return a;
            case Op::Mod: gen(Op::ModI); return a;
            case Op::IntDiv: gen(Op::IntDivI); return a;
            default: break;
            }
        }
        gen(op);
        if (op == Op::Div || op == Op::Pow)
            return T(TypeKind::Double);
        if (op == Op::IntDiv)
            return T(TypeKind::Integer);
        if (variantText)
            return T(TypeKind::Variant);
        return numericResult(a, b);
    }
    default:
        relationOp(op, a, b, e.line);
        return T(TypeKind::Boolean);
    }
}

// Checks that two types can be compared and emits the comparison. Both values are on the stack
// already.
void Compiler::relationOp(Op op, const TypeRef &a, const TypeRef &b, int atLine)
{
    if (isInt(a) && isInt(b)) {
        static const QHash<int, Op> intOps = {{int(Op::Eq), Op::EqI}, {int(Op::Ne), Op::NeI}, {int(Op::Lt), Op::LtI},
                                              {int(Op::Gt), Op::GtI}, {int(Op::Le), Op::LeI}, {int(Op::Ge), Op::GeI}};
        // The integer forms are the ones fuse can merge with a constant operand or a following
        // JumpFalse.
        gen(intOps.value(int(op)));
        return;
    }
    const bool equality = op == Op::Eq || op == Op::Ne;
    bool ok = a.isVariant() || b.isVariant() || (a.isNumeric() && b.isNumeric());
    // Strings and Booleans can also be ordered, Colors only tested for equality.
    if (!a.array && !b.array && a.kind == b.kind
        && (a.kind == TypeKind::String || a.kind == TypeKind::Boolean || (equality && a.kind == TypeKind::Color)))
        ok = true;
    // Objects, arrays and Nil may be tested for equality with one another whatever their class,
    // but not ordered.
    const auto isRef = [](const TypeRef &t) { return t.array || t.kind == TypeKind::Object || t.kind == TypeKind::Nil; };
    if (equality && isRef(a) && isRef(b))
        ok = true;
    if (!ok)
        fail(TypeMismatch, atLine, QStringLiteral("Type mismatch: %1 and %2 cannot be compared").arg(typeName(a), typeName(b)));
    gen(op);
}

// Names, members and calls; a Sub's result is Nil.
TypeRef Compiler::call(const Expr &e)
{
    line = e.line;
    // A bare name passes hasArgs as false, which sets x apart from x(): both have an empty
    // argument list, but on a variable the second is an index without a value and fails.
    if (e.kind == Expr::Name)
        return nameCall(e.name, {}, e.line, false);
    if (e.kind == Expr::Member)
        return memberCall(e, {}, false);
    // Expr::Call
    const std::vector<const Expr *> args = argPointers(e.args);
    const Expr &callee = *e.a;
    if (callee.kind == Expr::Name)
        return nameCall(callee.name, args, e.line, true);
    if (callee.kind == Expr::Member)
        return memberCall(callee, args, true);
    // What is called is itself a computed value, as in f(1)(2): f(1) is compiled first and its
    // result is indexed with 2.
    const TypeRef t = expr(callee);
    return indexInto(t, args, e.line);
}

// Expects the array on the stack and replaces it with the element. An index of another number type
// is converted to Integer first.
TypeRef Compiler::indexInto(const TypeRef &t, const std::vector<const Expr *> &args, int atLine)
{
    if (!t.array && !t.isVariant())
        fail(TypeMismatch, atLine, QStringLiteral("%1 is not an array").arg(typeName(t)));
    if (args.size() != 1)
        fail(args.empty() ? SyntaxError : NotSupported, atLine, QStringLiteral("An array takes one index"));
    coerce(expr(*args[0]), T(TypeKind::Integer), atLine);
    gen(Op::Index);
    // The element type of a Variant is not known here, so the result is a Variant as well.
    return t.array ? t.element() : T(TypeKind::Variant);
}

TypeRef Compiler::nameCall(const QString &name, const std::vector<const Expr *> &args, int atLine, bool hasArgs)
{
    // A variable in sight hides a function of the same name, and arguments after it are then an
    // index.
    if (std::optional<VarSym> v = lookupVar(name, atLine)) {
        loadVar(*v);
        if (!hasArgs)
            return v->type;
        return indexInto(v->type, args, atLine);
    }
    TypeRef r;
    if (callByName(name, args, atLine, false, &r))
        return r;
    // Nothing matched by now; this only gives a clearer message for a module's name used alone.
    if (modules.contains(name.toLower()))
        fail(SyntaxError, atLine, QStringLiteral("Module \"%1\" is not a value").arg(name));
    fail(UndefinedIdentifier, atLine, QStringLiteral("\"%1\" is not declared").arg(name));
}

// Tries the meanings of a member in a fixed order: module member, Super, array method, field,
// method, Color part, extension, dynamic access, library function. Moving a step changes what
// existing scripts mean.
TypeRef Compiler::memberCall(const Expr &m, const std::vector<const Expr *> &args, bool hasArgs)
{
    const Expr &base = *m.a;
    const QString key = m.name.toLower();
    const int atLine = m.line;
    // Module members.
    if (base.kind == Expr::Name && !lookupVar(base.name, base.line)) {
        // Reached only when no variable has the base's name, so a variable hides a module of the
        // same name. A module is not a value, and nothing is pushed for it.
        if (ModuleSym *mod = modules.value(base.name.toLower())) {
            if (auto it = mod->vars.find(key); it != mod->vars.end()) {
                // Modules have no subclasses, so Protected works like Private here: the member is
                // open to its own module alone.
                if (it->access != Access::Public && fx->module != mod)
                    fail(NotAccessible, atLine, QStringLiteral("\"%1\" is %2").arg(m.name, it->access == Access::Private ? "Private" : "Protected"));
                loadVar(*it);
                return hasArgs ? indexInto(it->type, args, atLine) : it->type;
            }
            if (mod->funcs.contains(key)) {
                const int fn = pickFunction(mod->funcs.value(key), args, atLine, m.name);
                if (prog->functions[size_t(fn)].access != Access::Public && fx->module != mod)
                    fail(NotAccessible, atLine, QStringLiteral("\"%1\" is %2").arg(m.name, prog->functions[size_t(fn)].access == Access::Private ? "Private" : "Protected"));
                return staticCall(fn, args, atLine, false);
            }
            fail(NoSuchMember, atLine, QStringLiteral("Module %1 has no member \"%2\"").arg(mod->name, m.name));
        }
    }
    // Super.method: the parent's implementation, called directly.
    if (base.kind == Expr::Super) {
        if (!fx->cls || !fx->cls->parent || !prog->functions[size_t(fx->fn)].isMethod)
            fail(NotValidHere, atLine, QStringLiteral("\"Super\" needs a class with a parent"));
        const ClassInfo *p = fx->cls->parent;
        // Constructors come from their own list, since the method table can still contain those of
        // a grandparent which the parent has replaced.
        const QList<int> cands = key == QLatin1String("constructor") ? p->constructors : p->methods.value(nameId(m.name));
        if (cands.isEmpty())
            fail(NoSuchMember, atLine, QStringLiteral("%1 has no method \"%2\"").arg(p->name, m.name));
        return staticCall(pickFunction(cands, args, atLine, m.name), args, atLine, true);
    }
    const TypeRef bt = expr(base);
    // Compiling the receiver may have moved line.
    line = atLine;
    if (bt.array) {
        const ArrayMethod am = arrayMethod(m.name);
        if (am == ArrayMethod::None)
            fail(NoSuchMember, atLine, QStringLiteral("An array has no member \"%1\"").arg(m.name));
        if (!arrayMethodAccepts(am, int(args.size())))
            fail(WrongArgumentCount, atLine, QStringLiteral("Wrong number of arguments for \"%1\"").arg(m.name));
        for (size_t i = 0; i < args.size(); ++i) {
            const TypeRef t = expr(*args[i]);
            // Picks out the argument that is an element: the first of Append and IndexOf, the
            // second of Insert. For a.Insert(2, v), 2 is converted to Integer and v to the element
            // type. The value IndexOf looks for is left as it is, and the remaining arguments are
            // Integers.
            const bool isElement = (am == ArrayMethod::Append || am == ArrayMethod::IndexOf) ? i == 0 : (am == ArrayMethod::Insert && i == 1);
            if (isElement && am != ArrayMethod::IndexOf)
                coerce(t, bt.element(), args[i]->line);
            else if (!isElement)
                coerce(t, T(TypeKind::Integer), args[i]->line);
        }
        gen(Op::ArrayCall, int(am), int(args.size()));
        return arrayMethodResult(am);
    }
    if (bt.kind == TypeKind::Object && bt.cls) {
        const int idx = bt.cls->fieldIndex(key);
        // A field is looked up before a method, so it wins if both have the name.
        if (idx >= 0) {
            const FieldInfo &f = bt.cls->fields[size_t(idx)];
            checkAccess(f.access, f.declaredIn, m.name, atLine);
            gen(Op::GetField, idx);
            return hasArgs ? indexInto(f.type, args, atLine) : f.type;
        }
        const int id = nameId(m.name);
        if (bt.cls->methods.contains(id)) {
            const int fn = pickFunction(bt.cls->methods.value(id), args, atLine, m.name);
            return methodCall(fn, args, atLine);
        }
        // With a known class the search can end here, unless an extension of that name may still
        // fit the object.
        if (!extensions.contains(key))
            fail(NoSuchMember, atLine, QStringLiteral("%1 has no member \"%2\"").arg(bt.cls->name, m.name));
    }
    if (bt.kind == TypeKind::Color && (key == QLatin1String("red") || key == QLatin1String("green") || key == QLatin1String("blue"))) {
        if (hasArgs)
            fail(WrongArgumentCount, atLine, QStringLiteral("\"%1\" takes no arguments").arg(m.name));
        gen(Op::GetMember, nameId(m.name));
        return T(TypeKind::Integer);
    }
    // An extension method (a module method whose first parameter is Extends).
    if (extensions.contains(key)) {
        const TypeRef receiver = bt;
        // Overloads that cannot take the receiver are dropped first, so the choice among the rest
        // depends on the written arguments.
        QList<int> fits;
        for (int fn : extensions.value(key))
            if (assignable(receiver, prog->functions[size_t(fn)].params[0].type))
                fits.append(fn);
        if (!fits.isEmpty()) {
            const int fn = pickFunction(fits, args, atLine, m.name, false, 1);
            const Function &f = prog->functions[size_t(fn)];
            const std::vector<ParamInfo> params = f.params;
            // The receiver must be converted now, while it is on top of the stack; after pushArgs
            // the arguments lie above it.
            coerce(receiver, params[0].type, atLine);
            pushArgs(args, params, nullptr, 1);
            gen(Op::Call, fn, int(args.size()) + 1);
            return params.empty() ? T(TypeKind::Nil) : f.result;
        }
    }
    // There are no parameter types to convert to, so the arguments are pushed as they are and the
    // member is found by name at run time. As a Variant is assignable to every type, an extension
    // of the same name has been chosen before this point.
    if (bt.isVariant() || (bt.kind == TypeKind::Object && !bt.cls)) {
        for (const Expr *a : args)
            expr(*a);
        gen(hasArgs ? Op::CallDynamic : Op::GetMember, nameId(m.name), int(args.size()));
        return T(TypeKind::Variant);
    }
    // A library function with the value as its first argument: s.Uppercase, s.Left(2).
    if (const LibraryFunction *lib = libraryFunction(m.name)) {
        // The receiver counts as the first argument, so s.Left(2) has two. A negative maxArgs
        // means there is no upper limit.
        const int argc = int(args.size()) + 1;
        if (argc < lib->minArgs || (lib->maxArgs >= 0 && argc > lib->maxArgs))
            fail(WrongArgumentCount, atLine, QStringLiteral("Wrong number of arguments for \"%1\"").arg(lib->name));
        for (const Expr *a : args)
            expr(*a);
        gen(Op::CallLibrary, libraryIndex(lib), argc);
        return lib->result;
    }
    fail(NoSuchMember, atLine, QStringLiteral("%1 has no member \"%2\"").arg(typeName(bt), m.name));
}

} // namespace Script::compiling
