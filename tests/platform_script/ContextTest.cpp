// The context object: its public methods called by name from scripts, with String, Integer,
// Boolean and String-array arguments and results, overloads told apart by their arguments, ByRef
// parameters, exceptions they throw, modal message boxes shown from them, and nested runs.
#include "ScriptRecorder.h"

#include "platform/core/RuntimeException.h"
#include "platform/script/CompileError.h"
#include "platform/testing/TestResponder.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <QObject>

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

namespace {

// The object whose methods the scripts call by name. Scripts reach it through Qt's meta-object,
// which is why the methods are marked invokable and why the moc output is included at the end of
// the file. It keeps a little state that the tests read back, and it can start further engines
// from inside a running script, which is how nesting is tested.
class TestContext : public QObject {
    Q_OBJECT
public:
    // The log is borrowed and must outlive the context. It may be null as long as no script calls
    // executeScript or again, because the inner engine appends to it without a check.
    explicit TestContext(QStringList *log = nullptr, QString again = QString()) : log_(log), again_(std::move(again)) {}

    int selection = 0;
    int calls = 0;

    Q_INVOKABLE QStringList splitString(const QString &text, const QString &delimiter) { return text.split(delimiter); }
    Q_INVOKABLE QString joinArray(const QStringList &items, const QString &delimiter) { return items.join(delimiter); }
    Q_INVOKABLE bool isNumber(const QString &text) { return text.toDouble() != 0 || text == QLatin1String("0"); }
    Q_INVOKABLE int selStart() { return selection; }
    // Shares its name with the getter. The script line "selStart = 7" arrives here as a call with
    // one argument, while a bare selStart in an expression calls the version without arguments.
    Q_INVOKABLE void selStart(int v) { selection = v; }
    Q_INVOKABLE QString describe(int n) { return QStringLiteral("int %1").arg(n); }
    Q_INVOKABLE QString describe(const QString &s) { return QStringLiteral("text %1").arg(s); }
    Q_INVOKABLE QString describe(bool b) { return b ? QStringLiteral("yes") : QStringLiteral("no"); }
    // A non-const reference is what makes a parameter ByRef for the script: the new values are
    // written back to the caller's variables. The const references above are inputs only.
    Q_INVOKABLE void swapText(QString &a, QString &b) { std::swap(a, b); }
    Q_INVOKABLE void increment(int &n) { ++n; }
    Q_INVOKABLE void reverse(QStringList &items) { std::reverse(items.begin(), items.end()); }
    Q_INVOKABLE void touch() { ++calls; }
    // An empty optional reaches the script as Nil, which differs from an array without elements.
    Q_INVOKABLE std::optional<QStringList> maybeList(bool give)
    {
        return give ? std::optional<QStringList>(QStringList{QStringLiteral("x")}) : std::nullopt;
    }
    // Throws in each case: "nil" and "bounds" select the platform's exceptions, and any other text
    // gives a plain std::runtime_error.
    Q_INVOKABLE void fail(const QString &kind)
    {
        if (kind == QLatin1String("nil"))
            throw NilObjectException(QStringLiteral("from context"));
        if (kind == QLatin1String("bounds"))
            throw OutOfBoundsException();
        throw std::runtime_error("other");
    }
    Q_INVOKABLE void showMessage(const QString &text) { MsgBox(text); }
    // The count is static, shared by the engines: 0 outside a run, 1 in an outermost script, 2 in
    // a script started from that one.
    Q_INVOKABLE int depth() { return ScriptEngine::runDepth(); }
    // Runs a script inside this one, with a fresh context that can do the same.
    Q_INVOKABLE void executeScript(const QString &source)
    {
        // Declared before the engine so that it is destroyed after it, as the engine is given its
        // address. It passes on the same log and source, but its selection and calls start at 0
        // again.
        TestContext inner(log_, again_);
        LoggingEngine e(log_);
        e.setContext(&inner);
        e.setSource(source);
        e.Run();
    }
    Q_INVOKABLE void again() { executeScript(again_); }

    // Not offered to scripts: not invokable, or of a type scripts do not have.
    int hidden() { return 1; }
    Q_INVOKABLE void takesDouble(double) {}

private:
    // Turns the engine's events into lines of the shared log. A compile error or an uncaught
    // script exception therefore ends as text here, and the outer script goes on.
    class LoggingEngine : public ScriptEngine {
    public:
        explicit LoggingEngine(QStringList *log) : log_(log) {}

