/*
 * Carries out the value rules of the script language: naming types for messages, converting
 * values, rendering text, and doing arithmetic, logic and comparison on tagged values. The
 * operators look at the kinds of both operands, take the first case that fits, and otherwise end
 * in a type mismatch. Failures leave through raiseError as a thrown ScriptError, so a function
 * that returns has a usable result. Narrowing goes through toInteger and toSingle, which check the
 * range before the cast.
 */
#include "platform/script/Operations.h"

#include "platform/core/Strings.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <limits>

namespace Script {

// Fills in the class name and text alone. The default Value and the null exception_ptr tell the
// catcher that neither a script object nor a C++ exception lies behind this error.
void raiseError(const char *className, const QString &message)
{
    throw ScriptError{QString::fromLatin1(className), message, Value(), nullptr};
}

void outOfRange(qint64 index, qint64 last)
{
    raiseError("OutOfBoundsException", last < 0 ? QStringLiteral("Index %1 is out of range (the array is empty)").arg(index)
                                                : QStringLiteral("Index %1 is out of range (0 to %2)").arg(index).arg(last));
}

// Variant shares the text "Object" with an object type that has no class, and an array type adds
// "()", so an Integer array reads "Integer()".
QString typeName(const TypeRef &t)
{
    QString n;
    switch (t.kind) {
    case TypeKind::Nil: n = QStringLiteral("Nil"); break;
    case TypeKind::Boolean: n = QStringLiteral("Boolean"); break;
    case TypeKind::Integer: n = QStringLiteral("Integer"); break;
    case TypeKind::Single: n = QStringLiteral("Single"); break;
    case TypeKind::Double: n = QStringLiteral("Double"); break;
    case TypeKind::Color: n = QStringLiteral("Color"); break;
    case TypeKind::String: n = QStringLiteral("String"); break;
    case TypeKind::Object: n = t.cls ? t.cls->name : QStringLiteral("Object"); break;
    case TypeKind::Variant: n = QStringLiteral("Object"); break;
    }
    return t.array ? n + QStringLiteral("()") : n;
}

QString kindName(const Value &v)
{
    switch (v.kind) {
    case Kind::Nil: return QStringLiteral("Nil");
    case Kind::Boolean: return QStringLiteral("Boolean");
    case Kind::Integer: return QStringLiteral("Integer");
    case Kind::Single: return QStringLiteral("Single");
    case Kind::Double: return QStringLiteral("Double");
    case Kind::Color: return QStringLiteral("Color");
    case Kind::String: return QStringLiteral("String");
    case Kind::Object: return asObject(v)->cls->name;
    case Kind::Array: return typeName(asArray(v)->elementType.element()) + QStringLiteral("()");
    }
    return {};
}

qint32 toInteger(double d)
{
    // Truncates toward zero; a value no Integer holds is an error, not the nearest bound.
    if (std::isnan(d) || d >= 2147483648.0 || d <= -2147483649.0)
        raiseError("OutOfBoundsException", QStringLiteral("%1 does not fit in an Integer").arg(d));
    // The check has to come first, because casting an out-of-range double to an integer is
    // undefined in C++. Its bounds allow for the dropped fraction: 2147483647.9 passes and becomes
    // 2147483647, while 2147483648.0 raises.
    return qint32(d);
}

// Narrowing a double beyond float's range is undefined in C++, so such values become infinities by
// hand: 1e39 gives infinity. NaN fails both comparisons and reaches the cast, which keeps it NaN.
float toSingle(double d)
{
    if (d > double(std::numeric_limits<float>::max()))
        return std::numeric_limits<float>::infinity();
    if (d < -double(std::numeric_limits<float>::max()))
        return -std::numeric_limits<float>::infinity();
    return float(d);
}

Value stringValue(QString s)
{
    if (s.size() > MaxStringLength)
        raiseError("RuntimeException", QStringLiteral("Text too long"));
    return Value::string(s);
}

namespace {
[[noreturn]] void cannotConvert(const Value &v, const TypeRef &t)
{
    typeMismatch(QStringLiteral("%1 where %2 is expected").arg(kindName(v), typeName(t)));
}
} // namespace

// Raises a mismatch when no case applies. Nothing is parsed or rendered on the way: a String does
// not become a number, nor a number a String.
Value convert(const Value &v, const TypeRef &t)
{
    if (t.isVariant())
        return v;
    if (t.array) {
        if (v.kind == Kind::Nil)
            return v;
        // An array fits by its element type and is handed on as it is, with no element converted:
        // an Integer array does not fit a Double array. Object elements fit when isA accepts their
        // declared class, or when no class is wanted.
        if (v.kind == Kind::Array) {
            const TypeRef &e = asArray(v)->elementType;
            const TypeRef want = t.element();
            if (want.isVariant() || e == want || (want.kind == TypeKind::Object && e.kind == TypeKind::Object && !want.cls)
                || (want.kind == TypeKind::Object && e.kind == TypeKind::Object && e.cls && e.cls->isA(want.cls)))
                return v;
        }
        cannotConvert(v, t);
    }
    switch (t.kind) {
    case TypeKind::Boolean:
        if (v.kind == Kind::Boolean)
            return v;
        break;
    case TypeKind::Integer:
        if (v.kind == Kind::Integer)
            return v;
        if (v.kind == Kind::Double || v.kind == Kind::Single)
            return Value::integer(toInteger(v.number()));
        break;
    case TypeKind::Single:
        if (v.kind == Kind::Single)
            return v;
        if (v.isNumber())
            return Value::single(toSingle(v.number()));
        break;
    case TypeKind::Double:
        if (v.kind == Kind::Double)
            return v;
        if (v.isNumber())
            return Value::real(v.number());
        break;
    case TypeKind::Color:
        if (v.kind == Kind::Color)
            return v;
        break;
    case TypeKind::String:
        if (v.kind == Kind::String)
            return v;
        break;
    case TypeKind::Object:
        if (v.kind == Kind::Nil)
            return v;
        if (v.kind == Kind::Object && (!t.cls || asObject(v)->cls->isA(t.cls)))
            return v;
        if (v.kind == Kind::Array && !t.cls)
            return v;
        break;
    case TypeKind::Nil:
    case TypeKind::Variant:
        return v;
    }
    cannotConvert(v, t);
}

// A declared array starts as a new empty array object, not as Nil. Types without a case of their
// own, such as Object and Variant, get a default-constructed Value.
Value defaultValue(const TypeRef &t)
{
    if (t.array) {
        ArrayObject *a = newObject<ArrayObject>();
        a->elementType = t.element();
        return Value::heapRef(Kind::Array, a);
    }
    switch (t.kind) {
    case TypeKind::Boolean: return Value::boolean(false);
    case TypeKind::Integer: return Value::integer(0);
    case TypeKind::Single: return Value::single(0);
    case TypeKind::Double: return Value::real(0);
    case TypeKind::Color: return Value::color(0);
    case TypeKind::String: return Value::string(QString());
    default: return Value();
    }
}

// std::to_chars yields the shortest text that reads back as the same float, so 0.1 prints as 0.1;
// widened to double first it would be 0.10000000149011612. Whole numbers, infinities and NaN go
// through Str as doubles. to_chars writes no terminator, hence the explicit length.
QString singleText(float f)
{
    if (std::isnan(f) || std::isinf(f) || f == std::floor(f))
        return Str(double(f));
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, f);
    return QString::fromLatin1(buf, r.ptr - buf);
}

