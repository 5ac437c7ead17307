#pragma once
// "Acompanhamento de Ordem de Serviço": the board of open workshop orders, one card per order placed
// by the board's rule, its picture by status (our own tiles), its caption the number or the plate.
// A refresh adds the orders that opened since; a status change restyles or removes a card. A card
// opens its order on the entry screen, unless that screen holds another order ("NovaOS" too).
// Brought forward (its window or its MDI window activated), the board lists again.

#include "orders/service/quadro_os.h"

#include <QSqlDatabase>
#include <QWidget>

#include <map>
#include <memory>

class QMenu;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QToolButton;

namespace orders::ui {

class FrmListaOS : public QWidget {
    Q_OBJECT
public:
    FrmListaOS(QSqlDatabase db, int estacao, QWidget* parent = nullptr);

    QPushButton *novaOs = nullptr, *manutencao = nullptr, *fichaVisita = nullptr;
    QProgressBar* progresso = nullptr;  // "Carregando ordens de serviços", a step per order listed
    QScrollArea* area = nullptr;
    QMenu* menu = nullptr;

    void ListarOs();
    void AtualizaImgStatus(int numero, int status);
    void AbrirOs(int numero);      // card click and "&Abrir Ordem de Serviço"
    void AlterarStatus(int numero);
    void ExportarParaVenda(int numero);
    QToolButton* Cartao(int numero) const;
    // The tile of a status, drawn by the program (75 x 62), with the card's caption over it in
    // black at the size given (smaller when it would not fit the width).
    static QPixmap ImagemCartao(int status, const QString& legenda = {}, int pontos = 20);

protected:
    void keyPressEvent(class QKeyEvent* e) override;
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    QSqlDatabase db_;
    int estacao_;
    bool placa_ = false;
    QWidget* cartoes_ = nullptr;
    std::unique_ptr<servico::QuadroOs> quadro_;
    std::map<int, QToolButton*> botoes_;
    int menuNumero_ = 0;
    bool listou_ = false;  // the first listing made; until then a bringing forward waits for it
    void listarAoVoltar();
};

}  // namespace orders::ui