    protected:
        void Event_Print(const QString &m) override { log_->append(m); }
        void Event_CompilerError(int line, int n, const QString &) override { log_->append(QStringLiteral("compile %1 %2").arg(line).arg(n)); }
        void Event_RuntimeError(int line, const RuntimeException &e) override
        {
            log_->append(QStringLiteral("runtime %1 %2").arg(line).arg(e.Message()));
        }

    private:
        QStringList *log_;
    };

    QStringList *log_;
    QString again_;
};

// A script and its output, with the pieces from separate Print statements joined by "|".
struct Case {
    const char *source;
    const char *printed;
};

const Case cases[] = {
    {"Dim parts() As String = splitString(\"a;b;c\", \";\")\nPrint Str(parts.Ubound) + parts(2)", "2c"},
    {"Print joinArray(Array(\"x\", \"y\"), \"+\")", "x+y"},
    {"Print joinArray(splitString(\"1 2 3\", \" \"), \",\")", "1,2,3"},
    {"Print CStr(isNumber(\"12\")) + CStr(isNumber(\"abc\"))", "TrueFalse"},
    {"selStart = 7\nPrint Str(selStart + 1)\nselStart(2)\nPrint Str(selStart())", "8|2"},
    {"Print describe(3)\nPrint describe(\"t\")\nPrint describe(True)", "int 3|text t|yes"},
    {"Dim a As String = \"first\"\nDim b As String = \"second\"\nswapText a, b\nPrint a + \" \" + b", "second first"},
    {"Dim n As Integer = 41\nincrement n\nPrint Str(n)", "42"},
    {"Dim items() As String = Array(\"a\", \"b\", \"c\")\nreverse items\nPrint Join(items, \"\")", "cba"},
    {"Print Str(depth)", "1"},
    {"Dim none() As String = maybeList(False)\nDim some() As String = maybeList(True)\nPrint CStr(none = Nil) + CStr(some = Nil) + some(0)", "TrueFalsex"},
    {"Try\nfail \"nil\"\nCatch e As NilObjectException\nPrint \"caught: \" + e.Message\nEnd Try", "caught: from context"},
};

class ContextCalls : public ::testing::TestWithParam<Case> {};

TEST_P(ContextCalls, AreCalledByNameWithTheirTypes)
{
    // A new context for each row, so a selection set by one script cannot leak into another.
    TestContext ctx;
    EXPECT_EQ(ScriptRecorder::run(QString::fromUtf8(GetParam().source), &ctx), QString::fromUtf8(GetParam().printed));
}

INSTANTIATE_TEST_SUITE_P(Scripts, ContextCalls, ::testing::ValuesIn(cases));

TEST(Context, NamesIgnoreCaseAndEveryCallArrives)
{
    TestContext ctx;
    EXPECT_EQ(ScriptRecorder::run(QStringLiteral("TOUCH\nTouch\ntouch()"), &ctx), QString());
    EXPECT_EQ(ctx.calls, 3);
}

TEST(Context, MethodsScriptsCannotCallAreNotOffered)
{
    TestContext ctx;
    ScriptRecorder r;
    r.setContext(&ctx);
    // Three different reasons to be refused: hidden is not invokable, takesDouble has a parameter
    // type that scripts lack, and deleteLater is a slot inherited from QObject. The last shows
    // that being known to the meta-object is not enough.
    for (const char *source : {"Print Str(hidden)", "takesDouble 1.5", "deleteLater"}) {
        r.compileLine = -1;
        r.setSource(QString::fromLatin1(source));
        r.Run();
        EXPECT_EQ(r.compileNumber, Script::UndefinedIdentifier) << source;
    }
}

TEST(Context, WrongArgumentsAreCompileErrors)
{
    TestContext ctx;
    // An error appears in the result as "!compile", the line and the number. The next script
    // starts with a newline, so its line is 1, and it fails because the literal 3 is no variable
    // that increment could write to.
    EXPECT_EQ(ScriptRecorder::run(QStringLiteral("Print joinArray(\"x\", \"y\")"), &ctx), QStringLiteral("!compile 0 5"));
    EXPECT_EQ(ScriptRecorder::run(QStringLiteral("\nincrement 3"), &ctx), QStringLiteral("!compile 1 19"));
    EXPECT_EQ(ScriptRecorder::run(QStringLiteral("Print describe(1, 2)"), &ctx), QStringLiteral("!compile 0 7"));
}

TEST(Context, AnExceptionTheScriptDoesNotCatchLeavesRunAsThrown)
{
    TestContext ctx;
    ScriptRecorder r;
    r.setContext(&ctx);
    r.setSource(QStringLiteral("Print \"before\"\nfail \"nil\"\nPrint \"after\""));
    EXPECT_THROW(r.Run(), NilObjectException);
    r.setSource(QStringLiteral("fail \"bounds\""));
    EXPECT_THROW(r.Run(), OutOfBoundsException);
    r.setSource(QStringLiteral("fail \"other\""));
    EXPECT_THROW(r.Run(), std::runtime_error);
    // The recorder keeps its output across runs. After three runs there is still one entry:
    // "after" was never reached, and the other two scripts print nothing.
    EXPECT_EQ(r.printed, QStringList{QStringLiteral("before")});
    // An exception that leaves Run is not reported through the runtime error event as well.
    EXPECT_EQ(r.runtimeLine, -1);
    // The engine is usable afterwards.
    r.setSource(QStringLiteral("Print \"fine\""));
    r.Run();
    EXPECT_EQ(r.printed.last(), QStringLiteral("fine"));
}

TEST(Context, AModalMessageBoxShowsDuringARun)
{
    TestResponder responder;
    // Both presses are queued before the run, one for each box, since the script is blocked while
    // a box is open and the test cannot act then.
    responder.press(QStringLiteral("OK")).press(QStringLiteral("OK"));
    TestContext ctx;
    EXPECT_EQ(ScriptRecorder::run(QStringLiteral("showMessage \"one\"\nPrint \"between\"\nshowMessage \"two\""), &ctx),
              QStringLiteral("between"));
    EXPECT_EQ(responder.messages(), (QStringList{QStringLiteral("one"), QStringLiteral("two")}));
}

TEST(NestedRuns, AnInnerRunEndsBeforeTheOuterGoesOn)
{
    QStringList log;
    TestContext ctx(&log);
    ScriptRecorder r;
    r.setContext(&ctx);
    // A doubled quote inside a script string stands for one quote, so the first inner source is:
    // Print "inner " + Str(depth). The second inner script does not compile and the third raises
    // an exception.
    r.setSource(QStringLiteral("Print \"outer \" + Str(depth)\n"
                               "executeScript(\"Print \"\"inner \"\" + Str(depth)\")\n"
                               "executeScript(\"Print 1 +\")\n"
                               "executeScript(\"Raise New RuntimeException(\"\"x\"\")\")\n"
                               "Print \"outer again \" + Str(depth)"));
    r.Run();
    // Neither inner failure stops the outer script, and the depth is back at 1 after them.
    EXPECT_EQ(r.outcome(), QStringLiteral("outer 1|outer again 1"));
    EXPECT_EQ(log, (QStringList{QStringLiteral("inner 2"), QStringLiteral("compile 0 1"), QStringLiteral("runtime 0 x")}));
}

TEST(NestedRuns, AreLimitedToSixteenDeep)
{
    QStringList log;
    const QString selfCalling = QStringLiteral("Print Str(depth)\nagain\nPrint \"back \" + Str(depth)");
    TestContext ctx(&log, selfCalling);
    ScriptRecorder r;
    r.setContext(&ctx);
    r.setSource(selfCalling);
    r.Run();
    QStringList expected;
    for (int d = 2; d <= ScriptEngine::MaxNestedRuns; ++d)
        expected.append(QString::number(d));
    expected.append(QStringLiteral("runtime 0 Scripts nested too deeply"));
    for (int d = ScriptEngine::MaxNestedRuns; d >= 2; --d)
        expected.append(QStringLiteral("back %1").arg(d));
    EXPECT_EQ(log, expected);
    EXPECT_EQ(r.outcome(), QStringLiteral("1|back 1"));
    // The refused run must leave the shared count balanced too, or later tests would start at a
    // wrong depth.
    EXPECT_EQ(ScriptEngine::runDepth(), 0);
}

} // namespace

#include "ContextTest.moc"
