#pragma once
// The bulk change of products: the selection is loaded (active products of a group, subgroup,
// brand, invalid NCM, or a promotion's end day) and the change applies to exactly the loaded
// keys, whatever the filter fields say afterwards. Only the ticked options are written; each is
// checked first (the first failing one is refused with its message and field). The rows are
// locked in code order and each changed product gets an audit copy in the same transaction; a
// change whose commit's answer is lost is asked for by its transaction's number (an
// EDesfechoIncerto when the connection is not made again).

#include "platform/report/relatorio.h"
#include "products/estoque.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace movimentos {

struct FiltroAlteracao {
    std::optional<int> grupo, subgrupo, marca;  // the subgroup counts only with a group
    bool ncmInvalido = false;                    // NCM shorter than 8 characters
    std::optional<QDate> fimPromocao;            // promotion mode: the promotions ending that day
};

struct LinhaAlteracao {
    qint64 codigo = 0;
    QString nome, grupo, subgrupo, ncm, origem;
    std::optional<int> perfilFiscal;
    QDate inicioPromocao, fimPromocao;
    std::optional<Decimal> precoPromocao;
};

// The options of the change area; an empty optional is a clear box.
struct AlteracoesProdutos {
    std::optional<QString> un;
    std::optional<Decimal> custo, ml, precoVista, juros, precoPrazo, precoGelado;
    std::optional<int> marca, grupo, subgrupo, fornecedor;
    std::optional<QString> ncm, cest;
    std::optional<int> perfilNfe, perfilSat;
    struct Promocao {
        QDate inicio, fim;
        std::optional<Decimal> preco;
    };
    std::optional<Promocao> promocao;
    std::optional<QString> origem;
    bool vazio() const;
};

struct RecusaAlteracao {
    QString mensagem;
    QString campo;  // the field's name (un, custo, ml, preco_vista, ..., preco_promocao, Origem)
};

// The price fields of the change area, recomputed as the user edits them: R2 rounds to cents and
// R0 to a whole number, halves to the even digit; an empty field is 0 and a division by 0 gives 0.
struct PrecosAlteracao {
    Decimal custo, ml, vista, juros, prazo;

    void SaiuCustoOuMargem();  // cost > 0: cash from cost and margin, term from cash and interest
    void MudouVista();         // term from cash and the whole-number interest (or the cash itself)
    void SaiuVista();          // as MudouVista, then the margin from cash and cost (cost > 0)
    void MudouJuros();         // margin from cash and cost, term from cash and the interest as typed
    void SaiuJuros();          // cash > 0: as MudouVista
    void MudouPrazo();         // interest from term and cash
};

// The selection as the grid lists it, in code order.
std::vector<LinhaAlteracao> CarregarSelecao(QSqlDatabase db, const FiltroAlteracao& f);
// The first refused option, in the change area's order; "Nenhum campo selecionado para alteração!"
// when nothing is ticked.
std::optional<RecusaAlteracao> ValidarAlteracoes(const AlteracoesProdutos& a);
// Applies the ticked options to the loaded keys (refused options raise EEstoque and change
// nothing); returns the number of products changed.
int AplicarAlteracoes(QSqlDatabase db, const UFuncoesProdutos::Sessao& sessao, const std::vector<qint64>& codigos,
                      const AlteracoesProdutos& a);
// Promotion mode: the loaded products' promotion end moves to `novoFim`.
int ProrrogarPromocao(QSqlDatabase db, const UFuncoesProdutos::Sessao& sessao, const std::vector<qint64>& codigos,
                      const QDate& novoFim);

// "Relatório Produtos Promocionais": the active products whose promotion ends on `dia` (code, name,
// unit, promotion and cash prices) on the standard page, "Promoção Dia dd/MM/yyyy" under the
// title; nullptr when there is none.
std::unique_ptr<report::Relatorio> RelatorioPromocao(QSqlDatabase db, const QDate& dia, const QString& empresa);

}  // namespace movimentos
