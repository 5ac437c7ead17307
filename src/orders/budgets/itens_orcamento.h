#pragma once
// The item dialog of a stored budget: its product and service lines shown, and changed in place
// (every change written at once) only while the budget may still be altered (LIBERAR_ALTERACAO
// and the budget open and unsold). Its pricing is the reduced one of this dialog: fixed product
// prices or a price table, the margin over cost, the line totals by the station's rounding and
// no discount in them except the instalment total of a margin change. A budget finalised or sold at
// another station meanwhile takes no further change.

#include "orders/budgets/edicao_orcamento.h"

#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace orders::orcamentos {

class ItensOrcamento {
public:
    ItensOrcamento(QSqlDatabase db, int numero, int estacao, EscolhaTabelaPreco escolherTabela = {},
                   std::function<bool()> liberarGerente = {});

    int Numero() const { return numero_; }
    QSqlDatabase Conexao() const { return db_; }
    bool Alteravel() const { return alteravel_; }
    const ParametrosInclusaoOrcamento& Parametros() const { return p_; }

    // Whoever the dialog's questions and refusals go to (the program's boxes unless another is).
    void usarInterlocutor(platform::Interlocutor& i) { quem_ = &i; }
    platform::Interlocutor& interlocutor() const { return *quem_; }

    std::vector<ItemOrcamento> Itens() const;
    std::vector<ServicoOrcamento> Servicos() const;

    int NovoItem();  // 0 when the budget may not be altered
    int NovoServico();
    bool ExcluirItem(int pk);  // "Deseja realmente excluir este registro?"
    bool ExcluirServico(int pk);

    // A code typed into a line that another station's dialog of the budget took away meanwhile (its
    // closing deletes the lines left without a code) is written as a new line: LinhaEscrita() then
    // names it (else it is pk).
    bool Produto(int pk, const QString& texto);
    void Quantidade(int pk, std::optional<Decimal> q);
    void PrecoVista(int pk, std::optional<Decimal> v);
    void PrecoPrazo(int pk, std::optional<Decimal> p);
    void Margem(int pk, std::optional<Decimal> m);
    bool Servico(int pk, const QString& texto);  // as Produto
    int LinhaEscrita() const { return linhaEscrita_; }
    void QuantidadeServico(int pk, std::optional<Decimal> q);
    void ValorServico(int pk, std::optional<Decimal> v);

    // Before the dialog goes: the lines added and left without a code are deleted.
    void Fechar();

private:
    std::optional<ItemOrcamento> linha(int pk, bool travar = false) const;  // travar: held (inside a write)
    ItemOrcamento item(int pk) const;  // ERascunho when gone
    // Inside a write: line pk of `tabela` held, or a new one with quantity 1 when it is gone.
    int linhaOuNova(const QString& tabela, int pk);
    // `escrita` run while the budget is still open and unsold, read under its lock; otherwise the
    // dialog stops altering it, says why, and false.
    bool alterar(const std::function<void()>& escrita);
    int novaLinha(const QString& tabela);  // "orcamentos2" or "orcamentos3", the program's own names
    void gravar(const ItemOrcamento& l);
    void gravarServico(int pk, std::optional<Decimal> qtd, std::optional<Currency> valor);
    static std::vector<CampoRascunho> campos(const ItemOrcamento& l);
    // The edit `mudar` of line pk written under the lock, made over the line as it stands there, once
    // each of its figures fits its column (else told, nothing written).
    void editar(int pk, const std::function<void(ItemOrcamento&)>& mudar);

    QSqlDatabase db_;
    int numero_;
    EscolhaTabelaPreco escolher_;
    std::function<bool()> liberar_;
    ParametrosInclusaoOrcamento p_;
    Arredondamento modo_;
    bool alteravel_ = false;
    int linhaEscrita_ = 0;
    platform::Interlocutor* quem_ = &platform::caixas();
};

}  // namespace orders::orcamentos
