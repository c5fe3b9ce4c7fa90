#pragma once

// Who asked for a save: the user (File > Save, Save As, closing) or the autosave timer. An
// automatic save leaves a file changed by another program alone and says so on the information
// line instead of asking, and shows its progress only once it runs long.
enum class SaveKind { Ordinary, Autosave };
