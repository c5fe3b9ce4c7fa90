#pragma once

#include "platform/script/Ast.h"
#include "platform/script/Value.h"

#include <QHash>
#include <QString>

#include <memory>
#include <vector>

// The third stage's output: a compact bytecode for a stack machine, one Function per Sub,
// Function, method and the main text, with the classes and constants they use.
namespace Script {

enum class Op : quint16 {
    Nop,
    PushInt,     // a: value
    PushConst,   // a: constant index
    PushNil,
    PushBool,    // a: 0 or 1
    Pop,
    Dup,
    LoadLocal,   // a: slot
    StoreLocal,  // a: slot; pops
    LoadGlobal,  // a: slot
    StoreGlobal, // a: slot; pops
    LoadSelfField,  // a: field index of Self
    StoreSelfField, // a: field index of Self; pops
    GetField,    // a: field index; object -> value
    SetField,    // a: field index; object, value ->
    GetMember,   // a: name id; value -> member (field, method without arguments, array property)
    SetMember,   // a: name id; object, value ->
    Convert,     // a: type index; value -> value of that type (or an error)
    Add, Sub, Mul, Div, IntDiv, Mod, Pow, Neg,
    Eq, Ne, Lt, Gt, Le, Ge,
    And, Or, Xor, Not,
    AddI, SubI, MulI, IntDivI, ModI, NegI,
    EqI, NeI, LtI, GtI, LeI, GeI,
    Concat,
    // Fused forms the compiler makes of the common sequences.
    AddIK, SubIK, MulIK, IntDivIK, ModIK, // a: the constant right operand
    CmpIK,       // x: EqI..GeI, a: the constant right operand
    JumpCmpI,    // x: EqI..GeI, a: target taken when the comparison is false
    JumpCmpIK,   // x: EqI..GeI, c: the constant right operand, a: target taken when false
    Jump,          // a: target
    JumpFalse,     // a: target; pops a Boolean
    JumpTrue,      // a: target; pops a Boolean
    AndJump,       // a: target; a False stays and jumps, a True is popped
    OrJump,        // a: target; a True stays and jumps, a False is popped
    Loop,          // a: target; a backward jump, where the run polls for a stop
    ForPrep,       // b: counter slot, c: limit local (step at c+1), a: exit target; g: counter is global
    ForNext,       // b: counter slot, c: limit local, a: body target; g: counter is global
    ForEachNext,   // c: array local (index at c+1), a: exit target; pushes the next element
    Call,          // a: function, b: argument count, x: 1 when the c ByRef values come back
    CallMethod,    // a: name id, b: argument count, c: the method meant (overrides share its signature) or -1;
                   // the object lies below the arguments; x: 1 when the g ByRef values come back
    CallDynamic,   // a: name id, b: argument count; any value lies below the arguments
    CallContext,   // a: context method, b: argument count, x: 1 when the c ByRef values come back
    CallLibrary,   // a: library function, b: argument count
    ArrayCall,     // a: array method, b: argument count; the array lies below the arguments
    Return,        // pops the result
    New,           // a: class; pushes a new instance with its fields at their defaults
    Index,         // array, index -> element
    SetIndex,      // array, index, value ->
    NewArray,      // a: type index of the element; upper bound -> array
    ArrayLiteral,  // a: type index of the element, b: count; items -> array
    ReDim,         // array, upper bound ->
    IsA,           // a: class; value -> Boolean
    CatchMatch,    // a: class; exception -> exception, Boolean
    Raise,         // exception ->
    Print,         // value ->
};

struct Instr {
    Op op = Op::Nop;
    quint8 x = 0;
    quint8 g = 0;
    quint16 b = 0; // stack counts and slots above 65535 are refused by the compiler
    qint32 a = 0;
    qint32 c = 0;
};

struct Handler {
    int start = 0, end = 0; // guarded instructions [start, end)
    int target = 0;         // where the exception, pushed on the stack, is handled
    int stackDepth = 0;     // stack height above the frame's locals at the handler
};

struct ParamInfo {
    QString name;
    TypeRef type;
    bool byRef = false;
    bool optional = false;
    bool paramArray = false;
    int defaultConst = -1; // constant index of the default value
};

struct Function {
    QString name;
    std::vector<ParamInfo> params; // a method's Self is not listed
    bool isMethod = false;          // slot 0 is Self
    bool isFunction = false;
    TypeRef result;
    int locals = 0;   // slots, parameters (and Self) included
    int maxStack = 0; // temporaries above the locals
    const ClassInfo *owner = nullptr;
    Access access = Access::Public;
    std::vector<Instr> code;
    std::vector<int> lines; // one per instruction
    std::vector<Handler> handlers; // innermost first
    bool hasByRef = false;

    int minArgs() const
    {
        int n = 0;
        for (const ParamInfo &p : params)
            if (!p.optional && !p.paramArray)
                ++n;
        return n;
    }
    bool variadic() const { return !params.empty() && params.back().paramArray; }
    bool accepts(int argc) const
    {
        return argc >= minArgs() && (variadic() || argc <= int(params.size()));
    }
};

inline bool sameSignature(const Function &a, const Function &b)
{
    if (a.params.size() != b.params.size())
        return false;
    for (size_t i = 0; i < a.params.size(); ++i)
        if (!(a.params[i].type == b.params[i].type))
            return false;
    return true;
}

struct FieldInfo {
    QString name;
    TypeRef type;
    Access access = Access::Public;
    const ClassInfo *declaredIn = nullptr;
};

struct ClassInfo {
    QString name;
    int id = 0;
    bool isInterface = false;
    const ClassInfo *parent = nullptr;
    std::vector<const ClassInfo *> interfaces;
    std::vector<FieldInfo> fields;          // inherited ones first
    QHash<int, QList<int>> methods;          // name id -> functions, overrides replacing the parent's
    QList<int> constructors;                 // this class's, or the nearest parent's
    int initFunction = -1;                   // runs the field initialisers, the parent's first

    bool isA(const ClassInfo *other) const
    {
        for (const ClassInfo *c = this; c; c = c->parent) {
            if (c == other)
                return true;
            for (const ClassInfo *i : c->interfaces)
                if (i == other)
                    return true;
        }
        return false;
    }
    int fieldIndex(const QString &lowerName) const
    {
        for (int i = int(fields.size()) - 1; i >= 0; --i)
            if (fields[i].name.toLower() == lowerName)
                return i;
        return -1;
    }
};

struct Program {
    std::vector<Function> functions;
    std::vector<Value> constants;
    std::vector<std::unique_ptr<ClassInfo>> classes;
    std::vector<TypeRef> types;
    QStringList names; // by name id, lower case
    int globals = 0;
    std::vector<TypeRef> globalTypes; // each global starts at its type's default value
    int main = -1;
    // Classes the machine raises itself.
    const ClassInfo *runtimeException = nullptr;
    const ClassInfo *nilObjectException = nullptr;
    const ClassInfo *outOfBoundsException = nullptr;
    const ClassInfo *typeMismatchException = nullptr;
    const ClassInfo *stackOverflowException = nullptr;

    const ClassInfo *classNamed(const QString &name) const
    {
        for (const auto &c : classes)
            if (c->name.compare(name, Qt::CaseInsensitive) == 0)
                return c.get();
        return nullptr;
    }
};

} // namespace Script
