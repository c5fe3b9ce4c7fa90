#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// The syntax tree the parser builds and the compiler walks. Nodes carry the line (from 0) they
// start on. The parser bounds the nesting depth, so walking a tree recursively is safe.
namespace Script {

struct Expr;
struct Stmt;
using ExprP = std::unique_ptr<Expr>;
using StmtP = std::unique_ptr<Stmt>;
using Block = std::vector<StmtP>;

enum class Access { Public, Protected, Private };

struct TypeSpec {
    QString name; // as written; empty when no "As" was given
    bool array = false;
    int line = 0;
    bool present() const { return !name.isEmpty(); }
};

struct Expr {
    enum Kind { Integer, Double, String, Boolean, Color, Nil, Name, Member, Call, Unary, Binary, New, Self, Super, IsA };
    Kind kind = Nil;
    int line = 0;
    QString name; // Name, Member, New and IsA: the identifier; Unary and Binary: the operator in lower case
    qint32 integer = 0;
    double real = 0;
    QString text;
    bool boolean = false;
    ExprP a; // Member: the object; Call: the callee; Unary and IsA: the operand; Binary: the left side
    ExprP b; // Binary: the right side
    std::vector<ExprP> args; // Call and New
    bool parens = false;     // Call: written with parentheses
};

struct VarDecl {
    QString name;
    int line = 0;
    TypeSpec type;
    bool arrayDecl = false; // name() or name(n)
    ExprP arraySize;        // name(n): the upper bound
    ExprP init;
    bool asNew = false;
    std::vector<ExprP> newArgs;
};

struct CaseItem {
    enum Kind { Value, Range, Is };
    Kind kind = Value;
    QString op; // Is: the comparison
    ExprP a, b;
};

struct CaseClause {
    int line = 0;
    bool isElse = false;
    std::vector<CaseItem> items;
    Block body;
};

struct CatchClause {
    int line = 0;
    QString var;
    TypeSpec type;
    Block body;
};

struct Stmt {
    enum Kind { Dim, Const, Static, Assign, Call, If, Select, For, ForEach, While, Do, Exit, Return, Try, Raise, ReDim };
    Kind kind = Call;
    int line = 0;

    std::vector<VarDecl> vars; // Dim, Static, Const
    ExprP target;              // Assign, ReDim
    ExprP value;               // Assign, Call, Return, Raise, ReDim (new bound), While and Do (condition)

    std::vector<ExprP> conds;  // If: one per branch
    std::vector<Block> blocks; // If: one per branch
    Block elseBlock;
    bool hasElse = false;

    ExprP subject; // Select
    std::vector<CaseClause> cases;

    QString var;      // For, ForEach
    TypeSpec varType; // For, ForEach: "As" in the loop head
    ExprP from, to, step;
    bool downTo = false;
    Block body; // For, ForEach, While, Do; Try: the guarded block

    bool condAtTop = false; // Do While|Until ... Loop
    bool condAtEnd = false; // Do ... Loop While|Until
    bool until = false;

    QString exitWhat; // Exit: "for", "while", "do", "sub", "function" or "" (the innermost loop)

    std::vector<CatchClause> catches;
    Block finallyBody;
    bool hasFinally = false;
};

struct Param {
    QString name;
    int line = 0;
    TypeSpec type;
    bool byRef = false, optional = false, paramArray = false, extends = false, assigns = false;
    ExprP def;
};

struct FuncDecl {
    QString name;
    int line = 0;
    int endLine = 0;
    bool isFunction = false;
    Access access = Access::Public;
    std::vector<Param> params;
    TypeSpec result;
    Block body;
};

struct FieldDecl {
    Access access = Access::Public;
    bool isConst = false;
    VarDecl var;
};

struct ClassDecl {
    QString name;
    int line = 0;
    bool isInterface = false;
    QString parent;
    int parentLine = 0;
    QStringList interfaces;
    std::vector<FieldDecl> fields;
    std::vector<FuncDecl> methods;
};

struct ModuleDecl {
    QString name;
    int line = 0;
    std::vector<FieldDecl> fields;
    std::vector<FuncDecl> funcs;
    std::vector<ClassDecl> classes;
};

struct ProgramAst {
    Block main;
    std::vector<FuncDecl> funcs;
    std::vector<ClassDecl> classes;
    std::vector<ModuleDecl> modules;
};

} // namespace Script
