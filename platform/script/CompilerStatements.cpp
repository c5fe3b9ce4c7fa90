/*
 * Compiles parsed statements into instructions for the function that fx points to. Control enters
 * at statement(), which hands each kind to its own method; those compile nested bodies through
 * block(), so the recursion follows the nesting of the source. The scopes, loops and finallies in
 * fx are used as stacks, pushed and popped in step with that nesting, and an Exit or Return reads
 * them to know what it leaves. Forward jumps are emitted without a target and patched once the
 * position they lead to is reached. An error is thrown through fail() and ends the statement at
 * once.
 */
#include "platform/script/CompilerStages.h"

#include "platform/script/Operations.h"

// Statements: a body's blocks in order, each statement as the instructions that do it. Loops keep
// their exits to patch, Try blocks add their handlers to the function (innermost first) and inline
// their Finally wherever a Return, Exit or exception leaves them. Values come from the expression
// stage, calls from the call stage; everything is written through the emission stage.
namespace Script::compiling {

// With scoped false, declarations land in the scope the caller already has open. Inside a nested
// scoped block of the main text, such as the body of an If, a Dim makes a local, because
// atGlobalScope() asks for exactly one open scope.
void Compiler::block(const Block &b, bool scoped)
{
    if (scoped)
        fx->scopes.emplace_back();
    for (const StmtP &s : b)
        statement(*s);
    if (scoped)
        fx->scopes.pop_back();
}

void Compiler::statement(const Stmt &s)
{
    // The emission stage stamps the current line on each instruction, so it is set before anything
    // is emitted. Methods that compile a nested body set it again before the instructions that
    // belong to the outer statement.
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
        // The array goes on the stack first, then its new bound as an Integer. No store into the
        // variable follows the instruction.
        loadVar(*v);
        coerce(expr(*s.value), T(TypeKind::Integer), s.line);
        gen(Op::ReDim);
        break;
    }
    }
}

// A Variant, or an Object of no particular class, passes because its class is not known while
// compiling. Anything else must be a single object whose class is or descends from the runtime's
// exception class.
void Compiler::requireException(const TypeRef &t, int atLine)
{
    if (t.isVariant() || (t.kind == TypeKind::Object && !t.array && !t.cls))
        return;
    if (t.kind != TypeKind::Object || t.array || !t.cls || !t.cls->isA(prog->runtimeException))
        fail(ExceptionClassRequired, atLine, QStringLiteral("%1 is not an exception").arg(typeName(t)));
}

// Handles each variable in turn: settle the type, take a slot, push the first value, store it,
// then declare the name. The type comes from "As", or from the initialiser when there is no "As";
// an array declaration has to state its element type.
void Compiler::dim(const Stmt &s, bool isStatic)
{
    // At the top level of the main text a Static would get a global slot anyway, so it takes the
    // plain path and needs no flag.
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
            // Here the initialiser has to be compiled early, because its type becomes the
            // variable's type. Its value then waits on the stack until storeVar() below, and
            // initPushed stops a second one being emitted.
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
        // A Static's value lives in a global slot, so it outlasts the call that set it.
        if (isStatic || atGlobalScope()) {
            sym.where = VarSym::Global;
            sym.slot = newGlobal(type);
        } else {
            sym.slot = newLocal();
        }
        // A hidden Boolean global records whether the Static has been set up. When it is true, the
        // jump passes over both the initialiser and the store. The flag is set before the
        // initialiser runs, so a call back into the same code from the initialiser does not start
        // it again.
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
        // Declaring comes last, so an initialiser cannot see its own variable: in an inner block,
        // "Dim x As Integer = x + 1" reads the outer x.
        declare(v.name, sym, v.line);
    }
}

// A constant takes no variable slot: its symbol carries an index into the program's constant
// table.
void Compiler::constStatement(const Stmt &s)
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
            // The value is converted while compiling and added to the table, not written over the
            // first entry, which other code may refer to.
            sym.constIndex = addConst(convertConst(prog->constants[size_t(sym.constIndex)], sym.type, v.line));
        }
        declare(v.name, sym, v.line);
    }
}

