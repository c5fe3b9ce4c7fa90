#pragma once

#include "src/code_editor_control/CodeEditField.h"

#include "platform/testing/RecordingGraphics.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

// A field that measures with the recording graphics: every character 7 pixels wide, text 12
// pixels high (rows 13), so positions can be computed by hand. It records the host events in
// the order they came.
class TestField : public CodeEditField {
public:
    explicit TestField(const QString &text = QString())
    {
        setBounds(0, 0, 300, 130);
        SelChanged = [this](int line, int column, int length) {
            events << QStringLiteral("SelChanged %1 %2 %3").arg(line).arg(column).arg(length);
        };
        TextChanged = [this] { events << QStringLiteral("TextChanged"); };
        TextInserted = [this](int offset, const QString &t) {
            events << QStringLiteral("TextInserted %1 \"%2\"").arg(offset).arg(t);
        };
        TextRemoved = [this](int offset, const QString &t) {
            events << QStringLiteral("TextRemoved %1 \"%2\"").arg(offset).arg(t);
        };
        LineCountChanged = [this](int count) { events << QStringLiteral("LineCountChanged %1").arg(count); };
        MaxLineLengthChanged = [this](float width) { events << QStringLiteral("MaxLineLengthChanged %1").arg(width); };
        if (!text.isEmpty())
            setText(text);
        events.clear();
    }

    QStringList events;
    RecordingGraphics measure{200, 100, 7, 12, 9};

protected:
    Graphics &tmpGraphics() override
    {
        measure.setBold(false);
        return measure;
    }
};
