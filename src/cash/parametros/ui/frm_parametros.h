#pragma once
// The settings windows: one page frame builds the controls of the declared pages (ligacoes.h) and
// binds them to the editor; "Parâmetros Caixa" and "Parâmetros Movimentação" save on "&Confirmar"
// (and on Esc, as they always did), "Configurações PDV" works in the include / change / save /
// abandon / delete cycle of the registry forms for any station.

#include "cash/parametros/editor_parametros.h"
#include "shell/principal/ui/paginas_parametros.h"

#include <optional>
#include <QSqlDatabase>
#include <QTabWidget>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>

class QComboBox;
class QPushButton;

namespace parametroscaixa {

using PaginasParametros = parametros::PaginasParametros;

// The frame of the two settings windows of the station.
class FrmParametrosEstacao : public QWidget {
    Q_OBJECT
public:
    QPushButton* confirmar = nullptr;
    QPushButton* cancelar = nullptr;
    PaginasParametros* paginas = nullptr;
    EditorParametros& Editor() { return *editor_; }

    void Confirmar();
    void Cancelar();

protected:
    FrmParametrosEstacao(std::unique_ptr<EditorParametros> editor, const QString& titulo, const QString& nome,
                         QWidget* parent);
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    QLayout* barra_ = nullptr;
    std::unique_ptr<EditorParametros> editor_;

private:
    bool fechando_ = false;
};

class TFrmParametrosCaixa : public FrmParametrosEstacao {
    Q_OBJECT
public:
    TFrmParametrosCaixa(QSqlDatabase db, int estacao, shell::TDMGerais* dm = nullptr, QWidget* parent = nullptr);
    QPushButton* importar = nullptr;
    void ImportarClick();
};

class TFrmParametrosMovimentacao : public FrmParametrosEstacao {
    Q_OBJECT
public:
    // aposGravar: the main menu's entries of mechanics or electricians adjusted to the saved row.
    TFrmParametrosMovimentacao(QSqlDatabase db, int estacao, shell::TDMGerais* dm = nullptr,
                               std::function<void()> aposGravar = {}, QWidget* parent = nullptr);
};

class TFrmParametrosPDV : public QWidget {
    Q_OBJECT
public:
    explicit TFrmParametrosPDV(QSqlDatabase db, shell::TDMGerais* dm = nullptr, QWidget* parent = nullptr);

    QComboBox* ESTACAO;
    QPushButton *incluir, *alterar, *salvar, *abandonar, *excluir;
    PaginasParametros* paginas;
    EditorPDV& Editor() { return editor_; }

    void AbreTabelas();
    void IncluirClick();
    void AlterarClick();
    void SalvarClick();
    void AbandonarClick();
    void ExcluirClick();
    bool Editando() const { return editando_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void estacaoEscolhida();
    void habilitaBotoes(bool editando);
    EditorPDV editor_;
    bool editando_ = false;
    bool escolhida_ = false;
};

}  // namespace parametroscaixa