// Each condition jumps to the next test when false, and each finished block jumps to the common
// end. All those end jumps are patched together once the Else block, if there is one, has been
// written.
void Compiler::ifStatement(const Stmt &s)
{
    std::vector<int> ends;
    for (size_t i = 0; i < s.conds.size(); ++i) {
        line = s.conds[i]->line;
        condition(*s.conds[i]);
        const int next = gen(Op::JumpFalse);
        block(s.blocks[i]);
        // The last block needs no jump when no Else follows, since the end is already next. With
        // If and ElseIf but no Else, conds.size() is 2: block 0 gets a jump (1 < 2), block 1 does
        // not.
        if (i + 1 < s.conds.size() || s.hasElse)
            ends.push_back(gen(Op::Jump));
        patch(next, here());
    }
    if (s.hasElse)
        block(s.elseBlock);
    for (int e : ends)
        patch(e, here());
}

// Leaves the value on the stack for the conditional jump that the caller emits next. A Variant is
// let through because its type is known only at run time.
void Compiler::condition(const Expr &e)
{
    const TypeRef t = expr(e);
    if (!(t.kind == TypeKind::Boolean && !t.array) && !t.isVariant())
        fail(TypeMismatch, e.line, QStringLiteral("Type mismatch: %1 where Boolean is expected").arg(typeName(t)));
}

