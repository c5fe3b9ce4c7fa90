#pragma once

#include "platform/script/Ast.h"
#include "platform/script/Bytecode.h"
#include "platform/script/CompileError.h"
#include "platform/script/ContextBinding.h"

#include <QHash>
#include <QString>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The compiler's one class, private to its files. Its stages share the symbol tables and the code
// being written, and call each other (a statement compiles its expressions, an expression its
// calls, all of them emit), so they stay one class; each stage's functions live in a file of
// their own:
//   Compiler.cpp              the run: declarations of both texts, then the bodies, then the
//                             module initialisers in front of the main text
//   CompilerDeclarations.cpp  types, classes, Subs and Functions, module fields, constants, and
//                             what a name means where it is used
//   CompilerStatements.cpp    statements, assignments and the flow of control
//   CompilerExpressions.cpp   operators, names, members and indexing, with their type checks
//   CompilerCalls.cpp         calls: choosing an overload, passing arguments, New
//   CompilerEmission.cpp      instructions, their stack effect and fusing, jumps, tables
namespace Script::compiling {

constexpr int MaxSlots = 65000;

inline TypeRef T(TypeKind k) { return TypeRef::of(k); }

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

    std::unique_ptr<Program> run(const ProgramAst &prelude, const ProgramAst &script);

private:
    struct PendingBody {
        const FuncDecl *decl;
        int fn;
        const ClassInfo *cls;
        ModuleSym *module;
    };
    struct ModuleInit {
        int slot;
        int constIndex;
        TypeRef type;
    };
    struct PendingInit {
        int fn;
        int at;
        const ClassInfo *cls;
    };

public:
    const std::vector<ModuleInit> &moduleInitialisers() const { return moduleInits; }

private:
    [[noreturn]] void fail(int number, int line, const QString &message) const
    {
        throw CompileError{number, line, message};
    }

    // Compiler.cpp: the bodies.
    void body(const PendingBody &p);
    void finishFunction();
    void buildInitFunction(const ClassDecl &c);
    void patchInits();

    // CompilerDeclarations.cpp: types.
    TypeRef resolveType(const TypeSpec &s);
    static bool assignable(const TypeRef &from, const TypeRef &to);
    void requireAssignable(const TypeRef &from, const TypeRef &to, int line);
    void coerce(const TypeRef &from, const TypeRef &to, int line);
    // Classes.
    void declareClass(const ClassDecl &c);
    ClassInfo *mutableClass(const ClassDecl &c) { return classOf.value(&c); }
    void linkClass(const ClassDecl &c);
    std::vector<const ClassDecl *> orderedClasses(const std::vector<std::pair<const ClassDecl *, ModuleSym *>> &decls);
    void buildClass(const ClassDecl &c);
    void checkInterfaces(const ClassDecl &c);
    // Subs, Functions and module fields.
    int declareFunction(const FuncDecl &f, ClassInfo *cls, ModuleSym *module, QHash<QString, QList<int>> &table,
                        bool bodyless = false);
    void declareModuleFields(const ModuleDecl &m, ModuleSym *ms);
    Value convertConst(const Value &v, const TypeRef &t, int atLine);
    // Constants.
    int constant(const Expr &e, TypeRef &type);
    Value constValue(const Expr &e, TypeRef &type);
    static TypeRef valueType(const Value &v);
    static Op binaryOp(const QString &n);
    // Names in sight.
    int newLocal() { return locals++; }
    int newGlobal(TypeRef type = TypeRef::of(TypeKind::Variant));
    bool atGlobalScope() const { return fx->isMain && fx->scopes.size() == 1; }
    void declare(const QString &name, VarSym s, int atLine);
    std::optional<VarSym> lookupVar(const QString &name, int atLine);
    void checkAccess(Access a, const ClassInfo *declaredIn, const QString &name, int atLine);

