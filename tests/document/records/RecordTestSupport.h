#pragma once

#include "platform/core/Color.h"

#include <QVariant>

#include <gtest/gtest.h>

#include <vector>

// A record's fields checked as a table: name, value read, value expected.
struct FieldCase {
    const char *field;
    QVariant actual;
    QVariant expected;
};

inline QVariant rgb(Color c)
{
    return (uint(c.Red) << 16) | (uint(c.Green) << 8) | uint(c.Blue);
}

inline void expectFields(const std::vector<FieldCase> &cases)
{
    for (const FieldCase &c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.field;
}
