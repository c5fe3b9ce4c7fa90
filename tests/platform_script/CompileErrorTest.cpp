// Bad scripts and the compile error each gives: the line (from 0) and the number. Nothing of a
// script that fails to compile runs.
#include "ScriptRecorder.h"

#include "platform/script/CompileError.h"
#include "platform/script/Parser.h"

#include <QFile>
#include <QMap>

#include <gtest/gtest.h>

namespace {

// A bad script and the error it must give. The parameterised test feeds each row to a fresh
// recorder and compares what was noted with the two numbers here; the limit tests further down
// build their scripts in loops instead, because they need hundreds or thousands of repeated
// pieces.
struct Case {
    const char *source;
    int line;
    int number;
};

// Some positions are easy to shift by accident. A class that lacks an interface method is reported
// at its own Class line (3), and an override with a different result type at the override (6), not
// at the base method (1). In the last row the continuation leads to a blank line, and the error
// belongs to that line, 1, not to the Print after it.
const Case cases[] = {
    {"Print \"a\"\nDim x As Integer = \nPrint \"b\"", 1, Script::SyntaxError},
    {"If True Then\nPrint \"x\"\n", 0, Script::BlockNotClosed},
    {"Print \"a\"\nFor i As Integer = 1 To 2\nPrint \"x\"", 1, Script::BlockNotClosed},
    {"While True\nPrint \"x\"\nLoop", 0, Script::BlockNotClosed},
    {"Print \"a\"\nEnd If", 1, Script::EndWithoutBlock},
    {"Next", 0, Script::EndWithoutBlock},
    {"Print \"a\"\nx = 3", 1, Script::UndefinedIdentifier},
    {"Print Str(nothing)", 0, Script::UndefinedIdentifier},
    {"Dim i As Integer = \"text\"", 0, Script::TypeMismatch},
    {"Dim s As String\ns = s + 1", 1, Script::TypeMismatch},
    {"If 1 Then Print \"x\"", 0, Script::TypeMismatch},
    {"Dim a As Integer\nDim a As String", 1, Script::DuplicateDeclaration},
    {"Sub F()\nEnd Sub\nSub F()\nEnd Sub", 2, Script::DuplicateDeclaration},
    {"Print Left(\"a\")", 0, Script::WrongArgumentCount},
    {"F 1, 2\nSub F(a As Integer)\nEnd Sub", 0, Script::WrongArgumentCount},
    {"Dim x As Integr", 0, Script::UnknownType},
    {"Print \"open", 0, Script::UnterminatedString},
    {"Dim a As Integer\na = 1 # 2", 1, Script::InvalidCharacter},
    {"Dim c As Color = &cFF00", 0, Script::InvalidNumber},
    {"Dim n As Integer = 12abc", 0, Script::InvalidNumber},
    {"Exit For", 0, Script::NotValidHere},
    {"Print Str(Self.X)", 0, Script::NotValidHere},
    {"Dim x As Integer = Nothing()\nSub Nothing()\nEnd Sub", 0, Script::NoValue},
    {"Const K = 1\nK = 2", 1, Script::NotAssignable},
    {"Dim p As New P\nPrint Str(p.Missing)\nClass P\nEnd Class", 1, Script::NoSuchMember},
    {"Dim p As New P\nPrint Str(p.n)\nClass P\nPrivate n As Integer\nEnd Class", 1, Script::NotAccessible},
    {"Dim c As New Kid\nPrint c.Secret\nClass Base\nProtected Secret As String\nEnd Class\nClass Kid Inherits Base\nEnd Class", 1, Script::NotAccessible},
    {"Print Str(Util.Hidden)\nModule Util\nPrivate Function Hidden() As Integer\nReturn 1\nEnd Function\nEnd Module", 0, Script::NotAccessible},
    {"Class A\nFunction F() As Integer\nReturn 1\nEnd Function\nEnd Class\nClass B Inherits A\nFunction F() As String\nReturn \"\"\nEnd Function\nEnd Class", 6, Script::TypeMismatch},
    {"Dim m(2, 3) As Integer", 0, Script::NotSupported},
    {"Declare Function getpid Lib \"libc\" () As Integer", 0, Script::NotSupported},
    {"Print Str(((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((1))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))", 0, Script::TooDeeplyNested},
    {"Dim a As Integer\nSet 1\nSub Set(ByRef n As Integer)\nEnd Sub", 1, Script::ByRefNeedsVariable},
    {"Interface I\nSub Go()\nEnd Interface\nClass C Implements I\nEnd Class", 3, Script::InterfaceNotImplemented},
    {"Dim v As Integer = 1\nSub F(Optional n As Integer = v)\nEnd Sub", 1, Script::ConstantRequired},
    {"Function F() As Integer\nReturn\nEnd Function", 1, Script::ReturnValueRequired},
    {"Sub F()\nReturn 1\nEnd Sub", 1, Script::SubReturnsValue},
    {"Class A Inherits A\nEnd Class", 0, Script::BadInheritance},
    {"Class A Inherits Missing\nEnd Class", 0, Script::BadInheritance},
    {"Sub F(ParamArray a As Integer, b As Integer)\nEnd Sub", 0, Script::BadParameterList},
    {"Raise New Thing\nClass Thing\nEnd Class", 0, Script::ExceptionClassRequired},
    {"Try\nCatch e As String\nEnd Try", 1, Script::ExceptionClassRequired},
    {"Dim x As Integer = 1 + _\n  \nPrint \"a\"", 1, Script::SyntaxError},
};

class CompileErrorTest : public ::testing::TestWithParam<Case> {};

TEST_P(CompileErrorTest, ReportsLineAndNumberAndRunsNothing)
{
    const Case &c = GetParam();
    ScriptRecorder r;
    r.setSource(QString::fromUtf8(c.source));
    // Compiling happens inside Run, so a bad script is noticed here and not in setSource.
    r.Run();
    EXPECT_EQ(r.compileLine, c.line) << c.source << "\n" << r.compileMessage.toStdString();
    EXPECT_EQ(r.compileNumber, c.number) << c.source << "\n" << r.compileMessage.toStdString();
    EXPECT_FALSE(r.compileMessage.isEmpty());
    // Several rows start with a valid Print before the faulty line. Nothing printed shows that the
    // whole script is compiled before its first statement runs.
    EXPECT_TRUE(r.printed.isEmpty());
    EXPECT_EQ(r.runtimeLine, -1);
}

// Without a name generator the tests are named by their index in the table, so a row inserted in
// the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Scripts, CompileErrorTest, ::testing::ValuesIn(cases));

TEST(CompileErrorNumbers, EveryNumberHasItsTextInTheResource)
{
    QFile f(QStringLiteral(ORVELLA_FIXTURES "/../../resources/text/1006.txt"));
    // An assertion, not an expectation: with no file the map would stay empty and each number
    // would fail with a misleading message.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QMap<int, QString> resource;
    // A usable line is a number, a tab and the text; lines without a tab are skipped. Trimming
    // also drops a carriage return left by the split at newlines.
    for (const QByteArray &line : f.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() >= 2)
            resource.insert(fields[0].toInt(), QString::fromUtf8(fields[1]).trimmed());
    }
    const QList<int> numbers = Script::errorNumbers();
    ASSERT_FALSE(numbers.isEmpty());
    for (int n : numbers)
        EXPECT_EQ(resource.value(n), Script::errorNumberText(n)) << n;
    // The loop finds numbers whose text is absent or different, since value() gives an empty
    // string for an absent key. Equal sizes add the other direction: the resource has no entry
    // that the code does not know.
    EXPECT_EQ(resource.size(), numbers.size());
}

} // namespace

