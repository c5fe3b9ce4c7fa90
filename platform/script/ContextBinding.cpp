/*
 * Reads a QObject's meta-object once, keeps the public methods whose types scripts can pass, and
 * later calls them by index. The constructor turns type names into TypeRefs and fills methods_ and
 * byName_ together, so an index found by name is good for call(). A call copies the converted
 * arguments into typed storage, hands Qt pointers to it, and turns the result and the ByRef
 * arguments back into script values.
 */
#include "platform/script/ContextBinding.h"

#include "platform/script/Operations.h"

#include <QMetaMethod>

#include <optional>

namespace Script {

namespace {

// The type a C++ parameter or result name stands for; false when scripts cannot pass it.
// std::optional<QStringList> is a String array that may be Nil (as a result only).
bool typeOf(QByteArray name, TypeRef &type, bool &byRef, bool *nullable = nullptr)
{
    byRef = false;
    // Only a caller that passes nullable, the one asking about a result, gets this type accepted;
    // as a parameter type the name falls through to the final return false.
    if (nullable && name == "std::optional<QStringList>") {
        *nullable = true;
        type = TypeRef::of(TypeKind::String);
        type.array = true;
        return true;
    }
    name = name.trimmed();
    const bool isConst = name.startsWith("const ");
    if (isConst)
        name = name.mid(6).trimmed();
    if (name.endsWith('&')) {
        name.chop(1);
        name = name.trimmed();
        // A const reference cannot carry a change back, so it counts as a plain value: "const
        // QString &" gives a String with byRef false, "QString &" one with byRef true.
        byRef = !isConst;
    }
    if (name == "QString")
        type = TypeRef::of(TypeKind::String);
    else if (name == "int" || name == "qint32")
        type = TypeRef::of(TypeKind::Integer);
    else if (name == "bool")
        type = TypeRef::of(TypeKind::Boolean);
    else if (name == "QStringList" || name == "QList<QString>") {
        type = TypeRef::of(TypeKind::String);
        type.array = true;
    } else if (name == "void" || name.isEmpty())
        type = TypeRef::of(TypeKind::Nil);
    else
        return false;
    return true;
}

// Storage for one argument or result, with a member per C++ type. address(), set() and get() must
// be given the same TypeRef, as it decides which member is used.
struct Slot {
    QString s;
    int i = 0;
    bool b = false;
    QStringList list;
    std::optional<QStringList> maybeList;
    bool nullable = false;

    void *address(const TypeRef &t)
    {
        if (t.array)
            return nullable ? static_cast<void *>(&maybeList) : &list;
        switch (t.kind) {
        case TypeKind::String: return &s;
        case TypeKind::Integer: return &i;
        case TypeKind::Boolean: return &b;
        default: return nullptr;
        }
    }
    void set(const TypeRef &t, const Value &v)
    {
        if (t.array) {
            list.clear();
            if (v.kind == Kind::Array)
                for (const Value &item : asArray(v)->items)
                    list.append(item.str());
            return;
        }
        switch (t.kind) {
        case TypeKind::String: s = v.str(); break;
        case TypeKind::Integer: i = v.i; break;
        case TypeKind::Boolean: b = v.b; break;
        default: break;
        }
    }
    Value get(const TypeRef &t) const
    {
        if (t.array) {
            // A result without a list becomes Nil, while one holding an empty list becomes an
            // array of no items.
            if (nullable && !maybeList)
                return Value();
            const QStringList &list = nullable ? *maybeList : this->list;
            ArrayObject *a = newObject<ArrayObject>();
            a->elementType = TypeRef::of(TypeKind::String);
            for (const QString &item : list)
                a->items.push_back(stringValue(item));
            chargeArray(a);
            return Value::heapRef(Kind::Array, a);
        }
        switch (t.kind) {
        case TypeKind::String: return stringValue(s);
        case TypeKind::Integer: return Value::integer(i);
        case TypeKind::Boolean: return Value::boolean(b);
        default: return Value();
        }
    }
};

} // namespace

ContextBinding::ContextBinding(QObject *context) : context_(context)
{
    if (!context)
        return;
    const QMetaObject *meta = context->metaObject();
    for (int m = QObject::staticMetaObject.methodCount(); m < meta->methodCount(); ++m) {
        const QMetaMethod method = meta->method(m);
        if (method.access() != QMetaMethod::Public || method.methodType() == QMetaMethod::Signal
            || method.methodType() == QMetaMethod::Constructor)
            continue;
        ContextMethod cm;
        cm.name = QString::fromLatin1(method.name());
        cm.metaIndex = m;
        bool usable = true, ref = false;
        if (!typeOf(method.typeName(), cm.result, ref, &cm.nullableResult) || ref)
            usable = false;
        for (const QByteArray &p : method.parameterTypes()) {
            TypeRef t;
            if (!typeOf(p, t, ref) || t.kind == TypeKind::Nil) {
                usable = false;
                break;
            }
            cm.params.push_back(t);
            cm.byRef.push_back(ref);
        }
        if (!usable)
            continue;
        // Taken before push_back, so the size is the index the new entry is about to get. Methods
        // whose names differ only in letter case share one list.
        byName_[cm.name.toLower()].append(int(methods_.size()));
        methods_.push_back(std::move(cm));
    }
}

Value ContextBinding::call(int index, Value *args, int argc)
{
    const ContextMethod &m = methods_.at(size_t(index));
    // context_ is a QPointer and turns null when the object is destroyed, so this has to be tested
    // at each call.
    if (!context_)
        raiseError("NilObjectException", QStringLiteral("The script's context is gone"));
    // Slot 0 is for the result and argument i sits in slot i + 1, the layout Qt expects of argv.
    // The vector gets its full size here because argv holds addresses into it, which growing would
    // make invalid.
    std::vector<Slot> storage(size_t(argc) + 1);
    std::vector<void *> argv(size_t(argc) + 1, nullptr);
    for (int i = 0; i < argc; ++i) {
        storage[size_t(i) + 1].set(m.params[size_t(i)], args[i]);
        argv[size_t(i) + 1] = storage[size_t(i) + 1].address(m.params[size_t(i)]);
    }
    storage[0].nullable = m.nullableResult;
    argv[0] = storage[0].address(m.result);
    QMetaObject::metacall(context_, QMetaObject::InvokeMetaMethod, m.metaIndex, argv.data());
    // Reached only when the method returns normally; after an exception args keeps its old values.
    for (int i = 0; i < argc; ++i)
        if (m.byRef[size_t(i)])
            args[i] = storage[size_t(i) + 1].get(m.params[size_t(i)]);
    return storage[0].get(m.result);
}

} // namespace Script
