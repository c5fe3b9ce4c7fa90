/*
 * Turns the token list into a syntax tree in one forward pass by recursive descent. The top-level
 * loop sends declarations to the parsers for methods, classes and modules, and other text through
 * statements and blocks down to expressions, which climb a precedence table. The functions share
 * one position, which moves forward and is not set back; lookahead reads beyond it without moving
 * it. The first error throws CompileError and ends the parse, so no partial tree comes out.
 * Counters for blocks and expressions bound the recursion, and with it the use of the C++ stack.
 */
#include "platform/script/Parser.h"

#include <QSet>

#include <initializer_list>
#include <iterator>

namespace Script {

namespace {

// Words that cannot serve as a name. identifier() and primary() look them up by the token's
// lower-case form, so entries must be in lower case. A word missing here stays usable as a
// variable name even if the grammar looks for it in some place, as with "constructor".
const QSet<QString> &reservedWords()
{
    static const QSet<QString> words = {
        "and", "as", "assigns", "byref", "byval", "call", "case", "catch", "class", "const", "declare",
        "dim", "do", "downto", "each", "else", "elseif", "end", "exception", "exit", "extends", "false", "finally",
        "for", "function", "handles", "if", "implements", "in", "inherits", "interface", "is", "isa",
        "loop", "mod", "module", "new", "next", "nil", "not", "optional", "or", "paramarray", "private",
        "protected", "public", "raise", "redim", "return", "select", "self", "static", "step", "sub",
        "super", "then", "to", "true", "try", "until", "wend", "while", "xor", "property"};
    return words;
}

// How a precedence level joins its operands.
enum class Shape {
    Left,   // a op b op c is (a op b) op c
    Right,  // a op b op c is a op (b op c); the right side is read from the prefix level above, so
            // that a sign may follow the operator: 2 ^ -1
    Prefix, // op op a is op (op a)
};

struct Operator {
    const char *spelling; // in lower case
    bool word;            // a keyword ("mod"); otherwise punctuation ("\\")
    Expr::Kind makes;     // Binary, Unary or IsA; Nil: no node, the operand stands as it is (unary plus)
};

// One row of the table below, whose position there is the level number operand() works with. ops
// does not own its elements, so rows belong in a table with static storage.
struct Level {
    Shape shape;
    std::initializer_list<Operator> ops;
};

// The operators from the loosest binding to the tightest; postfix binds tighter than them all.
constexpr Level precedence[] = {
    {Shape::Left, {{"or", true, Expr::Binary}, {"xor", true, Expr::Binary}}},
    {Shape::Left, {{"and", true, Expr::Binary}}},
    {Shape::Prefix, {{"not", true, Expr::Unary}}},
    {Shape::Left,
     {{"=", false, Expr::Binary}, {"<>", false, Expr::Binary}, {"<", false, Expr::Binary}, {">", false, Expr::Binary},
      {"<=", false, Expr::Binary}, {">=", false, Expr::Binary}, {"isa", true, Expr::IsA}}},
    {Shape::Left, {{"+", false, Expr::Binary}, {"-", false, Expr::Binary}}},
    {Shape::Left, {{"mod", true, Expr::Binary}}},
    {Shape::Left, {{"\\", false, Expr::Binary}}},
    {Shape::Left, {{"*", false, Expr::Binary}, {"/", false, Expr::Binary}}},
    {Shape::Prefix, {{"-", false, Expr::Unary}, {"+", false, Expr::Nil}}},
    {Shape::Right, {{"^", false, Expr::Binary}}},
};

// For a Right level, operand() reads the right side with operand(i - 1). That needs a level before
// it, or the index would wrap, and that level must be a Prefix one, or a sign after the operator
// would not be read. Checked while compiling, so a reordered table that breaks the rule does not
// build.
constexpr bool rightLevelsFollowAPrefix()
{
    for (size_t i = 0; i < std::size(precedence); ++i)
        if (precedence[i].shape == Shape::Right && (i == 0 || precedence[i - 1].shape != Shape::Prefix))
            return false;
    return true;
}
static_assert(rightLevelsFollowAPrefix(), "the right side of a Right level is read from the prefix level above it");

// Counts one level of nesting for as long as it lives; guards in different functions share one
// counter by reference. Leaving by exception also counts down, since the destructor runs during
// unwinding.
struct DepthGuard {
    DepthGuard(int &d, int limit, int line, const char *what) : depth(d)
    {
        if (++depth > limit) {
            // A constructor that throws gets no destructor call, so the count is put back by hand.
            --depth;
            throw CompileError{TooDeeplyNested, line, QStringLiteral("Too deeply nested %1").arg(QLatin1String(what))};
        }
    }
    ~DepthGuard() { --depth; }
    int &depth;
};

// Holds a reference to the tokens, which must outlive it. The list must not be empty and its last
// token must be of type End: cur() indexes without a check, and skipNewlines() would spin on a
// final Newline, which next() cannot pass. The functions for a construct expect its first token to
// be current and leave the position just behind its last one.
class Parser {
public:
    explicit Parser(const std::vector<Token> &t) : toks(t) {}

