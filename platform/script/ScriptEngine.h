#pragma once

#include "platform/core/RuntimeException.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

// The script engine: compiles and runs a text of the application's script language ("OVScript")
// synchronously on the calling thread. The script calls the public methods of the Context object
// as its own procedures and functions (see ContextBinding.h).
//
//     class Runner : public ScriptEngine {
//         void Event_Print(const QString &m) override { MsgBox(m); }
//     };
//     Runner r;  r.setContext(&myContext);  r.setSource(text);  r.Run();
//
// Every text ends in one of three ways: a compile error (Event_CompilerError, nothing runs), a
// run-time error (Event_RuntimeError with the line the exception was raised at), or its end. An
// exception a context method throws and the script does not catch leaves Run as it was thrown.
// Lines count from 0.
//
// A context method may start another run (of another engine, or of this one once Run has
// returned); runs nest at most MaxNestedRuns deep, a deeper Run raising a run-time error at once.
// A running script asks the stop test every few thousand loop turns and calls (at most every
// 50 ms); by default that is the application's Command-period test, and a stop is a run-time error.
//
// The language in brief (keywords and names ignore letter case; ' // and Rem start comments; a
// "_" at a line's end continues it; ":" separates statements):
//   Dim a As Integer = 1, s As String     Dim list(9) As String   Dim o As New Point(1, 2)
//   Const K = 3    Static n As Integer    ReDim list(19)   a = b    Call F(1)   F 1, 2
//   If c Then ... ElseIf c Then ... Else ... End If          If c Then x = 1 Else x = 2
//   Select Case v / Case 1, 2 / Case 3 To 5 / Case Is > 9 / Case Else / End Select
//   For i As Integer = 1 To 10 Step 2 ... Next [i]    For i = 9 DownTo 0    For Each x In list
//   While c ... Wend    Do [While|Until c] ... Loop [While|Until c]    Exit [For|While|Do|Sub|Function]
//   [Private|Protected|Public] Sub Name(ByRef a As Integer, Optional b As String = "x") ... End Sub
//   Function Name(ParamArray v As Integer) As Integer ... Return x ... End Function
//   Class C Inherits P Implements I / fields "[access] Name As T [= v]" / methods / Constructor /
//   Self, Super.Method / End Class;  Interface I ... End Interface;  Module M ... End Module
//   Function Twice(Extends n As Integer) As Integer (n.Twice);  Sub Value(Assigns v As Integer) (o.Value = 1)
//   Try ... Catch e As NilObjectException ... Catch ... Finally ... End Try;  Raise New RuntimeException("m")
//   Types Boolean, Integer (32-bit), Single, Double, String, Color (&cRRGGBB, RGB(r, g, b)), Object,
//   arrays T(); operators + - * / \ Mod ^ = <> < > <= >= And Or Not Xor IsA; texts compare
//   ignoring case. Declare and Handles are refused at compile time.
class ScriptEngine {
public:
    static constexpr int MaxNestedRuns = 16;

    ScriptEngine();
    virtual ~ScriptEngine();
    ScriptEngine(const ScriptEngine &) = delete;
    ScriptEngine &operator=(const ScriptEngine &) = delete;

    QString Source() const { return source_; }
    void setSource(const QString &source) { source_ = source; }
    QObject *Context() const { return context_; }
    void setContext(QObject *context) { context_ = context; }

    void Run();

    // Replaces the stop test (an empty function: never stop).
    void setStopTest(std::function<bool()> test) { stopTest_ = std::move(test); }
    // Runs in progress on this thread.
    static int runDepth();

protected:
    virtual void Event_CompilerError(int line, int errorNumber, const QString &message) {}
    virtual void Event_RuntimeError(int line, const RuntimeException &error) {}
    virtual void Event_Print(const QString &message) {}

private:
    QString source_;
    QPointer<QObject> context_;
    std::function<bool()> stopTest_;
    bool running_ = false;
};

// The run-time error of a script: the script's exception class and its message.
class ScriptRuntimeException : public RuntimeException {
public:
    ScriptRuntimeException(QString className, QString message, int errorNumber = 0)
        : RuntimeException(std::move(message), errorNumber), className_(std::move(className)) {}
    QString typeName() const override { return className_; }

private:
    QString className_;
};
