/*
 * Test replacements for the program's message, modal-dialog and file-dialog services. Each one
 * records what was asked and answers from a queue the test fills.
 */
#include "support/recorders.h"

#include <QApplication>

namespace testing {

// The hook sees the message before any answer is taken. Anything other than a confirmation, and a
// confirmation with an empty queue, returns true.
bool RecordingMessages::show(ui::MessageKind kind, const QString& caption, const QString& text,
                             const QString& details) {
    shown.append({kind, caption, text, details});
    if (onShow)
        onShow(shown.last());
    if (kind != ui::MessageKind::Confirmation)
        return true;
    if (answers.empty())
        return true;
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
}

void RecordingMessages::showWait(const QString& caption, const QString& text) {
    waitVisible = true;
    shown.append({ui::MessageKind::Information, caption, text, {}});
}

QStringList RecordingMessages::texts() const {
    QStringList out;
    for (const Shown& s : shown)
        out << s.text;
    return out;
}

int ScriptedModalHost::exec(QDialog& dialog) {
    opened << dialog.objectName();
    // With the result preset to Rejected, a dialog that no script accepts, or that has no script,
    // returns Rejected.
    dialog.setResult(QDialog::Rejected);
    dialog.show();
    QApplication::processEvents();
    if (!scripts.empty()) {
        Script script = std::move(scripts.front());
        scripts.pop_front();
        script(dialog);
    }
    if (dialog.isVisible())
        dialog.hide();
    return dialog.result();
}

QString ScriptedFiles::next() {
    // `asked` counts every request, including those answered as a cancel.
    ++asked;
    if (answers.empty())
        return {};
    QString a = answers.front();
    answers.pop_front();
    return a;
}

}  // namespace testing