QString toText(const Value &v)
{
    switch (v.kind) {
    case Kind::Nil: return QString();
    case Kind::Boolean: return v.b ? QStringLiteral("True") : QStringLiteral("False");
    case Kind::Integer: return QString::number(v.i);
    case Kind::Single: return singleText(v.f);
    case Kind::Double: return Str(v.d);
    // toUpper also raises the prefix to "&C", so the first two characters are put back: 255
    // becomes "&c0000ff", then "&C0000FF", then "&c0000FF".
    case Kind::Color: return QStringLiteral("&c%1").arg(v.c, 6, 16, QLatin1Char('0')).toUpper().replace(0, 2, QStringLiteral("&c"));
    case Kind::String: return v.str();
    default: typeMismatch(QStringLiteral("%1 cannot be shown as text").arg(kindName(v)));
    }
}

namespace {
const char *opText(Op op)
{
    switch (op) {
    case Op::Add: return "+";
    case Op::Sub: return "-";
    case Op::Mul: return "*";
    case Op::Div: return "/";
    case Op::IntDiv: return "\\";
    case Op::Mod: return "Mod";
    case Op::Pow: return "^";
    case Op::And: return "And";
    case Op::Or: return "Or";
    case Op::Xor: return "Xor";
    default: return "?";
    }
}
[[noreturn]] void badOperands(Op op, const Value &a, const Value &b)
{
    typeMismatch(QStringLiteral("%1 %2 %3 is not possible").arg(kindName(a), QLatin1String(opText(op)), kindName(b)));
}
} // namespace

