#pragma once

#include <QString>

class RtfState;

// The receiving side of the RTF reader: decoded text and the states in force for it.
class RtfTarget {
public:
    virtual ~RtfTarget() = default;
    // The state to apply from now on.
    virtual void SetState(const RtfState &state) = 0;
    virtual void Write(const QString &text) = 0;
    // One character: the reader's escapes give text a character at a time.
    virtual void Write(QChar c) { Write(QString(c)); }
    // Text in Latin-1 (the reader's plain ASCII text), taken without decoding.
    virtual void WriteLatin1(QLatin1StringView text) { Write(QString(text)); }
    // True when the target is ready; the reader reads nothing when it is false.
    virtual bool Preprocess() = 0;
    virtual bool Postprocess() = 0;
    // Replays this target's content into another one.
    virtual void Export(RtfTarget &target) = 0;
};