    // Grammar rules are written above the functions that parse them; EOS is the end of a statement
    // (a line end, ":" or the end of the text), [x] is optional, {x} repeats, "x" is a keyword.
    //
    // program = { [access] (function | classDecl | moduleDecl) | statement }
    ProgramAst program()
    {
        ProgramAst p;
        for (;;) {
            skipNewlines();
            if (cur().type == TokenType::End)
                break;
            // Looks past an access word without consuming it. The branches then call access()
            // themselves before the parser for the declaration, which expects to start at the
            // keyword.
            if (const auto decl = declarationStart()) {
                if (*decl == "sub" || *decl == "function") {
                    p.funcs.push_back(function(access()));
                } else if (*decl == "class" || *decl == "interface") {
                    access();
                    p.classes.push_back(classDecl());
                } else {
                    access();
                    p.modules.push_back(moduleDecl());
                }
                continue;
            }
            if (isBlockEnd())
                stray();
            p.main.push_back(statement());
        }
        return p;
    }

private:
    const Token &cur() const { return toks[pos]; }
    // Clamped to the last token, so looking beyond the end yields that token and not an index
    // error.
    const Token &ahead(int n) const
    {
        const size_t p = std::min(toks.size() - 1, pos + size_t(n));
        return toks[p];
    }
    int line() const { return cur().line; }
    void next()
    {
        // Stays on the last token, so cur() remains in range however often this is called.
        if (pos + 1 < toks.size())
            ++pos;
    }
    bool accept(const char *word)
    {
        if (cur().is(word)) {
            next();
            return true;
        }
        return false;
    }
    bool acceptPunct(const char *p)
    {
        if (cur().isPunct(p)) {
            next();
            return true;
        }
        return false;
    }
    [[noreturn]] void fail(int number, const QString &message, int atLine = -1) const
    {
        // atLine is given when the error belongs to an earlier place, such as the line of an
        // unclosed If; -1 stands for the current token's line.
        throw CompileError{number, atLine < 0 ? line() : atLine, message};
    }
    QString describe(const Token &t) const
    {
        switch (t.type) {
        case TokenType::End: return QStringLiteral("end of script");
        case TokenType::Newline: return QStringLiteral("end of line");
        case TokenType::String: return QStringLiteral("\"%1\"").arg(t.text);
        default: return QStringLiteral("\"%1\"").arg(t.text);
        }
    }
    [[noreturn]] void unexpected(const QString &wanted) const
    {
        fail(SyntaxError, wanted.isEmpty() ? QStringLiteral("Unexpected %1").arg(describe(cur()))
                                           : QStringLiteral("Expected %1 but found %2").arg(wanted, describe(cur())));
    }
    void expect(const char *word)
    {
        if (!accept(word))
            unexpected(QStringLiteral("\"%1\"").arg(QLatin1String(word)));
    }
    void expectPunct(const char *p)
    {
        if (!acceptPunct(p))
            unexpected(QStringLiteral("\"%1\"").arg(QLatin1String(p)));
    }
    bool atStatementEnd() const { return cur().type == TokenType::Newline || cur().type == TokenType::End || cur().isPunct(":"); }
    // Consumes one separator. At the end of the text there is nothing to consume, so that passes;
    // whatever else is left on the line is an error, which is how surplus words after a complete
    // statement are caught.
    void endStatement()
    {
        if (cur().type == TokenType::Newline || cur().isPunct(":"))
            next();
        else if (cur().type != TokenType::End)
            unexpected(QStringLiteral("end of line"));
    }
    void skipNewlines()
    {
        while (cur().type == TokenType::Newline || cur().isPunct(":"))
            next();
    }
    QString identifier(const char *what = "a name")
    {
        if (cur().type != TokenType::Word || reservedWords().contains(cur().lower))
            unexpected(QLatin1String(what));
        QString s = cur().text;
        next();
        return s;
    }
    // After ".", any word names a member.
    QString memberName()
    {
        if (cur().type != TokenType::Word)
            unexpected(QStringLiteral("a member name"));
        QString s = cur().text;
        next();
        return s;
    }

    // The declaration keyword at the current position, after an optional access word.
    std::optional<QString> declarationStart() const
    {
        size_t p = pos;
        if (toks[p].is("public") || toks[p].is("private") || toks[p].is("protected"))
            ++p;
        static const char *const kinds[] = {"sub", "function", "class", "interface", "module"};
        for (const char *k : kinds)
            if (toks[p].is(k))
                return QString::fromLatin1(k);
        return std::nullopt;
    }
    Access access()
    {
        if (accept("private"))
            return Access::Private;
        if (accept("protected"))
            return Access::Protected;
        accept("public");
        return Access::Public;
    }

    // A true result leaves the word in place for the caller, which decides whether it fits its
    // block. "Exception" counts as well, for the handlers at the end of a method, and so does the
    // start of a declaration.
    bool isBlockEnd() const
    {
        static const char *const ends[] = {"end", "else", "elseif", "next", "wend", "loop", "case", "catch", "finally", "exception"};
        for (const char *e : ends)
            if (cur().is(e))
                return true;
        return declarationStart().has_value();
    }
    [[noreturn]] void stray() const
    {
        if (declarationStart())
            fail(NotValidHere, QStringLiteral("%1 is not allowed here").arg(cur().text));
        fail(EndWithoutBlock, QStringLiteral("\"%1\" without a block to end").arg(cur().text));
    }

