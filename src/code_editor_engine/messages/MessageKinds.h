#pragma once

// The one catalogue of the messages between the engine and the code editor control. Info entry 1
// holds the kind; kinds are numbered per sender, so a receiver tells the sender first.
//
// sender          kind                      other info entries                         delivery
// LineManager     1 LineCountChanged        2: Count (int)                             sent
//                 2 LineChanged             2: index (int), 3: the line (TextLinePtr)  sent
//                 3 MaxLineLengthChanged    2: index of the longest line, -1 for none  sent
//                 4 LineSymbolsRemoved      2: the symbol names (QStringList)          sent for up to three
//                                                                                      lines, else queued
//                 5 LinesReplaced           2: first index, 3: lines that were there,  sent, before the
//                                           4: lines there now (ints)                  LineChanged of the edit
//                 6 AllLinesChanged         2: Count (int), 3: the lines are all new   sent
//                                           (bool; setText)
//                 7 LinesChanged            2: first index, 3: count (ints); the       sent
//                                           lines are all new
// LineHighlighter 0 HighlightingDone        none                                       queued
//                 1 LineHighlighted         2: index (int)                             sent
// SuggestionWindow 1 Cancelled              2: take the focus back (bool)              sent
//                 2 WantsOptions            3: written by the receiver: the options    sent
//                 3 KeyForwarded            2: the key (QString)                       sent
//                 4 OptionSelected          2: the chosen text (QString)               sent
//
// LinesReplaced tells the holder of pending line indexes (lines waiting to be highlighted) how to
// keep them: indexes first .. first+old-1 name replaced lines (each new one is announced with
// LineChanged right after, or all together with one LinesChanged when an edit makes more than a
// few), and indexes from first+old on move by new-old.
//
// LinesChanged stands for a LineChanged of each of its lines, in one message: an edit that makes
// many lines (a paste of a long text) sends it in place of one message per new line.
//
// AllLinesChanged stands for a LineChanged of every line 0 .. Count-1, in one message: setText
// sends it (after LineSymbolsRemoved for the old lines, before LineCountChanged and the final
// MaxLineLengthChanged), and so does MarkAllLinesAsChanged. A whole text thus costs its receivers
// one message, not one per line.
namespace LineTableMessage {
enum Kind { LineCountChanged = 1, LineChanged = 2, MaxLineLengthChanged = 3, LineSymbolsRemoved = 4, LinesReplaced = 5, AllLinesChanged = 6,
           LinesChanged = 7 };
}
namespace HighlighterMessage {
enum Kind { HighlightingDone = 0, LineHighlighted = 1 };
}
namespace SuggestionMessage {
enum Kind { Cancelled = 1, WantsOptions = 2, KeyForwarded = 3, OptionSelected = 4 };
}
