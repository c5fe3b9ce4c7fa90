// Random edits of mixed line ends, with undo, redo and folding, against a fresh scan of the text
// and a model of the undo stacks.
#include "EngineTestSupport.h"

#include <random>

namespace {

struct Step {
    int eventID = 0;
    std::u32string before;
    std::u32string after;
};

class RandomEditing {
public:
    explicit RandomEditing(unsigned seed) : rng(seed) {}

    std::u32string randomText()
    {
        static const std::u32string pieces[] = {U"a", U"b", U" ", U"\t", U"\r", U"\n", U"\r\n", U"\u00E9", U"\U0001F600",
                                                U"{", U"}"};
        std::u32string t;
        const int n = pick(4) == 0 ? 1 + pick(12) : 1;
        for (int i = 0; i < n; ++i)
            t += pieces[pick(int(std::size(pieces)))];
        return t;
    }
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

    // A random edit through the editor (one the buffer refuses records nothing).
    void edit(TestEditor &e)
    {
        const int length = e.TextLength();
        const int offset = pick(length + 1);
        const bool big = length > 1500;
        // Mostly runs under one id; sometimes a lone action, sometimes a new run.
        if (pick(5) == 0)
            e.currentEventID = pick(2) == 0 ? 0 : ++nextId;
        switch (pick(big ? 2 : 4)) {
        case 0: // removal (a single character most of the time)
            e.Remove(offset, pick(3) == 0 ? pick(30) : 1, false);
            break;
        case 1: // replacement
            e.Replace(offset, pick(8), randomText(), -1);
            break;
        default: // insertion
            e.Insert(offset, randomText());
            break;
        }
    }

    // Folds or unfolds at a random line. While nothing is folded, first marks random lines as
    // opening or closing blocks, as highlighting would (it never re-marks hidden lines).
    void fold(TestEditor &e)
    {
        const int count = e.lines.Count();
        if (e.lines.invisibleLines() == 0) {
            for (int i = 0; i < 3; ++i) {
                e.lines.getLine(pick(count))->isBlockStart = true;
                e.lines.getLine(pick(count))->isBlockEnd = true;
            }
        }
        e.lines.toggleLineFolding(pick(count));
    }

    std::mt19937 rng;
    int nextId = 100;
};

// The model of a group moving between the stacks: the run at the top of `from` that shares the
// newest step's id (one step for id 0). Returns the last step moved.
Step takeGroup(std::vector<Step> &from, std::vector<Step> &to)
{
    const int id = from.back().eventID;
    Step moved;
    do {
        moved = from.back();
        to.push_back(moved);
        from.pop_back();
    } while (id != 0 && !from.empty() && from.back().eventID == id);
    return moved;
}

// The table against a fresh scan, the longest line, and hidden lines against the folds.
void expectTableSound(TestEditor &e, int step)
{
    const std::u32string text = e.text();
    ASSERT_EQ(shapes(e.lines), freshScan(text)) << "step " << step;
    int longest = 0;
    int hidden = 0;
    for (int i = 0; i < e.lines.Count(); ++i) {
        longest = std::max(longest, e.lines.getLine(i)->length());
        hidden += !e.lines.getLine(i)->visible;
    }
    ASSERT_EQ(e.lines.getLongestLine()->length(), longest) << "step " << step;
    ASSERT_EQ(e.lines.invisibleLines(), hidden) << "step " << step;
    // Every hidden line lies in the block of a folded line above it.
    for (int i = 0; i < e.lines.Count(); ++i) {
        if (e.lines.getLine(i)->visible)
            continue;
        bool covered = false;
        for (int j = i - 1; j >= 0 && !covered; --j)
            covered = e.lines.getLine(j)->folded && e.lines.nextBlockEndLine(j, false) >= i;
        ASSERT_TRUE(covered) << "step " << step << ", line " << i;
    }
    // Rows map to the visible lines.
    int row = 0;
    for (int i = 0; i < e.lines.Count() && row < 40; ++i) {
        if (e.lines.getLine(i)->visible) {
            ASSERT_EQ(e.lines.getNumberOfLinesNeededToView(row++), i) << "step " << step;
        }
    }
}

} // namespace

TEST(EditProperty, TenThousandRandomEditsKeepTheLineTableAndUndoExact)
{
    for (unsigned seed : {1u, 2u}) {
        RandomEditing r(seed);
        TestEditor e(QStringLiteral("start\r\nof {\rthe\n}text"));
        const std::u32string initial = e.text();
        std::vector<Step> undoModel;
        std::vector<Step> redoModel;

        for (int step = 0; step < 10000; ++step) {
            const int what = r.pick(10);
            if (what < 6) {
                const std::u32string before = e.text();
                const int actionsBefore = e.undo.undoCount();
                r.edit(e);
                if (e.undo.undoCount() > actionsBefore) {
                    undoModel.push_back({e.currentEventID, before, e.text()});
                    redoModel.clear();
                }
            } else if (what < 8) {
                if (undoModel.empty())
                    continue;
                const Step oldest = takeGroup(undoModel, redoModel);
                e.undo.Undo();
                ASSERT_EQ(e.text(), oldest.before) << "undo at step " << step;
            } else if (what < 9) {
                if (redoModel.empty())
                    continue;
                const Step newest = takeGroup(redoModel, undoModel);
                e.undo.Redo();
                ASSERT_EQ(e.text(), newest.after) << "redo at step " << step;
            } else {
                r.fold(e);
            }
            expectTableSound(e, step);
            if (HasFatalFailure())
                return;
        }

        // To the end of the redo line, all the way back, and forward again.
        while (e.undo.CanRedo())
            e.undo.Redo();
        const std::u32string final = e.text();
        while (e.undo.CanUndo()) {
            e.undo.Undo();
            expectTableSound(e, -1);
            if (HasFatalFailure())
                return;
        }
        EXPECT_EQ(e.text(), initial) << "seed " << seed;
        while (e.undo.CanRedo())
            e.undo.Redo();
        EXPECT_EQ(e.text(), final) << "seed " << seed;
        EXPECT_EQ(shapes(e.lines), freshScan(final));
    }
}
