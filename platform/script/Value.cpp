/*
 * Keeps the books of one run's heap: a linked list of live objects and a byte total held against a
 * limit. A Value that drops the last reference calls release, which unlinks, uncharges and deletes
 * the object; freeAll clears whatever remains.
 */
#include "platform/script/Value.h"

#include "platform/script/Operations.h"

namespace Script {

namespace {
thread_local Heap *currentHeap = nullptr;
const QString emptyText;
} // namespace

Heap *Heap::current() { return currentHeap; }
void Heap::setCurrent(Heap *h) { currentHeap = h; }

Heap::~Heap() { freeAll(); }

void Heap::charge(HeapObject *o, qint64 bytes)
{
    // Only the difference counts: going from 100 to 160 adds 60. Both figures change before the
    // error is raised, so a later release subtracts exactly what was added.
    bytes_ += bytes - o->charged;
    o->charged = bytes;
    if (bytes_ > MaxHeapBytes + reserved_)
        raiseError("RuntimeException", QStringLiteral("Out of memory for scripts"));
}

void Heap::require(qint64 bytes) const
{
    if (bytes < 0 || bytes_ + bytes > MaxHeapBytes + reserved_)
        raiseError("RuntimeException", QStringLiteral("Out of memory for scripts"));
}

void chargeArray(ArrayObject *a)
{
    // Capacity rather than size, since spare slots take memory too.
    const qint64 bytes = qint64(a->items.capacity()) * qint64(sizeof(Value)) + qint64(sizeof(ArrayObject));
    if (bytes != a->charged)
        a->heap->charge(a, bytes);
}

void Heap::adopt(HeapObject *o)
{
    o->heap = this;
    o->next = head_;
    if (head_)
        head_->prev = o;
    head_ = o;
    ++live_;
}

void Heap::unlink(HeapObject *o)
{
    if (o->prev)
        o->prev->next = o->next;
    else
        head_ = o->next;
    if (o->next)
        o->next->prev = o->prev;
    --live_;
}

void Heap::release(HeapObject *o)
{
    // Deleting an object can re-enter here; the inner call only queues, and the outer loop
    // deletes.
    pending_.push_back(o);
    if (draining_)
        return;
    draining_ = true;
    while (!pending_.empty()) {
        HeapObject *p = pending_.back();
        pending_.pop_back();
        unlink(p);
        bytes_ -= p->charged;
        delete p; // may queue more
    }
    draining_ = false;
}

void Heap::freeAll()
{
    // All objects abandon first, so no destructor releases a neighbour already deleted.
    for (HeapObject *o = head_; o; o = o->next)
        o->abandon();
    while (head_) {
        HeapObject *o = head_;
        unlink(o);
        delete o;
    }
    pending_.clear();
    bytes_ = 0;
}

Value Value::string(const QString &s)
{
    return heapRef(Kind::String, newObject<StringObject>(s));
}

const QString &Value::str() const
{
    if (kind == Kind::String)
        return static_cast<StringObject *>(h)->text;
    return emptyText;
}

} // namespace Script
