// Scripts and what they print: every statement, type, operator and library function.
#include "ScriptRecorder.h"

#include "platform/core/Random.h"

#include <gtest/gtest.h>

namespace {

// A small script with the text it must print. Each row becomes a test of its own: the script is
// compiled and run by a recorder without a context object, and its joined output is compared with
// the expected text. The rows are independent, so a feature is normally covered by adding a row,
// not a new test function.
struct Case {
    // Becomes the last part of the test's name, with each character other than a letter or digit
    // turned into an underscore. Names must still differ after that: "a-b" and "a b" would both
    // become "a_b", and GoogleTest refuses duplicate names.
    const char *name;
    const char *source;
    // The outputs of separate Print statements are joined by "|", and a "|" that the script prints
    // itself looks the same. In the ReDim row the first Print gives "3x||" (the new upper bound,
    // the kept value, a bar, an empty new element, a bar); then come the joining bar and "-1",
    // which makes "3x|||-1".
    const char *printed;
};

// Some results deserve a trace. In the precedence row 4 ^ 2 is 16, times 3 is 48, Mod 7 is 6, plus
// 2 is 8: the power binds first, and * and Mod share a level and go left to right. Minus binds
// less tightly than the power, so -2 ^ 2 is -4. A For loop leaves an existing counter one step
// past its limit, hence 4 after 1 To 3. In "finally on return" the "f" comes first, because
// Finally runs before the caller receives "r" and prints it.
const Case cases[] = {
    // Types, literals, conversions.
    {"integer arithmetic", "Dim a As Integer = 7\nPrint Str(a * 3 + 1)\nPrint Str(a \\ 2)\nPrint Str(a Mod 3)\nPrint Str(-a)", "22|3|1|-7"},
    {"integer is 32-bit and wraps", "Dim a As Integer = 2147483647\na = a + 1\nPrint Str(a)", "-2147483648"},
    // The smallest integer divided by -1 wraps like the other integer overflows, and its remainder is
    // 0, whether the divisor is a variable, a literal or a constant, and from a Double taken as integer.
    {"smallest integer \\ -1 and Mod -1",
     "Dim m As Integer = -2147483647 - 1\nDim n As Integer = -1\nPrint Str(m \\ n) + \" \" + Str(m Mod n)\n"
     "Print Str(m \\ (-1)) + \" \" + Str(m Mod (-1))\n"
     "Const k As Int32 = -1\nPrint Str(m \\ k) + \" \" + Str(m Mod k)\n"
     "Dim d As Double = m\nPrint Str(d \\ n)",
     "-2147483648 0|-2147483648 0|-2147483648 0|-2147483648"},
    {"division gives Double", "Dim d As Double = 7 / 2\nPrint Str(d)\nPrint Str(2 ^ 10)", "3.5|1024"},
    {"single", "Dim s As Single = 0.1\nPrint Str(s)\nPrint Str(s * 2)", "0.1|0.2"},
    {"double to integer truncates", "Dim i As Integer = 3.9\nPrint Str(i)\ni = -3.9\nPrint Str(i)", "3|-3"},
    {"boolean", "Dim b As Boolean = 1 < 2\nPrint CStr(b)\nPrint CStr(Not b)\nPrint CStr(True Xor True)", "True|False|False"},
    {"string + and case-insensitive comparison", "Dim s As String = \"Ab\" + \"c\"\nPrint s\nPrint CStr(s = \"ABC\")\nPrint CStr(\"apple\" < \"Banana\")", "Abc|True|True"},
    {"quote in string", "Print \"say \"\"hi\"\"\"", "say \"hi\""},
    {"color literal and RGB", "Dim c As Color = &cFF8000\nPrint CStr(c)\nPrint Str(c.Red) + \",\" + Str(c.Green) + \",\" + Str(c.Blue)\nPrint CStr(RGB(255, 128, 0) = c)", "&cFF8000|255,128,0|True"},
    {"hex, binary, octal", "Print Str(&hFF + &b101 + &o17)", "275"},
    {"object and nil", "Dim o As Object\nPrint CStr(o = Nil)\no = New RuntimeException\nPrint CStr(o <> Nil)", "True|True"},
    {"bitwise on integers", "Print Str(12 And 10)\nPrint Str(12 Or 3)\nPrint Str(6 Xor 3)", "8|15|5"},
    {"short-circuit And/Or", "Dim a() As Integer\nIf a.Ubound >= 0 And a(0) = 1 Then Print \"no\"\nIf True Or a(5) = 1 Then Print \"yes\"", "yes"},
    {"precedence", "Print Str(2 + 3 * 4 ^ 2 Mod 7)\nPrint Str(-2 ^ 2)\nPrint CStr(Not 1 = 2 And 3 > 2)", "8|-4|True"},
    {"comments and continuation", "' one\n// two\nRem three\nDim x As Integer = 1 + _\n   2 ' trailing\nPrint Str(x) // done", "3"},
    {"keywords ignore case", "DIM x AS INTEGER = 2\nif x = 2 then PRINT \"two\"", "two"},
    {"type inferred from the value", "Dim n = 5\nDim t = \"x\"\nPrint Str(n + 1) + t", "6x"},
    {"several names one type", "Dim a, b As Integer\nDim s As String, k As Integer = 4\nPrint Str(a + b + k) + s + \"!\"", "4!"},
    {"const", "Const Pi = 3.5\nConst Name As String = \"n\"\nPrint Str(Pi * 2) + Name", "7n"},
    {"statement separator", "Dim a As Integer = 1 : Print Str(a)", "1"},
    // Conditionals.
    {"if elseif else", "For i As Integer = 1 To 3\nIf i = 1 Then\nPrint \"one\"\nElseIf i = 2 Then\nPrint \"two\"\nElse\nPrint \"many\"\nEnd If\nNext", "one|two|many"},
    {"one-line if with else", "Dim x As Integer = 5\nIf x > 3 Then Print \"big\" Else Print \"small\"\nIf x > 9 Then Print \"huge\" Else Print \"not huge\"", "big|not huge"},
    {"select case", "For Each v As Integer In Array(1, 4, 7, 12, 30)\nSelect Case v\nCase 1, 2\nPrint \"low\"\nCase 3 To 8\nPrint \"mid\"\nCase Is >= 20\nPrint \"high\"\nCase Else\nPrint \"other\"\nEnd Select\nNext", "low|mid|mid|other|high"},
    {"select case on strings", "Select Case \"B\"\nCase \"a\"\nPrint \"A\"\nCase \"b\"\nPrint \"B\"\nEnd Select", "B"},
    // Loops.
    {"for step", "Dim s As String\nFor i As Integer = 0 To 10 Step 5\ns = s + Str(i) + \" \"\nNext\nPrint s", "0 5 10 "},
    {"for downto", "Dim s As String\nFor i As Integer = 3 DownTo 1\ns = s + Str(i)\nNext i\nPrint s", "321"},
    {"for negative step", "Dim s As String\nFor i As Integer = 6 To 1 Step -2\ns = s + Str(i)\nNext\nPrint s", "642"},
    {"for over doubles", "Dim s As String\nFor x As Double = 0 To 1 Step 0.25\ns = s + Str(x) + \" \"\nNext\nPrint s", "0 0.25 0.5 0.75 1 "},
    {"for that does not run", "For i As Integer = 5 To 1\nPrint \"never\"\nNext\nPrint \"done\"", "done"},
    {"for with existing counter", "Dim i As Integer\nFor i = 1 To 3\nNext\nPrint Str(i)", "4"},
    {"for each", "Dim names() As String = Array(\"a\", \"b\", \"c\")\nDim s As String\nFor Each n As String In names\ns = s + n\nNext\nPrint s", "abc"},
    {"while wend", "Dim i As Integer = 0\nWhile i < 3\ni = i + 1\nWend\nPrint Str(i)", "3"},
    {"do until loop", "Dim i As Integer\nDo Until i = 4\ni = i + 1\nLoop\nPrint Str(i)", "4"},
    {"do loop while runs once", "Dim i As Integer = 10\nDo\ni = i + 1\nLoop While i < 5\nPrint Str(i)", "11"},
    {"do loop until", "Dim i As Integer\nDo\ni = i + 2\nLoop Until i >= 5\nPrint Str(i)", "6"},
    {"exit loops", "Dim n As Integer\nFor i As Integer = 1 To 100\nIf i = 4 Then Exit For\nn = i\nNext\nWhile True\nExit While\nWend\nDo\nExit\nLoop\nPrint Str(n)", "3"},
    {"exit outer from inner", "Dim s As String\nFor i As Integer = 1 To 3\nDo\ns = s + Str(i)\nExit For\nLoop\nNext\nPrint s", "1"},
    // Arrays.
    {"array with bounds and ubound", "Dim a(2) As Integer\na(0) = 5\na(2) = 7\nPrint Str(Ubound(a)) + \" \" + Str(a(0) + a(1) + a(2))", "2 12"},
    {"redim keeps values", "Dim a(1) As String\na(0) = \"x\"\nReDim a(3)\nPrint Str(a.Ubound) + a(0) + \"|\" + a(3) + \"|\"\nReDim a(-1)\nPrint Str(a.Ubound)", "3x|||-1"},
    {"append insert remove indexof sort", "Dim a() As Integer\na.Append 3\na.Append 1\na.Insert 0, 9\na.Append 2\na.Remove 1\na.Sort\nPrint Join(Split(CStr(a(0)) + \",\" + CStr(a(1)) + \",\" + CStr(a(2)), \",\"), \"-\")\nPrint Str(a.IndexOf(9)) + \" \" + Str(a.IndexOf(4))", "1-2-9|2 -1"},
    {"string arrays sort ignoring case", "Dim a() As String = Split(\"pear,Apple,fig\", \",\")\na.Sort\nPrint Join(a, \" \")", "Apple fig pear"},
    {"arrays are shared by reference", "Dim a() As Integer = Array(1, 2)\nDim b() As Integer = a\nb(0) = 9\nPrint Str(a(0))", "9"},
    // Procedures.
    {"sub and function", "Print Str(Twice(4))\nGreet \"Ann\"\nCall Greet(\"Bo\")\nFunction Twice(n As Integer) As Integer\nReturn n * 2\nEnd Function\nSub Greet(who As String)\nPrint \"hi \" + who\nEnd Sub", "8|hi Ann|hi Bo"},
    {"byref and byval", "Dim a As Integer = 1\nDim b As Integer = 1\nBump a, b\nPrint Str(a) + Str(b)\nSub Bump(ByRef x As Integer, ByVal y As Integer)\nx = x + 1\ny = y + 1\nEnd Sub", "21"},
    {"optional with default", "Print Hello()\nPrint Hello(\"you\")\nFunction Hello(Optional who As String = \"world\") As String\nReturn \"hello \" + who\nEnd Function", "hello world|hello you"},
    {"paramarray", "Print Str(Sum())\nPrint Str(Sum(1, 2, 3))\nFunction Sum(ParamArray n As Integer) As Integer\nDim t As Integer\nFor Each v As Integer In n\nt = t + v\nNext\nReturn t\nEnd Function", "0|6"},
    {"recursion", "Print Str(Fact(10))\nFunction Fact(n As Integer) As Integer\nIf n <= 1 Then Return 1\nReturn n * Fact(n - 1)\nEnd Function", "3628800"},
    {"overloads by arguments", "Print Kind(1)\nPrint Kind(\"a\")\nPrint Kind(1, 2)\nFunction Kind(n As Integer) As String\nReturn \"int\"\nEnd Function\nFunction Kind(s As String) As String\nReturn \"text\"\nEnd Function\nFunction Kind(a As Integer, b As Integer) As String\nReturn \"pair\"\nEnd Function", "int|text|pair"},
    {"static keeps its value", "Counter\nCounter\nCounter\nSub Counter()\nStatic n As Integer = 10\nn = n + 1\nPrint Str(n)\nEnd Sub", "11|12|13"},
    {"exit sub and function default", "Print Str(F())\nSub S()\nExit Sub\nEnd Sub\nFunction F() As Integer\nS\nExit Function\nEnd Function", "0"},
    {"exception handlers of a method", "Print Safe(0)\nPrint Safe(2)\nFunction Safe(n As Integer) As String\nReturn Str(10 \\ n)\nException e As RuntimeException\nReturn \"failed: \" + e.Message\nEnd Function", "failed: Division by zero|5"},
    {"bare exit leaves the sub", "Early\nSub Early()\nPrint \"in\"\nExit\nPrint \"never\"\nEnd Sub", "in"},
    {"sub sees globals", "Dim total As Integer = 5\nAddTo 3\nPrint Str(total)\nSub AddTo(n As Integer)\ntotal = total + n\nEnd Sub", "8"},
    // Classes.
    {"class with properties, methods, constructor, self",
     "Dim p As New Point(2, 3)\nPrint Str(p.Sum)\np.X = 10\nPrint Str(p.Sum())\nClass Point\nPublic X As Integer\nPublic Y As Integer = 1\nSub Constructor(x As Integer, y As Integer)\nSelf.X = x\nSelf.Y = y\nEnd Sub\nFunction Sum() As Integer\nReturn X + Self.Y\nEnd Function\nEnd Class",
     "5|13"},
    {"field initialisers", "Dim c As New Box\nPrint c.Label + Str(c.Size)\nClass Box\nLabel As String = \"box\"\nSize As Integer = 3\nEnd Class", "box3"},
    {"inherits, override and super",
     "Dim a As Animal = New Dog(\"Rex\")\nPrint a.Speak\nPrint CStr(a IsA Dog) + CStr(a IsA Animal)\nClass Animal\nProtected Name As String\nSub Constructor(n As String)\nName = n\nEnd Sub\nFunction Speak() As String\nReturn Name + \" makes a sound\"\nEnd Function\nEnd Class\nClass Dog Inherits Animal\nSub Constructor(n As String)\nSuper.Constructor(n)\nEnd Sub\nFunction Speak() As String\nReturn Super.Speak + \", woof\"\nEnd Function\nEnd Class",
     "Rex makes a sound, woof|TrueTrue"},
    {"implements an interface",
     "Dim s As Shape = New Square\nPrint Str(s.Area)\nInterface Shape\nFunction Area() As Double\nEnd Interface\nClass Square Implements Shape\nFunction Area() As Double\nReturn 4\nEnd Function\nEnd Class",
     "4"},
    {"private member used inside its class", "Dim c As New Counter\nc.Hit\nc.Hit\nPrint Str(c.Count)\nClass Counter\nPrivate n As Integer\nSub Hit()\nn = n + 1\nEnd Sub\nFunction Count() As Integer\nReturn n\nEnd Function\nEnd Class", "2"},
    {"assigns setter", "Dim t As New Temp\nt.Celsius = 100\nPrint Str(t.F)\nClass Temp\nPrivate c As Double\nSub Celsius(Assigns v As Double)\nc = v\nEnd Sub\nFunction F() As Double\nReturn c * 9 / 5 + 32\nEnd Function\nEnd Class", "212"},
    {"objects through Object and casts", "Dim o As Object = New Tag\nPrint o.Name\nDim t As Tag = Tag(o)\nPrint t.Name\nClass Tag\nName As String = \"tag\"\nEnd Class", "tag|tag"},
    {"objects in arrays", "Dim list() As Item\nFor i As Integer = 1 To 3\nlist.Append New Item(i)\nNext\nDim s As Integer\nFor Each it As Item In list\ns = s + it.V\nNext\nPrint Str(s)\nClass Item\nV As Integer\nSub Constructor(v As Integer)\nSelf.V = v\nEnd Sub\nEnd Class", "6"},
    // Modules and extension methods.
    {"module members", "Print Str(MathUtil.Square(4)) + \" \" + Str(MathUtil.Base)\nMathUtil.Calls = 2\nPrint Str(MathUtil.Calls)\nModule MathUtil\nConst Base = 10\nPublic Calls As Integer\nFunction Square(n As Integer) As Integer\nReturn n * n + Helper()\nEnd Function\nPrivate Function Helper() As Integer\nReturn Base - 10\nEnd Function\nEnd Module", "16 10|2"},
    {"extends", "Dim n As Integer = 21\nPrint Str(n.Doubled)\nPrint \"abc\".Shout\nModule Ext\nFunction Doubled(Extends v As Integer) As Integer\nReturn v * 2\nEnd Function\nFunction Shout(Extends s As String) As String\nReturn Uppercase(s) + \"!\"\nEnd Function\nEnd Module", "42|ABC!"},
    {"library functions as methods", "Dim s As String = \"  hello  \"\nPrint s.Trim.Uppercase\nPrint \"abcdef\".Left(2) + \"abcdef\".Mid(3, 2)", "HELLO|abcd"},
    // Exceptions.
    {"try catch by class", "Try\nDim a() As Integer\nPrint Str(a(3))\nCatch e As NilObjectException\nPrint \"nil\"\nCatch e As OutOfBoundsException\nPrint \"bounds: \" + e.Message\nEnd Try", "bounds: Index 3 is out of range (the array is empty)"},
    {"finally runs", "Try\nRaise New RuntimeException(\"boom\", 7)\nCatch e\nPrint e.Message + Str(e.ErrorNumber)\nFinally\nPrint \"finally\"\nEnd Try", "boom7|finally"},
    {"finally on return", "Print F()\nFunction F() As String\nTry\nReturn \"r\"\nFinally\nPrint \"f\"\nEnd Try\nEnd Function", "f|r"},
    {"exception from a called function", "Try\nThrower\nCatch e As TypeMismatchException\nPrint \"caught \" + e.Message\nEnd Try\nSub Thrower()\nRaise New TypeMismatchException(\"bad\")\nEnd Sub", "caught bad"},
    {"own exception class", "Try\nRaise New MyError(\"mine\")\nCatch e As MyError\nPrint \"mine: \" + e.Message\nEnd Try\nClass MyError Inherits RuntimeException\nEnd Class", "mine: mine"},
    {"nil object exception", "Dim p As Holder\nTry\nPrint p.Name\nCatch e As NilObjectException\nPrint \"nil\"\nEnd Try\nClass Holder\nName As String\nEnd Class", "nil"},
    {"catch without variable and rethrow to outer", "Try\nTry\nRaise New KeyNotFoundException(\"k\")\nCatch e As NilObjectException\nPrint \"wrong\"\nFinally\nPrint \"inner finally\"\nEnd Try\nCatch\nPrint \"outer\"\nEnd Try", "inner finally|outer"},
    {"finally sees the names of its own Try", "Dim x As String = \"outer\"\nRun\nSub Run()\nDim x As String = \"sub\"\nTry\nIf True Then\nDim x As Integer = 5\nReturn\nEnd If\nFinally\nPrint x\nEnd Try\nEnd Sub", "sub"},
    {"exit from inside try runs finally", "For i As Integer = 1 To 3\nTry\nIf i = 2 Then Exit For\nFinally\nPrint \"f\" + Str(i)\nEnd Try\nNext", "f1|f2"},
    {"division by zero", "Try\nDim z As Integer\nPrint Str(1 \\ z)\nCatch e\nPrint e.Message\nEnd Try\nPrint Str(1 / 0)", "Division by zero|INF"},
    // Library.
    {"text functions", "Dim s As String = \"Hello World\"\nPrint Str(Len(s)) + \" \" + Left(s, 2) + \" \" + Right(s, 3) + \" \" + Mid(s, 7) + \" \" + Mid(s, 2, 3)\nPrint Str(InStr(s, \"o\")) + Str(InStr(6, s, \"O\")) + Str(InStr(s, \"z\"))\nPrint Uppercase(s) + Lowercase(\"AB\") + Titlecase(\"the end\")",
     "11 He rld World ell|580|HELLO WORLDabThe End"},
    {"replace and fields", "Print Replace(\"a-b-c\", \"-\", \"+\") + \" \" + ReplaceAll(\"a-b-c\", \"-\", \"+\")\nPrint NthField(\"a,b,c\", \",\", 2) + Str(CountFields(\"a,b,c\", \",\"))", "a+b-c a+b+c|b3"},
    {"trim chr asc", "Print \"[\" + Trim(\"  x  \") + \"][\" + LTrim(\" y \") + \"][\" + RTrim(\" z \") + \"]\"\nPrint Chr(65) + Str(Asc(\"a\"))", "[x][y ][ z]|A97"},
    {"str val cstr format", "Print Str(Val(\"12.5abc\") * 2) + \" \" + CStr(3) + \" \" + CStr(2.5) + \" \" + Format(1234.567, \"#,###.00\")", "25 3 2.5 1,234.57"},
    {"split and join", "Dim parts() As String = Split(\"a b c\")\nPrint Str(parts.Ubound) + Join(parts, \"+\")", "2a+b+c"},
    {"math", "Print Str(Abs(-2)) + \" \" + Str(Round(2.5)) + \" \" + Str(Floor(-1.5)) + \" \" + Str(Ceil(1.2)) + \" \" + Str(Sqrt(16))\nPrint Str(Round((Sin(0) + Cos(0) + Tan(0) + Atan(1) * 4) * 1000) / 1000) + \" \" + Str(Exp(0)) + \" \" + Str(Log(1))\nPrint Str(Min(3, 1, 2)) + Str(Max(3, 9))",
     "2 3 -2 2 4|4.142 1 0|19"},
    {"rnd in range", "Dim ok As Boolean = True\nFor i As Integer = 1 To 100\nDim r As Double = Rnd\nIf r < 0 Or r >= 1 Then ok = False\nNext\nPrint CStr(ok)", "True"},
    {"ticks and microseconds", "Dim t As Integer = Ticks\nDim m As Double = Microseconds\nPrint CStr(t >= 0 And m >= 0)", "True"},
    {"end of line", "Print Str(Asc(EndOfLine))", "10"},
    {"print numbers directly", "Print 5\nPrint 2.5\nPrint True", "5|2.5|True"},
    {"empty script", "", ""},
};

// Empty on purpose: it ties the table's row type to the test body and holds no shared state.
// Values that last between calls belong to one run, so the Static counter row can rely on starting
// from 10 and printing 11, 12 and 13.
class LanguageTest : public ::testing::TestWithParam<Case> {};

// Most rows compare exact output. Where the value changes from run to run, as with Rnd, Ticks and
// Microseconds, the script checks a property itself and prints True, so the expected text stays
// fixed. Other rows prove that something did not happen: in the short-circuit row the array is
// empty, so evaluating a(0) would raise an exception, and the single "yes" shows that the
// right-hand side was skipped.
TEST_P(LanguageTest, PrintsWhatTheScriptComputes)
{
    // A reference into GoogleTest's stored copy of the row. The copy is shallow, but its pointers
    // lead to string literals, which live as long as the program.
    const Case &c = GetParam();
    // A script that fails to compile is caught by the same comparison, because the recorder puts
    // "!compile", the line and the number into its result. Positions in text count from 1, and 0
    // means not found: for "Hello World" the three InStr calls give 5, 8 when starting at 6, and 0
    // for "z", printed together as 580. An empty script must give an empty result. The source is
    // added to the message because the test name alone does not show the script.
    EXPECT_EQ(ScriptRecorder::run(QString::fromUtf8(c.source)), QString::fromUtf8(c.printed)) << c.source;
}

// The last argument builds a readable test name from the row, so a single feature can be picked
// with a filter and new rows do not rename the others, as they would with index numbers. It is
// called when the tests are registered, before any script runs.
INSTANTIATE_TEST_SUITE_P(Scripts, LanguageTest, ::testing::ValuesIn(cases), [](const auto &info) {
    // Built as a std::string because GoogleTest expects that type from a name generator. It must
    // not end up empty, so each row needs a name with at least one character.
    std::string n;
    for (const char *p = info.param.name; *p; ++p)
        n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return n;
});

} // namespace
