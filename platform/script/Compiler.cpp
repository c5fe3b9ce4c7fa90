#include "platform/script/Compiler.h"

#include "platform/script/CompileError.h"
#include "platform/script/Library.h"
#include "platform/script/Operations.h"
#include "platform/script/Parser.h"

#include <QSet>

#include <functional>

#include <algorithm>

namespace Script {

namespace {

const char *const preludeText = R"(
Class RuntimeException
  Public Message As String
  Public ErrorNumber As Integer
  Sub Constructor(Optional message As String = "", Optional errorNumber As Integer = 0)
    Self.Message = message
    Self.ErrorNumber = errorNumber
  End Sub
End Class
Class NilObjectException Inherits RuntimeException
End Class
Class OutOfBoundsException Inherits RuntimeException
End Class
Class TypeMismatchException Inherits RuntimeException
End Class
Class KeyNotFoundException Inherits RuntimeException
End Class
Class StackOverflowException Inherits RuntimeException
End Class
Class UnsupportedOperationException Inherits RuntimeException
End Class
Class DivideByZeroException Inherits RuntimeException
End Class
)";

constexpr int MaxSlots = 65000;

TypeRef T(TypeKind k) { return TypeRef::of(k); }

struct VarSym {
    enum Where { Local, Global, Field, Const };
    Where where = Local;
    int slot = 0;
    TypeRef type;
    int constIndex = -1;
    Access access = Access::Public;
    const ClassInfo *declaredIn = nullptr;
};

struct ModuleSym {
    QString name;
    QHash<QString, VarSym> vars;
    QHash<QString, QList<int>> funcs;
};

struct LoopCtx {
    QString kind; // "for", "while", "do"
    std::vector<int> exits;
    size_t finallyDepth = 0;
};

struct FnCtx {
    int fn = -1;
    std::vector<QHash<QString, VarSym>> scopes;
    std::vector<LoopCtx> loops;
    struct Finally {
        const Block *body;
        size_t scopes; // the names in sight at the Try
    };
    std::vector<Finally> finallies;
    int depth = 0;
    int maxDepth = 0;
    const ClassInfo *cls = nullptr;
    ModuleSym *module = nullptr;
    bool isMain = false;
};

class Compiler {
public:
    Compiler(const ContextBinding &c) : context(c), prog(std::make_unique<Program>()) {}

    std::unique_ptr<Program> run(const ProgramAst &prelude, const ProgramAst &script)
    {
        emptyString = addConst(Value::string(QString()));
        // Declarations: classes of both texts, then modules, then signatures.
        std::vector<std::pair<const ClassDecl *, ModuleSym *>> classDecls;
        for (const ClassDecl &c : prelude.classes)
            classDecls.push_back({&c, nullptr});
        for (const ClassDecl &c : script.classes)
            classDecls.push_back({&c, nullptr});
        for (const ModuleDecl &m : script.modules) {
            const QString key = m.name.toLower();
            if (modules.contains(key) || classByName.contains(key))
                fail(DuplicateDeclaration, m.line, QStringLiteral("\"%1\" is already declared").arg(m.name));
            auto sym = std::make_unique<ModuleSym>();
            sym->name = m.name;
            ModuleSym *ms = sym.get();
            modules.insert(key, ms);
            moduleStore.push_back(std::move(sym));
            for (const ClassDecl &c : m.classes)
                classDecls.push_back({&c, ms});
        }
        for (auto &[decl, mod] : classDecls)
            declareClass(*decl);
        for (auto &[decl, mod] : classDecls)
            linkClass(*decl);
        prog->runtimeException = prog->classNamed(QStringLiteral("RuntimeException"));
        prog->nilObjectException = prog->classNamed(QStringLiteral("NilObjectException"));
        prog->outOfBoundsException = prog->classNamed(QStringLiteral("OutOfBoundsException"));
        prog->typeMismatchException = prog->classNamed(QStringLiteral("TypeMismatchException"));
        prog->stackOverflowException = prog->classNamed(QStringLiteral("StackOverflowException"));
        for (const ClassDecl *c : orderedClasses(classDecls))
            buildClass(*c);

        for (const FuncDecl &f : script.funcs)
            declareFunction(f, nullptr, nullptr, globalFuncs);
        for (const ModuleDecl &m : script.modules) {
            ModuleSym *ms = modules.value(m.name.toLower());
            for (const FuncDecl &f : m.funcs)
                declareFunction(f, nullptr, ms, ms->funcs);
        }
        for (const ModuleDecl &m : script.modules)
            declareModuleFields(m, modules.value(m.name.toLower()));
        for (auto &[decl, mod] : classDecls)
            checkInterfaces(*decl);

        // Bodies: the main text first, so its top-level declarations are known to every Sub.
        Function mainFn;
        mainFn.name = QStringLiteral("(main)");
        prog->functions.push_back(std::move(mainFn));
        prog->main = int(prog->functions.size()) - 1;
        {
            FnCtx ctx;
            ctx.fn = prog->main;
            ctx.isMain = true;
            ctx.scopes.emplace_back();
            fx = &ctx;
            block(script.main, false);
            gen(Op::PushNil);
            gen(Op::Return);
            finishFunction();
            fx = nullptr;
        }
        for (const PendingBody &p : pending)
            body(p);
        for (auto &[decl, mod] : classDecls)
            buildInitFunction(*decl);
        patchInits();
        if (prog->globals > MaxSlots)
            fail(TooDeeplyNested, 0, QStringLiteral("Too many variables"));
        return std::move(prog);
    }

private:
    struct PendingBody {
        const FuncDecl *decl;
        int fn;
        const ClassInfo *cls;
        ModuleSym *module;
    };

    [[noreturn]] void fail(int number, int line, const QString &message) const
    {
        throw CompileError{number, line, message};
    }

    int nameId(const QString &name)
    {
        const QString l = name.toLower();
        auto it = nameIds.find(l);
        if (it != nameIds.end())
            return *it;
        const int id = int(prog->names.size());
        prog->names.append(l);
        nameIds.insert(l, id);
        return id;
    }
    int addConst(Value v)
    {
        prog->constants.push_back(std::move(v));
        return int(prog->constants.size()) - 1;
    }
    int typeIndex(const TypeRef &t)
    {
        for (size_t i = 0; i < prog->types.size(); ++i)
            if (prog->types[i] == t)
                return int(i);
        prog->types.push_back(t);
        return int(prog->types.size()) - 1;
    }

    // ---- types ----

