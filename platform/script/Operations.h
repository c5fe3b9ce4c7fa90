#pragma once

#include "platform/script/Bytecode.h"
#include "platform/script/Value.h"

#include <QString>

#include <exception>

// The value semantics shared by the machine, the library and the compiler's constant folding:
// conversions, arithmetic and comparisons. Failures throw ScriptError, which the machine turns
// into a script exception of the named class.
namespace Script {

struct ScriptError {
    QString className; // a built-in exception class
    QString message;
    Value exception;                  // when set: the script's own exception object
    std::exception_ptr native;        // when set: the C++ exception a context method threw
};

[[noreturn]] void raiseError(const char *className, const QString &message);
[[noreturn]] inline void typeMismatch(const QString &message) { raiseError("TypeMismatchException", message); }
// An index outside 0 to last (last -1: nothing to index).
[[noreturn]] void outOfRange(qint64 index, qint64 last);

QString typeName(const TypeRef &t);
QString kindName(const Value &v);

// The value as the given type; numbers convert among themselves (towards Integer: truncated,
// clamped to its range, NaN gives 0), Nil fits every object and array type.
Value convert(const Value &v, const TypeRef &t);
Value defaultValue(const TypeRef &t);
qint32 toInteger(double d);
// A double as Single; beyond Single's range it becomes an infinity.
float toSingle(double d);

// CStr: the text of a number, Boolean ("True"/"False"), Color ("&cRRGGBB") or String; Nil gives "".
QString toText(const Value &v);
QString singleText(float f);

Value arithmetic(Op op, const Value &a, const Value &b);
Value negate(const Value &a);
Value logical(Op op, const Value &a, const Value &b);
Value logicalNot(const Value &a);
// Eq, Ne, Lt, Gt, Le, Ge; texts compare ignoring case.
bool relation(Op op, const Value &a, const Value &b);
bool truth(const Value &v); // a Boolean, or a TypeMismatchException

inline qint32 wrapAdd(qint32 a, qint32 b) { return qint32(quint32(a) + quint32(b)); }
inline qint32 wrapSub(qint32 a, qint32 b) { return qint32(quint32(a) - quint32(b)); }
inline qint32 wrapMul(qint32 a, qint32 b) { return qint32(quint32(a) * quint32(b)); }
inline qint32 intDivide(qint32 a, qint32 b)
{
    if (b == 0)
        raiseError("DivideByZeroException", QStringLiteral("Division by zero"));
    return b == -1 ? wrapSub(0, a) : a / b;
}
inline qint32 intModulo(qint32 a, qint32 b)
{
    if (b == 0)
        raiseError("DivideByZeroException", QStringLiteral("Division by zero"));
    return b == -1 ? 0 : a % b;
}

Value stringValue(QString s); // checks the length limit

} // namespace Script
