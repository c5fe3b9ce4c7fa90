#pragma once

#include <QString>

#include <exception>
#include <string>

// The framework's exception base. Application code catches these where a script runs and in the
// application's handler for unexpected exceptions; nothing lets one cross the event loop.
class RuntimeException : public std::exception {
public:
    explicit RuntimeException(QString message = QString(), int errorNumber = 0)
        : message_(std::move(message)), errorNumber_(errorNumber), what_(message_.toStdString()) {}

    const QString &Message() const { return message_; }
    void setMessage(const QString &m) { message_ = m; what_ = m.toStdString(); }
    int ErrorNumber() const { return errorNumber_; }
    void setErrorNumber(int n) { errorNumber_ = n; }

    // The class name as the framework reports it ("NilObjectException", ...).
    virtual QString typeName() const { return QStringLiteral("RuntimeException"); }
    const char *what() const noexcept override { return what_.c_str(); }

private:
    QString message_;
    int errorNumber_;
    std::string what_;
};

class NilObjectException : public RuntimeException {
public:
    explicit NilObjectException(QString message = QStringLiteral("Nil object"))
        : RuntimeException(std::move(message)) {}
    QString typeName() const override { return QStringLiteral("NilObjectException"); }
};

class OutOfBoundsException : public RuntimeException {
public:
    explicit OutOfBoundsException(QString message = QStringLiteral("Index out of bounds"))
        : RuntimeException(std::move(message)) {}
    QString typeName() const override { return QStringLiteral("OutOfBoundsException"); }
};

class KeyNotFoundException : public RuntimeException {
public:
    explicit KeyNotFoundException(QString message = QStringLiteral("Key not found"))
        : RuntimeException(std::move(message)) {}
    QString typeName() const override { return QStringLiteral("KeyNotFoundException"); }
};

// A regular expression that cannot be compiled; raised when a search or replace is made.
class RegExException : public RuntimeException {
public:
    explicit RegExException(QString message) : RuntimeException(std::move(message)) {}
    QString typeName() const override { return QStringLiteral("RegExException"); }
};
