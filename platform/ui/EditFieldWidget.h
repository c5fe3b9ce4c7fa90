#pragma once

#include <QTextEdit>

class EditField;

// The QTextEdit under an EditField: it applies the field's single-line, tab and length rules to
// what the user types (keys and input methods) or pastes and leaves Command shortcuts to the menus. Copied text travels as
// the Clipboard has it: the text as it stands (CR paragraphs) with its runs as 'styl'.
class EditFieldWidget : public QTextEdit {
public:
    explicit EditFieldWidget(EditField &owner);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void showEvent(QShowEvent *event) override;
    QMimeData *createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    // How many characters may still be added in place of the selection; -1 when there is no limit.
    int room() const;

    EditField &owner_;
};
