#pragma once
// The small dialogs of the workshop order: the advance ("Dinheiro", "Cartão"), the status change
// (the statuses of the status table; nothing chosen is refused), the technicians of a service line
// ("Vincular Mecânicos") and the notes ("Observações"). Each is a thin window over the order's
// editing model or the maintenance rules.

#include "platform/currency.h"

#include <QDialog>
#include <QSqlDatabase>

#include <optional>
#include <utility>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace funcoes {
class EditorValor;
}

namespace orders::servico {
class EdicaoOs;
}

namespace orders::ui {

// "Pagamento da OS": the advance; nullopt after "&Fechar" (both become 0).
class FrmPgtoOS : public QDialog {
    Q_OBJECT
public:
    FrmPgtoOS(Currency dinheiro, Currency cartao, QWidget* parent = nullptr);
    funcoes::EditorValor *dinheiro = nullptr, *cartao = nullptr;
    QPushButton *confirmar = nullptr, *fechar = nullptr;
    std::optional<std::pair<Currency, Currency>> Valores() const { return valores_; }

private:
    std::optional<std::pair<Currency, Currency>> valores_;
};

// "Alteração de Status de OS"; fechouSemEditar false after a change.
class FrmAlteraStatusOS : public QDialog {
    Q_OBJECT
public:
    FrmAlteraStatusOS(QSqlDatabase db, int numeroOS, QWidget* parent = nullptr);
    QComboBox* situacao = nullptr;
    QPushButton* alterar = nullptr;
    bool fechouSemEditar = true;
    int codigoEscolhido = 0;

private:
    QSqlDatabase db_;
    int numero_;
};

// "Vincular Mecânicos" of one service line.
class FrmInclusaoOSMecanico : public QDialog {
    Q_OBJECT
public:
    FrmInclusaoOSMecanico(servico::EdicaoOs& edicao, int os3pk, QWidget* parent = nullptr);
    QLineEdit *codigo = nullptr, *comissao = nullptr;
    QPushButton *adicionar = nullptr, *remover = nullptr, *sair = nullptr;
    QTableWidget* grade = nullptr;
    void Carregar();

private:
    servico::EdicaoOs& edicao_;
    int os3pk_;
};

// "Observações": the technical assessment and the customer's answer, kept on either button.
class FrmInclusaoOSObservacoes : public QDialog {
    Q_OBJECT
public:
    FrmInclusaoOSObservacoes(servico::EdicaoOs& edicao, QWidget* parent = nullptr);
    QPlainTextEdit *avaliacao = nullptr, *resposta = nullptr;
    QPushButton *confirmar = nullptr, *cancelar = nullptr;
};

}  // namespace orders::ui
