#pragma once
// The base form of the layout family: a header with a picture, the title `LBCabecalho` and the
// description `LBDescricao`, and the body page control `PCPaginas` (tabs hidden unless the child
// shows them). Esc closes the form, Enter moves to the next control, the form is freed when closed;
// with `vAtivaWindowsState` it maximises when shown.

#include <QWidget>

class QLabel;
class QTabWidget;

class TFrmPadraoLayout : public QWidget {
    Q_OBJECT
public:
    TFrmPadraoLayout(const QString& titulo, const QString& descricao, QWidget* parent = nullptr);

    QLabel* Imagem = nullptr;
    QLabel* LBCabecalho = nullptr;
    QLabel* LBDescricao = nullptr;
    QTabWidget* PCPaginas = nullptr;
    bool vAtivaWindowsState = false;

    void MostrarAbas(bool mostrar);

protected:
    void keyPressEvent(QKeyEvent* ev) override;
    void showEvent(QShowEvent* ev) override;
};
