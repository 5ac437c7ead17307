#pragma once
// Entry of the note's items: one fill routine gives a product row the same columns whether its
// code was typed or chosen in the search (name, unit, NCM, CEST, weight, the firearm data of the
// product's first lot when firearms are controlled, the price by the note's payment kind, qtd 1,
// valor_total = R(qtd × valor_un), the profile by the NF-e rules), and a service row its code for
// the service group. What the rows need of the note (customer's state and IE, payment kind, the
// emitter's regime, the rules, the firearm switch) is read once per note, and the customer again
// when it changes. Products and profiles are read by statements prepared for the connection's life.

#include "invoicing/emissao/itens/imposto_item.h"
#include "invoicing/emissao/itens/itens_banco.h"
#include "invoicing/emissao/itens/regras_nfe.h"

#include <QSqlDatabase>

#include <optional>

namespace nfeitens {

// Where the form puts the focus after an entry.
enum class CampoItem { Nenhum, Codigo, Quantidade, ValorUnitario, Perfil };

struct ResultadoItem {
    bool ok = true;
    QString mensagem;  // to show (a warning), empty when none
    CampoItem foco = CampoItem::Nenhum;
};

std::optional<PerfilFiscal> LerPerfilFiscal(QSqlDatabase db, qint64 codigo);

// The item taxes may be changed: the note is being edited and is neither authorised, cancelled
// nor voided (read from nota1 when asked, so a note the desk changed meanwhile is seen).
bool PermiteAlterarImpostos(QSqlDatabase db, const NotaItens& nota, bool notaEmEdicao);

class LancamentoItens {
public:
    LancamentoItens(QSqlDatabase db, NotaItens nota, GeraChaveNFe geraChave);

    // Reads the note's customer and payment kind, the regime of the station's parameters, the
    // NF-e rules and the firearm switch.
    void CarregarNota(int estacao);
    void DefinirCliente(qint64 codigoCliente);
    // nota1.tipo: '1' "Prazo" takes preco_prazo, anything else preco_vista.
    void DefinirTipoPagamento(const QString& tipo) { m_tipoPagamento = tipo.trimmed(); }

    QSqlDatabase Conexao() const { return m_db; }
    const NotaItens& Nota() const { return m_nota; }
    qint64 Cliente() const { return m_codigoCliente; }
    RegimeEmitente Regime() const { return m_regime; }
    void DefinirRegime(RegimeEmitente r) { m_regime = r; }
    void DefinirControlaArma(bool v) { m_controlaArma = v; }
    void DefinirGeraChave(GeraChaveNFe g) { m_geraChave = std::move(g); }
    const RegrasNFe& Regras() const { return m_regras; }

    qint64 IncluirProduto();
    qint64 IncluirServico();
    void Excluir(qint64 pk);
    std::optional<ItemNota> Item(qint64 pk) const;

    // A product by its code: typed (the text) or chosen in the search (its code).
    ResultadoItem ProdutoPorCodigo(qint64 pk, const QString& textoCodigo);
    ResultadoItem ServicoPorCodigo(qint64 pk, const QString& textoCodigo);
    // Typed quantity (empty: 1) and unit price (empty: 0); a text that is no number leaves the
    // row as it was, with a message naming the field.
    ResultadoItem AlterarQuantidade(qint64 pk, const QString& texto);
    ResultadoItem AlterarValorUnitario(qint64 pk, const QString& texto);
    // Typed profile code; "Perfil não encontrado!" clears it.
    ResultadoItem AlterarPerfil(qint64 pk, const QString& texto);
    // A profile chosen in the search: its code and CFOP, then as typed.
    ResultadoItem PerfilEscolhido(qint64 pk, qint64 codigo);
    void AlterarCest(qint64 pk, const QString& cest);
    // The row's taxes from its profile (nothing when it has none).
    void AtualizaImpostos(qint64 pk);
    // Writes a row edited elsewhere (the tax and detail dialogs' confirmed copy).
    void Gravar(const ItemNota& item) { GravarItem(m_db, item); }

    // The profile a product entered now gets.
    qint64 PerfilDoProduto(qint64 perfilProduto) const { return PerfilPorRegras(perfilProduto, m_regras, m_cliente); }

private:
    ResultadoItem alterarNumero(qint64 pk, const QString& texto, bool quantidade);
    void calcula(ItemNota& item);

    QSqlDatabase m_db;
    NotaItens m_nota;
    GeraChaveNFe m_geraChave;
    qint64 m_codigoCliente = 0;
    std::optional<ClienteRegras> m_cliente;
    QString m_tipoPagamento;
    RegimeEmitente m_regime = RegimeEmitente::Normal;
    RegrasNFe m_regras;
    bool m_controlaArma = false;
};

}  // namespace nfeitens
