#pragma once

#include <QString>

// Compile errors: a number from the table below, a line (from 0) and a message that names the
// detail. The texts of the numbers alone are also in the application resource
// "ovscripterrornumbers" (resources/text/1006.txt), which must list the same numbers.
namespace Script {

enum ErrorNumber {
    SyntaxError = 1,
    BlockNotClosed = 2,
    EndWithoutBlock = 3,
    UndefinedIdentifier = 4,
    TypeMismatch = 5,
    DuplicateDeclaration = 6,
    WrongArgumentCount = 7,
    UnknownType = 8,
    UnterminatedString = 9,
    InvalidCharacter = 10,
    InvalidNumber = 11,
    NotValidHere = 12,
    NoValue = 13,
    NotAssignable = 14,
    NoSuchMember = 15,
    NotAccessible = 16,
    NotSupported = 17,
    TooDeeplyNested = 18,
    ByRefNeedsVariable = 19,
    InterfaceNotImplemented = 20,
    ConstantRequired = 21,
    ReturnValueRequired = 22,
    SubReturnsValue = 23,
    BadInheritance = 24,
    BadParameterList = 25,
    ExceptionClassRequired = 26,
};

struct CompileError {
    int number = SyntaxError;
    int line = 0;
    QString message;
};

// The engine's own text for each number (empty for a number it does not use).
QString errorNumberText(int number);
// Every number in use, ascending.
QList<int> errorNumbers();

} // namespace Script
