#pragma once

#include <QApplication>

namespace ui {

// The program's application object. Event handlers may end with the silent abort, or with any
// other error: the abort is swallowed here, other errors go to the default error box, and no
// exception ever crosses Qt's event loop.
class Application : public QApplication {
  public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// Loads Qt's own Brazilian Portuguese texts (file dialogs, standard buttons, context menus), so
// every text the user sees is Portuguese. False when the translation is not installed.
bool installQtTranslations();

// Runs `handler` as the event loop would: swallows the silent abort, shows other errors in the
// default error box. For code that is called directly rather than through an event.
template <class F>
void runHandler(F&& handler);

// Shows an error that no handler caught: a server that cannot be reached in a message of its
// own, with the database's text as the details; anything else in the default error box.
void reportUncaught(std::exception_ptr error);

template <class F>
void runHandler(F&& handler) {
    try {
        handler();
    } catch (...) {
        reportUncaught(std::current_exception());
    }
}

}  // namespace ui
