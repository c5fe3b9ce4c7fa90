/*
 * Implements the functions scripts call by name and the methods of script arrays. A name is looked
 * up in the functions table, whose entry gives the argument counts, the result type and a C++
 * function; that function reads its arguments through helpers such as text() and num(), which
 * raise a script error on a wrong type, and returns a Value. Array methods go from arrayMethod()
 * through arrayMethodAccepts() to callArrayMethod(). The code that does the work relies on a
 * permitted number of arguments, so the count must be settled before the call.
 */
#include "platform/script/Library.h"

#include "platform/core/Color.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/Random.h"
#include "platform/core/Strings.h"
#include "platform/core/Ticks.h"
#include "platform/script/Operations.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>

namespace Script {

namespace {

const QString &text(const Value &v, const char *fn)
{
    if (v.kind != Kind::String)
        typeMismatch(QStringLiteral("%1 needs a String, not %2").arg(QLatin1String(fn), kindName(v)));
    return v.str();
}
double num(const Value &v, const char *fn)
{
    if (!v.isNumber())
        typeMismatch(QStringLiteral("%1 needs a number, not %2").arg(QLatin1String(fn), kindName(v)));
    return v.number();
}
qint32 integer(const Value &v, const char *fn) { return v.kind == Kind::Integer ? v.i : toInteger(num(v, fn)); }
ArrayObject *array(const Value &v, const char *fn)
{
    // Nil is told apart from a wrong type: it raises NilObjectException, not a type mismatch.
    if (v.kind == Kind::Nil)
        raiseError("NilObjectException", QStringLiteral("%1 was given Nil").arg(QLatin1String(fn)));
    if (v.kind != Kind::Array)
        typeMismatch(QStringLiteral("%1 needs an array, not %2").arg(QLatin1String(fn), kindName(v)));
    return asArray(v);
}
Value str(QString s) { return stringValue(std::move(s)); }
Value dbl(double d) { return Value::real(d); }
Value stringArray(const QStringList &items)
{
    ArrayObject *a = newObject<ArrayObject>();
    a->elementType = TypeRef::of(TypeKind::String);
    // Asks the heap for the item slots before reserve() allocates them; chargeArray() follows once
    // the items are in place.
    Heap::current()->require(qint64(items.size()) * qint64(sizeof(Value)));
    a->items.reserve(size_t(items.size()));
    for (const QString &s : items)
        a->items.push_back(Value::string(s));
    chargeArray(a);
    return Value::heapRef(Kind::Array, a);
}

// The text functions count characters (code points), as the statistics do: a character outside
// the Basic Multilingual Plane is one position, never split into the halves of its surrogate pair.
qsizetype unitOffset(const QString &s, qsizetype characters)
{
    // Walks over the characters and returns the UTF-16 offset behind them, at most the end of the
    // text. For "a", a surrogate pair and "b", 2 characters give offset 3. A count of 0 or less
    // gives 0, and a lone surrogate counts as one character.
    qsizetype i = 0;
    for (; i < s.size() && characters > 0; --characters)
        i += (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) ? 2 : 1;
    return i;
}
qsizetype characterCount(const QString &s, qsizetype units)
{
    // The way back from unitOffset(): in the same example 3 units are 2 characters. A units value
    // inside a pair counts the whole pair.
    qsizetype n = 0;
    for (qsizetype i = 0; i < units && i < s.size(); ++n)
        i += (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) ? 2 : 1;
    return n;
}
Value fLen(Value *a, int)
{
    const QString &s = text(a[0], "Len");
    return Value::integer(qint32(characterCount(s, s.size())));
}
Value fLeft(Value *a, int)
{
    const QString &s = text(a[0], "Left");
    const qint32 n = integer(a[1], "Left");
    return str(n <= 0 ? QString() : s.left(unitOffset(s, n)));
}
Value fRight(Value *a, int)
{
    const QString &s = text(a[0], "Right");
    const qint32 n = integer(a[1], "Right");
    if (n <= 0)
        return str(QString());
    // The offset can only be found from the front. For "a", a pair and "b", Right with 1 skips 3 -
    // 1 = 2 characters, lands at offset 3 and returns "b".
    const qsizetype total = characterCount(s, s.size());
    return str(n >= total ? s : s.mid(unitOffset(s, total - n)));
}
Value fMid(Value *a, int n)
{
    const QString &s = text(a[0], "Mid");
    const qint32 start = integer(a[1], "Mid");
    // -1 stands for an omitted length, meaning the rest of the text. A negative length given by
    // the script raises an exception below, so the two cannot be confused.
    const qint32 length = n > 2 ? integer(a[2], "Mid") : -1;
    if (start < 0 || (n > 2 && length < 0))
        raiseError("OutOfBoundsException", QStringLiteral("Mid needs a start and a length of 0 or more"));
    // Positions count from 1, and a start of 0 is treated as 1.
    const qsizetype from = unitOffset(s, start < 1 ? 0 : start - 1);
    if (from >= s.size() || length == 0)
        return str(QString());
    if (length < 0)
        return str(s.mid(from));
    // The length is measured in characters from the start position, then turned into units:
    // Mid("abcdef", 3, 2) has from 2 and end 4 and gives "cd".
    const qsizetype end = from + unitOffset(QStringView(s).mid(from).toString(), length);
    return str(s.mid(from, end - from));
}
Value fInStr(Value *a, int n)
{
    qint32 start = 1;
    int i = 0;
    // The optional start comes first, so the two texts move along by one when it is given.
    if (n == 3)
        start = integer(a[i++], "InStr");
    const QString &source = text(a[i], "InStr");
    const QString &find = text(a[i + 1], "InStr");
    // The search works in UTF-16 units counted from 1, so the start is converted to units and the
    // hit back to characters. With a surrogate pair followed by "x", finding "x" gives unit 3; the
    // 2 units before it are 1 character, so the result is 2. A start below 1 becomes 1.
    const int found = InStr(int(std::min<qsizetype>(unitOffset(source, std::max(start, 1) - 1) + 1, INT_MAX)), source, find);
    return Value::integer(found <= 0 ? 0 : qint32(characterCount(source, found - 1) + 1));
}
Value fReplace(Value *a, int)
{
    return str(Replace(text(a[0], "Replace"), text(a[1], "Replace"), text(a[2], "Replace")));
}
Value fReplaceAll(Value *a, int)
{
    const QString &s = text(a[0], "ReplaceAll"), &f = text(a[1], "ReplaceAll"), &r = text(a[2], "ReplaceAll");
    // The size is estimated before the text is built, as if matches filled all of it: 1000 units
    // with a 2-unit search and a 10-unit replacement count as 500 * 10 = 5000. Testing for an
    // empty search text first avoids a division by zero.
    if (!f.isEmpty() && r.size() > f.size() && qint64(s.size() / f.size()) * r.size() > MaxStringLength)
        raiseError("RuntimeException", QStringLiteral("Text too long"));
    return str(ReplaceAll(s, f, r));
}
Value fUppercase(Value *a, int) { return str(Uppercase(text(a[0], "Uppercase"))); }
Value fLowercase(Value *a, int) { return str(Lowercase(text(a[0], "Lowercase"))); }
Value fTitlecase(Value *a, int) { return str(Titlecase(text(a[0], "Titlecase"))); }
Value fTrim(Value *a, int) { return str(Trim(text(a[0], "Trim"))); }
Value fLTrim(Value *a, int) { return str(LTrim(text(a[0], "LTrim"))); }
Value fRTrim(Value *a, int) { return str(RTrim(text(a[0], "RTrim"))); }
Value fChr(Value *a, int)
{
    const qint32 cp = integer(a[0], "Chr");
    if (cp < 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        raiseError("OutOfBoundsException", QStringLiteral("Chr(%1) is no character").arg(cp));
    return str(Chr(cp));
}
Value fAsc(Value *a, int) { return Value::integer(Asc(text(a[0], "Asc"))); }
Value fStr(Value *a, int)
{
    // Integer and Single are written from their own type. Widened to Double first, a Single of 0.1
    // would be about 0.10000000149.
    if (a[0].kind == Kind::Integer)
        return str(QString::number(a[0].i));
    if (a[0].kind == Kind::Single)
        return str(singleText(a[0].f));
    return str(Str(num(a[0], "Str")));
}
Value fVal(Value *a, int) { return dbl(Val(text(a[0], "Val"))); }
Value fCStr(Value *a, int) { return str(toText(a[0])); }
Value fFormat(Value *a, int)
{
    const double x = num(a[0], "Format");
    const QString &pattern = text(a[1], "Format");
    // A number beyond the digits a Double holds would otherwise be written out digit by digit.
    if (std::isfinite(x) && std::fabs(x) >= 1e15 && !pattern.contains(QLatin1Char('e'), Qt::CaseInsensitive))
        return str(Format(x, QStringLiteral("0.##############E+00")));
    return str(Format(x, pattern));
}
Value fNthField(Value *a, int)
{
    return str(NthField(text(a[0], "NthField"), text(a[1], "NthField"), integer(a[2], "NthField")));
}
Value fCountFields(Value *a, int) { return Value::integer(CountFields(text(a[0], "CountFields"), text(a[1], "CountFields"))); }
Value fSplit(Value *a, int n)
{
    const QString sep = n > 1 ? text(a[1], "Split") : QStringLiteral(" ");
    const QString &source = text(a[0], "Split");
    // The pieces are counted against the heap before they are made: every piece is an array item,
    // a string object and its characters.
    const qint64 pieces = CountFields(source, sep);
    Heap::current()->require(pieces * qint64(sizeof(Value) + sizeof(StringObject) + 48) + qint64(source.size()) * 2);
    return stringArray(Split(source, sep));
}
Value fJoin(Value *a, int n)
{
    ArrayObject *arr = array(a[0], "Join");
    const QString sep = n > 1 ? text(a[1], "Join") : QStringLiteral(" ");
    QStringList parts;
    qint64 total = 0;
    for (const Value &v : arr->items) {
        parts.append(toText(v));
        // The separator is counted for the last item too, so the total is never below the joined
        // size: "a" and "b" with "," count 4 and give 3. Checking inside the loop stops before a
        // huge list of parts has been collected.
        total += parts.back().size() + sep.size();
        if (total > MaxStringLength)
            raiseError("RuntimeException", QStringLiteral("Text too long"));
    }
    return str(Join(parts, sep));
}
// The arithmetic functions return a Double even for an Integer argument. Outside a function's
// domain the C++ library's answer is passed on: Sqrt of -1 is NaN.
Value fAbs(Value *a, int) { return dbl(std::fabs(num(a[0], "Abs"))); }
Value fRound(Value *a, int) { return dbl(Round(num(a[0], "Round"))); }
Value fFloor(Value *a, int) { return dbl(std::floor(num(a[0], "Floor"))); }
Value fCeil(Value *a, int) { return dbl(std::ceil(num(a[0], "Ceil"))); }
Value fSqrt(Value *a, int) { return dbl(std::sqrt(num(a[0], "Sqrt"))); }
Value fSin(Value *a, int) { return dbl(std::sin(num(a[0], "Sin"))); }
Value fCos(Value *a, int) { return dbl(std::cos(num(a[0], "Cos"))); }
Value fTan(Value *a, int) { return dbl(std::tan(num(a[0], "Tan"))); }
Value fAtan(Value *a, int) { return dbl(std::atan(num(a[0], "Atan"))); }
Value fExp(Value *a, int) { return dbl(std::exp(num(a[0], "Exp"))); }
Value fLog(Value *a, int) { return dbl(std::log(num(a[0], "Log"))); }
Value fRnd(Value *, int) { return dbl(Rnd()); }
Value fMin(Value *a, int n)
{
    double m = num(a[0], "Min");
    for (int i = 1; i < n; ++i)
        m = std::min(m, num(a[i], "Min"));
    return dbl(m);
}
Value fMax(Value *a, int n)
{
    double m = num(a[0], "Max");
    for (int i = 1; i < n; ++i)
        m = std::max(m, num(a[i], "Max"));
    return dbl(m);
}
Value fTicks(Value *, int) { return Value::integer(qint32(Ticks())); }
Value fMicroseconds(Value *, int)
{
    // Started by the first call, so the value counts from there and serves for differences between
    // calls.
    static QElapsedTimer clock = [] { QElapsedTimer t; t.start(); return t; }();
    return dbl(double(clock.nsecsElapsed()) / 1000.0);
}
Value fEndOfLine(Value *, int) { return Value::string(EndOfLine); }
Value fRGB(Value *a, int)
{
    const Color c = RGB(integer(a[0], "RGB"), integer(a[1], "RGB"), integer(a[2], "RGB"));
    // Packs red, green and blue from high to low, as in a &cRRGGBB literal: 255, 128 and 0 give
    // 0xFF8000.
    return Value::color((quint32(c.Red) << 16) | (quint32(c.Green) << 8) | c.Blue);
}
Value fUbound(Value *a, int) { return Value::integer(qint32(array(a[0], "Ubound")->items.size()) - 1); }

// These stand before the table because objects of one file are initialised in the order written,
// and the table's rows use them.
const TypeRef S = TypeRef::of(TypeKind::String);
const TypeRef I = TypeRef::of(TypeKind::Integer);
const TypeRef D = TypeRef::of(TypeKind::Double);
const TypeRef C = TypeRef::of(TypeKind::Color);
const TypeRef SA = [] { TypeRef t = TypeRef::of(TypeKind::String); t.array = true; return t; }();

// A row holds the script name, the least and the most arguments, the result type and the function;
// -1 as the most sets no limit. The position of a row is its library index, so reordering rows
// changes what an index refers to.
const LibraryFunction functions[] = {
    {"Len", 1, 1, I, fLen},
    {"Left", 2, 2, S, fLeft},
    {"Mid", 2, 3, S, fMid},
    {"Right", 2, 2, S, fRight},
    {"InStr", 2, 3, I, fInStr},
    {"Replace", 3, 3, S, fReplace},
    {"ReplaceAll", 3, 3, S, fReplaceAll},
    {"Uppercase", 1, 1, S, fUppercase},
    {"Lowercase", 1, 1, S, fLowercase},
    {"Titlecase", 1, 1, S, fTitlecase},
    {"Trim", 1, 1, S, fTrim},
    {"LTrim", 1, 1, S, fLTrim},
    {"RTrim", 1, 1, S, fRTrim},
    {"Chr", 1, 1, S, fChr},
    {"Asc", 1, 1, I, fAsc},
    {"Str", 1, 1, S, fStr},
    {"Val", 1, 1, D, fVal},
    {"CStr", 1, 1, S, fCStr},
    {"Format", 2, 2, S, fFormat},
    {"NthField", 3, 3, S, fNthField},
    {"CountFields", 2, 2, I, fCountFields},
    {"Split", 1, 2, SA, fSplit},
    {"Join", 1, 2, S, fJoin},
    {"Abs", 1, 1, D, fAbs},
    {"Round", 1, 1, D, fRound},
    {"Floor", 1, 1, D, fFloor},
    {"Ceil", 1, 1, D, fCeil},
    {"Sqrt", 1, 1, D, fSqrt},
    {"Sin", 1, 1, D, fSin},
    {"Cos", 1, 1, D, fCos},
    {"Tan", 1, 1, D, fTan},
    {"Atan", 1, 1, D, fAtan},
    {"Exp", 1, 1, D, fExp},
    {"Log", 1, 1, D, fLog},
    {"Rnd", 0, 0, D, fRnd},
    {"Min", 1, -1, D, fMin},
    {"Max", 1, -1, D, fMax},
    {"Ticks", 0, 0, I, fTicks},
    {"Microseconds", 0, 0, D, fMicroseconds},
    {"EndOfLine", 0, 0, S, fEndOfLine},
    {"RGB", 3, 3, C, fRGB},
    {"Ubound", 1, 1, I, fUbound},
};

// Returns a negative, zero or positive number for the order of a and b. Numbers of different kinds
// compare as doubles, strings ignore letter case, false comes before true and colours go by packed
// value. Any other pairing, Nil included, raises a type mismatch.
int compareForSort(const Value &a, const Value &b)
{
    if (a.isNumber() && b.isNumber()) {
        // NaN sorts last, so the order stays a strict weak one.
        const double x = a.number(), y = b.number();
        if (std::isnan(x) || std::isnan(y))
            return std::isnan(x) == std::isnan(y) ? 0 : (std::isnan(x) ? 1 : -1);
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    if (a.kind == Kind::String && b.kind == Kind::String)
        return QString::compare(a.str(), b.str(), Qt::CaseInsensitive);
    if (a.kind == Kind::Boolean && b.kind == Kind::Boolean)
        return int(a.b) - int(b.b);
    if (a.kind == Kind::Color && b.kind == Kind::Color)
        return a.c < b.c ? -1 : (a.c > b.c ? 1 : 0);
    typeMismatch(QStringLiteral("%1 and %2 cannot be sorted").arg(kindName(a), kindName(b)));
}

// end admits the position just behind the last item, where Insert may put a value. With 3 items
// Insert takes 0 to 3 and Remove 0 to 2; with none, Remove has no valid index.
void checkIndex(const ArrayObject *a, qint32 index, bool end)
{
    const qint64 limit = qint64(a->items.size()) + (end ? 1 : 0);
    if (index < 0 || index >= limit)
        outOfRange(index, limit - 1);
}

} // namespace

// The pointer leads into the static table, so it stays valid and libraryIndex() can turn it into a
// number.
const LibraryFunction *libraryFunction(const QString &name)
{
    for (const LibraryFunction &f : functions)
        if (name.compare(QLatin1String(f.name), Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

const LibraryFunction *libraryFunction(int index)
{
    return index >= 0 && index < int(std::size(functions)) ? &functions[index] : nullptr;
}

// Works by pointer distance, so f must come from the table and not be null.
int libraryIndex(const LibraryFunction *f) { return int(f - functions); }

ArrayMethod arrayMethod(const QString &name)
{
    static const struct { const char *n; ArrayMethod m; } names[] = {
        {"append", ArrayMethod::Append}, {"add", ArrayMethod::Append}, {"insert", ArrayMethod::Insert},
        {"remove", ArrayMethod::Remove}, {"sort", ArrayMethod::Sort}, {"indexof", ArrayMethod::IndexOf},
        {"ubound", ArrayMethod::Ubound}, {"count", ArrayMethod::Count}};
    // The names in the table are in lower case to match this; add is a second name for append.
    const QString l = name.toLower();
    for (const auto &n : names)
        if (l == QLatin1String(n.n))
            return n.m;
    return ArrayMethod::None;
}

// callArrayMethod() reads args without checking argc, except for the start of IndexOf, so a count
// must pass here first.
bool arrayMethodAccepts(ArrayMethod m, int argc)
{
    switch (m) {
    case ArrayMethod::Append: return argc == 1;
    case ArrayMethod::Insert: return argc == 2;
    case ArrayMethod::Remove: return argc == 1;
    case ArrayMethod::IndexOf: return argc == 1 || argc == 2;
    case ArrayMethod::Sort:
    case ArrayMethod::Ubound:
    case ArrayMethod::Count: return argc == 0;
    case ArrayMethod::None: return false;
    }
    return false;
}

TypeRef arrayMethodResult(ArrayMethod m)
{
    if (m == ArrayMethod::IndexOf || m == ArrayMethod::Ubound || m == ArrayMethod::Count)
        return I;
    return TypeRef::of(TypeKind::Nil);
}

Value callArrayMethod(ArrayMethod m, ArrayObject *a, Value *args, int argc)
{
    switch (m) {
    case ArrayMethod::Append:
        // The limit and the conversion both come before the array changes, so a failure in either
        // leaves it as it was.
        if (a->items.size() >= size_t(MaxArrayLength))
            raiseError("RuntimeException", QStringLiteral("Array too large"));
        a->items.push_back(convert(args[0], a->elementType));
        chargeArray(a);
        return Value();
    case ArrayMethod::Insert: {
        const qint32 at = args[0].kind == Kind::Integer ? args[0].i : toInteger(args[0].number());
        checkIndex(a, at, true);
        if (a->items.size() >= size_t(MaxArrayLength))
            raiseError("RuntimeException", QStringLiteral("Array too large"));
        // As with Append, the conversion runs before the array is touched. An index equal to the
        // size inserts at the end.
        Value v = convert(args[1], a->elementType);
        a->items.insert(a->items.begin() + at, std::move(v));
        chargeArray(a);
        return Value();
    }
    case ArrayMethod::Remove: {
        const qint32 at = args[0].kind == Kind::Integer ? args[0].i : toInteger(args[0].number());
        checkIndex(a, at, false);
        // Moved out first and destroyed at the end of the block, after erase() has closed the gap,
        // so whatever its destruction sets off meets an array already in order.
        Value gone = std::move(a->items[size_t(at)]);
        a->items.erase(a->items.begin() + at);
        return Value();
    }
    case ArrayMethod::Sort: {
        std::vector<Value> items = a->items; // a failed comparison leaves the array as it was
        // Stable, so items that compare equal keep their order: "b", "A", "B" becomes "A", "b",
        // "B".
        std::stable_sort(items.begin(), items.end(), [](const Value &x, const Value &y) { return compareForSort(x, y) < 0; });
        a->items.swap(items);
        return Value();
    }
    case ArrayMethod::IndexOf: {
        // A negative start searches from 0; one past the end finds nothing and gives -1.
        qint32 from = argc > 1 ? (args[1].kind == Kind::Integer ? args[1].i : toInteger(args[1].number())) : 0;
        for (size_t i = size_t(std::max(from, 0)); i < a->items.size(); ++i) {
            const Value &v = a->items[i];
            // Items of another kind are passed over without asking relation(); numbers of any kind
            // may meet each other, and Nil may meet anything.
            const bool comparable = (v.isNumber() && args[0].isNumber()) || v.kind == args[0].kind
                || v.kind == Kind::Nil || args[0].kind == Kind::Nil;
            if (comparable && relation(Op::Eq, v, args[0]))
                return Value::integer(qint32(i));
        }
        return Value::integer(-1);
    }
    case ArrayMethod::Ubound: return Value::integer(qint32(a->items.size()) - 1);
    case ArrayMethod::Count: return Value::integer(qint32(a->items.size()));
    case ArrayMethod::None: break;
    }
    return Value();
}

} // namespace Script
