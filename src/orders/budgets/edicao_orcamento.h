#pragma once
// The budget entry screen's rules, headless over the station's work tables: every typed value is
// written to its row at once (so an interrupted budget is taken up again), a product line is filled
// from the product search (promotion, kit components, price tables, stock check), quantities,
// prices, margins, lengths and services are priced by the exact line rule, and the budget is
// totalised by the store rule after each change. The finish runs its checks, asks, and posts.
// Questions and refusals go to the interlocutor given (the program's boxes unless another is); the
// price-table choice and the manager's release are injected, so the window stays thin and the tests
// drive everything here.

#include "orders/budgets/lancamento_orcamento.h"
#include "orders/budgets/precos_orcamento.h"
#include "sales/drafts/edicao_rascunho.h"
#include "sales/drafts/situacao_cliente.h"
#include "platform/currency.h"
#include "platform/decimal.h"
#include "platform/interlocutor.h"
#include "platform/pg/pgdireto.h"
#include "products/estoque.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace orders::orcamentos {

// The entry screen's settings (parametros_orcamento).
struct ParametrosInclusaoOrcamento {
    bool alterarNomeProduto = false;    // PERMITIR_ALTERAR_NOME_PRODUTO = 'S'
    bool trabalhoServico = false;       // TRABALHO_SERVICO <> 'N'
    bool alterarNomeServico = false;    // ALTERA_NOME_SERVICO = 'S'
    bool exibirMl = false;              // EXIBIR_ML
    bool campoCusto = false;            // campo_custo
    bool alterarPrecoUn = false;        // permite_alterar_preco_un = 'S'
    bool incluirAutomatico = false;     // INCLUIR_PRODUTO_AUTOMATICAMENTE = 'S'
    bool permitirSemEstoque = true;     // permitir_produto_sem_estoque
    bool permitirQtdNegativa = true;    // permite_qtd_negativa
    bool senhaValorUn = false;          // PEDIR_SENHA_ALTERAR_VALORUN = 'S'
    PoliticaCliente cliente;
    static ParametrosInclusaoOrcamento Ler(QSqlDatabase db, int estacao);
};

struct ServicosInclusaoOrcamento {
    EscolhaTabelaPreco escolherTabela;  // the picker over the product's price tables
    // The manager's release (the default asks through the shell's dialog).
    std::function<bool()> liberarGerente;
    std::function<QDateTime()> agora = [] { return QDateTime::currentDateTime(); };
};

struct CabecalhoOrcamento {
    QString codigoCliente, nomeCliente, codigoVendedor, nomeVendedor;
    QDate emissao;
    int validade = 0;
    Currency totalVista, totalPrazo, desconto, descontoPorc, mlVista, mlPrazo;
    QString obs[4];
};

struct ItemOrcamento {
    int pk = 0;
    QString codigo, nome, un, tipo;
    bool comProduto = false;
    Decimal qtd, comprimento, qtdComprimento;
    Decimal juros;  // the product's interest for instalments
    Currency custo, custoTotal, ml, vista, prazo, desconto, totalVista, totalPrazo;
};

struct ServicoOrcamento {
    int pk = 0;
    QString codigo, nome;
    Decimal qtd;
    Currency valor, total;
};

// The columns a budget line is read by (the line's table as `w`), with the expression of the code it
// shows, and the line they read.
QString ColunasItemOrcamento(const QString& codigo);
ItemOrcamento ItemOrcamentoDaLinha(const std::vector<pgdireto::Valor>& linha);

// A service line's quantity or unit value (nullopt: as stored) and its total by the rounding mode.
// With quem, a figure its column cannot hold is told to quem naming the field and nothing is
// written (false).
bool PrecificarServico(QSqlDatabase db, const QString& tabela, int pk, std::optional<Decimal> qtd, std::optional<Currency> valor,
                       Arredondamento modo, platform::Interlocutor* quem = nullptr);

// The grids' caption of a budget line's column (a product's or a service's): a figure its column
// cannot hold is named by it.
QString RotuloDaLinhaOrcamento(const char* coluna);

// A figure typed into a budget line (`tabela`: the line's table), refused to `quem` naming its field
// when its column does not hold it: a barcode read into a price or a quantity, even one past what a
// money value holds at all, is told as the column's limit before anything is worked out from it.
bool FiguraCabe(QSqlDatabase db, const QString& tabela, const char* coluna, const std::optional<Decimal>& valor,
                platform::Interlocutor& quem);