    TypeRef resolveType(const TypeSpec &s)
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
            t = T(TypeKind::Object);
            t.cls = c;
        } else
            fail(UnknownType, s.line, QStringLiteral("Unknown type \"%1\"").arg(s.name));
        t.array = s.array;
        return t;
    }

    static bool assignable(const TypeRef &from, const TypeRef &to)
    {
        if (to.isVariant() || from.isVariant())
            return true;
        if (from.kind == TypeKind::Nil && !from.array)
            return to.array || to.kind == TypeKind::Object;
        if (to.array != from.array)
            return !to.array && to.kind == TypeKind::Object && !to.cls; // an array is an Object
        if (to.kind == TypeKind::Object && from.kind == TypeKind::Object)
            return !to.cls || !from.cls || from.cls->isA(to.cls) || (!to.array && to.cls->isA(from.cls));
        if (to.array)
            return from.kind == to.kind || to.kind == TypeKind::Variant;
        if (from.isNumeric() && to.isNumeric())
            return true;
        return from.kind == to.kind;
    }

    void requireAssignable(const TypeRef &from, const TypeRef &to, int line)
    {
        if (!assignable(from, to))
            fail(TypeMismatch, line, QStringLiteral("Type mismatch: %1 where %2 is expected").arg(typeName(from), typeName(to)));
    }
    // Converts the value on the stack for a store of type to.
    void coerce(const TypeRef &from, const TypeRef &to, int line)
    {
        requireAssignable(from, to, line);
        if (to.isVariant() || from == to)
            return;
        if (from.kind == TypeKind::Nil && !from.array)
            return;
        if (to.kind == TypeKind::Object && !to.cls && !to.array)
            return;
        gen(Op::Convert, typeIndex(to));
    }

    // ---- classes ----

    void declareClass(const ClassDecl &c)
    {
        const QString key = c.name.toLower();
        if (classByName.contains(key) || modules.contains(key))
            fail(DuplicateDeclaration, c.line, QStringLiteral("\"%1\" is already declared").arg(c.name));
        auto info = std::make_unique<ClassInfo>();
        info->name = c.name;
        info->id = int(prog->classes.size());
        info->isInterface = c.isInterface;
        classByName.insert(key, info.get());
        classOf.insert(&c, info.get());
        prog->classes.push_back(std::move(info));
    }

    ClassInfo *mutableClass(const ClassDecl &c) { return classOf.value(&c); }

    void linkClass(const ClassDecl &c)
    {
        ClassInfo *info = mutableClass(c);
        if (!c.parent.isEmpty()) {
            const ClassInfo *p = classByName.value(c.parent.toLower());
            if (!p || p->isInterface || c.isInterface)
                fail(BadInheritance, c.parentLine, QStringLiteral("Cannot inherit from \"%1\"").arg(c.parent));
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

    std::vector<const ClassDecl *> orderedClasses(const std::vector<std::pair<const ClassDecl *, ModuleSym *>> &decls)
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
            out.push_back(d);
        };
        for (auto &[d, m] : decls)
            visit(d);
        return out;
    }

    // Fields and methods, the parent's first (the parent is built before).
    void buildClass(const ClassDecl &c)
    {
        ClassInfo *info = mutableClass(c);
        if (info->parent) {
            info->fields = info->parent->fields;
            info->methods = info->parent->methods;
            info->constructors = info->parent->constructors;
        }
        for (const FieldDecl &f : c.fields) {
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
            info->fields.push_back(hidden);
            info->fields.push_back(hidden);
        }
        bool ownConstructor = false;
        for (const FuncDecl &m : c.methods) {
            const bool isCtor = m.name.compare(QLatin1String("constructor"), Qt::CaseInsensitive) == 0;
            if (isCtor && m.isFunction)
                fail(NotValidHere, m.line, QStringLiteral("A Constructor is a Sub"));
            QHash<QString, QList<int>> dummy;
            const int fn = declareFunction(m, info, nullptr, dummy, c.isInterface);
            const int id = nameId(m.name);
            QList<int> &list = info->methods[id];
            for (qsizetype i = list.size() - 1; i >= 0; --i) {
                const Function &old = prog->functions[size_t(list[i])];
                if (sameSignature(old, prog->functions[size_t(fn)])) {
                    if (old.owner == info)
                        fail(DuplicateDeclaration, m.line, QStringLiteral("\"%1\" is already declared").arg(m.name));
                    if (!(old.result == prog->functions[size_t(fn)].result) || old.isFunction != prog->functions[size_t(fn)].isFunction)
                        fail(TypeMismatch, m.line, QStringLiteral("\"%1\" must give the same type as the method it overrides").arg(m.name));
                    list.removeAt(i);
                }
            }
            list.prepend(fn);
            if (isCtor) {
                if (!ownConstructor)
                    info->constructors.clear();
                ownConstructor = true;
                info->constructors.append(fn);
            }
        }
    }

    void checkInterfaces(const ClassDecl &c)
    {
        const ClassInfo *info = classOf.value(&c);
        for (const ClassInfo *i : info->interfaces)
            for (auto it = i->methods.begin(); it != i->methods.end(); ++it)
                for (int fn : it.value()) {
                    const Function &want = prog->functions[size_t(fn)];
                    bool found = false;
                    for (int have : info->methods.value(it.key()))
                        if (sameSignature(prog->functions[size_t(have)], want) && prog->functions[size_t(have)].result == want.result
                            && !prog->functions[size_t(have)].owner->isInterface)
                            found = true;
                    if (!found)
                        fail(InterfaceNotImplemented, c.line,
                             QStringLiteral("\"%1\" does not implement %2.%3").arg(c.name, i->name, want.name));
                }
    }

    // ---- functions ----

    int declareFunction(const FuncDecl &f, ClassInfo *cls, ModuleSym *module, QHash<QString, QList<int>> &table,
                        bool bodyless = false)
    {
        Function fn;
        fn.name = f.name;
        fn.isMethod = cls != nullptr;
        fn.isFunction = f.isFunction;
        fn.owner = cls;
        fn.access = f.access;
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
                pi.type.array = false;
            }
            if (p.extends) {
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
                    pi.defaultConst = addConst(convertConst(prog->constants[size_t(c)], pi.type, p.line));
                } else {
                    pi.defaultConst = addConst(defaultValue(pi.type));
                }
            } else if (!fn.params.empty() && fn.params.back().optional && !p.paramArray) {
                fail(BadParameterList, p.line, QStringLiteral("Parameters after an Optional one must be Optional"));
            }
            if (p.byRef)
                fn.hasByRef = true;
            fn.params.push_back(pi);
        }
        prog->functions.push_back(std::move(fn));
        const int index = int(prog->functions.size()) - 1;
        if (!cls) {
            QList<int> &list = table[f.name.toLower()];
            for (int other : list)
                if (sameSignature(prog->functions[size_t(other)], prog->functions[size_t(index)]))
                    fail(DuplicateDeclaration, f.line, QStringLiteral("\"%1\" is already declared").arg(f.name));
            list.append(index);
            if (extends)
                extensions[f.name.toLower()].append(index);
        }
        if (!bodyless)
            pending.push_back({&f, index, cls, module});
        assignsFunctions.insert(index, !f.params.empty() && f.params.back().assigns);
        return index;
    }

    void body(const PendingBody &p)
    {
        FnCtx ctx;
        ctx.fn = p.fn;
        ctx.cls = p.cls;
        ctx.module = p.module;
        ctx.scopes.emplace_back();
        fx = &ctx;
        Function &fn = prog->functions[size_t(p.fn)];
        int slot = 0;
        if (fn.isMethod)
            slot = 1;
        for (size_t i = 0; i < fn.params.size(); ++i) {
            VarSym v;
            v.slot = slot++;
            v.type = fn.params[i].type;
            if (fn.params[i].paramArray)
                v.type.array = true;
            ctx.scopes.back().insert(fn.params[i].name.toLower(), v);
        }
        locals = slot;
        line = p.decl->line;
        block(p.decl->body, false);
        line = p.decl->endLine;
        if (fn.isFunction) {
            emitDefault(prog->functions[size_t(p.fn)].result);
        } else {
            gen(Op::PushNil);
        }
        gen(Op::Return);
        finishFunction();
        fx = nullptr;
    }

    void finishFunction()
    {
        Function &fn = prog->functions[size_t(fx->fn)];
        fn.locals = std::max(fn.locals, locals);
        fn.maxStack = fx->maxDepth + 4;
        if (fn.locals > MaxSlots)
            fail(TooDeeplyNested, line, QStringLiteral("Too many variables in %1").arg(fn.name));
        locals = 0;
    }

    void declareModuleFields(const ModuleDecl &m, ModuleSym *ms)
    {
        FnCtx ctx; // module initialisers run in the main text, at its start
        for (const FieldDecl &f : m.fields) {
            const QString key = f.var.name.toLower();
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
                if (f.var.type.present())
                    s.constIndex = addConst(convertConst(prog->constants[size_t(s.constIndex)], s.type, f.var.line));
            } else {
                s.where = VarSym::Global;
                s.slot = newGlobal();
                if (f.var.init && !f.var.type.present()) {
                    TypeRef t;
                    const int c = constant(*f.var.init, t);
                    s.type = t;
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
                        moduleInits.push_back({s.slot, -1, s.type});
                    }
                }
            }
            if (s.where == VarSym::Global)
                prog->globalTypes[size_t(s.slot)] = s.type;
            ms->vars.insert(key, s);
        }
    }

    Value convertConst(const Value &v, const TypeRef &t, int atLine)
    {
        try {
            return convert(v, t);
        } catch (const ScriptError &e) {
            fail(TypeMismatch, atLine, e.message);
        }
    }

    void buildInitFunction(const ClassDecl &c)
    {
        ClassInfo *info = mutableClass(c);
        const int parentInit = info->parent ? info->parent->initFunction : -1;
        bool any = false;
        for (const FieldDecl &f : c.fields)
            if (!f.isConst && (f.var.init || f.var.asNew))
                any = true;
        if (!any) {
            info->initFunction = parentInit;
            return;
        }
        Function fn;
        fn.name = c.name + QStringLiteral(".(init)");
        fn.isMethod = true;
        fn.owner = info;
        prog->functions.push_back(std::move(fn));
        const int index = int(prog->functions.size()) - 1;
        FnCtx ctx;
        ctx.fn = index;
        ctx.cls = info;
        ctx.scopes.emplace_back();
        fx = &ctx;
        locals = 1;
        if (parentInit >= 0) {
            gen(Op::LoadLocal, 0);
            gen(Op::Call, parentInit, 1);
            gen(Op::Pop);
        }
        for (const FieldDecl &f : c.fields) {
            if (f.isConst || !(f.var.init || f.var.asNew))
                continue;
            line = f.var.line;
            const int idx = info->fieldIndex(f.var.name.toLower());
            const TypeRef type = info->fields[size_t(idx)].type;
            if (f.var.asNew)
                newObject(f.var.type.name, f.var.newArgs, f.var.line);
            else
                coerce(expr(*f.var.init), type, f.var.line);
            gen(Op::StoreSelfField, idx);
        }
        gen(Op::PushNil);
        gen(Op::Return);
        finishFunction();
        fx = nullptr;
        info->initFunction = index;
    }

    // ---- emitting ----

    int gen(Op op, int a = 0, int b = 0, int c = 0, int x = 0, int g = 0)
    {
        Function &fn = prog->functions[size_t(fx->fn)];
        if (b < 0 || b > 65535)
            fail(TooDeeplyNested, line, QStringLiteral("Too many arguments or variables"));
        Instr in;
        in.op = op;
        in.a = a;
        in.b = quint16(b);
        in.c = c;
        in.x = quint8(x);
        in.g = quint8(g);
        fn.code.push_back(in);
        fn.lines.push_back(line);
        int effect = 0;
        switch (op) {
        case Op::PushInt: case Op::PushConst: case Op::PushNil: case Op::PushBool: case Op::Dup:
        case Op::LoadLocal: case Op::LoadGlobal: case Op::LoadSelfField: case Op::New: case Op::CatchMatch:
            effect = 1;
            break;
        case Op::Pop: case Op::StoreLocal: case Op::StoreGlobal: case Op::StoreSelfField: case Op::JumpFalse:
        case Op::JumpTrue: case Op::Raise: case Op::Print: case Op::AndJump: case Op::OrJump: case Op::Return:
        case Op::Index:
            effect = -1;
            break;
        case Op::SetField: case Op::SetMember: case Op::ReDim: effect = -2; break;
        case Op::SetIndex: effect = -3; break;
        case Op::Add: case Op::Sub: case Op::Mul: case Op::Div: case Op::IntDiv: case Op::Mod: case Op::Pow:
        case Op::Eq: case Op::Ne: case Op::Lt: case Op::Gt: case Op::Le: case Op::Ge: case Op::And: case Op::Or:
        case Op::Xor: case Op::AddI: case Op::SubI: case Op::MulI: case Op::IntDivI: case Op::ModI: case Op::EqI:
        case Op::NeI: case Op::LtI: case Op::GtI: case Op::LeI: case Op::GeI: case Op::Concat:
            effect = -1;
            break;
        case Op::ForEachNext: effect = 1; break;
        case Op::Call: case Op::CallContext: effect = 1 - b + (x ? c : 0); break;
        case Op::CallLibrary: case Op::ArrayLiteral: effect = 1 - b; break;
        case Op::CallMethod: effect = -b + g; break;
        case Op::CallDynamic: case Op::ArrayCall: effect = -b; break;
        default: break;
        }
        fx->depth += effect;
        fx->maxDepth = std::max(fx->maxDepth, fx->depth);
        if (fx->maxDepth > 60000)
            fail(TooDeeplyNested, line, QStringLiteral("Expression too large"));
        fuse(fn);
        return int(fn.code.size()) - 1;
    }
    // Joins the last instruction with the one before where a fused form exists, unless a jump
    // may land between them.
    void fuse(Function &fn)
    {
        const size_t n = fn.code.size();
        if (n < 2 || labelAt == int(n) - 1)
            return;
        Instr &prev = fn.code[n - 2];
        const Instr &last = fn.code[n - 1];
        const auto isCmp = [](Op o) { return o >= Op::EqI && o <= Op::GeI; };
        Instr fused;
        bool done = false;
        if (prev.op == Op::PushInt) {
            static const QHash<int, Op> withConst = {{int(Op::AddI), Op::AddIK}, {int(Op::SubI), Op::SubIK},
                                                     {int(Op::MulI), Op::MulIK}, {int(Op::IntDivI), Op::IntDivIK},
                                                     {int(Op::ModI), Op::ModIK}};
            if (withConst.contains(int(last.op))) {
                fused.op = withConst.value(int(last.op));
                fused.a = prev.a;
                done = true;
            } else if (isCmp(last.op)) {
                fused.op = Op::CmpIK;
                fused.x = quint8(last.op);
                fused.a = prev.a;
                done = true;
            }
        } else if (last.op == Op::JumpFalse && isCmp(prev.op)) {
            fused.op = Op::JumpCmpI;
            fused.x = quint8(prev.op);
            fused.a = last.a;
            done = true;
        } else if (last.op == Op::JumpFalse && prev.op == Op::CmpIK) {
            fused.op = Op::JumpCmpIK;
            fused.x = prev.x;
            fused.c = prev.a;
            fused.a = last.a;
            done = true;
        }
        if (!done)
            return;
        prev = fused;
        fn.code.pop_back();
        fn.lines.pop_back();
    }
    int here()
    {
        labelAt = int(prog->functions[size_t(fx->fn)].code.size());
        return labelAt;
    }
    void patch(int at, int target) { prog->functions[size_t(fx->fn)].code[size_t(at)].a = target; }

    void emitDefault(const TypeRef &t)
    {
        if (t.array) {
            gen(Op::PushInt, -1);
            gen(Op::NewArray, typeIndex(t.element()));
            return;
        }
        switch (t.kind) {
        case TypeKind::Integer: gen(Op::PushInt, 0); break;
        case TypeKind::Boolean: gen(Op::PushBool, 0); break;
        case TypeKind::String: gen(Op::PushConst, emptyString); break;
        case TypeKind::Single: case TypeKind::Double: case TypeKind::Color: gen(Op::PushConst, addConst(defaultValue(t))); break;
        default: gen(Op::PushNil); break;
        }
    }

    // ---- scopes ----

    int newLocal() { return locals++; }
    int newGlobal(TypeRef type = TypeRef::of(TypeKind::Variant))
    {
        prog->globalTypes.push_back(type);
        return prog->globals++;
    }

    bool atGlobalScope() const { return fx->isMain && fx->scopes.size() == 1; }

    void declare(const QString &name, VarSym s, int atLine)
    {
        const QString key = name.toLower();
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
    std::optional<VarSym> lookupVar(const QString &name, int atLine)
    {
        const QString key = name.toLower();
        for (auto it = fx->scopes.rbegin(); it != fx->scopes.rend(); ++it)
            if (auto f = it->find(key); f != it->end())
                return *f;
        if (fx->cls) {
            for (const ClassInfo *c = fx->cls; c; c = c->parent)
                if (classConsts.value(c).contains(key))
                    return classConsts.value(c).value(key);
            const int idx = fx->cls->fieldIndex(key);
            if (idx >= 0) {
                const FieldInfo &f = fx->cls->fields[size_t(idx)];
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
        return std::nullopt;
    }

    void checkAccess(Access a, const ClassInfo *declaredIn, const QString &name, int atLine)
    {
        if (a == Access::Public)
            return;
        const bool ok = fx->cls && (a == Access::Private ? fx->cls == declaredIn : fx->cls->isA(declaredIn));
        if (!ok)
            fail(NotAccessible, atLine, QStringLiteral("\"%1\" is %2").arg(name, a == Access::Private ? "Private" : "Protected"));
    }

    void loadVar(const VarSym &v)
    {
        switch (v.where) {
        case VarSym::Local: gen(Op::LoadLocal, v.slot); break;
        case VarSym::Global: gen(Op::LoadGlobal, v.slot); break;
        case VarSym::Field: gen(Op::LoadSelfField, v.slot); break;
        case VarSym::Const: gen(Op::PushConst, v.constIndex); break;
        }
    }
    void storeVar(const VarSym &v, const QString &name, int atLine)
    {
        switch (v.where) {
        case VarSym::Local: gen(Op::StoreLocal, v.slot); break;
        case VarSym::Global: gen(Op::StoreGlobal, v.slot); break;
        case VarSym::Field: gen(Op::StoreSelfField, v.slot); break;
        case VarSym::Const: fail(NotAssignable, atLine, QStringLiteral("\"%1\" is a constant").arg(name));
        }
    }

    // ---- constants ----

    int constant(const Expr &e, TypeRef &type)
    {
        Value v = constValue(e, type);
        return addConst(std::move(v));
    }

    Value constValue(const Expr &e, TypeRef &type)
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
                if (op == Op::Eq || op == Op::Ne || op == Op::Lt || op == Op::Gt || op == Op::Le || op == Op::Ge)
                    r = Value::boolean(relation(op, a, b));
                else if (op == Op::And || op == Op::Or || op == Op::Xor)
                    r = logical(op, a, b);
                else
                    r = arithmetic(op, a, b);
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

    static TypeRef valueType(const Value &v)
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

    static Op binaryOp(const QString &n)
    {
        static const QHash<QString, Op> ops = {
            {"+", Op::Add}, {"-", Op::Sub}, {"*", Op::Mul}, {"/", Op::Div}, {"\\", Op::IntDiv}, {"mod", Op::Mod},
            {"^", Op::Pow}, {"=", Op::Eq}, {"<>", Op::Ne}, {"<", Op::Lt}, {">", Op::Gt}, {"<=", Op::Le},
            {">=", Op::Ge}, {"and", Op::And}, {"or", Op::Or}, {"xor", Op::Xor}};
        return ops.value(n, Op::Nop);
    }

    // ---- statements ----

    void block(const Block &b, bool scoped = true)
    {
        if (scoped)
            fx->scopes.emplace_back();
        for (const StmtP &s : b)
            statement(*s);
        if (scoped)
            fx->scopes.pop_back();
    }

    void statement(const Stmt &s)
    {
        line = s.line;
        fx->depth = 0;
        switch (s.kind) {
        case Stmt::Dim: dim(s, false); break;
        case Stmt::Static: dim(s, true); break;
        case Stmt::Const: constStatement(s); break;
        case Stmt::Assign: assign(*s.target, *s.value); break;
        case Stmt::Call: callStatement(*s.value); break;
        case Stmt::If: ifStatement(s); break;
        case Stmt::Select: selectStatement(s); break;
        case Stmt::For: forStatement(s); break;
        case Stmt::ForEach: forEachStatement(s); break;
        case Stmt::While: whileStatement(s); break;
        case Stmt::Do: doStatement(s); break;
        case Stmt::Exit: exitStatement(s); break;
        case Stmt::Return: returnStatement(s); break;
        case Stmt::Try: tryStatement(s); break;
        case Stmt::Raise: {
            const TypeRef t = expr(*s.value);
            requireException(t, s.line);
            gen(Op::Raise);
            break;
        }
        case Stmt::ReDim: {
            const std::optional<VarSym> v = lookupVar(s.target->name, s.line);
            if (!v)
                fail(UndefinedIdentifier, s.line, QStringLiteral("\"%1\" is not declared").arg(s.target->name));
            if (!v->type.array && !v->type.isVariant())
                fail(TypeMismatch, s.line, QStringLiteral("\"%1\" is not an array").arg(s.target->name));
            loadVar(*v);
            coerce(expr(*s.value), T(TypeKind::Integer), s.line);
            gen(Op::ReDim);
            break;
        }
        }
    }

    void requireException(const TypeRef &t, int atLine)
    {
        if (t.isVariant() || (t.kind == TypeKind::Object && !t.array && !t.cls))
            return;
        if (t.kind != TypeKind::Object || t.array || !t.cls || !t.cls->isA(prog->runtimeException))
            fail(ExceptionClassRequired, atLine, QStringLiteral("%1 is not an exception").arg(typeName(t)));
    }

    void dim(const Stmt &s, bool isStatic)
    {
        if (isStatic && fx->isMain && atGlobalScope())
            isStatic = false;
        for (const VarDecl &v : s.vars) {
            line = v.line;
            TypeRef type;
            bool initPushed = false;
            if (v.asNew) {
                type = resolveType(v.type);
            } else if (v.type.present()) {
                type = resolveType(v.type);
                if (v.arrayDecl)
                    type.array = true;
            } else if (v.init && !v.arrayDecl) {
                fx->depth = 0;
                type = expr(*v.init);
                if (type.kind == TypeKind::Nil && !type.array)
                    fail(TypeMismatch, v.line, QStringLiteral("\"%1\" needs a type (\"As\")").arg(v.name));
                initPushed = true;
            } else {
                fail(SyntaxError, v.line, QStringLiteral("\"%1\" needs a type (\"As\")").arg(v.name));
            }
            VarSym sym;
            sym.type = type;
            int skip = -1;
            if (isStatic || atGlobalScope()) {
                sym.where = VarSym::Global;
                sym.slot = newGlobal(type);
            } else {
                sym.slot = newLocal();
            }
            if (isStatic) {
                const int flag = newGlobal(T(TypeKind::Boolean));
                if (initPushed)
                    fail(SyntaxError, v.line, QStringLiteral("A Static needs a type (\"As\")"));
                gen(Op::LoadGlobal, flag);
                skip = gen(Op::JumpTrue);
                gen(Op::PushBool, 1);
                gen(Op::StoreGlobal, flag);
            }
            if (initPushed) {
                // the value is on the stack
            } else if (v.asNew) {
                newObject(v.type.name, v.newArgs, v.line);
            } else if (v.arrayDecl && v.arraySize) {
                if (v.init)
                    fail(SyntaxError, v.line, QStringLiteral("An array with bounds cannot have a value"));
                coerce(expr(*v.arraySize), T(TypeKind::Integer), v.line);
                gen(Op::NewArray, typeIndex(type.element()));
            } else if (v.init) {
                coerce(expr(*v.init), type, v.line);
            } else {
                emitDefault(type);
            }
            storeVar(sym, v.name, v.line);
            if (skip >= 0)
                patch(skip, here());
            declare(v.name, sym, v.line);
        }
    }

    void constStatement(const Stmt &s)
    {
        for (const VarDecl &v : s.vars) {
            TypeRef t;
            VarSym sym;
            sym.where = VarSym::Const;
            sym.constIndex = constant(*v.init, t);
            sym.type = t;
            if (v.type.present()) {
                sym.type = resolveType(v.type);
                requireAssignable(t, sym.type, v.line);
                sym.constIndex = addConst(convertConst(prog->constants[size_t(sym.constIndex)], sym.type, v.line));
            }
            declare(v.name, sym, v.line);
        }
    }

    void ifStatement(const Stmt &s)
    {
        std::vector<int> ends;
        for (size_t i = 0; i < s.conds.size(); ++i) {
            line = s.conds[i]->line;
            condition(*s.conds[i]);
            const int next = gen(Op::JumpFalse);
            block(s.blocks[i]);
            if (i + 1 < s.conds.size() || s.hasElse)
                ends.push_back(gen(Op::Jump));
            patch(next, here());
        }
        if (s.hasElse)
            block(s.elseBlock);
        for (int e : ends)
            patch(e, here());
    }

    void condition(const Expr &e)
    {
        const TypeRef t = expr(e);
        if (!(t.kind == TypeKind::Boolean && !t.array) && !t.isVariant())
            fail(TypeMismatch, e.line, QStringLiteral("Type mismatch: %1 where Boolean is expected").arg(typeName(t)));
    }

    void selectStatement(const Stmt &s)
    {
        const TypeRef st = expr(*s.subject);
        const int slot = newLocal();
        gen(Op::StoreLocal, slot);
        std::vector<int> ends;
        for (const CaseClause &c : s.cases) {
            line = c.line;
            if (c.isElse) {
                block(c.body);
                continue;
            }
            std::vector<int> toBody;
            for (const CaseItem &item : c.items) {
                if (item.kind == CaseItem::Range) {
                    compare(slot, st, Op::Ge, *item.a);
                    const int no = gen(Op::JumpFalse);
                    compare(slot, st, Op::Le, *item.b);
                    toBody.push_back(gen(Op::JumpTrue));
                    patch(no, here());
                } else {
                    compare(slot, st, item.kind == CaseItem::Is ? binaryOp(item.op) : Op::Eq, *item.a);
                    toBody.push_back(gen(Op::JumpTrue));
                }
            }
            const int next = gen(Op::Jump);
            for (int j : toBody)
                patch(j, here());
            block(c.body);
            ends.push_back(gen(Op::Jump));
            patch(next, here());
        }
        for (int e : ends)
            patch(e, here());
    }

    void compare(int slot, const TypeRef &st, Op op, const Expr &rhs)
    {
        gen(Op::LoadLocal, slot);
        const TypeRef rt = expr(rhs);
        relationOp(op, st, rt, rhs.line);
    }

    void pushLoop(const QString &kind)
    {
        LoopCtx l;
        l.kind = kind;
        l.finallyDepth = fx->finallies.size();
        fx->loops.push_back(std::move(l));
    }
    void popLoop()
    {
        for (int e : fx->loops.back().exits)
            patch(e, here());
        fx->loops.pop_back();
    }

    void forStatement(const Stmt &s)
    {
        fx->scopes.emplace_back();
        std::optional<VarSym> counter;
        if (!s.varType.present())
            counter = lookupVar(s.var, s.line);
        if (counter && counter->where != VarSym::Local && counter->where != VarSym::Global)
            fail(NotAssignable, s.line, QStringLiteral("\"%1\" cannot count a For loop").arg(s.var));
        if (!counter) {
            VarSym v;
            v.type = s.varType.present() ? resolveType(s.varType) : T(TypeKind::Integer);
            v.slot = newLocal();
            fx->scopes.back().insert(s.var.toLower(), v);
            counter = v;
        }
        if (!counter->type.isNumeric())
            fail(TypeMismatch, s.line, QStringLiteral("A For loop counts with a number"));
        const TypeRef ct = counter->type;
        coerce(expr(*s.from), ct, s.line);
        storeVar(*counter, s.var, s.line);
        const int limit = newLocal();
        newLocal(); // the step
        coerce(expr(*s.to), ct, s.line);
        gen(Op::StoreLocal, limit);
        if (s.step) {
            coerce(expr(*s.step), ct, s.line);
            if (s.downTo)
                gen(ct.kind == TypeKind::Integer ? Op::NegI : Op::Neg);
        } else {
            gen(Op::PushInt, s.downTo ? -1 : 1);
            coerce(T(TypeKind::Integer), ct, s.line);
        }
        gen(Op::StoreLocal, limit + 1);
        const int global = counter->where == VarSym::Global ? 1 : 0;
        const int prep = gen(Op::ForPrep, 0, counter->slot, limit, 0, global);
        const int top = here();
        pushLoop(QStringLiteral("for"));
        block(s.body);
        line = s.line;
        gen(Op::ForNext, top, counter->slot, limit, 0, global);
        patch(prep, here());
        popLoop();
        fx->scopes.pop_back();
    }

    void forEachStatement(const Stmt &s)
    {
        fx->scopes.emplace_back();
        const TypeRef coll = expr(*s.from);
        if (!coll.array && !coll.isVariant())
            fail(TypeMismatch, s.line, QStringLiteral("For Each needs an array, not %1").arg(typeName(coll)));
        const int arr = newLocal();
        newLocal(); // the index
        gen(Op::StoreLocal, arr);
        gen(Op::PushInt, -1);
        gen(Op::StoreLocal, arr + 1);
        std::optional<VarSym> var;
        if (!s.varType.present())
            var = lookupVar(s.var, s.line);
        if (!var) {
            VarSym v;
            v.type = s.varType.present() ? resolveType(s.varType) : coll.element();
            v.slot = newLocal();
            fx->scopes.back().insert(s.var.toLower(), v);
            var = v;
        }
        const int top = here();
        const int next = gen(Op::ForEachNext, 0, 0, arr);
        coerce(coll.element(), var->type, s.line);
        storeVar(*var, s.var, s.line);
        pushLoop(QStringLiteral("for"));
        block(s.body);
        line = s.line;
        gen(Op::Loop, top);
        patch(next, here());
        popLoop();
        fx->scopes.pop_back();
    }

    void whileStatement(const Stmt &s)
    {
        const int top = here();
        condition(*s.value);
        const int out = gen(Op::JumpFalse);
        pushLoop(QStringLiteral("while"));
        block(s.body);
        line = s.line;
        gen(Op::Loop, top);
        patch(out, here());
        popLoop();
    }

    void doStatement(const Stmt &s)
    {
        const int top = here();
        int out = -1;
        if (s.condAtTop) {
            condition(*s.value);
            out = gen(s.until ? Op::JumpTrue : Op::JumpFalse);
        }
        pushLoop(QStringLiteral("do"));
        block(s.body);
        if (s.condAtEnd) {
            line = s.value->line;
            condition(*s.value);
            out = gen(s.until ? Op::JumpTrue : Op::JumpFalse);
        } else {
            line = s.line;
        }
        gen(Op::Loop, top);
        if (out >= 0)
            patch(out, here());
        popLoop();
    }

    void runFinallies(size_t downTo)
    {
        // Inline the Finally blocks being left, innermost first.
        const std::vector<FnCtx::Finally> saved = fx->finallies;
        const std::vector<QHash<QString, VarSym>> scopes = fx->scopes;
        for (size_t i = saved.size(); i > downTo; --i) {
            fx->finallies.resize(i - 1);
            fx->scopes.resize(saved[i - 1].scopes);
            block(*saved[i - 1].body);
            fx->scopes = scopes;
        }
        fx->finallies = saved;
    }

    void exitStatement(const Stmt &s)
    {
        if (s.exitWhat == QLatin1String("sub") || s.exitWhat == QLatin1String("function")) {
            const Function &fn = prog->functions[size_t(fx->fn)];
            if (fx->isMain || fn.isFunction != (s.exitWhat == QLatin1String("function")))
                fail(NotValidHere, s.line, QStringLiteral("\"Exit %1\" outside a %2").arg(s.exitWhat, s.exitWhat == QLatin1String("sub") ? "Sub" : "Function"));
            runFinallies(0);
            if (fn.isFunction)
                emitDefault(fn.result);
            else
                gen(Op::PushNil);
            gen(Op::Return);
            return;
        }
        for (auto it = fx->loops.rbegin(); it != fx->loops.rend(); ++it) {
            if (s.exitWhat.isEmpty() || it->kind == s.exitWhat) {
                runFinallies(it->finallyDepth);
                it->exits.push_back(gen(Op::Jump));
                return;
            }
        }
        if (s.exitWhat.isEmpty() && !fx->isMain) {
            // Outside every loop, Exit leaves the Sub or Function.
            const Function &fn = prog->functions[size_t(fx->fn)];
            runFinallies(0);
            if (fn.isFunction)
                emitDefault(fn.result);
            else
                gen(Op::PushNil);
            gen(Op::Return);
            return;
        }
        fail(NotValidHere, s.line, s.exitWhat.isEmpty() ? QStringLiteral("\"Exit\" outside a loop")
                                                        : QStringLiteral("\"Exit %1\" outside such a loop").arg(s.exitWhat));
    }

    void returnStatement(const Stmt &s)
    {
        const Function &fn = prog->functions[size_t(fx->fn)];
        if (fn.isFunction) {
            if (!s.value)
                fail(ReturnValueRequired, s.line, QStringLiteral("\"Return\" needs a value in a Function"));
            coerce(expr(*s.value), fn.result, s.line);
        } else {
            if (s.value)
                fail(SubReturnsValue, s.line, QStringLiteral("A Sub cannot return a value"));
            gen(Op::PushNil);
        }
        runFinallies(0);
        gen(Op::Return);
    }

    void tryStatement(const Stmt &s)
    {
        Function *fn = &prog->functions[size_t(fx->fn)];
        const int depth = fx->depth;
        const int start = here();
        if (s.hasFinally)
            fx->finallies.push_back({&s.finallyBody, fx->scopes.size()});
        block(s.body);
        if (s.hasFinally)
            fx->finallies.pop_back();
        const int end = here();
        if (s.hasFinally)
            block(s.finallyBody);
        std::vector<int> ends;
        ends.push_back(gen(Op::Jump));
        const int handler = here();
        fx->depth = depth + 1;
        fx->maxDepth = std::max(fx->maxDepth, fx->depth);
        const int catchStart = here();
        std::vector<int> afterCatch;
        for (const CatchClause &c : s.catches) {
            line = c.line;
            const ClassInfo *cls = prog->runtimeException;
            if (c.type.present()) {
                const TypeRef t = resolveType(c.type);
                if (t.kind != TypeKind::Object || t.array || !t.cls || !t.cls->isA(prog->runtimeException))
                    fail(ExceptionClassRequired, c.line, QStringLiteral("%1 is not an exception class").arg(c.type.name));
                cls = t.cls;
            }
            gen(Op::CatchMatch, cls->id);
            const int next = gen(Op::JumpFalse);
            fx->scopes.emplace_back();
            if (!c.var.isEmpty()) {
                VarSym v;
                v.slot = newLocal();
                v.type = T(TypeKind::Object);
                v.type.cls = cls;
                gen(Op::StoreLocal, v.slot);
                fx->scopes.back().insert(c.var.toLower(), v);
            } else {
                gen(Op::Pop);
            }
            if (s.hasFinally)
                fx->finallies.push_back({&s.finallyBody, fx->scopes.size()});
            block(c.body);
            if (s.hasFinally)
                fx->finallies.pop_back();
            fx->scopes.pop_back();
            afterCatch.push_back(gen(Op::Jump));
            patch(next, here());
            fx->depth = depth + 1;
        }
        const int catchEnd = here();
        // No catch took it: Finally, then on up.
        if (s.hasFinally)
            block(s.finallyBody);
        gen(Op::Raise);
        int rethrowHandler = -1;
        if (s.hasFinally && !s.catches.empty()) {
            rethrowHandler = here();
            fx->depth = depth + 1;
            block(s.finallyBody);
            gen(Op::Raise);
        }
        for (int a : afterCatch)
            patch(a, here());
        fx->depth = depth;
        if (s.hasFinally && !s.catches.empty())
            block(s.finallyBody);
        for (int e : ends)
            patch(e, here());
        fn = &prog->functions[size_t(fx->fn)];
        // Handlers are listed innermost first: the ones of nested Trys were added while compiling
        // the blocks above.
        fn->handlers.push_back({start, end, handler, depth});
        if (rethrowHandler >= 0)
            fn->handlers.push_back({catchStart, catchEnd, rethrowHandler, depth});
    }

    // ---- assignment and calls ----

    void assign(const Expr &target, const Expr &value)
    {
        line = target.line;
        if (target.kind == Expr::Name) {
            if (std::optional<VarSym> v = lookupVar(target.name, target.line)) {
                coerce(expr(value), v->type, value.line);
                storeVar(*v, target.name, target.line);
                return;
            }
            // A setter: a Sub whose last parameter is Assigns, or a context method of one argument.
            std::vector<const Expr *> args{&value};
            if (callByName(target.name, args, target.line, true)) {
                gen(Op::Pop);
                return;
            }
            fail(UndefinedIdentifier, target.line, QStringLiteral("\"%1\" is not declared").arg(target.name));
        }
        if (target.kind == Expr::Member) {
            if (memberAssign(target, value))
                return;
        }
        if (target.kind == Expr::Call && target.args.size() == 1) {
            const TypeRef at = expr(*target.a);
            if (at.array || at.isVariant()) {
                coerce(expr(*target.args[0]), T(TypeKind::Integer), target.line);
                coerce(expr(value), at.array ? at.element() : T(TypeKind::Variant), value.line);
                gen(Op::SetIndex);
                return;
            }
        }
        fail(NotAssignable, target.line, QStringLiteral("Cannot assign to this"));
    }

    bool memberAssign(const Expr &target, const Expr &value)
    {
        const Expr &base = *target.a;
        if (base.kind == Expr::Name && !lookupVar(base.name, base.line)) {
            if (ModuleSym *m = modules.value(base.name.toLower())) {
                auto it = m->vars.find(target.name.toLower());
                if (it == m->vars.end())
                    fail(NoSuchMember, target.line, QStringLiteral("Module %1 has no member \"%2\"").arg(m->name, target.name));
                if (it->access != Access::Public && fx->module != m)
                    fail(NotAccessible, target.line, QStringLiteral("\"%1\" is %2").arg(target.name, it->access == Access::Private ? "Private" : "Protected"));
                coerce(expr(value), it->type, value.line);
                storeVar(*it, target.name, target.line);
                return true;
            }
        }
        const TypeRef bt = expr(base);
        if (bt.kind == TypeKind::Object && bt.cls && !bt.array) {
            const int idx = bt.cls->fieldIndex(target.name.toLower());
            if (idx >= 0) {
                const FieldInfo &f = bt.cls->fields[size_t(idx)];
                checkAccess(f.access, f.declaredIn, target.name, target.line);
                coerce(expr(value), f.type, value.line);
                gen(Op::SetField, idx);
                return true;
            }
            // A setter method.
            std::vector<const Expr *> args{&value};
            const int id = nameId(target.name);
            if (bt.cls->methods.contains(id)) {
                const int fn = pickFunction(bt.cls->methods.value(id), args, target.line, target.name, true);
                methodCall(fn, args, target.line);
                gen(Op::Pop);
                return true;
            }
            fail(NoSuchMember, target.line, QStringLiteral("%1 has no member \"%2\"").arg(bt.cls->name, target.name));
        }
        if (bt.isVariant() || (bt.kind == TypeKind::Object && !bt.array)) {
            expr(value);
            gen(Op::SetMember, nameId(target.name));
            return true;
        }
        fail(NotAssignable, target.line, QStringLiteral("Cannot assign to %1.%2").arg(typeName(bt), target.name));
    }

    void callStatement(const Expr &e)
    {
        if (e.kind == Expr::Call || e.kind == Expr::Name || e.kind == Expr::Member) {
            call(e);
            gen(Op::Pop);
            return;
        }
        fail(SyntaxError, e.line, QStringLiteral("This is a value, not a statement"));
    }

    // Score of passing a value of type from for a parameter of type to: 0 impossible.
    static int score(const TypeRef &from, const TypeRef &to)
    {
        if (!assignable(from, to))
            return 0;
        if (from == to)
            return 4;
        if (from.isVariant() || to.isVariant())
            return 2;
        if (from.isNumeric() && to.isNumeric())
            return 3;
        return 3;
    }

    std::vector<TypeRef> argTypes(const std::vector<const Expr *> &args)
    {
        // The types without emitting code: compile into a scratch function and throw it away.
        std::vector<TypeRef> types;
        for (const Expr *a : args)
            types.push_back(peekType(*a));
        return types;
    }

    TypeRef peekType(const Expr &e)
    {
        // Cached: an argument is typed again at every enclosing call's overload choice.
        if (auto it = peeked.find(&e); it != peeked.end())
            return *it;
        const TypeRef t = peekTypeUncached(e);
        peeked.insert(&e, t);
        return t;
    }

    TypeRef peekTypeUncached(const Expr &e)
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
        Function &after = prog->functions[size_t(fx->fn)];
        after.code.resize(codeSize);
        after.lines.resize(codeSize);
        after.handlers.resize(handlers);
        prog->constants.resize(consts);
        pendingInit.resize(inits);
        fx->depth = depth;
        fx->maxDepth = maxDepth;
        locals = savedLocals;
        line = savedLine;
        return t;
    }

    // The candidate whose parameters take the argument types best; fits(c) says whether it takes
    // that many arguments, paramFor(c, i) is its parameter type for argument i.
    int bestOverload(const QList<int> &candidates, const std::vector<TypeRef> &types, int atLine, const QString &name,
                     const std::function<bool(int)> &fits, const std::function<TypeRef(int, size_t)> &paramFor)
    {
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
            if (!countFits)
                fail(WrongArgumentCount, atLine, QStringLiteral("Wrong number of arguments for \"%1\"").arg(name));
            fail(TypeMismatch, atLine, QStringLiteral("Type mismatch in the arguments of \"%1\"").arg(name));
        }
        return best;
    }

    int pickFunction(const QList<int> &candidates, const std::vector<const Expr *> &args, int atLine,
                     const QString &name, bool setter = false, int skipFirst = 0)
    {
        const int argc = int(args.size()) + skipFirst;
        const int best = bestOverload(
            candidates, argTypes(args), atLine, name,
            [&](int c) { return (!setter || assignsFunctions.value(c)) && prog->functions[size_t(c)].accepts(argc); },
            [&](int c, size_t i) {
                const Function &fn = prog->functions[size_t(c)];
                return fn.params[std::min(i + size_t(skipFirst), fn.params.size() - 1)].type;
            });
        const Function &fn = prog->functions[size_t(best)];
        if (fn.owner && fn.access != Access::Public)
            checkAccess(fn.access, fn.owner, name, atLine);
        return best;
    }

    // Pushes the arguments of a call converted to the parameters; returns the ByRef targets.
    std::vector<std::pair<VarSym, QString>> pushArgs(const std::vector<const Expr *> &args, const std::vector<ParamInfo> &params,
                                                     const std::vector<bool> *byRefs, int first = 0)
    {
        std::vector<std::pair<VarSym, QString>> refs;
        for (size_t i = 0; i < args.size(); ++i) {
            const size_t p = std::min(i + size_t(first), params.size() - 1);
            const ParamInfo &param = params[p];
            const TypeRef t = expr(*args[i]);
            coerce(t, param.type, args[i]->line);
            const bool byRef = byRefs ? (*byRefs)[p] : param.byRef;
            if (byRef) {
                std::optional<VarSym> v;
                if (args[i]->kind == Expr::Name)
                    v = lookupVar(args[i]->name, args[i]->line);
                if (!v || v->where == VarSym::Const)
                    fail(ByRefNeedsVariable, args[i]->line, QStringLiteral("A ByRef argument must be a variable"));
                requireAssignable(param.type, v->type, args[i]->line);
                refs.push_back({*v, args[i]->name});
            }
        }
        return refs;
    }

    void storeRefs(const std::vector<std::pair<VarSym, QString>> &refs, const std::vector<TypeRef> &outTypes, int atLine)
    {
        for (size_t i = refs.size(); i > 0; --i) {
            coerce(outTypes[i - 1], refs[i - 1].first.type, atLine);
            storeVar(refs[i - 1].first, refs[i - 1].second, atLine);
        }
    }

    TypeRef staticCall(int fnIndex, const std::vector<const Expr *> &args, int atLine, bool pushSelf)
    {
        const Function &fn = prog->functions[size_t(fnIndex)];
        const std::vector<ParamInfo> params = fn.params;
        const TypeRef result = fn.result;
        if (pushSelf)
            gen(Op::LoadLocal, 0);
        const auto refs = params.empty() ? std::vector<std::pair<VarSym, QString>>() : pushArgs(args, params, nullptr);
        std::vector<TypeRef> outTypes;
        for (const ParamInfo &p : params)
            if (p.byRef)
                outTypes.push_back(p.type);
        const int argc = int(args.size()) + (pushSelf ? 1 : 0);
        gen(Op::Call, fnIndex, argc, int(refs.size()), refs.empty() ? 0 : 1);
        // ByRef values come back for every ByRef parameter, in order; only those passed are kept.
        storeRefs(refs, outTypes, atLine);
        return result;
    }

    TypeRef methodCall(int fnIndex, const std::vector<const Expr *> &args, int atLine)
    {
        // The object is on the stack; dispatch on its class.
        const Function &fn = prog->functions[size_t(fnIndex)];
        const std::vector<ParamInfo> params = fn.params;
        const TypeRef result = fn.result;
        const QString name = fn.name;
        const auto refs = params.empty() ? std::vector<std::pair<VarSym, QString>>() : pushArgs(args, params, nullptr);
        std::vector<TypeRef> outTypes;
        for (const ParamInfo &p : params)
            if (p.byRef)
                outTypes.push_back(p.type);
        gen(Op::CallMethod, nameId(name), int(args.size()), fnIndex, refs.empty() ? 0 : 1, int(refs.size()));
        storeRefs(refs, outTypes, atLine);
        return result;
    }

    // Resolves a name called with arguments (or none) among the callables in sight. Returns false
    // when nothing of that name exists; setter: only methods whose last parameter is Assigns and
    // context methods.
    bool callByName(const QString &name, const std::vector<const Expr *> &args, int atLine, bool setter,
                    TypeRef *result = nullptr)
    {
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
                if (!prog->functions[size_t(fx->fn)].isMethod)
                    fail(NotValidHere, atLine, QStringLiteral("\"%1\" needs an object").arg(name));
                const int fn = pickFunction(cands, args, atLine, name, setter);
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
        if (setter)
            return false;
        if (const LibraryFunction *lib = libraryFunction(name)) {
            if (int(args.size()) < lib->minArgs || (lib->maxArgs >= 0 && int(args.size()) > lib->maxArgs))
                fail(WrongArgumentCount, atLine, QStringLiteral("Wrong number of arguments for \"%1\"").arg(lib->name));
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
            gen(Op::PushNil);
            return done(T(TypeKind::Nil));
        }
        if (key == QLatin1String("array")) {
            if (args.empty())
                fail(WrongArgumentCount, atLine, QStringLiteral("Array needs at least one value"));
            TypeRef elem = peekType(*args[0]);
            if (elem.kind == TypeKind::Nil || elem.array)
                elem = T(TypeKind::Variant);
            for (const Expr *a : args) {
                const TypeRef t = peekType(*a);
                if (!(t == elem) && elem.isNumeric() && t.isNumeric() && t.kind == TypeKind::Double)
                    elem = t;
            }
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
            if (from.kind != TypeKind::Object && !from.isVariant())
                fail(TypeMismatch, atLine, QStringLiteral("Type mismatch: %1 cannot become %2").arg(typeName(from), c->name));
            gen(Op::Convert, typeIndex(t));
            return done(t);
        }
        return false;
    }

    TypeRef contextCall(const QList<int> &cands, const std::vector<const Expr *> &args, int atLine, const QString &name, bool setter)
    {
        const int best = bestOverload(
            cands, argTypes(args), atLine, name,
            [&](int c) {
                const size_t n = context.methods()[size_t(c)].params.size();
                return n == args.size() && (!setter || n == 1);
            },
            [&](int c, size_t i) { return context.methods()[size_t(c)].params[i]; });
        const ContextMethod &m = context.methods()[size_t(best)];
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

    std::vector<const Expr *> argPointers(const std::vector<ExprP> &args)
    {
        std::vector<const Expr *> out;
        for (const ExprP &a : args)
            out.push_back(a.get());
        return out;
    }

    void newObject(const QString &className, const std::vector<ExprP> &argList, int atLine)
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
            gen(Op::Call, fn, int(args.size()) + 1);
            gen(Op::Pop);
        } else if (!args.empty()) {
            fail(WrongArgumentCount, atLine, QStringLiteral("%1 has no Constructor that takes arguments").arg(c->name));
        }
    }