    // block = { statement }, up to the word that ends or divides it
    Block block(int openLine, const char *opener)
    {
        DepthGuard guard(blockDepth, MaxBlockDepth, openLine, "blocks");
        Block b;
        for (;;) {
            skipNewlines();
            // Tested ahead of isBlockEnd(), which is also true for a declaration. Since
            // declarations cannot stand inside a block, meeting one means an end is missing, and
            // the error points at the line that opened the block rather than at the next Sub.
            if (cur().type == TokenType::End || declarationStart())
                fail(BlockNotClosed, QStringLiteral("%1 is not closed").arg(QLatin1String(opener)), openLine);
            // The ending word is neither consumed nor checked: "End", "Next" and "Else" all return
            // here, and the caller tells a match from a mismatch. When "Next" turns up inside an
            // If, the block ends and closeBlock() then reports the If as unclosed.
            if (isBlockEnd())
                return b;
            b.push_back(statement());
        }
    }
    // closeBlock = "End" [word] EOS, closing a block opened at openLine
    void closeBlock(const char *word, int openLine, const char *opener)
    {
        // Accepts the specific form first, such as "End If", and then a bare "End" with a line end
        // or the end of the text behind it. "End Sub" inside an open If matches neither and is
        // reported at the line of the If.
        if (cur().is("end") && ahead(1).is(word)) {
            next();
            next();
            endStatement();
            return;
        }
        if (cur().is("end") && (ahead(1).type == TokenType::Newline || ahead(1).type == TokenType::End)) {
            next();
            endStatement();
            return;
        }
        fail(BlockNotClosed, QStringLiteral("%1 is not closed by \"End %2\"").arg(QLatin1String(opener), QLatin1String(word)), openLine);
    }

    // typeSpec = name [ "(" ")" ]
    TypeSpec typeSpec()
    {
        TypeSpec t;
        t.line = line();
        if (cur().type != TokenType::Word)
            unexpected(QStringLiteral("a type name"));
        t.name = cur().text;
        next();
        // An "(" without a ")" right behind it is left unread for the caller. The name itself may
        // be a reserved word; whether it means a type is not decided here.
        if (cur().isPunct("(") && ahead(1).isPunct(")")) {
            next();
            next();
            t.array = true;
        }
        return t;
    }

    // ---- statements ----

    StmtP make(Stmt::Kind k, int l)
    {
        auto s = std::make_unique<Stmt>();
        s->kind = k;
        s->line = l;
        return s;
    }

    // statement = ifStatement | selectStatement | forStatement | whileStatement | doStatement
    //           | tryStatement | declaration EOS | simple EOS
    StmtP statement()
    {
        const Token &t = cur();
        if (t.is("if"))
            return ifStatement();
        if (t.is("select"))
            return selectStatement();
        if (t.is("for"))
            return forStatement();
        if (t.is("while"))
            return whileStatement();
        if (t.is("do"))
            return doStatement();
        if (t.is("try"))
            return tryStatement();
        if (t.is("dim") || t.is("static") || t.is("const")) {
            // declaration() and simple() stop before the end of the statement, so that a one-line
            // If can use them and go on to "Else". Here the end is due at once.
            StmtP s = declaration();
            endStatement();
            return s;
        }
        if (t.is("declare") || t.is("handles"))
            fail(NotSupported, QStringLiteral("\"%1\" is not supported").arg(t.text));
        if (isBlockEnd())
            stray();
        StmtP s = simple();
        endStatement();
        return s;
    }

    // declaration = ("Dim" | "Static") varList | "Const" name [ "As" typeSpec ] "=" expression
    StmtP declaration()
    {
        const int l = line();
        const bool isConst = cur().is("const");
        StmtP s = make(cur().is("dim") ? Stmt::Dim : isConst ? Stmt::Const : Stmt::Static, l);
        next();
        // A Const takes one name and requires a value; the end of the statement is left to the
        // caller.
        if (isConst) {
            VarDecl v;
            v.line = line();
            v.name = identifier();
            if (accept("as"))
                v.type = typeSpec();
            expectPunct("=");
            v.init = expression();
            s->vars.push_back(std::move(v));
            return s;
        }
        varList(s->vars);
        return s;
    }

    // varList = var { "," var }
    // var = name [ "(" [expression] ")" ] [ "As" ( "New" name [ "(" argumentList ")" ] | typeSpec ) ]
    //       [ "=" expression ]; names without a type take the next one given
    void varList(std::vector<VarDecl> &out)
    {
        // Index of the first name still waiting for a type. In "a, b As Integer, c" both a and b
        // become Integer, and c stays without a type. Entries already in out when the call starts
        // are not touched.
        size_t untyped = out.size();
        for (;;) {
            VarDecl v;
            v.line = line();
            v.name = identifier();
            if (acceptPunct("(")) {
                v.arrayDecl = true;
                if (!cur().isPunct(")"))
                    v.arraySize = expression();
                if (cur().isPunct(","))
                    fail(NotSupported, QStringLiteral("Arrays of more than one dimension are not supported"));
                expectPunct(")");
            }
            bool typed = false;
            if (accept("as")) {
                typed = true;
                if (accept("new")) {
                    v.asNew = true;
                    v.type.line = line();
                    v.type.name = identifier("a class name");
                    if (acceptPunct("(")) {
                        v.newArgs = argumentList(")");
                        expectPunct(")");
                    }
                } else {
                    v.type = typeSpec();
                }
            }
            if (acceptPunct("="))
                v.init = expression();
            out.push_back(std::move(v));
            // A type or an initial value closes the run of waiting names. The type is copied to
            // the earlier ones but asNew is not: in "a, b As New Foo", a is declared as Foo and b
            // alone is marked as New.
            if (typed || out.back().init) {
                for (size_t i = untyped; i + 1 < out.size(); ++i)
                    if (!out[i].type.present() && !out[i].init) {
                        out[i].type = out.back().type;
                        out[i].type.array = out.back().type.array;
                    }
                untyped = out.size();
            }
            if (!acceptPunct(","))
                break;
        }
    }

