#pragma once

#include "platform/script/Value.h"

#include <QString>

// The run-time library: built-in functions by name, and the methods every array has.
namespace Script {

using NativeFunction = Value (*)(Value *args, int argc);

struct LibraryFunction {
    const char *name;
    int minArgs;
    int maxArgs; // -1: any number
    TypeRef result;
    NativeFunction call;
};

// The function of that name (any letter case), or nullptr.
const LibraryFunction *libraryFunction(const QString &name);
const LibraryFunction *libraryFunction(int index);
int libraryIndex(const LibraryFunction *f);

enum class ArrayMethod { None, Append, Insert, Remove, Sort, IndexOf, Ubound, Count };
ArrayMethod arrayMethod(const QString &name);
// Argument counts the method takes, and its result type for an array of the given element type.
bool arrayMethodAccepts(ArrayMethod m, int argc);
TypeRef arrayMethodResult(ArrayMethod m);
// Runs it; args are already converted to the element type where one is stored.
Value callArrayMethod(ArrayMethod m, ArrayObject *array, Value *args, int argc);

} // namespace Script
