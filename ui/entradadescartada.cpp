#include "ui/entradadescartada.h"

#include <QApplication>
#include <QEvent>
#include <QWindow>

namespace ui {

namespace {

bool ehEntrada(const QEvent* e) {
    switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonRelease:
        case QEvent::NonClientAreaMouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::InputMethod:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::TabletMove:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            return true;
        case QEvent::Close:  // a window closed from its title bar
            return e->spontaneous();
        default:
            return false;
    }
}

// The window an input event is for: the widget's, the native window's, or (a shortcut, sent to
// its action) the active one.
QWidget* janelaDe(QObject* alvo) {
    if (alvo->isWidgetType())
        return static_cast<QWidget*>(alvo)->window();
    if (const auto* w = qobject_cast<QWindow*>(alvo)) {
        for (QWidget* topo : QApplication::topLevelWidgets())
            if (topo->windowHandle() == w)
                return topo;
        return nullptr;
    }
    return QApplication::activeWindow();
}

}  // namespace

EntradaDescartada::EntradaDescartada(QWidget* janela) : janela_(janela) {
    qApp->installEventFilter(this);
}

EntradaDescartada::~EntradaDescartada() {
    QCoreApplication::processEvents();
    qApp->removeEventFilter(this);
}

bool EntradaDescartada::eventFilter(QObject* alvo, QEvent* e) {
    return ehEntrada(e) && !aceita(alvo);
}

bool EntradaDescartada::aceita(QObject* alvo) const {
    if (!janela_)
        return false;
    // The window itself, or a box opened over it (a confirmation), however deep.
    for (QWidget* w = janelaDe(alvo); w;
         w = w->parentWidget() ? w->parentWidget()->window() : nullptr)
        if (w == janela_)
            return true;
    return false;
}

}  // namespace ui
