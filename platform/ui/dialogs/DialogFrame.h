#pragma once

class QDialog;

// The frame of the layer's own message boxes: a title and a close button, no minimise or
// maximise button. Without a parent window the dialog stands centred on the screen that holds the
// front window (with one, the dialog centres itself over it). Call before showing it.
void frameAsDialog(QDialog &dialog);