    // CompilerStatements.cpp.
    void block(const Block &b, bool scoped = true);
    void statement(const Stmt &s);
    void requireException(const TypeRef &t, int atLine);
    void dim(const Stmt &s, bool isStatic);
    void constStatement(const Stmt &s);
    void ifStatement(const Stmt &s);
    void condition(const Expr &e);
    void selectStatement(const Stmt &s);
    void compare(int slot, const TypeRef &st, Op op, const Expr &rhs);
    void pushLoop(const QString &kind);
    void popLoop();
    void forStatement(const Stmt &s);
    void forEachStatement(const Stmt &s);
    void whileStatement(const Stmt &s);
    void doStatement(const Stmt &s);
    void runFinallies(size_t downTo);
    void exitStatement(const Stmt &s);
    void returnStatement(const Stmt &s);
    void tryStatement(const Stmt &s);
    void assign(const Expr &target, const Expr &value);
    bool memberAssign(const Expr &target, const Expr &value);
    void callStatement(const Expr &e);

    // CompilerExpressions.cpp.
    TypeRef expr(const Expr &e);
    static QString calleeName(const Expr &e);
    TypeRef unaryExpr(const Expr &e);
    static bool isInt(const TypeRef &t) { return t.kind == TypeKind::Integer && !t.array; }
    TypeRef numericResult(const TypeRef &a, const TypeRef &b);
    [[noreturn]] void mismatch(const TypeRef &a, const QString &op, const TypeRef &b, int atLine);
    TypeRef binaryExpr(const Expr &e);
    void relationOp(Op op, const TypeRef &a, const TypeRef &b, int atLine);
    TypeRef call(const Expr &e);
    TypeRef indexInto(const TypeRef &t, const std::vector<const Expr *> &args, int atLine);
    TypeRef nameCall(const QString &name, const std::vector<const Expr *> &args, int atLine, bool hasArgs);
    TypeRef memberCall(const Expr &m, const std::vector<const Expr *> &args, bool hasArgs);

    // CompilerCalls.cpp.
    static int score(const TypeRef &from, const TypeRef &to);
    std::vector<TypeRef> argTypes(const std::vector<const Expr *> &args);
    TypeRef peekType(const Expr &e);
    TypeRef peekTypeUncached(const Expr &e);
    int bestOverload(const QList<int> &candidates, const std::vector<TypeRef> &types, int atLine, const QString &name,
                     const std::function<bool(int)> &fits, const std::function<TypeRef(int, size_t)> &paramFor);
    int pickFunction(const QList<int> &candidates, const std::vector<const Expr *> &args, int atLine,
                     const QString &name, bool setter = false, int skipFirst = 0);
    std::vector<std::pair<VarSym, QString>> pushArgs(const std::vector<const Expr *> &args, const std::vector<ParamInfo> &params,
                                                     const std::vector<bool> *byRefs, int first = 0);
    void storeRefs(const std::vector<std::pair<VarSym, QString>> &refs, const std::vector<TypeRef> &outTypes, int atLine);
    TypeRef staticCall(int fnIndex, const std::vector<const Expr *> &args, int atLine, bool pushSelf);
    TypeRef methodCall(int fnIndex, const std::vector<const Expr *> &args, int atLine);
    bool callByName(const QString &name, const std::vector<const Expr *> &args, int atLine, bool setter,
                    TypeRef *result = nullptr);
    TypeRef contextCall(const QList<int> &cands, const std::vector<const Expr *> &args, int atLine, const QString &name, bool setter);
    std::vector<const Expr *> argPointers(const std::vector<ExprP> &args);
    void newObject(const QString &className, const std::vector<ExprP> &argList, int atLine);

    // CompilerEmission.cpp: the program's tables.
    int nameId(const QString &name);
    int addConst(Value v);
    int typeIndex(const TypeRef &t);
    // Instructions and jumps.
    int gen(Op op, int a = 0, int b = 0, int c = 0, int x = 0, int g = 0);
    void fuse(Function &fn);
    int here();
    void patch(int at, int target) { prog->functions[size_t(fx->fn)].code[size_t(at)].a = target; }
    void emitDefault(const TypeRef &t);
    void loadVar(const VarSym &v);
    void storeVar(const VarSym &v, const QString &name, int atLine);

    const ContextBinding &context;
    std::unique_ptr<Program> prog;
    FnCtx *fx = nullptr; // the function being compiled
    int line = 0;        // the line the next instruction is given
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
    std::vector<ModuleInit> moduleInits;
    std::vector<PendingInit> pendingInit;
};

} // namespace Script::compiling