    // simple = "Exit" [ "For" | "While" | "Do" | "Sub" | "Function" ] | "Return" [expression]
    //        | "Raise" expression | "ReDim" name "(" expression ")" | declaration
    //        | ["Call"] postfix [ "=" expression | argumentList ]    (a statement on one line)
    StmtP simple()
    {
        const int l = line();
        if (accept("exit")) {
            // Exit without a word leaves exitWhat empty. A word outside the list is not consumed
            // here and fails at the end of the statement.
            StmtP s = make(Stmt::Exit, l);
            static const char *const what[] = {"for", "while", "do", "sub", "function"};
            for (const char *w : what)
                if (accept(w))
                    s->exitWhat = QString::fromLatin1(w);
            return s;
        }
        if (accept("return")) {
            StmtP s = make(Stmt::Return, l);
            // "Else" is tested beside the statement end because of the one-line form "If a Then
            // Return Else b = 1", where the word belongs to the If.
            if (!atStatementEnd() && !cur().is("else"))
                s->value = expression();
            return s;
        }
        if (accept("raise")) {
            StmtP s = make(Stmt::Raise, l);
            s->value = expression();
            return s;
        }
        if (accept("redim")) {
            StmtP s = make(Stmt::ReDim, l);
            auto target = std::make_unique<Expr>();
            target->kind = Expr::Name;
            target->line = line();
            target->name = identifier();
            s->target = std::move(target);
            expectPunct("(");
            s->value = expression();
            if (cur().isPunct(","))
                fail(NotSupported, QStringLiteral("Arrays of more than one dimension are not supported"));
            expectPunct(")");
            return s;
        }
        if (cur().is("dim") || cur().is("static") || cur().is("const"))
            return declaration();
        const bool explicitCall = accept("call");
        // The left side is read with postfix(), not expression(), which would take the "=" of an
        // assignment as a comparison: in "a = b = c" the first "=" assigns and the second
        // compares.
        ExprP e = postfix();
        if (!explicitCall && acceptPunct("=")) {
            StmtP s = make(Stmt::Assign, l);
            s->target = std::move(e);
            s->value = expression();
            return s;
        }
        // A command with its arguments written without parentheses: Print "x", Foo 1, 2.
        if (!atStatementEnd() && !cur().is("else")) {
            auto call = std::make_unique<Expr>();
            call->kind = Expr::Call;
            call->line = e->line;
            call->a = std::move(e);
            call->args = argumentList(nullptr);
            e = std::move(call);
        }
        StmtP s = make(Stmt::Call, l);
        s->value = std::move(e);
        return s;
    }

    // ifStatement = "If" expression "Then" ( simple [ "Else" simple ] EOS
    //   | EOS block { ("ElseIf" | "Else" "If") expression "Then" EOS block } [ "Else" EOS block ] closeBlock )
    StmtP ifStatement()
    {
        const int l = line();
        next();
        // conds and blocks grow together, so conds[i] guards blocks[i]. The Else part is kept
        // apart in elseBlock with hasElse set, which also tells an empty Else from none.
        StmtP s = make(Stmt::If, l);
        s->conds.push_back(expression());
        expect("then");
        // Text behind "Then" selects the one-line form, which holds simple statements and needs no
        // "End If". A ":" ends it: in "If a Then b : c", c is parsed as a statement of its own,
        // outside the If.
        if (!atStatementEnd()) {
            // One-line form.
            Block b;
            b.push_back(simple());
            s->blocks.push_back(std::move(b));
            if (accept("else")) {
                s->hasElse = true;
                s->elseBlock.push_back(simple());
            }
            endStatement();
            return s;
        }
        endStatement();
        s->blocks.push_back(block(l, "If"));
        for (;;) {
            // "Else If" without a separator is the same as "ElseIf" and shares the closing "End
            // If". A nested If with an end of its own has to be set off from "Else" by a line end
            // or ":".
            if (cur().is("elseif") || (cur().is("else") && ahead(1).is("if"))) {
                if (cur().is("else"))
                    next();
                next();
                s->conds.push_back(expression());
                expect("then");
                endStatement();
                s->blocks.push_back(block(l, "If"));
            } else if (cur().is("else") && !s->hasElse) {
                next();
                endStatement();
                s->hasElse = true;
                s->elseBlock = block(l, "If");
            } else {
                break;
            }
        }
        closeBlock("if", l, "If");
        return s;
    }

