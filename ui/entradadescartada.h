#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace ui {

// While it lives, the user's input (mouse, keys, wheel, a window closed from its title bar)
// reaches only `janela` and the boxes opened over it (with none, no window at all): what comes
// for another window is dropped, not queued and replayed afterwards as Qt's
// ExcludeUserInputEvents would (a click on "Obras" during a wait opened the works screen after
// it). Input still queued when it ends goes the same way.
class EntradaDescartada : public QObject {
  public:
    explicit EntradaDescartada(QWidget* janela = nullptr);
    ~EntradaDescartada() override;
    EntradaDescartada(const EntradaDescartada&) = delete;
    EntradaDescartada& operator=(const EntradaDescartada&) = delete;

  protected:
    bool eventFilter(QObject* alvo, QEvent* e) override;

  private:
    bool aceita(QObject* alvo) const;
    QPointer<QWidget> janela_;
};

}  // namespace ui
