#pragma once
// The item dialog of conditional maintenance, headless: a conditional's lines with what came back
// and what was sold, the quantity by product group, the sold quantity typed on any state
// (AlterarQtdVendida: the manager's release, logged, and the line's bounds) and, on a conditional
// not posted (never or reversed) where LIBERAR_ALTERACAO allows it, its products edited by the
// entry screen's line rules (LinhasCondicional) over its own rows: each change written at once and
// the header's totals recomputed. A change is refused once another station posted it.

#include "orders/conditional/edicao_condicional.h"
#include "orders/conditional/lancamento_condicional.h"
#include "orders/conditional/linhas_condicional.h"
#include "platform/currency.h"
#include "platform/decimal.h"
#include "platform/interlocutor.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

#include <optional>
#include <vector>

namespace orders::condicionais {

struct LinhaItemCondicional {
    ItemCondicional item;
    Decimal qtdDevolvida, qtdVendida;
    QDateTime dataDevolucao;
};

class ItensCondicional {
public:
    ItensCondicional(QSqlDatabase db, int numero, SessaoCondicional sessao);

    int Numero() const { return numero_; }
    // Whom the unit tells its refusals and asks its questions (the program's boxes unless given).
    void usarInterlocutor(platform::Interlocutor& i);
    platform::Interlocutor& interlocutor() const { return *quem_; }
    QSqlDatabase Banco() const { return db_; }
    // Not posted when opened and LIBERAR_ALTERACAO set: products, prices and quantities editable.
    bool Editavel() const { return editavel_; }
    bool IncluirAutomatico() const { return incluirAutomatico_; }
    int ColunaPesquisa() const { return colunaPesquisa_; }  // coluna_pesquisa_padrao_produto

    std::vector<LinhaItemCondicional> Itens(int grupo = 0) const;  // grupo 0: every line
    std::vector<GrupoCondicional> Grupos() const;                  // "TODOS" first
    // The sold quantity typed on line `pk`; false (said) when refused or not released.
    bool QtdVendida(int pk, std::optional<Decimal> q);

    // The editing of an editable conditional; each returns 0/false, doing nothing, otherwise.
    int NovoItem();
    bool Excluir(int pk);
    bool Produto(int pk, const QString& texto);
    // The last Produto was a product already on the conditional, answered No.
    bool RepetidoRecusado() const { return repetidoRecusado_; }
    bool Quantidade(int pk, std::optional<Decimal> q);
    bool Preco(int pk, std::optional<Decimal> v);
    // On closing: the lines added and never filled removed.
    void Fechar();

private:
    bool aindaAberto() const;  // false (said) when it was posted since the dialog opened
    QString recusa() const;    // what is said then
    // A change of the lines: refused (said, and the dialog stops altering) when the conditional was
    // posted elsewhere, before it or while its questions waited.
    template <typename Passo>
    bool alterar(Passo&& passo);

    QSqlDatabase db_;
    int numero_;
    SessaoCondicional sessao_;
    bool editavel_ = false;
    bool incluirAutomatico_ = false;
    int colunaPesquisa_ = 1;
    LinhasCondicional linhas_;
    bool repetidoRecusado_ = false;
    platform::Interlocutor* quem_ = &platform::caixas();
};

}  // namespace orders::condicionais
