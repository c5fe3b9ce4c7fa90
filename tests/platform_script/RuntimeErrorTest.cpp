// Run-time errors: the line the exception was raised at (from 0), its class and message; output
// printed before the error stays printed. Limits end runaway scripts the same way.
#include "ScriptRecorder.h"

#include "platform/ui/Application.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// One script and the whole text its run must give in the form ScriptRecorder::outcome() builds, so
// output printed before the error is checked together with the error.
struct Case {
    const char *source;
    const char *outcome;
};

// Lines count from 0 and each \n starts the next. In the first script the faulty access is on the
// third line, hence "runtime 2". There a(2) declares indexes 0 to 2, so 3 is the first index out
// of range.
const Case cases[] = {
    {"Print \"before\"\nDim a(2) As Integer\nPrint Str(a(3))\nPrint \"after\"", "before!runtime 2 OutOfBoundsException: Index 3 is out of range (0 to 2)"},
    {"Dim p As Box\n\np.V = 1\nClass Box\nV As Integer\nEnd Class", "!runtime 2 NilObjectException: A field of a Nil object"},
    {"Dim o As Object = New Tag\nDim i As Integer\ni = o.Name\nClass Tag\nName As String\nEnd Class", "!runtime 2 TypeMismatchException: String where Integer is expected"},
    {"Dim z As Integer\nPrint Str(5 Mod z)", "!runtime 1 DivideByZeroException: Division by zero"},
    {"Deep\nSub Deep()\nRaise New KeyNotFoundException(\"no key\")\nEnd Sub", "!runtime 2 KeyNotFoundException: no key"},
    {"Try\nRaise New RuntimeException(\"first\")\nCatch e\nRaise e\nEnd Try", "!runtime 1 RuntimeException: first"},
    {"Try\nDim a() As Integer\na.Remove 0\nFinally\nPrint \"cleanup\"\nEnd Try", "cleanup!runtime 2 OutOfBoundsException: Index 0 is out of range (the array is empty)"},
    {"Forever 1\nSub Forever(n As Integer)\nForever n + 1\nEnd Sub", "!runtime 2 StackOverflowException: Too many nested calls"},
    {"Dim s As String = \"xxxxxxxxxxxxxxxx\"\nWhile True\ns = s + s\nWend", "!runtime 2 RuntimeException: Text too long"},
    {"Dim a() As Integer\nReDim a(100000000)", "!runtime 1 RuntimeException: Array too large"},
    {"Dim a(-5) As Integer", "!runtime 0 OutOfBoundsException: An array bound below -1"},
    {"Raise New MyError(\"own\")\nClass MyError Inherits RuntimeException\nEnd Class", "!runtime 0 MyError: own"},
    {"Dim o As Object = New RuntimeException\nDim t As NilObjectException = NilObjectException(o)", "!runtime 1 TypeMismatchException: RuntimeException where NilObjectException is expected"},
};

class RuntimeErrorTest : public ::testing::TestWithParam<Case> {};

// ScriptRecorder::run makes a new engine for each case, so no case sees the output or the error of
// another.
TEST_P(RuntimeErrorTest, ReportsTheLineOfTheRaise)
{
    EXPECT_EQ(ScriptRecorder::run(QString::fromUtf8(GetParam().source)), QString::fromUtf8(GetParam().outcome));
}

// No name generator is given, so gtest numbers the cases by their place in the table; a case
// inserted in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Scripts, RuntimeErrorTest, ::testing::ValuesIn(cases));

// The script has no exit of its own, so only the stop test can end it. It answers true at the
// third call, and the count of exactly 3 shows that it is not asked again after that.
TEST(StopTest, AnEndlessLoopStopsWhenTheStopTestSaysSo)
{
    ScriptRecorder r;
    int asked = 0;
    r.setStopTest([&] { return ++asked >= 3; });
    r.setSource(QStringLiteral("Dim n As Integer\nDo\nn = n + 1\nLoop"));
    r.Run();
    EXPECT_EQ(r.outcome(), QStringLiteral("!runtime 1 RuntimeException: The script was stopped"));
    EXPECT_EQ(asked, 3);
}

// No stop test is set on this engine, so the run depends on the default one. The Application must
// come before the widget, because Qt allows no widget without an application object.
TEST(StopTest, CommandPeriodStopsARunByDefault)
{
    Application application;
    QWidget widget;
    // The key press waits in the queue; the running script's poll of the application's
    // Command-period test delivers it.
    QCoreApplication::postEvent(&widget, new QKeyEvent(QEvent::KeyPress, Qt::Key_Period, Qt::ControlModifier, QStringLiteral(".")));
    EXPECT_EQ(ScriptRecorder::run(QStringLiteral("While True\nWend")), QStringLiteral("!runtime 0 RuntimeException: The script was stopped"));
}

