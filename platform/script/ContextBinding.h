#pragma once

#include "platform/script/Value.h"

#include <QHash>
#include <QObject>
#include <QPointer>

#include <vector>

// The last stage: the context object's public methods as a table of named, typed methods. A
// context is a QObject; its public slots and Q_INVOKABLE methods (those QObject itself declares
// excepted) whose parameters and result are QString, int, bool or QStringList are offered to
// scripts by name, ignoring letter case. A parameter declared as a non-const reference
// (QString &, int &, bool &, QStringList &) is ByRef: the script passes a variable and gets the
// method's change back. A result of std::optional<QStringList> is a String array or, when empty,
// Nil. Methods of one name are told apart by their arguments.
namespace Script {

struct ContextMethod {
    QString name;
    int metaIndex = -1;
    std::vector<TypeRef> params;
    std::vector<bool> byRef;
    TypeRef result; // TypeKind::Nil for none
    bool nullableResult = false; // a std::optional<QStringList>: no list gives Nil
};

class ContextBinding {
public:
    explicit ContextBinding(QObject *context = nullptr);

    const std::vector<ContextMethod> &methods() const { return methods_; }
    // Indexes of the methods of that name.
    QList<int> named(const QString &name) const { return byName_.value(name.toLower()); }

    // Calls method index with argc converted arguments; ByRef arguments are written back into
    // args. Exceptions the method throws pass through.
    Value call(int index, Value *args, int argc);

private:
    QPointer<QObject> context_;
    std::vector<ContextMethod> methods_;
    QHash<QString, QList<int>> byName_;
};

} // namespace Script