public:
    // Calls to field initialisers are patched once those functions exist.
    void patchInits()
    {
        for (const auto &p : pendingInit) {
            Instr &in = prog->functions[size_t(p.fn)].code[size_t(p.at)];
            if (p.cls->initFunction >= 0) {
                in.a = p.cls->initFunction;
            } else {
                // No initialisers after all: Dup, Call, Pop become no-ops.
                Function &f = prog->functions[size_t(p.fn)];
                f.code[size_t(p.at) - 1].op = Op::Nop;
                in.op = Op::Nop;
                f.code[size_t(p.at) + 1].op = Op::Nop;
            }
        }
    }

private:
    // ---- expressions ----

    TypeRef expr(const Expr &e)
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
            if (t.kind == TypeKind::Nil && !t.array && e.kind != Expr::Nil)
                fail(NoValue, e.line, QStringLiteral("\"%1\" gives no value").arg(calleeName(e)));
            return t;
        }
        }
        fail(SyntaxError, e.line, QStringLiteral("Unexpected expression"));
    }

    static QString calleeName(const Expr &e)
    {
        if (e.kind == Expr::Call && e.a)
            return calleeName(*e.a);
        return e.name;
    }

    TypeRef unaryExpr(const Expr &e)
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

    static bool isInt(const TypeRef &t) { return t.kind == TypeKind::Integer && !t.array; }

    TypeRef numericResult(const TypeRef &a, const TypeRef &b)
    {
        if (a.isVariant() || b.isVariant())
            return T(TypeKind::Variant);
        if (a.kind == TypeKind::Double || b.kind == TypeKind::Double)
            return T(TypeKind::Double);
        if (a.kind == TypeKind::Single || b.kind == TypeKind::Single)
            return T(TypeKind::Single);
        return T(TypeKind::Integer);
    }

    [[noreturn]] void mismatch(const TypeRef &a, const QString &op, const TypeRef &b, int atLine)
    {
        fail(TypeMismatch, atLine, QStringLiteral("Type mismatch: %1 %2 %3").arg(typeName(a), op, typeName(b)));
    }

    TypeRef binaryExpr(const Expr &e)
    {
        const Op op = binaryOp(e.name);
        if (op == Op::And || op == Op::Or) {
            const TypeRef a = expr(*e.a);
            if (a.kind == TypeKind::Boolean && !a.array) {
                const int j = gen(op == Op::And ? Op::AndJump : Op::OrJump);
                const TypeRef b = expr(*e.b);
                if (!(b.kind == TypeKind::Boolean && !b.array) && !b.isVariant())
                    mismatch(a, e.name, b, e.line);
                if (b.isVariant())
                    gen(Op::Convert, typeIndex(T(TypeKind::Boolean)));
                patch(j, here());
                return T(TypeKind::Boolean);
            }
            const TypeRef b = expr(*e.b);
            if (!(isInt(a) && isInt(b)) && !a.isVariant() && !b.isVariant())
                mismatch(a, e.name, b, e.line);
            gen(op);
            return isInt(a) && isInt(b) ? a : T(TypeKind::Variant);
        }
        const TypeRef a = expr(*e.a);
        const TypeRef b = expr(*e.b);
        line = e.line;
        switch (op) {
        case Op::Xor:
            if (!(a == b && (a.kind == TypeKind::Boolean || a.kind == TypeKind::Integer) && !a.array) && !a.isVariant() && !b.isVariant())
                mismatch(a, e.name, b, e.line);
            gen(Op::Xor);
            return a.isVariant() ? b : a;
        case Op::Add:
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

    void relationOp(Op op, const TypeRef &a, const TypeRef &b, int atLine)
    {
        if (isInt(a) && isInt(b)) {
            static const QHash<int, Op> intOps = {{int(Op::Eq), Op::EqI}, {int(Op::Ne), Op::NeI}, {int(Op::Lt), Op::LtI},
                                                  {int(Op::Gt), Op::GtI}, {int(Op::Le), Op::LeI}, {int(Op::Ge), Op::GeI}};
            gen(intOps.value(int(op)));
            return;
        }
        const bool equality = op == Op::Eq || op == Op::Ne;
        bool ok = a.isVariant() || b.isVariant() || (a.isNumeric() && b.isNumeric());
        if (!a.array && !b.array && a.kind == b.kind
            && (a.kind == TypeKind::String || a.kind == TypeKind::Boolean || (equality && a.kind == TypeKind::Color)))
            ok = true;
        const auto isRef = [](const TypeRef &t) { return t.array || t.kind == TypeKind::Object || t.kind == TypeKind::Nil; };
        if (equality && isRef(a) && isRef(b))
            ok = true;
        if (!ok)
            fail(TypeMismatch, atLine, QStringLiteral("Type mismatch: %1 and %2 cannot be compared").arg(typeName(a), typeName(b)));
        gen(op);
    }

    // Names, members and calls; a Sub's result is Nil.
    TypeRef call(const Expr &e)
    {
        line = e.line;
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
        const TypeRef t = expr(callee);
        return indexInto(t, args, e.line);
    }

    TypeRef indexInto(const TypeRef &t, const std::vector<const Expr *> &args, int atLine)
    {
        if (!t.array && !t.isVariant())
            fail(TypeMismatch, atLine, QStringLiteral("%1 is not an array").arg(typeName(t)));
        if (args.size() != 1)
            fail(args.empty() ? SyntaxError : NotSupported, atLine, QStringLiteral("An array takes one index"));
        coerce(expr(*args[0]), T(TypeKind::Integer), atLine);
        gen(Op::Index);
        return t.array ? t.element() : T(TypeKind::Variant);
    }

    TypeRef nameCall(const QString &name, const std::vector<const Expr *> &args, int atLine, bool hasArgs)
    {
        if (std::optional<VarSym> v = lookupVar(name, atLine)) {
            loadVar(*v);
            if (!hasArgs)
                return v->type;
            return indexInto(v->type, args, atLine);
        }
        TypeRef r;
        if (callByName(name, args, atLine, false, &r))
            return r;
        if (modules.contains(name.toLower()))
            fail(SyntaxError, atLine, QStringLiteral("Module \"%1\" is not a value").arg(name));
        fail(UndefinedIdentifier, atLine, QStringLiteral("\"%1\" is not declared").arg(name));
    }

    TypeRef memberCall(const Expr &m, const std::vector<const Expr *> &args, bool hasArgs)
    {
        const Expr &base = *m.a;
        const QString key = m.name.toLower();
        const int atLine = m.line;
        // Module members.
        if (base.kind == Expr::Name && !lookupVar(base.name, base.line)) {
            if (ModuleSym *mod = modules.value(base.name.toLower())) {
                if (auto it = mod->vars.find(key); it != mod->vars.end()) {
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
            const QList<int> cands = key == QLatin1String("constructor") ? p->constructors : p->methods.value(nameId(m.name));
            if (cands.isEmpty())
                fail(NoSuchMember, atLine, QStringLiteral("%1 has no method \"%2\"").arg(p->name, m.name));
            return staticCall(pickFunction(cands, args, atLine, m.name), args, atLine, true);
        }
        const TypeRef bt = expr(base);
        line = atLine;
        if (bt.array) {
            const ArrayMethod am = arrayMethod(m.name);
            if (am == ArrayMethod::None)
                fail(NoSuchMember, atLine, QStringLiteral("An array has no member \"%1\"").arg(m.name));
            if (!arrayMethodAccepts(am, int(args.size())))
                fail(WrongArgumentCount, atLine, QStringLiteral("Wrong number of arguments for \"%1\"").arg(m.name));
            for (size_t i = 0; i < args.size(); ++i) {
                const TypeRef t = expr(*args[i]);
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
            QList<int> fits;
            for (int fn : extensions.value(key))
                if (assignable(receiver, prog->functions[size_t(fn)].params[0].type))
                    fits.append(fn);
            if (!fits.isEmpty()) {
                const int fn = pickFunction(fits, args, atLine, m.name, false, 1);
                const Function &f = prog->functions[size_t(fn)];
                const std::vector<ParamInfo> params = f.params;
                coerce(receiver, params[0].type, atLine);
                pushArgs(args, params, nullptr, 1);
                gen(Op::Call, fn, int(args.size()) + 1);
                return params.empty() ? T(TypeKind::Nil) : f.result;
            }
        }
        if (bt.isVariant() || (bt.kind == TypeKind::Object && !bt.cls)) {
            for (const Expr *a : args)
                expr(*a);
            gen(hasArgs ? Op::CallDynamic : Op::GetMember, nameId(m.name), int(args.size()));
            return T(TypeKind::Variant);
        }
        // A library function with the value as its first argument: s.Uppercase, s.Left(2).
        if (const LibraryFunction *lib = libraryFunction(m.name)) {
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

    const ContextBinding &context;
    std::unique_ptr<Program> prog;
    FnCtx *fx = nullptr;
    int line = 0;
    int locals = 0;
    int emptyString = -1;
    int labelAt = -1; // the last position taken as a jump target
    QHash<const Expr *, TypeRef> peeked;
    QHash<QString, int> nameIds;
    QHash<QString, ClassInfo *> classByName;
    QHash<const ClassDecl *, ClassInfo *> classOf;
    QHash<const ClassInfo *, QHash<QString, VarSym>> classConsts;
    QHash<QString, ModuleSym *> modules;
    std::vector<std::unique_ptr<ModuleSym>> moduleStore;
    QHash<QString, QList<int>> globalFuncs;
    QHash<QString, QList<int>> extensions;
    QHash<QString, VarSym> globals;
    QHash<int, bool> assignsFunctions;
    std::vector<PendingBody> pending;
    struct ModuleInit {
        int slot;
        int constIndex;
        TypeRef type;
    };
    std::vector<ModuleInit> moduleInits;
    struct PendingInit {
        int fn;
        int at;
        const ClassInfo *cls;
    };
    std::vector<PendingInit> pendingInit;

public:
    const std::vector<ModuleInit> &moduleInitialisers() const { return moduleInits; }
};

} // namespace

std::unique_ptr<Program> compile(const ProgramAst &script, const ContextBinding &context)
{
    static const QString preludeSource = QString::fromLatin1(preludeText);
    const ProgramAst prelude = parse(tokenize(preludeSource));
    Compiler c(context);
    std::unique_ptr<Program> p = c.run(prelude, script);
    // Module variables are set before the main text runs.
    Function &main = p->functions[size_t(p->main)];
    std::vector<Instr> pre;
    std::vector<int> preLines;
    for (const auto &m : c.moduleInitialisers()) {
        Instr push;
        if (m.constIndex >= 0) {
            push.op = Op::PushConst;
            push.a = m.constIndex;
        } else {
            p->constants.push_back(defaultValue(m.type));
            push.op = m.type.array ? Op::PushNil : Op::PushConst;
            push.a = int(p->constants.size()) - 1;
            if (m.type.array) {
                // An empty array made at run time, so each run has its own.
                Instr bound;
                bound.op = Op::PushInt;
                bound.a = -1;
                pre.push_back(bound);
                preLines.push_back(0);
                push.op = Op::NewArray;
                p->types.push_back(m.type.element());
                push.a = int(p->types.size()) - 1;
            }
        }
        Instr store;
        store.op = Op::StoreGlobal;
        store.a = m.slot;
        pre.push_back(push);
        pre.push_back(store);
        preLines.push_back(0);
        preLines.push_back(0);
    }
    if (!pre.empty()) {
        const int shift = int(pre.size());
        for (Instr &in : main.code) {
            switch (in.op) {
            case Op::Jump: case Op::JumpFalse: case Op::JumpTrue: case Op::AndJump: case Op::OrJump: case Op::Loop:
            case Op::ForPrep: case Op::ForNext: case Op::ForEachNext: case Op::JumpCmpI: case Op::JumpCmpIK:
                in.a += shift;
                break;
            default:
                break;
            }
        }
        for (Handler &h : main.handlers) {
            h.start += shift;
            h.end += shift;
            h.target += shift;
        }
        main.code.insert(main.code.begin(), pre.begin(), pre.end());
        main.lines.insert(main.lines.begin(), preLines.begin(), preLines.end());
        main.maxStack += 2;
    }
    return p;
}

} // namespace Script
