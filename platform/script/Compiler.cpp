/*
 * Compiles a syntax tree in two steps: Compiler::run generates code for the declarations and
 * bodies, then compile() puts the stores of the module variables in front of the main code. One
 * function is generated at a time, with fx, locals and line as the shared state that describes it;
 * finishFunction closes it and fx is cleared before its context goes out of scope. Functions are
 * known by their index in prog->functions, because that vector grows while compiling. Calls to
 * field initialisers are emitted with an open target, which patchInits fills in once all bodies
 * are done.
 */
#include "platform/script/Compiler.h"

#include "platform/script/CompilerStages.h"
#include "platform/script/Operations.h"
#include "platform/script/Parser.h"

// The run of the compiler: the declarations of the prelude and the script (CompilerDeclarations.cpp),
// then the bodies of the main text, the Subs and Functions, and the field initialisers (through
// the statement, expression and call stages down to emission), and last the module initialisers
// set in front of the main text. Hands on the finished Program.
namespace Script {

namespace {

// The class names are tied to the code: run looks five of them up by name to fill the exception
// fields of the Program, so renaming one here means changing it there too.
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

} // namespace

namespace compiling {

// Runs once per Compiler, since the Program is moved out at the end. The lists built here hold
// pointers into both syntax trees, so the trees must outlive the run.
std::unique_ptr<Program> Compiler::run(const ProgramAst &prelude, const ProgramAst &script)
{
    emptyString = addConst(Value::string(QString()));
    // Declarations: classes of both texts, then modules, then signatures.
    std::vector<std::pair<const ClassDecl *, ModuleSym *>> classDecls;
    // Prelude classes come first in the list, so they are declared before those of the script.
    for (const ClassDecl &c : prelude.classes)
        classDecls.push_back({&c, nullptr});
    for (const ClassDecl &c : script.classes)
        classDecls.push_back({&c, nullptr});
    for (const ModuleDecl &m : script.modules) {
        // Names are compared in lower case, so modules Tools and TOOLS collide.
        const QString key = m.name.toLower();
        if (modules.contains(key) || classByName.contains(key))
            fail(DuplicateDeclaration, m.line, QStringLiteral("\"%1\" is already declared").arg(m.name));
        auto sym = std::make_unique<ModuleSym>();
        sym->name = m.name;
        // The raw pointer stays good after the move below: moduleStore owns the heap object, which
        // does not move when the vector grows.
        ModuleSym *ms = sym.get();
        modules.insert(key, ms);
        moduleStore.push_back(std::move(sym));
        for (const ClassDecl &c : m.classes)
            classDecls.push_back({&c, ms});
    }
    // Declaring and linking are separate passes, so that every class has been declared before the
    // first one is linked.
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
    // Kept as an index, since a reference would dangle when a later push_back moves the functions.
    prog->main = int(prog->functions.size()) - 1;
    {
        FnCtx ctx;
        ctx.fn = prog->main;
        ctx.isMain = true;
        ctx.scopes.emplace_back();
        fx = &ctx;
        block(script.main, false);
        // Running off the end of the main text returns nil.
        gen(Op::PushNil);
        gen(Op::Return);
        finishFunction();
        fx = nullptr;
    }
    for (const PendingBody &p : pending)
        body(p);
    for (auto &[decl, mod] : classDecls)
        buildInitFunction(*decl);
    // Has to follow the loop above: a field initialiser that contains New adds its own entry to
    // pendingInit, and the targets are not known before.
    patchInits();
    if (prog->globals > MaxSlots)
        fail(TooDeeplyNested, 0, QStringLiteral("Too many variables"));
    return std::move(prog);
}

// Compiles one Sub, Function or method. Slots are given out in the order Self, parameters, then
// local variables: a method with two parameters has Self in 0 and the parameters in 1 and 2, and
// its variables start at 3.
void Compiler::body(const PendingBody &p)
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
        // The parameter's declared type is that of one element, which is what callers' arguments
        // are checked against; inside the body the name stands for the whole array.
        if (fn.params[i].paramArray)
            v.type.array = true;
        ctx.scopes.back().insert(fn.params[i].name.toLower(), v);
    }
    locals = slot;
    line = p.decl->line;
    block(p.decl->body, false);
    // The implicit return below is charged to the closing line of the body.
    line = p.decl->endLine;
    // Reached when no Return was executed: a Function gives the default of its result type, a Sub
    // gives nil. Either way the caller finds one value, which newObject, for instance, pops after
    // a Constructor.
    if (fn.isFunction) {
        emitDefault(prog->functions[size_t(p.fn)].result);
    } else {
        gen(Op::PushNil);
    }
    gen(Op::Return);
    finishFunction();
    fx = nullptr;
}

// Needs fx still set. Records the sizes the function's frame needs, then puts locals back to 0,
// the state the next function starts from.
void Compiler::finishFunction()
{
    Function &fn = prog->functions[size_t(fx->fn)];
    fn.locals = std::max(fn.locals, locals);
    fn.maxStack = fx->maxDepth + 4;
    if (fn.locals > MaxSlots)
        fail(TooDeeplyNested, line, QStringLiteral("Too many variables in %1").arg(fn.name));
    locals = 0;
}

// Makes a hidden method that sets the fields having an initialiser or declared As New; constants
// are left out. Without such a field no function is made.
void Compiler::buildInitFunction(const ClassDecl &c)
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
    // Slot 0 holds Self.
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
        // Both branches leave one value on the stack, the new object or the converted expression,
        // so a single store serves them.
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

// Calls to field initialisers are patched once those functions exist.
void Compiler::patchInits()
{
    for (const auto &p : pendingInit) {
        // p.at is the position of the Call; newObject emitted its Dup directly before and its Pop
        // directly after. With the Call at 10, the three are 9, 10 and 11.
        Instr &in = prog->functions[size_t(p.fn)].code[size_t(p.at)];
        if (p.cls->initFunction >= 0) {
            in.a = p.cls->initFunction;
        } else {
            // No initialisers after all: Dup, Call, Pop become no-ops.
            Function &f = prog->functions[size_t(p.fn)];
            // Blanked instead of erased, because removing instructions would shift all later
            // positions that jumps, handlers and line entries refer to.
            f.code[size_t(p.at) - 1].op = Op::Nop;
            in.op = Op::Nop;
            f.code[size_t(p.at) + 1].op = Op::Nop;
        }
    }
}

} // namespace compiling

std::unique_ptr<Program> compile(const ProgramAst &script, const ContextBinding &context)
{
    static const QString preludeSource = QString::fromLatin1(preludeText);
    const ProgramAst prelude = parse(tokenize(preludeSource));
    // Must stay alive after run, as the module initialisers are read from it below.
    compiling::Compiler c(context);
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
            // Without a constant initialiser the variable starts from the default of its type.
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
        // One line entry for each instruction: lines runs parallel to code and must grow by the
        // same count.
        preLines.push_back(0);
        preLines.push_back(0);
    }
    if (!pre.empty()) {
        const int shift = int(pre.size());
        // Jump targets are absolute positions in the code, so they move with it. Two plain module
        // variables give four instructions in front, and a jump to 10 becomes a jump to 14. An
        // instruction that keeps a target in a has to be listed here; other operands, such as
        // slots and function indexes, must not change.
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
        // Handler ranges and targets are code positions as well.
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