    // selectStatement = "Select" "Case" expression EOS { "Case" ( "Else" | item { "," item } ) EOS block }
    //                   closeBlock;  item = "Is" comparison expression | expression [ "To" expression ]
    StmtP selectStatement()
    {
        const int l = line();
        next();
        expect("case");
        StmtP s = make(Stmt::Select, l);
        s->subject = expression();
        endStatement();
        skipNewlines();
        // This guard and the one in block() both count, so a Case body lies two levels of
        // blockDepth below the statement around the Select.
        DepthGuard guard(blockDepth, MaxBlockDepth, l, "blocks");
        while (cur().is("case")) {
            CaseClause c;
            c.line = line();
            next();
            if (accept("else")) {
                c.isElse = true;
            } else {
                for (;;) {
                    CaseItem item;
                    // "Is" is reserved and starts no expression, so it marks a comparison: "Case
                    // Is > 5" stores op ">" with 5 in a. "Case 1 To 5, 8" gives a Range from 1 to
                    // 5 and then a plain item 8.
                    if (accept("is")) {
                        item.kind = CaseItem::Is;
                        static const char *const ops[] = {"=", "<>", "<", ">", "<=", ">="};
                        for (const char *o : ops)
                            if (cur().isPunct(o))
                                item.op = QString::fromLatin1(o);
                        if (item.op.isEmpty())
                            unexpected(QStringLiteral("a comparison"));
                        next();
                        item.a = expression();
                    } else {
                        item.a = expression();
                        if (accept("to")) {
                            item.kind = CaseItem::Range;
                            item.b = expression();
                        }
                    }
                    c.items.push_back(std::move(item));
                    if (!acceptPunct(","))
                        break;
                }
            }
            endStatement();
            c.body = block(l, "Select Case");
            const bool wasElse = c.isElse;
            s->cases.push_back(std::move(c));
            if (wasElse && cur().is("case"))
                fail(SyntaxError, QStringLiteral("\"Case Else\" must be the last case"));
        }
        // Reached with a statement before the first Case, or with a word such as "Next" that ended
        // the last block; both are reported at the line of the Select.
        if (!cur().is("end"))
            fail(BlockNotClosed, QStringLiteral("Select Case is not closed by \"End Select\""), l);
        closeBlock("select", l, "Select Case");
        return s;
    }

    // forStatement = "For" "Each" name [ "As" typeSpec ] "In" expression EOS block closeNext
    //   | "For" name [ "As" typeSpec ] "=" expression ("To" | "DownTo") expression [ "Step" expression ] EOS block closeNext
    StmtP forStatement()
    {
        const int l = line();
        next();
        if (accept("each")) {
            StmtP s = make(Stmt::ForEach, l);
            s->var = identifier();
            if (accept("as"))
                s->varType = typeSpec();
            expect("in");
            s->from = expression();
            endStatement();
            s->body = block(l, "For Each");
            closeNext(l, s->var);
            return s;
        }
        StmtP s = make(Stmt::For, l);
        s->var = identifier();
        if (accept("as"))
            s->varType = typeSpec();
        expectPunct("=");
        s->from = expression();
        // "DownTo" sets a flag and leaves the step expression as written; a missing "Step" leaves
        // step null.
        if (accept("downto"))
            s->downTo = true;
        else
            expect("to");
        s->to = expression();
        if (accept("step"))
            s->step = expression();
        endStatement();
        s->body = block(l, "For");
        closeNext(l, s->var);
        return s;
    }
    // closeNext = "Next" [name] EOS, the name being the loop's
    void closeNext(int openLine, const QString &var)
    {
        if (!accept("next"))
            fail(BlockNotClosed, QStringLiteral("For is not closed by \"Next\""), openLine);
        // The name after "Next" is optional and is compared without regard to case. A different
        // name means the loops are closed in the wrong order, so "For i" with "Next j" is an
        // error.
        if (cur().type == TokenType::Word && !atStatementEnd()) {
            if (cur().lower != var.toLower())
                fail(SyntaxError, QStringLiteral("\"Next %1\" does not match \"For %2\"").arg(cur().text, var));
            next();
        }
        endStatement();
    }

    // whileStatement = "While" expression EOS block ( "Wend" EOS | closeBlock )
    StmtP whileStatement()
    {
        const int l = line();
        next();
        StmtP s = make(Stmt::While, l);
        s->value = expression();
        endStatement();
        s->body = block(l, "While");
        if (accept("wend")) {
            endStatement();
            return s;
        }
        closeBlock("while", l, "While");
        return s;
    }

    // doStatement = "Do" [ ("While" | "Until") expression ] EOS block "Loop" [ ("While" | "Until") expression ] EOS,
    //               with one condition at most
    StmtP doStatement()
    {
        const int l = line();
        next();
        StmtP s = make(Stmt::Do, l);
        // condAtTop and condAtEnd tell where the test stands, and until tells which word
        // introduced it. Both places store into the same value, which is why a second condition is
        // refused below before it overwrites the first. A loop with no condition keeps value null.
        if (cur().is("while") || cur().is("until")) {
            s->condAtTop = true;
            s->until = cur().is("until");
            next();
            s->value = expression();
        }
        endStatement();
        s->body = block(l, "Do");
        if (!accept("loop"))
            fail(BlockNotClosed, QStringLiteral("Do is not closed by \"Loop\""), l);
        if (cur().is("while") || cur().is("until")) {
            if (s->condAtTop)
                fail(SyntaxError, QStringLiteral("A Do loop has one condition"));
            s->condAtEnd = true;
            s->until = cur().is("until");
            next();
            s->value = expression();
        }
        endStatement();
        return s;
    }

