#pragma once

#include "src/code_editor_engine/messages/MessageCenter.h"
#include "src/code_editor_engine/messages/MessageQueue.h"
#include "src/code_editor_engine/text/CodePoints.h"
#include "src/code_editor_engine/text/GapBuffer.h"
#include "src/code_editor_engine/text/LineManager.h"
#include "src/code_editor_engine/undo/UndoManager.h"
#include "src/code_editor_engine/undo/UndoableDelete.h"
#include "src/code_editor_engine/undo/UndoableReplace.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

inline std::u32string U(const QString &s) { return CodePoints::fromQString(s); }
inline QString Q(const std::u32string &s) { return CodePoints::toQString(s); }

// One message as a receiver saw it: the kind and the integer entries 2..4.
struct SeenMessage {
    int kind;
    int info2;
    QString text; // entry 2 as text (names of kind 4)
    friend bool operator==(const SeenMessage &, const SeenMessage &) = default;
};

inline void PrintTo(const SeenMessage &m, std::ostream *os) { *os << "{kind " << m.kind << ", " << m.info2 << "}"; }

// Records every message of the types it registers for.
class RecordingReceiver : public MessageReceiver {
public:
    void receiveMessage(Message &m) override
    {
        messages.append(m);
        seen.push_back({m.Kind(), m.Info(2).toInt(), m.Info(2).toStringList().join(QLatin1Char(','))});
    }
    std::vector<int> kinds() const
    {
        std::vector<int> k;
        for (const auto &s : seen)
            k.push_back(s.kind);
        return k;
    }
    void clear()
    {
        messages.clear();
        seen.clear();
    }

    QList<Message> messages;
    std::vector<SeenMessage> seen;
};

// Runs the hub's queue ticks by hand until it is idle; returns how many ticks it took.
inline int drainQueue()
{
    int ticks = 0;
    while (MessageCenter::queue() && MessageCenter::queue()->waiting() > 0) {
        MessageCenter::queue()->Event_Action();
        ++ticks;
    }
    return ticks;
}

// A line as (offset, length, delimiterLength).
using LineShape = std::tuple<int, int, int>;

// The lines a fresh scan of the text gives: line ends are LF, CR LF, or CR alone.
inline std::vector<LineShape> freshScan(const std::u32string &text)
{
    std::vector<LineShape> out;
    int start = 0;
    const int n = int(text.size());
    for (int i = 0; i < n; ++i) {
        int len = 0;
        if (text[size_t(i)] == U'\n')
            len = 1;
        else if (text[size_t(i)] == U'\r')
            len = (i + 1 < n && text[size_t(i + 1)] == U'\n') ? 2 : 1;
        if (!len)
            continue;
        out.emplace_back(start, i + len - start, len);
        i += len - 1;
        start = i + 1;
    }
    out.emplace_back(start, n - start, 0);
    return out;
}

inline std::vector<LineShape> shapes(const LineManager &lines)
{
    std::vector<LineShape> out;
    for (int i = 0; i < lines.Count(); ++i) {
        const TextLinePtr l = lines.getLine(i);
        out.emplace_back(l->offset, l->length(), l->delimiterLength);
    }
    return out;
}

// The editing road of a code editor field, as the control takes it: the buffer first, then the
// line table, with every edit recorded for undo.
class TestEditor : public UndoableActionOwner, public MessageReceiver {
public:
    explicit TestEditor(const QString &text = QString())
    {
        undo.menuRefresh = [this] { ++menuRefreshes; };
        MessageCenter::registerForMessage(*this, lines);
        setText(text);
    }
    ~TestEditor() override { MessageCenter::unregisterReceiver(*this); }

    void setText(const QString &text)
    {
        buffer.setText(U(text));
        lines.setText(U(text));
        undo.Reset();
        caret = 0;
    }
    std::u32string text() const { return buffer.getText(0, buffer.Length()); }

    void Insert(int offset, const std::u32string &t) override { Replace(offset, 0, t, -1); }
    void Replace(int offset, int length, const std::u32string &t, int eventID) override
    {
        if (eventID == -1)
            eventID = currentEventID;
        undo.Push(std::make_unique<UndoableReplace>(this, offset, buffer.getText(offset, length), t, caret, eventID));
        buffer.replace(offset, length, t);
        lines.replace(offset, length, t);
        caret = offset + int(t.size());
    }
    void Remove(int offset, int length, bool moveCaret) override
    {
        const std::u32string removed = buffer.getText(offset, length);
        const int before = caret;
        if (!buffer.remove(offset, length))
            return;
        lines.remove(offset, length);
        undo.Push(std::make_unique<UndoableDelete>(this, offset, removed, before, currentEventID));
        if (moveCaret)
            caret = std::max(0, caret - int(removed.size()));
    }
    int CaretPos() const override { return caret; }
    void setSelStart(int offset) override { caret = offset; }
    int TextLength() const override { return buffer.Length(); }

    void receiveMessage(Message &m) override { received.push_back(m.Kind()); }

    GapBuffer buffer;
    LineManager lines{buffer, 4};
    UndoManager undo;
    int caret = 0;
    int currentEventID = 0;
    int menuRefreshes = 0;
    std::vector<int> received;
};
