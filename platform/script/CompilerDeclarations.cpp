/*
 * Builds the tables that the other stages look names up in, and answers whether one type fits
 * another and whether a member may be used. Classes pass through steps that build on each other:
 * declareClass for the whole set, then linkClass, orderedClasses, buildClass with parents first,
 * and checkInterfaces once the classes and interfaces are filled. Functions are known by their
 * index in prog->functions, so overload, override and extension tables are lists of such indices.
 * Names are lower-cased before they serve as keys, which makes lookups ignore case. A problem
 * leaves through fail with the source line it belongs to.
 */
#include "platform/script/CompilerStages.h"

#include "platform/script/Operations.h"

#include <QSet>

// Declarations: what every name of the program is before any body is compiled. Types as written
// become TypeRefs; classes get their ClassInfo (parent, interfaces, fields, methods with their
// overrides, constructors); Subs, Functions and methods get their Function with its parameters and
// are queued for their bodies; module fields become globals with their initial values; constants
// are folded. The bodies then ask here what a name in sight means (lookupVar) and declare their
// own locals.
namespace Script::compiling {

// Matches the lower-cased name against the built-in types first and the declared classes last, so
// classes must have been through declareClass before a type that names them is resolved.
TypeRef Compiler::resolveType(const TypeSpec &s)
{
    const QString n = s.name.toLower();
    TypeRef t;
    if (n == QLatin1String("boolean")) t = T(TypeKind::Boolean);
    else if (n == QLatin1String("integer") || n == QLatin1String("int32")) t = T(TypeKind::Integer);
    else if (n == QLatin1String("single")) t = T(TypeKind::Single);
    else if (n == QLatin1String("double")) t = T(TypeKind::Double);
    else if (n == QLatin1String("string")) t = T(TypeKind::String);
    else if (n == QLatin1String("color")) t = T(TypeKind::Color);
    else if (n == QLatin1String("object")) t = T(TypeKind::Object);
    else if (const ClassInfo *c = classByName.value(n)) {
        // A class type is kind Object plus the class; an Object with no cls is the untyped one,
        // which assignable and coerce treat differently.
        t = T(TypeKind::Object);
        t.cls = c;
    } else
        fail(UnknownType, s.line, QStringLiteral("Unknown type \"%1\"").arg(s.name));
    t.array = s.array;
    return t;
}

// Tells whether a value of type from may be stored as to, possibly with a conversion that coerce
// then emits. The order of the tests matters: once the Variant, Nil and array tests are past, both
// sides are arrays or neither is.
bool Compiler::assignable(const TypeRef &from, const TypeRef &to)
{
    if (to.isVariant() || from.isVariant())
        return true;
    // Nil fits an array or an object of whatever class, but not a String, number or Boolean.
    if (from.kind == TypeKind::Nil && !from.array)
        return to.array || to.kind == TypeKind::Object;
    if (to.array != from.array)
        return !to.array && to.kind == TypeKind::Object && !to.cls; // an array is an Object
    // Besides a subclass passed as its parent, a parent is accepted where a subclass is wanted,
    // and coerce adds a Convert for that case. Arrays get only the first direction: an array of a
    // subclass fits an array of its parent, not the reverse.
    if (to.kind == TypeKind::Object && from.kind == TypeKind::Object)
        return !to.cls || !from.cls || from.cls->isA(to.cls) || (!to.array && to.cls->isA(from.cls));
    // Array elements are not converted, so an Integer array does not fit a Double array although a
    // single Integer fits a Double.
    if (to.array)
        return from.kind == to.kind || to.kind == TypeKind::Variant;
    // Narrowing is accepted too: a Double may go to an Integer, with the Convert from coerce doing
    // the change.
    if (from.isNumeric() && to.isNumeric())
        return true;
    return from.kind == to.kind;
}

void Compiler::requireAssignable(const TypeRef &from, const TypeRef &to, int line)
{
    if (!assignable(from, to))
        fail(TypeMismatch, line, QStringLiteral("Type mismatch: %1 where %2 is expected").arg(typeName(from), typeName(to)));
}

// Converts the value on the stack for a store of type to.
void Compiler::coerce(const TypeRef &from, const TypeRef &to, int line)
{
    // The check comes first because the early returns below emit nothing and would otherwise let a
    // wrong type through.
    requireAssignable(from, to, line);
    if (to.isVariant() || from == to)
        return;
    // Nil has the same form for arrays and objects, so there is nothing to convert.
    if (from.kind == TypeKind::Nil && !from.array)
        return;
    if (to.kind == TypeKind::Object && !to.cls && !to.array)
        return;
    // Reached for a change between number types, for a Variant going to a fixed type, and for an
    // object going to a different class.
    gen(Op::Convert, typeIndex(to));
}

// Enters the bare class under its name, so that parents, fields and parameters can refer to
// classes declared further down. Classes and modules share one set of names.
void Compiler::declareClass(const ClassDecl &c)
{
    const QString key = c.name.toLower();
    if (classByName.contains(key) || modules.contains(key))
        fail(DuplicateDeclaration, c.line, QStringLiteral("\"%1\" is already declared").arg(c.name));
    auto info = std::make_unique<ClassInfo>();
    info->name = c.name;
    // The id is the position in prog->classes, so it has to be taken before the push_back below.
    // The IsA instruction carries this id.
    info->id = int(prog->classes.size());
    info->isInterface = c.isInterface;
    classByName.insert(key, info.get());
    classOf.insert(&c, info.get());
    // The vector owns the ClassInfo through a unique_ptr, so the raw pointers in classByName and
    // classOf stay valid when the vector grows.
    prog->classes.push_back(std::move(info));
}

// Resolves the parent and interface names to ClassInfo pointers. It needs the whole set of classes
// declared, since a parent may come later in the source.
void Compiler::linkClass(const ClassDecl &c)
{
    ClassInfo *info = mutableClass(c);
    if (!c.parent.isEmpty()) {
        const ClassInfo *p = classByName.value(c.parent.toLower());
        if (!p || p->isInterface || c.isInterface)
            fail(BadInheritance, c.parentLine, QStringLiteral("Cannot inherit from \"%1\"").arg(c.parent));
        // Walks up from the new parent before the link is made. If A already inherits from B and B
        // now names A, the walk goes A, then B, which is info, and fails. Testing before linking
        // keeps the parent chains free of loops, and the other walks over parent rely on that to
        // end.
        for (const ClassInfo *q = p; q; q = q->parent)
            if (q == info)
                fail(BadInheritance, c.parentLine, QStringLiteral("\"%1\" inherits from itself").arg(c.name));
        info->parent = p;
    }
    for (const QString &i : c.interfaces) {
        const ClassInfo *p = classByName.value(i.toLower());
        if (!p || !p->isInterface)
            fail(BadInheritance, c.line, QStringLiteral("\"%1\" is not an interface").arg(i));
        info->interfaces.push_back(p);
    }
}

// Sorts the declarations so that a parent comes before its subclasses, by depth-first visits. With
// C inheriting B, B inheriting A, and the source order C, A, B, visiting C goes up to A first and
// the result is A, B, C. The parents must be in decls too, because visit finds their declarations
// through declOf.
std::vector<const ClassDecl *> Compiler::orderedClasses(const std::vector<std::pair<const ClassDecl *, ModuleSym *>> &decls)
{
    std::vector<const ClassDecl *> out;
    QSet<const ClassDecl *> done;
    QHash<const ClassInfo *, const ClassDecl *> declOf;
    for (auto &[d, m] : decls)
        declOf.insert(classOf.value(d), d);
    std::function<void(const ClassDecl *)> visit = [&](const ClassDecl *d) {
        if (done.contains(d))
            return;
        done.insert(d);
        if (const ClassInfo *p = classOf.value(d)->parent)
            visit(declOf.value(p));
        // Appended after the visit to the parent; doing it earlier would turn the order round.
        out.push_back(d);
    };
    for (auto &[d, m] : decls)
        visit(d);
    return out;
}

// Fields and methods, the parent's first (the parent is built before).
void Compiler::buildClass(const ClassDecl &c)
{
    ClassInfo *info = mutableClass(c);
    // The copied fields come first, so a field keeps the same index in the subclass as in the
    // parent, and an index found through the parent's type also works on a subclass object.
    if (info->parent) {
        info->fields = info->parent->fields;
        info->methods = info->parent->methods;
        info->constructors = info->parent->constructors;
    }
    for (const FieldDecl &f : c.fields) {
        // A class constant takes no field slot. It goes to classConsts under its own class and is
        // not copied to subclasses, which is why lookupVar walks the parents for it.
        if (f.isConst) {
            VarSym s;
            s.where = VarSym::Const;
            s.access = f.access;
            TypeRef t;
            s.constIndex = constant(*f.var.init, t);
            s.type = f.var.type.present() ? resolveType(f.var.type) : t;
            if (f.var.type.present())
                requireAssignable(t, s.type, f.var.line);
            classConsts[info].insert(f.var.name.toLower(), s);
            continue;
        }
        // Fails only if the field of that name was declared by this same class; a name that
        // matches an inherited field gets a new slot of its own.
        if (info->fieldIndex(f.var.name.toLower()) >= 0 && info->fields[size_t(info->fieldIndex(f.var.name.toLower()))].declaredIn == info)
            fail(DuplicateDeclaration, f.var.line, QStringLiteral("\"%1\" is already declared").arg(f.var.name));
        FieldInfo fi;
        fi.name = f.var.name;
        fi.access = f.access;
        fi.declaredIn = info;
        if (f.var.asNew) {
            fi.type = resolveType(f.var.type);
        } else if (f.var.type.present()) {
            fi.type = resolveType(f.var.type);
            // The array mark can stand on the variable's name instead of its type, and either one
            // makes the field an array.
            if (f.var.arrayDecl)
                fi.type.array = true;
        } else {
            fail(SyntaxError, f.var.line, QStringLiteral("\"%1\" needs a type (\"As\")").arg(f.var.name));
        }
        info->fields.push_back(fi);
    }
    if (info == prog->runtimeException) {
        // Hidden: the line an exception was first raised at (plus 1), and the native exception.
        FieldInfo hidden;
        hidden.type = T(TypeKind::Integer);
        hidden.access = Access::Private;
        hidden.declaredIn = info;
        // Pushed twice for two neighbouring slots after the class's own fields. Subclasses copy
        // them with the rest and so have them at the same indices.
        info->fields.push_back(hidden);
        info->fields.push_back(hidden);
    }
    bool ownConstructor = false;
    for (const FuncDecl &m : c.methods) {
        const bool isCtor = m.name.compare(QLatin1String("constructor"), Qt::CaseInsensitive) == 0;
        if (isCtor && m.isFunction)
            fail(NotValidHere, m.line, QStringLiteral("A Constructor is a Sub"));
        // declareFunction touches its table only for module methods, so a throwaway one is enough
        // here; duplicates within a class are found below.
        QHash<QString, QList<int>> dummy;
        const int fn = declareFunction(m, info, nullptr, dummy, c.isInterface);
        // The id comes from the lower-cased name, so an override may be spelled in a different
        // case from the method it replaces.
        const int id = nameId(m.name);
        QList<int> &list = info->methods[id];
        // The list holds inherited and own overloads of this name. It is walked from the end so
        // that removeAt does not shift the entries still to be looked at.
        for (qsizetype i = list.size() - 1; i >= 0; --i) {
            const Function &old = prog->functions[size_t(list[i])];
            if (sameSignature(old, prog->functions[size_t(fn)])) {
                if (old.owner == info)
                    fail(DuplicateDeclaration, m.line, QStringLiteral("\"%1\" is already declared").arg(m.name));
                // Callers compiled against the parent rely on its result type, so an override may
                // not change it, nor turn a Sub into a Function.
                if (!(old.result == prog->functions[size_t(fn)].result) || old.isFunction != prog->functions[size_t(fn)].isFunction)
                    fail(TypeMismatch, m.line, QStringLiteral("\"%1\" must give the same type as the method it overrides").arg(m.name));
                list.removeAt(i);
            }
        }
        // The class's own method goes in front of the inherited overloads that are left.
        list.prepend(fn);
        if (isCtor) {
            // The first constructor of the class's own drops the inherited ones. A parent with two
            // constructors and a subclass declaring one leaves the subclass with one; a subclass
            // declaring none keeps both.
            if (!ownConstructor)
                info->constructors.clear();
            ownConstructor = true;
            info->constructors.append(fn);
        }
    }
}

// Looks for each interface method in the class's finished method table, so an implementation
// inherited from a parent counts. It can run only after buildClass has filled both the class and
// the interface.
void Compiler::checkInterfaces(const ClassDecl &c)
{
    const ClassInfo *info = classOf.value(&c);
    for (const ClassInfo *i : info->interfaces)
        for (auto it = i->methods.begin(); it != i->methods.end(); ++it)
            for (int fn : it.value()) {
                const Function &want = prog->functions[size_t(fn)];
                bool found = false;
                // The result type must be equal, not merely assignable, and a method that itself
                // belongs to an interface is not an implementation.
                for (int have : info->methods.value(it.key()))
                    if (sameSignature(prog->functions[size_t(have)], want) && prog->functions[size_t(have)].result == want.result
                        && !prog->functions[size_t(have)].owner->isInterface)
                        found = true;
                if (!found)
                    fail(InterfaceNotImplemented, c.line,
                         QStringLiteral("\"%1\" does not implement %2.%3").arg(c.name, i->name, want.name));
            }
}

// Creates the Function with its checked parameters, queues its body, and returns its index in
// prog->functions. With cls set it is a class method, and the caller does the overload
// bookkeeping; without it, table receives the overload.
int Compiler::declareFunction(const FuncDecl &f, ClassInfo *cls, ModuleSym *module, QHash<QString, QList<int>> &table,
                              bool bodyless)
{
    Function fn;
    fn.name = f.name;
    fn.isMethod = cls != nullptr;
    fn.isFunction = f.isFunction;
    fn.owner = cls;
    fn.access = f.access;
    // A Sub gets the Nil type as its result, which is how expr notices a call that gives no value.
    fn.result = f.isFunction ? resolveType(f.result) : T(TypeKind::Nil);
    bool extends = false;
    QSet<QString> seen;
    for (size_t i = 0; i < f.params.size(); ++i) {
        const Param &p = f.params[i];
        ParamInfo pi;
        pi.name = p.name;
        pi.type = resolveType(p.type);
        pi.byRef = p.byRef;
        pi.optional = p.optional;
        pi.paramArray = p.paramArray;
        if (seen.contains(p.name.toLower()))
            fail(DuplicateDeclaration, p.line, QStringLiteral("\"%1\" is already declared").arg(p.name));
        seen.insert(p.name.toLower());
        if (p.paramArray) {
            if (i + 1 != f.params.size() || p.byRef || pi.type.array)
                fail(BadParameterList, p.line, QStringLiteral("ParamArray must be the last parameter"));
            // The type kept for a ParamArray is that of one element, as written.
            pi.type.array = false;
        }
        if (p.extends) {
            // A class method has Self as its receiver already, so Extends is accepted only in
            // modules.
            if (i != 0 || cls)
                fail(BadParameterList, p.line, QStringLiteral("Extends must be the first parameter of a module method"));
            extends = true;
        }
        if (p.assigns && i + 1 != f.params.size())
            fail(BadParameterList, p.line, QStringLiteral("Assigns must be the last parameter"));
        if (p.optional) {
            if (p.byRef)
                fail(BadParameterList, p.line, QStringLiteral("An Optional parameter cannot be ByRef"));
            if (p.def) {
                TypeRef t;
                const int c = constant(*p.def, t);
                requireAssignable(t, pi.type, p.line);
                // The default is folded and converted once, here. For an Optional parameter As
                // Double with default 1, the Integer 1 is converted to Double before it is stored.
                pi.defaultConst = addConst(convertConst(prog->constants[size_t(c)], pi.type, p.line));
            } else {
                // Optional without a written default gets the default value of its type, so an
                // optional parameter has a constant to use in either case.
                pi.defaultConst = addConst(defaultValue(pi.type));
            }
        } else if (!fn.params.empty() && fn.params.back().optional && !p.paramArray) {
            // A ParamArray is the one kind of parameter that may follow an Optional one without
            // being Optional.
            fail(BadParameterList, p.line, QStringLiteral("Parameters after an Optional one must be Optional"));
        }
        if (p.byRef)
            fn.hasByRef = true;
        fn.params.push_back(pi);
    }
    // Appending can move the whole vector, so a Function reference taken earlier is no longer
    // valid after this; hence the index.
    prog->functions.push_back(std::move(fn));
    const int index = int(prog->functions.size()) - 1;
    if (!cls) {
        QList<int> &list = table[f.name.toLower()];
        // The new index joins the list after the loop, so the function is not compared with
        // itself.
        for (int other : list)
            if (sameSignature(prog->functions[size_t(other)], prog->functions[size_t(index)]))
                fail(DuplicateDeclaration, f.line, QStringLiteral("\"%1\" is already declared").arg(f.name));
        list.append(index);
        // Extension methods are also listed across modules by name, where memberCall finds them
        // for a receiver.
        if (extends)
            extensions[f.name.toLower()].append(index);
    }
    // The queue keeps a pointer to the declaration, which must therefore outlive the compiling of
    // the bodies. Interface methods have no body to queue.
    if (!bodyless)
        pending.push_back({&f, index, cls, module});
    assignsFunctions.insert(index, !f.params.empty() && f.params.back().assigns);
    return index;
}

// Turns a module's fields into constants or global slots. An initial value must fold to a
// constant, since it is recorded in moduleInits as a constant index.
void Compiler::declareModuleFields(const ModuleDecl &m, ModuleSym *ms)
{
    FnCtx ctx; // module initialisers run in the main text, at its start
    for (const FieldDecl &f : m.fields) {
        const QString key = f.var.name.toLower();
        // Variables and methods of a module share one set of names.
        if (ms->vars.contains(key) || ms->funcs.contains(key))
            fail(DuplicateDeclaration, f.var.line, QStringLiteral("\"%1\" is already declared").arg(f.var.name));
        VarSym s;
        s.access = f.access;
        if (f.isConst) {
            TypeRef t;
            s.where = VarSym::Const;
            s.constIndex = constant(*f.var.init, t);
            s.type = f.var.type.present() ? resolveType(f.var.type) : t;
            requireAssignable(t, s.type, f.var.line);
            // A written type wins over the folded one, so the constant is converted and
            // s.constIndex moves to the converted copy.
            if (f.var.type.present())
                s.constIndex = addConst(convertConst(prog->constants[size_t(s.constIndex)], s.type, f.var.line));
        } else {
            s.where = VarSym::Global;
            s.slot = newGlobal();
            if (f.var.init && !f.var.type.present()) {
                TypeRef t;
                const int c = constant(*f.var.init, t);
                s.type = t;
                // Without a written type the variable takes the type of its initial value, and no
                // conversion is needed.
                moduleInits.push_back({s.slot, c, {}});
            } else {
                s.type = resolveType(f.var.type);
                if (f.var.arrayDecl)
                    s.type.array = true;
                if (f.var.init) {
                    TypeRef t;
                    const int c = constant(*f.var.init, t);
                    requireAssignable(t, s.type, f.var.line);
                    moduleInits.push_back({s.slot, addConst(convertConst(prog->constants[size_t(c)], s.type, f.var.line)), {}});
                } else {
                    // Here -1 says there is no constant, and the entry carries the type instead;
                    // the entries with a constant leave the type empty.
                    moduleInits.push_back({s.slot, -1, s.type});
                }
            }
        }
        // newGlobal reserved the slot before the type was known, so the type is filled in now.
        if (s.where == VarSym::Global)
            prog->globalTypes[size_t(s.slot)] = s.type;
        ms->vars.insert(key, s);
    }
}

// Turns an error thrown by convert into a compile error at the given line, so a default or
// constant that cannot be converted is reported where it is written.
Value Compiler::convertConst(const Value &v, const TypeRef &t, int atLine)
{
    try {
        return convert(v, t);
    } catch (const ScriptError &e) {
        fail(TypeMismatch, atLine, e.message);
    }
}

// Folds the expression and stores the result as a new program constant. The type comes back
// through the second parameter.
int Compiler::constant(const Expr &e, TypeRef &type)
{
    Value v = constValue(e, type);
    return addConst(std::move(v));
}

// Evaluates an expression at compile time by recursion. For 2 + 3 * 4 the right side folds to 12
// first and the addition then gives 14. An expression kind without a case, or a name that is not a
// constant, ends in ConstantRequired below.
Value Compiler::constValue(const Expr &e, TypeRef &type)
{
    try {
        switch (e.kind) {
        case Expr::Integer: type = T(TypeKind::Integer); return Value::integer(e.integer);
        case Expr::Double: type = T(TypeKind::Double); return Value::real(e.real);
        case Expr::String: type = T(TypeKind::String); return Value::string(e.text);
        case Expr::Boolean: type = T(TypeKind::Boolean); return Value::boolean(e.boolean);
        case Expr::Color: type = T(TypeKind::Color); return Value::color(quint32(e.integer));
        case Expr::Nil: type = T(TypeKind::Nil); return Value();
        case Expr::Name: {
            std::optional<VarSym> v;
            // lookupVar reads the function context, so without one only the globals can be
            // searched.
            if (fx)
                v = lookupVar(e.name, e.line);
            else if (auto g = globals.find(e.name.toLower()); g != globals.end())
                v = *g;
            if (v && v->where == VarSym::Const) {
                type = v->type;
                return prog->constants[size_t(v->constIndex)];
            }
            break;
        }
        case Expr::Unary: {
            TypeRef t;
            Value a = constValue(*e.a, t);
            type = t;
            return e.name == QLatin1String("-") ? negate(a) : logicalNot(a);
        }
        case Expr::Binary: {
            TypeRef ta, tb;
            Value a = constValue(*e.a, ta);
            Value b = constValue(*e.b, tb);
            const Op op = binaryOp(e.name);
            Value r;
            // Both operands have been evaluated by now, so And and Or do not short-circuit in a
            // constant as they do in binaryExpr.
            if (op == Op::Eq || op == Op::Ne || op == Op::Lt || op == Op::Gt || op == Op::Le || op == Op::Ge)
                r = Value::boolean(relation(op, a, b));
            else if (op == Op::And || op == Op::Or || op == Op::Xor)
                r = logical(op, a, b);
            else
                r = arithmetic(op, a, b);
            // The type is read from the computed value, not worked out from the operand types.
            type = valueType(r);
            return r;
        }
        default:
            break;
        }
    } catch (const ScriptError &err) {
        fail(TypeMismatch, e.line, err.message);
    }
    fail(ConstantRequired, e.line, QStringLiteral("A constant value is required here"));
}

TypeRef Compiler::valueType(const Value &v)
{
    switch (v.kind) {
    case Kind::Boolean: return T(TypeKind::Boolean);
    case Kind::Integer: return T(TypeKind::Integer);
    case Kind::Single: return T(TypeKind::Single);
    case Kind::Double: return T(TypeKind::Double);
    case Kind::Color: return T(TypeKind::Color);
    case Kind::String: return T(TypeKind::String);
    case Kind::Nil: return T(TypeKind::Nil);
    default: return T(TypeKind::Variant);
    }
}

// The word operators are listed in lower case, so the name must arrive lower-cased. An unknown
// name gives Nop.
Op Compiler::binaryOp(const QString &n)
{
    static const QHash<QString, Op> ops = {
        {"+", Op::Add}, {"-", Op::Sub}, {"*", Op::Mul}, {"/", Op::Div}, {"\\", Op::IntDiv}, {"mod", Op::Mod},
        {"^", Op::Pow}, {"=", Op::Eq}, {"<>", Op::Ne}, {"<", Op::Lt}, {">", Op::Gt}, {"<=", Op::Le},
        {">=", Op::Ge}, {"and", Op::And}, {"or", Op::Or}, {"xor", Op::Xor}};
    return ops.value(n, Op::Nop);
}

// The type is appended and the counter raised together, so a slot number is also the index into
// globalTypes.
int Compiler::newGlobal(TypeRef type)
{
    prog->globalTypes.push_back(type);
    return prog->globals++;
}

// Adds a name to the innermost scope, or to globals when at global scope, where functions can see
// it too.
void Compiler::declare(const QString &name, VarSym s, int atLine)
{
    const QString key = name.toLower();
    // Only the innermost scope is checked, so an inner block may reuse a name from an outer one
    // and hide it.
    auto &scope = fx->scopes.back();
    if (scope.contains(key))
        fail(DuplicateDeclaration, atLine, QStringLiteral("\"%1\" is already declared").arg(name));
    if (atGlobalScope() && globals.contains(key))
        fail(DuplicateDeclaration, atLine, QStringLiteral("\"%1\" is already declared").arg(name));
    if (atGlobalScope())
        globals.insert(key, s);
    else
        scope.insert(key, s);
}

// A variable in sight: locals innermost first, Self's fields, the module's members, globals.
std::optional<VarSym> Compiler::lookupVar(const QString &name, int atLine)
{
    const QString key = name.toLower();
    for (auto it = fx->scopes.rbegin(); it != fx->scopes.rend(); ++it)
        if (auto f = it->find(key); f != it->end())
            return *f;
    if (fx->cls) {
        // Constants are kept under the class that declared them, so the nearest class up the chain
        // wins.
        for (const ClassInfo *c = fx->cls; c; c = c->parent)
            if (classConsts.value(c).contains(key))
                return classConsts.value(c).value(key);
        const int idx = fx->cls->fieldIndex(key);
        if (idx >= 0) {
            const FieldInfo &f = fx->cls->fields[size_t(idx)];
            // An inherited Private field is an error here; the search does not go on to a module
            // variable or global of the same name.
            checkAccess(f.access, f.declaredIn, name, atLine);
            VarSym s;
            s.where = VarSym::Field;
            s.slot = idx;
            s.type = f.type;
            return s;
        }
    }
    if (fx->module)
        if (auto f = fx->module->vars.find(key); f != fx->module->vars.end())
            return *f;
    if (auto f = globals.find(key); f != globals.end())
        return *f;
    // No error is raised, because the caller may still find a function or module of that name.
    return std::nullopt;
}

// Private admits code of the declaring class alone, Protected also that of its subclasses. If B
// inherits from A, a method of B may use A's Protected members but not its Private ones.
void Compiler::checkAccess(Access a, const ClassInfo *declaredIn, const QString &name, int atLine)
{
    if (a == Access::Public)
        return;
    // Code outside a class has no fx->cls and so fails both tests.
    const bool ok = fx->cls && (a == Access::Private ? fx->cls == declaredIn : fx->cls->isA(declaredIn));
    if (!ok)
        fail(NotAccessible, atLine, QStringLiteral("\"%1\" is %2").arg(name, a == Access::Private ? "Private" : "Protected"));
}

} // namespace Script::compiling
