/*
 * Appends instructions to the current function and keeps the tables they refer to by index. Code
 * goes in through gen, which records the source line, tracks the stack depth and then lets fuse
 * merge the last two instructions. A place where a jump lands has to be marked with here before
 * the next gen, as that mark is what holds fuse back. The code and lines vectors of a function run
 * in parallel and must grow and shrink together.
 */
#include "platform/script/CompilerStages.h"

#include "platform/script/Operations.h"

// Emission: the end of every stage. Instructions are appended to the function being compiled with
// the current line; each one's effect on the stack gives the function's stack size, and a common
// pair of instructions is fused into one unless a jump lands between them. Also the program's
// tables of names, constants and types, and the loads and stores of variables.
namespace Script::compiling {

// Gives one id per name regardless of case. The id is the position in prog->names, where the
// lower-cased form is kept.
int Compiler::nameId(const QString &name)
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

// Does not look for an equal constant, so two calls with the same value give two indices.
int Compiler::addConst(Value v)
{
    prog->constants.push_back(std::move(v));
    return int(prog->constants.size()) - 1;
}

// Reuses the entry of an equal type, found by a plain search.
int Compiler::typeIndex(const TypeRef &t)
{
    for (size_t i = 0; i < prog->types.size(); ++i)
        if (prog->types[i] == t)
            return int(i);
    prog->types.push_back(t);
    return int(prog->types.size()) - 1;
}

// Returns the index of the instruction for a later patch of its target. A negative result for the
// stack effect means more values popped than pushed.
int Compiler::gen(Op op, int a, int b, int c, int x, int g)
{
    Function &fn = prog->functions[size_t(fx->fn)];
    // b is stored in 16 bits, so a larger count would be cut off silently without this test.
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
    // The net change in stack depth. An opcode missing from the switch counts as 0, which suits
    // those that replace the top value; a new opcode that pushes or pops needs a case, or maxDepth
    // comes out wrong.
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
    // b arguments go and one result comes: a Call with 3 arguments changes the depth by -2. With x
    // set, c more values are counted.
    case Op::Call: case Op::CallContext: effect = 1 - b + (x ? c : 0); break;
    case Op::CallLibrary: case Op::ArrayLiteral: effect = 1 - b; break;
    case Op::CallMethod: effect = -b + g; break;
    // The receiver below the b arguments is replaced by the result, which leaves -b.
    case Op::CallDynamic: case Op::ArrayCall: effect = -b; break;
    default: break;
    }
    fx->depth += effect;
    fx->maxDepth = std::max(fx->maxDepth, fx->depth);
    if (fx->maxDepth > 60000)
        fail(TooDeeplyNested, line, QStringLiteral("Expression too large"));
    fuse(fn);
    // Taken after fuse, so for a merged jump it is the index of the merged instruction.
    return int(fn.code.size()) - 1;
}

// Joins the last instruction with the one before where a fused form exists, unless a jump
// may land between them.
void Compiler::fuse(Function &fn)
{
    const size_t n = fn.code.size();
    // The last instruction vanishes in a merge, so it must not be a jump target. If here returned
    // 4 and the next instruction went to index 4, n is 5 and labelAt equals n - 1. A label on the
    // first of the pair does no harm.
    if (n < 2 || labelAt == int(n) - 1)
        return;
    Instr &prev = fn.code[n - 2];
    const Instr &last = fn.code[n - 1];
    // Relies on the integer comparisons standing together in the Op enum, from EqI to GeI.
    const auto isCmp = [](Op o) { return o >= Op::EqI && o <= Op::GeI; };
    Instr fused;
    bool done = false;
    // A constant right operand moves into the instruction: x + 5 turns PushInt 5 and AddI into
    // AddIK with a = 5. In 5 - x the load of x comes between, so nothing is merged.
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
        // Second step of a chain: for i < 10, PushInt 10 and LtI became CmpIK, and JumpFalse now
        // makes it JumpCmpIK. The 10 moves from a to c, because a holds the jump target as in
        // JumpFalse.
        fused.op = Op::JumpCmpIK;
        fused.x = prev.x;
        fused.c = prev.a;
        fused.a = last.a;
        done = true;
    }
    if (!done)
        return;
    // The merged instruction keeps the source line of the earlier one, since the later line is
    // dropped.
    prev = fused;
    fn.code.pop_back();
    fn.lines.pop_back();
}

// Gives the index of the next instruction as a jump target and remembers it for fuse. The latest
// label is enough, since fuse only ever removes the newest instruction.
int Compiler::here()
{
    labelAt = int(prog->functions[size_t(fx->fn)].code.size());
    return labelAt;
}

void Compiler::emitDefault(const TypeRef &t)
{
    // Tested before the kind, because for an array t.kind describes the elements.
    if (t.array) {
        gen(Op::PushInt, -1);
        gen(Op::NewArray, typeIndex(t.element()));
        return;
    }
    switch (t.kind) {
    case TypeKind::Integer: gen(Op::PushInt, 0); break;
    case TypeKind::Boolean: gen(Op::PushBool, 0); break;
    // Uses one shared constant, whereas the case below adds a new one at each use.
    case TypeKind::String: gen(Op::PushConst, emptyString); break;
    case TypeKind::Single: case TypeKind::Double: case TypeKind::Color: gen(Op::PushConst, addConst(defaultValue(t))); break;
    default: gen(Op::PushNil); break;
    }
}

void Compiler::loadVar(const VarSym &v)
{
    switch (v.where) {
    case VarSym::Local: gen(Op::LoadLocal, v.slot); break;
    case VarSym::Global: gen(Op::LoadGlobal, v.slot); break;
    case VarSym::Field: gen(Op::LoadSelfField, v.slot); break;
    case VarSym::Const: gen(Op::PushConst, v.constIndex); break;
    }
}

// The value must be on the stack in the variable's type already; nothing is converted here.
void Compiler::storeVar(const VarSym &v, const QString &name, int atLine)
{
    switch (v.where) {
    case VarSym::Local: gen(Op::StoreLocal, v.slot); break;
    case VarSym::Global: gen(Op::StoreGlobal, v.slot); break;
    case VarSym::Field: gen(Op::StoreSelfField, v.slot); break;
    case VarSym::Const: fail(NotAssignable, atLine, QStringLiteral("\"%1\" is a constant").arg(name));
    }
}

} // namespace Script::compiling