Value arithmetic(Op op, const Value &a, const Value &b)
{
    if (a.kind == Kind::String && b.kind == Kind::String && op == Op::Add) {
        if (a.str().size() + b.str().size() > MaxStringLength)
            raiseError("RuntimeException", QStringLiteral("Text too long"));
        return Value::string(a.str() + b.str());
    }
    if (!a.isNumber() || !b.isNumber())
        badOperands(op, a, b);
    if (op == Op::IntDiv)
        return Value::integer(intDivide(a.kind == Kind::Integer ? a.i : toInteger(a.number()),
                                        b.kind == Kind::Integer ? b.i : toInteger(b.number())));
    // Gives a Double even for two Integers: 7 / 2 is 3.5. A zero divisor follows floating-point
    // rules and yields an infinity or NaN.
    if (op == Op::Div)
        return Value::real(a.number() / b.number());
    if (op == Op::Pow)
        return Value::real(std::pow(a.number(), b.number()));
    // Integer results wrap at 32 bits: 2147483647 + 1 gives -2147483648. Mod by zero raises in
    // this branch, whereas the floating-point Mod further down gives NaN.
    if (a.kind == Kind::Integer && b.kind == Kind::Integer) {
        switch (op) {
        case Op::Add: return Value::integer(wrapAdd(a.i, b.i));
        case Op::Sub: return Value::integer(wrapSub(a.i, b.i));
        case Op::Mul: return Value::integer(wrapMul(a.i, b.i));
        case Op::Mod: return Value::integer(intModulo(a.i, b.i));
        default: break;
        }
    }
    const double x = a.number(), y = b.number();
    double r = 0;
    switch (op) {
    case Op::Add: r = x + y; break;
    case Op::Sub: r = x - y; break;
    case Op::Mul: r = x * y; break;
    case Op::Mod: r = std::fmod(x, y); break;
    default: badOperands(op, a, b);
    }
    // Two Integers have returned by now, so with no Double present at least one side is a Single.
    // The result is worked out in double and then narrowed: Integer 16777217 plus Single 0 gives
    // 16777216.
    if (a.kind != Kind::Double && b.kind != Kind::Double)
        return Value::single(toSingle(r));
    return Value::real(r);
}

Value negate(const Value &a)
{
    switch (a.kind) {
    case Kind::Integer: return Value::integer(wrapSub(0, a.i));
    case Kind::Single: return Value::single(-a.f);
    case Kind::Double: return Value::real(-a.d);
    default: typeMismatch(QStringLiteral("-%1 is not possible").arg(kindName(a)));
    }
}

// Both operands arrive already evaluated, so there is no short cut here. Integers combine bit by
// bit: 6 And 3 is 2, 6 Or 3 is 7, 6 Xor 3 is 5. Mixing Boolean and Integer raises. The default
// branches stand for Xor, so op must be And, Or or Xor.
Value logical(Op op, const Value &a, const Value &b)
{
    if (a.kind == Kind::Boolean && b.kind == Kind::Boolean) {
        switch (op) {
        case Op::And: return Value::boolean(a.b && b.b);
        case Op::Or: return Value::boolean(a.b || b.b);
        default: return Value::boolean(a.b != b.b);
        }
    }
    if (a.kind == Kind::Integer && b.kind == Kind::Integer) {
        switch (op) {
        case Op::And: return Value::integer(a.i & b.i);
        case Op::Or: return Value::integer(a.i | b.i);
        default: return Value::integer(a.i ^ b.i);
        }
    }
    badOperands(op, a, b);
}

Value logicalNot(const Value &a)
{
    if (a.kind == Kind::Boolean)
        return Value::boolean(!a.b);
    if (a.kind == Kind::Integer)
        return Value::integer(~a.i);
    typeMismatch(QStringLiteral("Not %1 is not possible").arg(kindName(a)));
}

bool truth(const Value &v)
{
    if (v.kind != Kind::Boolean)
        typeMismatch(QStringLiteral("%1 where Boolean is expected").arg(kindName(v)));
    return v.b;
}

namespace {
// The default branch is Ge, so op must be one of the six comparisons. Ne negates Eq, so a NaN is
// unequal to itself.
template <class T> bool ordered(Op op, T x, T y)
{
    switch (op) {
    case Op::Eq: return x == y;
    case Op::Ne: return !(x == y);
    case Op::Lt: return x < y;
    case Op::Gt: return x > y;
    case Op::Le: return x <= y;
    default: return x >= y;
    }
}
} // namespace

// Integers compare as such and mixed numbers as doubles. For texts the sign of QString::compare is
// set against 0, so "abc" < "ABD" holds. Colours, Nil, objects and arrays know equality alone;
// asking for their order raises.
bool relation(Op op, const Value &a, const Value &b)
{
    if (a.kind == Kind::Integer && b.kind == Kind::Integer)
        return ordered(op, a.i, b.i);
    if (a.isNumber() && b.isNumber())
        return ordered(op, a.number(), b.number());
    if (a.kind == Kind::String && b.kind == Kind::String)
        return ordered(op, QString::compare(a.str(), b.str(), Qt::CaseInsensitive), 0);
    if (a.kind == Kind::Boolean && b.kind == Kind::Boolean)
        return ordered(op, int(a.b), int(b.b));
    const bool equality = op == Op::Eq || op == Op::Ne;
    if (equality && a.kind == Kind::Color && b.kind == Kind::Color)
        return ordered(op, a.c, b.c);
    const bool refA = a.kind == Kind::Nil || a.kind == Kind::Object || a.kind == Kind::Array;
    const bool refB = b.kind == Kind::Nil || b.kind == Kind::Object || b.kind == Kind::Array;
    if (equality && refA && refB) {
        // Objects and arrays are equal when they are the same heap object, whatever they contain.
        // Nil equals Nil alone, and its kind is tested before h is read.
        const bool same = a.kind == b.kind && (a.kind == Kind::Nil || a.h == b.h);
        return op == Op::Eq ? same : !same;
    }
    typeMismatch(QStringLiteral("%1 and %2 cannot be compared").arg(kindName(a), kindName(b)));
}

} // namespace Script