    // tryStatement = "Try" EOS block { "Catch" [ name [ "As" typeSpec ] ] EOS block } [ "Finally" EOS block ] closeBlock
    StmtP tryStatement()
    {
        const int l = line();
        next();
        endStatement();
        StmtP s = make(Stmt::Try, l);
        s->body = block(l, "Try");
        // Clauses are kept in source order. A bare "Catch" leaves both var and type unset, and
        // "Catch e" leaves the type unset. Neither Catch nor Finally is required here.
        while (cur().is("catch")) {
            CatchClause c;
            c.line = line();
            next();
            if (!atStatementEnd()) {
                c.var = identifier();
                if (accept("as"))
                    c.type = typeSpec();
            }
            endStatement();
            c.body = block(l, "Try");
            s->catches.push_back(std::move(c));
        }
        if (accept("finally")) {
            endStatement();
            s->hasFinally = true;
            s->finallyBody = block(l, "Try");
        }
        closeBlock("try", l, "Try");
        return s;
    }

    // ---- declarations ----

    // params = [ "(" [ param { "," param } ] ")" ]
    // param = { "ByRef" | "ByVal" | "Optional" | "ParamArray" | "Extends" | "Assigns" } name [ "(" ")" ]
    //         "As" typeSpec [ "=" expression ]
    std::vector<Param> params()
    {
        std::vector<Param> list;
        if (!acceptPunct("("))
            return list;
        if (acceptPunct(")"))
            return list;
        for (;;) {
            Param p;
            p.line = line();
            // Modifiers may come in any order; of ByRef and ByVal the last one wins. Whether a
            // combination makes sense is not tested here.
            for (;;) {
                if (accept("byref")) p.byRef = true;
                else if (accept("byval")) p.byRef = false;
                else if (accept("optional")) p.optional = true;
                else if (accept("paramarray")) p.paramArray = true;
                else if (accept("extends")) p.extends = true;
                else if (accept("assigns")) p.assigns = true;
                else break;
            }
            p.name = identifier("a parameter name");
            bool arr = false;
            if (acceptPunct("(")) {
                expectPunct(")");
                arr = true;
            }
            expect("as");
            p.type = typeSpec();
            if (arr)
                p.type.array = true;
            if (acceptPunct("=")) {
                p.def = expression();
                p.optional = true;
            }
            list.push_back(std::move(p));
            if (!acceptPunct(","))
                break;
        }
        expectPunct(")");
        return list;
    }

    // function = ( "Sub" name params | "Function" name params "As" typeSpec ) EOS
    //            [ block { "Exception" [ name [ "As" typeSpec ] ] EOS block } closeBlock ]   (no body in an interface)
    FuncDecl function(Access a, bool bodyless = false)
    {
        FuncDecl f;
        f.access = a;
        f.line = line();
        f.isFunction = cur().is("function");
        next();
        f.name = (cur().type == TokenType::Word && cur().is("constructor")) ? memberName() : identifier("a method name");
        f.params = params();
        if (f.isFunction) {
            expect("as");
            f.result = typeSpec();
        }
        if (cur().is("handles"))
            fail(NotSupported, QStringLiteral("\"Handles\" is not supported"));
        endStatement();
        // An interface method ends with its signature and has no "End" line.
        if (bodyless)
            return f;
        f.body = block(f.line, f.isFunction ? "Function" : "Sub");
        if (cur().is("exception")) {
            // Handlers for the whole body: Exception [e [As T]] ... up to the end of the method.
            StmtP t = make(Stmt::Try, f.line);
            // The body parsed so far becomes the body of a Try that spans the whole method, so the
            // tree has one form for both kinds of handler.
            t->body = std::move(f.body);
            while (cur().is("exception")) {
                CatchClause c;
                c.line = line();
                next();
                if (!atStatementEnd()) {
                    c.var = identifier();
                    if (accept("as"))
                        c.type = typeSpec();
                }
                endStatement();
                c.body = block(f.line, f.isFunction ? "Function" : "Sub");
                t->catches.push_back(std::move(c));
            }
            // A moved-from vector has unspecified content; clearing it makes sure the Try is the
            // single statement of the body.
            f.body.clear();
            f.body.push_back(std::move(t));
        }
        f.endLine = line();
        closeBlock(f.isFunction ? "function" : "sub", f.line, f.isFunction ? "Function" : "Sub");
        return f;
    }

    // fields = declaration EOS (a Const) | [ "Dim" | "Property" ] varList EOS, after the access word
    void fields(std::vector<FieldDecl> &out, Access a)
    {
        if (cur().is("const")) {
            StmtP s = declaration();
            for (VarDecl &v : s->vars) {
                FieldDecl f;
                f.access = a;
                f.isConst = true;
                f.var = std::move(v);
                out.push_back(std::move(f));
            }
            endStatement();
            return;
        }
        // Both words may be missing, as in "Public x As Integer"; "Property" declares a plain
        // field just like "Dim".
        if (!accept("dim"))
            accept("property");
        std::vector<VarDecl> vars;
        varList(vars);
        for (VarDecl &v : vars) {
            FieldDecl f;
            f.access = a;
            f.var = std::move(v);
            out.push_back(std::move(f));
        }
        endStatement();
    }