// The subject is evaluated once into a hidden local, and each Case item loads it from there, so a
// subject with side effects runs a single time. The first item that matches jumps to its clause's
// body; if none does, the jump after the items leads to the next clause.
void Compiler::selectStatement(const Stmt &s)
{
    const TypeRef st = expr(*s.subject);
    const int slot = newLocal();
    gen(Op::StoreLocal, slot);
    std::vector<int> ends;
    for (const CaseClause &c : s.cases) {
        line = c.line;
        // Case Else has no test and no closing jump; as the last clause it runs straight into the
        // end of the Select.
        if (c.isElse) {
            block(c.body);
            continue;
        }
        std::vector<int> toBody;
        for (const CaseItem &item : c.items) {
            // A range needs both tests to hold. For "Case 1 To 5", a subject of 0 fails the first
            // and skips the second; 7 passes the first, fails the second and falls through to the
            // next item; 3 passes both and jumps to the body.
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

// The subject is the left operand, so "Case Is < 5" asks whether the subject is less than 5.
void Compiler::compare(int slot, const TypeRef &st, Op op, const Expr &rhs)
{
    gen(Op::LoadLocal, slot);
    const TypeRef rt = expr(rhs);
    relationOp(op, st, rt, rhs.line);
}

// Notes how many Finally blocks are open around the loop. With one Try around the loop and another
// inside it, finallyDepth is 1 and the list holds 2 at the Exit, so only the inner Finally runs
// and the outer one stays pending.
void Compiler::pushLoop(const QString &kind)
{
    LoopCtx l;
    l.kind = kind;
    l.finallyDepth = fx->finallies.size();
    fx->loops.push_back(std::move(l));
}

// Sends each collected Exit to the current position, so it must be called after the loop's
// backward jump has been emitted; otherwise an Exit would land on that jump and go round again.
void Compiler::popLoop()
{
    for (int e : fx->loops.back().exits)
        patch(e, here());
    fx->loops.pop_back();
}

// Without "As", a variable already in sight is reused as the counter. Otherwise a new local is
// made in a scope of the loop's own, an Integer unless a type is given. Start, limit and step are
// evaluated once, before the first pass, and converted to the counter's type.
void Compiler::forStatement(const Stmt &s)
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
    // The start is stored before the limit is evaluated, so a limit that names the counter sees
    // the new value: "For i = 2 To i + 3" gets a limit of 5.
    storeVar(*counter, s.var, s.line);
    // Limit and step must sit in neighbouring slots, as ForPrep and ForNext are handed only the
    // first of the two. Nothing may take a local between these two calls.
    const int limit = newLocal();
    newLocal(); // the step
    coerce(expr(*s.to), ct, s.line);
    gen(Op::StoreLocal, limit);
    if (s.step) {
        coerce(expr(*s.step), ct, s.line);
        // A downward loop keeps a negated step: "DownTo" with "Step 2" stores -2, and without a
        // Step the constant -1 is pushed.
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
    // An empty range leaves from here without running the body. The target lies past ForNext, as
    // does that of every Exit patched by popLoop().
    patch(prep, here());
    popLoop();
    fx->scopes.pop_back();
}

// The collection is evaluated once, before the loop variable is looked up or made, and held in a
// hidden local with its index in the next slot. The loop is registered as "for", so "Exit For"
// leaves this form as well.
void Compiler::forEachStatement(const Stmt &s)
{
    fx->scopes.emplace_back();
    const TypeRef coll = expr(*s.from);
    if (!coll.array && !coll.isVariant())
        fail(TypeMismatch, s.line, QStringLiteral("For Each needs an array, not %1").arg(typeName(coll)));
    const int arr = newLocal();
    newLocal(); // the index
    gen(Op::StoreLocal, arr);
    // The index starts one before the first element, because ForEachNext at the top of the loop
    // runs before the first pass too.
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
    // The element on the stack is converted on each pass, as an existing loop variable may have a
    // type other than the element type.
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

// The condition is compiled at the top, and the backward jump returns to it, so it is evaluated
// before every pass and the body may not run at all.
void Compiler::whileStatement(const Stmt &s)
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

// The test may stand at the top, at the end or nowhere. "Until" leaves when the condition is true
// and "While" when it is false, hence the choice between JumpTrue and JumpFalse.
void Compiler::doStatement(const Stmt &s)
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
    // Without a condition out stays -1 and there is nothing to patch; such a loop ends only
    // through an Exit, a Return or an exception.
    if (out >= 0)
        patch(out, here());
    popLoop();
}

// Emits the bodies above downTo and then restores the compiler's state, because the statements
// after the Exit or Return are still inside the same Trys. With 3 open and downTo 1, it writes
// entry 2, then entry 1, and leaves entry 0. It works from copies, since a Try inside a Finally
// body changes the live list.
void Compiler::runFinallies(size_t downTo)
{
    // Inline the Finally blocks being left, innermost first.
    const std::vector<FnCtx::Finally> saved = fx->finallies;
    const std::vector<QHash<QString, VarSym>> scopes = fx->scopes;
    for (size_t i = saved.size(); i > downTo; --i) {
        // The body being written must no longer count as open: a Return inside it would otherwise
        // inline the same Finally again without end.
        fx->finallies.resize(i - 1);
        // A Finally sees the names that were in sight at its Try, not those declared in the block
        // being left.
        fx->scopes.resize(saved[i - 1].scopes);
        block(*saved[i - 1].body);
        fx->scopes = scopes;
    }
    fx->finallies = saved;
}

// "Exit Sub" and "Exit Function" must match the kind of the enclosing function, and a Function
// left this way returns the default of its result type. A Sub returns Nil, so a call leaves a
// value for its caller to pop in either case.
void Compiler::exitStatement(const Stmt &s)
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
    // Searches from the innermost loop outwards. A bare Exit takes the first one; "Exit For"
    // inside a While inside a For passes over the While and leaves the For.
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

// The result is computed and converted before any Finally runs. If x is 3, "Return x" has already
// pushed 3 when a Finally sets x to 5, so 3 is returned.
void Compiler::returnStatement(const Stmt &s)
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

// The Finally body is written once for each way out. With both Catch and Finally that makes four
// copies: after a normal end, when no Catch matches, when a Catch itself raises, and after a Catch
// completes. Without a Catch only the first two are needed. Each Return or Exit that leaves the
// Try adds another through runFinallies().
void Compiler::tryStatement(const Stmt &s)
{
    Function *fn = &prog->functions[size_t(fx->fn)];
    const int depth = fx->depth;
    const int start = here();
    if (s.hasFinally)
        fx->finallies.push_back({&s.finallyBody, fx->scopes.size()});
    block(s.body);
    if (s.hasFinally)
        fx->finallies.pop_back();
    // The protected range closes before the Finally copy for the normal path, so an exception
    // raised by that copy goes to an outer handler and not to this Try's own Catches.
    const int end = here();
    if (s.hasFinally)
        block(s.finallyBody);
    std::vector<int> ends;
    ends.push_back(gen(Op::Jump));
    const int handler = here();
    // On entry to the handler the exception is already on the stack. No instruction emitted here
    // pushed it, so the depth and its maximum are adjusted by hand.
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
        // The test leaves the exception below its answer, so a failed match still has it for the
        // next clause. A match takes it off, into the variable or with a Pop. A clause without a
        // type matches against the base exception class.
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
        // The Finally is open again while the Catch body compiles, so a Return or Exit in there
        // runs it too.
        if (s.hasFinally)
            fx->finallies.push_back({&s.finallyBody, fx->scopes.size()});
        block(c.body);
        if (s.hasFinally)
            fx->finallies.pop_back();
        fx->scopes.pop_back();
        afterCatch.push_back(gen(Op::Jump));
        patch(next, here());
        // Compiling the body changed the count, but the next clause is reached by the failed
        // match, where the exception is still on the stack.
        fx->depth = depth + 1;
    }
    const int catchEnd = here();
    // No catch took it: Finally, then on up.
    if (s.hasFinally)
        block(s.finallyBody);
    gen(Op::Raise);
    int rethrowHandler = -1;
    // An exception raised inside a Catch comes here, runs the Finally and is raised again. Without
    // a Finally there is nothing to run, so such an exception needs no handler from this Try.
    if (s.hasFinally && !s.catches.empty()) {
        rethrowHandler = here();
        fx->depth = depth + 1;
        block(s.finallyBody);
        gen(Op::Raise);
    }
    for (int a : afterCatch)
        patch(a, here());
    fx->depth = depth;
    // Only a completed Catch passes through this copy. The jumps in ends are patched after it,
    // because the normal path has already run its own.
    if (s.hasFinally && !s.catches.empty())
        block(s.finallyBody);
    for (int e : ends)
        patch(e, here());
    fn = &prog->functions[size_t(fx->fn)];
    // Handlers are listed innermost first: the ones of nested Trys were added while compiling
    // the blocks above.
    fn->handlers.push_back({start, end, handler, depth});
    // This handler covers the Catch clauses only, from the first test to catchEnd, so the Finally
    // copies written after them lie outside it and are not run twice.
    if (rethrowHandler >= 0)
        fn->handlers.push_back({catchStart, catchEnd, rethrowHandler, depth});
}

// A variable in sight wins over a setter of the same name. The value is converted to the target's
// type before the store.
void Compiler::assign(const Expr &target, const Expr &value)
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
    // Covers "a(i) = v" for arrays and Variants, pushing array, index and value in the order
    // SetIndex takes them. Any other base, or more than one index, ends in the error below.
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

// Every path either emits the whole assignment and returns true or fails. The base is tried as a
// module, then as an object of a known class, where a field wins over a setter method of the same
// name, and last as a value whose members are found at run time.
bool Compiler::memberAssign(const Expr &target, const Expr &value)
{
    const Expr &base = *target.a;
    // A variable hides a module of the same name. A module field has a fixed slot, so no base
    // value is pushed for it.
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
    // The class is unknown here, so the member goes by name and the value is passed on with
    // whatever type it has.
    if (bt.isVariant() || (bt.kind == TypeKind::Object && !bt.array)) {
        expr(value);
        gen(Op::SetMember, nameId(target.name));
        return true;
    }
    fail(NotAssignable, target.line, QStringLiteral("Cannot assign to %1.%2").arg(typeName(bt), target.name));
}

// A bare name or member counts as a call without arguments. The call's result is dropped, so the
// statement leaves nothing on the stack; other kinds of expression are refused.
void Compiler::callStatement(const Expr &e)
{
    if (e.kind == Expr::Call || e.kind == Expr::Name || e.kind == Expr::Member) {
        call(e);
        gen(Op::Pop);
        return;
    }
    fail(SyntaxError, e.line, QStringLiteral("This is a value, not a statement"));
}

} // namespace Script::compiling
