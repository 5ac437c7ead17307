#pragma once
// The conditional entry screen's rules, headless over the station's work tables: the header (type,
// seller, customer with its address and standing), item lines filled from the product (a reference
// turns into its code, stock and repeat questions, fixed prices or a price table), quantities and
// prices priced by the station's rounding, the totals over every line, and the finish with its
// checks before the posting. Questions go through the interlocutor the screen gives; the price-table
// picker is injected.

#include "sales/drafts/edicao_rascunho.h"
#include "orders/conditional/lancamento_condicional.h"
#include "orders/conditional/linhas_condicional.h"
#include "platform/currency.h"
#include "platform/decimal.h"
#include "platform/interlocutor.h"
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
    bool liberarAlteracao = false;    // LIBERAR_ALTERACAO: a reversed conditional's products editable
    bool mostrarPrazo = false;        // MOSTRAR_PRECO_PRAZO
    bool precoPrazo = false;          // PRECO_V_P = 'P'
    bool incluirAutomatico = false;   // INCLUIR_PRODUTO_AUTOMATICAMENTE = 'S'
    bool avisarSemEstoque = true;     // avisar_produto_sem_estoque
    bool exibirGrupos = false;        // exibir_grupo_produtos
    bool iniciarComodato = false;     // INICIAR_COMODATO
    bool mesclarTabela = false;       // MESCLAR_TABELAPRECO_NO_PRODUTO = 'S'
    int colunaPesquisa = 1;           // coluna_pesquisa_padrao_produto: the product look-up's first column
    QString audioConfirmacao;         // caminho_audio_confirmacao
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

enum class FechamentoCondicional { FaltaCliente, FaltaVendedor, SemProdutos, SemValor, Redatado, NaoConfirmado, Lancado, Falhou };

class InclusaoCondicional {
public:
    InclusaoCondicional(QSqlDatabase db, SessaoCondicional sessao, EscolhaTabelaPreco escolherTabela = {});

    const ParametrosInclusaoCondicional& Parametros() const { return p_; }
    // Whom the unit tells its refusals and asks its questions (the program's boxes unless given).
    void usarInterlocutor(platform::Interlocutor& i);
    platform::Interlocutor& interlocutor() const { return *quem_; }
    const Rascunho& Tabelas() const { return t_; }
    bool Duplicado() const { return duplicado_; }
    void DefinirDuplicado(bool sim) { duplicado_ = sim; }
    int Face() const { return face_; }
    const QString& Endereco() const { return endereco_; }

    bool Abrir();  // creates the tables and holds the station's draft; false (said) when held elsewhere
    void Fechar();
    void Iniciar(bool perguntar = true);

    CabecalhoInclusaoCondicional Cabecalho() const;
    std::vector<ItemCondicional> Itens(int grupo = 0) const { return linhas_.Itens(grupo); }  // grupo 0: every line
    std::vector<GrupoCondicional> Grupos() const { return linhas_.Grupos(); }                 // "TODOS" first

    void Tipo(int tipo);
    bool Vendedor(const QString& texto);
    // True when a customer with a code was accepted (the screen opens a line).
    bool Cliente(const QString& texto);
    void NomeCliente(const QString& nome);
    void Observacoes(const QString (&obs)[4]);

    // The item lines (LinhasCondicional over the station's work tables).
    int NovoItem() { return linhas_.NovoItem(); }
    bool Excluir(int pk) { return linhas_.Excluir(pk); }
    // The typed code or reference; true when the product was taken.
    bool Produto(int pk, const QString& texto) { return linhas_.Produto(pk, texto); }
    bool Quantidade(int pk, std::optional<Decimal> q) { return linhas_.Quantidade(pk, q); }
    void Preco(int pk, std::optional<Decimal> v, bool prazo) { linhas_.Preco(pk, v, prazo); }
    void NomeProduto(int pk, const QString& nome) { linhas_.NomeProduto(pk, nome); }
    void Totalizar() { linhas_.Totalizar(); }

    FechamentoCondicional Finalizar(ImpressaoCondicional* impressao = nullptr);
    bool Abandonar();

private:
    RegrasLinhasCondicional regrasLinhas() const;

    QSqlDatabase db_;
    SessaoCondicional sessao_;
    ParametrosInclusaoCondicional p_;
    Rascunho t_;
    LinhasCondicional linhas_;
    bool duplicado_ = false;
    int reserva_ = 0;  // the station's draft held (ReservarNaSessao)
    int face_ = 0;
    QString endereco_;
    platform::Interlocutor* quem_ = &platform::caixas();
};

}  // namespace orders::condicionais
