#pragma once
// The conditional entry screen's rules, headless over the station's work tables: the header (type,
// seller, customer with its address and standing), item lines filled from the product (a reference
// turns into its code, stock and repeat questions, fixed prices or a price table), quantities and
// prices priced by the station's rounding, the totals over every line, and the finish with its
// checks before the posting. Questions go through the message host; the price-table picker is
// injected.

#include "orders/comum/edicao_rascunho.h"
#include "orders/conditional/lancamento_condicional.h"
#include "platform/currency.h"
#include "platform/decimal.h"
#include "platform/pg/pgdireto.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <optional>
#include <vector>

namespace orders::condicionais {

// The entry screen's settings (parametros_condicional).
struct ParametrosInclusaoCondicional {
    bool alterarPrecoUn = false;      // permite_alterar_preco_un = 'S'
    bool mostrarPrazo = false;        // MOSTRAR_PRECO_PRAZO
    bool precoPrazo = false;          // PRECO_V_P = 'P'
    bool incluirAutomatico = false;   // INCLUIR_PRODUTO_AUTOMATICAMENTE = 'S'
    bool avisarSemEstoque = true;     // avisar_produto_sem_estoque
    bool exibirGrupos = false;        // exibir_grupo_produtos
    bool iniciarComodato = false;     // INICIAR_COMODATO
    bool mesclarTabela = false;       // MESCLAR_TABELAPRECO_NO_PRODUTO = 'S'
    QString arredondamento;           // parametros_gerais_movimento.modo_arredondamento
    PoliticaCliente cliente;
    static ParametrosInclusaoCondicional Ler(QSqlDatabase db, int estacao);
};

struct CabecalhoInclusaoCondicional {
    int tipo = 0;  // 0 Condicional, 1 Comodato
    QString codigoCliente, nomeCliente, codigoVendedor, nomeVendedor;
    QDate emissao;
    Currency total, totalPrazo;
    QString obs[4];
};

struct ItemCondicional {
    int pk = 0;
    QString codigo, nome, un;
    bool comProduto = false;
    Decimal qtd;
    Currency valor, valorPrazo, total, totalPrazo;
    int grupo = 0;
};

struct GrupoCondicional {
    int codigo = 0;
    QString nome;
    Decimal qtd;
};

// The columns an item line is read by (a table's alias-free select list) and the line they make.
extern const QString kColunasItemCondicional;
ItemCondicional ItemCondicionalDaLinha(const std::vector<pgdireto::Valor>& l);
// The quantity by group of a table of lines, "TODOS" first; `numero` above 0 keeps that
// conditional's lines only.
std::vector<GrupoCondicional> GruposDasLinhas(QSqlDatabase db, const QString& tabela, int numero);

enum class FechamentoCondicional { FaltaCliente, FaltaVendedor, SemProdutos, SemValor, Redatado, NaoConfirmado, Lancado, Falhou };

class InclusaoCondicional {
public:
    InclusaoCondicional(QSqlDatabase db, SessaoCondicional sessao, EscolhaTabelaPreco escolherTabela = {});

    const ParametrosInclusaoCondicional& Parametros() const { return p_; }
    const Rascunho& Tabelas() const { return t_; }
    bool Duplicado() const { return duplicado_; }
    void DefinirDuplicado(bool sim) { duplicado_ = sim; }
    int Face() const { return face_; }
    const QString& Endereco() const { return endereco_; }

    bool Abrir();  // creates the tables and holds the station's draft; false (said) when held elsewhere
    void Fechar();
    void Iniciar(bool perguntar = true);

    CabecalhoInclusaoCondicional Cabecalho() const;
    std::vector<ItemCondicional> Itens(int grupo = 0) const;  // grupo 0: every line
    std::vector<GrupoCondicional> Grupos() const;             // "TODOS" first

    void Tipo(int tipo);
    bool Vendedor(const QString& texto);
    // True when a customer with a code was accepted (the screen opens a line).
    bool Cliente(const QString& texto);
    void NomeCliente(const QString& nome);
    void Observacoes(const QString (&obs)[4]);

    int NovoItem();
    bool Excluir(int pk);
    // The typed code or reference; true when the product was taken.
    bool Produto(int pk, const QString& texto);
    bool Quantidade(int pk, std::optional<Decimal> q);
    void Preco(int pk, std::optional<Decimal> v, bool prazo);
    void NomeProduto(int pk, const QString& nome);
    void Totalizar();

    FechamentoCondicional Finalizar(ImpressaoCondicional* impressao = nullptr);
    bool Abandonar();

private:
    void limparLinha(int pk);
    void gravarTotais(const ItemCondicional& l);

    QSqlDatabase db_;
    SessaoCondicional sessao_;
    EscolhaTabelaPreco escolher_;
    ParametrosInclusaoCondicional p_;
    Rascunho t_;
    bool duplicado_ = false;
    bool reservado_ = false;
    int face_ = 0;
    QString endereco_;
};

}  // namespace orders::condicionais
