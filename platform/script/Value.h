#pragma once

#include <QString>
#include <QtGlobal>

#include <cstring>
#include <vector>

// The values a running script works with. A Value is 16 bytes: a kind and either an immediate
// (Boolean, Integer, Single, Double, Color) or a counted reference to a heap object (String,
// Object, Array). Every heap object belongs to the Heap of the run that made it; when the run
// ends its heap frees whatever is left, reference cycles included, so nothing a script builds
// outlives its run.
namespace Script {

// Run-time kinds, in this order: kinds from String on hold a heap reference.
enum class Kind : quint8 { Nil, Boolean, Integer, Single, Double, Color, String, Object, Array };

struct ClassInfo;
class Heap;

struct HeapObject {
    virtual ~HeapObject() = default;
    // Forgets every reference held without releasing it; used only when the heap frees all.
    virtual void abandon() {}

    int refs = 0;
    qint64 charged = 0; // bytes counted against the heap's limit
    Heap *heap = nullptr;
    HeapObject *prev = nullptr;
    HeapObject *next = nullptr;
};

// The objects of one run. Freeing is iterative (a long chain of objects does not recurse on the
// C++ stack): an object whose count drops to 0 is queued and the queue is drained in a loop.
class Heap {
public:
    Heap() = default;
    ~Heap();
    Heap(const Heap &) = delete;
    Heap &operator=(const Heap &) = delete;

    void adopt(HeapObject *o);
    void release(HeapObject *o);
    // Counts o at bytes from now on; beyond MaxHeapBytes in all, a RuntimeException is raised.
    void charge(HeapObject *o, qint64 bytes);
    // Raises the same error when bytes more would not fit.
    void require(qint64 bytes) const;
    qint64 bytes() const { return bytes_; }
    // While one lives, the limit is ErrorReserveBytes higher: room to build the exception that
    // reports the limit itself, so reporting it cannot fail the same way.
    class Reserve {
    public:
        explicit Reserve(Heap *h) : h_(h) { if (h_) h_->reserved_ += ErrorReserveBytes; }
        ~Reserve() { if (h_) h_->reserved_ -= ErrorReserveBytes; }
        Reserve(const Reserve &) = delete;
        Reserve &operator=(const Reserve &) = delete;

    private:
        Heap *h_;
    };
    static constexpr qint64 ErrorReserveBytes = 1024 * 1024;
    // Frees every object still alive, whatever points at what.
    void freeAll();
    qint64 liveCount() const { return live_; }

    // The heap new objects go to: the current run's.
    static Heap *current();
    static void setCurrent(Heap *h);

private:
    void unlink(HeapObject *o);

    HeapObject *head_ = nullptr;
    std::vector<HeapObject *> pending_;
    bool draining_ = false;
    qint64 live_ = 0;
    qint64 bytes_ = 0;
    qint64 reserved_ = 0;
};

struct Value {
    Kind kind = Kind::Nil;
    union {
        bool b;
        qint32 i;
        float f;
        double d;
        quint32 c; // 0xRRGGBB
        HeapObject *h;
        quint64 raw = 0;
    };

    Value() = default;
    Value(const Value &o) : kind(o.kind), raw(o.raw) { if (isHeap()) ++h->refs; }
    Value(Value &&o) noexcept : kind(o.kind), raw(o.raw) { o.kind = Kind::Nil; }
    Value &operator=(const Value &o)
    {
        if (o.isHeap())
            ++o.h->refs;
        drop();
        kind = o.kind;
        raw = o.raw;
        return *this;
    }
    Value &operator=(Value &&o) noexcept
    {
        if (this != &o) {
            drop();
            kind = o.kind;
            raw = o.raw;
            o.kind = Kind::Nil;
        }
        return *this;
    }
    ~Value() { drop(); }

