/*
 * Shows messages through QMessageBox. show opens a modal box over the active window: Yes/No
 * buttons for confirmations, OK for every other kind. showWait keeps one buttonless box on screen
 * until hideWait or the destructor removes it.
 */
#include "ui/dialogmessages.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace ui {

namespace {
QString displayed(QString text) {
    // "\r\n" is replaced before lone "\r", so "a\r\nb" becomes "a\nb" and not "a\n\nb".
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
}

QMessageBox::Icon iconFor(MessageKind kind) {
    switch (kind) {
        case MessageKind::Information:
            return QMessageBox::Information;
        case MessageKind::Warning:
            return QMessageBox::Warning;
        case MessageKind::Error:
        case MessageKind::DefaultError:
            return QMessageBox::Critical;
        case MessageKind::Confirmation:
            return QMessageBox::Question;
        case MessageKind::Plain:
            return QMessageBox::NoIcon;
    }
    // Reached only for a value outside the enumerators.
    return QMessageBox::NoIcon;
}
}  // namespace

DialogMessages::~DialogMessages() {
    hideWait();
}

bool DialogMessages::show(MessageKind kind, const QString& caption, const QString& text,
                          const QString& details) {
    QMessageBox box(iconFor(kind), caption, displayed(text), QMessageBox::NoButton,
                    QApplication::activeWindow());
    if (!details.isEmpty())
        box.setDetailedText(displayed(details));
    if (kind == MessageKind::Confirmation) {
        QPushButton* yes = box.addButton(yesText(), QMessageBox::YesRole);
        box.addButton(noText(), QMessageBox::NoRole);
        box.setDefaultButton(yes);
        box.exec();
        // Only a click on Yes confirms; closing the box any other way gives false.
        return box.clickedButton() == yes;
    }
    box.addButton(QMessageBox::Ok);
    box.exec();
    // A box that is not a confirmation always reports true.
    return true;
}

void DialogMessages::showWait(const QString& caption, const QString& text) {
    // At most one wait box exists; a second call replaces the first.
    hideWait();
    // Above the screen that waits, which stays painted below it.
    QWidget* over = QApplication::activeModalWidget();
    // CustomizeWindowHint with only the title hint leaves the box without a close button, so the
    // user cannot dismiss it.
    wait_ = new QMessageBox(QMessageBox::Information, caption, displayed(text),
                            QMessageBox::NoButton, over ? over : QApplication::activeWindow(),
                            Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    wait_->setStandardButtons(QMessageBox::NoButton);
    wait_->setWindowModality(Qt::ApplicationModal);
    wait_->show();
    wait_->raise();
    // The box is painted now, and pending events except user input are processed, so it shows
    // before the caller starts its work without reacting to clicks or keys.
    wait_->repaint();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void DialogMessages::hideWait() {
    // QPointer is null when no box exists or when it was already deleted, so repeated calls do
    // nothing.
    if (wait_) {
        wait_->hide();
        delete wait_;
    }
}

}  // namespace ui
