#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

class Graphics;
class ShapedText;

// The glyphs a stretch of drawing uses for the first time, face by face, in the order it first
// uses them. A PDF writer numbers the glyphs of a font in that order, so the numbers in its page
// streams depend on everything drawn before: drawn into another writer first (play), the uses give
// that writer the numbers the first writer had, and the pages it draws after them the same
// drawing commands.
//
// Values only, like ShapedText: noted on one thread, played on another.
class FirstGlyphs {
public:
    // A text as DrawString(text, x, y) draws it in g's text style.
    void noteString(const Graphics &g, const QString &text);
    // A text as DrawShaped(shaped, text, x, y) draws it in g's text style.
    void noteShaped(const Graphics &g, const ShapedText &shaped, const QString &text);
    // The first uses of later that are not among these, after them.
    void append(const FirstGlyphs &later);
    // Every use drawn into g, at its top-left corner; g's text style is changed.
    void play(Graphics &g) const;

    bool isEmpty() const { return uses_.isEmpty(); }
    // The record of the glyphs seen let go, and the uses' lists made to their size: for uses that
    // wait to be played or appended (a long print keeps those of every page for a while). Noting
    // or appending more into them afterwards makes the record again first.
    void squeeze();

private:
    struct Use {
        QString font;
        double size = 0;
        bool bold = false;
        bool italic = false;
        bool underline = false;
        // The glyphs of the style's own face; or, where drawing takes more than that face (tabs,
        // underline, letters from other faces), the text drawn again as it stands.
        QList<quint32> glyphs;
        QString text;
        bool byText = false;
    };
    // The style's face: the same for every size.
    static QString faceKey(const Use &use);
    bool sameStyle(const Use &a, const Use &b) const;
    void addGlyphs(Use use, const QList<quint32> &glyphs);

    // Uses one after the other in one style are one use: the glyphs' order is all that counts.
    QList<Use> uses_;
    // The glyphs of uses_, by face; let go by squeeze (seenKept_ false).
    QHash<QString, QSet<quint32>> seen_;
    bool seenKept_ = true;
};
