#pragma once
// The item grids of the NF-e entry form: a Qt model over the note's rows of nota2 of one kind
// (products or services), with the captions of each grid declared as column rows, and the widget
// the entry form embeds. The widget takes the connection, store and note number; every entry goes
// to the fill routine (lancamento_itens.h) and the grid shows the row again from the table; it
// signals when the note's totals must be recomputed. Code, profile and CEST cells start
// read-only; the form opens them. Keys: F2 adds a row, F3 removes a service, F6 on "Código"
// searches, Enter goes to the next cell.

#include "invoicing/emissao/itens/lancamento_itens.h"
#include "invoicing/emissao/itens/pesquisas_itens.h"

#include <QAbstractTableModel>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QTableView;

namespace nfeitens {

class TFrmImpostosNFe;

enum class TipoGradeItens { Produtos, Servicos };

enum class AcaoColunaItens { Nenhuma, PesquisaCodigo, PesquisaPerfil, PesquisaCest, Impostos, Pedido, Arma, Importacao };
enum class EdicaoColunaItens { Nunca, Codigo, Perfil, Quantidade, ValorUnitario };

struct ColunaGradeItens {
    const char* titulo;
    const char* coluna;  // nota2 column; empty for "Seq." and the button columns
    EdicaoColunaItens edicao;
    AcaoColunaItens acao;
    const char* dica = nullptr;
};

const std::vector<ColunaGradeItens>& ColunasGrade(TipoGradeItens tipo);

class ModeloItensNFe : public QAbstractTableModel {
    Q_OBJECT
public:
    ModeloItensNFe(LancamentoItens& lancamento, TipoGradeItens tipo, QObject* parent = nullptr);

    void Recarregar();
    const std::vector<ItemNota>& Itens() const { return m_itens; }
    // The row of a key, -1 when absent.
    int Linha(qint64 pk) const;
    const ColunaGradeItens& Coluna(int c) const { return ColunasGrade(m_tipo)[c]; }
    int ColunaDe(EdicaoColunaItens e) const;
    int ColunaDe(AcaoColunaItens a) const;

    // What the form allows: the code, profile and CEST cells typed; the note being edited.
    void DefinirCelulasEditaveis(bool v) { m_celulasEditaveis = v; }
    void DefinirEmEdicao(bool v) { m_emEdicao = v; }
    bool EmEdicao() const { return m_emEdicao; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // Shows the row of that key again from the table.
    void AtualizarLinha(qint64 pk);

signals:
    // An entry ended with a message or a place the focus must go.
    void resultado(const nfeitens::ResultadoItem& r, qint64 pk);
    void totaisAlterados();

private:
    LancamentoItens& m_lancamento;
    TipoGradeItens m_tipo;
    std::vector<ItemNota> m_itens;
    bool m_celulasEditaveis = false;
    bool m_emEdicao = true;
};

class GradeItensNFe : public QWidget {
    Q_OBJECT
public:
    GradeItensNFe(QSqlDatabase db, int loja, qint64 numero, TipoGradeItens tipo, QWidget* parent = nullptr);
    ~GradeItensNFe() override;

    LancamentoItens& Lancamento() { return *m_lancamento; }
    ModeloItensNFe* Modelo() const { return m_modelo; }
    QTableView* Grade() const { return m_grade; }

    // The entry form's state: the note being edited, the code/profile/CEST cells open.
    void DefinirEmEdicao(bool v);
    void DefinirCelulasEditaveis(bool v);
    // The customer and payment kind chosen on the form.
    void DefinirCliente(qint64 codigo);
    void DefinirTipoPagamento(const QString& tipo);

    void DefinirGeraChave(GeraChaveNFe g);
    void DefinirExecutorPesquisa(ExecutorPesquisa e) { m_pesquisa = std::move(e); }
    // How a dialog is shown (modally in the program; the tests answer it): true when confirmed.
    void DefinirExecutorDialogo(std::function<bool(QDialog&)> e) { m_dialogo = std::move(e); }

    void Recarregar();
    // "[F2] - Incluir": a new row, the focus on its code.
    qint64 Incluir();
    // "[F3] - Excluir" of a service (after the question).
    void ExcluirAtual();
    qint64 PkAtual() const;
    void IrPara(qint64 pk, int coluna, bool editar);

    // The buttons of the current row.
    void PesquisarCodigo();
    void PesquisarPerfil();
    void PesquisarCest();
    void AbrirImpostos();
    void AbrirOutros(AcaoColunaItens acao);

signals:
    void totaisAlterados();
    // A search asked for a customer first: the form puts the focus on the customer's code.
    void clienteNecessario();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void acao(AcaoColunaItens a);
    void mostrarResultado(const ResultadoItem& r, qint64 pk);
    void celulaAtualMudou(const QModelIndex& atual, const QModelIndex& anterior);

    std::unique_ptr<LancamentoItens> m_lancamento;
    TipoGradeItens m_tipo;
    ModeloItensNFe* m_modelo = nullptr;
    QTableView* m_grade = nullptr;
    ExecutorPesquisa m_pesquisa;
    std::function<bool(QDialog&)> m_dialogo;
    bool m_movendo = false;
};

}  // namespace nfeitens
