#pragma once

#include "src/code_editor_control/CodeEditField.h"

#include "platform/testing/RecordingGraphics.h"
#include "platform/ui/Keyboard.h"

#include <QSet>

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

// Holds the named keys down through the layer's key state while in scope.
struct Keys {
    explicit Keys(const QSet<int> &codes)
    {
        int bits = 0;
        bits |= codes.contains(Keyboard::KeyShift) ? Keyboard::Shift : 0;
        bits |= codes.contains(Keyboard::KeyOption) ? Keyboard::Option : 0;
        bits |= codes.contains(Keyboard::KeyCommand) ? Keyboard::Command : 0;
        bits |= codes.contains(Keyboard::KeyControl) ? Keyboard::Control : 0;
        Keyboard::setTestModifiers(bits);
        Keyboard::setTestKeysDown(codes);
    }
    ~Keys()
    {
        Keyboard::setTestModifiers(std::nullopt);
        Keyboard::setTestKeysDown(std::nullopt);
    }
};

// Lines flagged as the highlighter would flag them for "{" and "}" markers.
inline void flagBlocks(CodeEditField &f)
{
    for (int i = 0; i < f.Lines().Count(); ++i) {
        const TextLinePtr tl = f.Lines().getLine(i);
        const QString line = f.GetLine(i);
        tl->isBlockStart = line.contains(QLatin1Char('{'));
        tl->isBlockEnd = line.contains(QLatin1Char('}'));
    }
}