    // classDecl = ("Class" | "Interface") name [ "Inherits" name ] [ "Implements" name { "," name } ] EOS
    //             { [access] (function | fields) } closeBlock
    ClassDecl classDecl()
    {
        ClassDecl c;
        c.line = line();
        c.isInterface = cur().is("interface");
        next();
        c.name = identifier("a class name");
        // The order is fixed: an "Inherits" written after "Implements" is not looked for and fails
        // at the end of the statement.
        if (accept("inherits")) {
            c.parentLine = line();
            c.parent = identifier("a class name");
        }
        if (accept("implements")) {
            do
                c.interfaces.append(identifier("an interface name"));
            while (acceptPunct(","));
        }
        endStatement();
        DepthGuard guard(blockDepth, MaxBlockDepth, c.line, "blocks");
        for (;;) {
            skipNewlines();
            if (cur().is("end")) {
                closeBlock(c.isInterface ? "interface" : "class", c.line, c.isInterface ? "Interface" : "Class");
                return c;
            }
            if (cur().type == TokenType::End)
                fail(BlockNotClosed, QStringLiteral("%1 is not closed").arg(c.isInterface ? "Interface" : "Class"), c.line);
            // The access word goes first, since the tests below look at the keyword behind it. In
            // an interface, whatever is not a method is refused before the other tests are tried.
            const Access a = access();
            if (cur().is("sub") || cur().is("function"))
                c.methods.push_back(function(a, c.isInterface));
            else if (c.isInterface)
                unexpected(QStringLiteral("Sub or Function"));
            else if (cur().is("class") || cur().is("module") || cur().is("interface"))
                fail(NotValidHere, QStringLiteral("%1 is not allowed inside a class").arg(cur().text));
            else
                fields(c.fields, a);
        }
    }

    // moduleDecl = "Module" name EOS { [access] (function | classDecl | fields) } closeBlock
    ModuleDecl moduleDecl()
    {
        ModuleDecl m;
        m.line = line();
        next();
        m.name = identifier("a module name");
        endStatement();
        DepthGuard guard(blockDepth, MaxBlockDepth, m.line, "blocks");
        for (;;) {
            skipNewlines();
            if (cur().is("end")) {
                closeBlock("module", m.line, "Module");
                return m;
            }
            if (cur().type == TokenType::End)
                fail(BlockNotClosed, QStringLiteral("Module is not closed"), m.line);
            // For a nested class this value is dropped; functions and fields keep it.
            const Access a = access();
            if (cur().is("sub") || cur().is("function"))
                m.funcs.push_back(function(a));
            else if (cur().is("class") || cur().is("interface"))
                m.classes.push_back(classDecl());
            else if (cur().is("module"))
                fail(NotValidHere, QStringLiteral("Module is not allowed inside a module"));
            else
                fields(m.fields, a);
        }
    }

    // ---- expressions ----

    ExprP node(Expr::Kind k, int l)
    {
        auto e = std::make_unique<Expr>();
        e->kind = k;
        e->line = l;
        return e;
    }
    // Nesting depth of a finished node, bounded.
    int depthOf(const Expr *e) const { return e ? depths.value(e, 1) : 0; }
    // Measures the height of a node once its children are attached, which the recursion guards
    // cannot see: "a + a + a" is parsed in a loop, yet builds a tree that grows deeper to the left
    // with each operator. A recursive walk over the expression, such as the one its owning
    // pointers make on destruction, thus stays bounded.
    ExprP finish(ExprP e)
    {
        int d = std::max(depthOf(e->a.get()), depthOf(e->b.get()));
        for (const ExprP &x : e->args)
            d = std::max(d, depthOf(x.get()));
        ++d;
        if (d > MaxExpressionDepth)
            fail(TooDeeplyNested, QStringLiteral("Too deeply nested expression"), e->line);
        // Leaves have depth 1, which is what depthOf() assumes for a node it does not find, so
        // they are not stored. For "a + b * c" the product gets 2 and the sum 3. The key is the
        // address of the node, which moving the ExprP does not change.
        if (d > 1)
            depths.insert(e.get(), d);
        return e;
    }
    ExprP binary(const QString &op, ExprP l, ExprP r, int ln)
    {
        ExprP e = node(Expr::Binary, ln);
        e->name = op;
        e->a = std::move(l);
        e->b = std::move(r);
        return finish(std::move(e));
    }

    // expression = operand(0)
    ExprP expression()
    {
        DepthGuard guard(exprDepth, MaxExpressionDepth, line(), "expression");
        return operand(0);
    }

    // The operator of the level at the current token, if any.
    const Operator *operatorAt(const Level &level) const
    {
        for (const Operator &o : level.ops)
            if (o.word ? cur().is(o.spelling) : cur().isPunct(o.spelling))
                return &o;
        return nullptr;
    }

    // operand(i), at level i of the precedence table, past its end: postfix
    //   Left:   operand(i+1) { op operand(i+1) | "IsA" name }
    //   Right:  operand(i+1) [ op operand(i-1) ]
    //   Prefix: op operand(i) | operand(i+1)
    ExprP operand(size_t i)
    {
        // The level number rises with the binding strength, so tighter operators end up lower in
        // the tree. With the table above, "7 Mod 2 * 3" reads the product as the right operand of
        // Mod: 7 Mod 6, which is 1.
        if (i == std::size(precedence))
            return postfix();
        const Level &level = precedence[i];
        // A prefix operator reads its operand at its own level, so "Not Not a" works, and tighter
        // operators go into that operand: "-2 ^ 2" is -(2 ^ 2), that is -4. This self-call does
        // not pass through expression(), hence the guard.
        if (level.shape == Shape::Prefix) {
            const Operator *op = operatorAt(level);
            if (!op)
                return operand(i + 1);
            DepthGuard guard(exprDepth, MaxExpressionDepth, line(), "expression");
            const int ln = line();
            next();
            ExprP a = operand(i);
            if (op->makes == Expr::Nil)
                return a;
            ExprP e = node(op->makes, ln);
            e->name = QString::fromLatin1(op->spelling);
            e->a = std::move(a);
            return finish(std::move(e));
        }
        ExprP l = operand(i + 1);
        // Takes one operator at most; the recursion for the right side collects the rest, so "2 ^
        // 3 ^ 2" is 2 ^ (3 ^ 2), which is 512.
        if (level.shape == Shape::Right) {
            const Operator *op = operatorAt(level);
            if (!op)
                return l;
            DepthGuard guard(exprDepth, MaxExpressionDepth, line(), "expression");
            const int ln = line();
            next();
            return binary(QString::fromLatin1(op->spelling), std::move(l), operand(i - 1), ln);
        }
        // Each round takes the tree built so far as the left side: "10 - 4 - 3" becomes (10 - 4) -
        // 3, which is 3.
        while (const Operator *op = operatorAt(level)) {
            const int ln = line();
            next();
            if (op->makes == Expr::IsA) {
                ExprP e = node(Expr::IsA, ln);
                e->a = std::move(l);
                e->name = identifier("a class name");
                l = finish(std::move(e));
            } else {
                l = binary(QString::fromLatin1(op->spelling), std::move(l), operand(i + 1), ln);
            }
        }
        return l;
    }

