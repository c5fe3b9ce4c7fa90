#pragma once

#include "platform/core/Color.h"
#include "platform/graphics/Graphics.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

// A Graphics for tests: it draws nowhere and records every drawing call with the settings in force,
// and measures text with fixed metrics, so that layout, centring and colours can be checked exactly
// whatever fonts the machine has.
//
// Metrics: every character (code point) is Advance pixels wide, CR and LF none; TextHeight and
// TextAscent are fixed. A wrapped DrawString or StringHeight breaks lines at CR and LF and between
// words (at blanks) so that no line is wider than the wrap width, inside a word only when the word
// alone is too wide.
//
// A context made by Clip records into the same list, with its coordinates given in this
// context's (the clip's corner added), after a call "Clip x y w h".
class RecordingGraphics : public Graphics {
public:
    struct Call {
        QString name;       // the method: "DrawString", "FillRect", "DrawPicture", ...
        QList<double> args; // its numbers in order, coordinates in the root context's
        QString text;       // DrawString's text
        Color color;        // ForeColor at the call
        QString font;
        double size = 0;
        bool bold = false;
        bool italic = false;
        bool underline = false;
        int penWidth = 1;
        int penHeight = 1;

        // The name and numbers, then the text in quotes for DrawString, then the colour:
        //     FillRect 0 0 10 5 #FF0000      DrawString 5 16 0 0 "Hello" #000000
        QString toString() const;
    };

    explicit RecordingGraphics(int width = 200, int height = 100, double advance = 7, int textHeight = 12,
                               int textAscent = 9);

    const QList<Call> &calls() const { return *calls_; }
    // The calls as toString gives them.
    QStringList log() const;
    QList<Call> callsNamed(const QString &name) const;
    void clearCalls() { calls_->clear(); }

    double Advance() const { return advance_; }

    void DrawString(const QString &text, double x, double baselineY, double wrapWidth = 0,
                    bool condense = false) override;
    // Recorded as the DrawString it stands for.
    void DrawShaped(const ShapedText &shaped, const QString &text, double x, double baselineY) override;
    double StringWidth(const QString &text) const override;
    QList<double> CaretPositions(const QString &text, const QList<qsizetype> &positions) const override;
    int StringHeight(const QString &text, double wrapWidth) const override;
    int TextHeight() const override { return textHeight_; }
    int TextAscent() const override { return textAscent_; }

    void DrawLine(int x1, int y1, int x2, int y2) override;
    void DrawRect(int x, int y, int width, int height) override;
    void FillRect(int x, int y, int width, int height) override;
    void DrawRoundRect(int x, int y, int width, int height, int ovalWidth, int ovalHeight) override;
    void FillRoundRect(int x, int y, int width, int height, int ovalWidth, int ovalHeight) override;
    void DrawOval(int x, int y, int width, int height) override;
    void FillOval(int x, int y, int width, int height) override;
    void DrawPolygon(const QList<int> &points) override;
    void FillPolygon(const QList<int> &points) override;
    void ClearRect(int x, int y, int width, int height) override;
    void DrawPicture(const Picture *picture, int x, int y) override;
    void DrawPicture(const Picture *picture, int x, int y, int destWidth, int destHeight, int srcX, int srcY,
                     int srcWidth = -1, int srcHeight = -1) override;
    using Graphics::DrawPicture;
    void DrawCautionIcon(int x, int y) override;
    void DrawNoteIcon(int x, int y) override;
    void DrawStopIcon(int x, int y) override;
    std::unique_ptr<Graphics> Clip(int x, int y, int width, int height) override;
    void setPixel(int x, int y, Color c) override;

    // The lines a wrapped text is broken into (wrapWidth <= 0: only at CR and LF).
    QStringList wrappedLines(const QString &text, double wrapWidth) const;

private:
    RecordingGraphics(RecordingGraphics &parent, int x, int y, int width, int height);

    // Records a call; the first coordinatePairs pairs of args are points, moved by the origin.
    void record(const QString &name, QList<double> args, int coordinatePairs, const QString &text = QString());
    void recordRect(const QString &name, int x, int y, int width, int height);
    void recordPolygon(const QString &name, const QList<int> &points);

    std::shared_ptr<QList<Call>> calls_;
    double advance_;
    int textHeight_;
    int textAscent_;
    int originX_ = 0;
    int originY_ = 0;
};