    static Value boolean(bool v) { Value x; x.kind = Kind::Boolean; x.b = v; return x; }
    static Value integer(qint32 v) { Value x; x.kind = Kind::Integer; x.i = v; return x; }
    static Value single(float v) { Value x; x.kind = Kind::Single; x.f = v; return x; }
    static Value real(double v) { Value x; x.kind = Kind::Double; x.d = v; return x; }
    static Value color(quint32 rgb) { Value x; x.kind = Kind::Color; x.c = rgb & 0xFFFFFF; return x; }
    static Value string(const QString &s);
    static Value heapRef(Kind k, HeapObject *o) { Value x; x.kind = k; x.h = o; ++o->refs; return x; }

    bool isHeap() const { return kind >= Kind::String; }
    bool isNil() const { return kind == Kind::Nil; }
    bool isNumber() const { return kind == Kind::Integer || kind == Kind::Single || kind == Kind::Double; }
    double number() const
    {
        switch (kind) {
        case Kind::Integer: return i;
        case Kind::Single: return f;
        case Kind::Double: return d;
        default: return 0;
        }
    }
    const QString &str() const;
    // Used by Heap::freeAll: the reference is given up without touching the object.
    void forget() { kind = Kind::Nil; raw = 0; }

private:
    void drop()
    {
        if (isHeap())
            if (--h->refs == 0)
                h->heap->release(h);
    }
};

struct StringObject : HeapObject {
    // The object, its characters and the allocation that holds them.
    explicit StringObject(QString s) : text(std::move(s))
    {
        charged = qint64(sizeof(StringObject)) + (text.isEmpty() ? 0 : qint64(text.size()) * 2 + 32);
    }
    QString text;
};

// Static kinds the compiler tracks; Variant means "known only at run time".
enum class TypeKind : quint8 { Nil, Boolean, Integer, Single, Double, Color, String, Object, Variant };

// A declared type: a kind, the class for objects (nullptr: any object), and whether it is an array
// of that element type.
struct TypeRef {
    TypeKind kind = TypeKind::Variant;
    const ClassInfo *cls = nullptr;
    bool array = false;

    bool operator==(const TypeRef &o) const { return kind == o.kind && cls == o.cls && array == o.array; }
    bool isVariant() const { return !array && kind == TypeKind::Variant; }
    bool isNumeric() const
    {
        return !array && (kind == TypeKind::Integer || kind == TypeKind::Single || kind == TypeKind::Double);
    }
    TypeRef element() const { TypeRef t = *this; t.array = false; return t; }
    static TypeRef of(TypeKind k) { TypeRef t; t.kind = k; return t; }
};

struct ArrayObject : HeapObject {
    ArrayObject() { charged = qint64(sizeof(ArrayObject)); }
    std::vector<Value> items;
    TypeRef elementType;
    void abandon() override
    {
        for (Value &v : items)
            v.forget();
    }
};

struct ObjectInstance : HeapObject {
    ObjectInstance() { charged = qint64(sizeof(ObjectInstance)); }
    const ClassInfo *cls = nullptr;
    std::vector<Value> fields;
    void abandon() override
    {
        for (Value &v : fields)
            v.forget();
    }
};

// Counts an array's storage after it grew.
void chargeArray(ArrayObject *a);

inline ArrayObject *asArray(const Value &v) { return static_cast<ArrayObject *>(v.h); }
inline ObjectInstance *asObject(const Value &v) { return static_cast<ObjectInstance *>(v.h); }

// Limits that keep a script from exhausting memory; beyond them the operation raises an error.
constexpr qsizetype MaxStringLength = 64 * 1024 * 1024;
constexpr qsizetype MaxArrayLength = 16 * 1024 * 1024;
constexpr qint64 MaxHeapBytes = qint64(512) * 1024 * 1024; // strings, arrays and objects of one run


template <class T, class... A> T *newObject(A &&...args)
{
    T *o = new T(std::forward<A>(args)...);
    const qint64 bytes = o->charged;
    o->charged = 0;
    Heap::current()->adopt(o);
    if (bytes)
        Heap::current()->charge(o, bytes);
    return o;
}

} // namespace Script
