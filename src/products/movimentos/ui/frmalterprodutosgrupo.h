#pragma once
// "Alteração de Produtos por Grupo": the selection loaded by the filter, then the ticked options
// applied to exactly the loaded products (their count confirmed first) through the bulk-change
// rules; in promotion mode the loaded promotions are prolonged.

#include "products/movimentos/alteracao_grupo.h"

#include <QWidget>

#include <map>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace movimentos_ui {

class TFrmAlterProdutosGrupo : public QWidget {
    Q_OBJECT
public:
    TFrmAlterProdutosGrupo(QSqlDatabase db, UFuncoesProdutos::Sessao sessao, QDate hoje, QWidget* parent = nullptr);

    // Filter.
    QLineEdit *cbgrupo, *cbSubGrupo, *filtrarmarca;
    QCheckBox* CBNcmInvalido;
    QGroupBox* filtro_data_promocao;
    QDateEdit* filtro_data_fim;
    QPushButton* relatorio_promocao;  // in the promotion group: enabled while it is ticked
    QPushButton* BtnCarregaProd;
    QTableView* Grade;
    // Change area: each option's box and its field by the field's name.
    QGroupBox* AlterarCampos;
    std::map<QString, QCheckBox*> opcoes;
    std::map<QString, QWidget*> campos;
    QPushButton* Atualizar;

    int Carregados() const { return int(m_codigos.size()); }
    void BtnCarregaProdClick();
    void AtualizarClick();
    // "Relatório Promoção": the products whose promotion ends on the filter's day, printed.
    void RelatorioPromocaoClick();
    QString empresa;  // the report's company line (emitente_nomefantasia)

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    struct Opcoes;
    // the window's outline: the filter, the grid of the products loaded, the change area, then the
    // connections between their fields
    QGroupBox* montarFiltro();
    void montarGrade();
    void montarAlteracoes();
    void ligarGrupos();
    void ligarPrecos();
    void ligarBotoes();

    std::optional<movimentos::AlteracoesProdutos> lerOpcoes();
    void limparOpcoes();

    QSqlDatabase m_db;
    UFuncoesProdutos::Sessao m_sessao;
    QDate m_hoje;
    QStandardItemModel* m_modelo;
    std::vector<qint64> m_codigos;
    bool m_promocao = false;
};

}  // namespace movimentos_ui