namespace {

TEST(CompileLimits, DeepNestingIsACompileErrorNotACrash)
{
    QString blocks;
    for (int i = 0; i < 100; ++i)
        blocks += QStringLiteral("If True Then\n");
    // The blocks are closed again so that depth is the one fault; left open, they could be
    // reported as BlockNotClosed instead. The count of 100 has to stay above MaxBlockDepth.
    for (int i = 0; i < 100; ++i)
        blocks += QStringLiteral("End If\n");
    ScriptRecorder r;
    r.setSource(blocks);
    r.Run();
    EXPECT_EQ(r.compileNumber, Script::TooDeeplyNested);
    EXPECT_EQ(r.compileLine, Script::MaxBlockDepth);

    QString sum = QStringLiteral("Print Str(1");
    // There are no nested parentheses here, yet a chain of 20000 additions also counts as nesting
    // and must end in the same error.
    for (int i = 0; i < 20000; ++i)
        sum += QStringLiteral(" + 1");
    sum += QStringLiteral(")");
    ScriptRecorder s;
    s.setSource(sum);
    s.Run();
    EXPECT_EQ(s.compileNumber, Script::TooDeeplyNested);
}

TEST(CompileLimits, NestedCallsCompileInTimeThatGrowsGently)
{
    // Overloads are chosen by the argument types, so every argument is typed before it is
    // compiled; nested calls must not type their insides again at every level.
    QString calls = QStringLiteral("1");
    for (int i = 0; i < 150; ++i)
        calls = QStringLiteral("F(") + calls + QStringLiteral(")");
    // The innermost argument is 1 and each of the 150 calls adds 1, which gives 151. The String
    // overload returns 0, so choosing it at some level would spoil the sum. If each level typed
    // its argument twice, the work would double per level, to about 2^150 steps.
    EXPECT_EQ(ScriptRecorder::run(QStringLiteral("Print Str(") + calls + QStringLiteral(")\nFunction F(n As Integer) As Integer\nReturn n + 1\nEnd Function\n"
                                                                                  "Function F(s As String) As Integer\nReturn 0\nEnd Function")),
              QStringLiteral("151"));
}

TEST(CompileLimits, LongFlatScriptsCompileAndRun)
{
    QString text = QStringLiteral("Dim n As Integer\n");
    // The counterpart to the long sum: 20000 separate statements are no deeper than one, so length
    // alone must not meet a limit.
    for (int i = 0; i < 20000; ++i)
        text += QStringLiteral("n = n + 1\n");
    text += QStringLiteral("Print Str(n)");
    EXPECT_EQ(ScriptRecorder::run(text), QStringLiteral("20000"));
}

} // namespace