    // argumentList = [ expression { "," expression } ], empty before the closer
    std::vector<ExprP> argumentList(const char *closer)
    {
        std::vector<ExprP> args;
        // The closer is tested and left for the caller to consume. After a comma another
        // expression is required, so "Foo(1, )" fails on the ")".
        if (closer && cur().isPunct(closer))
            return args;
        for (;;) {
            args.push_back(expression());
            if (!acceptPunct(","))
                break;
        }
        return args;
    }

    // postfix = primary { "." name | "(" argumentList ")" }
    ExprP postfix()
    {
        ExprP e = primary();
        // Each suffix wraps what has been read so far, so "a.b(1).c" is a Member c of a Call of a
        // Member b of a, with the last suffix outermost. An array element written "a(1)" has the
        // same form and comes out as a Call too.
        for (;;) {
            if (cur().isPunct(".")) {
                const int ln = line();
                next();
                ExprP m = node(Expr::Member, ln);
                m->a = std::move(e);
                m->name = memberName();
                e = finish(std::move(m));
            } else if (cur().isPunct("(")) {
                const int ln = line();
                next();
                ExprP c = node(Expr::Call, ln);
                c->a = std::move(e);
                c->parens = true;
                c->args = argumentList(")");
                expectPunct(")");
                e = finish(std::move(c));
            } else {
                return e;
            }
        }
    }

    // primary = integer | double | string | color | "True" | "False" | "Nil" | "Self" | "Super"
    //         | "New" name [ "(" argumentList ")" ] | name | "(" expression ")"
    ExprP primary()
    {
        const Token &t = cur();
        const int ln = t.line;
        switch (t.type) {
        case TokenType::Integer: {
            ExprP e = node(Expr::Integer, ln);
            e->integer = t.integer;
            next();
            return e;
        }
        case TokenType::Double: {
            ExprP e = node(Expr::Double, ln);
            e->real = t.real;
            next();
            return e;
        }
        case TokenType::String: {
            ExprP e = node(Expr::String, ln);
            e->text = t.text;
            next();
            return e;
        }
        case TokenType::Color: {
            ExprP e = node(Expr::Color, ln);
            e->integer = t.integer;
            next();
            return e;
        }
        case TokenType::Punct:
            if (t.isPunct("(")) {
                // The brackets leave no node; the grouping shows in the shape of the tree alone.
                // Together with the guard in expression(), each pair counts two towards
                // MaxExpressionDepth.
                DepthGuard guard(exprDepth, MaxExpressionDepth, ln, "expression");
                next();
                ExprP e = expression();
                expectPunct(")");
                return e;
            }
            break;
        case TokenType::Word:
            if (t.is("true") || t.is("false")) {
                ExprP e = node(Expr::Boolean, ln);
                e->boolean = t.is("true");
                next();
                return e;
            }
            if (t.is("nil")) {
                next();
                return node(Expr::Nil, ln);
            }
            if (t.is("self")) {
                next();
                return node(Expr::Self, ln);
            }
            if (t.is("super")) {
                next();
                return node(Expr::Super, ln);
            }
            if (t.is("new")) {
                next();
                ExprP e = node(Expr::New, ln);
                e->name = identifier("a class name");
                if (acceptPunct("(")) {
                    e->args = argumentList(")");
                    expectPunct(")");
                }
                // Goes through finish() because the arguments may be deep; the leaves above return
                // directly, as their depth is 1.
                return finish(std::move(e));
            }
            // Reserved words with no case above fall out of the switch to the error at the end, so
            // "x = End" reports that a value was expected.
            if (!reservedWords().contains(t.lower)) {
                ExprP e = node(Expr::Name, ln);
                e->name = t.text;
                next();
                return e;
            }
            break;
        default:
            break;
        }
        unexpected(QStringLiteral("a value"));
    }

    const std::vector<Token> &toks;
    size_t pos = 0;
    int blockDepth = 0;
    int exprDepth = 0;
    // Heights above 1 of the nodes finished so far, by address, kept for the whole parse because a
    // parent looks up its children when it is finished.
    QHash<const Expr *, int> depths;
};

} // namespace

ProgramAst parse(const std::vector<Token> &tokens) { return Parser(tokens).program(); }

} // namespace Script