// The line worked out (`calculo`) from figures that each fit their columns and whose total does not
// fit a money value: refused to `quem` naming the total's column, as a total that only passes that
// column is (false, and what `calculo` changed is not to be written).
bool TotalCabeNaMoeda(QSqlDatabase db, const QString& tabela, const char* colunaTotal, platform::Interlocutor& quem,
                      const std::function<void()>& calculo);

// A service code typed on a line: the catalogue's name, value and rate, and the total; a code not
// found ("Código não encontrado!", told to `quem`) or empty clears the line. True when found.
bool ServicoDigitado(QSqlDatabase db, const QString& tabela, int pk, const QString& texto, Arredondamento modo,
                     platform::Interlocutor& quem);

enum class Fechamento { FaltaCliente, FaltaVendedor, SemLinhas, SemValor, Descartado, Lancado, Falhou };

class InclusaoOrcamento {
public:
    InclusaoOrcamento(QSqlDatabase db, SessaoOrcamento sessao, ServicosInclusaoOrcamento servicos = {});

    const ParametrosInclusaoOrcamento& Parametros() const { return p_; }
    const ConfigOrcamento& Config() const { return cfg_; }
    const Rascunho& Tabelas() const { return t_; }
    QSqlDatabase Conexao() const { return db_; }
    bool Duplicado() const { return duplicado_; }
    void DefinirDuplicado(bool sim) { duplicado_ = sim; }
    int Face() const { return face_; }  // the debt picture, 0 none

    void usarInterlocutor(platform::Interlocutor& i) { quem_ = &i; }
    platform::Interlocutor& interlocutor() const { return *quem_; }

    // Creates the work tables and holds the station's draft; false (said) when another screen has it.
    bool Abrir();
    void Fechar();

    // Starts or recovers a budget; true when what the work tables held was kept.
    bool Iniciar(bool perguntar);

    CabecalhoOrcamento Cabecalho() const;
    std::vector<ItemOrcamento> Itens() const;
    std::vector<ServicoOrcamento> Servicos() const;

    // The typed customer: true when accepted with a code (the screen opens a line).
    bool Cliente(const QString& texto);
    void NomeCliente(const QString& nome);
    bool Vendedor(const QString& texto);
    void Validade(int dias);
    void Observacoes(const QString (&obs)[4]);

    int NovoItem();     // lines without a product dropped first; the new line's pk
    int NovoServico();
    // "Deseja Realmente Excluir Este Registro?"; true when deleted.
    bool ExcluirItem(int pk);
    bool ExcluirServico(int pk);

    // The typed product code (or the search's choice); true when a product was taken.
    bool Produto(int pk, const QString& texto);
    bool Quantidade(int pk, std::optional<Decimal> q);
    void PrecoVista(int pk, std::optional<Decimal> v);
    void PrecoPrazo(int pk, std::optional<Decimal> p);
    void Margem(int pk, std::optional<Decimal> m);
    void NomeProduto(int pk, const QString& nome);
    void Comprimento(int pk, std::optional<Decimal> comprimento, std::optional<Decimal> pecas);

    bool Servico(int pk, const QString& texto);
    void QuantidadeServico(int pk, std::optional<Decimal> q);
    void ValorServico(int pk, std::optional<Decimal> v);
    void NomeServico(int pk, const QString& nome);

    // The general discount as money or as a percentage of the lines' gross cash value.
    void Desconto(Currency valor);
    void DescontoPercentual(Currency percentual);

    void Totalizar(int modo = 2);
    // The finish: checks, confirmation, posting and a new budget.
    Fechamento Finalizar(ImpressaoOrcamento* impressao = nullptr);
    // "Deseja realmente cancelar o orçamento?"; true when abandoned.
    bool Abandonar();

private:
    ItemOrcamento item(int pk) const;
    int anexarItem();
    void gravarServico(int pk, std::optional<Decimal> qtd, std::optional<Currency> valor);
    // False (told, nothing written) when a figure of the line does not fit its column.
    bool gravarItem(const ItemOrcamento& l, bool comPrecos);
    void limparItem(int pk, bool comQtd);
    bool conferirEstoque(const ItemOrcamento& l);
    bool liberar(const QString& acao, const QString& tela);

    QSqlDatabase db_;
    SessaoOrcamento sessao_;
    ServicosInclusaoOrcamento servicos_;
    ConfigOrcamento cfg_;
    ParametrosInclusaoOrcamento p_;
    Rascunho t_;
    Arredondamento modo_;
    UFuncoesProdutos::Configuracao produtos_;  // the unit-of-measure rule's settings
    bool duplicado_ = false;
    int reserva_ = 0;  // the station's draft held (ReservarNaSessao)
    int face_ = 0;
    platform::Interlocutor* quem_ = &platform::caixas();
};

}  // namespace orders::orcamentos
