/*
 * Answers both lookups, number to text and the list of numbers, from one static table. A row added
 * there reaches both functions at once, while a number without a row has an empty text and is
 * missing from the list.
 */
#include "platform/script/CompileError.h"

#include <QList>

namespace Script {

namespace {
struct Entry {
    int number;
    const char *text;
};
// Rows stand in rising order of number, and errorNumbers() copies that order without sorting, so a
// new row belongs at its numeric place.
const Entry entries[] = {
    {SyntaxError, "Syntax error"},
    {BlockNotClosed, "Block not closed"},
    {EndWithoutBlock, "End of a block that is not open"},
    {UndefinedIdentifier, "Undefined identifier"},
    {TypeMismatch, "Type mismatch"},
    {DuplicateDeclaration, "Name already declared"},
    {WrongArgumentCount, "Wrong number of arguments"},
    {UnknownType, "Unknown type"},
    {UnterminatedString, "Text without closing quote"},
    {InvalidCharacter, "Invalid character"},
    {InvalidNumber, "Invalid number"},
    {NotValidHere, "Not allowed here"},
    {NoValue, "A Sub gives no value"},
    {NotAssignable, "Cannot assign to this"},
    {NoSuchMember, "No such member"},
    {NotAccessible, "Member is not accessible here"},
    {NotSupported, "Not supported"},
    {TooDeeplyNested, "Too deeply nested"},
    {ByRefNeedsVariable, "ByRef argument must be a variable"},
    {InterfaceNotImplemented, "Interface method not implemented"},
    {ConstantRequired, "Constant value required"},
    {ReturnValueRequired, "Return needs a value in a Function"},
    {SubReturnsValue, "A Sub cannot return a value"},
    {BadInheritance, "Invalid class for Inherits or Implements"},
    {BadParameterList, "Invalid parameter list"},
    {ExceptionClassRequired, "Exception class required"},
};
} // namespace

QString errorNumberText(int number)
{
    // The first matching row wins: 5 passes four rows and gives "Type mismatch".
    for (const Entry &e : entries)
        if (e.number == number)
            return QString::fromLatin1(e.text);
    // A number outside the table is not an error here.
    return {};
}

QList<int> errorNumbers()
{
    QList<int> list;
    for (const Entry &e : entries)
        list.append(e.number);
    return list;
}

} // namespace Script