TEST(Limits, ARunCannotTakeMoreMemoryThanItsLimit)
{
    ScriptRecorder r;
    // Each pass makes an array of 1,000,001 elements (0 to 1000000), and appending it to keep
    // holds it after the pass. Without the append the arrays could be released and the limit might
    // never be reached.
    r.setSource(QStringLiteral("Dim keep() As Object\nWhile True\nDim big(1000000) As Integer\nkeep.Append big\nWend"));
    r.Run();
    EXPECT_EQ(r.runtimeClass, QStringLiteral("RuntimeException"));
    EXPECT_EQ(r.runtimeMessage, QStringLiteral("Out of memory for scripts"));
    EXPECT_TRUE(r.runtimeLine == 2 || r.runtimeLine == 3) << r.runtimeLine;
}

// Each new node points to the former head, so letting go of the last one releases the whole chain
// in turn. run() destroys its engine before it returns, so a crash while freeing would show before
// the text is compared.
TEST(Limits, LongChainsAndCyclesOfObjectsAreFreed)
{
    // A million linked objects free without deep recursion; a cycle is freed when the run ends.
    EXPECT_EQ(ScriptRecorder::run(QStringLiteral("Dim head As Node\nFor i As Integer = 1 To 1000000\nDim n As New Node\nn.NextNode = head\nhead = n\nNext\n"
                                                 "Dim a As New Node\nDim b As New Node\na.NextNode = b\nb.NextNode = a\nPrint \"built\"\n"
                                                 "Class Node\nNextNode As Node\nEnd Class")),
              QStringLiteral("built"));
}

TEST(StopTest, AnEngineCanRunAgainAfterAnError)
{
    ScriptRecorder r;
    r.setSource(QStringLiteral("Raise New RuntimeException(\"x\")"));
    r.Run();
    EXPECT_EQ(r.runtimeLine, 0);
    // The recorder clears nothing between runs. Left at 0, this line would make the second outcome
    // "again!runtime 0 RuntimeException: x".
    r.runtimeLine = -1;
    r.setSource(QStringLiteral("Print \"again\""));
    r.Run();
    EXPECT_EQ(r.outcome(), QStringLiteral("again"));
}

} // namespace

namespace {

// Scripts that spend the whole heap through many small values rather than one big one: each ends
// in the out-of-memory run-time error (the error itself still finds room), and the same engine
// runs the next script.
TEST(Limits, SpendingTheHeapThroughArraysObjectsAndSplitIsARunTimeError)
{
    struct Exhaust {
        const char *what;
        const char *source;
    };
    // The Split script doubles one comma until the text has at least 30,000,000 characters, which
    // gives 33,554,432 (2 to the 25th) and so 33,554,433 parts. In the last script keep still
    // holds its nodes when the Catch starts, so the second loop begins with the heap already
    // spent, and its error leaves the Catch uncaught.
    const Exhaust cases[] = {
        {"an array of strings", "Dim keep() As String\nWhile True\nkeep.Append \"x\" + Str(keep.Ubound)\nWend"},
        {"objects", "Dim keep() As Node\nWhile True\nkeep.Append New Node\nWend\nClass Node\nV As Integer\nEnd Class"},
        {"Split", "Dim s As String = \",\"\nWhile Len(s) < 30000000\ns = s + s\nWend\nDim parts() As String = Split(s, \",\")\nPrint Str(parts.Ubound)"},
        {"caught and spent again", "Dim keep() As Node\nTry\nWhile True\nkeep.Append New Node\nWend\nCatch e\nWhile True\nkeep.Append New Node\nWend\nEnd Try\nClass Node\nV As Integer\nEnd Class"},
    };
    // One engine serves all the cases: memory not given back after one script would make the short
    // script or the next case fail.
    ScriptRecorder r;
    for (const Exhaust &c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared so that the checks below cannot pass on the error recorded for the case before.
        r.runtimeClass.clear();
        r.runtimeMessage.clear();
        r.printed.clear();
        r.setSource(QString::fromUtf8(c.source));
        r.Run();
        EXPECT_EQ(r.runtimeClass, QStringLiteral("RuntimeException"));
        EXPECT_EQ(r.runtimeMessage, QStringLiteral("Out of memory for scripts"));
        // outcome() adds the error text whenever this is 0 or more, so it must go back to -1
        // before the script that should succeed.
        r.runtimeLine = -1;
        r.printed.clear();
        r.setSource(QStringLiteral("Dim a() As String = Split(\"a b c\")\nPrint Str(a.Ubound)"));
        r.Run();
        // Split without a delimiter cuts "a b c" at the spaces into three parts, whose last index
        // is 2.
        EXPECT_EQ(r.outcome(), QStringLiteral("2"));
    }
}

} // namespace
