#pragma once
// The item-line rules of a conditional, one set for the entry screen (over the station's work
// tables) and for the maintenance's item dialog (over a conditional's own rows): a product typed by
// code or reference with its stock and repeat questions, its prices, group and tax rate; quantity
// and unit price priced by the station's rounding; new and deleted lines; the header's totals over
// the lines. What differs between the two desks is said by RegrasLinhasCondicional. Questions go
// through the interlocutor the desk gives; the price-table picker is injected.

#include "platform/exception.h"
#include "sales/drafts/edicao_rascunho.h"
#include "platform/currency.h"
#include "platform/decimal.h"
#include "platform/interlocutor.h"
#include "platform/pg/pgdireto.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace orders::condicionais {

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

// Where the lines live: the item and header tables and, for a conditional's own rows, its number
// (0: each table is one draft, taken whole).
struct AlvoLinhasCondicional {
    QString itens, cabecalho;
    int numero = 0;
};

// The settings the line rules read, and how the desks differ.
struct RegrasLinhasCondicional {
    bool mostrarPrazo = false;       // MOSTRAR_PRECO_PRAZO: instalment prices and totals too
    bool precoPrazo = false;         // PRECO_V_P = 'P': the instalment price as the unit price
    bool avisarSemEstoque = true;    // avisar_produto_sem_estoque
    bool mesclarTabela = false;      // a price table's name appended to the product's
    QString arredondamento;          // modo_arredondamento: 'A', 'T', else no totals
    bool tabelasDePreco = true;      // a product priced by tables asks for one
    bool validarUnidade = true;      // the quantity checked against the unit's rules
    int estacao = 0;                 // the station whose unit rules apply
    QString qtdNovaLinha = QStringLiteral("0");
    QString audioConfirmacao;        // caminho_audio_confirmacao: played when a product is accepted
    QString perguntaSemEstoque = QStringLiteral("Produto sem estoque, deseja continuar?");
    QString perguntaRepetido = QStringLiteral("Deseja adicionar novamente?");
    // On "No" to a repeated product: a line that already held a product keeps it (else the line goes).
    bool repetidoMantemProduto = false;
};

// The product look-up's columns and heads by coluna_pesquisa_padrao_produto: 1 code first, 2 name
// first, 3 reference first (any other value: as 1); "Valor" heads the cash price that follows.
struct ColunasPesquisaProduto {
    QString colunas;
    QStringList titulos;
};
ColunasPesquisaProduto ColunasPesquisaProdutoCondicional(int coluna);

// Thrown by a guard (LinhasCondicional::DefinirGuarda) when the lines may no longer change; its text
// says why.
class ELinhasFechadas : public Exception {
public:
    using Exception::Exception;
};

class LinhasCondicional {
public:
    LinhasCondicional(QSqlDatabase db, AlvoLinhasCondicional alvo, RegrasLinhasCondicional regras,
                      EscolhaTabelaPreco escolherTabela = {});

    const RegrasLinhasCondicional& Regras() const { return r_; }
    void DefinirRegras(RegrasLinhasCondicional r) { r_ = std::move(r); }
    // Run in each write's transaction before the write (questions are all asked by then); it throws
    // ELinhasFechadas when the lines may no longer change, which ends the step with nothing of that
    // write done. None: the writes go as they are.
    void DefinirGuarda(std::function<void()> guarda) { guarda_ = std::move(guarda); }
    // Whom the unit tells its refusals and asks its questions (the program's boxes unless given).
    void usarInterlocutor(platform::Interlocutor& i) { quem_ = &i; }
    platform::Interlocutor& interlocutor() const { return *quem_; }

    std::vector<ItemCondicional> Itens(int grupo = 0) const;  // grupo 0: every line
    std::vector<GrupoCondicional> Grupos() const;             // "TODOS" first

    int NovoItem();
    // After "Deseja realmente excluir este registro?"; true when deleted.
    bool Excluir(int pk);
    // The typed code or reference; true when the product was taken.
    bool Produto(int pk, const QString& texto);
    // The last Produto was a product already on the list, answered No (its entry ends as a taken
    // one does: the next line, or on along the row).
    bool RepetidoRecusado() const { return repetidoRecusado_; }
    bool Quantidade(int pk, std::optional<Decimal> q);
    void Preco(int pk, std::optional<Decimal> v, bool prazo);
    void NomeProduto(int pk, const QString& nome);
    void Totalizar();
    // The lines left without a product removed.
    void RemoverVazias();

private:
    bool produtoDigitado(int pk, const QString& texto);
    bool repetidoRecusado_ = false;
    QString onde(const char* ligacao) const;  // the number's condition, or nothing
    std::optional<ItemCondicional> linha(int pk) const;
    // The line a figure is typed into; gone (deleted at another station), it is said and nothing is written.
    std::optional<ItemCondicional> linhaDigitada(int pk) const;
    void apagar(int pk);
    void limparLinha(int pk);
    void gravarTotais(const ItemCondicional& l);
    // Whether the figure fits the line's column; else told naming the field by `rotulo`.
    bool cabe(const char* coluna, const QString& valor, const char* rotulo) const;
    bool totaisCabem(const ItemCondicional& l) const;
    void escrever(const std::function<void()>& escrita);
    // The rows written: 0 when line `pk` is gone.
    int gravar(const QString& tabela, int pk, const std::vector<CampoRascunho>& campos);

    QSqlDatabase db_;
    std::function<void()> guarda_;
    AlvoLinhasCondicional alvo_;
    RegrasLinhasCondicional r_;
    EscolhaTabelaPreco escolher_;
    platform::Interlocutor* quem_ = &platform::caixas();
};

}  // namespace orders::condicionais
